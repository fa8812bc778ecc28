// The Mods view's decisions as tables: integer values, steps and snapping, slider decimals,
// binding entries, the feature list's order, search and selection, the preset label, file-type
// texts, author links, link schemes and folder addresses.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"
#include "platform/text_copy.h"
#include "tests/mods/fake_mod_provider.h"

namespace {

// Builds an integer option from its text and bounds. The rest stays zero, so slider and
// display_scale are off until a test sets them, and minimum above maximum is passed on as it is.
VortiqLauncherCModOption int_option(const char* value, int64_t lo, int64_t hi, int64_t step) {
    VortiqLauncherCModOption o{};
    plat_text_copy(o.value, value);
    o.kind = VORTIQ_MOD_OPTION_INT;
    o.minimum = lo;
    o.maximum = hi;
    o.step = step;
    return o;
}

TEST(ModIntegers, ValueReadsWholeDecimalsAndHoldsTheBounds) {
    struct Case {
        const char* value;
        int64_t lo, hi, expected;
    };
    // Text that is not a whole decimal number gives the minimum, while a number outside the bounds
    // is held to the nearer one: "12abc" gives 3, not 12, but "500" gives 100. The two INT64 rows
    // show that the extreme values themselves still parse and are not taken for overflow.
    const Case cases[] = {
        {"37", 0, 100, 37},
        {"-5", 0, 100, 0},
        {"500", 0, 100, 100},
        {"12abc", 3, 100, 3}, // not a whole number: the minimum
        {"", 3, 100, 3},
        {" 12", 3, 100, 3},                  // leading blank is not a decimal
        {"99999999999999999999", 3, 100, 3}, // overflows: the minimum
        {"-9223372036854775808", INT64_MIN, 0, INT64_MIN},
        {"9223372036854775807", 0, INT64_MAX, INT64_MAX},
        {"50", 10, 5, 10}, // a maximum below the minimum counts as it
    };
    for (const Case& c : cases)
        EXPECT_EQ(mod_integer_value(int_option(c.value, c.lo, c.hi, 1)), c.expected) << c.value;
    // A step of zero or less counts as 1, so later arithmetic can divide by it and a press of a
    // step button still moves the value.
    EXPECT_EQ(mod_integer_step(int_option("0", 0, 1, 0)), 1);
    EXPECT_EQ(mod_integer_step(int_option("0", 0, 1, -4)), 1);
    EXPECT_EQ(mod_integer_step(int_option("0", 0, 1, 7)), 7);
}

TEST(ModIntegers, SnapAndStepNeverOverflow) {
    struct Snap {
        int64_t value, lo, hi, step, expected;
    };
    // Snapping rounds down to a grid that starts at the minimum, not at zero: 7 with minimum 3 and
    // step 5 lies between 3 and 8, so it becomes 3. From INT64_MIN to INT64_MAX the distance is
    // 2^64 - 1, which no int64_t holds. With step 10 its remainder is 5, and with step INT64_MAX
    // it is 1, hence the two results just below INT64_MAX.
    const Snap snaps[] = {
        {45, 0, 100, 10, 40},
        {37, 0, 100, 10, 30},
        {100, 0, 100, 10, 100},
        {7, 3, 100, 5, 3},
        {-7, -10, 10, 4, -10},
        {INT64_MAX, INT64_MIN, INT64_MAX, 10,
         INT64_MAX - 5}, // 2^64 - 1 steps of 10 from the minimum
        {INT64_MAX, INT64_MIN, INT64_MAX, INT64_MAX, INT64_MAX - 1},
        {5, 0, 100, 0, 5},
    };
    for (const Snap& c : snaps)
        EXPECT_EQ(mod_integer_snap(c.value, c.lo, c.hi, c.step), c.expected) << c.value;

    struct Add {
        int64_t value;
        int steps;
        int64_t step, lo, hi, expected;
    };
    // Adding moves by steps times step and then holds the bounds, without snapping: 37 plus one
    // step of 10 is 47, and 95 plus 10 stops at 100. The INT64 rows would overflow in a plain
    // addition and must end at the bound instead. In the last row step 0 counts as 1, so one step
    // down from 0 gives -1.
    const Add adds[] = {
        {37, 1, 10, 0, 100, 47},
        {95, 1, 10, 0, 100, 100},
        {INT64_MAX - 1, 1, INT64_MAX, INT64_MIN, INT64_MAX, INT64_MAX},
        {INT64_MIN + 1, -1, INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN},
        {0, -1, 0, -5, 5, -1},
    };
    for (const Add& c : adds)
        EXPECT_EQ(mod_integer_add(c.value, c.steps, c.step, c.lo, c.hi), c.expected) << c.value;
}

TEST(ModIntegers, ScaleDecimalsAndWidgets) {
    // Each expected count equals the number of digits in scale / 2, so it changes at 20, 200 and
    // 2000 and not at the powers of ten: 199 / 2 is 99, two digits, and 200 / 2 is 100, three
    // digits.
    const std::pair<uint64_t, int> decimals[] = {{2, 1},    {19, 1},   {20, 2},
                                                 {100, 2},  {199, 2},  {200, 3},
                                                 {1999, 3}, {2000, 4}, {UINT64_MAX, 19}};
    for (auto [scale, n] : decimals) EXPECT_EQ(mod_scale_decimals(scale), n) << scale;

    // One option is changed step by step, so each check depends on the lines before it. The flag
    // alone turns the same 20 to 180 option into the audio buffer widget. The slider flag is then
    // still set when the maximum grows too large, which shows that the range overrides it and the
    // plain input comes back.
    VortiqLauncherCModOption o = int_option("20", 20, 180, 5);
    EXPECT_EQ(mod_integer_widget(o, true), ModIntegerWidget::audio_buffer);
    EXPECT_EQ(mod_integer_widget(o, false), ModIntegerWidget::input);
    o.slider = 1;
    EXPECT_EQ(mod_integer_widget(o, false), ModIntegerWidget::slider);
    o.maximum = INT64_MAX; // beyond what the slider takes
    EXPECT_EQ(mod_integer_widget(o, false), ModIntegerWidget::input);
    o.maximum = 1000;
    o.display_scale = 100;
    EXPECT_EQ(mod_integer_widget(o, false), ModIntegerWidget::scaled_slider);
    o.maximum = int64_t{1} << 53; // past exact doubles
    EXPECT_EQ(mod_integer_widget(o, false), ModIntegerWidget::input);
}

// Stands in for the platform's key names. Code 4 has a name and the other codes give an empty
// string, which is what makes a label fall back to the raw entry text.
const char* key_name(int code) { return code == 4 ? "A" : ""; }

TEST(ModBindings, SplitLabelAndJoin) {
    struct Case {
        const char* value;
        const char* labels[3];
        const char* joined;
    };
    // Splitting fills three entries whatever the text holds: absent ones read as "none" and show
    // "Add...", and a fourth, as in "a,b,c,d", is dropped. An empty value joins back as "none",
    // not as an empty string. Rows with a null joined text check the labels only.
    const Case cases[] = {
        {"key:4,none,mouse:1", {"A", "Add...", "Left mouse"}, "key:4,none,mouse:1"},
        {"key:4", {"A", "Add...", "Add..."}, "key:4"},
        {"", {"Add...", "Add...", "Add..."}, "none"},
        {"key:600", {"key:600", "Add...", "Add..."}, "key:600"}, // out of range: raw text
        {"key:5", {"key:5", "Add...", "Add..."}, "key:5"},       // no name: raw text
        {"wheel:up,wheel:down,mouse:5", {"Wheel up", "Wheel down", "Mouse X2"}, nullptr},
        {"mouse:6,mouse:0,pad:1", {"mouse:6", "mouse:0", "pad:1"}, nullptr},
        {"a,b,c,d", {"a", "b", "c"}, "a,b,c"},
    };
    for (const Case& c : cases) {
        ModBindingEntries e = mod_binding_split(c.value);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mod_binding_label(e[static_cast<size_t>(i)], key_name), c.labels[i])
                << c.value << " entry " << i;
        if (c.joined) {
            EXPECT_EQ(mod_binding_join(e), c.joined) << c.value;
        }
    }
    // Joining drops only the "none" entries at the end. With the third entry cleared,
    // "key:4,none,none" shrinks to "key:4", but in "none,none,key:9" the leading ones must stay,
    // or key:9 would move from the third entry to the first.
    ModBindingEntries e = mod_binding_split("key:4,none,mouse:1");
    e[2] = "none"; // clearing the third entry
    EXPECT_EQ(mod_binding_join(e), "key:4");
    e = mod_binding_split("none,none,key:9");
    EXPECT_EQ(mod_binding_join(e), "none,none,key:9");
}

