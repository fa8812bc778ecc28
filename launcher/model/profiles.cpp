// The 22 console profiles and the platform-label table that picks one.
#include "launcher/model/profiles.h"

#include "launcher/model/codes.h"
#include "launcher/model/helpers.h"

#include <iterator>

namespace {

// Each row pairs a label with a number. In these button tables the numbers start at 0 and equal
// the row's position, so inserting a row in the middle would shift the ones after it.
constexpr LauncherPadButton kSaturnButtons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Start", 4}, {"A", 5}, {"B", 6},
    {"C", 7},  {"X", 8},    {"Y", 9},    {"Z", 10},    {"L", 11},    {"R", 12}};
constexpr LauncherPadButton kSmsggButtons[] = {
    {"Up", 0},       {"Down", 1},     {"Left", 2},         {"Right", 3},
    {"Button 1", 4}, {"Button 2", 5}, {"Start / Pause", 6}};
constexpr LauncherPadButton k3doButtons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3},        {"A", 4},    {"B", 5},
    {"C", 6},  {"L", 7},    {"R", 8},    {"Play / Pause", 9}, {"Stop", 10}};
// Directions run clockwise from Left, so 1 is Up here but Down in the Saturn table. Numbers can't
// be carried from one console's table to another.
constexpr LauncherPadButton kCdiButtons[] = {{"Left", 0}, {"Up", 1},       {"Right", 2},
                                             {"Down", 3}, {"Button 1", 4}, {"Button 2", 5}};
// Two direction pads: 0 to 3 are the left one and 4 to 7 the right one, so the other buttons start
// at 8.
constexpr LauncherPadButton kVbButtons[] = {
    {"Left Up", 0},    {"Left Down", 1},  {"Left Left", 2},   {"Left Right", 3}, {"Right Up", 4},
    {"Right Down", 5}, {"Right Left", 6}, {"Right Right", 7}, {"A", 8},          {"B", 9},
    {"L", 10},         {"R", 11},         {"Start", 12},      {"Select", 13}};
// Used by both Dreamcast profiles, the BIOS one and the disc one. The stick directions follow
// Start, at 11 to 14.
constexpr LauncherPadButton kDreamcastButtons[] = {
    {"Up", 0},     {"Down", 1},      {"Left", 2},        {"Right", 3},       {"A", 4},
    {"B", 5},      {"X", 6},         {"Y", 7},           {"L Trigger", 8},   {"R Trigger", 9},
    {"Start", 10}, {"Stick Up", 11}, {"Stick Down", 12}, {"Stick Left", 13}, {"Stick Right", 14}};
// The plain directions are 0 to 3; the Circle Pad has its own four entries, 12 to 15.
constexpr LauncherPadButton k3dsButtons[] = {{"Up", 0},
                                             {"Down", 1},
                                             {"Left", 2},
                                             {"Right", 3},
                                             {"A", 4},
                                             {"B", 5},
                                             {"X", 6},
                                             {"Y", 7},
                                             {"Start", 8},
                                             {"Select", 9},
                                             {"L", 10},
                                             {"R", 11},
                                             {"Circle Pad Up", 12},
                                             {"Circle Pad Down", 13},
                                             {"Circle Pad Left", 14},
                                             {"Circle Pad Right", 15}};
// Pointer movement is listed as four ordinary buttons, 11 to 14, so it can be bound like the rest.
constexpr LauncherPadButton kWiiButtons[] = {{"Up", 0},
                                             {"Down", 1},
                                             {"Left", 2},
                                             {"Right", 3},
                                             {"1", 4},
                                             {"2", 5},
                                             {"+", 6},
                                             {"-", 7},
                                             {"A", 8},
                                             {"B", 9},
                                             {"HOME", 10},
                                             {"Pointer up", 11},
                                             {"Pointer down", 12},
                                             {"Pointer left", 13},
                                             {"Pointer right", 14}};
// Direction groups run left, right, up, down here, not up first, and the D-pad comes last at 18 to
// 21. L and R have two entries each: analog at 8 and 9, click at 10 and 11.
constexpr LauncherPadButton kGameCubeButtons[] = {{"Control Stick Left", 0},
                                                  {"Control Stick Right", 1},
                                                  {"Control Stick Up", 2},
                                                  {"Control Stick Down", 3},
                                                  {"C Stick Left", 4},
                                                  {"C Stick Right", 5},
                                                  {"C Stick Up", 6},
                                                  {"C Stick Down", 7},
                                                  {"L Analog", 8},
                                                  {"R Analog", 9},
                                                  {"L Click", 10},
                                                  {"R Click", 11},
                                                  {"A", 12},
                                                  {"B", 13},
                                                  {"X", 14},
                                                  {"Y", 15},
                                                  {"Z", 16},
                                                  {"Start", 17},
                                                  {"D-pad Left", 18},
                                                  {"D-pad Right", 19},
                                                  {"D-pad Up", 20},
                                                  {"D-pad Down", 21}};
// Holds the same labels and numbers as kSnesButtons, but as a separate table, so an edit to one
// leaves the other alone.
constexpr LauncherPadButton kNdsPadButtons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4},      {"B", 5},
    {"X", 6},  {"Y", 7},    {"L", 8},    {"R", 9},     {"Start", 10}, {"Select", 11}};
