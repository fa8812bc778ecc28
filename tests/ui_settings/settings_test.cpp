// The settings area: the layout, row and preset decisions as tables, then the settings view
// drawn headless over a matrix of host configurations and window widths with fake services,
// checking that every scope it opens is closed and that the panels land where they belong.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/host_controls.h"
#include "launcher/api/media.h"
#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/settings/settings.h"
#include "tests/support/fake_music.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/screen_frame_fixture.h"

namespace {

const char* const kRenderers[] = {"Auto", "OpenGL"};
const char* const kLayouts[] = {"Top/Bottom", "Bottom/Top",  "Side by side",
                                "Top only",   "Bottom only", "Picture in picture"};
// The empty label in the middle lets the drawing tests meet a device without a name.
const char* const kDevices[] = {"Speakers", "", "Headphones"};
const char* const kLanguages[] = {"English", "Deutsch"};
const VortiqLauncherCMsu1Pack kPacks[] = {
    {"orchestral", "Orchestral"}, {"", "-- community --"}, {"chip", "Chiptune"}};

// A music table of two choices and the content types that import music, recording the calls.
struct FakeMusic {
    // The tests set this to choose what music_current reports. The pointer handed out points into
    // this string, so it is good until the next assignment.
    std::string current;
    std::vector<std::string> sets;
} g_music;
constexpr auto music_get = fake_music_get;
constexpr auto music_count = fake_music_count;
const char* music_current(void*) { return g_music.current.c_str(); }
void music_set(void*, const char* id) { g_music.sets.push_back(id); }
// The last two strings are ids of content types. The import test expects "music-pack" to come back
// as kind 1 and "music-dir" as kind 2.
const VortiqLauncherCMusicService kMusic = {nullptr,
                                            0,
                                            music_get,
                                            music_count,
                                            music_current,
                                            music_set,
                                            "Packs install into the game folder.",
                                            "music-pack",
                                            "music-dir"};
// Has a getter but no count, current or set function. Code that looks only at whether a table is
// present would go on to call through a null pointer.
const VortiqLauncherCMusicService kMusicGetOnly = {nullptr, 0,       music_get, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr,   nullptr};
int32_t types_count(void*) { return 3; }
// An index outside 0 to 2 returns 0 and leaves *out alone. "music-dir", at index 1, is the one
// type marked as a folder.
int32_t type_get(void*, int32_t i, VortiqLauncherCCustomContentType* out) {
    static const char* const kIds[] = {"skin", "music-dir", "music-pack"};
    if (i < 0 || i > 2) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", kIds[i]);
    out->folder = i == 1;
    return 1;
}
// Filled by a lambda that is called at once, so the table can be const while the members not named
// here stay zero.
const VortiqLauncherCCustomContent kMusicTypes = [] {
    VortiqLauncherCCustomContent t{};
    t.type_count = types_count;
    t.type_get = type_get;
    return t;
}();

// Ties launcher_model_init to launcher_model_release. The unique_ptr and the declared destructor
// make the box neither copyable nor movable, so a model is released once.
struct ModelBox {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    ModelBox(const VortiqLauncherCConfig& c, void (*tweak)(VortiqLauncherCSettings*) = nullptr) {
        VortiqLauncherCSettings s{};
        s.window_scale = 2;
        s.volume = 80;
        s.audio_freq = 48000;
        s.renderer = 1;
        s.supersampling = 1;
        s.vsync = 1;
        // Runs after the defaults and before the model is set up, so a case can override any
        // default and the model starts from the changed value.
        if (tweak) tweak(&s);
        launcher_model_init(m.get(), &s, &c, nullptr);
    }
    ~ModelBox() { launcher_model_release(m.get()); }
    LauncherModel* operator->() { return m.get(); }
    LauncherModel* get() { return m.get(); }
};

// The base for most cases: renderer, resolution, antialiasing and screen layouts are offered.
// Vsync, rewind, MSU-1, devices and languages are not, so a case that needs one has to add it.
VortiqLauncherCConfig ds_config() {
    VortiqLauncherCConfig c{};
    c.title = "Vantaris";
    c.platform_label = "NINTENDO DS";
    c.console_id = "nds";
    c.renderer_offered = 1;
    c.renderer_labels = kRenderers;
    c.renderer_count = 2;
    c.resolution_offered = 1;
    c.antialiasing_offered = 1;
    c.display_layout_labels = kLayouts;
    c.display_layout_count = 6;
    return c;
}

// Offers no option at all, so what a test finds on such a host comes from its profile or from the
// launcher itself.
VortiqLauncherCConfig lean_config() {
    VortiqLauncherCConfig c{};
    c.title = "Lean";
    c.platform_label = "NINTENDO DS";
    c.console_id = "nds";
    return c;
}

// The console id is cleared, so the label is all there is to find a profile by.
VortiqLauncherCConfig label_config(const char* label) {
    VortiqLauncherCConfig c = lean_config();
    c.platform_label = label;
    c.console_id = nullptr;
    return c;
}

// --- Decisions -----------------------------------------------------------------------------

TEST(SettingsColumns, TwoColumnsOnlyWhenHalfTheRoomFitsTheWidestRow) {
    struct Case {
        const char* name;
        float avail, gap, need;
        bool two;
        float width;
    };
    // A column is (avail - gap) / 2. 1200 gives 594. 812 gives exactly 400, which still fits a
    // need of 400. 811 gives 399.5, so there is one column and it takes the full 811, gap
    // included.
    const Case cases[] = {
        {"wide window", 1200, 12, 400, true, 594},
        {"half exactly the need", 812, 12, 400, true, 400},
        {"half just below the need", 811, 12, 400, false, 811},
        {"narrow window", 600, 12, 400, false, 600},
    };
    for (const Case& c : cases) {
        const SettingsColumns cols = settings_columns(c.avail, c.gap, c.need);
        EXPECT_EQ(cols.two, c.two) << c.name;
        EXPECT_FLOAT_EQ(cols.width, c.width) << c.name;
    }
}

TEST(AudioBuffer, SliderPositionsAndWords) {
    struct Case {
        int ms, position;
        const char* word;
    };
    // Positions count steps of 5 ms from 20: 70 gives 10, 23 goes down to 0, 200 is held at 180
    // and gives 32. The word follows the milliseconds and not the position: 10, 20 and 23 all sit
    // at 0, but only 20 is called unstable.
    const Case cases[] = {
        {70, 10, "Recommended"},   {20, 0, "Experimental / Unstable"},
        {23, 0, "Experimental"},   {10, 0, "Experimental"},
        {75, 11, "More reserve"},  {200, 32, "More reserve"},
        {180, 32, "More reserve"}, {65, 9, "Experimental"},
        {-5, 0, "Experimental"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audio_buffer_position(c.ms), c.position) << c.ms;
        EXPECT_STREQ(audio_buffer_word(c.ms), c.word) << c.ms;
    }
    // The 33 positions run from 20 + 0 * 5 = 20 to 20 + 32 * 5 = 180. Turning each into
    // milliseconds and back must not move the slider.
    for (int p = 0; p <= 32; ++p) {
        const int ms = audio_buffer_ms(p);
        EXPECT_EQ(ms % 5, 0);
        EXPECT_GE(ms, 20);
        EXPECT_LE(ms, 180);
        EXPECT_EQ(audio_buffer_position(ms), p); // a stored value shows where it was set
    }
}

// The provider's text is outside data: read checked and clamped, never through atoi (whose
// overflow is undefined).
TEST(AudioBuffer, ProviderTextReadCheckedAndClamped) {
    struct Case {
        const char* text;
        int ms;
    };
    // Text that is not a whole number from end to end gives the default 70, as "60ms" and " 60"
    // do. A number out of range is clamped: "5" gives 20. "2147483648" is one more than a 32-bit
    // int holds but is still read and clamped to 180, while the twenty nines exceed 64 bits and
    // give 70.
    const Case cases[] = {
        {"70", 70},
        {"20", 20},
        {"180", 180},
        {"5", 20},
        {"400", 180},
        {"-30", 20},
        {"", 70},
        {"abc", 70},
        {"60ms", 70},
        {" 60", 70},
        {"99999999999999999999", 70},
        {"2147483648", 180},
    };
    for (const Case& c : cases) EXPECT_EQ(audio_buffer_ms_of(c.text), c.ms) << c.text;
    // A null pointer counts as unreadable text and gives the same default.
    EXPECT_EQ(audio_buffer_ms_of(nullptr), 70);
}

TEST(DisplayLayout, FullShortAndPs2) {
    struct Case {
        const char* name;
        // Edits a copy of ds_config, so a case starts with four options offered and has to clear
        // those it does not want.
        void (*offer)(VortiqLauncherCConfig*);
        DisplayLayout layout;
        bool fills_two_columns;
    };
    // Renderer, supersampling or rewind alone is enough for the full layout. The layout row and
    // vsync are not, so those hosts stay short. Filling the column needs a short layout and none
    // of these extra rows, which is why just one case has it.
    const Case cases[] = {
        {"the DS host", [](VortiqLauncherCConfig*) {}, DisplayLayout::full, false},
        {"renderer choice alone",
         [](VortiqLauncherCConfig* c) {
             c->resolution_offered = c->antialiasing_offered = c->display_layout_count = 0;
         },
         DisplayLayout::full, false},
        {"supersampling alone",
         [](VortiqLauncherCConfig* c) {
             c->renderer_offered = c->antialiasing_offered = c->display_layout_count = 0;
         },
         DisplayLayout::full, false},
        {"none of the twelve: short, and lean",
         [](VortiqLauncherCConfig* c) {
             c->renderer_offered = c->resolution_offered = c->antialiasing_offered = 0;
             c->display_layout_count = 0;
         },
         DisplayLayout::short_layout, true},
        {"short with vsync is not lean",
         [](VortiqLauncherCConfig* c) {
             c->renderer_offered = c->resolution_offered = c->antialiasing_offered = 0;
             c->display_layout_count = 0;
             c->vsync_offered = 1;
         },
         DisplayLayout::short_layout, false},
        {"short with the layout row is not lean",
         [](VortiqLauncherCConfig* c) {
             c->renderer_offered = c->resolution_offered = c->antialiasing_offered = 0;
         },
         DisplayLayout::short_layout, false},
        {"rewind alone: full",
         [](VortiqLauncherCConfig* c) {
             c->renderer_offered = c->resolution_offered = c->antialiasing_offered = 0;
             c->display_layout_count = 0;
             c->rewind_offered = 1;
         },
         DisplayLayout::full, false},
    };
    for (const Case& c : cases) {
        VortiqLauncherCConfig cfg = ds_config();
        c.offer(&cfg);
        ModelBox m(cfg);
        EXPECT_EQ(display_layout(m.get()), c.layout) << c.name;
        EXPECT_EQ(display_card_fills(m.get(), true), c.fills_two_columns) << c.name;
        // Filling evens out the heights of two cards side by side, so it has to be off in one
        // column, whatever the host offers.
        EXPECT_FALSE(display_card_fills(m.get(), false)) << c.name << ": one column";
        // In each of these cases a card is rich exactly when it would not fill two columns.
        EXPECT_EQ(display_card_rich(m.get()), !c.fills_two_columns) << c.name;
    }
    ModelBox ps2(label_config("PLAYSTATION 2"));
    // Checked first, so a label that no longer finds its profile fails here and not as a wrong
    // layout below.
    ASSERT_TRUE(ps2->profile);
    EXPECT_EQ(display_layout(ps2.get()), DisplayLayout::ps2);
}

TEST(DisplayChoices, TablesAndLabels) {
    EXPECT_STREQ(settings_choice_label(kScaleChoices, 6, 6), "6x");
    // The last argument is the stored value and not an index. 7 is not in the table, which gives
    // null and not the nearest label.
    EXPECT_EQ(settings_choice_label(kScaleChoices, 6, 7), nullptr);
    EXPECT_STREQ(settings_choice_label(kRunAheadChoices, 5, 1), "1 frame");
    EXPECT_STREQ(settings_choice_label(kVsyncChoices, 4, 2), "Off");
    // A count of 3 cuts off the fourth entry of the vsync table, so the value 4 has no label.
    EXPECT_STREQ(settings_choice_label(kVsyncChoices, 3, 4), nullptr); // VRR only when offered
    EXPECT_STREQ(settings_choice_label(kFullscreenChoices, 3, 2), "Exclusive");
}

TEST(AudioRows, WhatTheHostOffers) {
    struct Case {
        const char* name;
        void (*offer)(VortiqLauncherCConfig*);
        void (*tweak)(VortiqLauncherCSettings*);
        // Initialised by position below, so the order of the members in AudioRows matters.
        // Reordering them changes what each case means without failing to compile.
        AudioRows rows;
    };
    const auto none = [](VortiqLauncherCSettings*) {};
    // The volume row has no flag, so the plain DS host expects all false. The path row follows the
    // pack choice: "chip" hides it, while the empty default counts as custom and shows it on its
    // own line. With packs locked, both the list and the path go.
    const Case cases[] = {
        {"the DS host: volume alone", [](VortiqLauncherCConfig*) {}, none, {}},
        {"devices and languages",
         [](VortiqLauncherCConfig* c) {
             c->audio_device_labels = kDevices, c->audio_device_count = 3;
             c->language_labels = kLanguages, c->language_count = 2;
             c->spu_hq_offered = 1;
         },
         none,
         {false, false, true, true, false, false, false, false, false, true, false, false}},
        {"MSU-1 without packs: the path on the checkbox line",
         [](VortiqLauncherCConfig* c) { c->msu1_offered = 1, c->msu1_text = "Put the .msu here"; },
         none,
         {false, false, false, false, true, true, false, true, true, false, false, false}},
        {"packs listed, one chosen: no path row",
         [](VortiqLauncherCConfig* c) {
             c->msu1_offered = 1, c->msu1_packs = kPacks, c->msu1_pack_count = 3;
         },
         [](VortiqLauncherCSettings* s) { std::strcpy(s->msu1_pack, "chip"); },
         {false, false, false, false, true, false, true, false, false, false, false, false}},
        {"packs listed, custom chosen: the path on its own line",
         [](VortiqLauncherCConfig* c) {
             c->msu1_offered = 1, c->msu1_packs = kPacks, c->msu1_pack_count = 3;
         },
         none,
         {false, false, false, false, true, false, true, true, false, false, false, false}},
        {"a managed soundtrack: its chooser in place of the help",
         [](VortiqLauncherCConfig* c) {
             c->msu1_offered = 1, c->msu1_text = "Put the .msu here";
             c->music_service = &kMusic;
         },
         none,
         {false, false, false, false, true, false, false, true, true, false, false, true}},
        {"a music table without its chooser members: neither",
         [](VortiqLauncherCConfig* c) {
             c->msu1_offered = 1, c->msu1_text = "Put the .msu here";
             c->music_service = &kMusicGetOnly;
         },
         none,
         {false, false, false, false, true, false, false, true, true, false, false, false}},
        {"locked packs: neither list nor path",
         [](VortiqLauncherCConfig* c) {
             c->msu1_offered = 1, c->msu1_packs = kPacks, c->msu1_pack_count = 3;
             c->msu1_packs_only = 1;
         },
         none,
         {false, false, false, false, true, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        VortiqLauncherCConfig cfg = ds_config();
        c.offer(&cfg);
        ModelBox m(cfg, c.tweak);
        const AudioRows r = audio_rows(m.get(), nullptr);
        // Compares bytes, which needs AudioRows to have no padding. A member added at its end is
        // false in each expected row.
        EXPECT_EQ(std::memcmp(&r, &c.rows, sizeof r), 0) << c.name;
    }
    // label_config offers nothing, so the rate row can only come from the profile that the label
    // finds.
    ModelBox snes(label_config("SUPER NINTENDO"));
    ASSERT_TRUE(snes->profile);
    EXPECT_TRUE(audio_rows(snes.get(), nullptr).sample_rate)
        << "the SNES profile keeps the rate row";
}

TEST(AudioRows, EnableSoundOnlyWithTheHostsSoundOption) {
    VortiqLauncherCHostControls quiet{}, sound{};
    sound.sound_option = 1;
    struct Case {
        const char* name;
        const VortiqLauncherCHostControls* controls;
        bool shown;
    };
    const Case cases[] = {
        {"no host table (the DS host)", nullptr, false},
        {"a table without the sound option", &quiet, false},
        {"a table with the sound option", &sound, true},
    };
    // One model serves all three cases, because the row depends on the table passed in and not on
    // the model.
    ModelBox m(ds_config());
    for (const Case& c : cases)
        EXPECT_EQ(audio_rows(m.get(), c.controls).enable_sound, c.shown) << c.name;
}

TEST(AudioRows, PackPreviewIsTheLastMatchingLabelElseCustom) {
    VortiqLauncherCConfig cfg = ds_config();
    cfg.msu1_offered = 1, cfg.msu1_packs = kPacks, cfg.msu1_pack_count = 3;
    ModelBox m(cfg);
    // Nothing is chosen, so the stored id is empty, just like the id of the "-- community --"
    // entry. The preview must not take that heading for the choice.
    EXPECT_STREQ(msu1_pack_preview(m.get()), "Custom...");
    ASSERT_TRUE(launcher_model_set_msu1_pack(m.get(), "chip"));
    EXPECT_STREQ(msu1_pack_preview(m.get()), "Chiptune");
    // An id outside the list is refused and the earlier choice stays, as the unchanged preview
    // shows.
    EXPECT_FALSE(launcher_model_set_msu1_pack(m.get(), "unknown"));
    EXPECT_STREQ(msu1_pack_preview(m.get()), "Chiptune");
}

TEST(Soundtrack, PreviewNamesTheChosenInstalledChoiceOrWhyNot) {
    VortiqLauncherCConfig cfg = ds_config();
    cfg.msu1_offered = 1;
    cfg.music_service = &kMusic;
    ModelBox m(cfg);
    struct Case {
        const char* current;
        const char* preview;
    };
    // An empty id means the pack's own music. "gone" is not in the fake table, so the preview has
    // to say that the choice is missing and not show another one as chosen.
    const Case cases[] = {{"", "Installed pack music"},
                          {"chip", "Chiptune"},
                          {"gone", "Previously selected soundtrack (not installed)"}};
    for (const Case& c : cases) {
        g_music.current = c.current;
        EXPECT_EQ(soundtrack_preview(m.get()), c.preview) << c.current;
    }
    // g_music is shared by the whole program, and the drawing tests below read the same table.
    g_music.current.clear();
}

TEST(Soundtrack, ImportButtonsOnlyForTheTypesTheMusicTableNames) {
    VortiqLauncherCConfig cfg = ds_config();
    cfg.msu1_offered = 1;
    cfg.music_service = &kMusic;
    cfg.custom_content_types = &kMusicTypes;
    ModelBox m(cfg);
    std::vector<std::pair<int, std::string>> got;
    for (const SoundtrackImport& i : soundtrack_imports(m.get()))
        got.emplace_back(i.kind, i.type.id);
    // The order follows the content type list, where "music-dir" comes before "music-pack", and
    // not the kind numbers. "skin" is left out because the music table does not name it.
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{2, "music-dir"}, {1, "music-pack"}}));
    cfg.custom_content_types = nullptr;
    ModelBox none(cfg);
    EXPECT_TRUE(soundtrack_imports(none.get()).empty());
}

