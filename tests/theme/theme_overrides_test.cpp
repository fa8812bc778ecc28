// theme_game.ini: the lines it accepts and refuses, and the process-wide overrides.
#include <gtest/gtest.h>

#include <string>

#include "launcher/theme/theme.h"
#include "platform/utf.h"
#include "tests/support/temp_dir.h"
#include "tests/theme/theme_expect.h"

namespace {

// Bit i of an overrides mask stands for palette colour i, and accent is colour 7, so this is 0x80.
constexpr unsigned kAccentBit = 1u << 7;

// Kept first: in a run of the whole program nothing has loaded a file yet.
TEST(ThemeGameOverrides, StartEmptyAndUnloaded) {
    // A load that fails sets this flag too, as a later test checks, so the untouched state can be
    // seen only before the first attempt.
    EXPECT_EQ(launcher_theme_game_overrides_loaded(), 0);
    EXPECT_EQ(launcher_theme_game_overrides()->mask, 0u);
}

struct ParseCase {
    const char* name;
    const char* text;
    // Counts accepted lines, not distinct colours: accent given twice makes 2 here but sets one
    // bit in mask.
    int count;
    unsigned mask;
    bool reported; // a "skipped" line on standard error
};

// A line is reported when it stands under [colors], has an equals sign and still gives no colour.
// Comment lines, lines without an equals sign and everything outside that section are passed over
// silently. A semicolon ends the value wherever it stands, but a hash does so only after a blank,
// so "#FF0000#AA" is refused as one bad value. In the last row good and warn set bits 13 and 14,
// and the unknown key between them does not stop the parse.
const ParseCase kParseCases[] = {
    {"null text", nullptr, 0, 0, false},
    {"empty text", "", 0, 0, false},
    {"six digits", "[colors]\naccent = #FF0000\n", 1, kAccentBit, false},
    {"eight digits", "[colors]\naccent=#ff000080", 1, kAccentBit, false},
    {"CRLF lines", "[colors]\r\naccent = #FF0000\r\n", 1, kAccentBit, false},
    {"blanks around header", "  [colors]\t \naccent=#FF0000\n", 1, kAccentBit, false},
    {"semicolon comment after value", "[colors]\naccent = #FF0000 ; red\n", 1, kAccentBit, false},
    {"semicolon right after value", "[colors]\naccent = #FF0000;red\n", 1, kAccentBit, false},
    {"hash comment after blank", "[colors]\naccent = #FF0000 # red\n", 1, kAccentBit, false},
    {"hash straight after value", "[colors]\naccent = #FF0000#AA\n", 0, 0, true},
    {"comment line", "[colors]\n; accent = #FF0000\n", 0, 0, false},
    {"line without equals", "[colors]\naccent #FF0000\n", 0, 0, false},
    {"capitalised key", "[colors]\nAccent = #FF0000\n", 0, 0, true},
    {"unknown key", "[colors]\nhighlight = #FF0000\n", 0, 0, true},
    {"value without hash", "[colors]\naccent = FF0000\n", 0, 0, true},
    {"four hex digits", "[colors]\naccent = #FF00\n", 0, 0, true},
    {"non-hex digit", "[colors]\naccent = #FF00G0\n", 0, 0, true},
    {"seven hex digits", "[colors]\naccent = #FF00000\n", 0, 0, true},
    {"empty value", "[colors]\naccent =\n", 0, 0, true},
    {"lines before any header", "accent = #FF0000\n", 0, 0, false},
    {"other section", "[look]\naccent = #FF0000\nbogus\n", 0, 0, false},
    {"capital C header", "[Colors]\naccent = #FF0000\n", 0, 0, false},
    {"blank before bracket", "[colors ]\naccent = #FF0000\n", 0, 0, false},
    {"later header leaves the section", "[colors]\n[look]\naccent = #FF0000\n", 0, 0, false},
    {"key given twice counts twice", "[colors]\naccent=#000000\naccent=#FF0000\n", 2, kAccentBit,
     false},
    {"first and last colours", "[colors]\nbackground=#010203\nfocus_ring=#040506\n", 2, 0x8001u,
     false},
    {"bad line among good ones", "[colors]\ngood=#00FF00\nbad=#000000\nwarn=#FFFF00\n", 2,
     (1u << 13) | (1u << 14), true},
};

TEST(ThemeOverridesParse, AcceptsAndRefusesLines) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        LauncherThemeOverrides o;
        o.mask = 0xFFFFFFFFu; // must be cleared
        // The capture wraps just the parse call, so the text holds nothing from the checks that
        // follow.
        testing::internal::CaptureStderr();
        int count = launcher_theme_overrides_parse(c.text, &o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(o.mask, c.mask);
        // Looks for the fixed start of the message, so both a missing report and an unexpected one
        // fail. ReportsTheWholeTrimmedLine checks the rest of the wording.
        EXPECT_EQ(err.find("vortiq-ui: theme_game.ini: skipped \"") != std::string::npos,
                  c.reported)
            << err;
        // A colour whose bit is clear must read as all zeros, so nothing stale is left beside the
        // mask.
        for (int i = 0; i < kLauncherThemePaletteSize; ++i)
            if (!(o.mask & (1u << i))) expect_color(o.colors[i], {0, 0, 0, 0}, "clear entry");
    }
}

