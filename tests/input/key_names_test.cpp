// Labels of pad codes and gamepad buttons as every input screen shows them.
#include "launcher/input/key_names.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// A pad code packs a button, half an axis or a set of buttons into one number; these tests fix how
// each range becomes a label.
TEST(PadLabels, Codes) {
    struct Case {
        int code;
        const char* label;
    };
    // Below 100 a code is the button plus one. From 100 it is 100 plus twice the axis, plus one
    // for the positive half: 111 is axis 5 upward. From 1000 the rest is a bit set: 1017 is bits 0
    // and 4.
    const Case cases[] = {
        {101, "leftx+"},
        {100, "leftx-"},
        {111, "righttrigger+"},
        {112, "axis-"},
        {999, "axis+"},
        {1, "a"},
        {5, "select"},
        {8, "l3"},
        {9, "r3"},
        {10, "l1"},
        {11, "r1"},
        {12, "dpup"},
        {6, "guide"},
        {99, "button"},
        {1017, "a + select"},
        {1000 + 0x600, "l1 + r1"},
        {1000, "(unbound)"},
        {0, "(unbound)"},
        {-1, "(unbound)"},
        {INT_MIN, "(unbound)"}, // from a hand-edited config.ini
        {INT_MIN + 1, "(unbound)"},
    };
    for (const Case& c : cases) {
        char out[48];
        settings_pad_label(c.code, out, sizeof out);
        EXPECT_STREQ(out, c.label) << c.code;
    }
}

TEST(PadLabels, CutToTheBuffer) {
    char out[4];
    settings_pad_label(1017, out, sizeof out);
    EXPECT_STREQ(out, "a +");
    settings_pad_label(1017, nullptr, 0); // nothing to write into
}

TEST(PadLabels, ButtonOutsideSdlsListIsButton) {
    // These are plain button numbers, one below the pad code: select is 4 here and 5 above.
    EXPECT_STREQ(settings_pad_button_label(-1), "button");
    EXPECT_STREQ(settings_pad_button_label(40), "button");
    EXPECT_STREQ(settings_pad_button_label(4), "select");
    EXPECT_STREQ(settings_pad_button_label(6), "start");
}

} // namespace