TEST(AudioCard, RichWhenAnyContentSizedRowIsOffered) {
    ModelBox ds(ds_config());
    // The volume row alone does not make the card rich; a list of languages, added below, does.
    EXPECT_FALSE(audio_card_rich(ds.get()));
    VortiqLauncherCConfig cfg = ds_config();
    cfg.language_labels = kLanguages, cfg.language_count = 2;
    ModelBox lang(cfg);
    EXPECT_TRUE(audio_card_rich(lang.get()));
}

TEST(ShaderPresets, ListingAndNaming) {
    struct Case {
        const char* relative;
        bool listed;
        const char* name;
    };
    // Folder and file join into one name without the extension, separators turn into spaces and
    // words get a capital: "crt/royale-fast.glslp" gives "Crt Royale Fast". The extension is
    // matched in any case. A part that starts with '_' or '.' hides the preset wherever it stands
    // in the path, and so does an empty part, as in "crt//double.glsl".
    const Case cases[] = {
        {"crt/royale-fast.glslp", true, "Crt Royale Fast"},
        {"My_Shader.GLSLP", true, "My Shader"},
        {"scanlines.glsl", true, "Scanlines"},
        {"lcd/gba-color.Glsl", true, "Lcd Gba Color"},
        {"_wip/bloom.glsl", false, nullptr},
        {".git/hook.glsl", false, nullptr},
        {"crt/_draft.glsl", false, nullptr},
        {"crt/.hidden.glslp", false, nullptr},
        {"readme.txt", false, nullptr},
        {"shader.glsl.bak", false, nullptr},
        {"noext", false, nullptr},
        {"crt//double.glsl", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shader_preset_listed(c.relative), c.listed) << c.relative;
        // Names are checked for listed presets only; the other rows hold null here.
        if (c.name) {
            EXPECT_EQ(shader_preset_name(c.relative), c.name) << c.relative;
        }
    }
}

