// The menu model: sections and folders from paths, navigation, values and confirmations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"
#include "tests/runtime_menu/menu_fixture.h"

namespace {

// Checks how the menu turns item paths into sections and folders, how it moves between them, and
// how values, confirmations, texts and notices behave. A test builds a Menu from a list of items,
// enters a section, calls the model directly and compares the page, the handle's fields or the
// store. Entering a section comes first because page rows and value changes refer to the current
// page. The handle reads the items in place, so strings and arrays they point to have to outlive
// the Menu.
struct Menu {
    FakeStore store;
    std::vector<VortiqRuntimeUiItem> items;
    VortiqRuntimeUi* ui = nullptr;
    explicit Menu(std::vector<VortiqRuntimeUiItem> list, uint32_t nav = 0)
        : items(std::move(list)) {
        VortiqRuntimeUiConfig c = store.config(items.data(), items.size());
        c.navigation_flags = nav;
        ui = vortiq_runtime_ui_create(&c);
    }
    ~Menu() { vortiq_runtime_ui_destroy(ui); }
    // Turns the current page into comparable names, one for each row and in row order, such as
    // item:a or folder:Advanced, so one comparison covers both content and order.
    std::vector<std::string> page() const {
        std::vector<std::string> out;
        for (uint64_t i = 0; i < vortiq_runtime_ui_page_entry_count(ui); ++i)
            out.push_back(page_name(ui, i));
        return out;
    }
    std::string title() const {
        char t[256];
        vortiq_runtime_ui_page_title(ui, t, sizeof t);
        return t;
    }
};

using Names = std::vector<std::string>;

TEST(RuntimeMenuModel, RefusesConfigWithoutItems) {
    VortiqRuntimeUiItem item = make_item("a", "A", VORTIQ_RUNTIME_UI_TOGGLE);
    VortiqRuntimeUiConfig c{};
    EXPECT_EQ(vortiq_runtime_ui_create(nullptr), nullptr);
    // Walks through the ways a config can lack items: no config, nothing set, a pointer with a
    // count of 0, and a count of 1 with a null pointer.
    EXPECT_EQ(vortiq_runtime_ui_create(&c), nullptr);
    c.items = &item;
    EXPECT_EQ(vortiq_runtime_ui_create(&c), nullptr);
    c.item_count = 1;
    c.items = nullptr;
    EXPECT_EQ(vortiq_runtime_ui_create(&c), nullptr);
}

TEST(RuntimeMenuModel, SectionPrefixDoesNotSwallowLongerSectionName) {
    // A path belongs to a section when it equals its name or continues with a slash. Comparing the
    // bare prefix would pull Display2 into Display. The two items under Advanced also have to give
    // a single folder row.
    Menu m({make_item("a", "Display", 0), make_item("b", "Display/Advanced", 0),
            make_item("c", "Display/Advanced", 0), make_item("d", "Display2", 0)});
    ASSERT_EQ(m.ui->section_count, 2u);
    EXPECT_STREQ(m.ui->section_names[0], "Display");
    EXPECT_STREQ(m.ui->section_names[1], "Display2");
    vortiq_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ(m.page(), (Names{"item:a", "folder:Advanced"}));
    vortiq_runtime_ui_enter_section(m.ui, 1);
    EXPECT_EQ(m.page(), (Names{"item:d"}));
}

TEST(RuntimeMenuModel, InvalidPathsAreListedNowhere) {
    // A leading slash, a doubled slash and a trailing slash each leave an empty path part. Such
    // items create no section and appear on no page, so Audio becomes section 0.
    Menu m({make_item("a", "/Display", 0), make_item("b", "Display//X", 0),
            make_item("c", "Display/", 0), make_item("d", "Audio", 0)});
    ASSERT_EQ(m.ui->section_count, 1u);
    EXPECT_STREQ(m.ui->section_names[0], "Audio");
    vortiq_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ(m.page(), (Names{"item:d"}));
}

TEST(RuntimeMenuModel, EmptyPathLivesInSettingsButSectionQueriesSkipIt) {
    // An empty and a null path both fall back to Settings on the page, which therefore shows three
    // rows. The section queries compare the path as written, so they count only c and return it at
    // index 0.
    Menu m({make_item("a", "", 0), make_item("b", nullptr, 0), make_item("c", "Settings", 0)});
    ASSERT_EQ(m.ui->section_count, 1u);
    EXPECT_STREQ(m.ui->section_names[0], "Settings");
    vortiq_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ(m.page(), (Names{"item:a", "item:b", "item:c"}));
    EXPECT_EQ(vortiq_runtime_ui_section_item_count(m.ui, 0), 1u);
    EXPECT_EQ(vortiq_runtime_ui_section_item(m.ui, 0, 0), &m.items[2]);
    EXPECT_EQ(vortiq_runtime_ui_section_item(m.ui, 0, 1), nullptr);
    EXPECT_EQ(vortiq_runtime_ui_section_item_count(m.ui, 5), 0u);
}

TEST(RuntimeMenuModel, FoldersAreListedOnceWhereTheirFirstItemStands) {
    // Item a puts F first and d, also below F, adds nothing new. Item c sits two levels down, so
    // the page of S shows just its first folder, G.
    Menu m({make_item("a", "S/F", 0), make_item("b", "S", 0), make_item("c", "S/G/H", 0),
            make_item("d", "S/F/X", 0)});
    vortiq_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ(m.page(), (Names{"folder:F", "item:b", "folder:G"}));
    ASSERT_EQ(vortiq_runtime_ui_enter_folder(m.ui, 0), 1);
    EXPECT_EQ(m.page(), (Names{"item:a", "folder:X"}));
    // Row 0 inside F is item a, so the call is refused and the page stays.
    EXPECT_EQ(vortiq_runtime_ui_enter_folder(m.ui, 0), 0) << "an item is not a folder";
}

// The renderer takes a page's rows a batch per walk: every start and length gives the entries
// one at a time would, cut at the page's end.
TEST(RuntimeMenuModel, PageEntriesInOneWalkMatchThoseOneByOne) {
    Menu m({make_item("a", "S/F", 0), make_item("b", "S", 0), make_item("c", "S/G/H", 0),
            make_item("d", "S/F/X", 0), make_item("e", "S", 0), make_item("f", "T", 0)});
    vortiq_runtime_ui_enter_section(m.ui, 0);
    // Passing kCountEntries makes the walk count the page instead of stopping at an index: F, b, G
    // and e make 4. Item d repeats F and f belongs to T.
    const uint64_t count = page_walk(m.ui, kCountEntries, nullptr);
    ASSERT_EQ(count, 4u);
    // Both loops run to one past the count, which covers starts at and beyond the end, empty
    // requests and requests longer than the page. The largest request is 5, within the batch of 8.
    for (uint64_t first = 0; first <= count + 1; ++first) {
        for (uint64_t want = 0; want <= count + 1; ++want) {
            PageEntry batch[8];
            const uint64_t got = page_entries(m.ui, first, want, batch);
            // Starts past the end are handled first because count - first is unsigned and would
            // wrap. For a start of 3 and a request of 5, one entry is left, so 1 is expected.
            ASSERT_EQ(got, first >= count ? 0 : std::min(want, count - first))
                << first << " " << want;
            for (uint64_t k = 0; k < got; ++k) {
                PageEntry one{};
                ASSERT_EQ(page_walk(m.ui, first + k, &one), 1u);
                EXPECT_EQ(batch[k].item, one.item);
                EXPECT_EQ(batch[k].folder, one.folder);
                EXPECT_EQ(batch[k].folder_len, one.folder_len);
            }
        }
    }
}

// The page the items' paths make for the handle's section and folder, worked out from
// scratch: each item on the page, each folder below it once, where its first item stands.
Names page_from_paths(const Menu& m) {
    Names out;
    if (m.ui->current_section >= m.ui->section_count) return out;
    std::string prefix = m.ui->section_names[m.ui->current_section];
    if (m.ui->folder_path[0]) prefix += std::string("/") + m.ui->folder_path;
    for (const VortiqRuntimeUiItem& item : m.items) {
        // The fallback also guarantees a path of at least one character, which the checks of its
        // first and last character below need.
        std::string path = item.path && *item.path ? item.path : "Settings";
        if (path[0] == '/' || path.back() == '/' || path.find("//") != std::string::npos) continue;
        if (path == prefix) {
            out.push_back(std::string("item:") + item.key);
        } else if (path.rfind(prefix + "/", 0) == 0) {
            std::string rest = path.substr(prefix.size() + 1);
            // For prefix S and path S/F/X the rest is F/X, and cutting at the slash gives F. A
            // rest without a slash is taken whole.
            std::string name = "folder:" + rest.substr(0, rest.find('/'));
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
    }
    return out;
}

// The model keeps the page it worked out until the section or folder moves: after every call
// that moves them, its answers are still those the paths give.
TEST(RuntimeMenuModel, PageFollowsEveryMoveBetweenSectionsAndFolders) {
    // The sections are S, T and Settings, numbered 0 to 2 in order of first appearance. S and T
    // both have a folder F, so a page remembered by folder path alone would give the wrong rows;
    // item i has an invalid path and must never show up.
    Menu m({make_item("a", "S/F", 0), make_item("b", "S", 0), make_item("c", "S/G/H", 0),
            make_item("d", "S/F/X", 0), make_item("e", "T", 0), make_item("f", "T/F", 0),
            make_item("g", nullptr, 0), make_item("h", "S/F/X/Y", 0), make_item("i", "S//Z", 0)});
    // The lambdas capture nothing, so they convert to plain function pointers and the steps can
    // sit in a table.
    struct Step {
        const char* what;
        void (*run)(VortiqRuntimeUi*);
    };
    // The steps run on one handle and build on each other. The menu has to be opened first, since
    // a closed one would ignore the back, down and accept inputs further on. The folder rows are
    // those of the page the step before left: X is row 1 of F, behind item a.
    const Step steps[] = {
        {"open", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_open(ui); }},
        {"enter S", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_enter_section(ui, 0); }},
        {"folder F", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_enter_folder(ui, 0); }},
        {"folder X", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_enter_folder(ui, 1); }},
        {"leave X", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_leave_folder(ui); }},
        {"open section T", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_open_section(ui, "T"); }},
        {"folder F of T", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_enter_folder(ui, 1); }},
        {"back",
         [](VortiqRuntimeUi* ui) {
             vortiq_runtime_ui_handle_input(ui, VORTIQ_RUNTIME_UI_BACK, 1, 0);
         }},
        {"leave section", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_leave_section(ui); }},
        {"down, accept",
         [](VortiqRuntimeUi* ui) {
             // The section list is still on T here, so down moves to Settings and accept enters
             // it.
             vortiq_runtime_ui_handle_input(ui, VORTIQ_RUNTIME_UI_DOWN, 1, 0);
             vortiq_runtime_ui_handle_input(ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
         }},
        {"enter S, folder F",
         [](VortiqRuntimeUi* ui) {
             vortiq_runtime_ui_enter_section(ui, 0);
             vortiq_runtime_ui_enter_folder(ui, 0);
         }},
        {"close", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_close(ui); }},
        {"enter Settings", [](VortiqRuntimeUi* ui) { vortiq_runtime_ui_enter_section(ui, 2); }},
    };
    for (const Step& step : steps) {
        step.run(m.ui);
        // The comparison reads the page after each single move, which gives the model a page to
        // remember and makes the next move prove that it was dropped.
        EXPECT_EQ(m.page(), page_from_paths(m)) << "after " << step.what;
    }
}

