// The family each console key picks, and the built-in values of the families.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/theme/theme.h"
#include "tests/theme/theme_expect.h"

namespace {

// What tells the families apart: accent and background are different in every one.
struct FamilyLook {
    // Doubles as a console key: SharedValuesHoldInEveryFamily passes it to
    // launcher_theme_for_game.
    const char* name;
    VezColor accent;
    VezColor background;
    int background_kind;
    int scanlines;
    float rounding_panel;
};

// The names must stay unique, because family() returns the first row that matches.
const FamilyLook kFamilies[] = {
    {"default", {0.604f, 0.361f, 1, 1}, {0.039f, 0.051f, 0.086f, 1}, 0, 1, 14},
    {"gamecube", {0.71f, 0.63f, 1, 1}, {0.039f, 0.028f, 0.083f, 1}, 2, 0, 14},
    {"saturn", {0.396f, 0.702f, 1, 1}, {0.031f, 0.051f, 0.106f, 1}, 0, 0, 14},
    {"vb", {0.918f, 0.114f, 0.153f, 1}, {0.025f, 0.02f, 0.024f, 1}, 0, 0, 14},
    {"psp", {0.72f, 0.9f, 1, 1}, {0.025f, 0.045f, 0.085f, 1}, 2, 0, 16},
    {"ps2", {0.26f, 0.58f, 1, 1}, {0.012f, 0.028f, 0.075f, 1}, 1, 0, 14},
    {"cdi", {0.29f, 0.855f, 0.784f, 1}, {0.025f, 0.043f, 0.059f, 1}, 0, 0, 14},
    {"dreamcast", {1, 0.365f, 0.145f, 1}, {0.055f, 0.064f, 0.08f, 1}, 3, 0, 16},
    {"ps", {0.18f, 0.49f, 1, 1}, {0.039f, 0.047f, 0.078f, 1}, 0, 0, 14},
    {"gba", {0.463f, 0.427f, 0.945f, 1}, {0.047f, 0.043f, 0.09f, 1}, 0, 0, 14},
    {"gbc", {0.859f, 0.239f, 0.616f, 1}, {0.055f, 0.039f, 0.063f, 1}, 0, 0, 14},
    {"gb", {0.545f, 0.675f, 0.059f, 1}, {0.043f, 0.055f, 0.031f, 1}, 0, 0, 14},
    {"ge", {0.09f, 0.635f, 0.902f, 1}, {0.035f, 0.047f, 0.075f, 1}, 0, 1, 14},
    {"nds", {0.078f, 0.788f, 0.886f, 1}, {0.035f, 0.043f, 0.055f, 1}, 0, 0, 14},
    {"n64", {0.878f, 0.227f, 0.184f, 1}, {0.075f, 0.078f, 0.086f, 1}, 0, 0, 14},
    {"nes", {0.898f, 0.196f, 0.153f, 1}, {0.051f, 0.055f, 0.063f, 1}, 0, 1, 14},
};

// An unknown name marks the test as failed but still returns a row, so the caller has a valid
// reference and runs on to its end.
const FamilyLook& family(const char* name) {
    for (const FamilyLook& f : kFamilies)
        if (std::strcmp(f.name, name) == 0) return f;
    ADD_FAILURE() << "no family " << name;
    return kFamilies[0];
}

// launcher_theme_for_game lays the process-wide overrides over the built-in colours, so a file
// left loaded elsewhere would break the comparisons with the tables here.
class ThemeFamilies : public testing::Test {
protected:
    // No overrides, whatever another test of this program loaded.
    void SetUp() override { launcher_theme_load_game_overrides(nullptr); }
};

struct KeyCase {
    const char* key;
    const char* family;
};

// The rows pin down where a key must match whole, where its start is enough and where case counts.
// "pspx" is not "psp" but still begins with "ps", so it gets "ps", while "gbax" keeps "gba". "PS2"
// also gets "ps", since only the lower-case spelling picks "ps2". A key that matches nothing, null
// and empty included, gets "default".
const KeyCase kKeys[] = {
    {nullptr, "default"},
    {"", "default"},
    {"snes", "default"},
    {"wii", "default"},
    {"gamecube", "gamecube"},
    {"GAMECUBE", "default"}, // exact spelling only
    {"saturn", "saturn"},
    {"SATURN", "default"},
    {"vb", "vb"},
    {"vB", "vb"},
    {"VB", "vb"},
    {"vbx", "default"},
    {"psp", "psp"},
    {"PSP", "psp"},
    {"Psp", "psp"},
    {"pspx", "ps"},
    {"ps2", "ps2"},
    {"PS2", "ps"},
    {"Ps2", "ps"},
    {"cdi", "cdi"},
    {"CDi", "cdi"},
    {"cdix", "default"},
    {"dreamcast", "dreamcast"},
    {"DREAMCAST", "dreamcast"},
    {"dc", "dreamcast"},
    {"Dreamcast", "default"},
    {"DC", "default"},
    {"ps", "ps"},
    {"psx", "ps"},
    {"ps1", "ps"},
    {"pS1", "ps"},
    {"gba", "gba"},
    {"gbax", "gba"},
    {"GBA", "gba"},
    {"gbc", "gbc"},
    {"GBC", "gbc"},
    {"gb", "gb"},
    {"GB", "gb"},
    {"gbz", "gb"},
    {"ge", "ge"},
    {"GE", "ge"},
    {"gen", "ge"},
    {"nds", "nds"},
    {"NDS", "nds"},
    {"ndsx", "nds"},
    {"nd", "default"},
    {"n64", "n64"},
    {"N64", "n64"},
    {"n64dd", "n64"},
    {"n6", "default"},
    {"nes", "nes"},
    {"NES", "nes"},
    {"n", "default"},
};

// Several keys share a family, so the expected values are looked up by family name and not
// repeated for each key.
TEST_F(ThemeFamilies, KeyPicksItsFamily) {
    for (const KeyCase& c : kKeys) {
        // The null key needs its own text here, because a null pointer must not be appended to a
        // std::string.
        SCOPED_TRACE(std::string("key ") + (c.key ? c.key : "(null)") + " -> " + c.family);
        const FamilyLook& want = family(c.family);
        LauncherTheme t = launcher_theme_for_game(c.key);
        expect_color(t.accent, want.accent, "accent");
        expect_color(t.background, want.background, "background");
        EXPECT_EQ(t.background_kind, want.background_kind);
        EXPECT_EQ(t.scanlines, want.scanlines);
        EXPECT_FLOAT_EQ(t.rounding_panel, want.rounding_panel);
    }
}

// Both forms of launcher_theme_for_game must agree for each key, byte for byte.
TEST_F(ThemeFamilies, OutFormMatchesReturnedTheme) {
    for (const KeyCase& c : kKeys) {
        LauncherTheme by_value = launcher_theme_for_game(c.key);
        LauncherTheme out;
        // The fill makes a skipped field visible: bytes the out form does not write stay 0xAB and
        // differ from the returned theme.
        std::memset(&out, 0xAB, sizeof out);
        launcher_theme_for_game(&out, c.key);
        // memcmp is stricter than the float checks elsewhere, with no rounding tolerance, and it
        // covers any padding between fields as well.
        EXPECT_EQ(std::memcmp(&by_value, &out, sizeof out), 0) << (c.key ? c.key : "(null)");
    }
    // There is nothing to compare here; the check is that the call returns.
    launcher_theme_for_game(nullptr, "nds"); // a null out is ignored
}

// rounding_panel is not in this list because it varies: 16 for "psp" and "dreamcast", 14 for the
// rest. KeyPicksItsFamily checks it.
TEST_F(ThemeFamilies, SharedValuesHoldInEveryFamily) {
    for (const FamilyLook& f : kFamilies) {
        SCOPED_TRACE(f.name);
        LauncherTheme t = launcher_theme_for_game(f.name);
        expect_color(t.good, {0.275f, 0.89f, 0.608f, 1}, "good");
        expect_color(t.warn, {0.961f, 0.698f, 0.235f, 1}, "warn");
        expect_color(t.scanline_color, {0, 0, 0, 0.18f}, "scanline_color");
        EXPECT_FLOAT_EQ(t.spacing_xs, 4);
        EXPECT_FLOAT_EQ(t.spacing_sm, 8);
        EXPECT_FLOAT_EQ(t.spacing_md, 16);
        EXPECT_FLOAT_EQ(t.spacing_lg, 24);
        EXPECT_FLOAT_EQ(t.rounding_control, 6);
        EXPECT_FLOAT_EQ(t.row_height, 44);
        EXPECT_FLOAT_EQ(t.font_size, 18);
        EXPECT_FLOAT_EQ(t.control_height, 34);
        EXPECT_FLOAT_EQ(t.font_size_small, 13);
        EXPECT_FLOAT_EQ(t.outline_width, 2.5f);
    }
}

TEST_F(ThemeFamilies, DsThemeHasEveryValue) {
    // The order must be that of palette_color: entry 7 is the accent and entry 15 the focus ring.
    // Entries 0 and 7 repeat the background and accent of the "nds" row in kFamilies, so a change
    // to either must be made in both places.
    const VezColor palette[kLauncherThemePaletteSize] = {
        {0.035f, 0.043f, 0.055f, 1}, {0.059f, 0.071f, 0.086f, 1}, {0.075f, 0.086f, 0.102f, 1},
        {0.114f, 0.133f, 0.157f, 1}, {0.094f, 0.11f, 0.129f, 1},  {0.133f, 0.165f, 0.192f, 1},
        {0.204f, 0.235f, 0.267f, 1}, {0.078f, 0.788f, 0.886f, 1}, {0.047f, 0.553f, 0.667f, 1},
        {0.02f, 0.043f, 0.055f, 1},  {0.329f, 0.573f, 0.929f, 1}, {0.925f, 0.941f, 0.957f, 1},
        {0.557f, 0.596f, 0.639f, 1}, {0.275f, 0.89f, 0.608f, 1},  {0.961f, 0.698f, 0.235f, 1},
        {0.22f, 0.882f, 0.902f, 1}};
    LauncherTheme t = launcher_theme_for_game("nds");
    // The colour's name goes along as the trace text, so a failure reads as "accent" and not as a
    // bare index.
    for (int i = 0; i < kLauncherThemePaletteSize; ++i)
        expect_color(palette_color(t, i), palette[i], launcher_theme_color_name(i));
    expect_color(t.scanline_color, {0, 0, 0, 0.18f}, "scanline_color");
    EXPECT_FLOAT_EQ(t.spacing_xs, 4);
    EXPECT_FLOAT_EQ(t.spacing_sm, 8);
    EXPECT_FLOAT_EQ(t.spacing_md, 16);
    EXPECT_FLOAT_EQ(t.spacing_lg, 24);
    EXPECT_FLOAT_EQ(t.rounding_control, 6);
    EXPECT_FLOAT_EQ(t.rounding_panel, 14);
    EXPECT_FLOAT_EQ(t.row_height, 44);
    EXPECT_FLOAT_EQ(t.font_size, 18);
    EXPECT_FLOAT_EQ(t.control_height, 34);
    EXPECT_FLOAT_EQ(t.font_size_small, 13);
    EXPECT_FLOAT_EQ(t.outline_width, 2.5f);
    EXPECT_EQ(t.background_kind, 0);
    EXPECT_EQ(t.scanlines, 0);
}

// The overrides use the same indexes as bit positions in their mask, so moving a colour in the
// palette also changes which bit stands for it.
TEST(ThemeColorNames, NamesFollowThePaletteOrder) {
    EXPECT_STREQ(launcher_theme_color_name(0), "background");
    EXPECT_STREQ(launcher_theme_color_name(7), "accent");
    EXPECT_STREQ(launcher_theme_color_name(15), "focus_ring");
    // Just outside either end, at -1 and 16, the lookup gives null.
    EXPECT_EQ(launcher_theme_color_name(-1), nullptr);
    EXPECT_EQ(launcher_theme_color_name(16), nullptr);
}

} // namespace