// Shared by the Game Boy and Game Boy Color profiles; a change here reaches both.
constexpr LauncherPadButton kGbButtons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2},  {"Right", 3},
                                            {"A", 4},  {"B", 5},    {"Start", 6}, {"Select", 7}};
// The first eight rows form the 3-button pad, and X, Y, Z and Mode come last. The counts 8 and 12
// in kGenesisPadModes rely on that split.
constexpr LauncherPadButton kGenesisButtons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3},
                                                 {"A", 4},  {"B", 5},    {"C", 6},    {"Start", 7},
                                                 {"X", 8},  {"Y", 9},    {"Z", 10},   {"Mode", 11}};
constexpr LauncherPadButton kNesButtons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2},  {"Right", 3},
                                             {"A", 4},  {"B", 5},    {"Start", 6}, {"Select", 7}};
// Numbered from A, with the directions spread over later rows, so kN64ButtonOrder supplies a
// separate order for the grid.
constexpr LauncherPadButton kN64Buttons[] = {
    {"A", 0},           {"B", 1},           {"Z", 2},           {"Start", 3},    {"D-Pad Up", 4},
    {"D-Pad Down", 5},  {"D-Pad Left", 6},  {"D-Pad Right", 7}, {"L", 8},        {"R", 9},
    {"C-Up", 10},       {"C-Down", 11},     {"C-Left", 12},     {"C-Right", 13}, {"Stick Up", 14},
    {"Stick Down", 15}, {"Stick Left", 16}, {"Stick Right", 17}};
// L and R come before Start and Select, so Start is 8 here but 6 in the Game Boy table.
constexpr LauncherPadButton kGbaButtons[] = {{"Up", 0},    {"Down", 1},  {"Left", 2}, {"Right", 3},
                                             {"A", 4},     {"B", 5},     {"L", 6},    {"R", 7},
                                             {"Start", 8}, {"Select", 9}};
// Face buttons start with Cross at 4. The PSP and PlayStation tables start theirs with Triangle,
// so 4 means a different button there.
constexpr LauncherPadButton kVitaButtons[] = {{"Up", 0},
                                              {"Down", 1},
                                              {"Left", 2},
                                              {"Right", 3},
                                              {"Cross", 4},
                                              {"Circle", 5},
                                              {"Square", 6},
                                              {"Triangle", 7},
                                              {"L", 8},
                                              {"R", 9},
                                              {"Start", 10},
                                              {"Select", 11},
                                              {"Left stick up", 12},
                                              {"Left stick down", 13},
                                              {"Left stick left", 14},
                                              {"Left stick right", 15},
                                              {"Right stick up", 16},
                                              {"Right stick down", 17},
                                              {"Right stick left", 18},
                                              {"Right stick right", 19}};
// Directions run clockwise from Up, which makes Right 1 and Down 2, unlike kPsButtons, where Down
// is 1 and Right is 3.
constexpr LauncherPadButton kPspButtons[] = {
    {"Up", 0},    {"Right", 1},  {"Down", 2}, {"Left", 3}, {"Triangle", 4}, {"Circle", 5},
    {"Cross", 6}, {"Square", 7}, {"L", 8},    {"R", 9},    {"Start", 10},   {"Select", 11}};
// Shared by the PS2 and PlayStation profiles. Its 24 rows match the 24 in kPsxPadModes, so a row
// added here needs that count changed too.
constexpr LauncherPadButton kPsButtons[] = {{"Up", 0},
                                            {"Down", 1},
                                            {"Left", 2},
                                            {"Right", 3},
                                            {"Triangle", 4},
                                            {"Circle", 5},
                                            {"Cross", 6},
                                            {"Square", 7},
                                            {"L1", 8},
                                            {"L2", 9},
                                            {"R1", 10},
                                            {"R2", 11},
                                            {"L3", 12},
                                            {"R3", 13},
                                            {"Start", 14},
                                            {"Select", 15},
                                            {"L-Stick Up", 16},
                                            {"L-Stick Down", 17},
                                            {"L-Stick Left", 18},
                                            {"L-Stick Right", 19},
                                            {"R-Stick Up", 20},
                                            {"R-Stick Down", 21},
                                            {"R-Stick Left", 22},
                                            {"R-Stick Right", 23}};
// kSnesButtonOrder refers to these rows by number, 0 to 11.
constexpr LauncherPadButton kSnesButtons[] = {
    {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4},      {"B", 5},
    {"X", 6},  {"Y", 7},    {"L", 8},    {"R", 9},     {"Start", 10}, {"Select", 11}};

// Column by column: each column a group of four directions, then two buttons.
constexpr int32_t kN64ButtonOrder[] = {14, 15, 16, 17, 0,  1,  4,  5, 6,
                                       7,  2,  3,  10, 11, 12, 13, 8, 9};
// Directions, face buttons, then shoulders and Start/Select.
constexpr int32_t kSnesButtonOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The last number is how many rows of kGenesisButtons a mode covers: 8 stops after Start, 12 takes
// in X, Y, Z and Mode.
constexpr LauncherPadMode kGenesisPadModes[] = {{0, "3-Button", 8}, {1, "6-Button", 12}};
// The single mode has number 1 although it sits at index 0, so number and index must not be mixed
// up. Its 24 covers the whole of kPsButtons.
constexpr LauncherPadMode kPsxPadModes[] = {{1, "Auto", 24}};

