// The home area and the interface frame: the panel registry, the dashboard's layouts, the Play
// gate's labels and reasons in their order and the header row per view as tables; then the
// whole frame drawn headless over a few host configurations.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "digest/digest.h"
#include "launcher/api/content.h"
#include "launcher/api/host_controls.h"
#include "launcher/api/launch_options.h"
#include "launcher/api/mod_provider.h"
#include "launcher/model/extras.h"
#include "launcher/model/model.h"
#include "launcher/shell/frame_ui.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/home/home.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/screen_frame_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds 8192 patterned bytes that are the same on every call, so the hash taken in Host and the
// file written there describe the same data. Only the low eight bits are kept: index 0 gives 7 >>
// 3 = 0, index 1 gives 138 >> 3 = 17, index 2 gives 269 >> 3 = 33.
std::string rom_bytes() {
    std::string data(8192, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131u + 7u) >> 3);
    return data;
}

// The provider callbacks ignore their arguments. With a feature count of 0 the host has a mod
// provider but no features to list.
int commit_ok(void*, const char*) { return 1; }
int feature_count(void*) { return 0; }

// A DS-like host: the title, the console, a game file whose SHA-1 is the accepted one, the
// identity panel and, when asked, a mod provider.
struct Host {
    // Declared first and so destroyed last: the files outlive the model and everything else in the
    // host.
    TempDir dir{"home"};
    std::string sha1;
    // Points into sha1's buffer, and config points at this array in turn, so a Host has to stay
    // where it was built. The unique_ptr member and the declared destructor rule out copying and
    // moving it.
    const char* sha1_list[1] = {nullptr};
    VortiqLauncherCSettings settings{};
    VortiqLauncherCConfig config{};
    VortiqLauncherCModProvider provider{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    // Fills the configuration only. The model reads it in init(), which leaves a test room to
    // change config in between, as the footer test does with the platform label.
    explicit Host(bool mods = true, const char* platform = "NINTENDO DS") {
        const std::string data = rom_bytes();
        uint8_t d[20];
        // The digest comes from the bytes written to Vantaris.nds, so that file matches the
        // accepted list. Other.nds differs in size and content and therefore exists without being
        // accepted.
        dg_sha1(data.data(), data.size(), d);
        sha1 = dg_hex(d, 20);
        sha1_list[0] = sha1.c_str();
        write_file(dir / "Vantaris.nds", data);
        write_file(dir / "Other.nds", std::string(4096, 'x'));
        config.title = "Vantaris";
        config.platform_label = platform;
        config.console_id = "nds";
        config.media_noun = "ROM";
        config.rom_sha1_list = sha1_list;
        config.rom_sha1_count = 1;
        config.identity_offered = 1;
        config.console_mac_text = "Console MAC 00:09:BF:12:34:56";
        config.max_players = 1;
        provider.commit = commit_ok;
        provider.feature_count = feature_count;
        if (mods) config.mod_provider = &provider;
    }
    // The destructor body runs before any member is destroyed, so the model is released while the
    // settings, the configuration and the directory still exist.
    ~Host() { launcher_model_release(m.get()); }
    // A null name becomes an empty path, and a name that was never written, such as missing.nds,
    // gives a path with no file behind it. The returned pointer stays owned by the Host.
    LauncherModel* init(const char* game = "Vantaris.nds") {
        const std::string path = game ? (dir / game).string() : "";
        launcher_model_init(m.get(), &settings, &config, path.c_str());
        return m.get();
    }
};

TEST(PanelRegistry, LooksUpExactIdsAndHonoursAvailability) {
    Host h;
    LauncherModel* m = h.init();
    int rows = 0;
    // The table ends at an entry whose id is null, and that entry is not part of the 12.
    for (const LauncherPanel* p = launcher_panels_all(); p->id; ++p) ++rows;
    EXPECT_EQ(rows, 12);
    EXPECT_STREQ(launcher_panels_all()[0].id, "game");
    EXPECT_EQ(launcher_panel_find("Game"), nullptr); // ids are compared exactly
    EXPECT_EQ(launcher_panel_find(nullptr), nullptr);
    ASSERT_NE(launcher_panel_find("identity"), nullptr);
    EXPECT_EQ(launcher_panel_find("identity")->column, 1);
    EXPECT_FALSE(launcher_panel_available(nullptr, m));

    // A composed lookup has two conditions: the id is in the list passed in, and the panel is
    // available for this model. The lines below break one condition at a time.
    const char* const* ds = m->profile->dashboard_panels;
    EXPECT_EQ(find_composed(ds, "identity", m), launcher_panel_find("identity"));
    EXPECT_EQ(find_composed(ds, "video", m), nullptr); // not in the dashboard list
    EXPECT_EQ(find_composed(nullptr, "identity", m), nullptr);
    EXPECT_EQ(find_composed(ds, "game", m), launcher_panel_find("game"));
    EXPECT_EQ(find_composed(ds, "controller", m), launcher_panel_find("controller"));
    // Changed after init, so the lookup has to ask for availability on each call and cannot rely
    // on an earlier answer.
    m->host.identity_offered = 0;
    EXPECT_EQ(find_composed(ds, "identity", m), nullptr); // listed, but the host offers none
}

TEST(Dashboard, OneColumnBelow820AndTwoFromIt) {
    struct Case {
        const char* platform;
        int width;
        DashLayout layout;
    };
    const Case cases[] = {
        {"NINTENDO DS", 819, DashLayout::stacked},
        {"NINTENDO DS", 820, DashLayout::two_column},
        {"NINTENDO DS", 1920, DashLayout::two_column},
        // Lists "save", whose panel is not available: the layout without a save panel.
        {"SEGA DREAMCAST", 1100, DashLayout::two_column},
        {"SEGA DREAMCAST", 600, DashLayout::stacked},
    };
    for (const Case& c : cases) {
        // The platform goes in through the constructor because it has to be in the configuration
        // before init reads it.
        Host h(true, c.platform);
        LauncherModel* m = h.init();
        const DashPlan plan = dashboard_plan(m, c.width);
        EXPECT_EQ(plan.layout, c.layout) << c.platform << " " << c.width;
        // No platform in the table gets a save panel, not even the one whose list names it.
        EXPECT_EQ(plan.save, nullptr) << c.platform;
    }
}

TEST(PlayGate, LabelsAndWhetherPlayCanBePressed) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and a row can
        // hold its own change to a freshly built model.
        void (*arrange)(LauncherModel*);
        const char* label;
        bool enabled;
    };
    const Case cases[] = {
        {"a verified dump", [](LauncherModel*) {}, "PLAY", true},
        {"requested", [](LauncherModel* m) { launcher_model_launch_request(m); }, "Launching...",
         false},
        {"resume mode", [](LauncherModel* m) { m->host.game_running = 1; }, "RESUME", true},
        {"no dump", [](LauncherModel* m) { m->game.present = 0; }, "PLAY", false},
        {"a preparation job runs", [](LauncherModel* m) { m->jobs.prep_running = 1; }, "PLAY",
         false},
    };
    for (const Case& c : cases) {
        Host h;
        LauncherModel* m = h.init();
        c.arrange(m);
        const PlayGate g = play_gate(m);
        EXPECT_STREQ(g.label, c.label) << c.name;
        EXPECT_EQ(g.enabled, c.enabled) << c.name;
    }
    // Without a model the gate is closed.
    EXPECT_FALSE(play_gate(nullptr).enabled);
}

