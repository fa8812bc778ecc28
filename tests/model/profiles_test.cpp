// The console profiles: their identity rows, the DS record in full and the label lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/model/profiles.h"

namespace {

std::vector<std::string> list_of(const char* const* list) {
    std::vector<std::string> out;
    for (; list && *list; ++list) out.emplace_back(*list);
    return out;
}

struct Row {
    const LauncherSystemProfile* profile;
    const char* id;
    const char* label;
    const char* noun;
    int players;
    int buttons;
    int save_kind;
    int card_slots;
    int media_kind;
};

const Row kRows[] = {
    {&kSystemProfileSaturn, "saturn", "SEGA SATURN", "Disc", 2, 13, 0, 0, 1},
    {&kSystemProfile_smsgg, "smsgg", "MASTER SYSTEM", "ROM", 1, 7, 0, 0, 0},
    {&kSystemProfile3do, "3do", "3DO", "Disc", 1, 11, 1, 1, 0},
    {&kSystemProfileCdi, "cdi", "PHILIPS CD-I", "Disc", 1, 6, 0, 0, 1},
    {&kSystemProfile_vb, "vb", "VIRTUAL BOY", "ROM", 4, 14, 1, 1, 0},
    {&kSystemProfileDreamcastBios, "dreamcast-bios", "DREAMCAST BIOS", "BIOS", 4, 15, 3, 1, 0},
    {&kSystemProfileDreamcast, "dreamcast", "SEGA DREAMCAST", "Disc", 4, 15, 3, 1, 1},
    {&kSystemProfile3ds, "3ds", "NINTENDO 3DS", "Cartridge", 1, 16, 0, 0, 0},
    {&kSystemProfileWii, "wii", "NINTENDO WII", "Game", 4, 15, 0, 0, 0},
    {&kSystemProfileGameCube, "gamecube", "NINTENDO GAMECUBE", "disc image", 4, 22, 3, 2, 1},
    {&kSystemProfileNds, "nds", "NINTENDO DS", "ROM", 1, 12, 0, 0, 0},
    {&kSystemProfileGbc, "gbc", "GAME BOY COLOR", "ROM", 1, 8, 1, 1, 0},
    {&kSystemProfileGb, "gb", "GAME BOY", "ROM", 1, 8, 1, 1, 0},
    {&kSystemProfileGenesis, "genesis", "SEGA GENESIS", "ROM", 6, 12, 1, 1, 0},
    {&kSystemProfileNes, "nes", "NINTENDO ENTERTAINMENT SYSTEM", "ROM", 4, 8, 1, 1, 0},
    {&kSystemProfileN64, "n64", "NINTENDO 64", "ROM", 4, 18, 1, 1, 0},
    {&kSystemProfileGba, "gba", "GAME BOY ADVANCE", "ROM", 1, 10, 1, 1, 0},
    {&kSystemProfileVita, "psvita", "PLAYSTATION VITA", "Backup", 1, 20, 0, 0, 1},
    {&kSystemProfilePsp, "psp", "PSP", "Game / VSH", 1, 12, 0, 0, 1},
    {&kSystemProfilePs2, "ps2", "PLAYSTATION 2", "Disc", 2, 24, 0, 0, 0},
    {&kSystemProfilePsx, "psx", "PLAYSTATION", "Disc", 8, 24, 2, 2, 1},
    {&kSystemProfileSnes, "snes", "SUPER NINTENDO", "ROM", 8, 12, 1, 1, 0},
};

TEST(Profiles, EachRecordCarriesItsConsoleRow) {
    ASSERT_EQ(launcher_profile_count(), static_cast<int>(std::size(kRows)));
    for (int i = 0; i < launcher_profile_count(); ++i) {
        const Row& r = kRows[i];
        const LauncherSystemProfile* p = launcher_profile_at(i);
        SCOPED_TRACE(r.id);
        EXPECT_EQ(p, r.profile);
        EXPECT_STREQ(p->id, r.id);
        EXPECT_STREQ(p->label, r.label);
        EXPECT_STREQ(p->media_noun, r.noun);
        EXPECT_EQ(p->max_players, r.players);
        EXPECT_EQ(p->button_count, r.buttons);
        EXPECT_EQ(p->save_kind, r.save_kind);
        EXPECT_EQ(p->card_slots, r.card_slots);
        EXPECT_EQ(p->media_kind, r.media_kind);
        EXPECT_EQ(list_of(p->controller_panels), std::vector<std::string>{"controller_config"});
        ASSERT_NE(p->buttons, nullptr);
        for (int b = 0; b < p->button_count; ++b) {
            EXPECT_EQ(p->buttons[b].id, b);
            EXPECT_NE(p->buttons[b].label[0], '\0');
        }
    }
    EXPECT_EQ(launcher_profile_at(-1), nullptr);
    EXPECT_EQ(launcher_profile_at(22), nullptr);
}

TEST(Profiles, DsRecordIsWhole) {
    const LauncherSystemProfile& p = kSystemProfileNds;
    const char* const buttons[] = {"Up", "Down", "Left", "Right", "A", "B",
                                   "X", "Y", "L", "R", "Start", "Select"};
    ASSERT_EQ(p.button_count, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(p.buttons[i].label, buttons[i]);
        EXPECT_EQ(p.buttons[i].id, i);
    }
    EXPECT_STREQ(p.pad_art, "pad_nds.tga");
    EXPECT_EQ(p.pad_art_analog, nullptr);
    EXPECT_EQ(p.pad_art_digital, nullptr);
    EXPECT_EQ(p.max_players, 1);
    EXPECT_EQ(p.key_slots, 0);
    EXPECT_EQ(p.pad_modes, nullptr);
    EXPECT_EQ(p.pad_mode_count, 0);
    EXPECT_EQ(p.map_all, 0);
    EXPECT_EQ(p.n64_paks, 0);
    EXPECT_EQ(p.tabs, 0);
    EXPECT_EQ(p.save_kind, 0);
    EXPECT_EQ(p.card_slots, 0);
    EXPECT_EQ(p.card_blocks_fn, nullptr);
    EXPECT_EQ(p.ws_cells_flag, 0);
    EXPECT_EQ(p.hide_linear_filter, 0);
    EXPECT_EQ(p.media_kind, 0);
    EXPECT_EQ(p.verify_fn, nullptr);
    EXPECT_EQ(p.verdict_details, 0);
    EXPECT_EQ(p.hotkey_mask, 0u);
    EXPECT_EQ(list_of(p.dashboard_panels), (std::vector<std::string>{"game", "controller", "identity"}));
    EXPECT_EQ(list_of(p.settings_panels), (std::vector<std::string>{"video", "audio", "input"}));
    EXPECT_EQ(p.screen_kinds, nullptr);
    EXPECT_EQ(p.screen_kind_count, 0);
    ASSERT_EQ(p.file_pattern_count, 2);
    EXPECT_STREQ(p.file_patterns[0], "*.nds");
    EXPECT_STREQ(p.file_patterns[1], "*.srl");
    EXPECT_STREQ(p.file_type_label, "Nintendo DS ROM (.nds .srl)");
    EXPECT_EQ(p.renderer_labels, nullptr);
    EXPECT_EQ(p.hide_sample_rate, 1);
    EXPECT_STREQ(p.brand_art, "brand_nds.tga");
    EXPECT_EQ(p.wordmark_art, nullptr);
    EXPECT_EQ(p.start_from, 0);
}

struct LabelCase {
    const char* label;
    const LauncherSystemProfile* profile;
};

const LabelCase kLabels[] = {
    {"NINTENDO DS", &kSystemProfileNds},
    {"nintendo ds", &kSystemProfileNds},
    {"Nintendo Ds", &kSystemProfileNds},
    {"saturn", &kSystemProfileSaturn},
    {"SEGA SATURN", &kSystemProfileSaturn},
    {"PlayStation", &kSystemProfilePsx},
    {"PLAYSTATION 2", &kSystemProfilePs2},
    {"playstation vita", &kSystemProfileVita},
    {"SEGA 32X", &kSystemProfileGenesis},
    {"famicom disk system", &kSystemProfileNes},
    {"NINTENDO", &kSystemProfileNes},
    {"GAME GEAR", &kSystemProfile_smsgg},
    {"game boy", &kSystemProfileGb},
    {"DREAMCAST BIOS", &kSystemProfileDreamcastBios},
    {"SEGA DREAMCAST", &kSystemProfileDreamcast},
    {"NINTENDO DS ", nullptr},   // whole-text equality only
    {"NINTENDO  DS", nullptr},
    {"SUPER FAMICOM", nullptr},
    {"", nullptr},
    {nullptr, nullptr},
};

TEST(Profiles, LabelPicksProfileIgnoringAsciiCaseOnly) {
    for (const LabelCase& c : kLabels)
        EXPECT_EQ(launcher_profile_for_label(c.label), c.profile) << (c.label ? c.label : "(null)");
}

TEST(Profiles, CaseFoldingTouchesOnlyAsciiLetters) {
    EXPECT_TRUE(lps_streq_ci("abc", "ABC"));
    EXPECT_FALSE(lps_streq_ci("abc", "abcd"));
    EXPECT_FALSE(lps_streq_ci("\xc3\xa9", "\xc3\x89")); // é vs É stay distinct
    EXPECT_FALSE(lps_streq_ci("[", "{"));                // not letters
    EXPECT_FALSE(lps_streq_ci(nullptr, "a"));
}

TEST(Profiles, NesRendererLabelsAndScreenKinds) {
    ASSERT_NE(kSystemProfileNes.renderer_labels, nullptr);
    EXPECT_STREQ(kSystemProfileNes.renderer_labels[0], "Accelerated");
    EXPECT_STREQ(kSystemProfileNes.renderer_labels[1], "Software");
    EXPECT_EQ(kSystemProfileGba.screen_kind_count, 5);
    EXPECT_EQ(kSystemProfileGb.screen_kind_count, 7);
    EXPECT_STREQ(kSystemProfileGbc.screen_kinds[6], "Super Game Boy (No Border)");
    EXPECT_EQ(kSystemProfilePsx.pad_mode_count, 1);
    EXPECT_EQ(kSystemProfilePsx.pad_modes[0].id, 1);
    EXPECT_EQ(kSystemProfilePsx.pad_modes[0].button_count, 24);
    EXPECT_EQ(kSystemProfileGenesis.pad_modes[0].button_count, 8);
    EXPECT_EQ(kSystemProfileGenesis.pad_modes[1].button_count, 12);
    EXPECT_EQ(kSystemProfilePsx.hotkey_mask, 0xEC391u);
    EXPECT_EQ(kSystemProfileSnes.hotkey_mask, 0xC7FFu);
}

} // namespace