// Shared by the Game Boy and Game Boy Color profiles. The names carry no number of their own, only
// a position, so reordering them changes which index means which screen.
constexpr const char* kGbScreenKinds[] = {"DMG",
                                          "Game Boy Pocket",
                                          "Game Boy Light",
                                          "Black & White",
                                          "Amber (Phosphor)",
                                          "Super Game Boy",
                                          "Super Game Boy (No Border)"};
// Also told apart by position alone, from 0 for Raw to 4 for Classic.
constexpr const char* kGbaScreenKinds[] = {"Raw", "Unlit", "Frontlit", "Backlit", "Classic"};
// make_nes stores just the pointer to this pair and no count, so the profile does not record its
// length.
constexpr const char* kNesRendererLabels[] = {"Accelerated", "Software"};

// Panel lists.
constexpr const char* kGameController[] = {"game", "controller", nullptr};
// base keeps a panel list as a bare pointer with no count, so the closing nullptr is the only mark
// of its end. A list without it would be read past its last name. The profiles using this one are
// those whose save_kind is 2 or 3.
constexpr const char* kGameControllerSave[] = {"game", "controller", "save", nullptr};
// Used by the Nintendo DS profile alone, for its extra identity panel.
constexpr const char* kGameControllerIdentity[] = {"game", "controller", "identity", nullptr};
// Used by the Nintendo 64 profile alone, for its extra tpak panel.
constexpr const char* kGameControllerTpak[] = {"game", "controller", "tpak", nullptr};
constexpr const char* kVideoAudio[] = {"video", "audio", nullptr};
constexpr const char* kVideoAudioSystem[] = {"video", "audio", "system", nullptr};
// The profiles whose settings list includes hotkeys are the same five that set hotkey_mask: 3DO,
// Virtual Boy, Game Boy Advance, PlayStation and SNES. Change the two together.
constexpr const char* kVideoAudioHotkeys[] = {"video", "audio", "hotkeys", nullptr};
constexpr const char* kVideoAudioInput[] = {"video", "audio", "input", nullptr};
constexpr const char* kVideoAudioSystemHotkeys[] = {"video", "audio", "system", "hotkeys", nullptr};
// System comes before input here, while the PlayStation list further down puts input first, so the
// lists are not one fixed order with gaps.
constexpr const char* kVideoAudioSystemInput[] = {"video", "audio", "system", "input", nullptr};
// Game Boy Advance only; no other list has the solar panel.
constexpr const char* kVideoAudioSystemSolarHotkeys[] = {"video", "audio",   "system",
                                                         "solar", "hotkeys", nullptr};
// PlayStation only, with five panels before the terminator.
constexpr const char* kVideoAudioInputSystemHotkeys[] = {"video",  "audio",   "input",
                                                         "system", "hotkeys", nullptr};
// GameCube only; its settings have neither a video nor an audio panel.
constexpr const char* kSystemOnly[] = {"system", nullptr};
// PSP only; system leads and there is no video panel.
constexpr const char* kSystemAudio[] = {"system", "audio", nullptr};
// base gives this list to each profile, so it is not among the parameters.
constexpr const char* kControllerConfig[] = {"controller_config", nullptr};

// File patterns.
constexpr const char* kCuePatterns[] = {"*.cue"};
// Pattern lists have no closing nullptr, unlike the panel lists. VTR_LIST passes their length, and
// an added nullptr would be counted as a pattern.
constexpr const char* kSmsggPatterns[] = {"*.sms", "*.gg"};
constexpr const char* kChdPatterns[] = {"*.chd"};
constexpr const char* kCdiPatterns[] = {"*.cue", "*.bin"};
constexpr const char* kVbPatterns[] = {"*.vb", "*.vboy", "*.bin"};
// Six of these lists contain *.bin, so the extension alone can't tell which console a file belongs
// to.
constexpr const char* kBinPatterns[] = {"*.bin"};
// Here *.cdi is a Dreamcast image extension; the CD-i profile looks for .cue and .bin instead.
constexpr const char* kDreamcastPatterns[] = {"*.gdi", "*.chd", "*.cdi"};
constexpr const char* k3dsPatterns[] = {"*.3ds", "*.cci"};
constexpr const char* kWadPatterns[] = {"*.wad"};
// *.iso is also in the PSP list, so it doesn't single out the GameCube.
constexpr const char* kGameCubePatterns[] = {"*.iso", "*.gcm"};
constexpr const char* kNdsRomPatterns[] = {"*.nds", "*.srl"};
// One list for both Game Boy profiles, so each of them offers .gb and .gbc files alike.
constexpr const char* kGbPatterns[] = {"*.gb", "*.gbc", "*.sgb"};
constexpr const char* kGenesisPatterns[] = {"*.bin", "*.md", "*.gen", "*.smd"};
constexpr const char* kNesPatterns[] = {"*.nes"};
constexpr const char* kN64Patterns[] = {"*.z64", "*.n64", "*.v64"};
constexpr const char* kGbaPatterns[] = {"*.gba", "*.agb", "*.bin"};
constexpr const char* kVitaPatterns[] = {"*.vpk", "*.zip", "*.rar", "*.pup"};
constexpr const char* kPspPatterns[] = {"*.iso", "*.prx"};
// Shared by the PS2 and PlayStation profiles; a pattern added for one shows up in the other.
constexpr const char* kPsPatterns[] = {"*.cue", "*.bin", "*.car", "*.sbi", "*.chd"};
constexpr const char* kSnesPatterns[] = {"*.sfc", "*.smc", "*.fig", "*.swc"};

