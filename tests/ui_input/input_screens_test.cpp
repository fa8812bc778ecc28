// The input screens: the hotkey panel's rules, the binding table's shape, cells and Auto Map
// steps as tables, and every screen drawn headless over host configurations.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "launcher/api/peripheral.h"
#include "launcher/input/bindings.h"
#include "launcher/input/capture.h"
#include "launcher/input/kb_adapters.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/input/input.h"
#include "platform/env.h"
#include "tests/support/fake_host_controls.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/screen_frame_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// A model on a profile, with what a test sets in its configuration.
struct Host {
    // settings and config are members rather than locals of init(), so the addresses handed to
    // launcher_model_init stay valid until the destructor has released the model.
    VortiqLauncherCSettings settings{};
    VortiqLauncherCConfig config{};
    LauncherModel model{};
    // Set by init() alone. A Host whose init() was not called has no initialised model, and the
    // destructor must not release one.
    bool live = false;
    explicit Host(const char* label) {
        config.title = "Test";
        // The pointer is stored, not the characters, so the label has to outlive the Host. The
        // tests pass string literals or entries of constant tables.
        config.platform_label = label;
    }
    // An empty label leaves the model without a profile.
    LauncherModel* init() {
        // Tests fill config and settings before this call, so the model starts from the finished
        // configuration. State that belongs to the model itself, such as hotkey texts or a pad
        // instance, is set on the returned pointer afterwards.
        launcher_model_init(&model, &settings, &config, "");
        live = true;
        // Done after init, so that whatever profile init picked for an empty label is overridden
        // and the code under test meets a null profile.
        if (!config.platform_label[0]) model.profile = nullptr;
        return &model;
    }
    ~Host() {
        if (live) launcher_model_release(&model);
    }
};

// Bit n of the mask stands for hotkey n. 0x3800 is bits 11, 12 and 13, which the solar flag adds,
// and 0x1E7 is bits 0, 1, 2, 5, 6, 7 and 8, so the 3DO case leaves out hotkeys 3 and 4. Bits 16
// and 20 are checked as a pair, because their case sets both host flags at once.
TEST(HotkeyRules, EnabledSet) {
    struct Case {
        const char* label;
        bool solar, open_launcher, screenshot;
        uint32_t mask;
    };
    const Case cases[] = {
        {"", false, false, false, 0x7FF}, // no profile: 0..10
        {"NINTENDO DS", false, false, false, 0},
        {"NINTENDO DS", true, false, false, 0x3800},
        {"NINTENDO DS", false, true, true, (1u << 16) | (1u << 20)},
        {"3DO", false, false, false, 0x1E7},
    };
    for (const Case& c : cases) {
        Host h(c.label);
        // The three flags come from the host's configuration, while the low bits follow the
        // profile. With the flags off, the DS case enables nothing at all.
        h.config.solar_offered = c.solar;
        h.config.open_launcher_hotkey = c.open_launcher;
        h.config.screenshot_hotkey = c.screenshot;
        EXPECT_EQ(hotkeys_enabled_mask(h.init()), c.mask) << c.label;
    }
}

// The cases fit one column for each 280 of width, held between 1 and 3: 279 gives 1, 839 is still
// short of three columns and gives 2, and 4000 stays at 3. Zero and negative widths, as a squeezed
// window may report, still give one column, so a caller can divide by the result.
TEST(HotkeyRules, ColumnsFromTheWidth) {
    const std::pair<float, int> cases[] = {{-5, 1},  {0, 1},   {200, 1}, {279, 1},
                                           {560, 2}, {839, 2}, {900, 3}, {4000, 3}};
    for (auto [width, columns] : cases) EXPECT_EQ(hotkeys_columns(width), columns) << width;
}

// hotkey_conflict returns the index of another enabled hotkey with the same text, or -1. Sharing
// is reported from both ends: 0 answers 3 and 3 answers 0.
TEST(HotkeyRules, SharedChordsNameEachOther) {
    Host h("");
    LauncherModel* m = h.init();
    // The texts are written over what init left there, so the test controls the compared strings
    // without going through a real capture or a settings file.
    std::strcpy(m->texts.hotkey_text[0], "F11");
    std::strcpy(m->texts.hotkey_text[3], "F11");
    std::strcpy(m->texts.hotkey_text[4], "Tab");
    std::strcpy(m->texts.hotkey_text[15], "Tab"); // not enabled without a profile flag
    // Two hotkeys with the placeholder text are equal as strings, yet they share no key. Without a
    // special case for this text, all unbound hotkeys would be shown as clashing.
    std::strcpy(m->texts.hotkey_text[5], "(unbound)");
    std::strcpy(m->texts.hotkey_text[6], "(unbound)");
    // Without a profile the mask is 0x7FF, so hotkey 15 is outside it. That is why hotkey 4
    // reports no conflict although both read Tab.
    const uint32_t enabled = hotkeys_enabled_mask(m);
    EXPECT_EQ(hotkey_conflict(m, enabled, 0), 3);
    EXPECT_EQ(hotkey_conflict(m, enabled, 3), 0);
    EXPECT_EQ(hotkey_conflict(m, enabled, 4), -1);
    EXPECT_EQ(hotkey_conflict(m, enabled, 5), -1);
    EXPECT_EQ(hotkey_conflict(m, enabled, 7), -1); // empty
    // Index 21 lies outside the enabled mask, so it has no conflict to name.
    EXPECT_EQ(hotkey_conflict(m, enabled, 21), -1);
}

// The plan turns flags, slot counts and widths into the table's geometry. The expected widths add
// up as label + buttons + spacing: 70 + 160 + 16 = 246 with one slot, and 70 + 2 * 118 + 22 = 328
// with two. In DsGamepad the widest label of 80 takes 100 instead of 70, which gives 276.
TEST(BindingTable, Shape) {
    struct Case {
        const char* name;
        BindingTableInput in;
        // keyboard_header and pads are separate results, and both can be false, as in the DS
        // keyboard case.
        bool keyboard_header, pads;
        // A second slot of either kind narrows the buttons from 160 to 118. The two GBA cases
        // differ in their first flag alone: with it set, the second pad slot goes away and the
        // wide button returns.
        int key_slots, pad_slots;
        float button, column;
        // Without a usable layout, columns is the available width divided by the column width,
        // rounded down and held between 1 and 4. So 1000 / 246 gives 4, 245 / 246 would give 0 and
        // becomes 1, and 2000 / 246 would give 8 and becomes 4.
        int columns, count;
    };
    const int32_t order[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Three columns of four rows cover the 12 buttons exactly, so this layout is taken and sets 3
    // columns even at a width of 200, where the width rule would give 1.
    const BindingOrder grid{order, 3, 4};
    // Three by three covers 9 cells, not 12. Such a layout is ignored as a whole and the width
    // rule applies, since following it would leave three buttons without a cell.
    const BindingOrder mismatch{order, 3, 3};
    // Label width 70 unless the widest label needs more.
    const Case cases[] = {
        {"DsKeyboard",
         {true, 0, false, false, false, 12, {}, 30, 1000},
         false,
         false,
         1,
         1,
         160,
         246,
         4,
         12},
        {"DsNarrow",
         {true, 0, false, false, false, 12, {}, 30, 245},
         false,
         false,
         1,
         1,
         160,
         246,
         1,
         12},
        {"DsGamepad",
         {true, 0, false, true, false, 12, {}, 80, 500},
         false,
         true,
         1,
         1,
         160,
         276,
         1,
         12},
        {"NoPadFlagKeyboardOnly",
         {false, 1, false, true, false, 12, {}, 30, 600},
         true,
         false,
         1,
         1,
         160,
         246,
         2,
         12},
        {"TwoKeySlots",
         {false, 2, false, false, false, 24, {}, 30, 1000},
         true,
         false,
         2,
         1,
         118,
         328,
         3,
         24},
        {"GbaTwoPadSlots",
         {false, 1, true, true, true, 10, {}, 30, 700},
         false,
         true,
         1,
         2,
         118,
         328,
         2,
         10},
        {"GbaHostOwnedOnePadSlot",
         {true, 1, true, true, true, 10, {}, 30, 700},
         false,
         true,
         1,
         1,
         160,
         246,
         2,
         10},
        {"LayoutUsed",
         {false, 1, true, false, false, 12, grid, 30, 200},
         false,
         false,
         1,
         1,
         160,
         246,
         3,
         12},
        {"LayoutNotMatchingIgnored",
         {false, 1, true, false, false, 12, mismatch, 30, 2000},
         false,
         false,
         1,
         1,
         160,
         246,
         4,
         12},
        {"NoButtons",
         {true, 1, false, false, false, 0, {}, 0, 600},
         false,
         false,
         1,
         1,
         160,
         246,
         2,
         0},
    };
    // The case name is added to each message because the expectations do not stop the loop, so one
    // run reports the failures of several cases.
    for (const Case& c : cases) {
        const BindingTablePlan p = binding_table_plan(c.in);
        EXPECT_EQ(p.keyboard_header, c.keyboard_header) << c.name;
        EXPECT_EQ(p.pads, c.pads) << c.name;
        EXPECT_EQ(p.key_slots, c.key_slots) << c.name;
        EXPECT_EQ(p.pad_slots, c.pad_slots) << c.name;
        EXPECT_FLOAT_EQ(p.button_width, c.button) << c.name;
        EXPECT_FLOAT_EQ(p.column_width, c.column) << c.name;
        EXPECT_EQ(p.columns, c.columns) << c.name;
        EXPECT_EQ(p.count, c.count) << c.name;
    }
}

TEST(BindingTable, LayoutCellsReadTheOrderColumnByColumn) {
    // N64-like: 3 columns of 6; order lists column 0 first.
    int32_t order[18];
    // The values start at 100 so that a button read from the order cannot be mistaken for a cell
    // index returned unchanged.
    for (int i = 0; i < 18; ++i) order[i] = 100 + i;
    const BindingOrder layout{order, 3, 6};
    BindingTableInput in{};
    // The available width stays 0 here. The plan is still ordered, because a matching layout does
    // not depend on the width.
    in.buttons = 18;
    in.layout = layout;
    const BindingTablePlan plan = binding_table_plan(in);
    // An assertion rather than an expectation: the checks below read through the order and mean
    // nothing if the layout was rejected.
    ASSERT_TRUE(plan.ordered);
    // With 6 rows, the cell at row r and column c reads order[c * 6 + r]. Cell 5 is row 1, column
    // 2, so it reads order[13], which is 113.
    const int row0[3] = {100, 106, 112}, row1[3] = {101, 107, 113};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(binding_cell_button(plan, layout, c), row0[c]);
        EXPECT_EQ(binding_cell_button(plan, layout, 3 + c), row1[c]);
    }
    EXPECT_EQ(binding_cell_button(plan, layout, 17), 117);
    // Auto Map takes its index straight into the order, without the row and column exchange. It
    // therefore finishes one column before it starts the next, while the cells are drawn row by
    // row.
    for (int x = 0; x < 18; ++x) EXPECT_EQ(automap_button(plan, layout, x), 100 + x);
    // Without a layout both mappings return the index itself, so drawing and Auto Map follow the
    // profile's own button numbering.
    in.layout = {};
    const BindingTablePlan plain = binding_table_plan(in);
    EXPECT_EQ(binding_cell_button(plain, {}, 5), 5);
    EXPECT_EQ(automap_button(plain, {}, 5), 5);
}

