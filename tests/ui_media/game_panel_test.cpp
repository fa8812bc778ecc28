// The game panel's picture reserve and labels, and the panel, the browser and the shell's
// dialogs drawn headless over a DS model.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/media.h"
#include "launcher/api/settings.h"
#include "launcher/model/model.h"
#include "launcher/shell/dialogs.h"
#include "launcher/services/file_services.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/mods/mod_preparation.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/screen_frame_fixture.h"

namespace {
// Fixture that gives each test its own model on the DS configuration. SetUp fills config_ before
// launcher_model_init, which receives the addresses of settings_ and config_, so both are members
// and live as long as model_. The picker and the media services are set through free functions,
// outside the model, so TearDown resets them too.
class GamePanel : public ::testing::Test {
protected:
    void SetUp() override {
        config_.title = "Vantaris";
        config_.region = "USA";
        config_.platform_label = "NINTENDO DS";
        config_.console_id = "nds";
        launcher_model_init(&model_, &settings_, &config_, "");
        // This flag is kept outside the model, and ReserveGrowsWithWhatTheHostShows ends with it
        // set to true. Clearing it here gives each test the same start whatever ran before.
        ui_pick_set_desktop_failed(false);
    }
    void TearDown() override {
        // Picker requests are made with a pointer to model_, so the picker is torn down while the
        // model still exists and the model is released last.
        ui_pick_teardown();
        // DrawsHeadlessWithTheBrowserAndDialogs registers the address of a local table. Clearing
        // it here keeps later tests from starting with a table whose storage has ended.
        media_set_services(nullptr);
        launcher_model_release(&model_);
    }
    // Baseline measurements for the reserve table. Fields not set here stay zero from the value
    // initialisation, so a case adds only the note, error or status heights it is about.
    GamePanelMetrics metrics(bool desktop) {
        GamePanelMetrics k{};
        k.width = 380;
        k.padding_y = 8;
        k.item_spacing_y = 4;
        k.line_height = 20;
        k.desktop_available = desktop;
        return k;
    }
    VortiqLauncherCSettings settings_{};
    VortiqLauncherCConfig config_{};
    LauncherModel model_{};
};

// Expected values are written as the plain cartridge reserve of 198 plus what a case adds, so a
// failing row shows which part moved. For example, losing the desktop dialog gives 198 + 84 = 282.
TEST_F(GamePanel, ReserveGrowsWithWhatTheHostShows) {
    struct Case {
        const char* name;
        void (*setup)(LauncherModel*, GamePanelMetrics*);
        float reserve;
    };
    const Case cases[] = {
        {"cartridge with a desktop dialog", [](LauncherModel*, GamePanelMetrics*) {}, 198},
        {"no desktop dialog",
         [](LauncherModel*, GamePanelMetrics* k) { k->desktop_available = false; }, 198 + 84},
        {"verdict note and error line",
         [](LauncherModel*, GamePanelMetrics* k) {
             // Both heights come back unchanged in the expected sum: 198 + 30 + 40 + 16 + 4 = 288.
             // The further 44 is reserved together with them and is absent when both are zero.
             k->rom_note_h = 30;
             k->status_error_h = 16;
         },
         198 + 30 + 40 + 16 + 4},
        {"DLC with a pack and a status",
         [](LauncherModel* m, GamePanelMetrics* k) {
             m->host.dlc_job_fn = [](void*, const char*, char*, size_t) -> int { return 1; };
             std::snprintf(m->jobs.dlc_location, sizeof m->jobs.dlc_location, "/dlc/pack.zip");
             k->dlc_status_h = 12;
         },
         198 + 88 + 20 + 12},
        {"MSU-1 offer", [](LauncherModel* m, GamePanelMetrics*) { m->game.msu1_offer_pending = 1; },
         198 + 198},
        {"MSU-1 offer after a failed try",
         [](LauncherModel* m, GamePanelMetrics*) {
             // The same offer without a status text expects 396. The text left by a failed try
             // raises that by 40 to 436, so the status has to be set along with the flag.
             m->game.msu1_offer_pending = 1;
             std::snprintf(m->game.msu1_status, sizeof m->game.msu1_status,
                           "Could not read the patch.");
         },
         198 + 198 + 40},
        {"battery save and password",
         [](LauncherModel* m, GamePanelMetrics*) {
             m->host.native_save_path = "/s.sav";
             m->host.password_text_path = "/p.txt";
         },
         198 + 96 + 96},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so a flag or path set by one row cannot leak into the
        // next. The copy is not released: model_ remains the one that TearDown hands to
        // launcher_model_release.
        LauncherModel m = model_;
        GamePanelMetrics k = metrics(true);
        c.setup(&m, &k);
        EXPECT_EQ(game_panel_reserve(&m, k), c.reserve) << c.name;
    }
    // A desktop dialog that failed costs the same room as one that is missing: the metrics still
    // say it is available, yet the reserve is 282, as in the second row of the table.
    ui_pick_set_desktop_failed(true);
    EXPECT_EQ(game_panel_reserve(&model_, metrics(true)), 198 + 84);
}

TEST_F(GamePanel, PictureHeightIsCappedAndDroppedBelowItsFloor) {
    // Two paddings and the reserve come off the height first: 1000 - 16 - 198 = 786, which is cut
    // to the cap of 368. The next line leaves 186, under the cap, and is used as it is.
    EXPECT_EQ(game_panel_picture_height(1000, 8, 198), 368);
    EXPECT_EQ(game_panel_picture_height(400, 8, 198), 400 - 16 - 198);
    EXPECT_EQ(game_panel_picture_height(300, 8, 198), 0); // 86 left
    // Here 310 - 16 - 198 leaves 96, which is kept, while the 86 of the line before becomes 0. The
    // floor therefore lies above 86 and no higher than 96.
    EXPECT_EQ(game_panel_picture_height(310, 8, 198), 96);
}

TEST_F(GamePanel, BrowseLabelNamesTheMedia) {
    EXPECT_EQ(game_panel_browse_label(&model_), "Browse For ROM");
    // The callback answers 0 and the label still gains "SBI", so the label follows from the host
    // having the callback, not from what it returns.
    model_.host.sbi_offered = [](const char*, const char*, char*, size_t, char*, size_t) -> int {
        return 0;
    };
    EXPECT_EQ(game_panel_browse_label(&model_), "Browse For ROM / SBI");
}

// The panel, the browser over a real folder and the dialogs, with every flag up, draw without
// a Begin/End mismatch or an assertion.
TEST_F(GamePanel, DrawsHeadlessWithTheBrowserAndDialogs) {
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    // Declared after theme, so it is destroyed first and the pointer it was given stays valid for
    // its whole life.
    ActiveTheme active(&theme);
    MediaServices sv{};
    sv.path_kind = launcher_files_kind;
    sv.current_dir = launcher_files_current_dir;
    sv.listing = launcher_files_listing;
    media_set_services(&sv);
    model_.skip_confirm_pending = 1;
    model_.restore_defaults_pending = 1;
    model_.game.msu1_offer_pending = 1;
    std::snprintf(model_.game.msu1_status, sizeof model_.game.msu1_status,
                  "Could not read the patch.");
    // Frame 0 draws with no picker. Frame 1 asks for one between the panel and the dialogs, and
    // the last two frames draw with it open, so opening and staying open are both covered.
    for (int frame = 0; frame < 4; ++frame) {
        ui.begin_frame();
        ImGui::Begin("##launcher");
        draw_game_panel(&model_, theme, {false, 700}, kNoPictures);
        if (frame == 1) request_rom_picker(&model_, "Select ROM", nullptr, 0, nullptr, false);
        launcher_draw_dialogs(&model_, theme, kNoPictures);
        ImGui::End();
        ui.end_frame();
    }
    EXPECT_TRUE(builtin_picker().open);
    EXPECT_STREQ(builtin_picker().title, "Select ROM");
    launcher_files_listing_reset();
}

// Each shell dialog opens on the frame its flag is set, one at a time, and closes on the frame
// that finds the flag cleared.
TEST_F(GamePanel, ShellDialogsOpenOnTheirFlagsAndCloseWhenCleared) {
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    ActiveTheme active(&theme);
    // The pointers lead into model_ itself, so the loop raises and clears the flags that
    // launcher_draw_dialogs reads. The title doubles as the expected start of the popup's window
    // name.
    const std::pair<const char*, uint8_t*> cases[] = {
        {"Switch BIOS?", &model_.bios.confirm_open},
        {"BIOS not ready to Play", &model_.bios.play_prompt_open},
        {"Optimize FMV Playback?", &model_.jobs.pgo_confirm_open},
        {"Apply FMV Timing Opt?", &model_.jobs.fmv_timing_confirm_open},
        {"Skip the launcher on boot?", &model_.skip_confirm_pending},
        {"Restore default settings?", &model_.restore_defaults_pending},
    };
    auto frame = [&](const char* title) {
        ui.begin_frame();
        ImGui::Begin("##launcher");
        // Taken after Begin, so the window's own stack entries are in both readings and a
        // difference can come only from the dialogs.
        const ImguiStacks before = imgui_stacks();
        launcher_draw_dialogs(&model_, theme, kNoPictures);
        EXPECT_EQ(imgui_stacks(), before) << title;
        ImGui::End();
        ui.end_frame();
    };
    for (const auto& [title, flag] : cases) {
        *flag = 1;
        frame(title);
        // An assertion rather than an expectation, because the next check reads element 0 of this
        // stack. A size of exactly 1 also shows that no second dialog opened with it.
        ASSERT_EQ(GImGui->OpenPopupStack.Size, 1) << title;
        // Just the length of the title is compared, which leaves room for an id suffix after the
        // visible text in the window name.
        EXPECT_EQ(std::strncmp(GImGui->OpenPopupStack[0].Window->Name, title, std::strlen(title)),
                  0)
            << title;
        *flag = 0;
        frame(title);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << title;
    }
}

// Build callback that ignores its arguments and returns 1. The Generate table installs it in the
// rows where can_build is true and leaves the member null in the others.
int rebuild(const char*, char*, size_t, char*, size_t, VortiqLauncherCProgressFn, void*) {
    return 1;
}

TEST_F(GamePanel, GenerateSaysWhyItCannotRun) {
    const char* const kNoBuild =
        "Generate is unavailable (project/SDK not found).\nLaunch from Quillmere, or run the game "
        "from its source tree (src/current).";
    struct Case {
        const char* name;
        bool can_build, loaded;
        const char* path;
        const char* blocker; // null: the button is enabled
    };
    // A missing build callback is reported before a missing game: the second row lacks both and
    // expects kNoBuild. A loaded game with an empty path gets the same answer as no game.
    const Case cases[] = {
        {"nothing to build with", false, true, "/g/game.cue", kNoBuild},
        {"nothing to build with and no game", false, false, "", kNoBuild},
        {"no game", true, false, "", "Select a disc image first"},
        {"a game without its path", true, true, "", "Select a disc image first"},
        {"ready", true, true, "/g/game.cue", nullptr},
    };
    for (const Case& c : cases) {
        LauncherModel m = model_;
        m.host.rebuild_fn = c.can_build ? rebuild : nullptr;
        m.game.present = c.loaded;
        std::snprintf(m.game.path, sizeof m.game.path, "%s", c.path);
        const char* got = launcher_bios_generate_blocker(&m);
        if (!c.blocker)
            EXPECT_EQ(got, nullptr) << c.name;
        else
            EXPECT_STREQ(got, c.blocker) << c.name;
    }
    // A null model has neither a game nor a build callback, and the expected answer is the one
    // about the disc image.
    EXPECT_STREQ(launcher_bios_generate_blocker(nullptr), "Select a disc image first");
}

TEST_F(GamePanel, CoverButtonOffersADownloadOnlyWithoutArt) {
    const char* const kGood = "https://covers.example/{serial}.jpg";
    const char* const kNoTool = "This system has no curl to fetch the cover with.";
    const char* const kNoFolder = "The game folder is not known, so a cover cannot be saved.";
    const char* const kReady =
        "Downloads this game's cover and saves it in the\ngame folder (launcher-cover.jpg).";
    struct Case {
        const char* name;
        const char* url_template;
        bool have_art;
        const char* user_dir;
        int tool, job;
        bool shown, enabled;
        const char* tooltip;
    };
    // The button is shown for a template without a query when there is no art yet. To be enabled
    // it also needs the tool, a known folder and a job state other than 1. A running job and a
    // hidden button keep the ready tooltip; a missing tool or folder replaces it.
    const Case cases[] = {
        {"ready", kGood, false, "/games/", 1, 0, true, true, kReady},
        {"a finished job does not block", kGood, false, "/games/", 1, 2, true, true, kReady},
        {"a running job", kGood, false, "/games/", 1, 1, true, false, kReady},
        {"no curl", kGood, false, "/games/", 0, 0, true, false, kNoTool},
        {"no game folder", kGood, false, "", 1, 0, true, false, kNoFolder},
        {"art exists", kGood, true, "/games/", 1, 0, false, false, kReady},
        {"no template", nullptr, false, "/games/", 1, 0, false, false, kReady},
        {"a query in the template", "https://c.example/{serial}?x=1", false, "/games/", 1, 0, false,
         false, kReady},
    };
    for (const Case& c : cases) {
        LauncherModel m = model_;
        m.host.cover_id = c.url_template;
        std::snprintf(m.user_dir, sizeof m.user_dir, "%s", c.user_dir);
        const CoverButton b = cover_button(&m, c.have_art, c.tool, c.job);
        EXPECT_EQ(b.shown, c.shown) << c.name;
        EXPECT_EQ(b.enabled, c.enabled) << c.name;
        EXPECT_STREQ(b.tooltip, c.tooltip) << c.name;
    }
}

// Answers for the first disc's path alone. Another path returns 0 and leaves the record untouched,
// so a serial taken from the wrong disc would be missing from the result.
int first_disc_serial(const char* path, VortiqLauncherCDiscVerify* out) {
    if (std::strcmp(path, "/discs/one.cue") != 0) return 0;
    std::snprintf(out->serial, sizeof out->serial, "%s", "QRST-12345");
    return 1;
}

TEST_F(GamePanel, CoverRequestCarriesTheLoadedAndTheFirstDiscsSerial) {
    struct Case {
        const char* name;
        const char* loaded;
        int discs, selected;
        bool reader;
        std::vector<std::string> serials;
    };
    // The loaded serial comes first and the first disc's follows when it differs. With disc two
    // loaded that gives 12346, then 12345; with disc one loaded both would be 12345, so one entry
    // is expected.
    const Case cases[] = {
        {"the loaded disc", "QRST-12346", 1, 0, true, {"QRST-12346"}},
        {"no serial at all", "", 1, 0, true, {}},
        {"second disc of two", "QRST-12346", 2, 1, true, {"QRST-12346", "QRST-12345"}},
        {"first disc selected", "QRST-12345", 2, 0, true, {"QRST-12345"}},
        {"a host that cannot read discs", "QRST-12346", 2, 1, false, {"QRST-12346"}},
    };
    for (const Case& c : cases) {
        LauncherModel m = model_;
        std::snprintf(m.discs.verification.serial, sizeof m.discs.verification.serial, "%s",
                      c.loaded);
        m.discs.count = c.discs;
        m.discs.selected = c.selected;
        static const VortiqLauncherCDisc kSet[2] = {{1, nullptr, "/discs/one.cue"},
                                                    {2, nullptr, "/discs/two.cue"}};
        m.discs.list = kSet;
        m.host.disc_verify_fn = c.reader ? first_disc_serial : nullptr;
        char out[2][16] = {};
        const int n = cover_serials(&m, out);
        // The loop below indexes c.serials with n, so a wrong count has to stop the test before it
        // reads past the end.
        ASSERT_EQ(n, static_cast<int>(c.serials.size())) << c.name;
        for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], c.serials[i]) << c.name;
    }
}