// The fields every profile sets; the rest start at zero and each record names its own.
constexpr LauncherSystemProfile base(const char* id, const char* label, const char* noun,
                                     const LauncherPadButton* buttons, int32_t button_count,
                                     int32_t players, int32_t save_kind, int32_t card_slots,
                                     MediaKind media_kind, const char* const* dashboard,
                                     const char* const* settings, const char* const* patterns,
                                     int32_t pattern_count, const char* file_type_label) {
    // The empty braces matter: a field left without a value could not be copied out in a constant
    // expression, and the profiles below are constexpr.
    LauncherSystemProfile p{};
    p.id = id;
    p.label = label;
    p.media_noun = noun;
    // Only the pointer is stored, here and for the other lists. The arrays must outlive the
    // profile, which holds because they are namespace-level constants.
    p.buttons = buttons;
    p.button_count = button_count;
    p.max_players = players;
    p.save_kind = save_kind;
    p.card_slots = card_slots;
    // The enum is not stored as such; the field holds what code_of makes of it.
    p.media_kind = code_of(media_kind);
    p.dashboard_panels = dashboard;
    p.settings_panels = settings;
    // Fixed for all profiles. A console needing other controller panels would have to overwrite
    // this after calling base.
    p.controller_panels = kControllerConfig;
    p.file_patterns = patterns;
    p.file_pattern_count = pattern_count;
    p.file_type_label = file_type_label;
    return p;
}

// Expands to two arguments, the array and its length, so VTR_LIST(kCdiButtons) passes kCdiButtons
// and 6. It needs a real array: std::size does not accept a plain pointer.
#define VTR_LIST(a) a, static_cast<int32_t>(std::size(a))