TEST(RuntimeMenuModel, RefusesNinthFolderLevelAndRestoresRowsOnLeave) {
    std::string deep = "S/1/2/3/4/5/6/7/8/9";
    Menu m({make_item("x", "S", 0), make_item("a", deep.c_str(), 0)});
    vortiq_runtime_ui_enter_section(m.ui, 0);
    // In S the folder stands on row 1 behind item x; in the deeper pages the next folder is the
    // sole entry, on row 0.
    uint64_t row = 1;
    for (int level = 0; level < 8; ++level) {
        ASSERT_EQ(vortiq_runtime_ui_enter_folder(m.ui, row), 1) << level;
        row = 0;
    }
    EXPECT_EQ(m.ui->folder_depth, 8);
    // Eight levels are the limit. The refused ninth must leave the depth and path as they were,
    // which the following checks and the walk back out depend on.
    EXPECT_EQ(vortiq_runtime_ui_enter_folder(m.ui, 0), 0);
    EXPECT_STREQ(m.ui->folder_path, "1/2/3/4/5/6/7/8");
    for (int level = 0; level < 7; ++level) ASSERT_EQ(vortiq_runtime_ui_leave_folder(m.ui), 1);
    EXPECT_STREQ(m.ui->folder_path, "1");
    EXPECT_EQ(vortiq_runtime_ui_leave_folder(m.ui), 1);
    EXPECT_EQ(m.ui->selected_row, 1u) << "the folder's row in the section page";
    // At the section's own page there is no folder left to leave, and the call says so by
    // returning 0.
    EXPECT_EQ(vortiq_runtime_ui_leave_folder(m.ui), 0);
}