// A dialog waiting to open stays closed while the launch-time mod commit runs, and opens on
// the first frame after it.
// The system-files layout over each new host member present and removed: what the player reads
// follows the host, and nothing is drawn for a member the host leaves out.
TEST_F(GamePanel, SystemFilesRowsFollowWhatTheHostOffers) {
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    ActiveTheme active(&theme);
    media_set_services(nullptr);
    struct Case {
        bool keys, art, message, locked;
    };
    const Case cases[] = {{true, true, true, true},
                          {false, true, true, true},
                          {true, false, true, false},
                          {true, true, false, true},
                          {false, false, false, false}};
    for (const Case& c : cases) {
        // The configuration points at this buffer, so it is declared before the model and the
        // model is released before the loop body ends.
        char keys[32] = "/nand/keys.bin";
        VortiqLauncherCConfig config = config_;
        config.system_files_label = "System files";
        config.system_keys_path = c.keys ? keys : nullptr;
        config.system_keys_path_size = c.keys ? sizeof keys : 0;
        config.system_image_flag = c.art ? 1 : 0;
        config.system_media_message = c.message ? "Import takes a minute." : nullptr;
        config.rom_path_fixed = c.locked ? 1 : 0;
        LauncherModel m{};
        launcher_model_init(&m, &settings_, &config, "");
        std::string shown;
        for (int frame = 0; frame < 3; ++frame) {
            ui.begin_frame();
            ImGui::Begin("##launcher");
            // The keys node opened, so its rows are drawn too.
            ImGui::SetNextItemOpen(true);
            ImGui::LogToBuffer();
            draw_game_panel(&m, theme, {}, kNoPictures);
            // The text is copied while logging is still active, since LogFinish empties the
            // buffer. The third frame is used so that the layout has had two frames to settle.
            if (frame == 2) shown = GImGui->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
            ui.end_frame();
        }
        auto has = [&](const char* text) { return shown.find(text) != std::string::npos; };
        EXPECT_EQ(has("Console keys (optional)"), c.keys) << shown;
        EXPECT_EQ(has("/nand/keys.bin"), c.keys) << shown;
        EXPECT_EQ(has("System files can be changed from the startup launcher."), c.locked);
        EXPECT_EQ(has("Import takes a minute."), c.message);
        launcher_model_release(&m);
    }
}