TEST(ShaderPresets, SortedByteWiseWithFullPaths) {
    // Sorting works on the shown names: "alpha.glsl" comes first as "Alpha", although as a file
    // name it would follow "Beta.glsl". The backslash in the last entry has to come out as '/' in
    // its path.
    const std::vector<std::string> files = {"zz.glsl",   "crt/royale.glslp", "_skip/a.glsl",
                                            "Beta.glsl", "alpha.glsl",       "crt\\aperture.glsl"};
    const std::vector<ShaderPresetEntry> list =
        shader_presets_from("/opt/run/assets/shaders", files);
    std::vector<std::string> names, paths;
    for (const ShaderPresetEntry& e : list) names.push_back(e.name), paths.push_back(e.path);
    // Upper-case letters sort before lower-case ones: byte order, not dictionary order.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Alpha", "Beta", "Crt Aperture", "Crt Royale", "Zz"}));
    EXPECT_EQ(paths[3], "/opt/run/assets/shaders/crt/royale.glslp");
    EXPECT_EQ(paths[2], "/opt/run/assets/shaders/crt/aperture.glsl");
}

// Fake services: the assets folder at /opt/run, the working folder /opt/run too.
std::string fake_asset(const char* rel) { return std::string("/opt/run/") + rel; }
// A path outside the folder returns false and leaves *out alone. The slash at the end of cwd keeps
// a sibling such as "/opt/runner" from matching.
bool fake_relative(const std::string& path, std::string* out) {
    const std::string cwd = "/opt/run/";
    if (path.compare(0, cwd.size(), cwd) != 0) return false;
    *out = path.substr(cwd.size());
    return true;
}
// Compares plain text, so two spellings of one file count as different here.
bool fake_same(const std::string& a, const std::string& b) { return a == b; }
std::vector<std::string> g_files;
// Any other root acts as a missing folder, so a wrongly built shader path shows up as an empty
// list. g_files is read at the call, so a test has to fill it before it refreshes the presets.
bool fake_list(const std::string& root, std::vector<std::string>* out) {
    if (root != "/opt/run/assets/shaders") return false;
    *out = g_files;
    return true;
}