constexpr LauncherSystemProfile make_saturn() {
    // The three bare numbers after the button list are max_players, save_kind and card_slots. Here
    // 2, 0, 0 means two players, save kind 0 and no card slots.
    auto p = base("saturn", "SEGA SATURN", "Disc", VTR_LIST(kSaturnButtons), 2, 0, 0,
                  MediaKind::disc_image, kGameController, kVideoAudioSystem, VTR_LIST(kCuePatterns),
                  "Sega Saturn disc image (.cue)");
    // A file name with its extension, since the formats differ: .jpg here, .png for the PS2, .tga
    // for the other profiles that name one.
    p.pad_art = "pad_saturn.jpg";
    p.verdict_details = 1;
    // Six profiles leave this at zero: Game Boy, Game Boy Color, Genesis, Nintendo 64, Game Boy
    // Advance and SNES.
    p.hide_sample_rate = 1;
    return p;
}
// One profile stands for two consoles: the label rows for Master System and Game Gear both lead
// here, so a Game Gear title also gets the MASTER SYSTEM label.
constexpr LauncherSystemProfile make_smsgg() {
    auto p = base("smsgg", "MASTER SYSTEM", "ROM", VTR_LIST(kSmsggButtons), 1, 0, 0,
                  MediaKind::file, kGameController, kVideoAudio, VTR_LIST(kSmsggPatterns),
                  "Master System / Game Gear ROM");
    p.key_slots = 1;
    // map_all is set only in profiles whose key_slots is 1. The reverse does not hold: Vita and
    // PS2 have one key slot and leave map_all at zero.
    p.map_all = 1;
    p.hide_sample_rate = 1;
    return p;
}
// The noun is Disc but the media kind is file, because the two are set independently. Don't work
// out one from the other.
constexpr LauncherSystemProfile make_3do() {
    auto p =
        base("3do", "3DO", "Disc", VTR_LIST(k3doButtons), 1, 1, 1, MediaKind::file, kGameController,
             kVideoAudioSystemHotkeys, VTR_LIST(kChdPatterns), "3DO disc image (.chd)");
    // A bit mask: 0x1E7 has bits 0 to 2 and 5 to 8 set, with 3 and 4 clear.
    p.hotkey_mask = 0x1E7;
    p.hide_sample_rate = 1;
    return p;
}
constexpr LauncherSystemProfile make_cdi() {
    auto p =
        base("cdi", "PHILIPS CD-I", "Disc", VTR_LIST(kCdiButtons), 1, 0, 0, MediaKind::disc_image,
             kGameController, kVideoAudioSystem, VTR_LIST(kCdiPatterns), "CD-i disc (.cue .bin)");
    p.key_slots = 1;
    p.map_all = 1;
    // verdict_details is set for five profiles with the disc_image kind, but not for Dreamcast or
    // PlayStation, which have that kind too. It must be set by hand.
    p.verdict_details = 1;
    p.hide_sample_rate = 1;
    return p;
}
constexpr LauncherSystemProfile make_vb() {
    auto p = base("vb", "VIRTUAL BOY", "ROM", VTR_LIST(kVbButtons), 4, 1, 1, MediaKind::file,
                  kGameController, kVideoAudioHotkeys, VTR_LIST(kVbPatterns),
                  "Virtual Boy ROM (.vb .vboy .bin)");
    p.pad_art = "pad_vb.tga";
    p.brand_art = "brand_vb.tga";
    p.key_slots = 1;
    p.map_all = 1;
    // Bits 0 to 10 are all set, eleven in total.
    p.hotkey_mask = 0x7FF;
    p.hide_sample_rate = 1;
    return p;
}
// Separate from make_dreamcast because the file is a BIOS: media kind file, a .bin pattern and no
// system panel. Buttons, players, save kind and card slots are the same in both, so keep them in
// step.
constexpr LauncherSystemProfile make_dreamcast_bios() {
    auto p = base("dreamcast-bios", "DREAMCAST BIOS", "BIOS", VTR_LIST(kDreamcastButtons), 4, 3, 1,
                  MediaKind::file, kGameControllerSave, kVideoAudioInput, VTR_LIST(kBinPatterns),
                  "Dreamcast BIOS (.bin)");
    p.hide_sample_rate = 1;
    return p;
}
// Takes disc images and adds the system panel that the BIOS profile lacks.
constexpr LauncherSystemProfile make_dreamcast() {
    auto p = base("dreamcast", "SEGA DREAMCAST", "Disc", VTR_LIST(kDreamcastButtons), 4, 3, 1,
                  MediaKind::disc_image, kGameControllerSave, kVideoAudioSystemInput,
                  VTR_LIST(kDreamcastPatterns), "Dreamcast disc (.gdi, .chd, .cdi)");
    p.hide_sample_rate = 1;
    return p;
}
// Names no pad or brand art, so those fields keep their empty default.
constexpr LauncherSystemProfile make_3ds() {
    auto p = base("3ds", "NINTENDO 3DS", "Cartridge", VTR_LIST(k3dsButtons), 1, 0, 0,
                  MediaKind::file, kGameController, kVideoAudio, VTR_LIST(k3dsPatterns),
                  "Nintendo 3DS cartridge (.3ds .cci)");
    p.hide_sample_rate = 1;
    return p;
}
constexpr LauncherSystemProfile make_wii() {
    auto p =
        base("wii", "NINTENDO WII", "Game", VTR_LIST(kWiiButtons), 4, 0, 0, MediaKind::file,
             kGameController, kVideoAudio, VTR_LIST(kWadPatterns), "Original Wii channel (.wad)");
    p.pad_art = "pad_wii.tga";
    p.key_slots = 1;
    p.map_all = 1;
    // The Wii is the one profile that sets this.
    p.hide_linear_filter = 1;
    p.hide_sample_rate = 1;
    // Shared with the GameCube profile; NES and PS2 choose other values, and the rest keep the
    // default.
    p.pad_picking = PadPicking::by_slot;
    p.physical_pad_sync = true;
    return p;
}
// The numbers 4, 3, 2 give four players, save kind 3 and two card slots. The Dreamcast has the
// same save kind but one slot, so the kind does not fix the slot count.
constexpr LauncherSystemProfile make_gamecube() {
    auto p = base("gamecube", "NINTENDO GAMECUBE", "disc image", VTR_LIST(kGameCubeButtons), 4, 3,
                  2, MediaKind::disc_image, kGameControllerSave, kSystemOnly,
                  VTR_LIST(kGameCubePatterns), "GameCube disc image");
    p.verdict_details = 1;
    p.hide_sample_rate = 1;
    p.pad_picking = PadPicking::by_slot;
    return p;
}
// Differs from the other handhelds here in its dashboard, which adds the identity panel.
constexpr LauncherSystemProfile make_nds() {
    auto p = base("nds", "NINTENDO DS", "ROM", VTR_LIST(kNdsPadButtons), 1, 0, 0, MediaKind::file,
                  kGameControllerIdentity, kVideoAudioInput, VTR_LIST(kNdsRomPatterns),
                  "Nintendo DS ROM (.nds .srl)");
    p.pad_art = "pad_nds.tga";
    p.brand_art = "brand_nds.tga";
    p.hide_sample_rate = 1;
    return p;
}
// Shares buttons, file patterns, screen kinds and limits with make_gb. The two differ just in id,
// label, file type text and art names.
constexpr LauncherSystemProfile make_gbc() {
    auto p = base("gbc", "GAME BOY COLOR", "ROM", VTR_LIST(kGbButtons), 1, 1, 1, MediaKind::file,
                  kGameController, kVideoAudioSystem, VTR_LIST(kGbPatterns),
                  "Game Boy Color ROM (.gbc/.gb)");
    p.pad_art = "pad_gbc.tga";
    p.brand_art = "brand_gbc.tga";
    p.key_slots = 2;
    p.screen_kinds = kGbScreenKinds;
    // Pointer and count are separate fields and must be set together; std::size keeps the count
    // right when a name is added, giving 7 now.
    p.screen_kind_count = static_cast<int32_t>(std::size(kGbScreenKinds));
    return p;
}
// Kept as its own record so that the label and art can differ from the Game Boy Color. A setting
// meant for both must be changed in both functions.
constexpr LauncherSystemProfile make_gb() {
    auto p =
        base("gb", "GAME BOY", "ROM", VTR_LIST(kGbButtons), 1, 1, 1, MediaKind::file,
             kGameController, kVideoAudioSystem, VTR_LIST(kGbPatterns), "Game Boy ROM (.gb/.gbc)");
    p.pad_art = "pad_gb.tga";
    p.brand_art = "brand_gb.tga";
    p.key_slots = 2;
    p.screen_kinds = kGbScreenKinds;
    p.screen_kind_count = static_cast<int32_t>(std::size(kGbScreenKinds));
    return p;
}
// The SEGA 32X label row also leads here, so 32X titles use this Genesis record with its label,
// pad and six-player limit.
constexpr LauncherSystemProfile make_genesis() {
    auto p = base("genesis", "SEGA GENESIS", "ROM", VTR_LIST(kGenesisButtons), 6, 1, 1,
                  MediaKind::file, kGameController, kVideoAudio, VTR_LIST(kGenesisPatterns),
                  "Sega Genesis ROM (.bin/.md/.gen/.smd)");
    p.pad_art = "pad_genesis.tga";
    p.brand_art = "brand_genesis.tga";
    p.key_slots = 1;
    p.map_all = 1;
    p.ws_cells_flag = 1;
    p.pad_modes = kGenesisPadModes;
    // Gives 2, for the 3-button and 6-button modes.
    p.pad_mode_count = static_cast<int32_t>(std::size(kGenesisPadModes));
    return p;
}
constexpr LauncherSystemProfile make_nes() {
    auto p = base("nes", "NINTENDO ENTERTAINMENT SYSTEM", "ROM", VTR_LIST(kNesButtons), 4, 1, 1,
                  MediaKind::file, kGameController, kVideoAudioSystem, VTR_LIST(kNesPatterns),
                  "NES ROM (.nes)");
    p.pad_art = "pad_nes.tga";
    p.brand_art = "brand_nes.tga";
    p.renderer_labels = kNesRendererLabels;
    p.hide_sample_rate = 1;
    // No other profile uses this choice.
    p.pad_picking = PadPicking::remembered;
    p.shaders_under_assets = true;
    return p;
}
constexpr LauncherSystemProfile make_n64() {
    auto p =
        base("n64", "NINTENDO 64", "ROM", VTR_LIST(kN64Buttons), 4, 1, 1, MediaKind::file,
             kGameControllerTpak, kVideoAudio, VTR_LIST(kN64Patterns), "N64 ROM (.z64 .n64 .v64)");
    p.pad_art = "pad_n64.tga";
    // Names a wordmark file where many other profiles name brand_art, which stays unset here.
    p.wordmark_art = "wordmark_n64.tga";
    p.key_slots = 1;
    p.map_all = 1;
    p.n64_paks = 1;
    // Lists kN64Buttons numbers in screen order. The first six, 14 to 17, 0, 1, are the stick
    // directions, A and B; then come the D-pad, Z and Start; then the C buttons, L and R.
    p.button_order = kN64ButtonOrder;
    // Three columns of six rows make 18 cells, exactly the 18 numbers in the order table. Change a
    // button, the order and the grid size together.
    p.button_cols = 3;
    p.button_rows = 6;
    // Only the Nintendo 64, PlayStation and SNES profiles choose a kind here.
    p.pad_profiles = PadProfileKind::n64;
    return p;
}
constexpr LauncherSystemProfile make_gba() {
    auto p = base("gba", "GAME BOY ADVANCE", "ROM", VTR_LIST(kGbaButtons), 1, 1, 1, MediaKind::file,
                  kGameController, kVideoAudioSystemSolarHotkeys, VTR_LIST(kGbaPatterns),
                  "Game Boy Advance ROM (.gba)");
    p.pad_art = "pad_gba.tga";
    p.key_slots = 1;
    p.map_all = 1;
    // 0x3F5 has bits 0, 2 and 4 to 9 set, so 1 and 3 are the gaps below bit 10.
    p.hotkey_mask = 0x3F5;
    p.screen_kinds = kGbaScreenKinds;
    p.screen_kind_count = static_cast<int32_t>(std::size(kGbaScreenKinds));
    // Independent of max_players, which stays 1: two pad slots do not mean two players.
    p.two_pad_slots = true;
    p.retail_bios_required = true;
    return p;
}
// The id is psvita, not vita as in the function name, so code comparing ids must use the longer
// form.
constexpr LauncherSystemProfile make_vita() {
    auto p = base("psvita", "PLAYSTATION VITA", "Backup", VTR_LIST(kVitaButtons), 1, 0, 0,
                  MediaKind::disc_image, kGameController, kVideoAudio, VTR_LIST(kVitaPatterns),
                  "Vita original backup or firmware (.vpk .zip .rar .pup)");
    p.pad_art = "pad_vita.tga";
    p.key_slots = 1;
    p.verdict_details = 1;
    p.hide_sample_rate = 1;
    return p;
}
// The noun and file type text cover VSH modules as well as games, which is why the patterns
// include *.prx beside *.iso.
constexpr LauncherSystemProfile make_psp() {
    auto p = base("psp", "PSP", "Game / VSH", VTR_LIST(kPspButtons), 1, 0, 0, MediaKind::disc_image,
                  kGameController, kSystemAudio, VTR_LIST(kPspPatterns), "PSP ISO / VSH module");
    p.verdict_details = 1;
    p.hide_sample_rate = 1;
    // Set by this profile alone.
    p.face_legend = true;
    return p;
}
// Shares the button and pattern tables with make_psx, but little else: save kind 0, no card slots,
// two players and the plain file media kind.
constexpr LauncherSystemProfile make_ps2() {
    auto p =
        base("ps2", "PLAYSTATION 2", "Disc", VTR_LIST(kPsButtons), 2, 0, 0, MediaKind::file,
             kGameController, kVideoAudio, VTR_LIST(kPsPatterns), "PlayStation 2 disc (.iso/.bin)");
    p.pad_art = "pad_ps2.png";
    p.key_slots = 1;
    p.hide_sample_rate = 1;
    // Not the value the PlayStation profile uses, so code testing for BindingTables::playstation
    // alone does not match the PS2.
    p.binding_tables = BindingTables::playstation_when_pads_bind;
    p.pad_picking = PadPicking::by_instance;
    // This record names no brand_art file and sets this flag instead. It and the four flags after
    // it are set for no other console.
    p.drawn_brand_mark = true;
    p.hides_boot_skip = true;
    p.disc_facts_panel = true;
    p.own_display_layout = true;
    p.features_only_mods = true;
    return p;
}
// The record that sets the most fields: eight players, save kind 2 and two card slots, plus
// several flags no other profile turns on.
constexpr LauncherSystemProfile make_psx() {
    auto p = base("psx", "PLAYSTATION", "Disc", VTR_LIST(kPsButtons), 8, 2, 2,
                  MediaKind::disc_image, kGameControllerSave, kVideoAudioInputSystemHotkeys,
                  VTR_LIST(kPsPatterns), "PlayStation disc / SBI (.cue/.bin/.car/.sbi/.chd)");
    p.pad_art = "pad.tga";
    // Extra pictures beside pad_art; the other profiles leave the analog and digital ones unset.
    p.pad_art_analog = "pad_analog.tga";
    p.pad_art_digital = "pad_digital.tga";
    p.brand_art = "brand_psx.tga";
    p.key_slots = 2;
    p.tabs = 1;
    // 0xEC391 has ten bits set: 0, 4, 7, 8, 9, 14, 15, 17, 18 and 19.
    p.hotkey_mask = 0xEC391;
    p.pad_modes = kPsxPadModes;
    p.pad_mode_count = static_cast<int32_t>(std::size(kPsxPadModes));
    p.hide_sample_rate = 1;
    p.pad_profiles = PadProfileKind::playstation;
    p.binding_tables = BindingTables::playstation;
    // This flag and the four after it are set for the PlayStation alone.
    p.cover_download = true;
    p.select_held_shortcuts = true;
    p.bundled_bios_rows = true;
    p.guest_memory_cards = true;
    // A separate field from tabs above, so setting one does not set the other.
    p.tabbed_settings = true;
    return p;
}
constexpr LauncherSystemProfile make_snes() {
    auto p = base("snes", "SUPER NINTENDO", "ROM", VTR_LIST(kSnesButtons), 8, 1, 1, MediaKind::file,
                  kGameController, kVideoAudioHotkeys, VTR_LIST(kSnesPatterns),
                  "SNES ROM (.sfc .smc .fig .swc)");
    // The same file name as in the PlayStation profile, so the name alone does not tell the two
    // pictures apart.
    p.pad_art = "pad.tga";
    p.key_slots = 1;
    p.map_all = 1;
    // 0xC7FF has bits 0 to 10 set, as in the Virtual Boy mask, plus 14 and 15.
    p.hotkey_mask = 0xC7FF;
    p.button_order = kSnesButtonOrder;
    // Three columns of four rows hold the twelve buttons: directions 0 to 3, then A, B, X, Y, then
    // L, R, Start and Select.
    p.button_cols = 3;
    p.button_rows = 4;
    p.pad_profiles = PadProfileKind::snes;
    return p;
}

