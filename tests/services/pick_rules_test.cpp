// The chooser rules shared by the desktop dialogs and the in-window browser.
#include <gtest/gtest.h>

#include <algorithm>

#include "launcher/services/pick_rules.h"

namespace {
using Patterns = std::vector<std::string>;

// Feeds tables of patterns, paths and names to the picker functions and compares each result with
// the one written beside it. The same pattern forms, an extension like "*.nds", a whole name, "*"
// and "*.*", pass through the filter text, the dialog filters, the extension re-check and the
// browser's match. The tables also pin down where these disagree: keys.bin as a pattern matches in
// the browser but is refused by the re-check.
TEST(PickRules, FilterTextListsEachPatternOnce) {
    struct Case {
        Patterns patterns;
        const char* label;
        const char* text;
    };
    // Patterns that differ only in case are listed once, so "*.nds" and "*.NDS" give a single
    // ".nds". A wildcard beside extensions adds the note about other filenames; alone, or with no
    // patterns, it reads "Any file".
    const Case cases[] = {
        {{"*.nds", "*.srl", "*.NDS"}, "DS ROM", "DS ROM (.nds, .srl)"},
        {{"*.bin", "*"}, "", ".bin (other filenames also shown)"},
        {{}, "", "Any file"},
        {{"*.*"}, "", "Any file"},
        {{"*.nds", "*.NDS", "*"}, "Game", "Game (.nds (other filenames also shown))"},
        {{"keys.bin", ""}, "", "keys.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picker_filter_text(c.label, c.patterns), c.text) << c.text;
}

TEST(PickRules, DialogFiltersNeverMixAnyFileWithExtensions) {
    struct Case {
        Patterns patterns;
        std::vector<std::pair<std::string, std::string>> filters; // name, pattern
    };
    // Extensions lose their "*." and are joined by semicolons. A wildcard beside them becomes a
    // second filter, but when nothing else is usable it takes the label itself: keys.bin has no
    // dialog form, so {"keys.bin", "*"} leaves just "L" with "*".
    const Case cases[] = {
        {{"*.bin", "*"}, {{"L", "bin"}, {"Any file", "*"}}},
        {{"*"}, {{"L", "*"}}},
        {{"*.*", "*"}, {{"L", "*"}}},
        {{"*.cue", "*.iso", "*.*"}, {{"L", "cue;iso"}, {"Any file", "*"}}},
        {{"*.nds", "*.srl"}, {{"L", "nds;srl"}}},
        {{"*.tar.gz"}, {{"L", "tar.gz"}}},
        // No SDL form: left to the re-check, never a refused filter.
        {{"keys.bin", "*.n+s", "*.", "", "*.a b"}, {}},
        {{"keys.bin", "*"}, {{"L", "*"}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const PickerDialogFilter& f : picker_dialog_filters("L", c.patterns))
            got.emplace_back(f.name, f.pattern);
        // An empty pattern list has no element 0, so the message must test for that first.
        EXPECT_EQ(got, c.filters) << (c.patterns.empty() ? "" : c.patterns[0]);
    }
}

TEST(PickRules, ExtensionRecheckComparesTheLastDotOnly) {
    struct Case {
        const char* path;
        Patterns patterns;
        bool ok;
    };
    // For a.tar.gz the compared part is "gz", which is not "tar.gz", so it is refused although the
    // dialog takes that pattern as a filter. A dot in a folder name, as in /g.d/file, is no
    // extension.
    const Case cases[] = {
        {"/g/Vantaris.NDS", {"*.nds"}, true}, {"C:\\games\\Vantaris.nds", {"*.NDS"}, true},
        {"/g/game.zip", {"*.nds"}, false},    {"/g/README", {"*.nds"}, false},
        {"/g/README", {"*.nds", "*"}, true},  {"/g/a.tar.gz", {"*.tar.gz"}, false},
        {"/g/keys.bin", {"keys.bin"}, false}, {"/g/anything", {}, true},
        {"/g.d/file", {"*.d"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picker_extension_accepted(c.path, c.patterns), c.ok) << c.path;
    EXPECT_EQ(picker_refusal_text({"*.nds"}),
              "This file type is not supported here.\nChoose a file with one of these extensions: "
              ".nds");
}

TEST(PickRules, BrowserMatchesSuffixesAndWholeNames) {
    struct Case {
        const char* path;
        Patterns patterns;
        bool ok;
    };
    // "?" is an ordinary character here, and "a*" does not match abc, so this is no general
    // wildcard matching. A pattern without "*." must equal the whole file name, which is why "my
    // keys.bin" fails. An empty pattern matches, though the filter text leaves it out.
    const Case cases[] = {
        {"/g/Vantaris.NDS", {"*.nds"}, true},
        {"/g/x.srl", {"*.nds"}, false},
        {"/g/noext", {"*.*"}, true},
        {"/g/noext", {""}, true},
        {"/g/KEYS.BIN", {"keys.bin"}, true},
        {"/g/my keys.bin", {"keys.bin"}, false},
        {"/g/a?c", {"a?c"}, true},
        {"/g/abc", {"a?c"}, false},
        {"/g/abc", {"a*"}, false},
        {"/g/anything", {}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(picker_matches(c.path, c.patterns), c.ok) << c.path;
}

TEST(PickRules, ListingPutsFoldersFirstThenFoldedNames) {
    // The labels are empty, so the order must come from the paths. Plain byte order would put
    // Alpha2 before ab and alpha; folding case puts it after both.
    std::vector<PickerEntry> e = {{"/d/beta", "", false},   {"/d/Zeta", "", true},
                                  {"/d/alpha", "", false},  {"/d/ab", "", false},
                                  {"/d/Alpha2", "", false}, {"/d/apps", "", true}};
    std::sort(e.begin(), e.end(), picker_entry_less);
    std::vector<std::string> order;
    for (const PickerEntry& x : e) order.push_back(x.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/d/apps", "/d/Zeta", "/d/ab", "/d/alpha",
                                               "/d/Alpha2", "/d/beta"}));
}

TEST(PickRules, DisplayTextReplacesWhatIsNotUtf8) {
    EXPECT_EQ(picker_display_text("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(picker_display_text("a\xE9z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(picker_display_text("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD"); // overlong '/'
    // ED A0 80 would encode the surrogate U+D800, which UTF-8 forbids. Each of the three bytes
    // gets its own replacement mark, as do the two bytes of the unfinished sequence at the end.
    EXPECT_EQ(picker_display_text("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(picker_display_text("\xF0\x9F\x8E\xAE"), "\xF0\x9F\x8E\xAE");
    EXPECT_EQ(picker_display_text("cut\xE2\x82"), "cut\xEF\xBF\xBD\xEF\xBF\xBD");
}
} // namespace
