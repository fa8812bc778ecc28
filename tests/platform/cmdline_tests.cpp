/*
 * Checks how arguments are quoted, joined into one command line and split again. Single arguments
 * are compared with fixed results, while the lists in kArgLists go through join and split and must
 * come back unchanged. On Windows the same lists are also split by CommandLineToArgvW, which has
 * to agree.
 */
#include "platform/cmdline.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include "platform/utf.h"
#endif

namespace {

struct QuoteCase {
    const char* arg;
    const char* quoted;
};
// Backslashes double only before a quote, including the closing one: two before an inner quote
// become five, four for the pair and one for the quote. Without a space, a trailing backslash
// stays single.
const QuoteCase kQuoteCases[] = {
    {"plain", "plain"},
    {"", "\"\""},
    {"two words", "\"two words\""},
    {"tab\there", "\"tab\there\""},
    {"say \"hi\"", "\"say \\\"hi\\\"\""},
    {"C:\\dir\\", "C:\\dir\\"},
    {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
    {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
    {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
};

TEST(Cmdline, QuotesOnlyWhenNeeded) {
    for (const auto& c : kQuoteCases) EXPECT_EQ(plat_cmdline_quote(c.arg), c.quoted) << c.arg;
}

TEST(Cmdline, AlwaysQuotedKeepsTrailingBackslashes) {
    EXPECT_EQ(plat_cmdline_quote_always("C:\\bios\\"), "\"C:\\bios\\\\\"");
    EXPECT_EQ(plat_cmdline_quote_always("x"), "\"x\"");
    EXPECT_EQ(plat_cmdline_quote_always(""), "\"\"");
}

// Each list starts with a program name free of quotes, since that position has no escapes.
const std::vector<std::vector<std::string>> kArgLists = {
    {"prog.exe", "a", "b c", ""},
    {"C:\\Program Files\\game\\gamehost.exe", "--rom", "C:\\Games\\V\\rom (1).nds", "--flag"},
    {"p", "\"", "\\", "\\\\", "a\\\"b", "trailing\\", "end \\\\"},
    {"p", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", "caf\xc3\xa9 cr\xc3\xa8me", "\xf0\x9f\x8e\xae"},
    {"p", "", "", "x"},
};

TEST(Cmdline, JoinThenSplitRoundTrips) {
    for (const auto& args : kArgLists) EXPECT_EQ(plat_cmdline_split(plat_cmdline_join(args)), args);
}

TEST(Cmdline, SplitsProgramNameWithoutEscapes) {
    // The first argument ends at the closing quote; backslashes in it are literal.
    auto v = plat_cmdline_split("\"C:\\a b\\\" rest");
    // Under the rules for later arguments the backslash would escape the quote and everything
    // would be one argument.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], "C:\\a b\\");
    EXPECT_EQ(v[1], "rest");
}

#ifdef _WIN32
TEST(Cmdline, SplitAgreesWithCommandLineToArgvW) {
    for (const auto& args : kArgLists) {
        std::string line = plat_cmdline_join(args);
        std::u16string w;
        ASSERT_TRUE(plat_utf8_to_utf16(line, &w));
        int n = 0;
        LPWSTR* argv = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(w.c_str()), &n);
        ASSERT_NE(argv, nullptr);
        std::vector<std::string> got;
        for (int i = 0; i < n; ++i) {
            std::string s;
            std::wstring wa(argv[i]);
            plat_utf16_to_utf8(std::u16string(wa.begin(), wa.end()), &s);
            got.push_back(s);
        }
        // Frees the array and its strings together, so they are copied first.
        LocalFree(argv);
        EXPECT_EQ(got, args) << line;
        EXPECT_EQ(plat_cmdline_split(line), got) << line;
    }
}
#endif

} // namespace