TEST(ShaderPresets, StorageRulePerHost) {
    SettingsServices s{};
    s.asset = fake_asset;
    s.relative_to_cwd = fake_relative;
    s.same_file = fake_same;
    s.list_files = fake_list;
    settings_set_services(&s);
    g_files = {"crt/royale.glslp"};
    refresh_shader_presets();
    ASSERT_EQ(shader_presets().size(), 1u);
    // Refers into the preset list, so it must not be used after the next refresh, which comes at
    // the end of this test.
    const ShaderPresetEntry& p = shader_presets()[0];
    struct Case {
        const char* label;
        bool under_assets;
        const char* stored;
    };
    // The assets lie inside the working folder, so both rules store the same text here and only
    // the flag differs. The change of services below is what separates them.
    const Case cases[] = {
        {"SUPER NINTENDO", true, "assets/shaders/crt/royale.glslp"},
        {"NINTENDO ENTERTAINMENT SYSTEM", true, "assets/shaders/crt/royale.glslp"},
        {"NINTENDO DS", false, "assets/shaders/crt/royale.glslp"},
        {"SEGA GENESIS", false, "assets/shaders/crt/royale.glslp"},
    };
    for (const Case& c : cases) {
        ModelBox m(label_config(c.label));
        EXPECT_EQ(shader_store_under_assets(m.get()), c.under_assets) << c.label;
        EXPECT_EQ(shader_stored_path(m.get(), p), c.stored) << c.label;
    }
    // A launcher started from another folder stores the preset's own path on other hosts.
    s.relative_to_cwd = [](const std::string&, std::string*) { return false; };
    settings_set_services(&s);
    ModelBox ds(lean_config());
    EXPECT_EQ(shader_stored_path(ds.get(), p), p.path);
    // A path stored relative to the assets folder still matches through the assets folder.
    EXPECT_TRUE(shader_path_matches(p.path, "assets/shaders/crt/royale.glslp"));
    EXPECT_TRUE(shader_path_matches(p.path, p.path.c_str()));
    // A stored path that is empty or null means that no shader is chosen, so it must not match a
    // preset.
    EXPECT_FALSE(shader_path_matches(p.path, ""));
    EXPECT_FALSE(shader_path_matches(p.path, nullptr));
    s.list_files = [](const std::string&, std::vector<std::string>*) { return false; };
    settings_set_services(&s);
    refresh_shader_presets();
    EXPECT_TRUE(shader_presets().empty()) << "a missing folder lists nothing";
    // The services outlive the test, so they are taken back before the next one runs.
    settings_set_services(nullptr);
}

