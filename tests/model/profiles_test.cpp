// The console profiles: their identity rows, the DS record in full and the label lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/model/profiles.h"

namespace {

// Walks an array of C strings up to its null terminator and copies the texts, so that two lists
// compare by content and order rather than by address. A null list gives an empty vector, the same
// as a list holding just the terminator, so a comparison through this helper cannot tell those two
// apart.
std::vector<std::string> list_of(const char* const* list) {
    std::vector<std::string> out;
    for (; list && *list; ++list) out.emplace_back(*list);
    return out;
}

// One expected row of the identity table. The rows are filled by position, so the order of these
// fields is the order of the numbers in kRows. Saturn's closing 2, 13, 0, 0, 1 reads as two
// players, 13 buttons, save_kind 0, card_slots 0 and media_kind 1. Five adjacent ints mean that
// swapping two fields still compiles.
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

// The row order is part of the expectation: row i is compared with launcher_profile_at(i), so
// Saturn has to be index 0 and Super Nintendo index 21. A console inserted into the launcher's
// list needs its row at the same position here, or the rows after it are compared with the wrong
// profile.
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
    // The loop takes its bound from the launcher but indexes kRows, so a longer launcher list
    // would read past the array. The assertion ends the test before that can happen. The cast
    // makes both sides int, since std::size is unsigned.
    ASSERT_EQ(launcher_profile_count(), static_cast<int>(std::size(kRows)));
    for (int i = 0; i < launcher_profile_count(); ++i) {
        const Row& r = kRows[i];
        const LauncherSystemProfile* p = launcher_profile_at(i);
        SCOPED_TRACE(r.id);
        // Compares addresses: the lookup by index has to hand out the named global itself, not an
        // equal copy. The label lookup test relies on the same identity.
        EXPECT_EQ(p, r.profile);
        EXPECT_STREQ(p->id, r.id);
        EXPECT_STREQ(p->label, r.label);
        EXPECT_STREQ(p->media_noun, r.noun);
        EXPECT_EQ(p->max_players, r.players);
        EXPECT_EQ(p->button_count, r.buttons);
        EXPECT_EQ(p->save_kind, r.save_kind);
        EXPECT_EQ(p->card_slots, r.card_slots);
        EXPECT_EQ(p->media_kind, r.media_kind);
        // This expectation has no column in Row because it is the same for the whole list: one
        // controller panel, named "controller_config".
        EXPECT_EQ(list_of(p->controller_panels), std::vector<std::string>{"controller_config"});
        // The assertion stops the test here because the loop below dereferences the array.
        ASSERT_NE(p->buttons, nullptr);
        for (int b = 0; b < p->button_count; ++b) {
            // Button ids run from 0 in array order without gaps, so an id doubles as the index of
            // its button. Reordering the buttons of a profile therefore means renumbering them
            // too.
            EXPECT_EQ(p->buttons[b].id, b);
            EXPECT_NE(p->buttons[b].label[0], '\0');
        }
    }
    // Both ends of the range give null instead of a neighbouring profile. With 22 profiles the
    // valid indexes are 0 to 21, so 22 is the first one past the end. The literal has to grow with
    // the list, or it would name a real profile.
    EXPECT_EQ(launcher_profile_at(-1), nullptr);
    EXPECT_EQ(launcher_profile_at(22), nullptr);
}