// The N64 and SNES tables follow their designed grids: cells read row by row show the order
// column by column, and Auto Map walks the order as listed.
TEST(BindingTable, ProfileGridsOrderCellsAndAutoMap) {
    struct Case {
        const char* label;
        int columns;
        // Both lists are compared as labels, not indices, so the case also checks that the order's
        // entries are right for the profile. On the N64 cell 1 is order entry 6, D-Pad Up, while
        // Auto Map's second step is order entry 1, Stick Down.
        std::vector<std::string> cells, automap;
    };
    const Case cases[] = {
        {"NINTENDO 64",
         3,
         {"Stick Up", "D-Pad Up", "C-Up", "Stick Down", "D-Pad Down", "C-Down", "Stick Left",
          "D-Pad Left", "C-Left", "Stick Right", "D-Pad Right", "C-Right", "A", "Z", "L", "B",
          "Start", "R"},
         {"Stick Up", "Stick Down", "Stick Left", "Stick Right", "A", "B", "D-Pad Up", "D-Pad Down",
          "D-Pad Left", "D-Pad Right", "Z", "Start", "C-Up", "C-Down", "C-Left", "C-Right", "L",
          "R"}},
        {"SUPER NINTENDO",
         3,
         {"Up", "A", "L", "Down", "B", "R", "Left", "X", "Start", "Right", "Y", "Select"},
         {"Up", "Down", "Left", "Right", "A", "B", "X", "Y", "L", "R", "Start", "Select"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Host h(c.label);
        LauncherModel* m = h.init();
        BindingTableInput in{};
        in.key_slots = 1;
        // The count has to equal columns times rows of the profile's grid, 18 for the N64 and 12
        // for the SNES. A profile whose button count changes without its grid falls back to the
        // width rule and fails the assertion below.
        in.buttons = launcher_model_active_button_count(m, 0);
        in.layout = binding_order_of(m->profile);
        // At this width the width rule would reach its limit of 4 columns, so an answer of 3 can
        // come only from the grid.
        in.available_width = 5000; // the grid, not the width, sets the columns
        const BindingTablePlan plan = binding_table_plan(in);
        ASSERT_TRUE(plan.ordered);
        EXPECT_EQ(plan.columns, c.columns);
        std::vector<std::string> cells, automap;
        // One walk fills both lists from the same index k: k is a cell for the first and a step
        // for the second. Equal lengths follow from sharing plan.count.
        for (int k = 0; k < plan.count; ++k) {
            cells.push_back(
                launcher_model_button_label(m, binding_cell_button(plan, in.layout, k)));
            automap.push_back(launcher_model_button_label(m, automap_button(plan, in.layout, k)));
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(automap, c.automap);
    }
    // Consoles without a designed grid keep the width rule.
    Host h("SEGA GENESIS");
    EXPECT_EQ(binding_order_of(h.init()->profile).order, nullptr);
    // A null profile gives an empty order, so callers may pass the model's profile without
    // checking it first.
    EXPECT_EQ(binding_order_of(nullptr).order, nullptr);
}

// automap_step is a pure decision on one frame's state: it says what to do and which step to store
// next. A step of -1 means that Auto Map is not running. The cases also fix the order of the
// tests, as Escape stops the run even while a capture is active.
TEST(BindingTable, AutomapSteps) {
    struct Case {
        const char* name;
        AutomapFrame f;
        AutomapAct act;
        // step is the value to keep for the next frame and cell is the binding to capture now.
        // Starting from step 4, the result captures cell 4 and stores 5, so the stored step is one
        // ahead of the running capture. At step 12 of 12 nothing is left and the run ends.
        int step, cell;
    };
    //                 step player shown esc  capt  pads  known rest  count
    const Case cases[] = {
        {"Idle", {-1, -1, 0, false, false, false, false, true, 12}, AutomapAct::none, -1, 0},
        {"OtherPlayerWaits",
         {3, 1, 0, false, false, false, false, true, 12},
         AutomapAct::none,
         3,
         0},
        {"EscapeStops", {3, 0, 0, true, true, false, false, true, 12}, AutomapAct::stop, -1, 0},
        {"CaptureRunning", {3, 0, 0, false, true, false, false, true, 12}, AutomapAct::none, 3, 0},
        {"FirstKey", {0, 0, 0, false, false, false, false, true, 12}, AutomapAct::begin_key, 1, 0},
        {"NextPad", {4, 0, 0, false, false, true, true, true, 12}, AutomapAct::begin_pad, 5, 4},
        {"PadHeldWaits", {4, 0, 0, false, false, true, true, false, 12}, AutomapAct::wait, 4, 0},
        {"HeldPadWithoutPadsDoesNotWait",
         {4, 0, 0, false, false, false, true, false, 12},
         AutomapAct::begin_key,
         5,
         4},
        {"UnknownPadDoesNotWait",
         {4, 0, 0, false, false, true, false, false, 12},
         AutomapAct::begin_pad,
         5,
         4},
        {"AllDoneStops", {12, 0, 0, false, false, false, false, true, 12}, AutomapAct::stop, -1, 0},
        {"ZeroBindingsStop",
         {0, 0, 0, false, false, false, false, true, 0},
         AutomapAct::stop,
         -1,
         0},
    };
    for (const Case& c : cases) {
        const AutomapStep s = automap_step(c.f);
        EXPECT_EQ(s.act, c.act) << c.name;
        EXPECT_EQ(s.step, c.step) << c.name;
        // cell has a meaning only when a capture begins. The other rows carry a filler 0, so
        // comparing it would test a value that callers do not use.
        if (c.act == AutomapAct::begin_key || c.act == AutomapAct::begin_pad) {
            EXPECT_EQ(s.cell, c.cell) << c.name;
        }
    }
}

// Result 0 joins the action text and the profile name, and the other codes give fixed sentences.
// Codes outside the known range, such as -3 and 42, share the general read or write failure of
// code 6, so a new code still produces a readable note.
TEST(KbProfileRows, NotesOfEachResult) {
    const std::pair<int, const char*> cases[] = {
        {0, "Profile saved: Racing"},
        {1, "Not a profile name."},
        {2, "Default is built in. It cannot be replaced, renamed or deleted."},
        {3, "A profile of that name exists."},
        {4, "That profile is no longer in the folder."},
        {5, "That file holds no keys; keys unchanged."},
        {6, "The profile could not be read or written."},
        {-3, "The profile could not be read or written."},
        {42, "The profile could not be read or written."},
    };
    // The same action text and name go in for every code, which shows that the failure notes do
    // not pick them up.
    for (auto [code, text] : cases)
        EXPECT_EQ(kb_profile_note_text(code, "Profile saved", "Racing"), text) << code;
}

// The cases settle which verdict wins when several apply. An empty name is reported as empty
// although its check result is 1, and a reserved name stays reserved although it also conflicts
// and replacing is allowed.
TEST(KbProfileRows, NameVerdicts) {
    struct Case {
        const char* name;
        int check;
        // conflict says that another profile already has the name, and allow decides what that
        // means: with it the dialog may offer to replace, without it the name is refused. Without
        // a conflict allow changes nothing.
        bool empty, conflict, allow;
        KbNameVerdict verdict;
    };
    const Case cases[] = {
        {"Empty", 1, true, false, true, KbNameVerdict::empty},
        {"DefaultInAnyCase", 2, false, true, true, KbNameVerdict::reserved},
        {"NotAName", 1, false, false, true, KbNameVerdict::invalid},
        {"SaveOverAnExistingOneIsOffered", 0, false, true, true, KbNameVerdict::exists_ok},
        {"RenameOntoAnotherIsRefused", 0, false, true, false, KbNameVerdict::exists_refused},
        {"Fresh", 0, false, false, false, KbNameVerdict::ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kb_profile_name_verdict(c.check, c.empty, c.conflict, c.allow), c.verdict)
            << c.name;
}

// After a refresh the old selection is kept only if it is still listed and belongs to the same
// player. Otherwise the profile in use is taken, and with none in use, Default.
TEST(KbProfileRows, SelectionAfterARefresh) {
    const VuiKbpName names[3] = {"Default", "Racing", "Left Hand"};
    struct Case {
        const char* name;
        // The match ignores case but the listed spelling is what comes out, so "racing" becomes
        // "Racing" and later comparisons or file names use the real one. Null is accepted as no
        // selection.
        const char* selected;
        bool same_player;
        const char* in_use;
        const char* result;
    };
    const Case cases[] = {
        {"ListedSpellingWins", "racing", true, "", "Racing"},
        {"OtherPlayerTakesTheKeysInUse", "Racing", false, "Left Hand", "Left Hand"},
        {"GoneTakesTheKeysInUse", "Deleted", true, "Left Hand", "Left Hand"},
        {"NothingInUseIsDefault", "Deleted", true, "", "Default"},
        {"NoSelection", nullptr, true, nullptr, "Default"},
    };
    for (const Case& c : cases) {
        // The result is written into the caller's buffer, with its size passed along.
        char out[33];
        kb_profile_selection(names, 3, c.selected, c.same_player, c.in_use, out, sizeof out);
        EXPECT_STREQ(out, c.result) << c.name;
    }
    EXPECT_TRUE(kb_profile_same_name("DEFAULT", "default"));
    // Names are compared over their whole length, so a common beginning is not enough.
    EXPECT_FALSE(kb_profile_same_name("Default", "Defaults"));
    EXPECT_FALSE(kb_profile_same_name(nullptr, "x"));
}

// The input card is shown only when it would have something in it. A plain DS host offers no
// option and gets no card, and offering the virtual stylus brings it in.
TEST(InputCard, AvailableWhereAHostOffersAnOption) {
    {
        Host h("NINTENDO DS");
        EXPECT_FALSE(avail_input(h.init()));
    }
    {
        Host h("NINTENDO DS");
        // This has to be set before init(), which is why the two situations use separate Host
        // objects instead of changing one model.
        h.config.virtual_stylus_offered = 1;
        EXPECT_TRUE(avail_input(h.init()));
    }
    EXPECT_FALSE(avail_input(nullptr));
}

// The current tab is clamped into the list and the step then wraps around its ends. With 4 tabs, 1
// + 10 = 11 wraps to 3, so the whole step counts and not just its sign.
TEST(TabRows, SelectionClampsAndWraps) {
    struct Case {
        // A strip holds at most 8 tabs: of 9, index 8 clamps to 7, and one step on from 7 returns
        // to 0. A count of zero or less gives 0 instead of a division by zero.
        int count, current, step, want;
    } cases[] = {
        {3, 1, 0, 1}, {3, 7, 0, 2}, {3, -4, 0, 0}, {3, 2, 1, 0},  {3, 0, -1, 2}, {3, 0, -7, 2},
        {9, 8, 0, 7}, {9, 7, 1, 0}, {0, 3, 1, 0},  {-2, 0, 0, 0}, {1, 0, 5, 0},  {4, 1, 10, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tab_rows_selection(c.count, c.current, c.step), c.want)
            << c.count << " tabs, at " << c.current << ", step " << c.step;
}

// The wanted number is kept if the widest label fits its share of the width after gaps of 4. At
// 411 four tabs would get 99.75 each, so the count drops straight to two, although three would fit
// at about 134. A tidy half is preferred over an uneven row.
TEST(TabRows, TabsPerRowFallBack) {
    struct Case {
        int wanted, count;
        float width, widest;
        // The result stays between 1 and 8. One tab per row is the last resort even when the label
        // of 500 is wider than the strip, and 12 wanted of 9 tabs gives 8.
        int want;
    } cases[] = {
        {4, 4, 412, 100, 4}, // (412 - 12) / 4 = 100 holds exactly
        {4, 4, 411, 100, 2}, // long labels: two per row
        {4, 4, 150, 100, 1}, // then one
        {4, 2, 412, 100, 2}, // no more per row than tabs
        {1, 4, 412, 500, 1}, {0, 4, 412, 10, 1}, {12, 9, 1000, 10, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tab_rows_per_row(c.wanted, c.count, c.width, 4, c.widest), c.want)
            << c.wanted << " wanted of " << c.count << " in " << c.width;
}

// Room beside a tab's label depends on its icon value: 1 needs none and 2 needs 22. The unknown
// value 7 gets the same 16 as 0, so an unexpected value still leaves a usable layout.
TEST(TabRows, MarkRoom) {
    const VuiTabIcon icons[] = {0, 1, 2, 7};
    const float want[] = {16, 0, 22, 16};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tab_rows_mark_room(icons, i), want[i]) << i;
    // Without an icon array the index is not used to read anything, and the default room applies.
    EXPECT_EQ(tab_rows_mark_room(nullptr, 3), 16);
}

// Arrow keys and the d-pad walk from a button above the strip onto its first tab, then along
// it; a strip squeezed to no width still draws (Dear ImGui asserts on a zero-sized button).
TEST(TabRows, ArrowKeysAndDpadReachTheTabs) {
    struct Case {
        const char* what;
        ImGuiKey down, right;
    };
    const Case cases[] = {
        {"arrow keys", ImGuiKey_DownArrow, ImGuiKey_RightArrow},
        {"d-pad", ImGuiKey_GamepadDpadDown, ImGuiKey_GamepadDpadRight},
    };
    const char* labels[] = {"P1", "P2", "P3"};
    const VuiPlayerTabsLook look{1, 2, 3, 4, 5, 6, 7, 8, 9, 34, 4, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each case, so the focus reached with the arrow keys cannot make the
        // d-pad case pass by itself.
        HeadlessImgui ui(800, 600);
        ImGuiIO& io = ImGui::GetIO();
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
        // Dear ImGui ignores gamepad navigation unless the backend also reports a gamepad, so the
        // configuration flag alone would leave the d-pad case without effect.
        io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
        // The ids are filled in during a frame, because GetID hashes its text with the window and
        // id stack current at that moment.
        ImGuiID tab0 = 0, tab1 = 0;
        // One full frame with the same widgets in the same order. Navigation scores the items
        // submitted in a frame, so the button and both strips have to be there each time.
        auto frame = [&](bool focus_above) {
            ui.begin_frame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 400));
            ImGui::Begin("##nav");
            // This focuses the next widget submitted, so it must stand directly before the button
            // above the strip.
            if (focus_above) ImGui::SetKeyboardFocusHere();
            ImGui::Button("above", ImVec2(300, 30));
            // These pushes rebuild the id path of a tab inside the strip: the strip's id, the tab
            // index, then ##tab. If vui_tab_rows changes how it forms ids, this block has to
            // change with it, or the comparisons below fail although navigation works.
            ImGui::PushID("strip");
            ImGui::PushID(0);
            tab0 = ImGui::GetID("##tab");
            ImGui::PopID();
            ImGui::PushID(1);
            tab1 = ImGui::GetID("##tab");
            ImGui::PopID();
            ImGui::PopID();
            vui_tab_rows("strip", 3, 1, labels, nullptr, 500, look, 3, 0, nullptr);
            vui_tab_rows("squeezed", 3, 0, labels, nullptr, 0, look, 3, 0, nullptr);
            // Its last tab is the last item: a zero-sized button is what Dear ImGui asserts on.
            EXPECT_GT(ImGui::GetItemRectSize().x, 0);
            ImGui::End();
            ui.end_frame();
        };
        // The key goes down for one frame and up for three more. Dear ImGui turns a press into a
        // move request in one frame and applies the result at the start of a later one, so
        // checking straight after the press would be too early.
        auto press = [&](ImGuiKey key) {
            io.AddKeyEvent(key, true);
            frame(false);
            io.AddKeyEvent(key, false);
            for (int i = 0; i < 3; ++i) frame(false);
        };
        // The first frame asks for focus on the button and the second lets that request take
        // effect before a key is pressed.
        frame(true);
        frame(false);
        // Makes sure the starting point is not the first tab already, since the check after the
        // down press would then prove nothing.
        ASSERT_NE(GImGui->NavId, tab0);
        press(c.down);
        EXPECT_EQ(GImGui->NavId, tab0) << "down skipped the strip";
        press(c.right);
        EXPECT_EQ(GImGui->NavId, tab1) << "right did not move along the strip";
    }
}

// Builds a polled pad for the tests. Fields not given stay zero, so the path is empty, and
// snprintf cuts long texts to the field and keeps them terminated.
LauncherGamepad pad(uint32_t instance, const char* name, const char* guid) {
    LauncherGamepad p{};
    p.instance_id = instance;
    std::snprintf(p.name, sizeof p.name, "%s", name);
    std::snprintf(p.guid, sizeof p.guid, "%s", guid);
    return p;
}

// Numbers count pads with the same GUID, not the same shown name. The three pads with GUID aa
// become Pad, Pad (2) and Pad (3), while two pads of different GUIDs both stay plain Controller. A
// pad without a GUID is left out, as this list identifies devices by it.
TEST(SourceLists, PadsByGuidAreNumberedAndNamed) {
    const LauncherGamepad pads[] = {pad(4, "Pad", "aa"),  pad(5, "Pad", "aa"),
                                    pad(6, "", "bb"),     pad(7, "Gamepad", "cc"),
                                    pad(8, "NoGuid", ""), pad(9, "Pad", "aa")};
    SourceDeviceList list;
    source_devices_by_guid(pads, 6, &list);
    // An empty name and the generic name Gamepad both turn into Controller. The instance is kept
    // beside the label, so twins with one GUID can still be told apart.
    struct Want {
        const char* name;
        uint32_t instance;
    } want[] = {{"Pad", 4}, {"Pad (2)", 5}, {"Controller", 6}, {"Controller", 7}, {"Pad (3)", 9}};
    // Must hold before the loop, which reads five entries by index.
    ASSERT_EQ(list.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(list.items[i].name, want[i].name) << i;
        EXPECT_EQ(list.items[i].instance, want[i].instance) << i;
        EXPECT_TRUE(list.items[i].connected);
    }
}

// add returns whether the device went in. An entry is refused if it has no GUID, if the list
// already has that device, or if the list is full.
TEST(SourceLists, ListHoldsEachDeviceOnceUpToItsCap) {
    SourceDeviceList list;
    EXPECT_FALSE(list.add("", "No GUID", 1, true));
    EXPECT_FALSE(list.add(nullptr, "No GUID", 1, true));
    // A remembered device has instance 0 and is not connected. It stands for its whole GUID: once
    // listed it blocks a connected pad of that GUID, and it is itself refused when a connected one
    // is listed first, as with bb below.
    EXPECT_TRUE(list.add("aa", "Remembered", 0, false));
    // The connected pad of a remembered profile is not listed again.
    EXPECT_FALSE(list.add("aa", "Pad", 3, true));
    EXPECT_TRUE(list.add("bb", "Pad", 3, true));
    EXPECT_FALSE(list.add("bb", "Pad", 3, true));
    // Two connected pads of one GUID are different devices when their instances differ. The same
    // GUID with instance 3 was refused just before.
    EXPECT_TRUE(list.add("bb", "Twin", 4, true)); // a second pad of one model
    EXPECT_FALSE(list.add("bb", "Remembered", 0, false));
    // Three entries are in by now, so the loop fills the remaining places with GUIDs not used
    // before. A refusal in here would mean that the cap is lower than kSourceDevicesMax.
    for (int i = list.count; i < kSourceDevicesMax; ++i) {
        char guid[16];
        std::snprintf(guid, sizeof guid, "g%d", i);
        EXPECT_TRUE(list.add(guid, "Pad", uint32_t(i), true)) << i;
    }
    // A new GUID that would be accepted anywhere else is refused by the full list, and the count
    // and has() show that nothing was stored.
    EXPECT_FALSE(list.add("the33rd", "Pad", 99, true));
    EXPECT_EQ(list.count, kSourceDevicesMax);
    EXPECT_TRUE(list.has("aa"));
    EXPECT_FALSE(list.has("the33rd"));
}

// Here the numbers count pads with the same shown name, whatever their GUIDs. An empty name is
// shown as Gamepad and shares its count with a pad really called that, giving Gamepad (1) and
// Gamepad (2). A name that occurs once gets no number.
TEST(SourceLists, DeviceSlotLabels) {
    const LauncherGamepad pads[] = {pad(1, "Pad", "aa"), pad(2, "", "bb"), pad(3, "Pad", "cc"),
                                    pad(4, "Gamepad", "dd"), pad(5, "Solo", "ee")};
    const char* want[] = {"Pad (1)", "Gamepad (1)", "Pad (2)", "Gamepad (2)", "Solo"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(source_slot_label(pads, 5, i), want[i]) << i;
    // An index just past the end gives an empty label instead of reading beyond the array.
    EXPECT_EQ(source_slot_label(pads, 5, 5), "");
    EXPECT_EQ(source_display_name(nullptr), std::string("Controller"));
}

// The options are the profile's own modes, or two built-in ones when it has none, with NeGcon
// added at the end if the model allows it and the array has room.
TEST(ControllerPanel, PadModeOptions) {
    const LauncherPadMode eight[8] = {{10, "A", 0}, {11, "B", 0}, {12, "C", 0}, {13, "D", 0},
                                      {14, "E", 0}, {15, "F", 0}, {16, "G", 0}, {17, "H", 0}};
    Host h("PLAYSTATION");
    LauncherModel* m = h.init();
    PadModeOpt out[kPadModeOptionsMax];
    // Asked once, before the profile is replaced by a copy, so the expected counts below hold
    // whether or not this profile offers the mode.
    const bool negcon = launcher_model_negcon_mode_available(m);
    // A local copy is edited and the model pointed at it, which leaves the shared profile
    // unchanged for other tests.
    LauncherSystemProfile profile = *m->profile;
    m->profile = &profile;
    profile.pad_modes = nullptr;
    profile.pad_mode_count = 0;
    ASSERT_EQ(pad_mode_options(m, out), negcon ? 3 : 2);
    EXPECT_EQ(out[0].id, 1);
    EXPECT_STREQ(out[1].label, "D-Pad");
    // A full list of the profile's own gets no NeGcon, whatever is available.
    profile.pad_modes = eight;
    profile.pad_mode_count = 8;
    m->profile = &profile;
    ASSERT_EQ(pad_mode_options(m, out), 8);
    EXPECT_EQ(out[7].id, 17);
    // With two modes of its own the list has room again, so NeGcon makes three where it is
    // available. The profile's entries keep their places in front of it.
    profile.pad_mode_count = 2;
    ASSERT_EQ(pad_mode_options(m, out), negcon ? 3 : 2);
    EXPECT_EQ(out[1].id, 11);
    EXPECT_EQ(pad_mode_options(nullptr, out), 0);
}

// The two buttons give +1 and -1 and cancel out when pressed together. An open popup suppresses
// the step, so the strip behind it does not move.
TEST(ControllerPanel, StripStepAndPanelWidth) {
    EXPECT_EQ(player_strip_step(false, true, false), 1);
    EXPECT_EQ(player_strip_step(false, false, true), -1);
    EXPECT_EQ(player_strip_step(false, true, true), 0);
    EXPECT_EQ(player_strip_step(true, false, true), 0); // a popup is open
    // Halving needs two halves of at least 300 after the gap: (616 - 16) / 2 is exactly 300, and
    // 615 gives 299.5. With the last argument false, no width is enough.
    EXPECT_TRUE(controller_panel_halved(616, 16, true));
    EXPECT_FALSE(controller_panel_halved(615, 16, true));
    EXPECT_FALSE(controller_panel_halved(1000, 16, false));
}

// The cases cover the host's pad, the player's source, consoles that need a device instance, and
// the case of no pad being attached. In the source field 0 is none, 1 is the keyboard and 2 is a
// gamepad.
TEST(ControllerPanel, StatusUnderConfigure) {
    using S = PlayerStatus;
    struct Case {
        const char* name;
        // The second and third values describe a host-owned pad. They decide for player 1 alone,
        // where a live host pad counts as connected even with source 0. For player 2 the same
        // flags are ignored and the player's own source counts.
        PlayerStatusInput in;
        // For a gamepad source without an instance, the Saturn, GameCube and Wii names report
        // disconnected, while psx and a null profile report connected. With no pad attached at all
        // the answer is no_controller, even if an instance is still stored.
        S want;
    };
    const Case cases[] = {
        {"keyboard player", {0, false, false, 1, false, "nds", false}, S::connected},
        {"no source", {1, false, false, 0, false, "nds", true}, S::not_assigned},
        {"host's live pad", {0, true, true, 0, false, "nds", true}, S::connected},
        {"host's pad gone", {0, true, false, 2, true, "nds", false}, S::not_assigned},
        {"host owns only player 1", {1, true, false, 2, false, "nds", true}, S::connected},
        {"saturn pad without instance",
         {1, false, false, 2, false, "saturn", true},
         S::disconnected},
        {"case ignored", {0, false, false, 2, false, "GameCube", true}, S::disconnected},
        {"wii pad with instance", {2, false, false, 2, true, "nintendowii", true}, S::connected},
        {"keyboard on a device console", {0, false, false, 1, false, "gcn", false}, S::connected},
        {"other consoles keep pads without instance",
         {0, false, false, 2, false, "psx", true},
         S::connected},
        {"no profile", {0, false, false, 2, false, nullptr, true}, S::connected},
        // A gamepad source with no gamepad attached at all is not "connected".
        {"gamepad source, no pad attached",
         {0, false, false, 2, false, "nds", false},
         S::no_controller},
        {"gamepad source of player 2, no pad",
         {1, false, false, 2, true, "psx", false},
         S::no_controller},
        {"keyboard without any pad", {1, false, false, 1, false, "psx", false}, S::connected},
    };
    for (const Case& c : cases) EXPECT_EQ(player_status(c.in), c.want) << c.name;
}

// Result 0 is the single picture of a console without analog art. With such art, 1 is the D-pad
// picture, used for mode 2, and 2 is the analog one, used for modes 1 and 3.
TEST(ControllerPanel, PadPictureByModeAndSource) {
    struct Case {
        bool analog_art, mode_list;
        // A keyboard player, source 1, follows the mode only where the console has a mode list.
        // Mode 1 therefore gives picture 2 with the list and picture 1 without it.
        int source, mode, want;
    };
    const Case cases[] = {
        {false, false, 2, 1, 0}, // one picture for every player
        {true, false, 1, 1, 1},  // keyboard without pad modes plays the D-pad
        {true, true, 1, 1, 2},   // with pad modes the keyboard follows its mode
        {true, false, 2, 2, 1},  {true, false, 2, 1, 2}, {true, true, 0, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(player_pad_picture(c.analog_art, c.mode_list, c.source, c.mode), c.want)
            << c.analog_art << c.mode_list << c.source << c.mode;
}

// Each row is the choice, the number of entries and the expected result. An empty list gives 0
// rather than -1, so the caller still has to check the count before it uses the result as an
// index.
TEST(FixedController, ChoiceClampedIntoTheList) {
    const int32_t cases[][3] = {{7, 3, 2}, {-1, 3, 0}, {1, 3, 1}, {5, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(fixed_choice_clamped(c[0], c[1]), c[2]) << c[0] << c[1];
}

// The host fills its texts to the brim without a terminator on every call, start and stop
// included; the screen prints them with %s, so each call must leave them terminated.
TEST(FixedController, MicTestTextsEndAfterEveryCall) {
    VortiqLauncherCFixedController fc{};
    // The whole arrays are filled, last byte included. If fixed_mic_test did not end the texts
    // after the callback returns, strlen below would run past each array.
    fc.test = [](void*, int32_t, int32_t, VortiqLauncherCMicTestStatus* out) {
        std::memset(out->message, 'm', sizeof out->message);
        std::memset(out->note, 'n', sizeof out->note);
    };
    // All three operations go through the same wrapper. Ending the texts for only one of them
    // would leave the others open.
    for (int32_t op : {0, 1, 2}) {
        VortiqLauncherCMicTestStatus status{};
        fixed_mic_test(fc, op, 0, &status);
        // The length is one less than the array: just the last byte is given up for the terminator
        // and the rest of the host's text is kept.
        EXPECT_EQ(std::strlen(status.message), sizeof status.message - 1) << op;
        EXPECT_EQ(std::strlen(status.note), sizeof status.note - 1) << op;
    }
}

// The page is planned as a mask of sections before anything is drawn. The host's controller table
// comes first and replaces the other sections. Camera and motion need player 1, which is player 0
// here, the mouse needs a keyboard source, and hidden editors end the page after the source
// section.
TEST(ConfigPage, SectionsForEachHost) {
    constexpr uint32_t src = kCfgSource, binds = kCfgBinds;
    struct Case {
        const char* name;
        ConfigPageInput in;
        uint32_t sections;
        // The three flags refine the bindings section. The PlayStation 2 gets the PlayStation
        // tables only when the host takes pad bindings, and its note whenever its bindings are
        // shown. In the hidden and host-owned cases all three stay false.
        bool psx_tables, ps2_note, pad_profiles;
    };
    // host, pak, mouse, gyro, camera, hidden, zapper, shortcuts, player, source, profile, pads
    const Case cases[] = {
        {"DS keyboard player with camera mod and shortcuts",
         {false, false, false, false, true, false, false, true, 0, 1, &kSystemProfileNds, false},
         src | kCfgCamera | binds | kCfgShortcuts,
         false,
         false,
         false},
        {"host's controller table replaces everything",
         {true, true, true, true, true, false, true, true, 0, 1, &kSystemProfilePsx, true},
         kCfgHostController,
         false,
         false,
         false},
        {"camera and motion only for player 1",
         {false, false, false, true, true, false, false, false, 1, 2, &kSystemProfileNds, false},
         src | binds,
         false,
         false,
         false},
        {"mouse only for a keyboard player",
         {false, false, true, true, false, false, false, false, 0, 2, &kSystemProfileSnes, false},
         src | kCfgMotion | binds,
         false,
         false,
         true},
        {"mouse for keyboard",
         {false, true, true, false, false, false, false, false, 0, 1, &kSystemProfileN64, false},
         src | kCfgPak | kCfgMouse | binds,
         false,
         false,
         true},
        {"hidden editors end the page before light gun and shortcuts",
         {false, false, false, false, false, true, true, true, 0, 1, &kSystemProfileNes, false},
         src,
         false,
         false,
         false},
        {"ps2 gamepad without pad binds sees no bindings",
         {false, false, false, false, false, false, true, true, 0, 2, &kSystemProfilePs2, false},
         src,
         false,
         false,
         false},
        {"ps2 keyboard without pad binds: binding table and note",
         {false, false, false, false, false, false, false, false, 0, 1, &kSystemProfilePs2, false},
         src | binds,
         false,
         true,
         false},
        {"ps2 with pad binds: PlayStation tables",
         {false, false, false, false, false, false, false, false, 0, 2, &kSystemProfilePs2, true},
         src | binds,
         true,
         true,
         false},
        {"psx: tables, light gun, shortcuts",
         {false, false, false, false, false, false, true, true, 0, 2, &kSystemProfilePsx, false},
         src | binds | kCfgZapper | kCfgShortcuts,
         true,
         false,
         true},
        {"no profile",
         {false, false, false, false, false, false, false, false, 0, 0, nullptr, false},
         src | binds,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        const ConfigPagePlan plan = config_page_plan(c.in);
        // The whole mask is compared, so a section too many fails just as a missing one does.
        EXPECT_EQ(plan.sections, c.sections) << c.name;
        EXPECT_EQ(plan.psx_tables, c.psx_tables) << c.name;
        EXPECT_EQ(plan.ps2_note, c.ps2_note) << c.name;
        EXPECT_EQ(plan.pad_profiles, c.pad_profiles) << c.name;
    }
}

// The slider ends at 50 for ordinary values and widens to 100 once the stored value is above that.
// A stored 51 therefore stays inside the slider's range instead of being cut to 50.
TEST(ConfigPage, DeadzoneSliderWidensAbove50) {
    const int cases[][2] = {{0, 50}, {50, 50}, {51, 100}, {100, 100}, {-3, 50}};
    for (const auto& c : cases) EXPECT_EQ(deadzone_slider_max(c[0]), c[1]) << c[0];
}

// A provider's feature list, recording each call.
struct FakeFeatures {
    struct Row {
        // ok set to 0 makes feature_get fail for that row, whatever the other two say. This is how
        // a feature that cannot be read is played.
        int ok, enabled, camera;
    };
    std::vector<Row> rows;
    std::vector<std::string> calls;
    // The callbacks are plain function pointers and cannot capture, so they find their object
    // through user_data.
    static FakeFeatures* of(void* ud) { return static_cast<FakeFeatures*>(ud); }
    VortiqLauncherCModProvider table() {
        VortiqLauncherCModProvider t{};
        // The table points back at this object, so the object must stay where it is and outlive
        // the table. Rows may be filled in later, because the callbacks read them at the time of
        // the call.
        t.user_data = this;
        t.feature_count = [](void* ud) {
            of(ud)->calls.push_back("count");
            return static_cast<int>(of(ud)->rows.size());
        };
        t.feature_get = [](void* ud, int i, VortiqLauncherCModFeature* out) {
            FakeFeatures* f = of(ud);
            f->calls.push_back("get " + std::to_string(i));
            // On failure out is left untouched, so the caller must look at the return value before
            // it uses the fields.
            if (i < 0 || i >= static_cast<int>(f->rows.size()) || !f->rows[i].ok) return 0;
            out->enabled = f->rows[i].enabled;
            out->has_camera_bindings = f->rows[i].camera;
            return 1;
        };
        return t;
    }
};

// One feature that is both enabled and has camera bindings is enough. A feature with just one of
// the two does not end the search, which goes on to the next row.
TEST(ConfigPage, CameraFollowsTheFirstEnabledFeatureWithBindings) {
    struct Case {
        const char* name;
        std::vector<FakeFeatures::Row> rows;
        bool want;
        // In the second-feature case the third row would match too, but 2 reads show that the
        // search stops at the first match.
        size_t gets; // features looked at
    };
    const Case cases[] = {
        {"none", {}, false, 0},
        {"enabled without bindings", {{1, 1, 0}}, false, 1},
        {"disabled with bindings", {{1, 0, 1}, {1, 1, 0}}, false, 2},
        {"second feature", {{1, 1, 0}, {1, 1, 1}, {1, 1, 1}}, true, 2},
        {"unreadable feature skipped", {{0, 1, 1}, {1, 1, 1}}, true, 2},
    };
    for (const Case& c : cases) {
        FakeFeatures f;
        f.rows = c.rows;
        VortiqLauncherCModProvider t = f.table();
        EXPECT_EQ(camera_feature_enabled(&t), c.want) << c.name;
        // One more than the reads, for the single call that asks for the count. Asking for the
        // count again on each turn of the loop would break this.
        EXPECT_EQ(f.calls.size(), c.gets + 1) << c.name;
    }
    FakeFeatures f;
    f.rows = {{1, 1, 1}};
    VortiqLauncherCModProvider t = f.table();
    // A table may come without a callback. Both are needed for an answer, so the count is not
    // asked for when the features could not be read anyway.
    t.feature_get = nullptr;
    EXPECT_FALSE(camera_feature_enabled(&t));
    EXPECT_TRUE(f.calls.empty()) << "a provider without its get slot is never asked";
    EXPECT_FALSE(camera_feature_enabled(nullptr));
}

// The pad is found by its remembered instance or by its GUID. Remembered 9 means instance 8, which
// is index 2, but together with GUID bb the answer is index 1, the pad with that GUID.
TEST(ConfigPage, MotionMeterFindsPlayerOnesPad) {
    const LauncherGamepad pads[3] = {pad(6, "A", "aa"), pad(7, "B", "bb"), pad(8, "C", "")};
    struct Case {
        const char* name;
        // Stored one higher than the instance, so that 0 can mean that none is remembered.
        int32_t remembered; // instance + 1
        const char* guid;
        int want;
    };
    const Case cases[] = {
        {"by GUID without instance", 0, "bb", 1},
        {"no instance, no GUID", 0, "", -1},
        {"instance first", 9, "bb", 1},
        {"instance without GUID", 9, "", 2},
        {"instance beats a later GUID", 8, "bb", 1},
        {"nothing matches", 21, "zz", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gyro_pad_index(pads, 3, c.remembered, c.guid), c.want) << c.name;
    EXPECT_EQ(gyro_pad_index(nullptr, 0, 7, "aa"), -1);
    // The results fit -128 times both inputs: -2 and 2 give 512. The sign is turned round, and
    // large values stop at 1536 either way, where 20 times 4 would otherwise give -10240.
    const float outputs[][3] = {
        {0, 1, 0}, {1, 1, -128}, {-2, 2, 512}, {20, 4, -1536}, {-20, 4, 1536}};
    for (const auto& o : outputs) EXPECT_FLOAT_EQ(gyro_output(o[0], o[1]), o[2]) << o[0];
}

// 24 key labels of a PlayStation player, primary and alternate.
struct PsxKeys {
    char keys[kPsxBindButtons][32] = {};
    char alternates[kPsxBindButtons][32] = {};
    // The primary labels are all different, K0 to K23, and the alternates are unbound. A duplicate
    // in a test therefore exists only where the test puts one.
    PsxKeys() {
        for (int i = 0; i < kPsxBindButtons; ++i) {
            std::snprintf(keys[i], 32, "K%d", i);
            std::snprintf(alternates[i], 32, "(unbound)");
        }
    }
};

// The indices are those of the names in the next test, so row 0 is Up, Cross and L1, and row 4 is
// LSU, RSU and Start. The 24 cells hold each of 0 to 23 once, so no button is missing or drawn
// twice.
TEST(PsxTables, GridReadsTheOrderColumnByColumn) {
    const int want[8][3] = {{0, 6, 8},    {1, 5, 9},    {2, 7, 10},   {3, 4, 11},
                            {16, 20, 14}, {17, 21, 15}, {18, 22, 12}, {19, 23, 13}};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(psx_bind_cell(r, c), want[r][c]) << r << "," << c;
    // A row or column just past the grid gives -1, which callers have to treat as no cell.
    EXPECT_EQ(psx_bind_cell(8, 0), -1);
    EXPECT_EQ(psx_bind_cell(0, 3), -1);
}

// Two questions about one key: how many slots hold it, and which actions to name in the warning
// for a given slot. The count includes the asking slot, and the name list leaves that slot out.
TEST(PsxTables, DuplicateKeysNameTheOtherActions) {
    PsxKeys k;
    const char* const names[kPsxBindButtons] = {
        "Up",  "Down", "Left", "Right", "Triangle", "Circle", "Cross", "Square",
        "L1",  "L2",   "R1",   "R2",    "L3",       "R3",     "Start", "Select",
        "LSU", "LSD",  "LSL",  "LSR",   "RSU",      "RSD",    "RSL",   "RSR"};
    std::snprintf(k.alternates[2], 32, "K2"); // Left holds K2 in both slots
    std::snprintf(k.alternates[9], 32, "K2"); // and L2's alternate too
    // Slots are counted, not actions: Left's primary, Left's alternate and L2's alternate make 3.
    EXPECT_EQ(psx_key_uses(k.keys, k.alternates, "K2"), 3);
    EXPECT_EQ(psx_key_uses(k.keys, k.alternates, "K3"), 1);
    EXPECT_EQ(psx_key_uses(k.keys, k.alternates, "(unbound)"), 0) << "unbound never counts";
    EXPECT_EQ(psx_key_uses(k.keys, k.alternates, ""), 0);
    // Left names itself here because its other slot holds the same key, which is also a duplicate
    // the player should see.
    EXPECT_EQ(psx_also_bound(k.keys, k.alternates, names, 2, 0), "Left, L2");
    EXPECT_EQ(psx_also_bound(k.keys, k.alternates, names, 2, 1), "Left, L2");
    // Asked from L2, Left appears once although both of its slots hold the key.
    EXPECT_EQ(psx_also_bound(k.keys, k.alternates, names, 9, 1), "Left");
    EXPECT_EQ(psx_also_bound(k.keys, k.alternates, names, 3, 0), "");
    EXPECT_EQ(psx_also_bound(k.keys, k.alternates, names, 5, 1), "") << "an unbound slot";
    // Index 24 is one past the last button and gives an empty list.
    EXPECT_EQ(psx_also_bound(k.keys, k.alternates, names, 24, 0), "");
    // One key everywhere: the list stops before a name that would pass 159 characters.
    for (int i = 0; i < kPsxBindButtons; ++i) std::snprintf(k.keys[i], 32, "Q");
    const char* const long_names[kPsxBindButtons] = {"Action number zero",
                                                     "Action number one",
                                                     "Action number two",
                                                     "Action number three",
                                                     "Action number four",
                                                     "Action number five",
                                                     "Action number six",
                                                     "Action number seven",
                                                     "Action number eight",
                                                     "Action number nine",
                                                     "Action number ten",
                                                     "A11",
                                                     "A12",
                                                     "A13",
                                                     "A14",
                                                     "A15",
                                                     "A16",
                                                     "A17",
                                                     "A18",
                                                     "A19",
                                                     "A20",
                                                     "A21",
                                                     "A22",
                                                     "A23"};
    // The asking action, number zero, is left out. The names one to eight take 144 characters and
    // their seven separators 14, together 158. Adding nine would need 20 more, so the list ends
    // there.
    const std::string list = psx_also_bound(k.keys, k.alternates, long_names, 0, 0);
    EXPECT_LE(list.size(), 159u);
    // The last name is 19 characters long, so finding it at size minus 19 shows that the list ends
    // with a whole name and without a trailing separator.
    EXPECT_EQ(list.rfind("Action number eight"), list.size() - 19) << list;
}

// A click waits only while a capture is running, the pad's state is known and a button is still
// held. Without the wait, the held button would be taken as the new binding. An unknown state must
// not wait, as nothing would ever end it.
TEST(PsxTables, ClickWaitsForTheHeldButton) {
    struct Case {
        bool capturing, known, at_rest, want;
    };
    const Case cases[] = {{true, true, false, true},
                          {true, true, true, false},
                          {true, false, false, false},
                          {false, true, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(psx_release_wait(c.capturing, c.known, c.at_rest), c.want)
            << c.capturing << c.known << c.at_rest;
}

TEST(FastForward, SpeedsBecomeWholeStepsInsideTheHostsRange) {
    struct Case {
        const char* name;
        float speed;
        // current is the stored target. It is returned unchanged when the speed is not finite, so
        // infinity keeps 33 and does not jump to the maximum.
        int32_t scale, min, max, current, target;
    };
    const Case cases[] = {
        {"NearestStep", 2.46f, 10, 10, 50, 20, 25},
        {"TypedAboveTheMaximumStoresTheMaximum", 9.0f, 10, 10, 50, 20, 50},
        {"BelowTheMinimumStoresTheMinimum", 0.2f, 10, 10, 50, 20, 10},
        {"NotANumberKeepsTheTarget", NAN, 10, 10, 50, 33, 33},
        {"InfinityKeepsTheTarget", INFINITY, 10, 10, 50, 33, 33},
        {"HalfStepRoundsAway", 2.5f, 1, 2, 5, 3, 3},
        {"FineScale", 1.75f, 100, 100, 500, 200, 175},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fast_forward_target(c.speed, c.scale, c.min, c.max, c.current), c.target)
            << c.name;
    // The range goes the other way, from stored steps to the speeds shown: 10 / 10 and 50 / 10.
    const FastForwardRange r = fast_forward_range(10, 10, 50);
    EXPECT_FLOAT_EQ(r.low, 1.0f);
    EXPECT_FLOAT_EQ(r.high, 5.0f);
}

// On the PlayStation a single input is shown with Select in front, as it fires only while Select
// is held. A chord is complete by itself, and 0 or a negative code is unbound, so neither gets the
// prefix.
TEST(AssistShortcuts, PadCellsShowSelectHeldOnlyForSingleInputsOnThePlayStation) {
    struct Case {
        const char* label;
        int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"NINTENDO DS", 1, "a"},
        {"NINTENDO DS", 109, "lefttrigger+"},
        {"NINTENDO DS", 1017, "a + select"},
        {"NINTENDO DS", 0, "(unbound)"},
        {"NINTENDO DS", -1, "(unbound)"},
        {"PLAYSTATION", 1, "select + a"},
        {"PLAYSTATION", 109, "select + lefttrigger+"},
        {"PLAYSTATION", 1017, "a + select"}, // a chord fires without Select
        {"PLAYSTATION", 0, "(unbound)"},
        {"PLAYSTATION", -1, "(unbound)"},
    };
    for (const Case& c : cases) {
        Host h(c.label);
        EXPECT_EQ(assist_pad_text(h.init(), c.code), c.text) << c.label << " " << c.code;
    }
    // Without a model there is no profile to ask, so the plain text is returned.
    EXPECT_EQ(assist_pad_text(nullptr, 2), "b");
}

// Off the PlayStation the column is shown whatever the pads do. On it, the source must be a
// gamepad and the pad must be among those polled, found by its live instance or its remembered
// GUID.
TEST(AssistShortcuts, ControllerColumnOnThePlayStationNeedsPlayerOnesPad) {
    LauncherGamepad pads[2] = {pad(6, "Pad", "aa11"), pad(7, "Pad", "bb22")};
    struct Case {
        const char* name;
        const char* label;
        int source;
        uint32_t live;
        const char* guid;
        // How many entries of pads the screen is given. With 1 the pad with GUID bb22 is left out
        // of the list, which plays unplugging it.
        int polled;
        bool column;
        // The note depends on the source alone, not on whether the column is hidden, so rows with
        // a visible column carry one too. Callers should ask for it only when the column is not
        // available.
        const char* note;
    };
    const char* not_connected = "Controller shortcuts hidden: Player 1's gamepad is not connected.";
    const char* keyboard = "Controller shortcuts hidden: set Player 1's input source to a gamepad.";
    const Case cases[] = {
        {"OtherConsolesAlways", "NINTENDO DS", 1, 0, "", 0, true, keyboard},
        {"NoProfile", "", 1, 0, "", 0, true, keyboard},
        {"KeyboardPlayer", "PLAYSTATION", 1, 6, "aa11", 2, false, keyboard},
        {"LivePad", "PLAYSTATION", 2, 7, "", 2, true, not_connected},
        {"RememberedGuid", "PLAYSTATION", 2, 0, "bb22", 2, true, not_connected},
        {"PadUnplugged", "PLAYSTATION", 2, 0, "bb22", 1, false, not_connected},
        {"NoPadsPolled", "PLAYSTATION", 2, 6, "aa11", 0, false, not_connected},
    };
    for (const Case& c : cases) {
        Host h(c.label);
        h.settings.source[0] = c.source;
        std::snprintf(h.settings.gamepad_guid[0], sizeof h.settings.gamepad_guid[0], "%s", c.guid);
        LauncherModel* m = h.init();
        // Written after init(), because the instance is state of the model and not part of the
        // host's settings.
        m->pad_instance[0] = c.live;
        EXPECT_EQ(assist_pad_column_available(m, {pads, c.polled}), c.column) << c.name;
        EXPECT_STREQ(assist_hidden_pad_note(m), c.note) << c.name;
    }
    EXPECT_TRUE(assist_pad_column_available(nullptr, {}));
}

// A capture belongs to one cell, which is a shortcut index together with its key or pad side. The
// neighbouring cells must not show as capturing.
TEST(AssistShortcuts, CaptureStateNamesTheCell) {
    Host h("NINTENDO DS");
    const char* labels[2] = {"Virtual Stylus", "Virtual Stylus Tap"};
    h.config.host_shortcut_labels = labels;
    h.config.host_shortcut_count = 2;
    // Bit 1 locks the key of shortcut 1 and leaves shortcut 0 free.
    h.config.shortcut_key_lock_mask = 1u << 1;
    LauncherModel* m = h.init();
    EXPECT_TRUE(host_shortcuts_offered(m));
    launcher_model_begin_assist_capture(m, 0, false);
    EXPECT_TRUE(assist_capturing(m, 0, false));
    EXPECT_FALSE(assist_capturing(m, 0, true));
    EXPECT_FALSE(assist_capturing(m, 1, false));
    // A shortcut whose key is fixed still takes a pad.
    launcher_model_cancel_capture(m);
    launcher_model_begin_assist_capture(m, 1, false);
    // For a locked key the request is ignored, which leaves the model free for the pad capture
    // that follows.
    EXPECT_FALSE(assist_capturing(m, 1, false));
    launcher_model_begin_assist_capture(m, 1, true);
    EXPECT_TRUE(assist_capturing(m, 1, true));
    Host bare("NINTENDO DS");
    // A count without labels offers nothing, since the labels would be read through a null
    // pointer.
    bare.config.host_shortcut_count = 2; // no labels
    EXPECT_FALSE(host_shortcuts_offered(bare.init()));
    EXPECT_FALSE(host_shortcuts_offered(nullptr));
}

// pad() leaves the path empty, but a host's choice is matched by path, so these tests need a pad
// that carries one.
LauncherGamepad host_pad(uint32_t instance, const char* guid, const char* path) {
    LauncherGamepad p = pad(instance, "Arcade Stick", guid);
    std::snprintf(p.path, sizeof p.path, "%s", path);
    return p;
}
// Exactly 32 characters, the length a GUID must have for a pad to be offered to the host.
const char* const kGuid32 = "03000000de280000ff11000001000000";

// The host's table counts only if it is registered with both get and set. Otherwise the kind reads
// 0, the label falls back to Keyboard and set is not called.
TEST(HostControls, TheHostsChoiceAndItsLabel) {
    struct Case {
        const char* name;
        bool registered, get, set, accept;
        int32_t kind;
        const char* pad_name;
        int32_t want_kind;
        // Kinds 1, 3 and 4 are taken as they are, without a call to set. Kinds 0 and 2 lead to one
        // attempt to store the keyboard choice: if the host accepts, the kind becomes 1, and if it
        // refuses, the kind reads 0.
        int set_calls;
        const char* label;
        bool live;
    };
    const Case cases[] = {
        {"NoTable", false, true, true, true, 4, "", 0, 0, "Keyboard", true},
        {"NoSetCallback", true, true, false, true, 4, "", 0, 0, "Keyboard", true},
        {"NoGetCallback", true, false, true, true, 4, "", 0, 0, "Keyboard", true},
        {"OlderKindOfferedAsKeyboard", true, true, true, true, 2, "", 1, 1, "Keyboard", true},
        {"OlderKindRefusedStays", true, true, true, false, 0, "", 0, 1, "Keyboard", true},
        {"Keyboard", true, true, true, true, 1, "", 1, 0, "Keyboard", true},
        {"None", true, true, true, true, 3, "", 3, 0, "None", false},
        {"NamedController", true, true, true, true, 4, "Arcade Stick", 4, 0, "Arcade Stick", false},
        {"UnnamedController", true, true, true, true, 4, "", 4, 0, "Selected controller", false},
    };
    for (const Case& c : cases) {
        FakeHostControls f;
        f.choose(c.kind, kGuid32, "/dev/input/by-id/stick", c.pad_name);
        f.accept = c.accept;
        // Callbacks are removed before the table is registered, so the launcher first meets it in
        // the shape under test.
        if (!c.get) f.table.get = nullptr;
        if (!c.set) f.table.set = nullptr;
        if (c.registered) f.register_table();
        EXPECT_EQ(host_input().kind, c.want_kind) << c.name;
        EXPECT_EQ(f.count("set"), c.set_calls) << c.name;
        EXPECT_STREQ(host_source_label(), c.label) << c.name;
        // With no pads polled, a keyboard choice still counts as live. A chosen controller does
        // not, and neither does the choice of none.
        EXPECT_EQ(host_selected_pad_live({}), c.live) << c.name; // no pad is polled
    }
}

// Both parts have to agree. Another device may turn up at the same path, and two pads of one model
// share a GUID, so either part alone could pick the wrong pad.
TEST(HostControls, ASelectedControllerIsLiveByPathAndGuid) {
    struct Case {
        const char* name;
        const char* guid;
        const char* path;
        bool live;
    };
    const Case cases[] = {
        {"SamePathAndGuid", kGuid32, "/dev/input/by-id/stick", true},
        {"SamePathOtherGuid", "03000000de280000ff11000001000001", "/dev/input/by-id/stick", false},
        {"SameGuidOtherPath", kGuid32, "/dev/input/by-id/other", false},
    };
    for (const Case& c : cases) {
        FakeHostControls f;
        f.choose(4, kGuid32, "/dev/input/by-id/stick", "Arcade Stick");
        f.register_table();
        LauncherGamepad polled[1] = {host_pad(3, c.guid, c.path)};
        EXPECT_EQ(host_selected_pad_live({polled, 1}), c.live) << c.name;
    }
}

// A pad can be offered only if the host could find it again, which needs a path and a GUID of
// exactly 32 characters. The short and long cases have 31 and 33.
TEST(HostControls, PadsOfferedNeedAPathAndAWholeGuid) {
    // A path of 1024 characters is still offered, so the limit on the path must not be lower than
    // that.
    const std::string longest(1024, 'p');
    struct Case {
        const char* name;
        LauncherGamepad pad;
        bool offered;
    };
    const Case cases[] = {
        {"Whole", host_pad(1, kGuid32, "/dev/input/event3"), true},
        {"LongestPath", host_pad(1, kGuid32, longest.c_str()), true},
        {"NoPath", host_pad(1, kGuid32, ""), false},
        {"ShortGuid", host_pad(1, "03000000de280000ff1100000100000", "/dev/input/event3"), false},
        {"LongGuid", host_pad(1, "03000000de280000ff110000010000001", "/dev/input/event3"), false},
        {"NoGuid", host_pad(1, "", "/dev/input/event3"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(host_pad_offered(c.pad), c.offered) << c.name;
    VortiqLauncherCHostInput none{};
    // Both sides are empty here, so comparing the texts alone would call them equal. The empty
    // path has to be ruled out first.
    EXPECT_FALSE(host_pad_matches(none, host_pad(1, "", ""))); // an empty path names no pad
}

using Screen = std::function<void(LauncherModel*, const LauncherTheme&, const ScreenFrame&)>;
// One signature for every screen lets draw_all run them in a single loop and name the one that
// failed. Drawing functions that need fewer arguments drop them in their lambda. A new screen is
// covered by adding a row here.
const std::pair<const char*, Screen> kScreens[] = {
    {"hotkeys", [](LauncherModel* m, const LauncherTheme& t,
                   const ScreenFrame& f) { panel_hotkeys_draw(m, &t, f); }},
    {"input card", [](LauncherModel* m, const LauncherTheme& t,
                      const ScreenFrame& f) { panel_input_draw(m, &t, f); }},
    {"controller page", [](LauncherModel* m, const LauncherTheme& t,
                           const ScreenFrame& f) { panel_controller_config_draw(m, &t, f); }},
    {"controller panel", [](LauncherModel* m, const LauncherTheme& t,
                            const ScreenFrame& f) { panel_controller_draw(m, &t, f); }},
    {"player cards",
     [](LauncherModel* m, const LauncherTheme& t, const ScreenFrame& f) {
         // The first two players and the last, each at a wide and a narrow card width, so both
         // arrangements are drawn.
         for (int p : {0, 1, 7}) {
             draw_player_card(m, t, p, 700, f);
             draw_player_card(m, t, p, 300, f);
             draw_player_panel(m, t, p, 400, f);
         }
         // Players 8 and -1 lie just outside the range 0 to 7 and have to be tolerated without an
         // access outside the player arrays.
         draw_player_card(m, t, 8, 300, f);
         draw_player_panel(m, t, -1, 300, f);
     }},
    {"PlayStation tables", [](LauncherModel* m, const LauncherTheme& t,
                              const ScreenFrame&) { draw_psx_binding_tables(m, t); }},
    {"motion section",
     [](LauncherModel* m, const LauncherTheme& t, const ScreenFrame& f) {
         // draw_all also runs without a model. This section is drawn only with one, so the check
         // sits here, while screens called without a check have to accept null themselves.
         if (m) draw_motion_section(m, t, f.pads);
     }},
    {"camera section",
     [](LauncherModel* m, const LauncherTheme& t, const ScreenFrame&) {
         if (m) draw_camera_section(m, t);
     }},
    {"pad profile buttons",
     [](LauncherModel* m, const LauncherTheme&, const ScreenFrame&) {
         if (m)
             for (bool on : {false, true}) draw_pad_profile_buttons(m, 0, on);
     }},
    {"fixed controller",
     [](LauncherModel* m, const LauncherTheme& t, const ScreenFrame& f) {
         // The section takes the table by reference, so it can be drawn only when there is a model
         // and its host supplied one.
         if (const VortiqLauncherCFixedController* fc = m ? m->host.fixed_controller : nullptr)
             draw_fixed_controller(*fc, t, 320, f.pictures);
     }},
    {"source list",
     [](LauncherModel* m, const LauncherTheme&, const ScreenFrame& f) {
         // Runs one player past each end. The pushed id keeps equal entries of different players
         // apart, as they all land in the same window.
         for (int p = -1; p <= 8; ++p) {
             ImGui::PushID(p);
             draw_source_selectables(m, p, f.pads);
             ImGui::PopID();
         }
     }},
    {"host shortcuts", [](LauncherModel* m, const LauncherTheme& t,
                          const ScreenFrame& f) { draw_host_shortcuts_section(m, t, f.pads); }},
    {"assist editor",
     [](LauncherModel* m, const LauncherTheme& t, const ScreenFrame& f) {
         // Drawn with an id and with null, since the editor has to accept both.
         draw_assist_binding_editor(m, t, "assist_binds", f.pads);
         draw_assist_binding_editor(m, t, nullptr, f.pads);
     }},
    {"host sources", [](LauncherModel* m, const LauncherTheme&,
                        const ScreenFrame& f) { draw_host_sources(m, f.pads); }},
    {"tab rows",
     [](LauncherModel*, const LauncherTheme& t, const ScreenFrame&) {
         // Nine labels for a strip that holds eight tabs, so the cap is passed while drawing and
         // not only in the pure functions.
         const char* labels[9] = {"P1", "Player two", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
         const bool flags[9] = {true, false, true};
         const VuiTabIcon icons[9] = {0, 1, 2, 9, 0, 1, 2, 0, 0};
         const VuiPlayerTabsLook look{1, 2, 3, 4, 5, 6, 7, 8, 9, 34, 4, t.rounding_control};
         // The three strips cover a current tab past the end, one before the start with flags and
         // icons in a narrow strip, and a strip with no tabs at all.
         vui_tab_rows("##a", 9, 8, labels, nullptr, 400, look, 4, 1, nullptr);
         vui_tab_rows("##b", 3, -1, labels, flags, 120, look, 4, -1, icons);
         vui_tab_rows("##c", 0, 0, labels, flags, 400, look, 4, 0, icons);
     }},
};

// The captures a screen may be drawn under.
const std::pair<const char*, void (*)(LauncherModel*)> kCaptures[] = {
    {"no capture", [](LauncherModel*) {}},
    {"key capture", [](LauncherModel* m) { launcher_model_begin_capture(m, 1); }},
    {"alternate key capture", [](LauncherModel* m) { launcher_model_begin_capture_slot(m, 2, 1); }},
    {"pad capture", [](LauncherModel* m) { launcher_model_begin_pad_capture(m, 0); }},
    {"hotkey capture", [](LauncherModel* m) { launcher_model_begin_hk_capture(m, 2); }},
    {"shortcut key capture",
     [](LauncherModel* m) { launcher_model_begin_assist_capture(m, 0, 0); }},
    {"shortcut pad capture",
     [](LauncherModel* m) { launcher_model_begin_assist_capture(m, 1, 1); }},
    {"gamepad source",
     [](LauncherModel* m) {
         // The other entries pass a null model on, but this one writes to it directly and so has
         // to check. It is also the last row for a reason: cancelling a capture does not undo the
         // source, so later rows would inherit it.
         if (m) m->settings.source[0] = 2;
     }},
};

// Draws every screen for a few frames under every capture, with the pads the shell polled;
// each must leave Dear ImGui's stacks as it found them.
void draw_all(LauncherModel* m, const std::string& config, InputPads pads = {}) {
    const ScreenFrame screen{kNoPictures, pads};
    // One context serves the whole call, so windows and widget state carry over from one capture
    // to the next, as they would in a running launcher.
    HeadlessImgui ui(1100, 800);
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    // The theme is declared first because this scope holds its address and must end before it.
    ActiveTheme active(&theme);
    for (const auto& [capture, start] : kCaptures) {
        start(m);
        // Several frames, because Dear ImGui sizes and places some things from the frame before,
        // and Auto Map and the captures also move on from frame to frame.
        for (int frame = 0; frame < 3; ++frame) {
            ui.begin_frame();
            ImGui::SetNextWindowSize(ImVec2(1000, 700));
            ImGui::Begin("##launcher");
            for (const auto& [name, draw] : kScreens) {
                // Compared around each single screen rather than once a frame, so a push without
                // its pop is charged to the screen that caused it.
                const ImguiStacks before = imgui_stacks();
                draw(m, theme, screen);
                EXPECT_EQ(imgui_stacks(), before) << name << " in " << config << ", " << capture;
            }
            ImGui::End();
            ui.end_frame();
        }
        // Hotkey captures are cancelled by a call of their own. Leaving either kind active would
        // make the next row start under two captures.
        launcher_model_cancel_capture(m);
        launcher_model_cancel_hk_capture(m);
    }
}

const char* const kShortcutLabels[2] = {"Virtual Stylus", "Virtual Stylus Tap"};
const int32_t kShortcutKeys[2] = {23, 24};
const int32_t kShortcutPads[2] = {1008, 2};
const char* const kExtraLabels[2] = {"Turbo", "Menu"};

// The pad queries the screens reach through the capture's seam, recording every call.
std::vector<std::string>& pad_calls() {
    // The pad callbacks have no user pointer, so the record has to be reachable without one. It is
    // not cleared between draws, and the final checks therefore speak of the whole run.
    static std::vector<std::string> calls;
    return calls;
}
const CapturePads kRecordingPads{
    [](uint32_t) -> uint32_t {
        pad_calls().push_back("button_mask");
        return 0;
    },
    [](uint32_t) {
        pad_calls().push_back("at_rest");
        return 0; // held: Auto Map waits
    },
    [](int* count) -> const LauncherGamepad* {
        pad_calls().push_back("polled");
        *count = 0;
        // Reports no pads. The pads a screen lists come in through its frame instead, so the two
        // sources can be told apart.
        return nullptr;
    },
};

// The host's fixed controller, recording each call of its microphone test.
std::vector<std::string>& mic_calls() {
    static std::vector<std::string> calls;
    return calls;
}
void mic_test(void*, int32_t op, int32_t choice, VortiqLauncherCMicTestStatus* out) {
    // Recorded as operation and choice, so 0:2 is operation 0 with device 2.
    mic_calls().push_back(std::to_string(op) + ":" + std::to_string(choice));
    out->running = 1;
    out->level = 2.0f; // past the top: the bar clamps
    // The text itself contains %s. A screen that used it as a format instead of an argument would
    // read an argument that is not there.
    std::snprintf(out->message, sizeof out->message, "%s", "Speak now %s");
}
// The last label is null although the count says 3, so the list has to cope with a gap.
const char* const kMicLabels[3] = {"Built-in", "Headset", nullptr};

// What a host may hand the input screens, all of it, and each piece that may be missing.
struct Tables {
    // A copy, so that a removal can clear one callback without changing the shared constant for
    // the cases that follow.
    CapturePads pads = kRecordingPads;
    VortiqLauncherCSettings defaults{};
    const char* const* shortcut_labels = kShortcutLabels;
    const int32_t* shortcut_keys = kShortcutKeys;
    const int32_t* shortcut_pads = kShortcutPads;
    const char* const* extra_labels = kExtraLabels;
    bool defaults_given = true;
    FakeFeatures features;
    // Has to come after features, because members are initialised in order and the table stores
    // the address of that object. For the same reason a Tables object must not be copied or moved.
    VortiqLauncherCModProvider provider = features.table();
    // Declared before fixed, which takes their addresses. Choice 7 is outside the three labels and
    // has to be clamped to 2 before it reaches the test callback.
    int32_t mic_choice = 7, mic_boost = 44;
    VortiqLauncherCFixedController fixed{0,           "Microphone", "Plugged in", "Speak to test",
                                         nullptr,     "Device",     kMicLabels,   3,
                                         &mic_choice, nullptr,      mic_test,     &mic_boost};
    FakeHostControls host; // registered unless taken away
    bool host_table = true;
    int32_t ff_scale = 10; // steps per 1.0x: the fast-forward block shows
    // Fills the configuration with pointers into this object, so it must outlive the Host. The
    // tests declare Tables first and Host second, so the model is released before the tables go.
    void attach(VortiqLauncherCConfig& c) {
        // The first feature is disabled and the second enabled, both with camera bindings. The
        // camera section therefore appears, but only if the search goes on past the first row.
        features.rows = {{1, 0, 1}, {1, 1, 1}};
        c.mod_provider = &provider;
        c.fixed_controller = &fixed;
        c.mouse_offered = 1;
        c.gyro_offered = 1;
        c.zapper_offered = 1;
        c.pak_port_count = 1;
        c.host_owns_bindings = 1;
        c.host_shortcut_labels = shortcut_labels;
        c.host_shortcut_count = 2;
        c.host_shortcut_key_defaults = shortcut_keys;
        c.host_shortcut_pad_defaults = shortcut_pads;
        c.chord_shortcut_number = 1;
        c.extra_action_labels = extra_labels;
        c.extra_action_count = 2;
        c.settings_defaults = defaults_given ? &defaults : nullptr;
        c.virtual_stylus_offered = 1;
        c.mouse_binding_offered = 1;
        c.solar_offered = 1;
        c.open_launcher_hotkey = 1;
        c.screenshot_hotkey = 1;
        c.max_players = 4;
        c.players = 4;
        c.fast_forward_scale = ff_scale;
        c.fast_forward_min = 10;
        c.fast_forward_max = 50;
        c.shortcut_key_lock_mask = 1u << 1;
        // The capture code keeps using this object's callbacks until the destructor clears them,
        // since the address of a member is passed.
        capture_set_pads(&pads);
        // The same GUID and path as the fourth polled pad, so the host's chosen controller counts
        // as present.
        host.choose(kHostInputController, kGuid32, "/dev/input/by-id/stick", "Arcade Stick");
        if (host_table) host.register_table();
    }
    // Two pads of one model, one without a GUID and one the host can be offered, as the source
    // lists see them.
    LauncherGamepad polled[4] = {pad(6, "Pad", "0300aa"), pad(7, "Pad", "0300aa"), pad(8, "", ""),
                                 host_pad(9, kGuid32, "/dev/input/by-id/stick")};
    InputPads polled_pads() const { return {polled, 4}; }
    // Takes the callbacks away before the object's memory goes. Without this, a later test could
    // call through a table that no longer exists.
    ~Tables() { capture_set_pads(nullptr); }
};
// Each row takes one piece away and leaves the rest, so a missing check shows up under its own
// name. The mod provider row clears the table but not the pointer to it, so the screens meet a
// provider with no callbacks.
const std::pair<const char*, void (*)(Tables&)> kRemovals[] = {
    {"shortcut labels", [](Tables& t) { t.shortcut_labels = nullptr; }},
    {"shortcut keys", [](Tables& t) { t.shortcut_keys = nullptr; }},
    {"shortcut pads", [](Tables& t) { t.shortcut_pads = nullptr; }},
    {"extra labels", [](Tables& t) { t.extra_labels = nullptr; }},
    {"defaults", [](Tables& t) { t.defaults_given = false; }},
    {"pad button mask", [](Tables& t) { t.pads.button_mask = nullptr; }},
    {"pad rest", [](Tables& t) { t.pads.at_rest = nullptr; }},
    {"polled pads", [](Tables& t) { t.pads.polled = nullptr; }},
    {"feature count", [](Tables& t) { t.provider.feature_count = nullptr; }},
    {"feature get", [](Tables& t) { t.provider.feature_get = nullptr; }},
    {"mod provider", [](Tables& t) { t.provider = VortiqLauncherCModProvider{}; }},
    {"microphone test", [](Tables& t) { t.fixed.test = nullptr; }},
    {"device choices", [](Tables& t) { t.fixed.choice_labels = nullptr; }},
    {"current device", [](Tables& t) { t.fixed.current_choice = nullptr; }},
    {"microphone boost", [](Tables& t) { t.fixed.mic_boost_db = nullptr; }},
    {"fixed controller title", [](Tables& t) { t.fixed.title = nullptr; }},
    {"host controls", [](Tables& t) { t.host_table = false; }},
    {"host get", [](Tables& t) { t.host.table.get = nullptr; }},
    {"host set", [](Tables& t) { t.host.table.set = nullptr; }},
    {"host rows", [](Tables& t) { t.host.table.rows = nullptr; }},
    {"host folder change", [](Tables& t) { t.host.table.folder_changed = nullptr; }},
    {"host texts",
     [](Tables& t) { t.host.table.title = t.host.table.help = t.host.table.note = nullptr; }},
    {"fast-forward scale", [](Tables& t) { t.ff_scale = 1; }},
};
// Shapes of the host's shortcuts, each drawn with every table.
const std::pair<const char*, void (*)(VortiqLauncherCConfig&)> kShortcutShapes[] = {
    {"assist mode", [](VortiqLauncherCConfig& c) { c.assist_tools_mode = 1; }},
    {"full editor", [](VortiqLauncherCConfig& c) { c.host_shortcut_full_editor = 1; }},
    {"locked keys", [](VortiqLauncherCConfig& c) { c.shortcut_keys_locked = 1; }},
    {"hint", [](VortiqLauncherCConfig& c) { c.host_shortcut_hint = "Hold %s %n to aim."; }},
};

// The empty entry is the model without a profile. The others reach different layouts, such as
// designed grids, the PlayStation tables and consoles with a second pad slot.
const char* const kProfiles[] = {"NINTENDO DS",      "",
                                 "PLAYSTATION",      "GAME BOY",
                                 "GAME BOY ADVANCE", "NINTENDO 64",
                                 "SUPER NINTENDO",   "PLAYSTATION 2"};

// A working folder and a profiles folder of the test's own.
class InputScreens : public testing::Test {
protected:
    TempDir dir{"input-screens"};
    // Read when the fixture is built, before SetUp changes the folder.
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::vector<PlatEnvSaved> saved;
    void SetUp() override {
        std::filesystem::current_path(dir.path());
        // Both variables are saved before either is changed, so TearDown can put back the values
        // from outside the test.
        for (const char* v : {"APPDATA", "VORTIQ_UI_KEYBOARD_PROFILES_DIR"})
            saved.push_back(plat_env_save(v));
        // Sends whatever the launcher stores while drawing, such as keyboard profiles, into the
        // temporary folder and away from the user's own files.
        plat_env_set("APPDATA", dir.path().string().c_str());
        plat_env_set("VORTIQ_UI_KEYBOARD_PROFILES_DIR", (dir / "profiles").string().c_str());
    }
    void TearDown() override {
        // Restored in the reverse order of saving, the usual way to undo nested changes.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) plat_env_restore(*it);
        // TearDown runs before the members are destroyed, so the process has left the temporary
        // folder by the time it is deleted. Windows refuses to remove a folder that is some
        // process's current one.
        std::filesystem::current_path(old_cwd);
    }
};

TEST_F(InputScreens, DrawHeadlessOverHostConfigurations) {
    for (const char* profile : kProfiles) {
        {
            // Each configuration has a block of its own, so its Host and tables are gone before
            // the next one is set up.
            Host h(profile);
            draw_all(h.init(), std::string(profile) + " without tables");
        }
        {
            Host h(profile);
            h.settings.source[0] = 1;
            LauncherModel* m = h.init();
            // Loaded after init(), as it works on the model. The screens then show bindings from a
            // store and not just the initial state.
            launcher_binds_load(m, nullptr, nullptr);
            draw_all(m, std::string(profile) + " with its binding store");
        }
        // A player on a remembered gamepad, so the table asks whether it rests.
        auto pad_player = [](Host& h) {
            // Runs before init(), because it changes the settings the model starts from.
            h.settings.source[0] = 2;
            h.settings.device_slot[0] = 6;
        };
        {
            Tables t;
            Host h(profile);
            t.attach(h.config);
            pad_player(h);
            draw_all(h.init(), std::string(profile) + " with every table", t.polled_pads());
            // The host's choice was read; nothing was offered without a click.
            EXPECT_GT(t.host.count("get"), 0) << profile;
            EXPECT_EQ(t.host.count("set"), 0) << profile;
        }
        for (const auto& [name, shape] : kShortcutShapes) {
            Tables t;
            Host h(profile);
            t.attach(h.config);
            // A shape edits the configuration and so comes after attach. A removal edits the
            // tables and has to come before it, as attach is what copies the pointers over and
            // registers the host's table.
            shape(h.config);
            pad_player(h);
            draw_all(h.init(), std::string(profile) + " with " + name, t.polled_pads());
        }
        for (const auto& [name, remove] : kRemovals) {
            Tables t;
            // Too late after attach for several rows: the shortcut pointers, the fast-forward
            // scale and the choice whether to register the host's table have been used by then.
            remove(t);
            Host h(profile);
            t.attach(h.config);
            pad_player(h);
            draw_all(h.init(), std::string(profile) + " without " + name, t.polled_pads());
        }
    }
    // Every screen and every capture start also has to accept a null model. This run needs no
    // tables, since there is no configuration to carry them.
    draw_all(nullptr, "no model");
    // The fake pad queries were reached: the table asked whether the player's pad rests.
    EXPECT_NE(std::find(pad_calls().begin(), pad_calls().end(), "at_rest"), pad_calls().end());
    // The fixed controller's test was polled with its clamped choice.
    EXPECT_NE(std::find(mic_calls().begin(), mic_calls().end(), "0:2"), mic_calls().end());
}

// A child window's full name includes its parent's name and an id, so a part of it is searched
// for. Dear ImGui keeps a window in this list after it was last drawn, so the answer is meaningful
// only in a context made for the case at hand.
bool window_named(const char* part) {
    for (ImGuiWindow* w : GImGui->Windows)
        if (std::strstr(w->Name, part)) return true;
    return false;
}

// A host table with its get and set callbacks takes the page over: its gameplay-controller
// choice is all there is, whatever the profile; without set the page is the launcher's own.
TEST_F(InputScreens, HostControllerTableReplacesThePage) {
    struct Case {
        const char* profile;
        bool with_set;
        bool host_only;
    };
    const Case cases[] = {{"NINTENDO DS", true, true},
                          {"PSP", true, true},
                          {"PLAYSTATION", true, true},
                          {"NINTENDO DS", false, false}};
    for (const Case& c : cases) {
        FakeHostControls f;
        f.choose(4, "0300aa", "/dev/none", "Arcade Stick"); // not among the polled pads
        // Without set the host's choice could be shown but not changed, so the page does not hand
        // itself over.
        if (!c.with_set) f.table.set = nullptr;
        f.register_table();
        Host h(c.profile);
        LauncherModel* m = h.init();
        // New for each case, since windows left from an earlier page would still be found by name.
        HeadlessImgui ui(1100, 800);
        LauncherTheme theme{};
        ui.begin_frame();
        ImGui::Begin("##launcher");
        const ImguiStacks before = imgui_stacks();
        panel_controller_config_draw(m, &theme, kNoFrame);
        EXPECT_EQ(imgui_stacks(), before) << c.profile;
        // The three names are checked together: the host's section and the launcher's own sections
        // must not appear on one page.
        EXPECT_EQ(window_named("host_controller"), c.host_only) << c.profile;
        EXPECT_EQ(window_named("cfg_src"), !c.host_only) << c.profile;
        EXPECT_EQ(window_named("cfg_binds"), !c.host_only) << c.profile;
        ImGui::End();
        ui.end_frame();
        // With set missing, the host's get is not called either, so an incomplete table is left
        // alone and not half used.
        EXPECT_EQ(f.count("get") > 0, c.host_only) << c.profile;
    }
}

TEST_F(InputScreens, BindingEditorsHiddenByTheHost) {
    // Both values are tried, so the check cannot pass merely because the bindings window is absent
    // or has another name.
    for (bool hidden : {false, true}) {
        Host h("NINTENDO DS");
        // Set before init(), so that the page is planned from it in its first frame.
        h.config.controller_bindings_hidden = hidden;
        LauncherModel* m = h.init();
        HeadlessImgui ui(1100, 800);
        LauncherTheme theme{};
        ui.begin_frame();
        ImGui::Begin("##launcher");
        panel_controller_config_draw(m, &theme, kNoFrame);
        EXPECT_EQ(window_named("cfg_binds"), !hidden);
        ImGui::End();
        ui.end_frame();
    }
}

} // namespace