TEST(RuntimeMenuModel, RefusesFolderPathPastItsLimit) {
    // One name of 120 characters fits, but two joined by a slash make 241 and are refused. The
    // path has to stay whole instead of being cut, since a cut path would name a folder that does
    // not exist.
    std::string long_name(120, 'f');
    std::string path = "S/" + long_name + "/" + long_name;
    Menu m({make_item("a", path.c_str(), 0)});
    vortiq_runtime_ui_enter_section(m.ui, 0);
    ASSERT_EQ(vortiq_runtime_ui_enter_folder(m.ui, 0), 1);
    EXPECT_EQ(vortiq_runtime_ui_enter_folder(m.ui, 0), 0);
    EXPECT_EQ(m.ui->folder_depth, 1);
    EXPECT_EQ(std::string(m.ui->folder_path), long_name);
}

TEST(RuntimeMenuModel, PageTitleJoinsFoldersWithArrows) {
    Menu m({make_item("a", "Display/Advanced/Colour", 0)});
    vortiq_runtime_ui_enter_section(m.ui, 0);
    EXPECT_EQ(m.title(), "Display");
    vortiq_runtime_ui_enter_folder(m.ui, 0);
    vortiq_runtime_ui_enter_folder(m.ui, 0);
    EXPECT_EQ(m.title(), "Display > Advanced > Colour");
    // Eight bytes take four characters: after Disp four bytes are left, and a fifth character
    // would leave three.
    char small[8];
    vortiq_runtime_ui_page_title(m.ui, small, sizeof small);
    EXPECT_STREQ(small, "Disp") << "a character only while its end leaves four bytes";
}