// --- Drawing -------------------------------------------------------------------------------

struct DrawLog {
    std::vector<std::string> panels; // in drawing order
    // Positions share their index with panels; those past the eighth panel are not kept.
    float x[8]{}, y[8]{};
};
DrawLog g_log;

// The position is read before the text is drawn, because drawing moves the cursor. The caller has
// to push its entry first, as the index is taken from the last one.
void fake_panel(LauncherModel*, const LauncherTheme*, const ScreenFrame&) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::TextUnformatted("fake panel");
    const size_t i = g_log.panels.size() - 1; // the caller has logged the panel
    if (i < 8) g_log.x[i] = at.x, g_log.y[i] = at.y;
}

// A panel has to be in the host's list as well as in the table here. The list may be null and
// otherwise ends with a null entry.
bool fake_find(const char* const* ids, const char* id, LauncherModel*, SettingsPanel* out) {
    bool listed = false;
    for (const char* const* it = ids; it && *it; ++it) listed = listed || !std::strcmp(*it, id);
    if (!listed) return false;
    struct Row {
        const char* id;
        int column;
    };
    static const Row rows[] = {{"video", 0},  {"audio", 1}, {"input", 1},
                               {"system", 1}, {"solar", 1}, {"hotkeys", 2}};
    for (const Row& r : rows)
        if (!std::strcmp(r.id, id)) {
            out->id = r.id;
            out->column = r.column;
            // Video and audio draw the real panels and leave no entry in the log. The others log
            // "extra", so the entries count the stacked panels and not the two cards.
            out->draw = !std::strcmp(id, "video") ? panel_video_draw
                        : !std::strcmp(id, "audio")
                            ? panel_audio_draw
                            : [](LauncherModel* m, const LauncherTheme* t, const ScreenFrame& f) {
                                  g_log.panels.push_back("extra");
                                  fake_panel(m, t, f);
                              };
            return true;
        }
    return false;
}