// Fills only the fields the order looks at. The shared default package makes two items tie there,
// so a case can reach the comparison by id.
ModFeatureListItem item(int index, const char* category, const char* id, const char* name,
                        const char* package = "p") {
    ModFeatureListItem it{};
    it.index = index;
    plat_text_copy(it.feature.category, category);
    plat_text_copy(it.feature.id, id);
    plat_text_copy(it.feature.name, name);
    plat_text_copy(it.feature.package_id, package);
    return it;
}

TEST(ModFeatureOrder, AdvancedLastDebugServerLastInItsCategory) {
    struct Case {
        const char* why;
        ModFeatureListItem a, b;
        bool a_first;
    };
    // The keys apply in this order: category with Advanced last, debug-server last within its
    // category, name, package, id. Each row is set up so that a later key or plain byte order
    // would give the opposite answer. For example, debug-server is named "A" against "Z" and still
    // comes second.
    const Case cases[] = {
        {"Advanced after a later category", item(0, "Zoom", "z", "Z"),
         item(1, "Advanced", "a", "A"), true},
        {"categories in byte order", item(0, "Audio", "x", "X"), item(1, "Video", "a", "A"), true},
        {"debug-server after its neighbours", item(0, "Tools", "debug-server", "A"),
         item(1, "Tools", "zz", "Z"), false},
        {"then by name", item(0, "", "b", "Alpha"), item(1, "", "a", "Beta"), true},
        {"then by package", item(0, "", "a", "Same", "p2"), item(1, "", "a", "Same", "p1"), false},
        {"then by id", item(0, "", "b", "Same"), item(1, "", "a", "Same"), false},
    };
    for (const Case& c : cases) {
        // Both directions are checked because a sort needs a strict order: if both calls returned
        // true for one pair, std::sort would have undefined behaviour.
        EXPECT_EQ(mod_feature_less(c.a, c.b), c.a_first) << c.why;
        EXPECT_EQ(mod_feature_less(c.b, c.a), !c.a_first) << c.why;
    }
}