TEST(Profiles, DsRecordIsWhole) {
    const LauncherSystemProfile& p = kSystemProfileNds;
    const char* const buttons[] = {"Up", "Down", "Left", "Right", "A",     "B",
                                   "X",  "Y",    "L",    "R",     "Start", "Select"};
    // Fatal on a mismatch, since the loop reads twelve entries whatever the count says.
    ASSERT_EQ(p.button_count, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(p.buttons[i].label, buttons[i]);
        EXPECT_EQ(p.buttons[i].id, i);
    }
    EXPECT_STREQ(p.pad_art, "pad_nds.tga");
    // A direct comparison with nullptr, so an empty string would fail here. The table test further
    // down folds null into "", which makes this test the stricter one about absent art on the DS
    // record.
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
    // Compared as whole vectors, so the order of the panels counts as well as their names, and an
    // extra panel at the end fails too.
    EXPECT_EQ(list_of(p.dashboard_panels),
              (std::vector<std::string>{"game", "controller", "identity"}));
    EXPECT_EQ(list_of(p.settings_panels), (std::vector<std::string>{"video", "audio", "input"}));
    EXPECT_EQ(p.screen_kinds, nullptr);
    EXPECT_EQ(p.screen_kind_count, 0);
    // The patterns come with a count, unlike the panel lists, which end in null. Checking the
    // count first keeps the two indexed reads within the array.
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

// Joins a list in either of the two forms the profiles use. A negative count means that the list
// ends at a null entry; otherwise exactly count entries are read, and none of them may be null.
// With -1 and ",", the entries "game", "controller", null become "game,controller". A null list
// gives an empty string in both forms.
std::string joined(const char* const* list, int count, const char* sep) {
    std::string out;
    for (int i = 0; list && (count < 0 ? list[i] != nullptr : i < count); ++i) {
        // The separator goes before each entry except the first, so nothing trails at the end.
        if (i) out += sep;
        out += list[i];
    }
    return out;
}

// Does for buttons what joined does for plain strings, because the labels sit inside button
// records. The separator is a comma and a space, so the expected texts in kColumns must use
// exactly that. Labels with inner spaces, such as "Play / Pause", remain readable between the
// commas.
std::string button_labels(const LauncherSystemProfile& p) {
    std::string out;
    for (int i = 0; i < p.button_count; ++i) {
        if (i) out += ", ";
        out += p.buttons[i].label;
    }
    return out;
}

// Turns a null pointer into an empty string, so that a missing art name can be written as "" in
// the table and no std::string is built from null. Null and "" count as equal wherever this is
// used.
std::string text(const char* s) { return s ? s : ""; }

// The expected values that Row leaves out, with lists flattened to one string so that a whole
// console fits in one initializer. The strings must follow the separators the test passes to the
// helpers: ", " for buttons, "," for panels and a space for patterns.
struct Columns {
    const LauncherSystemProfile* profile;
    const char* buttons;
    const char* dashboard;
    const char* settings;
    const char* patterns;
    const char* file_type_label;
    const char* pad_art;
    const char* brand_art;
    const char* wordmark_art;
    // These eight ints and the mask after them are filled by position. The Genesis row ends in 1,
    // 1, 0, 0, 0, 1, 0, 0, 0, which gives key_slots 1, map_all 1 and ws_cells 1, with the other
    // values 0. Inserting a field in the middle shifts the meaning of the numbers behind it in
    // each row.
    int key_slots, map_all, verdict_details, hide_sample_rate, hide_linear_filter, ws_cells, tabs,
        n64_paks;
    // In this table a nonzero mask goes together with a "hotkeys" entry in the settings list: the
    // 3DO, Virtual Boy, Game Boy Advance, PlayStation and Super Nintendo rows have both, and the
    // other 17 have neither. Giving a console hotkeys therefore touches two columns.
    uint32_t hotkey_mask;
};

// Shared by the disc and the BIOS row, so both must offer the same 15 buttons in the same order.
// The pieces are joined by the compiler, which is why the first one ends in a comma and a space.
const char* const kDcButtons =
    "Up, Down, Left, Right, A, B, X, Y, L Trigger, R Trigger, Start, "
    "Stick Up, Stick Down, Stick Left, Stick Right";
const char* const kGbButtons = "Up, Down, Left, Right, A, B, Start, Select";
// Shared by the PlayStation and PlayStation 2 rows: 16 buttons followed by 8 stick directions,
// matching the 24 in kRows. The text fixes the order, and with it the ids; L2, for example, comes
// before R1.
const char* const kPsButtons =
    "Up, Down, Left, Right, Triangle, Circle, Cross, Square, L1, L2, R1, "
    "R2, L3, R3, Start, Select, L-Stick Up, L-Stick Down, L-Stick Left, "
    "L-Stick Right, R-Stick Up, R-Stick Down, R-Stick Left, R-Stick Right";
const char* const kPsPatterns = "*.cue *.bin *.car *.sbi *.chd";

// Unlike kRows, this table does not depend on its order, because each row reaches its record
// through its own pointer. The number of labels in a row still has to agree with the buttons
// column of kRows: both tests read the same button_count.
const Columns kColumns[] = {
    {&kSystemProfileSaturn, "Up, Down, Left, Right, Start, A, B, C, X, Y, Z, L, R",
     "game,controller", "video,audio,system", "*.cue", "Sega Saturn disc image (.cue)",
     "pad_saturn.jpg", "", "", 0, 0, 1, 1, 0, 0, 0, 0, 0},
    {&kSystemProfile_smsgg, "Up, Down, Left, Right, Button 1, Button 2, Start / Pause",
     "game,controller", "video,audio", "*.sms *.gg", "Master System / Game Gear ROM", "", "", "", 1,
     1, 0, 1, 0, 0, 0, 0, 0},
    {&kSystemProfile3do, "Up, Down, Left, Right, A, B, C, L, R, Play / Pause, Stop",
     "game,controller", "video,audio,system,hotkeys", "*.chd", "3DO disc image (.chd)", "", "", "",
     0, 0, 0, 1, 0, 0, 0, 0, 0x1E7},
    {&kSystemProfileCdi, "Left, Up, Right, Down, Button 1, Button 2", "game,controller",
     "video,audio,system", "*.cue *.bin", "CD-i disc (.cue .bin)", "", "", "", 1, 1, 1, 1, 0, 0, 0,
     0, 0},
    {&kSystemProfile_vb,
     "Left Up, Left Down, Left Left, Left Right, Right Up, Right Down, Right Left, Right Right, A, "
     "B, L, R, Start, Select",
     "game,controller", "video,audio,hotkeys", "*.vb *.vboy *.bin",
     "Virtual Boy ROM (.vb .vboy .bin)", "pad_vb.tga", "brand_vb.tga", "", 1, 1, 0, 1, 0, 0, 0, 0,
     0x7FF},
    {&kSystemProfileDreamcastBios, kDcButtons, "game,controller,save", "video,audio,input", "*.bin",
     "Dreamcast BIOS (.bin)", "", "", "", 0, 0, 0, 1, 0, 0, 0, 0, 0},
    {&kSystemProfileDreamcast, kDcButtons, "game,controller,save", "video,audio,system,input",
     "*.gdi *.chd *.cdi", "Dreamcast disc (.gdi, .chd, .cdi)", "", "", "", 0, 0, 0, 1, 0, 0, 0, 0,
     0},
    {&kSystemProfile3ds,
     "Up, Down, Left, Right, A, B, X, Y, Start, Select, L, R, Circle Pad Up, Circle Pad Down, "
     "Circle Pad Left, Circle Pad Right",
     "game,controller", "video,audio", "*.3ds *.cci", "Nintendo 3DS cartridge (.3ds .cci)", "", "",
     "", 0, 0, 0, 1, 0, 0, 0, 0, 0},
    {&kSystemProfileWii,
     "Up, Down, Left, Right, 1, 2, +, -, A, B, HOME, Pointer up, Pointer down, Pointer left, "
     "Pointer right",
     "game,controller", "video,audio", "*.wad", "Original Wii channel (.wad)", "pad_wii.tga", "",
     "", 1, 1, 0, 1, 1, 0, 0, 0, 0},
    {&kSystemProfileGameCube,
     "Control Stick Left, Control Stick Right, Control Stick Up, Control Stick Down, C Stick Left, "
     "C Stick Right, C Stick Up, C Stick Down, L Analog, R Analog, L Click, R Click, A, B, X, Y, "
     "Z, "
     "Start, D-pad Left, D-pad Right, D-pad Up, D-pad Down",
     "game,controller,save", "system", "*.iso *.gcm", "GameCube disc image", "", "", "", 0, 0, 1, 1,
     0, 0, 0, 0, 0},
    {&kSystemProfileNds, "Up, Down, Left, Right, A, B, X, Y, L, R, Start, Select",
     "game,controller,identity", "video,audio,input", "*.nds *.srl", "Nintendo DS ROM (.nds .srl)",
     "pad_nds.tga", "brand_nds.tga", "", 0, 0, 0, 1, 0, 0, 0, 0, 0},
    {&kSystemProfileGbc, kGbButtons, "game,controller", "video,audio,system", "*.gb *.gbc *.sgb",
     "Game Boy Color ROM (.gbc/.gb)", "pad_gbc.tga", "brand_gbc.tga", "", 2, 0, 0, 0, 0, 0, 0, 0,
     0},
    {&kSystemProfileGb, kGbButtons, "game,controller", "video,audio,system", "*.gb *.gbc *.sgb",
     "Game Boy ROM (.gb/.gbc)", "pad_gb.tga", "brand_gb.tga", "", 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {&kSystemProfileGenesis, "Up, Down, Left, Right, A, B, C, Start, X, Y, Z, Mode",
     "game,controller", "video,audio", "*.bin *.md *.gen *.smd",
     "Sega Genesis ROM (.bin/.md/.gen/.smd)", "pad_genesis.tga", "brand_genesis.tga", "", 1, 1, 0,
     0, 0, 1, 0, 0, 0},
    {&kSystemProfileNes, "Up, Down, Left, Right, A, B, Start, Select", "game,controller",
     "video,audio,system", "*.nes", "NES ROM (.nes)", "pad_nes.tga", "brand_nes.tga", "", 0, 0, 0,
     1, 0, 0, 0, 0, 0},
    {&kSystemProfileN64,
     "A, B, Z, Start, D-Pad Up, D-Pad Down, D-Pad Left, D-Pad Right, L, R, C-Up, C-Down, C-Left, "
     "C-Right, Stick Up, Stick Down, Stick Left, Stick Right",
     "game,controller,tpak", "video,audio", "*.z64 *.n64 *.v64", "N64 ROM (.z64 .n64 .v64)",
     "pad_n64.tga", "", "wordmark_n64.tga", 1, 1, 0, 0, 0, 0, 0, 1, 0},
    {&kSystemProfileGba, "Up, Down, Left, Right, A, B, L, R, Start, Select", "game,controller",
     "video,audio,system,solar,hotkeys", "*.gba *.agb *.bin", "Game Boy Advance ROM (.gba)",
     "pad_gba.tga", "", "", 1, 1, 0, 0, 0, 0, 0, 0, 0x3F5},
    {&kSystemProfileVita,
     "Up, Down, Left, Right, Cross, Circle, Square, Triangle, L, R, Start, Select, Left stick up, "
     "Left stick down, Left stick left, Left stick right, Right stick up, Right stick down, Right "
     "stick left, Right stick right",
     "game,controller", "video,audio", "*.vpk *.zip *.rar *.pup",
     "Vita original backup or firmware (.vpk .zip .rar .pup)", "pad_vita.tga", "", "", 1, 0, 1, 1,
     0, 0, 0, 0, 0},
    {&kSystemProfilePsp,
     "Up, Right, Down, Left, Triangle, Circle, Cross, Square, L, R, Start, Select",
     "game,controller", "system,audio", "*.iso *.prx", "PSP ISO / VSH module", "", "", "", 0, 0, 1,
     1, 0, 0, 0, 0, 0},
    {&kSystemProfilePs2, kPsButtons, "game,controller", "video,audio", kPsPatterns,
     "PlayStation 2 disc (.iso/.bin)", "pad_ps2.png", "", "", 1, 0, 0, 1, 0, 0, 0, 0, 0},
    {&kSystemProfilePsx, kPsButtons, "game,controller,save", "video,audio,input,system,hotkeys",
     kPsPatterns, "PlayStation disc / SBI (.cue/.bin/.car/.sbi/.chd)", "pad.tga", "brand_psx.tga",
     "", 2, 0, 0, 1, 0, 0, 1, 0, 0xEC391},
    {&kSystemProfileSnes, "Up, Down, Left, Right, A, B, X, Y, L, R, Start, Select",
     "game,controller", "video,audio,hotkeys", "*.sfc *.smc *.fig *.swc",
     "SNES ROM (.sfc .smc .fig .swc)", "pad.tga", "", "", 1, 1, 0, 0, 0, 0, 0, 0, 0xC7FF},
};

TEST(Profiles, EveryRecordCarriesItsPanelsPatternsArtAndFlags) {
    // Fails when a row is dropped, which the loop alone would not notice, since it visits just the
    // rows that are present.
    ASSERT_EQ(std::size(kColumns), 22u);
    for (const Columns& c : kColumns) {
        const LauncherSystemProfile& p = *c.profile;
        SCOPED_TRACE(p.id);
        // The left side is a std::string, so the comparison is by text and not by pointer.
        EXPECT_EQ(button_labels(p), c.buttons);
        // The -1 selects the null-terminated form for the panels; the patterns below pass their
        // own count instead.
        EXPECT_EQ(joined(p.dashboard_panels, -1, ","), c.dashboard);
        EXPECT_EQ(joined(p.settings_panels, -1, ","), c.settings);
        EXPECT_EQ(joined(p.file_patterns, p.file_pattern_count, " "), c.patterns);
        EXPECT_EQ(text(p.file_type_label), c.file_type_label);
        EXPECT_EQ(text(p.pad_art), c.pad_art);
        EXPECT_EQ(text(p.brand_art), c.brand_art);
        EXPECT_EQ(text(p.wordmark_art), c.wordmark_art);
        EXPECT_EQ(p.key_slots, c.key_slots);
        EXPECT_EQ(p.map_all, c.map_all);
        EXPECT_EQ(p.verdict_details, c.verdict_details);
        EXPECT_EQ(p.hide_sample_rate, c.hide_sample_rate);
        EXPECT_EQ(p.hide_linear_filter, c.hide_linear_filter);
        EXPECT_EQ(p.ws_cells_flag, c.ws_cells);
        EXPECT_EQ(p.tabs, c.tabs);
        EXPECT_EQ(p.n64_paks, c.n64_paks);
        EXPECT_EQ(p.hotkey_mask, c.hotkey_mask);
        // This and the two function pointers below have the same value on all 22 records, so they
        // are literals here and not columns.
        EXPECT_EQ(p.start_from, 0);
        EXPECT_EQ(p.card_blocks_fn, nullptr);
        EXPECT_EQ(p.verify_fn, nullptr);
        // Decided by address. The checks that use such flags work in both directions: the named
        // console must have the item, and the others must lack it. Giving a second console analog
        // or digital pad art means widening this condition.
        bool ps = &p == &kSystemProfilePsx;
        EXPECT_EQ(text(p.pad_art_analog), ps ? "pad_analog.tga" : "");
        EXPECT_EQ(text(p.pad_art_digital), ps ? "pad_digital.tga" : "");
        EXPECT_EQ(p.renderer_labels != nullptr, &p == &kSystemProfileNes);
        // Three handhelds carry a list of screen kinds; on the other records the pointer must be
        // null.
        bool screens =
            &p == &kSystemProfileGb || &p == &kSystemProfileGbc || &p == &kSystemProfileGba;
        EXPECT_EQ(p.screen_kinds != nullptr, screens);
        bool modes = ps || &p == &kSystemProfileGenesis;
        EXPECT_EQ(p.pad_modes != nullptr, modes);
    }
}

// One lookup and its expected answer. A null profile means that the label must match nothing, and
// a null label is itself one of the inputs.
struct LabelCase {
    const char* label;
    const LauncherSystemProfile* profile;
};

// Labels need not equal a profile's own label: "saturn" and "SEGA 32X" are aliases, the latter
// leading to the Genesis profile. Several entries are the beginning of others, such as
// "PlayStation" beside "PLAYSTATION 2" and "playstation vita", or "NINTENDO" beside "NINTENDO DS",
// so a lookup that accepted prefixes would pick the wrong console. The last rows pin down the
// misses: a trailing space, a doubled space, an unlisted name, an empty text and null.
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
    {"NINTENDO DS ", nullptr}, // whole-text equality only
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
    // The longer text must not match, which catches a comparison that stops at the end of the
    // shorter one.
    EXPECT_FALSE(lps_streq_ci("abc", "abcd"));
    // The second bytes, 0xA9 and 0x89, differ by 0x20, the same distance as between "a" and "A".
    // Folding that bit on any byte would make the two letters equal.
    EXPECT_FALSE(lps_streq_ci("\xc3\xa9", "\xc3\x89")); // é vs É stay distinct
    // These are 0x5B and 0x7B, again 0x20 apart, and sit right after "Z" and "z". They catch a
    // letter range that is one too wide.
    EXPECT_FALSE(lps_streq_ci("[", "{"));               // not letters
    // A null text is unequal to a real one and must not be dereferenced.
    EXPECT_FALSE(lps_streq_ci(nullptr, "a"));
}

TEST(Profiles, NesRendererLabelsAndScreenKinds) {
    // Fatal when null, because the next lines index the array.
    ASSERT_NE(kSystemProfileNes.renderer_labels, nullptr);
    EXPECT_STREQ(kSystemProfileNes.renderer_labels[0], "Accelerated");
    EXPECT_STREQ(kSystemProfileNes.renderer_labels[1], "Software");
    EXPECT_EQ(kSystemProfileGba.screen_kind_count, 5);
    EXPECT_EQ(kSystemProfileGb.screen_kind_count, 7);
    EXPECT_STREQ(kSystemProfileGbc.screen_kinds[6], "Super Game Boy (No Border)");
    EXPECT_EQ(kSystemProfilePsx.pad_mode_count, 1);
    // The id is 1 although this is entry 0, so a pad mode's id is not its index, unlike the ids of
    // buttons.
    EXPECT_EQ(kSystemProfilePsx.pad_modes[0].id, 1);
    EXPECT_EQ(kSystemProfilePsx.pad_modes[0].button_count, 24);
    // The two Genesis modes differ in size. The second has 12 buttons, as many as the profile
    // itself, while the first is a pad with fewer.
    EXPECT_EQ(kSystemProfileGenesis.pad_modes[0].button_count, 8);
    EXPECT_EQ(kSystemProfileGenesis.pad_modes[1].button_count, 12);
    EXPECT_EQ(kSystemProfilePsx.hotkey_mask, 0xEC391u);
    EXPECT_EQ(kSystemProfileSnes.hotkey_mask, 0xC7FFu);
}

} // namespace