TEST(PlayGate, DisabledReasonsInTheirOrder) {
    struct Case {
        const char* name;
        void (*arrange)(LauncherModel*);
        const char* reason;
    };
    // Each row also breaks every rule after its own, so only the order picks the text.
    const Case cases[] = {
        {"import running",
         [](LauncherModel* m) {
             m->host.custom_content_types =
                 reinterpret_cast<const VortiqLauncherCCustomContent*>(m);
             m->content.status.state = 1;
             m->host.uses_bios = 1;
             m->game.present = 0;
         },
         "Wait for the current import to finish."},
        {"review pending",
         [](LauncherModel* m) {
             m->host.custom_content_types =
                 reinterpret_cast<const VortiqLauncherCCustomContent*>(m);
             // State 1 in the row above gives the import text, state 4 the review text.
             m->content.status.state = 4;
         },
         "Complete or cancel the content review first."},
        {"named BIOS missing",
         [](LauncherModel* m) {
             m->host.uses_bios = 1;
             // With a label the reason names the file. The two rows after this one leave the label
             // unset and get the general BIOS text, whose ending depends on builtin_usable.
             m->host.bios_file_label = "BIOS file";
             m->bios.ok = 0;
             m->game.present = 0;
         },
         "Select the BIOS file first"},
        {"BIOS not valid",
         [](LauncherModel* m) {
             m->host.uses_bios = 1;
             m->bios.ok = 0;
             m->bios.builtin_usable = 0;
             m->game.present = 0;
         },
         "Select a valid BIOS first."},
        {"BIOS not valid, a built-in one usable",
         [](LauncherModel* m) {
             m->host.uses_bios = 1;
             m->bios.ok = 0;
             m->bios.builtin_usable = 1;
         },
         "Select a valid BIOS first (or Use OpenBIOS when this build allows it)."},
        {"no dump",
         [](LauncherModel* m) {
             m->game.present = 0;
             // The job would give a reason of its own, but the dump is asked about first. The last
             // row has the job alone and gets the job's text.
             m->jobs.prep_running = 1;
         },
         "Select a valid ROM first"},
        {"job running", [](LauncherModel* m) { m->jobs.prep_running = 1; },
         "Wait for the current setup job to finish"},
    };
    for (const Case& c : cases) {
        Host h;
        LauncherModel* m = h.init();
        c.arrange(m);
        char text[1600];
        // Starts as true so that the expectation below holds only if the call clears it. The
        // wrong-dump test starts from false for the opposite reason.
        bool report = true;
        play_disabled_reason(m, text, sizeof text, &report);
        EXPECT_STREQ(text, c.reason) << c.name;
        EXPECT_FALSE(report) << c.name;
    }
}