TEST(ThemeOverridesParse, ReadsChannelsAndDefaultsAlphaToOne) {
    LauncherThemeOverrides o;
    // Six digits leave alpha at 1. In the eight-digit value the last pair is alpha: 0x80 is 128,
    // and 128 / 255 is about 0.502.
    ASSERT_EQ(launcher_theme_overrides_parse("[colors]\naccent=#FF0000\ntext=#00ff0080\n", &o), 2);
    expect_color(o.colors[7], {1, 0, 0, 1}, "accent");
    expect_color(o.colors[11], {0, 1, 0, 128.0f / 255.0f}, "text");
}

TEST(ThemeOverridesParse, LaterValueOfRepeatedKeyWins) {
    LauncherThemeOverrides o;
    // Both lines are accepted, hence 2, but the colour kept is the second one, blue.
    ASSERT_EQ(launcher_theme_overrides_parse("[colors]\naccent=#000000\naccent=#0000FF\n", &o), 2);
    expect_color(o.colors[7], {0, 0, 1, 1}, "accent");
}

TEST(ThemeOverridesParse, ReportsTheWholeTrimmedLine) {
    LauncherThemeOverrides o;
    testing::internal::CaptureStderr();
    // "#12" has too few digits, so the line is refused. The report drops the outer blanks and the
    // CR but keeps the trailing comment, showing the line as the user wrote it.
    launcher_theme_overrides_parse("[colors]\n  accent = #12 ; short  \r\n", &o);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vortiq-ui: theme_game.ini: skipped \"accent = #12 ; short\"\n");
}

TEST(ThemeOverridesApply, CopiesOnlyMaskedColours) {
    LauncherThemeOverrides o;
    ASSERT_EQ(
        launcher_theme_overrides_parse("[colors]\nbackground=#FFFFFF\nfocus_ring=#000000\n", &o),
        2);
    LauncherTheme base = launcher_theme_for_game("nds");
    LauncherTheme t = base;
    // The result is the mask of the colours copied: bit 0 for background and bit 15 for focus_ring
    // make 0x8001.
    EXPECT_EQ(launcher_theme_overrides_apply(&o, &t), 0x8001u);
    expect_color(t.background, {1, 1, 1, 1}, "background");
    expect_color(t.focus_ring, {0, 0, 0, 1}, "focus_ring");
    // Runs over colours 1 to 14, leaving out the two that were overridden at the ends of the
    // palette.
    for (int i = 1; i < 15; ++i)
        expect_color(palette_color(t, i), palette_color(base, i), "untouched");
    EXPECT_FLOAT_EQ(t.spacing_md, base.spacing_md);
}