TEST(ModFeatureList, ListingSearchAndSelection) {
    mods_test::FakeModProvider fake;
    fake.fill_catalog();
    const VortiqLauncherCModProvider* p = &fake.table;
    // Listed: controls, fog, inputs, debug-server (osd is switched from inputs, the concealed
    // one is hidden, the runtime settings belong to the settings pages).
    ModFeatureList all = mod_feature_list(p, "", 0);
    EXPECT_EQ(all.listed, 4);
    // This has to be an ASSERT, since the lines below index shown and would read past its end if
    // the list came out shorter.
    ASSERT_EQ(all.shown.size(), 4u);
    EXPECT_STREQ(all.shown[0].feature.id, "inputs");         // "" sorts first
    EXPECT_STREQ(all.shown[1].feature.id, "zenko-controls"); // Controls
    EXPECT_STREQ(all.shown[2].feature.id, "debug-server");   // last of Controls
    EXPECT_STREQ(all.shown[3].feature.id, "fog");            // Advanced
    EXPECT_TRUE(all.selection_listed);

    struct Case {
        const char* search;
        size_t shown;
    };
    // Queries match without regard to case and also reach text other than the feature's name, such
    // as the package id, where one query finds two features. The "%s" in a query is matched as
    // plain characters and not treated as a format.
    const Case cases[] = {{"exp", 1},
                          {"EXPERIMENTAL", 1},
                          {"developer", 1},
                          {"camera", 1},
                          {"vantaris.extras", 2},
                          {"needs %s", 1},
                          {"nothing like it", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(mod_feature_list(p, c.search, 0).shown.size(), c.shown) << c.search;

    // Selection fix-up: kept when listed; else the first shown; else the first listed.
    EXPECT_EQ(mod_feature_selection(all, 0), 0);
    // Index 40 is past the end of the catalog. With nothing filtered out the selection falls to
    // shown[0], which is catalog index 2. When the search hides everything, it falls to the first
    // listed feature in catalog order, index 0. The two fallbacks use different orders, so they
    // must not be merged.
    ModFeatureList past_end = mod_feature_list(p, "", 40);
    EXPECT_EQ(mod_feature_selection(past_end, 40), 2); // "inputs", first in sorted order
    ModFeatureList hidden = mod_feature_list(p, "nothing like it", 40);
    EXPECT_EQ(mod_feature_selection(hidden, 40), 0); // first listed in catalog order
    // With an empty catalog the selection is 0 although no feature has that index, so the number
    // alone does not prove that there is something to draw.
    mods_test::FakeModProvider empty;
    EXPECT_EQ(mod_feature_selection(mod_feature_list(&empty.table, "", 5), 5), 0);
}

TEST(ModFeatureList, ConcealedFeaturesFollowTheProviderRule) {
    mods_test::FakeModProvider fake;
    fake.fill_catalog();
    fake.features[4].feature.enabled = 1;                      // the concealed one
    EXPECT_EQ(mod_feature_list(&fake.table, "", 0).listed, 4); // hidden by the provider
    // A concealed feature is listed only when it is enabled and the provider's hide_concealed is
    // zero. The counts 4, 5, 4 follow from changing one of the two conditions at a time.
    fake.table.hide_concealed = 0;
    EXPECT_EQ(mod_feature_list(&fake.table, "", 0).listed, 5); // enabled and not hidden
    fake.features[4].feature.enabled = 0;
    EXPECT_EQ(mod_feature_list(&fake.table, "", 0).listed, 4); // disabled: never listed
}

TEST(ModPresets, LabelIsTheCurrentPresetsOrCustom) {
    VortiqLauncherCModPreset a{}, b{};
    plat_text_copy(a.id, "a");
    plat_text_copy(a.label, "First");
    plat_text_copy(b.id, "b");
    plat_text_copy(b.label, "Second");
    EXPECT_EQ(mod_preset_label("b", {a, b}), "Second");
    EXPECT_EQ(mod_preset_label("zzz", {a, b}), "Custom");
    // A null current id is accepted and gives "Custom", the same as an id that no preset has.
    EXPECT_EQ(mod_preset_label(nullptr, {a, b}), "Custom");
    EXPECT_EQ(mod_preset_label("a", {}), "Custom");
}

TEST(ModFiles, FileTypesText) {
    struct Case {
        const char* patterns;
        const char* text;
    };
    // Empty fields are skipped, a leading "*" is cut from "*.ext", and repeats that differ only in
    // case keep their first spelling. A bare "*" or "*.*" is not listed but adds the note about
    // other filenames, so "*.nds,*.NDS,*" becomes ".nds" plus the note. With no other pattern left
    // the text is "Any file".
    const Case cases[] = {
        {"*.nds,*.NDS,*", ".nds (other filenames also shown)"},
        {"", "Any file"},
        {"*", "Any file"},
        {",,*.png,,*.jpg", ".png, .jpg"},
        {"readme.txt,*.*", "readme.txt (other filenames also shown)"},
        {"*.a,*.A,*.b", ".a, .b"},
    };
    for (const Case& c : cases) EXPECT_EQ(mod_file_types_text(c.patterns), c.text) << c.patterns;
    EXPECT_EQ(mod_split_patterns("*.a,,*.b,").size(), 2u);
}

TEST(ModAuthor, LinksInTextOrderWhateverTheirListOrder) {
    // The array is zeroed, so the third link, which gets only a name, has an empty address. Its
    // name "and" does occur in the text, so a match by name alone would wrongly cut the run " and
    // " apart.
    VortiqLauncherCModAuthorLink links[3]{};
    plat_text_copy(links[0].name, "Bo");
    plat_text_copy(links[0].url, "https://bo.example/");
    plat_text_copy(links[1].name, "Ana");
    plat_text_copy(links[1].url, "https://ana.example/");
    plat_text_copy(links[2].name, "and");
    // no address: never a link
    std::vector<ModAuthorRun> runs = mod_author_runs("Ana and Bo, with help", links, 3);
    ASSERT_EQ(runs.size(), 4u);
    // Runs follow the text while link is an index into the caller's array, so "Ana" comes first
    // but carries 1. Plain text carries -1, and the runs put together give back the whole text.
    EXPECT_EQ(runs[0].text, "Ana");
    EXPECT_EQ(runs[0].link, 1);
    EXPECT_EQ(runs[1].text, " and ");
    EXPECT_EQ(runs[1].link, -1);
    EXPECT_EQ(runs[2].text, "Bo");
    EXPECT_EQ(runs[2].link, 0);
    EXPECT_EQ(runs[3].text, ", with help");
    EXPECT_EQ(mod_author_runs("Solo", nullptr, 0).size(), 1u);
}

TEST(ModLinks, OnlyHttpAndHttpsOpen) {
    // Only the two web schemes pass, in either case, and whatever is not recognised is refused.
    // The address is not trimmed, so a leading blank is enough to refuse it, and null is refused
    // like an empty string.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"", false},
        {nullptr, false},
        {" https://x", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(mod_link_openable(url), ok) << (url ? url : "null");
}

TEST(ModOptionLayout, ShortLabelsShareWideRows) {
    struct Case {
        float avail, label;
        bool same_line;
        float width;
    };
    // Label and control share a line only if the row is at least 490 wide and the label at most
    // 240: 490 with 240 passes, while 489 or 241 alone moves the control below. The control is 230
    // wide, shrinks to the available width when that is less, and never goes below 1, as the row
    // with no space shows.
    const Case cases[] = {
        {600, 100, true, 230},  {490, 240, true, 230}, {489, 100, false, 230},
        {600, 241, false, 230}, {100, 10, false, 100}, {0, 10, false, 1},
    };
    for (const Case& c : cases) {
        ModControlLayout l = mod_control_layout(c.avail, c.label);
        EXPECT_EQ(l.same_line, c.same_line) << c.avail << " " << c.label;
        EXPECT_FLOAT_EQ(l.width, c.width) << c.avail << " " << c.label;
    }
}

TEST(FolderLinks, AddressesArePercentEncoded) {
    struct Case {
        const char* path;
        const char* url;
    };
#ifdef _WIN32
    // On Windows both slash directions separate folders. A network path puts its server in the
    // host position, so it has two slashes after "file:" where a drive path has three. The drive's
    // colon stays, but one later in the path becomes %3A.
    const Case cases[] = {
        {"C:\\Games\\My Mods", "file:///C:/Games/My%20Mods"},
        {"C:/Games/./x/../Mods", "file:///C:/Games/Mods"},
        {"\\\\server\\share\\mods", "file://server/share/mods"},
        {"//server/share", "file://server/share"},
        {"D:\\caf\xC3\xA9", "file:///D:/caf%C3%A9"},
        {"C:\\a:b", "file:///C:/a%3Ab"},
    };
#else
    // Elsewhere a backslash is an ordinary filename character and is encoded as %5C instead of
    // becoming a slash. "." and ".." are resolved from the text alone, and a relative path gets a
    // leading slash. Characters outside ASCII are encoded byte by byte, so the two UTF-8 bytes of
    // the accented letter give %C3%A9.
    const Case cases[] = {
        {"/home/ana/My Mods", "file:///home/ana/My%20Mods"},
        {"/home/./ana/../bo", "file:///home/bo"},
        {"/srv/caf\xC3\xA9", "file:///srv/caf%C3%A9"},
        {"/srv/a:b", "file:///srv/a%3Ab"},
        {"/srv/back\\slash", "file:///srv/back%5Cslash"},
        {"relative/dir", "file:///relative/dir"},
    };
#endif
    for (const Case& c : cases) EXPECT_EQ(launcher_directory_path_url(c.path), c.url) << c.path;
}

TEST(FolderLinks, ExistingFoldersOnly) {
    std::string url, error;
    EXPECT_FALSE(launcher_directory_url("", &url, &error));
    EXPECT_EQ(error, "No folder selected.");
    EXPECT_FALSE(launcher_directory_url(nullptr, &url, &error));
    // These bytes can never start valid UTF-8. Only the beginning of the message is compared,
    // because the rest carries the detail of the failure.
    EXPECT_FALSE(launcher_directory_url("\xFF\xFE", &url, &error));
    EXPECT_EQ(error.rfind("Invalid folder path: ", 0), 0u);
    // The folder name has blanks so that the real lookup also shows the encoding. The folder must
    // exist for the first call and be gone for the second, which is why it is removed between
    // them.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vtr mods link test";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(launcher_directory_url(dir.string().c_str(), &url, &error)) << error;
    EXPECT_EQ(url.rfind("file:", 0), 0u);
    EXPECT_NE(url.find("vtr%20mods%20link%20test"), std::string::npos) << url;
    std::filesystem::remove(dir);
    EXPECT_FALSE(launcher_directory_url(dir.string().c_str(), &url, &error));
    EXPECT_EQ(error, "The selected folder does not exist.");
    // The string still held the address from the successful call, so this shows that a failure
    // clears it and a caller cannot go on with the previous folder.
    EXPECT_TRUE(url.empty());
}

} // namespace
