/*
 * Checks the conversions between UTF-8, UTF-16 and file system paths, both on strings alone and
 * through real file names. Refused input must leave the output as it was, which is why the outputs
 * start as "kept".
 */
#include "platform/utf.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/process.h"

namespace {

TEST(Utf, RoundTripsEveryPlane) {
    const char* texts[] = {"", "ascii", "caf\xc3\xa9", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88",
                           "\xf0\x9f\x8e\xae x"};
    for (const char* t : texts) {
        std::u16string w;
        std::string back;
        ASSERT_TRUE(plat_utf8_to_utf16(t, &w)) << t;
        ASSERT_TRUE(plat_utf16_to_utf8(w, &back)) << t;
        EXPECT_EQ(back, t);
    }
    std::u16string w;
    ASSERT_TRUE(plat_utf8_to_utf16("\xf0\x9f\x8e\xae", &w));
    // U+1F3AE less 0x10000 is 0xF3AE; its upper ten bits, 0x3C, go onto 0xD800 and its lower ten,
    // 0x3AE, onto 0xDC00.
    EXPECT_EQ(w, (std::u16string{0xD83C, 0xDFAE}));
}

TEST(Utf, RefusesMalformedText) {
    // In order: a cut-off sequence, two overlong forms of "/", an encoded surrogate, a value above
    // U+10FFFF, a byte that UTF-8 never uses and a stray continuation byte.
    const char* bad[] = {"\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                         "\xff", "a\x80"};
    for (const char* t : bad) {
        std::u16string w = u"kept";
        EXPECT_FALSE(plat_utf8_to_utf16(t, &w)) << t;
        EXPECT_EQ(w, u"kept");
    }
    std::string s = "kept";
    EXPECT_FALSE(plat_utf16_to_utf8(std::u16string{0xD800}, &s));
    EXPECT_FALSE(plat_utf16_to_utf8(std::u16string{0xDC00, 'a'}, &s));
    EXPECT_EQ(s, "kept");
}

TEST(Utf, CheckedPathRefusesTextNoFileCanBeNamedBy) {
    std::filesystem::path p = "kept";
    EXPECT_FALSE(plat_path_checked("bad\xff", &p));
    EXPECT_EQ(p, std::filesystem::path("kept"));
    ASSERT_TRUE(plat_path_checked("caf\xc3\xa9/x", &p));
    EXPECT_EQ(plat_path_utf8(p), "caf\xc3\xa9/x");
    EXPECT_TRUE(plat_utf8_valid(""));
    EXPECT_FALSE(plat_utf8_valid("\xc3"));
}

TEST(Utf, NonAsciiPathsRoundTripThroughTheFileSystem) {
    std::string tmp;
    ASSERT_TRUE(plat_temp_dir(&tmp));
    std::string dir = tmp + "/plat-utf-" + std::to_string(plat_process_id()) +
                      "-\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88";
    std::filesystem::create_directories(plat_path(dir));
    std::string file = dir + "/caf\xc3\xa9 \xf0\x9f\x8e\xae.txt";
    { std::ofstream(plat_path(file)) << "x"; }
    bool found = false;
    // Lists the folder instead of reopening the file, because a name garbled the same way on each
    // call would still open.
    for (auto& e : std::filesystem::directory_iterator(plat_path(dir)))
        found |= plat_path_utf8(e.path().filename()) == "caf\xc3\xa9 \xf0\x9f\x8e\xae.txt";
    EXPECT_TRUE(found);
    std::filesystem::remove_all(plat_path(dir));
}

} // namespace