// One change to a single item with key k. The start value goes into the store before the change,
// and comparing it with the expected one also tells whether a change notice is due.
struct AdjustCase {
    const char* name;
    VortiqRuntimeUiItem item;
    int32_t start;
    int direction;
    int32_t expected;
};

// The values have gaps, so a step by index, from 2 to 5, cannot be mistaken for adding 1. The
// labels below match them by position.
const int32_t kValues[] = {0, 2, 5};
const char* const kLabels[] = {"Zero", "Two", "Five"};

// With a value list the list decides the steps. Without one the values run upwards from min, for
// count entries if a count is given and otherwise up to max.
VortiqRuntimeUiItem choice(const int32_t* values, uint64_t count, int32_t min, int32_t max) {
    VortiqRuntimeUiItem item = make_item("k", "S", VORTIQ_RUNTIME_UI_CHOICE, min, max);
    item.choice_values = values;
    item.choice_count = count;
    return item;
}

TEST(RuntimeMenuModel, AdjustsValuesWithWrapAndClamp) {
    // In lists, 3 is not among 0, 2, 5 and counts as index 0, so forward gives 2 and backward
    // wraps to 5. Four counted values from 10 end at 13, and the max of 99 plays no part. Starting
    // at 0 in the range 5 to 7, the offset is -5, a step makes it -4, and wrapping over three
    // values gives 2, so 7. With min 10 and max 5, the upper limit is applied last and wins.
    const AdjustCase cases[] = {
        {"toggle flips forward", make_item("k", "S", 0), 0, 1, 1},
        {"toggle flips backward too", make_item("k", "S", 0), 1, -1, 0},
        {"missing value in list assumes index 0 forward", choice(kValues, 3, 0, 5), 3, 1, 2},
        {"missing value in list assumes index 0 backward", choice(kValues, 3, 0, 5), 3, -1, 5},
        {"value list wraps forward", choice(kValues, 3, 0, 5), 5, 1, 0},
        {"range choice wraps forward", choice(nullptr, 0, 1, 3), 3, 1, 1},
        {"range choice wraps backward", choice(nullptr, 0, 1, 3), 1, -1, 3},
        {"counted choice without list", choice(nullptr, 4, 10, 99), 13, 1, 10},
        {"choice below its range lands inside", choice(nullptr, 0, 5, 7), 0, 1, 7},
        {"integer raised to max", make_item("k", "S", 1, 0, 100, 5), 98, 1, 100},
        {"integer at max stays", make_item("k", "S", 1, 0, 100, 5), 100, 1, 100},
        {"integer lowered to min", make_item("k", "S", 1, 0, 100, 5), 3, -1, 0},
        {"step below one counts as one", make_item("k", "S", 1, 0, 10, -4), 4, 1, 5},
        {"max below min gives max", make_item("k", "S", 1, 10, 5, 1), 7, 1, 5},
        {"unknown type acts as integer", make_item("k", "S", 42, 0, 9, 2), 4, -1, 2},
        {"no overflow at the top", make_item("k", "S", 1, 0, INT32_MAX, 10), INT32_MAX - 1, 1,
         INT32_MAX},
    };
    for (const AdjustCase& c : cases) {
        Menu m({c.item});
        m.store.values["k"] = c.start;
        vortiq_runtime_ui_enter_section(m.ui, 0);
        vortiq_runtime_ui_adjust_current(m.ui, c.direction, 0, 0);
        EXPECT_EQ(m.store.values["k"], c.expected) << c.name;
        // A step that ends on the same value, such as raising 100 at a max of 100, must not send a
        // notice.
        EXPECT_EQ(m.store.changed, c.start != c.expected ? 1 : 0) << c.name;
    }
}

