// The game panel's picture reserve and labels, and the panel, the browser and the shell's
// dialogs drawn headless over a DS model.
#include <gtest/gtest.h>

#include <memory>

#include "launcher/api/config.h"
#include "launcher/api/settings.h"
#include "launcher/model/model.h"
#include "launcher/shell/dialogs.h"
#include "launcher/shell/file_services.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/mods/mod_preparation.h"
#include "tests/support/headless_imgui.h"

namespace {
class GamePanel : public ::testing::Test {
protected:
    void SetUp() override {
        config_.title = "Vantaris";
        config_.region = "USA";
        config_.platform_label = "NINTENDO DS";
        config_.console_id = "nds";
        launcher_model_init(&model_, &settings_, &config_, "");
        g_native_picker_failed = false;
    }
    void TearDown() override {
        ui_pick_teardown();
        media_set_services(nullptr);
        launcher_model_release(&model_);
    }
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
             k->rom_note_h = 30;
             k->status_error_h = 16;
         },
         198 + 30 + 40 + 16 + 4},
        {"DLC with a pack and a status",
         [](LauncherModel* m, GamePanelMetrics* k) {
             m->host.dlc_job_fn = [](void*, const char*, char*, size_t) -> int { return 1; };
             std::snprintf(m->dlc_location, sizeof m->dlc_location, "/dlc/pack.zip");
             k->dlc_status_h = 12;
         },
         198 + 88 + 20 + 12},
        {"MSU-1 offer", [](LauncherModel* m, GamePanelMetrics*) { m->msu1_offer_pending = 1; },
         198 + 198},
        {"battery save and password",
         [](LauncherModel* m, GamePanelMetrics*) {
             m->host.native_save_path = "/s.sav";
             m->host.password_text_path = "/p.txt";
         },
         198 + 96 + 96},
    };
    for (const Case& c : cases) {
        LauncherModel m = model_;
        GamePanelMetrics k = metrics(true);
        c.setup(&m, &k);
        EXPECT_EQ(game_panel_reserve(&m, k), c.reserve) << c.name;
    }
    g_native_picker_failed = true;
    EXPECT_EQ(game_panel_reserve(&model_, metrics(true)), 198 + 84);
}

TEST_F(GamePanel, PictureHeightIsCappedAndDroppedBelowItsFloor) {
    EXPECT_EQ(game_panel_picture_height(1000, 8, 198), 368);
    EXPECT_EQ(game_panel_picture_height(400, 8, 198), 400 - 16 - 198);
    EXPECT_EQ(game_panel_picture_height(300, 8, 198), 0); // 86 left
    EXPECT_EQ(game_panel_picture_height(310, 8, 198), 96);
}

TEST_F(GamePanel, BrowseLabelNamesTheMedia) {
    EXPECT_EQ(game_panel_browse_label(&model_), "Browse For ROM");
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
    ActiveTheme active(&theme);
    MediaServices sv{};
    sv.path_kind = launcher_files_kind;
    sv.current_dir = launcher_files_current_dir;
    sv.listing = launcher_files_listing;
    media_set_services(&sv);
    model_.skip_confirm_pending = 1;
    model_.restore_defaults_pending = 1;
    model_.msu1_offer_pending = 1;
    g_game_visible_h = 700;
    for (int frame = 0; frame < 4; ++frame) {
        ui.begin_frame();
        ImGui::Begin("##launcher");
        panel_game_draw(&model_, &theme);
        if (frame == 1) request_rom_picker(&model_, "Select ROM", nullptr, 0, nullptr, false);
        launcher_draw_dialogs(&model_, theme);
        ImGui::End();
        ui.end_frame();
    }
    EXPECT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Select ROM");
    launcher_files_listing_reset();
}

// A dialog waiting to open stays closed while the launch-time mod commit runs, and opens on
// the first frame after it.
TEST_F(GamePanel, DialogsWaitWhileTheModCommitRuns) {
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    ActiveTheme active(&theme);
    LauncherModPreparation prep;
    prep.job.running = true;
    s_launch_commit = &prep;
    model_.skip_confirm_pending = 1;
    for (bool running : {true, true, false}) {
        prep.job.running = running;
        ui.begin_frame();
        ImGui::Begin("##launcher");
        launcher_draw_dialogs(&model_, theme);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, running ? 0 : 1) << running;
        ImGui::End();
        ui.end_frame();
    }
    s_launch_commit = nullptr;
}
} // namespace