TEST(PlayGate, AWrongDumpExplainsItselfWithItsReport) {
    Host h;
    // The file exists but its hash is not in the list, which is a different case from having no
    // dump: the text explains the mismatch and report becomes true.
    LauncherModel* m = h.init("Other.nds");
    const PlayGate g = play_gate(m);
    EXPECT_FALSE(g.can);
    EXPECT_FALSE(g.enabled);
    char text[1600];
    bool report = false;
    play_disabled_reason(m, text, sizeof text, &report);
    EXPECT_TRUE(report);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // rest of the text is left open except for the hash looked for next.
    EXPECT_EQ(std::string(text).rfind("ROM not recognized\nThis file matches no known dump", 0), 0u)
        << text;
    EXPECT_NE(std::string(text).find(h.sha1), std::string::npos) << text;
}

TEST(Footer, SkipToggleOnTheDashboardUnlessTheHostOwnsIt) {
    // Zeroed, keeps is a table whose skip_option_owned is 0. It tells a host with a table apart
    // from a host that also claims the option.
    VortiqLauncherCHostControls keeps{}, owns{};
    owns.skip_option_owned = 1;
    struct Case {
        const char* name;
        int view;
        const char* platform;
        const VortiqLauncherCHostControls* controls;
        bool shown;
    };
    const Case cases[] = {
        {"dashboard without a table", 0, "NINTENDO DS", nullptr, true},
        {"a table that leaves the option", 0, "NINTENDO DS", &keeps, true},
        {"a table that owns the option", 0, "NINTENDO DS", &owns, false},
        {"settings page", 1, "NINTENDO DS", nullptr, false},
        {"PlayStation 2 dashboard", 0, "PLAYSTATION 2", nullptr, false},
    };
    for (const Case& c : cases) {
        Host h;
        h.config.platform_label = c.platform;
        LauncherModel* m = h.init();
        m->view = c.view;
        // The table is passed as an argument and not installed through the global setter, so there
        // is nothing to undo after a row.
        EXPECT_EQ(footer_shows_skip_toggle(m, c.controls), c.shown) << c.name;
    }
}

