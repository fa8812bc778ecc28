// The PlayStation settings pages built from mod features: the card classes, headings and the
// picture presets as tables over a fake catalog, and every page drawn headless.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <vector>

#include "launcher/model/display_settings.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/mods/psx_settings.h"
#include "platform/text_copy.h"
#include "tests/model/model_fixture.h"
#include "tests/mods/fake_mod_provider.h"
#include "tests/support/headless_imgui.h"

namespace {

using mods_test::FakeFeature;
using mods_test::FakeModProvider;

// The id doubles as the label, and the kind follows from the choice list: an empty list gives a
// BOOL option, a filled one a CHOICE option. So video.osd_scale with the value "1" is built as a
// BOOL as well, because it comes through plain(). Of the choices this keeps just their count;
// feature() stores the texts.
VortiqLauncherCModOption opt(const char* id, const char* value, const char* group = "",
                             const std::vector<const char*>& choices = {}) {
    // Zeroing first leaves fields not set below at 0, among them disabled, so an option is
    // writable until a test marks it otherwise.
    VortiqLauncherCModOption o{};
    plat_text_copy(o.id, id);
    plat_text_copy(o.label, id);
    plat_text_copy(o.value, value);
    plat_text_copy(o.group, group);
    o.kind = choices.empty() ? VORTIQ_MOD_OPTION_BOOL : VORTIQ_MOD_OPTION_CHOICE;
    o.choice_count = static_cast<int32_t>(choices.size());
    o.maximum = 100;
    return o;
}

// A feature with its options; choice options get their listed values as choices.
FakeFeature feature(const char* package, const char* id, const char* name,
                    std::vector<std::pair<VortiqLauncherCModOption, std::vector<const char*>>> opts,
                    bool on = true) {
    // make_feature supplies the base feature from package and id; the name, the enabled flag and
    // the option lists are then laid over it.
    FakeFeature f = mods_test::make_feature(package, id);
    plat_text_copy(f.feature.name, name);
    f.feature.enabled = on ? 1 : 0;
    for (auto& [o, values] : opts) {
        f.options.push_back(o);
        std::vector<VortiqLauncherCModChoice> list;
        for (const char* v : values) {
            VortiqLauncherCModChoice c{};
            plat_text_copy(c.value, v);
            plat_text_copy(c.label, v);
            list.push_back(c);
        }
        // A BOOL option pushes an empty list here, so choices[i] stays with options[i]. Skipping
        // it would shift the choices of the options that follow.
        f.choices.push_back(list);
    }
    // Taken once the list is complete. A test that adds options to the feature later has to update
    // this count as well.
    f.feature.option_count = static_cast<int32_t>(f.options.size());
    return f;
}

std::pair<VortiqLauncherCModOption, std::vector<const char*>> choice(
    const char* id, const char* value, std::vector<const char*> values, const char* group = "") {
    // The values are used twice: opt() takes their number for choice_count, and the copy in the
    // pair lets feature() build the entries. With {"off", "mipmap"} the count is 2 and two entries
    // follow.
    return {opt(id, value, group, values), values};
}
std::pair<VortiqLauncherCModOption, std::vector<const char*>> plain(const char* id,
                                                                    const char* value,
                                                                    const char* group = "") {
    return {opt(id, value, group), {}};
}

// A PlayStation catalog: the runtime settings' three features, the image filter with its
// three choices, and the PGXP and CRT add-ons.
void psx_catalog(FakeModProvider& fake, bool with_antialiasing = true) {
    // The order of these entries is part of the fixture: a test reaches perspective texturing as
    // features[0].options[1], so a new option belongs after it.
    std::vector<std::pair<VortiqLauncherCModOption, std::vector<const char*>>> display = {
        plain("video.geometry_correction", "false"),
        plain("video.perspective_texturing", "false"),
        choice("video.dithering", "on", {"on", "fine", "off"}),
        choice("video.texture_lod", "off", {"off", "mipmap"}),
        choice("video.anisotropic_filtering", "1", {"1", "16"}),
        plain("video.fmv_chroma_smoothing", "false"),
        plain("video.accurate_blending", "true"),
        choice("video.post_shader", "", {""}),
        plain("video.pgxp_depth", "true"),
        plain("video.scanlines", "false", "Runtime"), // the feature's category: its own group
        plain("video.osd_scale", "1", "On-screen display"),
    };
    // Appended at the end, so a catalog without antialiasing keeps the positions of the other
    // options.
    if (with_antialiasing)
        display.push_back(choice("video.antialiasing_mode", "off", {"off", "fxaa_hq"}));
    FakeFeature disp = feature("psx.runtime.settings", "display", "Display", display);
    // Set before push_back, which stores a copy of disp; a later change to disp would not reach
    // the fake.
    plat_text_copy(disp.feature.category, "Runtime");
    fake.features.push_back(disp);
    fake.features.push_back(
        feature("psx.runtime.settings", "general", "General",
                {plain("audio.reverb", "true"), plain("runtime.fast", "false"),
                 plain("controller.rumble", "true"), plain("net.lobby", "x", "Network"),
                 plain("net.port", "1", "Network")}));
    fake.features.push_back(
        feature("psx.runtime.settings", "pgxp", "PGXP", {plain("pgxp.vertex", "true")}));
    fake.features.push_back(
        feature("psx.enhancement.image-filtering", "image-filtering", "Image filtering",
                {choice("smoothing", "sharp", {"sharp", "smooth"}),
                 choice("texture_filtering", "nearest", {"nearest", "bilinear"}),
                 choice("fmv_filtering", "nearest", {"nearest"})})); // no "bicubic": skipped
    // This feature has the same id as the runtime settings' "pgxp", so a lookup needs the package
    // to tell the two apart. It starts enabled while the CRT one below starts disabled, so a
    // preset that switches both off changes one and merely repeats the state of the other.
    fake.features.push_back(
        feature("psx.enhancement.pgxp", "pgxp", "PGXP CPU", {plain("cpu", "false")}, true));
    fake.features.push_back(
        feature("psx.enhancement.crt-filter", "crt-filter", "CRT", {plain("mask", "1")}, false));
}

// Owns a model set up over a given provider table. The configuration points into this object's own
// resolution arrays and at the caller's table, so the table has to outlive the host. The
// unique_ptr and the declared destructor rule out copying and moving, which would leave those
// pointers aimed at the old object.
struct PsxHost {
    model_test::DsHost ds{"0000000000000000000000000000000000000000"};
    std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();
    int32_t resolutions[3] = {1, 2, 1080};
    const char* resolution_labels[3] = {"Native", "2x", "1080p"};
    PsxHost(const VortiqLauncherCModProvider* table, bool model_resolution = false) {
        ds.config.mod_provider = table;
        ds.config.frame_interpolation_offered = 1;
        // With the flag set, the model itself offers three resolutions, where index 0 is native, 1
        // is 2x and 2 is 1080p. Otherwise these fields stay as DsHost left them.
        if (model_resolution) {
            ds.config.internal_resolution_values = resolutions;
            ds.config.internal_resolution_labels = resolution_labels;
            ds.config.internal_resolution_count = 3;
        }
        // Comes last because the model is initialised from the configuration filled in above.
        launcher_model_init(model.get(), &ds.defaults, &ds.config, "");
    }
    // Runs before the members are destroyed, so the model is released while ds and the resolution
    // arrays still exist.
    ~PsxHost() { launcher_model_release(model.get()); }
    LauncherModel* m() { return model.get(); }
};

TEST(PsxSettings, OptionClassesFirstMatchWins) {
    struct Case {
        const char* feature;
        const char* option;
        bool pgxp_page;
        const char* cls;
    };
    // Rows that fit more than one class pin the order of the checks. The "pgxp" feature wins over
    // the "audio." prefix, so audio.volume reads PGXP there, and video.pgxp_depth is tuning with a
    // PGXP page but plain Display without one. The last row shows that an unrecognised option
    // falls to Effects.
    const Case cases[] = {
        {"pgxp", "audio.volume", true, "PGXP"},
        {"display", "video.pgxp_depth", true, "PGXP tuning"},
        {"display", "video.pgxp_depth", false, "Display"},
        {"general", "audio.reverb", false, "Audio"},
        {"general", "controller.rumble", false, "Input"},
        {"display", "video.geometry_correction", true, "Picture"},
        {"display", "video.perspective_texturing", false, "Picture"},
        {"general", "video.bios_hle", false, "System"},
        {"general", "runtime.fast", false, "System"},
        {"general", "memcard.slot", false, "System"},
        {"display", "video.dithering", false, "Image"},
        {"display", "video.fov_scale", false, "Image"},
        {"display", "video.bloom", false, "Effects"},
        {"display", "anything", false, "Effects"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(psx_option_class(c.feature, c.option, c.pgxp_page), c.cls) << c.option;
    // The widths sit on both sides of each limit: three columns start at exactly 1500 and two at
    // exactly 840.
    EXPECT_EQ(psx_page_columns(1500), 3);
    EXPECT_EQ(psx_page_columns(1499), 2);
    EXPECT_EQ(psx_page_columns(840), 2);
    EXPECT_EQ(psx_page_columns(839), 1);
}

TEST(PsxSettings, HeadingsAreTheOtherGroupsOnceInOrder) {
    FakeModProvider fake;
    psx_catalog(fake);
    PsxHost host(&fake.table);
    // net.lobby and net.port both name the group "Network", yet the heading appears once.
    EXPECT_EQ(psx_page_headings(host.m(), "general"), std::vector<std::string>{"Network"});
    // "Runtime" is the display feature's category: its own group, not a heading.
    EXPECT_EQ(psx_page_headings(host.m(), "display"),
              std::vector<std::string>{"On-screen display"});
    EXPECT_TRUE(psx_page_headings(host.m(), "missing").empty());
    EXPECT_TRUE(psx_has_pgxp_page(host.m()));
    // Rows are counted by heading or by class, with null for the one not used. "Network" holds
    // net.lobby and net.port, hence 2, while the System class finds just runtime.fast.
    EXPECT_EQ(psx_runtime_rows(host.m(), "general", nullptr, "Network", false), 2);
    EXPECT_EQ(psx_runtime_rows(host.m(), "general", "System", nullptr, false), 1);
    // With a PGXP page the display feature's PGXP options go to its tuning header.
    EXPECT_EQ(psx_runtime_rows(host.m(), "display", "PGXP tuning", nullptr, false), 1);
    EXPECT_EQ(psx_runtime_rows(host.m(), "display", "Display", nullptr, false), 0);
    EXPECT_EQ(psx_runtime_rows(host.m(), "display", "Effects", nullptr, false), 3);
}

TEST(PsxSettings, PresetEntriesNeedAWritableOptionWithBothValues) {
    FakeModProvider fake;
    psx_catalog(fake);
    // The catalog value is changed before the host is built, so the model never sees the option as
    // writable.
    fake.features[0].options[1].disabled = 1; // perspective texturing read-only
    PsxHost host(&fake.table);
    struct Case {
        int row;
        bool entry;
    };
    // Rows are positions in kPsxPreset, so inserting or reordering preset entries means
    // renumbering them. Printing option_id on failure shows which entry a number has come to mean.
    const Case cases[] = {
        {0, true},   // smoothing: both among the choices
        {2, false},  // fmv filtering: no "bicubic"
        {3, true},   // geometry correction: not a choice
        {4, false},  // read-only
        {11, false}, // bloom: not in the catalog
        {12, true},  // post shader "" among the choices
    };
    for (const Case& c : cases)
        EXPECT_EQ(psx_preset_entry(host.m(), kPsxPreset[c.row], nullptr, nullptr), c.entry)
            << kPsxPreset[c.row].option_id;
    EXPECT_FALSE(psx_preset_entry(host.m(), kPsxPresetModResolution, nullptr, nullptr));
}

// The fake logs a call as the member name, a space, then the arguments joined by "|". Searching
// from position 0 makes rfind a prefix test, and the space in the prefix keeps a longer member
// name from matching. "option_set a|b|c|d" comes back as "a|b|c|d".
std::vector<std::string> calls_of(const FakeModProvider& fake, const std::string& member) {
    std::vector<std::string> out;
    for (const std::string& c : fake.calls)
        if (c.rfind(member + " ", 0) == 0) out.push_back(c.substr(member.size() + 1));
    return out;
}

TEST(PsxSettings, BestSetsItsEntriesSwitchesAndDisplayThenReadsBest) {
    for (bool antialiasing : {true, false}) {
        FakeModProvider fake;
        psx_catalog(fake, antialiasing);
        PsxHost host(&fake.table);
        ASSERT_TRUE(psx_preset_available(host.m()));
        EXPECT_STREQ(psx_current_preset(host.m()), "Custom") << "widescreen starts on";
        // Drops calls logged while the model was set up or the preset was read, so the lists below
        // hold what the apply itself sent.
        fake.calls.clear();
        ASSERT_TRUE(psx_apply_preset(host.m(), true));
        // The order is that of the preset table. Blending is already "true" and the post shader
        // already "", yet both are expected, so applying writes an entry even when its value would
        // not change. FMV filtering is absent because the catalog offers no "bicubic".
        std::vector<std::string> sets = {
            "psx.enhancement.image-filtering|image-filtering|smoothing|smooth",
            "psx.enhancement.image-filtering|image-filtering|texture_filtering|bilinear",
            "psx.runtime.settings|display|video.geometry_correction|true",
            "psx.runtime.settings|display|video.perspective_texturing|true",
            "psx.runtime.settings|display|video.antialiasing_mode|fxaa_hq",
            "psx.runtime.settings|display|video.dithering|fine",
            "psx.runtime.settings|display|video.texture_lod|mipmap",
            "psx.runtime.settings|display|video.anisotropic_filtering|16",
            "psx.runtime.settings|display|video.fmv_chroma_smoothing|true",
            "psx.runtime.settings|display|video.accurate_blending|true",
            "psx.runtime.settings|display|video.post_shader|",
        };
        // Index 4 is the antialiasing entry; without that option the rest must still be sent in
        // the same order.
        if (!antialiasing) sets.erase(sets.begin() + 4);
        EXPECT_EQ(calls_of(fake, "option_set"), sets);
        const std::vector<std::string> switches = {
            "psx.enhancement.image-filtering|image-filtering|1", "psx.enhancement.pgxp|pgxp|0",
            "psx.enhancement.crt-filter|crt-filter|0"};
        EXPECT_EQ(calls_of(fake, "feature_enable"), switches);
        EXPECT_EQ(host.m()->settings.renderer, 1);
        EXPECT_EQ(host.m()->settings.widescreen, 0);
        EXPECT_STREQ(psx_current_preset(host.m()), "Best") << antialiasing;
        ASSERT_TRUE(psx_apply_preset(host.m(), false));
        EXPECT_STREQ(psx_current_preset(host.m()), "Faithful");
        // Faithful was in force just before, so this single change shows that the renderer takes
        // part in recognising a preset.
        launcher_model_set_renderer(host.m(), 0);
        EXPECT_STREQ(psx_current_preset(host.m()), "Custom") << "the renderer moved";
    }
}

// With one option for which both presets end on the same value, the state fits Best and Faithful
// equally, and the tie goes to Faithful. It also shows that a catalog without the other features
// does not make applying fail.
TEST(PsxSettings, EqualValuesReadFaithfulAfterEitherPreset) {
    FakeModProvider fake;
    fake.features.push_back(feature("psx.runtime.settings", "display", "Display",
                                    {plain("video.accurate_blending", "false")}));
    PsxHost host(&fake.table);
    for (bool best : {true, false}) {
        ASSERT_TRUE(psx_apply_preset(host.m(), best));
        EXPECT_STREQ(psx_current_preset(host.m()), "Faithful") << best;
    }
}

TEST(PsxSettings, AFailedStepStopsThePresetWithTheProvidersReason) {
    FakeModProvider fake;
    psx_catalog(fake);
    // The third option_set is geometry correction, after the two image filter options. The failing
    // call is logged too, hence a count of 3, and no further option_set follows to put the first
    // two back.
    fake.fail_at["option_set"] = 3;
    fake.error = "geometry is locked";
    PsxHost host(&fake.table);
    EXPECT_FALSE(psx_apply_preset(host.m(), true));
    EXPECT_EQ(calls_of(fake, "option_set").size(), 3u);
    // Options go first, then feature switches, then display settings, so a failure among the
    // options leaves both later stages untouched.
    EXPECT_TRUE(calls_of(fake, "feature_enable").empty());
    EXPECT_STREQ(host.m()->jobs.mod_message, "geometry is locked");
    EXPECT_EQ(host.m()->settings.widescreen, 1) << "the display settings stay";
}

TEST(PsxSettings, TheModelsOwnResolutionTakesNativeOr1080) {
    FakeModProvider fake;
    psx_catalog(fake);
    PsxHost host(&fake.table, true);
    ASSERT_TRUE(psx_apply_preset(host.m(), true));
    // The index refers to the values {1, 2, 1080}: Best picks 1080 at index 2 and Faithful picks
    // native at index 0. Index 1 belongs to neither, so choosing it reads Custom.
    EXPECT_EQ(launcher_model_internal_resolution_index(host.m()), 2);
    EXPECT_STREQ(psx_current_preset(host.m()), "Best");
    ASSERT_TRUE(psx_apply_preset(host.m(), false));
    EXPECT_EQ(launcher_model_internal_resolution_index(host.m()), 0);
    launcher_model_set_internal_resolution(host.m(), 1);
    EXPECT_STREQ(psx_current_preset(host.m()), "Custom");
}

TEST(PsxSettings, PresetsNeedTheProvidersMembersAndTheModelsDisplayChoices) {
    FakeModProvider fake;
    psx_catalog(fake);
    // A copy of the table keeps the other members and still reports to fake, so its log shows
    // whether a refused preset touched a switch.
    VortiqLauncherCModProvider no_set = fake.table;
    no_set.option_set = nullptr;
    PsxHost without(&no_set);
    EXPECT_FALSE(psx_preset_available(without.m()));
    EXPECT_FALSE(psx_apply_preset(without.m(), true));
    EXPECT_STREQ(psx_current_preset(without.m()), "Custom");
    EXPECT_TRUE(fake.calls.empty() || calls_of(fake, "feature_enable").empty());
    PsxHost none(nullptr);
    EXPECT_FALSE(psx_preset_available(none.m()));
    EXPECT_FALSE(psx_has_pgxp_page(none.m()));
}

// Every page over the PlayStation catalog with the whole table, without a table, and with each
// member removed in turn: nothing left open, and no call of the missing member.
TEST(PsxSettings, EveryPageDrawsOverTheTableMatrixAndClosesWhatItOpens) {
    FakeModProvider fake;
    psx_catalog(fake);
    HeadlessImgui ui(1800, 900);
    const LauncherTheme th = launcher_theme_for_game("psx");
    struct Config {
        std::string removed;
        VortiqLauncherCModProvider table;
        bool has_table;
    };
    // Two configurations look alike but differ: the second has an empty name and no table at all,
    // so the host gets a null pointer rather than a table of null members. has_table tells them
    // apart.
    std::vector<Config> configs = {{"", fake.table, true}, {"", {}, false}};
    for (const mods_test::ProviderMember& member : mods_test::provider_members())
        configs.push_back({member.name, fake.without(member), true});
    // Hosts take the address of c.table, which holds because configs is complete and no longer
    // reallocates.
    for (const Config& c : configs) {
        fake.calls.clear();
        PsxHost host(c.has_table ? &c.table : nullptr);
        // The widths fall in the ranges for one, two and three columns, whose limits are 840 and
        // 1500.
        for (float width : {600.0f, 1000.0f, 1700.0f}) {
            for (int page = 0; page < 3; ++page) {
                ui.begin_frame();
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(width, 880));
                ImGui::Begin("##psx_test", nullptr, ImGuiWindowFlags_NoTitleBar);
                // Taken inside the window, so the comparison covers what the page pushes and pops
                // and leaves out the window itself.
                const ImguiStacks before = imgui_stacks();
                draw_psx_settings_page(host.m(), th, page);
                expect_stacks_kept(before, imgui_stacks(),
                                   c.removed + " page " + std::to_string(page));
                EXPECT_FALSE(settings_compact());
                ImGui::End();
                ui.end_frame();
            }
        }
        if (!c.removed.empty()) {
            // The log was cleared before the host was built, so this covers the model's setup as
            // well as the nine page draws.
            EXPECT_EQ(fake.count(c.removed), 0) << c.removed;
        }
        if (!c.has_table) {
            EXPECT_TRUE(fake.calls.empty());
        }
    }
}

} // namespace