TEST(RuntimeMenuModel, RepeatDoesNotFlipToggle) {
    Menu m({make_item("k", "S", 0)});
    m.store.values["k"] = 0;
    vortiq_runtime_ui_enter_section(m.ui, 0);
    // The last argument marks a held key. A toggle ignores it, as holding the key would make the
    // value flicker, while integers do step on repeats.
    vortiq_runtime_ui_adjust_current(m.ui, 1, 0, 1);
    EXPECT_EQ(m.store.values["k"], 0);
}

TEST(RuntimeMenuModel, UnreadableValueIsNotChanged) {
    Menu m({make_item("k", "S", 1, 0, 10)});
    vortiq_runtime_ui_enter_section(m.ui, 0);
    vortiq_runtime_ui_adjust_current(m.ui, 1, 0, 0);
    // Looking the key up with count avoids creating it. An entry here would mean that the menu
    // wrote a value it had never been able to read.
    EXPECT_EQ(m.store.values.count("k"), 0u);
}

// When readable is false the key is left out of the store, so the read fails and the value column
// is not used.
struct ValueCase {
    const char* name;
    VortiqRuntimeUiItem item;
    bool readable;
    int32_t value;
    const char* text;
};

TEST(RuntimeMenuModel, ValueTexts) {
    // Here the labels go with the value list: 5 is found at index 2 and shows Five, while 3 is not
    // in the list and shows a question mark.
    VortiqRuntimeUiItem labelled = choice(kValues, 3, 0, 5);
    labelled.choice_labels = kLabels;
    // Without a value list the label index is the value less min, so 2 with a min of 1 gives index
    // 1, Two. The value 0 falls below the range and 4 gives index 3, past the three labels.
    VortiqRuntimeUiItem by_index = choice(nullptr, 3, 1, 3);
    by_index.choice_labels = kLabels;
    // A toggle reads On for any value but 0, as the 7 shows. An action shows its arrow without
    // needing a readable value.
    const ValueCase cases[] = {
        {"toggle on", make_item("k", "S", 0), true, 7, "On"},
        {"toggle off", make_item("k", "S", 0), true, 0, "Off"},
        {"unreadable", make_item("k", "S", 0), false, 0, "?"},
        {"action", make_item("k", "S", 3), false, 0, ">"},
        {"integer", make_item("k", "S", 1, -10, 10), true, -4, "-4"},
        {"choice by value", labelled, true, 5, "Five"},
        {"choice value missing", labelled, true, 3, "?"},
        {"choice by index", by_index, true, 2, "Two"},
        {"choice below min", by_index, true, 0, "?"},
        {"choice past count", by_index, true, 4, "?"},
        {"choice without labels", choice(nullptr, 0, 0, 9), true, 6, "6"},
    };
    for (const ValueCase& c : cases) {
        Menu m({c.item});
        if (c.readable) m.store.values["k"] = c.value;
        vortiq_runtime_ui_enter_section(m.ui, 0);
        VortiqRuntimeUiRow row;
        ASSERT_EQ(vortiq_runtime_ui_view_row(m.ui, 0, &row), 1);
        EXPECT_STREQ(row.value, c.text) << c.name;
    }
}