#undef VTR_LIST

} // namespace

// These stand outside the unnamed namespace. A constexpr variable at this level is private to its
// source unless an earlier declaration says extern, so sharing one depends on its declaration. The
// values are fixed at compile time and need no start-up code.
constexpr LauncherSystemProfile kSystemProfileSaturn = make_saturn();
constexpr LauncherSystemProfile kSystemProfile_smsgg = make_smsgg();
constexpr LauncherSystemProfile kSystemProfile3do = make_3do();
constexpr LauncherSystemProfile kSystemProfileCdi = make_cdi();
constexpr LauncherSystemProfile kSystemProfile_vb = make_vb();
constexpr LauncherSystemProfile kSystemProfileDreamcastBios = make_dreamcast_bios();
constexpr LauncherSystemProfile kSystemProfileDreamcast = make_dreamcast();
constexpr LauncherSystemProfile kSystemProfile3ds = make_3ds();
constexpr LauncherSystemProfile kSystemProfileWii = make_wii();
constexpr LauncherSystemProfile kSystemProfileGameCube = make_gamecube();
constexpr LauncherSystemProfile kSystemProfileNds = make_nds();
constexpr LauncherSystemProfile kSystemProfileGbc = make_gbc();
constexpr LauncherSystemProfile kSystemProfileGb = make_gb();
constexpr LauncherSystemProfile kSystemProfileGenesis = make_genesis();
constexpr LauncherSystemProfile kSystemProfileNes = make_nes();
constexpr LauncherSystemProfile kSystemProfileN64 = make_n64();
constexpr LauncherSystemProfile kSystemProfileGba = make_gba();
constexpr LauncherSystemProfile kSystemProfileVita = make_vita();
constexpr LauncherSystemProfile kSystemProfilePsp = make_psp();
constexpr LauncherSystemProfile kSystemProfilePs2 = make_ps2();
constexpr LauncherSystemProfile kSystemProfilePsx = make_psx();
constexpr LauncherSystemProfile kSystemProfileSnes = make_snes();

