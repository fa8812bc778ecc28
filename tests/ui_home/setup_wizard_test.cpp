#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <memory>
#include <string>

#include "launcher/model/model.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/home/home.h"
#include "tests/support/headless_imgui.h"

namespace {

TEST(SetupWizard, PlatformWordsIgnoreCase) {
    struct Case {
        const char* text;
        const char* word;
        bool found;
    };
    const Case cases[] = {
        {"Sony PlayStation", "PLAYSTATION", true},
        {"gba", "GBA", true},
        {"NINTENDO DS", "GBA", false},
        {"abc", "", true},
        {"", "", false},
        {nullptr, "PSX", false},
        {"caf\xc3\xa9", "CAF\xc3\xa9", true},
        {"caf\xc3\xa9", "CAF\xc3\x89", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup_plat_contains_ci(c.text, c.word), c.found) << (c.text ? c.text : "null");
    EXPECT_EQ(setup_family("the playstation console"), SetupFamily::playstation);
    EXPECT_EQ(setup_family("gba"), SetupFamily::gba);
    EXPECT_EQ(setup_family("Super Nintendo"), SetupFamily::snes);
    EXPECT_EQ(setup_family(nullptr), SetupFamily::other);
    EXPECT_EQ(setup_family("NINTENDO DS"), SetupFamily::other);
}

TEST(SetupWizard, SetupRequiredTextsByFamily) {
    EXPECT_EQ(setup_required_text(SetupFamily::snes, true, "Quest", nullptr),
              "Quest needs a playable Super Nintendo ROM before you can launch. Pick your file "
              "below (you must legally own this dump).");
    EXPECT_EQ(setup_required_text(SetupFamily::playstation, true, "", "disc"),
              "this game needs a disc to launch. You must legally own the dumps.");
    EXPECT_EQ(setup_required_text(SetupFamily::playstation, false, "Quest", "disc"),
              "Quest needs a playable disc before you can launch. Pick your file below (you "
              "must legally own this dump).");
    EXPECT_EQ(setup_required_text(SetupFamily::other, true, "Quest", "ROM"),
              "Quest needs a BIOS image and a playable ROM before you can launch. Pick both "
              "below (you must legally own these dumps).");
}

// Fits while the text is at most 20 bytes, counting the ellipsis as one.
bool fits20(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n <= 20;
}

TEST(SetupWizard, ProgressLineIsCutToTwoLinesOnACharacter) {
    EXPECT_EQ(setup_fit_two_lines("short", fits20), "short");
    EXPECT_EQ(setup_fit_two_lines("abcdefghijklmnopqrstuvwxyz", fits20),
              "abcdefghijklmnopqrs\xE2\x80\xA6");
    // A cut never lands inside a multi-byte character.
    const std::string s = "abcdefghijklmnopqr\xc3\xa9\xc3\xa9\xc3\xa9";
    const std::string cut = setup_fit_two_lines(s, fits20);
    EXPECT_EQ(cut, "abcdefghijklmnopqr\xc3\xa9\xE2\x80\xA6");
    EXPECT_TRUE(setup_progress_is_warning("WARNING: low disk"));
    EXPECT_TRUE(setup_progress_is_warning("Building. Do not close the launcher"));
    EXPECT_TRUE(setup_progress_is_warning("DO NOT unplug"));
    EXPECT_FALSE(setup_progress_is_warning("warning, lower case"));
    EXPECT_FALSE(setup_progress_is_warning(nullptr));
}

struct Frame {
    HeadlessImgui ui;
    LauncherTheme theme{};
    bool draw(LauncherModel* m, const char* popup) {
        bool open = false;
        for (int i = 0; i < 3; ++i) {
            ui.begin_frame();
            ImGui::Begin("root");
            draw_setup_wizard_modal(m, theme);
            open = ImGui::IsPopupOpen(popup, ImGuiPopupFlags_AnyPopupId);
            ImGui::End();
            ui.end_frame();
        }
        return open && ImGui::FindWindowByName(popup) && ImGui::FindWindowByName(popup)->Active;
    }
};

TEST(SetupWizard, DsHostShowsOnlyTheProgressModal) {
    auto m = std::make_unique<LauncherModel>();
    m->host.title = "Vantaris";
    m->setup_open = 1; // the host does not offer setup, so this never opens the wizard
    Frame f;
    EXPECT_FALSE(f.draw(m.get(), "First-run setup"));
    EXPECT_FALSE(f.draw(m.get(), "Setup progress"));
    m->prep_running = 1;
    m->prep_progress = -1.0f;
    std::snprintf(m->prep_status, sizeof m->prep_status, "%s",
                  std::string(600, 'x').c_str()); // far longer than two lines
    EXPECT_TRUE(f.draw(m.get(), "Setup progress"));
}

TEST(SetupWizard, OfferedSetupOpensTheWizardAndQuitEnds) {
    for (int uses_bios = 0; uses_bios < 2; ++uses_bios) {
        auto m = std::make_unique<LauncherModel>();
        m->host.first_run_setup = 1;
        m->host.uses_bios = uses_bios;
        m->host.platform_label = "SUPER NINTENDO";
        m->setup_open = 1;
        m->setup_step = 1;
        Frame f;
        EXPECT_TRUE(f.draw(m.get(), "First-run setup")) << uses_bios;
        EXPECT_EQ(m->exit_action, 0);
        m->setup_open = 0;
        EXPECT_FALSE(f.draw(m.get(), "First-run setup"));
    }
    EXPECT_EQ(setup_wizard_shows(nullptr), false);
}

TEST(SetupWizard, ConfirmHintsInOrder) {
    auto m = std::make_unique<LauncherModel>();
    m->host.media_noun = "disc";
    m->host.uses_bios = 1;
    EXPECT_EQ(setup_confirm_hint(m.get()), "Select a disc first");
    m->rom_present = 1;
    std::snprintf(m->rom_path, sizeof m->rom_path, "game.cue");
    m->prep_running = 1;
    EXPECT_EQ(setup_confirm_hint(m.get()), "Wait for the current job to finish");
    m->prep_running = 0;
    EXPECT_EQ(setup_confirm_hint(m.get()), "BIOS check required");
    m->bios_ok = 1;
    EXPECT_EQ(setup_confirm_hint(m.get()), "");
}

} // namespace