TEST(RuntimeMenuModel, WindowScaleDisabledWhileFullscreen) {
    // The rule goes by these two keys: window scale is disabled while the fullscreen item reads as
    // other than 0. A fullscreen value that cannot be read counts as off.
    Menu m({make_item("display.fullscreen", "Display", 2, 0, 2),
            make_item("display.window_scale", "Display", 1, 1, 8)});
    const VortiqRuntimeUiItem* scale = &m.items[1];
    EXPECT_EQ(vortiq_runtime_ui_item_enabled(m.ui, scale), 1) << "fullscreen unreadable";
    m.store.values["display.fullscreen"] = 1;
    EXPECT_EQ(vortiq_runtime_ui_item_enabled(m.ui, scale), 0);
    m.store.values["display.fullscreen"] = 0;
    EXPECT_EQ(vortiq_runtime_ui_item_enabled(m.ui, scale), 1);
    // Fullscreen is 0 at this point, so the result comes from the store alone; either source is
    // enough to disable the item.
    m.store.disabled["display.window_scale"] = 1;
    EXPECT_EQ(vortiq_runtime_ui_item_enabled(m.ui, scale), 0);
    EXPECT_EQ(vortiq_runtime_ui_item_enabled(m.ui, nullptr), 1);
}

TEST(RuntimeMenuModel, DisabledItemIsNotChanged) {
    Menu m({make_item("k", "S", 0)});
    m.store.values["k"] = 0;
    m.store.disabled["k"] = 1;
    vortiq_runtime_ui_enter_section(m.ui, 0);
    // The value is readable and would flip to 1, so only the disabled state can be what holds it
    // at 0.
    vortiq_runtime_ui_adjust_current(m.ui, 1, 1, 0);
    EXPECT_EQ(m.store.values["k"], 0);
}