// Overrides apply after the family is picked, so one accent line changes every console's theme.
TEST(ThemeGameOverrides, FileRecoloursEveryFamily) {
    TempDir dir("theme");
    write_file(dir / "theme_game.ini", "; my colours\r\n[colors]\r\naccent = #FF0000\r\n");
    EXPECT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(dir / "theme_game.ini").c_str()),
              1);
    EXPECT_EQ(launcher_theme_game_overrides_loaded(), 1);
    EXPECT_EQ(launcher_theme_game_overrides()->mask, kAccentBit);
    // "unknown" matches no console and stands for the default family.
    for (const char* key : {"nds", "ps2", "gamecube", "unknown"}) {
        SCOPED_TRACE(key);
        LauncherTheme t = launcher_theme_for_game(key);
        expect_color(t.accent, {1, 0, 0, 1}, "accent");
        // The theme already carries the overrides here; applying them again still returns their
        // mask.
        EXPECT_EQ(launcher_theme_apply_game_overrides(&t), kAccentBit);
    }
    LauncherTheme out;
    launcher_theme_for_game(&out, "nds");
    expect_color(out.accent, {1, 0, 0, 1}, "accent through the out form");
    // The overrides belong to the whole process, so they are dropped before other tests compare
    // built-in colours.
    launcher_theme_load_game_overrides(nullptr);
}

TEST(ThemeGameOverrides, UnreadableFileLeavesNoOverridesButCountsAsLoaded) {
    TempDir dir("theme");
    write_file(dir / "theme_game.ini", "[colors]\naccent = #FF0000\n");
    // A good file is loaded first, so that the failed load below has something to clear.
    ASSERT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(dir / "theme_game.ini").c_str()),
              1);
    EXPECT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(dir / "missing.ini").c_str()), 0);
    EXPECT_EQ(launcher_theme_game_overrides_loaded(), 1);
    EXPECT_EQ(launcher_theme_game_overrides()->mask, 0u);
    // The "nds" accent is back to its built-in value, which shows that the old override is really
    // gone from new themes.
    expect_color(launcher_theme_for_game("nds").accent, {0.078f, 0.788f, 0.886f, 1},
                 "built-in accent");
    EXPECT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(dir.path()).c_str()),
              0); // a folder
    EXPECT_EQ(launcher_theme_load_game_overrides(nullptr), 0);
    EXPECT_EQ(launcher_theme_game_overrides()->mask, 0u);
}

TEST(ThemeGameOverrides, ReadsOnlyTheFirst64KiB) {
    TempDir dir("theme");
    std::string text = "[colors]\naccent = #FF0000\n";
    // The header and accent line take 26 bytes, so 65,507 blanks bring the text to 65,533. That
    // leaves three bytes before the limit, and the text line is cut to "te".
    text += std::string(65536 - text.size() - 3, ' ');
    text += "\ntext = #00FF00\n"; // begins at byte 65,533: only "\nte" is inside the limit
    write_file(dir / "theme_game.ini", text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(dir / "theme_game.ini").c_str()),
              1);
    testing::internal::GetCapturedStderr();
    // With the cut line ignored, accent is the only colour set; a longer read would add bit 11 for
    // text.
    EXPECT_EQ(launcher_theme_game_overrides()->mask, kAccentBit);
    launcher_theme_load_game_overrides(nullptr);
}

TEST(ThemeGameOverrides, NulByteEndsTheText) {
    TempDir dir("theme");
    // The length is given because a std::string built from the bare literal would stop at the NUL.
    // The 24 bytes before it, the NUL itself and the 13 after it make 38.
    write_file(dir / "theme_game.ini",
               std::string("[colors]\naccent=#FF0000\n\0text=#00FF00\n", 38));
    EXPECT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(dir / "theme_game.ini").c_str()),
              1);
    EXPECT_EQ(launcher_theme_game_overrides()->mask, kAccentBit);
    launcher_theme_load_game_overrides(nullptr);
}

TEST(ThemeGameOverrides, ReadsPathsWithNonAsciiNames) {
    TempDir dir("theme");
    // The folder name is UTF-8 for "thème". It becomes a path through plat_path and goes back to
    // UTF-8 for the loader, so both conversions must agree for the file to be found.
    std::filesystem::path file = dir.path() / plat_path("th\xC3\xA8me") / "theme_game.ini";
    write_file(file, "[colors]\ngood=#FFFFFF\n");
    EXPECT_EQ(launcher_theme_load_game_overrides(plat_path_utf8(file).c_str()), 1);
    EXPECT_EQ(launcher_theme_game_overrides()->mask, 1u << 13);
    launcher_theme_load_game_overrides(nullptr);
}

} // namespace