TEST(HeaderRow, ButtonsPerView) {
    Host h;
    LauncherModel* m = h.init();
    HeaderRow r = header_row(m);
    ASSERT_EQ(r.kind, HeaderKind::nav);
    ASSERT_EQ(r.count, 2);
    EXPECT_STREQ(r.buttons[0].label, "Settings");
    EXPECT_EQ(r.buttons[0].view, 1);
    EXPECT_STREQ(r.buttons[1].label, "Mods");
    EXPECT_EQ(r.buttons[1].view, 4);
    // One gap of 6 between two buttons of 110 gives 226.
    EXPECT_FLOAT_EQ(r.offset, 6 + 2 * 110);

    // All five: "Custom Content" is 155 wide, so the row starts 45 further left.
    VortiqLauncherCCustomContent types[1] = {};
    m->host.custom_content_types = types;
    m->host.assist_tools_mode = 1;
    m->host.credits_text = "Thanks";
    r = header_row(m);
    if (launcher_model_custom_content_available(m)) {
        ASSERT_EQ(r.count, 5);
        // Four gaps make 24 and five widths of 110 make 550; the extra 45 brings the offset to
        // 619.
        EXPECT_FLOAT_EQ(r.offset, 4 * 6 + 5 * 110 + 45);
        EXPECT_STREQ(r.buttons[2].label, "Custom Content");
    }
    // The array is declared after h and so dies before it. Clearing the pointer keeps the model's
    // release from meeting an array that is gone.
    m->host.custom_content_types = nullptr;

    struct Case {
        int view;
        HeaderKind kind;
        int back_to;
    };
    // Views 3 and 9 lead back to view 8, the other back rows to the dashboard. The -1 marks the
    // lobby row, where only the kind is compared.
    const Case cases[] = {{1, HeaderKind::back, 0},         {2, HeaderKind::back, 0},
                          {3, HeaderKind::back, 8},         {4, HeaderKind::back, 0},
                          {9, HeaderKind::back, 8},         {10, HeaderKind::back, 0},
                          {7, HeaderKind::lobby_status, -1}};
    for (const Case& c : cases) {
        m->view = c.view;
        r = header_row(m);
        EXPECT_EQ(r.kind, c.kind) << c.view;
        if (c.back_to < 0) continue;
        ASSERT_EQ(r.count, 1) << c.view;
        EXPECT_STREQ(r.buttons[0].label, "< Back");
        EXPECT_EQ(r.buttons[0].view, c.back_to) << c.view;
        EXPECT_FLOAT_EQ(r.offset, 110);
    }
}

TEST(HeaderRow, TitleBlockGrowsByALineWithAVersion) {
    // The title takes 20 * 1.55 = 31, then 8 and 20 follow, 59 in all. A version adds 28, the same
    // 8 and 20 once more, for 87.
    EXPECT_FLOAT_EQ(header_title_height(20, 8, false), 20 * 1.55f + 8 + 20);
    EXPECT_FLOAT_EQ(header_title_height(20, 8, true), 20 * 1.55f + 8 + 20 + 28);
}

// The whole frame drawn headless: every view of every host, wide and narrow, leaves every
// stack as it found it.
class Frame : public ::testing::Test {
protected:
    // Draws one frame at the given size. The size is set before begin_frame because ImGui lays a
    // frame out by the size it finds at its start, and the inner scope ends the active theme
    // before end_frame.
    void draw(LauncherModel* m, float w, float h) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(w, h);
        ui_.begin_frame();
        {
            ActiveTheme active(&theme_);
            // Read after the theme became active, so anything the theme itself pushes is in both
            // readings and only what draw_ui leaves behind shows up as a difference.
            const ImguiStacks before = imgui_stacks();
            draw_ui(m, theme_, static_cast<int>(w), kNoFrame);
            expect_stacks_kept(before, imgui_stacks(), "frame " + std::to_string(w));
        }
        ui_.end_frame();
    }
    // gtest builds a new fixture for each test, so no windows or input carry over from one test to
    // the next.
    HeadlessImgui ui_{1100, 768};
    LauncherTheme theme_ = launcher_theme_for_game("nds");
};