namespace {

// The position here is the index launcher_profile_at takes: Saturn is 0, GameCube 9 and SNES 21.
// Reordering changes those indexes. A new console needs an entry here for listing and, separately,
// a row in kLabelRows to be found by label.
const LauncherSystemProfile* const kAllProfiles[] = {
    &kSystemProfileSaturn,    &kSystemProfile_smsgg,  &kSystemProfile3do,
    &kSystemProfileCdi,       &kSystemProfile_vb,     &kSystemProfileDreamcastBios,
    &kSystemProfileDreamcast, &kSystemProfile3ds,     &kSystemProfileWii,
    &kSystemProfileGameCube,  &kSystemProfileNds,     &kSystemProfileGbc,
    &kSystemProfileGb,        &kSystemProfileGenesis, &kSystemProfileNes,
    &kSystemProfileN64,       &kSystemProfileGba,     &kSystemProfileVita,
    &kSystemProfilePsp,       &kSystemProfilePs2,     &kSystemProfilePsx,
    &kSystemProfileSnes};

// Links one accepted spelling to a profile. Several rows may share a profile, as NINTENDO, FAMICOM
// and FAMICOM DISK SYSTEM do for the NES.
struct LabelRow {
    const char* label;
    // Points at one of the constants above, so nothing is owned or freed.
    const LauncherSystemProfile* profile;
};

// Whole-text matches, checked in order; the first wins.
const LabelRow kLabelRows[] = {
    {"saturn", &kSystemProfileSaturn},
    {"sega saturn", &kSystemProfileSaturn},
    {"PHILIPS CD-I", &kSystemProfileCdi},
    {"PLAYSTATION VITA", &kSystemProfileVita},
    {"PSP", &kSystemProfilePsp},
    {"PLAYSTATION 2", &kSystemProfilePs2},
    {"DREAMCAST BIOS", &kSystemProfileDreamcastBios},
    {"PLAYSTATION", &kSystemProfilePsx},
    {"SUPER NINTENDO", &kSystemProfileSnes},
    {"NINTENDO 64", &kSystemProfileN64},
    {"SEGA GENESIS", &kSystemProfileGenesis},
    {"GENESIS", &kSystemProfileGenesis},
    {"SEGA 32X", &kSystemProfileGenesis},
    {"GAME BOY ADVANCE", &kSystemProfileGba},
    {"NINTENDO ENTERTAINMENT SYSTEM", &kSystemProfileNes},
    {"NINTENDO", &kSystemProfileNes},
    {"FAMICOM", &kSystemProfileNes},
    {"FAMICOM DISK SYSTEM", &kSystemProfileNes},
    {"GAME BOY COLOR", &kSystemProfileGbc},
    {"GAME BOY", &kSystemProfileGb},
    {"NINTENDO DS", &kSystemProfileNds},
    {"NINTENDO GAMECUBE", &kSystemProfileGameCube},
    {"NINTENDO WII", &kSystemProfileWii},
    {"NINTENDO 3DS", &kSystemProfile3ds},
    {"3DO", &kSystemProfile3do},
    {"MASTER SYSTEM", &kSystemProfile_smsgg},
    {"GAME GEAR", &kSystemProfile_smsgg},
    {"SEGA DREAMCAST", &kSystemProfileDreamcast},
    {"VIRTUAL BOY", &kSystemProfile_vb},
};

} // namespace