std::vector<std::string> g_calls;
// Logs the title and does not run the callback, so the settings stay as they would while a dialog
// is still open. The folder picker below does the same.
void fake_pick_file(LauncherModel*, const char* title, const char* const*, int, const char*,
                    SettingsPathDone) {
    g_calls.push_back(std::string("file:") + title);
}
void fake_pick_folder(LauncherModel*, const char* title, SettingsPathDone) {
    g_calls.push_back(std::string("folder:") + title);
}
void fake_psx_page(LauncherModel*, const LauncherTheme&, int page) {
    g_calls.push_back("psx:" + std::to_string(page));
}

// Runs several frames because Dear ImGui settles sizes from the frame before. The ImGui context is
// new for each call, but the column state of the settings view carries over, and some tests read
// it afterwards.
void draw_frames(LauncherModel* m, float width, int frames,
                 void (*draw)(LauncherModel*, const LauncherTheme&, const ScreenFrame&)) {
    HeadlessImgui ui(width, 800);
    LauncherTheme theme = launcher_theme_for_game("nds");
    // Declared after the theme it points to, so it is destroyed first.
    ActiveTheme active(&theme);
    for (int f = 0; f < frames; ++f) {
        // Cleared for each frame, so after the call the log holds the last frame alone and the
        // tests can expect exact counts.
        g_log = {};
        ui.begin_frame();
        // Placed at the origin with a fixed size, so the logged screen positions can be compared
        // with the width directly.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, 800));
        ImGui::Begin("body");
        // Taken after Begin, so the window itself does not count. Anything draw pushes and does
        // not pop is a difference at the check below.
        const ImguiStacks before = imgui_stacks();
        draw(m, theme, kNoFrame);
        expect_stacks_kept(before, imgui_stacks(), "width " + std::to_string(width));
        ImGui::End();
        ui.end_frame();
    }
}