TEST_F(Frame, EveryViewOfEveryHostDrawsBalanced) {
    for (bool mods : {true, false}) {
        for (const char* game : {"Vantaris.nds", "Other.nds", "missing.nds"}) {
            Host h(mods);
            LauncherModel* m = h.init(game);
            for (int view = 0; view <= 10; ++view) {
                m->view = view;
                // Six hosts with 11 views at four widths make 264 frames. 819 is the widest window
                // that still gets one column on the dashboard.
                for (float w : {640.0f, 819.0f, 1100.0f, 1920.0f}) draw(m, w, 768);
            }
            EXPECT_EQ(m->exit_action, 0);
            EXPECT_EQ(launch_state_of(m), LaunchState::idle) << "drawing presses nothing";
        }
    }
    Host h;
    LauncherModel* m = h.init();
    m->host.game_running = 1; // resume mode: QUIT GAME and RESUME
    m->host.assist_tools_mode = 1;
    m->host.fast_forward_min = 2;
    m->host.fast_forward_max = 8;
    m->host.credits_text = "Thanks to everyone.";
    for (int view : {0, 1, 5, 6, 8}) {
        m->view = view;
        draw(m, 1100, 768);
    }
    // A host with its own controls table and a game version text.
    VortiqLauncherCHostControls owns{};
    owns.skip_option_owned = 1;
    // The setters take no model, so what they set outlasts this host. Both are cleared at the end
    // so that later tests in the same process start without them.
    vortiq_launcher_set_host_controls(&owns);
    vortiq_launcher_set_game_version("1.0.3 (build 7)");
    Host other;
    LauncherModel* o = other.init();
    for (int view : {0, 1, 4}) {
        o->view = view;
        for (float w : {640.0f, 1100.0f}) draw(o, w, 768);
    }
    vortiq_launcher_set_game_version(nullptr);
    vortiq_launcher_set_host_controls(nullptr);
}

// The host entries of the system files, the game-file patterns, the managed soundtrack and the
// custom content a host may add: the frame drawn with all of them, then with each one removed.
struct NewEntries {
    // A writable buffer passed on together with its full size of 64, not the length of the text.
    // The configuration holds pointers into this struct, so it has to outlive the Host.
    char keys[64] = "/nand/keys.bin";
    const char* const patterns[2] = {"*.bin", "*"};
    VortiqLauncherCMusicService music{};
    VortiqLauncherCCustomContent content{};
    std::string current = "chip";
};
// The music callbacks ignore their user pointer and reach the current entries through this global,
// which must be set before a model is built from them.
NewEntries* g_entries = nullptr;
// Index 0 is the one valid choice, in step with the count of 1; any other index returns 0 and
// leaves out untouched.
int32_t entry_music_get(void*, int32_t i, LauncherMusicChoice* out) {
    if (i != 0) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", "chip");
    std::snprintf(out->label, sizeof out->label, "%s", "Chiptune");
    return 1;
}
int32_t entry_music_count(void*) { return 1; }
// The pointer is good until the next set, which may move the string's buffer.
const char* entry_music_current(void*) { return g_entries->current.c_str(); }
void entry_music_set(void*, const char* id) { g_entries->current = id; }
int32_t entry_types(void*) { return 1; }
int32_t entry_type(void*, int32_t, VortiqLauncherCCustomContentType* out) {
    // The same id as the pack_type_id below and the import request in the test, which ties the
    // soundtrack to this content type.
    std::snprintf(out->id, sizeof out->id, "%s", "music-pack");
    return 1;
}
int32_t entry_none(void*) { return 0; }
int32_t entry_get(void*, int32_t, LauncherContentEntry*) { return 0; }