// Returns 1 when the texts are equal apart from letter case, otherwise 0. A null on either side
// gives 0, even when both are null.
int lps_streq_ci(const char* a, const char* b) {
    if (!a || !b) return 0;
    for (; *a && *b; ++a, ++b)
        if (lm_ascii_lower(*a) != lm_ascii_lower(*b)) return 0;
    // The loop stops at the end of the shorter text, so equal length still has to be checked. For
    // PLAYSTATION and PLAYSTATION 2 it compares the end mark with a space and gives 0. Two empty
    // texts give 1.
    return *a == *b;
}

// Taken from the array itself, so it follows when a profile is added; it is 22 now.
int launcher_profile_count() { return static_cast<int>(std::size(kAllProfiles)); }

const LauncherSystemProfile* launcher_profile_at(int index) {
    // Valid indexes are 0 to 21; -1 and 22 give null instead of reading outside the array.
    if (index < 0 || index >= launcher_profile_count()) return nullptr;
    return kAllProfiles[index];
}

// Finds a profile by its platform label. Each profile's own label has a row leading back to it,
// next to aliases such as GENESIS. A bare DREAMCAST has no row and gives null.
const LauncherSystemProfile* launcher_profile_for_label(const char* platform_label) {
    // No row has empty text, so a null or empty label can stop here.
    if (!platform_label || !*platform_label) return nullptr;
    // Since whole texts are compared, the short NINTENDO row does not catch NINTENDO 64 or
    // NINTENDO DS, and GAME BOY does not catch GAME BOY COLOR.
    for (const LabelRow& row : kLabelRows)
        if (lps_streq_ci(platform_label, row.label)) return row.profile;
    // There is no default profile, so callers must be ready for null on an unknown label.
    return nullptr;
}