TEST(RuntimeMenuModel, ConfirmMatchesItemsByKey) {
    Menu m({make_item("same", "S", 3), make_item("same", "S", 3), make_item(nullptr, "S", 3),
            make_item("", "S", 3)});
    // The first call records the item and returns 0, with a default prompt because none was given.
    // The second comes with a different item that has the same key and is accepted as the
    // confirmation.
    EXPECT_EQ(vortiq_runtime_ui_confirm(m.ui, &m.items[0], nullptr), 0);
    EXPECT_STREQ(m.ui->status, "Press again to confirm");
    EXPECT_EQ(m.ui->status_frames, 180);
    EXPECT_EQ(vortiq_runtime_ui_confirm(m.ui, &m.items[1], "x"), 1);
    // The empty key differs from the one before, so this call asks again instead of confirming.
    EXPECT_EQ(vortiq_runtime_ui_confirm(m.ui, &m.items[2], "x"), 0);
    EXPECT_EQ(vortiq_runtime_ui_confirm(m.ui, &m.items[3], "x"), 1)
        << "a null key compares as empty";
    EXPECT_EQ(vortiq_runtime_ui_confirm(m.ui, nullptr, "x"), 0);
}

TEST(RuntimeMenuModel, ClosingCancelsPendingConfirmation) {
    Menu m({make_item("a", "S", 3)});
    vortiq_runtime_ui_open(m.ui);
    vortiq_runtime_ui_confirm(m.ui, &m.items[0], "Sure?");
    // The pending confirmation must go together with its prompt. Otherwise a single press after
    // reopening would run an action whose warning is no longer on screen, so the last call here
    // has to ask again.
    vortiq_runtime_ui_close(m.ui);
    EXPECT_STREQ(m.ui->status, "");
    EXPECT_EQ(m.ui->status_frames, 0);
    EXPECT_EQ(vortiq_runtime_ui_confirm(m.ui, &m.items[0], "Sure?"), 0);
}

TEST(RuntimeMenuModel, OpenAndCloseNotifyEachTransitionOnce) {
    Menu m({make_item("a", "S", 0)});
    vortiq_runtime_ui_open(m.ui);
    vortiq_runtime_ui_open(m.ui);
    vortiq_runtime_ui_close(m.ui);
    vortiq_runtime_ui_close(m.ui);
    // Opening a section also opens a closed menu, which accounts for the third event. The failed
    // lookup after it leaves the menu inside S.
    EXPECT_EQ(vortiq_runtime_ui_open_section(m.ui, "S"), 1);
    EXPECT_EQ(vortiq_runtime_ui_open_section(m.ui, "s"), 0) << "names compare with case";
    EXPECT_EQ(m.ui->in_section, 1);
    EXPECT_EQ(m.store.open_events, (std::vector<int>{1, 0, 1}));
    vortiq_runtime_ui_destroy(m.ui);
    // The handle is gone, so the destructor must be given null, which destroy ignores, and not the
    // same pointer a second time.
    m.ui = nullptr;
    EXPECT_EQ(m.store.open_events, (std::vector<int>{1, 0, 1, 0}))
        << "destroying an open menu closes it";
}

TEST(RuntimeMenuModel, TextItemEditsAndCommits) {
    Menu m({make_item("name", "S", 4)});
    m.store.texts["name"] = "Ada";
    vortiq_runtime_ui_open_section(m.ui, "S");
    EXPECT_EQ(vortiq_runtime_ui_wants_text_input(m.ui), 0);
    // This call starts editing: the menu asks for text input from then on, and the edit buffer
    // begins with the stored text, not empty.
    vortiq_runtime_ui_adjust_current(m.ui, 1, 1, 0);
    EXPECT_EQ(vortiq_runtime_ui_wants_text_input(m.ui), 1);
    EXPECT_STREQ(m.ui->edit, "Ada");
    // The commit takes its text from the argument, not from the edit buffer, so Grace is stored
    // although Ada was being edited.
    EXPECT_EQ(vortiq_runtime_ui_commit_text(m.ui, &m.items[0], "Grace"), 1);
    EXPECT_EQ(m.store.texts["name"], "Grace");
    EXPECT_STREQ(m.ui->status, "Saved");
    EXPECT_EQ(m.ui->status_frames, 90);
    EXPECT_EQ(m.store.changed, 1);
    EXPECT_EQ(vortiq_runtime_ui_commit_text(m.ui, &m.items[0], nullptr), 0);
    // Four bytes hold three characters and the terminator.
    char text[4];
    vortiq_runtime_ui_current_text(m.ui, &m.items[0], text, sizeof text);
    EXPECT_STREQ(text, "Gra") << "cut to the buffer";
}