// Every numbered line raises n whether or not it assigns, so an entry keeps its number whatever is
// removed. With removed = 2 the first two lines assign, the third finds n equal to 2 and skips the
// patterns, and the rest assign. With -1 nothing is skipped.
void offer_new_entries(VortiqLauncherCConfig* c, NewEntries* e, int removed) {
    int n = 0;
    c->system_files_label = "System files";
    // The comma joins path and size into one statement, so they are present or absent together.
    if (removed != n++) c->system_keys_path = e->keys, c->system_keys_path_size = sizeof e->keys;
    if (removed != n++) c->system_media_message = "The backup is copied.";
    if (removed != n++) c->rom_patterns = e->patterns, c->rom_pattern_count = 2;
    if (removed != n++) c->rom_filter_label = "Game image";
    c->msu1_offered = 1;
    e->music.get = entry_music_get;
    if (removed != n++) e->music.count = entry_music_count;
    if (removed != n++) e->music.current = entry_music_current;
    if (removed != n++) e->music.set = entry_music_set;
    if (removed != n++) e->music.note = "Packs install beside the game.";
    if (removed != n++) e->music.pack_type_id = "music-pack";
    // Set in every pass, so a removed music entry leaves a service with one member null and not a
    // host without a service.
    c->music_service = &e->music;
    e->content.type_count = entry_types;
    e->content.type_get = entry_type;
    e->content.entry_count = entry_none;
    e->content.entry_get = entry_get;
    if (removed != n++) c->custom_content_types = &e->content;
}
// Has to equal the number of numbered lines above. Too small, and the last entries are never
// removed; too large, and the extra passes repeat the full set.
constexpr int kNewEntries = 10;

TEST_F(Frame, NewHostEntriesEachPresentAndEachRemoved) {
    // Eleven passes: -1 for the full set, then 0 to 9.
    for (int removed = -1; removed < kNewEntries; ++removed) {
        SCOPED_TRACE("removed entry " + std::to_string(removed));
        NewEntries e;
        g_entries = &e;
        Host h;
        offer_new_entries(&h.config, &e, removed);
        LauncherModel* m = h.init();
        // Made in every pass, also in the last one, where the host has no content types at all.
        launcher_model_custom_import_request(m, "music-pack", "/packs/a.zip", "a");
        for (int view : {0, 1, 10}) {
            m->view = view;
            for (float w : {640.0f, 1100.0f}) draw(m, w, 768);
        }
        EXPECT_EQ(m->exit_action, 0);
        // The Host is destroyed after this line, so its release must not call a music callback
        // that reads the global.
        g_entries = nullptr;
    }
}

TEST_F(Frame, ClickingPlayRequestsTheLaunchOnce) {
    Host h;
    LauncherModel* m = h.init();
    m->view = 0;
    // A first frame without input, so that the windows exist before the pointer arrives. The 105
    // below is half of Play's width of 210.
    draw(m, 1100, 768);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    (void)g;
    // Play's centre: the footer's row under the body, 210 wide at the right padding.
    const float pad = theme_.spacing_lg;
    const ImVec2 play(1100 - pad - 105, 768 - pad - 92 + theme_.spacing_sm + 23.75f + 23);
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(play.x, play.y);
    draw(m, 1100, 768);
    // Moving, pressing and releasing each get a frame of their own, because an ImGui button
    // normally needs to be hovered, then held, and reports the click on release.
    io.AddMouseButtonEvent(0, true);
    draw(m, 1100, 768);
    io.AddMouseButtonEvent(0, false);
    draw(m, 1100, 768);
    EXPECT_EQ(launch_state_of(m), LaunchState::requested);
    EXPECT_TRUE(launcher_model_launch_announced(m));
    EXPECT_STREQ(play_gate(m).label, "Launching...");
    // A second click while announced asks for nothing more.
    io.AddMouseButtonEvent(0, true);
    draw(m, 1100, 768);
    io.AddMouseButtonEvent(0, false);
    draw(m, 1100, 768);
    EXPECT_EQ(launch_state_of(m), LaunchState::requested);
}

} // namespace
