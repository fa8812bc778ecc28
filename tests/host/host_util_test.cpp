// Player names, stylus code names, renderer ids and the console-id comparison.
#include <gtest/gtest.h>

#include "host/host_util.h"
#include "launcher/model/profiles.h"

namespace {

// The length limit shows at its two sides: "Ten chars!" has ten characters and passes, "Eleven
// char" has eleven and fails. A blank is allowed inside a name but not at either end. The accented
// name is only five bytes long, so its refusal comes from the bytes beyond ASCII and not from its
// length.
TEST(HostUtil, PlayerNameRule) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"ndsvortiq", true},
        {"A", true},
        {"Ten chars!", true},
        {"a b", true},
        {"[x]{y}+=@#", true},
        {"&*:;/'()-_", true},
        {"", false},
        {"Eleven char", false},
        {" lead", false},
        {"trail ", false},
        {"caf\xc3\xa9", false},
        {"tab\tx", false},
        {"quote\"", false},
        {"back\\", false},
        {"pct%", false},
        {"tilde~", false},
    };
    for (const Case& c : cases) EXPECT_EQ(valid_player_name(c.name), c.ok) << c.name;
}

// The named codes lie in two separate ranges. The buttons run from 1 to 15 with a hole at 6, and
// the triggers are 109 and 111, with 110 between them unnamed. A code outside these gives "None"
// rather than an error, negative ones included.
TEST(HostUtil, StylusPadNames) {
    struct Case {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0, "None"},       {1, "Pad A"},   {2, "Pad B"},     {3, "Pad X"},     {4, "Pad Y"},
        {5, "Pad Back"},   {6, "None"},    {7, "Pad Start"}, {8, "Pad L3"},    {9, "Pad R3"},
        {10, "Pad LB"},    {11, "Pad RB"}, {12, "Pad Up"},   {13, "Pad Down"}, {14, "Pad Left"},
        {15, "Pad Right"}, {16, "None"},   {99, "None"},     {100, "None"},    {108, "None"},
        {109, "Pad LT"},   {110, "None"},  {111, "Pad RT"},  {113, "None"},    {999, "None"},
        {1000, "None"},    {-1, "None"},
    };
    for (const Case& c : cases) EXPECT_EQ(stylus_pad_name(c.code), c.name) << c.code;
}

// The rows sit on the edges of the named runs, such as 231 and 232 or 290 and 291. Names are not
// unique: 40 and 158 both give "Return", so a name can't be turned back into one code.
TEST(HostUtil, StylusKeyNamesCoverEveryNamedScancode) {
    struct Case {
        int32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0, "None"},
        {4, "A"},
        {29, "Z"},
        {30, "1"},
        {39, "0"},
        {40, "Return"},
        {42, "Backspace"},
        {43, "Tab"},
        {44, "Space"},
        {79, "Right"},
        {82, "Up"},
        {100, "NonUSBackslash"},
        {101, "Application"},
        {115, "F24"},
        {116, "Execute"},
        {118, "Menu"},
        {127, "Mute"},
        {130, "None"},
        {133, "Keypad ,"},
        {158, "Return"},
        {165, "None"},
        {221, "Keypad Hexadecimal"},
        {224, "Left Ctrl"},
        {229, "Right Shift"},
        {231, "Right GUI"},
        {232, "None"},
        {257, "ModeSwitch"},
        {290, "EndCall"},
        {291, "None"},
        {511, "None"},
        {512, "None"},
        {-5, "None"},
        {1, "None"},
    };
    for (const Case& c : cases) EXPECT_EQ(stylus_key_name(c.code), c.name) << c.code;
}

// Ids are matched by exact case. Null and unknown text fall back to index 1, the same index as
// "compute", so the index alone doesn't tell whether the id was known.
TEST(HostUtil, RendererIds) {
    EXPECT_EQ(renderer_type_to_settings_index("auto"), 0);
    EXPECT_EQ(renderer_type_to_settings_index("compute"), 1);
    EXPECT_EQ(renderer_type_to_settings_index(nullptr), 1);
    EXPECT_EQ(renderer_type_to_settings_index("Auto"), 1);
    EXPECT_TRUE(is_renderer_choice("auto"));
    EXPECT_FALSE(is_renderer_choice("Compute"));
}

TEST(HostUtil, ConsoleIdComparisonFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(lps_streq_ci("NDS", "nds"));
    EXPECT_TRUE(lps_streq_ci("Sega Saturn", "sega saturn"));
    EXPECT_FALSE(lps_streq_ci("nds ", "nds"));
    // These are the UTF-8 bytes of a capital and a small accented e, which a Unicode-aware
    // comparison would treat as equal.
    EXPECT_FALSE(lps_streq_ci("\xc3\x89", "\xc3\xa9"));
    EXPECT_FALSE(lps_streq_ci(nullptr, "nds"));
}

// A leading blank and one sign are accepted, but the number must then reach the end of the text:
// "4 " fails, and "0x10" is refused rather than read as 0.
TEST(HostUtil, DecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    const Case cases[] = {{"42", true, 42}, {" -7", true, -7}, {"+3", true, 3},    {"", false, 0},
                          {" ", false, 0},  {"4 ", false, 0},  {"0x10", false, 0}, {"-", false, 0}};
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(parse_decimal(c.text, &v), c.ok) << c.text;
        // The output is compared only after a success; the test promises nothing about it after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

} // namespace