// Each capability the screens ask belongs to exactly the consoles they used to name.
TEST(Profiles, CapabilitiesAreSetOnExactlyTheirConsoles) {
    using P = const LauncherSystemProfile&;
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing and must return
        // exactly bool. A capability stored as an int would need an explicit comparison in its
        // lambda to compile.
        bool (*has)(P p);
        std::vector<std::string> ids;
    };
    // A row claims the complete set of consoles, so a flag set on one console too many fails just
    // like a missing one. The enum rows narrow each other: n64, psx and snes have some kind of pad
    // profiles, but psx alone has the PlayStation kind. Rows that test different values of one
    // field, such as the three on pad_picking, cannot share a console.
    const Case cases[] = {
        {"cover download", [](P p) { return p.cover_download; }, {"psx"}},
        {"physical pad sync", [](P p) { return p.physical_pad_sync; }, {"wii"}},
        {"drawn brand mark", [](P p) { return p.drawn_brand_mark; }, {"ps2"}},
        {"hides boot skip", [](P p) { return p.hides_boot_skip; }, {"ps2"}},
        {"select-held shortcuts", [](P p) { return p.select_held_shortcuts; }, {"psx"}},
        {"two pad slots", [](P p) { return p.two_pad_slots; }, {"gba"}},
        {"face legend", [](P p) { return p.face_legend; }, {"psp"}},
        {"disc facts panel", [](P p) { return p.disc_facts_panel; }, {"ps2"}},
        {"retail BIOS required", [](P p) { return p.retail_bios_required; }, {"gba"}},
        {"bundled BIOS rows", [](P p) { return p.bundled_bios_rows; }, {"psx"}},
        {"guest memory cards", [](P p) { return p.guest_memory_cards; }, {"psx"}},
        {"shaders under assets", [](P p) { return p.shaders_under_assets; }, {"nes"}},
        {"tabbed settings", [](P p) { return p.tabbed_settings; }, {"psx"}},
        {"own display layout", [](P p) { return p.own_display_layout; }, {"ps2"}},
        {"features-only mods", [](P p) { return p.features_only_mods; }, {"ps2"}},
        {"any pad profiles",
         [](P p) { return p.pad_profiles != PadProfileKind::none; },
         {"n64", "psx", "snes"}},
        {"PlayStation pad profiles",
         [](P p) { return p.pad_profiles == PadProfileKind::playstation; },
         {"psx"}},
        {"PlayStation tables",
         [](P p) { return p.binding_tables == BindingTables::playstation; },
         {"psx"}},
        {"PlayStation tables when pads bind",
         [](P p) { return p.binding_tables == BindingTables::playstation_when_pads_bind; },
         {"ps2"}},
        {"pads by slot",
         [](P p) { return p.pad_picking == PadPicking::by_slot; },
         {"wii", "gamecube"}},
        {"pads by instance", [](P p) { return p.pad_picking == PadPicking::by_instance; }, {"ps2"}},
        {"remembered pads", [](P p) { return p.pad_picking == PadPicking::remembered; }, {"nes"}},
    };
    for (const Case& c : cases) {
        // Collects the ids from the launcher's whole list, not from the expected ids, which is how
        // an unexpected console shows up.
        std::vector<std::string> got;
        for (int i = 0; i < launcher_profile_count(); ++i)
            if (c.has(*launcher_profile_at(i))) got.emplace_back(launcher_profile_at(i)->id);
        // A copy, because the cases are const and the expected ids are about to be sorted.
        std::vector<std::string> want = c.ids;
        // Sorting both sides makes the order irrelevant. The launcher lists wii before gamecube;
        // both sides become gamecube, wii.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.name;
    }
}