TEST_F(GamePanel, ConsoleKeysPathIsKeptOnlyWhenItFits) {
    char keys[8] = "old";
    VortiqLauncherCConfig config = config_;
    config.system_keys_path = keys;
    config.system_keys_path_size = sizeof keys;
    LauncherModel m{};
    launcher_model_init(&m, &settings_, &config, "");
    struct Case {
        const char* path;
        bool taken;
        const char* after;
    };
    // The rows run in order on one buffer: the refused paths expect "/k.bin" because the first row
    // stored it. That path needs 7 of the 8 bytes with its terminator. An empty path is accepted
    // and clears the buffer, while null is refused.
    const Case cases[] = {
        {"/k.bin", true, "/k.bin"},
        {"/abcdefg", false, "/k.bin"}, // 8 bytes: one too many
        {nullptr, false, "/k.bin"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launcher_model_set_system_keys_path(&m, c.path), c.taken);
        EXPECT_STREQ(keys, c.after);
    }
    launcher_model_release(&m);
    // A model set up without a keys buffer has nowhere to store the path, so even one that would
    // fit is refused.
    LauncherModel none{};
    launcher_model_init(&none, &settings_, &config_, "");
    EXPECT_FALSE(launcher_model_set_system_keys_path(&none, "/k.bin"));
    launcher_model_release(&none);
}

TEST_F(GamePanel, DialogsWaitWhileTheModCommitRuns) {
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    ActiveTheme active(&theme);
    LauncherModPreparation prep;
    prep.job.running = true;
    mod_preparation_set_window(&prep);
    model_.skip_confirm_pending = 1;
    // The pending flag is raised once, before the loop. Two running frames show that the wait
    // holds and does not use the flag up; the third opens the dialog without a new request.
    for (bool running : {true, true, false}) {
        prep.job.running = running;
        ui.begin_frame();
        ImGui::Begin("##launcher");
        launcher_draw_dialogs(&model_, theme, kNoPictures);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, running ? 0 : 1) << running;
        ImGui::End();
        ui.end_frame();
    }
    // prep is a local, so its registration has to end before the test returns.
    mod_preparation_set_window(nullptr);
}
} // namespace
