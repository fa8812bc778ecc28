// The Mods screens in a headless Dear ImGui context: every screen drawn over a matrix of host
// configurations (the DS host's table, no table, every member, each member removed) with a
// fake provider that records every call, checking that nothing crashes, no Begin/End or push
// is left open and no missing member is reached; then the behaviour behind the buttons.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/launch_options.h"
#include "launcher/model/model.h"
#include "launcher/ui/mods/mod_binding_capture.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/psx_settings.h"
#include "platform/text_copy.h"
#include "tests/model/model_fixture.h"
#include "tests/mods/fake_mod_provider.h"
#include "tests/support/headless_imgui.h"

namespace {

using mods_test::FakeModProvider;

// Picks the screens asked for, answered by the test.
struct PickLog {
    // The three lists run in parallel: index n of each belongs to the nth request. pending keeps
    // the callback, which a test runs itself with a path, or with null for a cancelled dialog.
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> patterns;
    std::vector<ModPickDone> pending;
};
// The fakes are free functions with no context argument, so their log is a static that outlives
// each test. install_services empties it, and a test that skips that call would see earlier
// requests.
PickLog& picks() {
    static PickLog log;
    return log;
}
// Records the request and returns without answering, as a real dialog would while it is still
// open. Nothing happens to the model until the test runs the stored callback.
void fake_pick_file(LauncherModel*, const char* title, std::vector<std::string> patterns,
                    const char*, ModPickDone done) {
    picks().titles.push_back(title ? title : "");
    picks().patterns.push_back(std::move(patterns));
    picks().pending.push_back(std::move(done));
}
void fake_pick_folder(LauncherModel*, const char* title, ModPickDone done) {
    picks().titles.push_back(title ? title : "");
    // A folder request has no patterns, but an empty list is still pushed so that the indexes of
    // the three lists stay aligned.
    picks().patterns.push_back({});
    picks().pending.push_back(std::move(done));
}
std::vector<std::string>& opened() {
    static std::vector<std::string> urls;
    return urls;
}
bool fake_open(const char* url, std::string*) {
    opened().push_back(url);
    return true;
}

// Clears what earlier tests recorded and then installs the fakes. Without pickers both pick
// members stay null, so the screens are also drawn for a host that offers no file dialogs.
void install_services(bool with_pickers) {
    picks() = PickLog{};
    opened().clear();
    ModsServices s{};
    if (with_pickers) {
        s.pick_file = fake_pick_file;
        s.pick_folder = fake_pick_folder;
    }
    s.open_url = fake_open;
    mods_set_services(&s);
}

// A model of the DS host whose configuration names the given table (or none).
struct Host {
    model_test::DsHost ds{"0000000000000000000000000000000000000000"};
    std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();
    // The table goes into the configuration before the model is initialised from it. The model is
    // handed a pointer, so the table has to outlive the Host, and tests therefore declare their
    // provider first. The view state is shared by the whole process, and resetting it keeps one
    // test's selection and search out of the next.
    explicit Host(const VortiqLauncherCModProvider* table, bool quick = true) {
        ds.config.mod_provider = table;
        ds.config.quick_mods_offered = quick ? 1 : 0;
        launcher_model_init(model.get(), &ds.defaults, &ds.config, "");
        mods_view_reset();
    }
    // The destructor body runs before the members are destroyed, so the model is released while
    // the ds it was initialised from still exists.
    ~Host() { launcher_model_release(model.get()); }
    LauncherModel* m() { return model.get(); }
};

LauncherTheme theme() { return launcher_theme_for_game("nds"); }

// Draws 55 frames for one host: two panes, three searches and eight selections make 48 view
// frames, followed by four single screens and three settings pages. Selections are tried without
// asking how many entries there are, so indexes with nothing behind them are covered too, as they
// all are when there is no table.
void draw_every_screen(HeadlessImgui& ui, LauncherModel* m, const std::string& name) {
    const LauncherTheme th = theme();
    ModsViewState& v = mods_view_state();
    for (int pane = 0; pane < 2; ++pane) {
        for (const char* search : {"", "exp", "zzz"}) {
            for (int selected = 0; selected < 8; ++selected) {
                // The state is written again before each frame because drawing may correct a
                // selection that is not listed, and that correction must not carry over into the
                // next combination.
                v.pane = pane;
                v.selected_feature = v.selected_package = selected;
                plat_text_copy(v.search, search);
                headless_screen_frame(ui, name + " view", [&] { draw_mods_view_body(m, th); });
            }
        }
    }
    headless_screen_frame(ui, name + " features", [&] { draw_mod_features(m, th); });
    headless_screen_frame(ui, name + " packages", [&] { draw_mod_packages(m, th); });
    headless_screen_frame(ui, name + " quick", [&] { draw_quick_mods(m, th); });
    headless_screen_frame(ui, name + " presets", [&] {
        draw_mod_presets(m, th);
        draw_mod_catalog_diagnostics(m, th);
    });
    for (int page = 0; page < 3; ++page)
        headless_screen_frame(ui, name + " settings page " + std::to_string(page),
                              [&] { draw_psx_settings_page(m, th, page); });
}

TEST(ModsViewSmoke, EveryScreenOverTheHostMatrix) {
    HeadlessImgui ui;
    struct Config {
        std::string name;
        bool has_table;
        VortiqLauncherCModProvider table;
        std::string removed; // the member left out, if any
    };
    for (bool pickers : {true, false}) {
        FakeModProvider fake;
        fake.fill_catalog();
        // The list is complete before the loop below takes the address of any table in it. Adding
        // entries later could move the elements and leave the host and the text path registration
        // with a dangling pointer.
        std::vector<Config> configs;
        configs.push_back({"DS host", true, fake.ds_table(), ""});
        configs.push_back({"no table", false, {}, ""});
        configs.push_back({"every member", true, fake.table, ""});
        // Each optional member is left out once, with the others in place, so a screen that calls
        // a member without testing it for null fails under a name that says which one.
        for (const mods_test::ProviderMember& member : mods_test::provider_members())
            configs.push_back(
                {std::string("without ") + member.name, true, fake.without(member), member.name});
        for (Config& c : configs) {
            install_services(pickers);
            // Cleared before the Host is built, so that calls made while the model is initialised
            // count in the checks below as well.
            fake.calls.clear();
            // Registers a file pattern for the text option "path", so that option is drawn as one
            // with a file to choose. pattern_count has to agree with the number of patterns filled
            // in.
            VortiqLauncherCModTextPath text_path{};
            plat_text_copy(text_path.label, "Pictures");
            text_path.pattern_count = 1;
            plat_text_copy(text_path.patterns[0], "*.png");
            vortiq_launcher_register_mod_text_path_v1(&c.table, "vantaris.builtin",
                                                      "zenko-controls", "path", &text_path);
            Host host(c.has_table ? &c.table : nullptr);
            draw_every_screen(ui, host.m(), c.name);
            if (!c.removed.empty()) {
                EXPECT_EQ(fake.count(c.removed), 0) << c.name;
            }
            if (!c.has_table) {
                EXPECT_TRUE(fake.calls.empty());
            }
            // The registration was made with a pointer to this table and is not tied to the Host,
            // so it is taken back here, before configs and the table in it go away.
            vortiq_launcher_unregister_mod_text_paths(&c.table);
        }
    }
}

TEST(ModsViewSmoke, ListReadsCountThenEveryIndex) {
    HeadlessImgui ui;
    FakeModProvider fake;
    fake.fill_catalog();
    install_services(true);
    Host host(&fake.table);
    headless_screen_frame(ui, "features", [&] { draw_mod_features(host.m(), theme()); });
    ASSERT_FALSE(fake.calls.empty());
    // The count has to come first because it bounds the indexes. The loop below checks only that
    // each index was read at some time, not in which order or how often.
    EXPECT_EQ(fake.calls.front(), "feature_count");
    for (size_t i = 0; i < fake.features.size(); ++i)
        EXPECT_NE(
            std::find(fake.calls.begin(), fake.calls.end(), "feature_get " + std::to_string(i)),
            fake.calls.end())
            << i;
    // A feature the settings pages own is never switched here, nor is its option read.
    for (const std::string& c : fake.calls)
        EXPECT_EQ(c.find("psx.runtime.settings"), std::string::npos) << c;
}

// Picks the switch calls out of the log in call order, each as "package|feature|0" or
// "package|feature|1". The 15 is the length of "feature_enable " with its blank.
std::vector<std::string> enables(const FakeModProvider& fake) {
    std::vector<std::string> out;
    for (const std::string& c : fake.calls)
        if (c.rfind("feature_enable ", 0) == 0) out.push_back(c.substr(15));
    return out;
}

TEST(ModDisableAll, RollsBackInReverseOrderWhenTheThirdSwitchFails) {
    FakeModProvider fake;
    for (const char* id : {"a", "b", "c", "d"}) {
        mods_test::FakeFeature f = mods_test::make_feature("pkg", id);
        f.feature.enabled = 1;
        fake.features.push_back(f);
    }
    // fail_at counts the calls of one member from 1, so the first two switches succeed and the one
    // for "c" is refused.
    fake.fail_at["feature_enable"] = 3;
    fake.error = "c is locked";
    Host host(&fake.table);
    mod_disable_all(host.m());
    // The refused call for "c" is in the log because the fake records attempts. After it, "b" and
    // "a" are switched on again, last one first, and "d" is never touched. "c" needs no undo since
    // its switch did not take effect.
    const std::vector<std::string> expected = {"pkg|a|0", "pkg|b|0", "pkg|c|0", "pkg|b|1",
                                               "pkg|a|1"};
    EXPECT_EQ(enables(fake), expected);
    EXPECT_STREQ(host.m()->jobs.mod_message, "c is locked");
    EXPECT_EQ(fake.features[0].feature.enabled, 1);
    EXPECT_EQ(fake.features[1].feature.enabled, 1);
}

TEST(ModDisableAll, SkipsSettingsPackagesConcealedAndDisabledFeatures) {
    FakeModProvider fake;
    fake.fill_catalog();
    Host host(&fake.table);
    mod_disable_all(host.m());
    // Only features that are enabled, not concealed and not owned by the settings pages are
    // switched. Comparing the whole list also shows that nothing else was switched and that the
    // order is the catalog's.
    const std::vector<std::string> expected = {"vantaris.builtin|zenko-controls|0",
                                               "vantaris.builtin|debug-server|0"};
    EXPECT_EQ(enables(fake), expected);
    EXPECT_STREQ(host.m()->jobs.mod_message, "All mod features disabled. Changes apply on PLAY.");

    FakeModProvider none; // every feature concealed and off
    mods_test::FakeFeature hidden;
    hidden.feature.concealed = 1;
    none.features.push_back(hidden);
    Host other(&none.table);
    mod_disable_all(other.m());
    // Having nothing to switch off is a success: no call is made and the message is the same as
    // after real work.
    EXPECT_TRUE(enables(none).empty());
    EXPECT_STREQ(other.m()->jobs.mod_message, "All mod features disabled. Changes apply on PLAY.");
}

TEST(ModFeatureSwitch, EnablingPromptsForEachMissingRequiredFile) {
    FakeModProvider fake;
    mods_test::FakeFeature f = mods_test::make_feature("pkg", "feat");
    // Two required slots show that the prompts form a chain. The empty field in the middle of the
    // patterns must be gone by the time the picker receives them.
    for (const char* id : {"first", "second"}) {
        VortiqLauncherCModResource r = mods_test::make_resource(id, "file", 1);
        plat_text_copy(r.file_patterns, "*.nds,,*.srl");
        f.resources.push_back(r);
    }
    fake.features.push_back(f);
    install_services(true);
    Host host(&fake.table);
    ASSERT_TRUE(change_mod_feature(host.m(), fake.features[0].feature, true));
    // Only the first missing slot asks at once. The second request comes out of the first one's
    // callback, so two dialogs are never open together.
    ASSERT_EQ(picks().pending.size(), 1u);
    EXPECT_EQ(picks().titles[0], "first");
    EXPECT_EQ(picks().patterns[0], (std::vector<std::string>{"*.nds", "*.srl"}));
    picks().pending[0]("/games/a.nds");
    EXPECT_EQ(fake.count("resource_set"), 1);
    EXPECT_STREQ(host.m()->jobs.mod_message, "first verified. Changes apply on PLAY.");
    ASSERT_EQ(picks().pending.size(), 2u); // the second slot's picker follows
    EXPECT_EQ(picks().titles[1], "second");
    // Null means the user cancelled. The feature stays switched on, and the message says where the
    // file can still be chosen.
    picks().pending[1](nullptr);
    EXPECT_STREQ(host.m()->jobs.mod_message,
                 "second not selected. Select it under Files before PLAY.");

    // A refused switch says why and prompts for nothing.
    fake.fail_at["feature_enable"] = fake.seen["feature_enable"] + 1;
    fake.error = "requirement missing";
    EXPECT_FALSE(change_mod_feature(host.m(), fake.features[0].feature, true));
    EXPECT_STREQ(host.m()->jobs.mod_message, "requirement missing");
    // The count is still 2, which covers two things: cancelling the last slot asked for nothing
    // more, and the refused switch opened no picker.
    EXPECT_EQ(picks().pending.size(), 2u);
}

TEST(ModFiles, ImportableSlotsGoToTheModelsWorker) {
    FakeModProvider fake;
    mods_test::FakeFeature f = mods_test::make_feature("pkg", "feat");
    VortiqLauncherCModResource r = mods_test::make_resource("music", "file", 0);
    r.importable = 1;
    f.resources.push_back(r);
    fake.features.push_back(f);
    install_services(true);
    Host host(&fake.table);
    // Both variables start with the opposite of what is expected, so the checks below fail if the
    // callback never runs. got is only compared with null, as the path it points to need not
    // outlive the callback.
    bool stored = true;
    const char* got = nullptr;
    pick_mod_feature_resource(host.m(), "pkg", "feat", r, [&](const char* path, bool ok) {
        got = path;
        stored = ok;
    });
    ASSERT_EQ(picks().pending.size(), 1u);
    picks().pending[0]("/music.zip");
    EXPECT_FALSE(stored); // an import reports later, through the model
    EXPECT_NE(got, nullptr);
    EXPECT_EQ(fake.count("resource_set"), 0);
    // Without a game file the model refuses the import and says so.
    EXPECT_STREQ(host.m()->jobs.mod_message, "Select your game image before importing content.");
}

TEST(ModInstall, PickerThenInstallOrNotAvailable) {
    HeadlessImgui ui;
    FakeModProvider fake;
    fake.fill_catalog();
    install_services(true);
    Host host(&fake.table);
    // The install button opens the toolbar, so it sits where the pane's layout starts, as wide
    // as its label and the frame padding make it.
    ImRect button;
    headless_screen_frame(ui, "features", [&] {
        // Measured inside the frame and before anything is drawn, because the cursor position,
        // font and style belong to the current window. Afterwards the cursor would already be
        // below the toolbar.
        const ImVec2 at = ImGui::GetCursorScreenPos(), text = ImGui::CalcTextSize("Install .vmod"),
                     pad = ImGui::GetStyle().FramePadding;
        button = ImRect(at.x, at.y, at.x + text.x + 2 * pad.x, at.y + text.y + 2 * pad.y);
        draw_mod_features(host.m(), theme());
    });
    EXPECT_TRUE(picks().pending.empty());
    // A click as the back end feeds it: the pointer arrives, the button goes down, then up.
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 centre = button.GetCenter();
    // Three frames for one click: the pointer arrives with the button up, the button goes down at
    // i == 1, and it comes up again. ImGui needs to see the pointer over the button first, and by
    // default a button reports its click on release.
    for (int i = 0; i < 3; ++i) {
        io.AddMousePosEvent(centre.x, centre.y);
        io.AddMouseButtonEvent(0, i == 1);
        headless_screen_frame(ui, "features", [&] { draw_mod_features(host.m(), theme()); });
    }
    ASSERT_EQ(picks().pending.size(), 1u)
        << "no pick request after a click at (" << centre.x << ", " << centre.y << ")";
    EXPECT_EQ(picks().titles[0], "Install Mod Package");
    EXPECT_EQ(picks().patterns[0], std::vector<std::string>{"*.vmod"});
    picks().pending[0]("/downloads/fog.vmod");
    EXPECT_EQ(fake.count("install"), 1);
    EXPECT_STREQ(host.m()->jobs.mod_message,
                 "Package installed. Changes apply when you press PLAY.");
}

TEST(ModTextOption, TooLongPathSaysSoInsteadOfAStaleError) {
    FakeModProvider fake;
    fake.fill_catalog();
    // An earlier failure is left in the provider on purpose. If the view asked it for a reason
    // here, this text would appear in place of the one about the length.
    fake.error = "an older failure";
    install_services(true);
    Host host(&fake.table);
    VortiqLauncherCModTextPath text_path{};
    text_path.pattern_count = 1;
    plat_text_copy(text_path.patterns[0], "*.png");
    ASSERT_TRUE(vortiq_launcher_register_mod_text_path_v1(&fake.table, "vantaris.builtin",
                                                          "zenko-controls", "path", &text_path));
    const std::string long_path(300, 'x');
    vui_mod_text_browse(&fake.table, "vantaris.builtin", "zenko-controls", "path", "Texture",
                        host.m(), nullptr);
    ASSERT_EQ(picks().pending.size(), 1u);
    // The 300 characters do not fit the option's value, so the path is refused before the provider
    // is called. A shortened path would name another file or none.
    picks().pending[0](long_path.c_str());
    EXPECT_STREQ(host.m()->jobs.mod_message, "The chosen path is too long.");
    EXPECT_EQ(fake.count("option_set"), 0);
    // The fake keeps the callback, so the same one can be answered again. A path that fits leads
    // to exactly one option_set.
    picks().pending[0]("/pictures/a.png");
    EXPECT_EQ(fake.count("option_set"), 1);
    vortiq_launcher_unregister_mod_text_paths(&fake.table);
}

// The binding row of an option "Look" = key:4,none,mouse:1 drawn alone at the window's corner:
// its three buttons start 260 to the right, 120 wide with the style's item spacing between.
struct BindingRow {
    HeadlessImgui ui;
    FakeModProvider fake;
    // Created in the constructor body, once the provider has its feature. It is declared after
    // fake, so it is destroyed before it and the model never outlives its table.
    std::unique_ptr<Host> host;
    bool focused = true;
    // The focus callback takes no argument and captures nothing, so it finds the row through this
    // static. Only one row may exist at a time.
    static BindingRow*& current() {
        static BindingRow* row = nullptr;
        return row;
    }
    BindingRow() {
        mods_test::FakeFeature f = mods_test::make_feature("pkg", "feat");
        VortiqLauncherCModOption o{};
        plat_text_copy(o.id, "look");
        plat_text_copy(o.label, "Look");
        plat_text_copy(o.value, "key:4,none,mouse:1");
        plat_text_copy(o.default_value, "key:9");
        o.kind = VORTIQ_MOD_OPTION_KEY;
        o.wheel_allowed = 1;
        f.options.push_back(o);
        fake.features.push_back(f);
        // Set before the services are installed, because the focus callback dereferences it
        // without a test for null.
        current() = this;
        ModsServices s{};
        s.window_focused = [] { return current()->focused; };
        mods_set_services(&s);
        host = std::make_unique<Host>(&fake.table);
        // The capture is shared by the whole process, so one left armed by an earlier test is
        // dropped here. The frame drawn next puts the row on screen before the first click.
        mod_binding_capture_reset();
        draw();
    }
    // The services are removed before current() becomes null. In the other order a focus query in
    // between would go through a null pointer.
    ~BindingRow() {
        mod_binding_capture_reset();
        mods_set_services(nullptr);
        current() = nullptr;
    }
    const char* value() { return fake.features[0].options[0].value; }
    // Without the row the frame is still drawn, just empty, as if the user had gone to another
    // view. The capture can tell the two apart and ends by itself after enough frames of this
    // kind.
    void draw(bool with_row = true) {
        headless_screen_frame(ui, "binding", [&] {
            if (with_row)
                draw_mod_feature_option(host->m(), fake.features[0].feature,
                                        fake.features[0].options[0]);
        });
    }
    // A press and release over entry slot (0 to 2) with the mouse button (0 left, 1 right).
    void click(int slot, int button = 0) {
        const ImGuiStyle& st = ImGui::GetStyle();
        // Aims at the middle of the button: the row's buttons start at 260, each takes 120 plus
        // the spacing, and 60 is half a button. With a padding and spacing of 8, slot 1 gives 8 +
        // 260 + 128 + 60 = 456. If the row's layout changes, this has to change with it.
        const float x = st.WindowPadding.x + 260 + slot * (120 + st.ItemSpacing.x) + 60;
        const float y = st.WindowPadding.y + ImGui::GetFrameHeight() / 2;
        ImGuiIO& io = ImGui::GetIO();
        // Movement, press and release each get a frame of their own, so ImGui sees the pointer
        // over the button before the press. At the end the pointer is sent far outside, and the
        // next frame applies that, so no button stays hovered.
        io.AddMousePosEvent(x, y);
        draw();
        io.AddMouseButtonEvent(button, true);
        draw();
        io.AddMouseButtonEvent(button, false);
        draw();
        io.AddMousePosEvent(-1000, -1000);
    }
    // Returns the writes as "package|feature|option|value" in call order. The 11 is the length of
    // "option_set " with its blank. The test sees here how often a value was written, which
    // value() alone cannot show.
    std::vector<std::string> sets() const {
        std::vector<std::string> out;
        for (const std::string& c : fake.calls)
            if (c.rfind("option_set ", 0) == 0) out.push_back(c.substr(11));
        return out;
    }
};

ModCaptureEvent key(int scancode, bool escape = false) {
    ModCaptureEvent e;
    e.input = ModCaptureInput::key_down;
    e.code = scancode;
    e.escape = escape;
    return e;
}

TEST(ModBindingRow, ClickCapturesTheNextKeyIntoThatEntry) {
    BindingRow row;
    row.click(1);
    ASSERT_TRUE(mod_binding_capture_armed()) << "the click did not start a capture";
    EXPECT_EQ(mod_binding_capture().slot, 1);
    EXPECT_TRUE(mod_binding_capture().accept_wheel);
    row.draw(); // the armed row keeps its capture from frame to frame
    ASSERT_TRUE(mod_binding_capture_armed());
    // True means the capture took the event, so the interface must not get it as well. The outcome
    // is checked after one more frame.
    EXPECT_TRUE(mod_binding_capture_offer(key(7)));
    row.draw();
    EXPECT_FALSE(mod_binding_capture_armed());
    // The whole value is written again with only the second entry replaced: "key:4,none,mouse:1"
    // becomes "key:4,key:7,mouse:1". There is a single write, so neither arming nor the frames in
    // between wrote anything.
    EXPECT_EQ(row.sets(), std::vector<std::string>{"pkg|feat|look|key:4,key:7,mouse:1"});

    // A wheel turn counts as input only because the option has wheel_allowed set. A negative
    // wheel_y becomes "wheel:down", and it goes into the first entry of the value left by the step
    // above.
    ModCaptureEvent wheel;
    wheel.input = ModCaptureInput::wheel;
    wheel.wheel_y = -1;
    row.click(0);
    EXPECT_TRUE(mod_binding_capture_offer(wheel));
    row.draw();
    EXPECT_STREQ(row.value(), "wheel:down,key:7,mouse:1");
}

TEST(ModBindingRow, EscapeLostFocusOrAHiddenRowLeaveTheValue) {
    BindingRow row;
    row.click(0);
    ASSERT_TRUE(mod_binding_capture_armed());
    // The capture takes Escape like any other key, so it does not reach the interface too, but it
    // ends without writing a binding.
    EXPECT_TRUE(mod_binding_capture_offer(key(41, true)));
    row.draw();
    EXPECT_FALSE(mod_binding_capture_armed());

    row.click(0);
    row.draw(false); // another view: the row is not drawn for two frames
    row.draw(false);
    EXPECT_FALSE(mod_binding_capture_offer(key(7))) << "the key went to a capture of no row";
    row.draw();
    EXPECT_FALSE(mod_binding_capture_armed());

    row.click(0);
    // Focus is polled while the row is drawn, so the change takes effect with the next frame and
    // not at once.
    row.focused = false;
    row.draw();
    EXPECT_FALSE(mod_binding_capture_armed());
    // Checked once at the end for all three ways of leaving: none of them wrote to the provider,
    // not even the old value again.
    EXPECT_TRUE(row.sets().empty());
    EXPECT_STREQ(row.value(), "key:4,none,mouse:1");
}

// The frame loop offers events to an armed capture before the interface sees them: once the
// row is gone (a view changed by gamepad or by the program), the capture must end by itself,
// or no key or click ever reaches the window again.
TEST(ModBindingRow, CaptureEndsWhenItsRowIsNotDrawnForMoreThanAFrame) {
    struct Case {
        int frames_without_row;
        bool still_armed;
    };
    // One frame without the row is tolerated and the second ends the capture, so the limit lies
    // between the rows for 1 and 2. The last row shows that it stays ended.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {5, false}};
    ModCaptureEvent click;
    click.input = ModCaptureInput::mouse_down;
    click.code = 1;
    for (const Case& c : cases) {
        // A new row for each case, since its constructor and destructor reset the shared capture
        // and no case inherits the state of the one before.
        BindingRow row;
        row.click(1);
        ASSERT_TRUE(mod_binding_capture_armed());
        for (int i = 0; i < c.frames_without_row; ++i) row.draw(false);
        EXPECT_EQ(mod_binding_capture_armed(), c.still_armed) << c.frames_without_row;
        // Both events are offered with no frame between them. An armed capture takes both, and an
        // ended one returns false so that they go on to the interface.
        EXPECT_EQ(mod_binding_capture_offer(click), c.still_armed) << c.frames_without_row;
        EXPECT_EQ(mod_binding_capture_offer(key(7)), c.still_armed) << c.frames_without_row;
    }
}

TEST(ModBindingRow, RightClickClearsAnEntryAndResetWritesTheDefault) {
    BindingRow row;
    // The right button clears the third entry at once, without starting a capture:
    // "key:4,none,mouse:1" turns into "key:4,none,none", which is stored as "key:4".
    row.click(2, 1);
    EXPECT_FALSE(mod_binding_capture_armed());
    EXPECT_STREQ(row.value(), "key:4"); // the trailing "none" entries are left out
    // A capture is armed first so that the click on "Reset" has something to end. That click must
    // reach the interface although a capture is waiting for input.
    row.click(0);
    ASSERT_TRUE(mod_binding_capture_armed());
    // "Reset" follows the three buttons on the same line and ends the capture.
    const ImGuiStyle& st = ImGui::GetStyle();
    ImGuiIO& io = ImGui::GetIO();
    // Past three buttons and their spacing, then 12 into "Reset": with a padding and spacing of 8
    // that is 8 + 260 + 384 + 12 = 664. Staying near the left edge avoids depending on the width
    // of its label.
    const float x = st.WindowPadding.x + 260 + 3 * (120 + st.ItemSpacing.x) + 12;
    io.AddMousePosEvent(x, st.WindowPadding.y + ImGui::GetFrameHeight() / 2);
    row.draw();
    io.AddMouseButtonEvent(0, true);
    row.draw();
    io.AddMouseButtonEvent(0, false);
    row.draw();
    EXPECT_FALSE(mod_binding_capture_armed());
    EXPECT_STREQ(row.value(), "key:9");
}

TEST(ModErrorNote, ProviderReasonOrTheDefault) {
    FakeModProvider fake;
    Host host(&fake.table);
    // An empty reason counts as none, so the user gets the default sentence and not a blank
    // message.
    fake.error = "";
    mod_note_error(host.m());
    EXPECT_STREQ(host.m()->jobs.mod_message, "The mod operation failed.");
    // A long reason is cut to 255 characters and stays terminated, so strlen can be used on it.
    fake.error = std::string(400, 'e');
    mod_note_error(host.m());
    EXPECT_EQ(std::strlen(host.m()->jobs.mod_message), 255u);
    // A zeroed table has no member to ask for a reason, so this call must fall back to the default
    // sentence without calling through a null pointer.
    VortiqLauncherCModProvider bare{};
    Host other(&bare);
    mod_note_error(other.m());
    EXPECT_STREQ(other.m()->jobs.mod_message, "The mod operation failed.");
}

} // namespace