struct Host {
    const char* name;
    // A function and not a stored value, so each model is built from a new configuration that no
    // earlier case has changed.
    VortiqLauncherCConfig (*config)();
    void (*tweak)(VortiqLauncherCSettings*);
};

// Built on ds_config, which already has the renderer, resolution, antialiasing and screen layout
// options, so this host gets the full layout.
VortiqLauncherCConfig everything() {
    VortiqLauncherCConfig c = ds_config();
    c.window_size_offered = c.integer_scale_offered = c.automatic_quality_offered = 1;
    c.texture_filter_offered = c.scaling_filter_offered = c.affine_filter_offered = 1;
    c.frame_blend_offered = c.run_ahead_offered = c.fmv_filter_offered = 1;
    c.screen_kind_offered = c.scanlines_offered = c.frame_interpolation_offered = 1;
    c.vsync_offered = c.vrr_offered = c.skip_fmv_offered = c.rewind_offered = 1;
    c.hdpack_offered = c.shader_offered = c.render_pipeline_offered = 1;
    c.aspect_mode = 7;
    c.aspect_experimental = 1;
    c.audio_device_labels = kDevices, c.audio_device_count = 3;
    c.language_labels = kLanguages, c.language_count = 2;
    c.spu_hq_offered = c.msu1_offered = 1;
    c.msu1_packs = kPacks, c.msu1_pack_count = 3;
    c.music_service = &kMusic;
    c.custom_content_types = &kMusicTypes;
    return c;
}

// Built on lean_config, and leaves renderer, resolution and rewind out, because each of those
// alone would bring the full layout.
VortiqLauncherCConfig short_everything() {
    VortiqLauncherCConfig c = lean_config();
    c.integer_scale_offered = c.scaling_filter_offered = c.affine_filter_offered = 1;
    c.frame_blend_offered = c.run_ahead_offered = c.vsync_offered = 1;
    c.hdpack_offered = c.shader_offered = 1;
    c.msu1_offered = 1, c.msu1_text = "Help text";
    c.display_layout_labels = kLayouts, c.display_layout_count = 6;
    return c;
}

const Host kHosts[] = {
    {"the DS host", ds_config, nullptr},
    {"a lean host", lean_config, nullptr},
    {"every full-layout option", everything,
     [](VortiqLauncherCSettings* s) {
         // Switches are turned on so that the view is also drawn with these options in use.
         s->scanlines = s->frame_interpolation = s->rewind_enabled = s->render_thread = 1;
         // Not one of the presets in g_files, so the view has to show a shader that it cannot find
         // in its list.
         std::strcpy(s->shader, "/elsewhere/custom.glsl");
         std::strcpy(s->hdpack_dir, "C:\\packs\\hires");
     }},
    {"every short-layout option", short_everything,
     [](VortiqLauncherCSettings* s) { s->fullscreen = 1, s->vsync = 2; }},
    {"PlayStation 2", [] { return label_config("PLAYSTATION 2"); }, nullptr},
    {"SNES", [] { return label_config("SUPER NINTENDO"); }, nullptr},
    {"a host without profile", [] { return label_config("NO SUCH CONSOLE"); }, nullptr},
    {"a music table without its chooser members",
     [] {
         // Offers everything else, so the missing music functions are the one difference from the
         // full host. Drawing has to get by without calling them.
         VortiqLauncherCConfig c = everything();
         c.music_service = &kMusicGetOnly;
         return c;
     },
     nullptr},
};

const VortiqLauncherCHostControls* sound_controls() {
    // Static, because the caller gets a pointer that has to stay valid after the return.
    static VortiqLauncherCHostControls table = [] {
        VortiqLauncherCHostControls t{};
        t.sound_option = 1;
        return t;
    }();
    return &table;
}

