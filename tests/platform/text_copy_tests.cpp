// Fixed-size texts are cut at whole UTF-8 characters and always terminated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text_copy.h"

namespace {

// The cap counts the terminator, so at most cap - 1 bytes of the source fit. The flag is true only
// when nothing of the source was dropped.
struct CutCase {
    const char* name;
    std::string source;
    size_t cap;
    std::string expected;
    bool whole;
};

TEST(TextCopy, CutsAtWholeCharactersAndTerminates) {
    const std::string e_acute = "\xC3\xA9";       // 2 bytes
    const std::string euro = "\xE2\x82\xAC";      // 3 bytes
    const std::string emoji = "\xF0\x9F\x98\x80"; // 4 bytes
    // With "ab" plus the two-byte character and cap 4 there is room for three bytes; the third
    // would be half a character, so "ab" remains. Malformed input has no whole character to go
    // back to, and the last row simply keeps its first three bytes.
    const CutCase cases[] = {
        {"fits exactly", "abc", 4, "abc", true},
        {"ascii cut to cap - 1", "abcdef", 4, "abc", false},
        {"two-byte char not split", "ab" + e_acute, 4, "ab", false},
        {"two-byte char fits", "a" + e_acute, 4, "a" + e_acute, true},
        {"three-byte char fits", "a" + euro, 5, "a" + euro, true},
        {"three-byte char dropped whole", "ab" + euro, 5, "ab", false},
        {"four-byte char dropped whole", "a" + emoji, 5, "a", false},
        {"four-byte char fits", emoji, 5, emoji, true},
        {"one-byte buffer holds only the terminator", "x", 1, "", false},
        {"empty source", "", 4, "", true},
        {"cut before a lead byte is a plain cut", "ab" + e_acute + "c", 3, "ab", false},
        {"three-byte char with one byte kept dropped", "abc" + euro, 5, "abc", false},
        {"lone continuation byte at the limit", "abc\x80", 4, "abc", false},
        {"malformed run of continuations cut at the limit", "a\x80\x80\x80\x80\x80", 4, "a\x80\x80",
         false},
    };
    for (const auto& c : cases) {
        char buf[16];
        // Filled with a non-zero byte so that the terminator found below must come from the copy.
        std::memset(buf, 'Z', sizeof buf);
        bool whole = plat_text_copy(buf, c.cap, c.source);
        EXPECT_EQ(std::string(buf), c.expected) << c.name;
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(buf[std::strlen(buf)], '\0') << c.name;
    }
}

TEST(TextCopy, StoresNullSourceAsEmpty) {
    char buf[8] = "old";
    EXPECT_TRUE(plat_text_copy(buf, static_cast<const char*>(nullptr)));
    EXPECT_STREQ(buf, "");
}

// With cap 0 even a terminator would be out of bounds, so "old" survives. An empty source still
// counts as copied whole, since nothing of it was lost.
TEST(TextCopy, NoRoomStoresNothing) {
    char buf[4] = "old";
    EXPECT_FALSE(plat_text_copy(buf, 0, "abc"));
    EXPECT_TRUE(plat_text_copy(buf, 0, ""));
    EXPECT_STREQ(buf, "old");
    EXPECT_FALSE(plat_text_copy(nullptr, 4, "abc"));
}

} // namespace