TEST(RuntimeMenuModel, CutsStatusAndToastTexts) {
    Menu m({make_item("a", "S", 0)});
    // Longer than any of the three limits: 47 characters are kept for the status, 95 for the toast
    // title and 319 for its body.
    std::string long_text(400, 'x');
    vortiq_runtime_ui_set_status(m.ui, long_text.c_str());
    EXPECT_EQ(std::string(m.ui->status).size(), 47u);
    EXPECT_EQ(m.ui->status_frames, 180);
    vortiq_runtime_ui_set_status(m.ui, nullptr);
    EXPECT_EQ(m.ui->status_frames, 0);
    EXPECT_EQ(vortiq_runtime_ui_toast_visible(m.ui), 0);
    vortiq_runtime_ui_set_toast(m.ui, long_text.c_str(), long_text.c_str());
    EXPECT_EQ(std::string(m.ui->toast_title).size(), 95u);
    EXPECT_EQ(std::string(m.ui->toast_body).size(), 319u);
    EXPECT_EQ(vortiq_runtime_ui_toast_visible(m.ui), 1);
    // A toast needs some text to be visible, so a null title with an empty body hides it again.
    vortiq_runtime_ui_set_toast(m.ui, nullptr, "");
    EXPECT_EQ(vortiq_runtime_ui_toast_visible(m.ui), 0);
}

TEST(RuntimeMenuModel, BackdropIsKeptInUnitRange) {
    Menu m({make_item("a", "S", 0)});
    // The default is 150 / 255, which a float cannot hold exactly, hence the tolerant comparison;
    // the clamped ends 0 and 1 are exact.
    EXPECT_FLOAT_EQ(m.ui->dim, 0.5882353f);
    vortiq_runtime_ui_set_backdrop(m.ui, -2.0f, 3.0f);
    EXPECT_EQ(m.ui->dim, 0.0f);
    EXPECT_EQ(m.ui->opacity, 1.0f);
}

TEST(RuntimeMenuModel, NullHandlesDoNothing) {
    EXPECT_EQ(vortiq_runtime_ui_is_open(nullptr), 0);
    EXPECT_EQ(vortiq_runtime_ui_open_section(nullptr, "S"), 0);
    EXPECT_EQ(vortiq_runtime_ui_page_entry_count(nullptr), 0u);
    EXPECT_EQ(vortiq_runtime_ui_enter_folder(nullptr, 0), 0);
    EXPECT_EQ(vortiq_runtime_ui_leave_folder(nullptr), 0);
    EXPECT_EQ(vortiq_runtime_ui_handle_input(nullptr, 0, 1, 0), 0);
    EXPECT_EQ(vortiq_runtime_ui_handle_pointer(nullptr, 10, 10, 0, 0, 1), 0);
    // Starting with a non-empty string shows that the title call writes an empty one even without
    // a handle, so a caller can print the buffer in either case.
    char t[8] = "x";
    vortiq_runtime_ui_page_title(nullptr, t, sizeof t);
    EXPECT_STREQ(t, "");
    // These three return nothing, so passing means getting through them without a crash.
    vortiq_runtime_ui_destroy(nullptr);
    vortiq_runtime_ui_open(nullptr);
    vortiq_runtime_ui_close(nullptr);
}

} // namespace