TEST(SettingsView, EveryHostAndWidthClosesWhatItOpens) {
    SettingsServices s{};
    s.find_panel = fake_find;
    s.pick_file = fake_pick_file;
    s.pick_folder = fake_pick_folder;
    s.asset = fake_asset;
    s.list_files = fake_list;
    s.same_file = fake_same;
    s.relative_to_cwd = fake_relative;
    s.open_folder = [](const std::string&) {};
    s.host_controls = sound_controls;
    s.content_pick = [](LauncherModel*, const VortiqLauncherCCustomContentType&) {};
    g_files = {"crt/royale.glslp", "lcd.glsl"};
    // The first pass runs without services, so the view has to draw when it has no panels, pickers
    // or shader list to ask for. With 8 hosts, 4 widths and 2 passes, 64 models are drawn for 5
    // frames each.
    for (int with_services = 0; with_services < 2; ++with_services) {
        settings_set_services(with_services ? &s : nullptr);
        for (const Host& h : kHosts)
            for (float width : {400.0f, 820.0f, 1280.0f, 1920.0f}) {
                SCOPED_TRACE(std::string(h.name) + (with_services ? "" : ", no services"));
                // A new model for each width, so nothing drawn at one width can change the
                // settings seen at the next.
                ModelBox m(h.config(), h.tweak);
                draw_frames(m.get(), width, 3, draw_settings);
                // Draws the two sets of controls directly as well. On the pass without services
                // the view has no find_panel to get its panels from, and this way their scopes are
                // still checked.
                draw_frames(m.get(), width, 2,
                            [](LauncherModel* x, const LauncherTheme& t, const ScreenFrame&) {
                                draw_display_controls(x, t);
                                draw_audio_controls(x, t);
                            });
            }
    }
    settings_set_services(nullptr);
}

TEST(SettingsView, ColumnsFollowTheWidth) {
    SettingsServices s{};
    s.find_panel = fake_find;
    settings_set_services(&s);
    ModelBox m(ds_config());
    draw_frames(m.get(), 1920, 2, draw_settings);
    EXPECT_TRUE(settings_two_columns());
    ASSERT_EQ(g_log.panels.size(), 1u) << "the DS list: video, audio, then input";
    // Half of 1920 is 960, so a position beyond 900 lies in the right column, with some room for
    // margins and the gap.
    EXPECT_GT(g_log.x[0], 900) << "input stacks in the right column";
    // The same model is drawn again in a narrow window, so the view has to give up the two columns
    // it had just used.
    draw_frames(m.get(), 600, 2, draw_settings);
    EXPECT_FALSE(settings_two_columns());
    ASSERT_EQ(g_log.panels.size(), 1u);
    EXPECT_LT(g_log.x[0], 50) << "one column: input under the audio card";
    settings_set_services(nullptr);
}

// The sound switch writes the settings copy's own field, both ways, and nothing else.
TEST(AudioCard, EnableSoundCheckboxWritesTheSoundSwitch) {
    SettingsServices s{};
    s.host_controls = sound_controls;
    settings_set_services(&s);
    // Starts switched on, so going to 0 and then to 1 ends where it began. That is what lets the
    // whole settings struct be compared at the end.
    ModelBox m(ds_config(), [](VortiqLauncherCSettings* x) { x->enable_audio = 1; });
    VortiqLauncherCSettings before;
    // Copied as bytes and not by assignment, because assignment need not copy padding and the
    // memcmp below looks at padding too.
    std::memcpy(&before, &m->settings, sizeof before);
    HeadlessImgui ui;
    LauncherTheme theme = launcher_theme_for_game("nds");
    ActiveTheme active(&theme);
    ImGuiID box = 0;
    auto frame = [&] {
        headless_screen_frame(ui, "audio card", [&] {
            // The id depends on the window and the id stack, so it has to be taken inside the
            // frame, just before the controls are drawn.
            box = ImGui::GetID("##host_sound_enabled");
            draw_audio_controls(m.get(), theme);
        });
    };
    // One frame has to run before the loop, since box is still 0 until the screen has been drawn
    // once.
    frame();
    for (int want : {0, 1}) {
        // Dear ImGui queues the activation for a coming frame, so the switch has not moved yet
        // when this returns. The three frames after it let the press arrive and settle.
        ImGui::ActivateItemByID(box);
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_EQ(m->settings.enable_audio, want);
    }
    EXPECT_EQ(std::memcmp(&before, &m->settings, sizeof before), 0) << "only the switch moved";
    settings_set_services(nullptr);
}

TEST(SettingsView, PlayStationTabsDrawThroughTheModInterface) {
    SettingsServices s{};
    s.find_panel = fake_find;
    s.psx_page = fake_psx_page;
    settings_set_services(&s);
    ModelBox m(label_config("PLAYSTATION"));
    ASSERT_TRUE(m->profile);
    ModelBox wide(ds_config()); // leaves the view in two columns
    draw_frames(wide.get(), 1920, 2, draw_settings);
    ASSERT_TRUE(settings_two_columns());
    // The log is shared between tests, and drawing the wide host may have added to it.
    g_calls.clear();
    draw_frames(m.get(), 1280, 2, draw_settings);
    // Two frames give two entries: one page is drawn in each frame, and without a click it is page
    // 0.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"psx:0", "psx:0"})) << "General first";
    EXPECT_TRUE(settings_two_columns()) << "left alone by the tab bar";
    settings_set_services(nullptr);
}

} // namespace
