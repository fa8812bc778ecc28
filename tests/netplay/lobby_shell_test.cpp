// What the shell and the footers ask of the netplay screens, as tables: the lobby's PLAY gate,
// the automatch button and its press, following the room in and out of the lobby view, the
// header's mod summary and a battery save dropped on the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/api/cartridge.h"
#include "launcher/model/model.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/text_copy.h"
#include "tests/mods/fake_mod_provider.h"
#include "tests/netplay/netplay_fixture.h"

namespace {
using netplay_test::NetplayHost;

// Several causes stand at once in most of the blocked rows, so the table fixes their priority as
// well as their wording: alone in the room, then this player's game copy, then this player's mod
// files, then another player not ready, then another player's files.
TEST(LobbyFooter, PlayWaitsForEveryoneAndSaysWhoFor) {
    struct Case {
        int32_t members;
        bool cant_launch;
        // With local_missing at 1 the text speaks to this player; at 0 the same needs_mods of 1
        // turns into waiting for the others.
        int32_t local_missing, needs_mods, needs_files;
        const char* why; // null: enabled
    };
    const Case cases[] = {
        {2, false, 0, 0, 0, nullptr},
        {5, false, 0, 0, 0, nullptr},
        {1, false, 0, 0, 0, "Waiting for another player to join"},
        {1, true, 3, 1, 1, "Waiting for another player to join"},
        {2, true, 3, 1, 1, "Select your copy of the game first"},
        {2, false, 1, 1, 1, "Select the files this lobby's mods need first"},
        {2, false, 0, 1, 1,
         "Waiting for every player to be ready (their copy of the game, or this lobby's mods)"},
        {2, false, 0, 0, 2, "Waiting for every player to select the files this lobby's mods need"},
    };
    for (const Case& c : cases) {
        // Zeroed first, so a field the row does not name cannot be what closes the gate.
        LobbySnapshot s{};
        s.member_count = c.members;
        s.cant_launch = c.cant_launch;
        s.local_missing = c.local_missing;
        s.needs_mods = c.needs_mods;
        s.needs_files = c.needs_files;
        const NpLobbyPlay gate = np_lobby_play_gate(s);
        EXPECT_EQ(gate.enabled, c.why == nullptr) << c.members;
        // EXPECT_STREQ takes two null pointers as equal and null against text as different, so an
        // enabled row also proves that no reason is left behind.
        EXPECT_STREQ(gate.why, c.why) << c.members;
    }
}

// The button is a pure reading of the table's automatch fields. State 1 puts the waiting time in
// the label; states 2 and 3 go back to the plain label but disable the button, since the open
// offer has to be answered first.
TEST(BrowseFooter, AutomatchButtonFollowsTheQueue) {
    struct Case {
        const char* name;
        int removed; // member removed, 0 none
        // seconds is shown as minutes and two-digit seconds: 75 becomes 1:15 and 5 becomes 0:05.
        // waiting changes the tooltip and not the label.
        int32_t available, state, waiting, seconds;
        bool enabled;
        const char* label;
        const char* tooltip;
    };
    const Case cases[] = {
        {"idle", 0, 1, 0, 0, 0, true, "⚡ Automatch",
         "Queue for a match against anyone else waiting"},
        {"queued alone", 0, 1, 1, 0, 75, true, "⚡ Queued 1:15",
         "Nobody else is waiting yet - click to leave"},
        {"queued with others", 0, 1, 1, 3, 5, true, "⚡ Queued 0:05",
         "Others are waiting in this queue - click to leave"},
        {"offer waits", 0, 1, 2, 0, 0, false, "⚡ Automatch", "Answer the match offer to continue"},
        {"accepted", 0, 1, 3, 0, 0, false, "⚡ Automatch", "Answer the match offer to continue"},
        {"not offered", 0, 0, 0, 0, 0, false, "⚡ Automatch",
         "This lobby server does not offer automatch"},
        {"no automatch_available", 101, 1, 0, 0, 0, false, "⚡ Automatch",
         "This build has no automatch support yet"},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        h.fake.automatch_available = c.available;
        h.fake.automatch_state = c.state;
        h.fake.automatch_waiting = c.waiting;
        h.fake.automatch_seconds = c.seconds;
        // The fake still holds available = 1 in that row, so the disabled answer comes from the
        // absent member and not from its value.
        if (c.removed) h.fake.remove_member(c.removed);
        const NpAutomatchButton b = np_automatch_button(h.m());
        EXPECT_EQ(b.enabled, c.enabled) << c.name;
        EXPECT_EQ(b.label, c.label) << c.name;
        // The tooltip is a C string, so its text has to be compared; EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(b.tooltip, c.tooltip) << c.name;
    }
    // With no table the button says it is unsupported and gives state -2, which lies outside the 0
    // to 3 used by the rows above.
    NetplayHost ds(false);
    const NpAutomatchButton none = np_automatch_button(ds.m());
    EXPECT_FALSE(none.supported);
    EXPECT_EQ(none.state, -2);
    EXPECT_TRUE(ds.fake.calls.empty());
}

// The state is looked at before the queues: a queued player leaves even with three queues on
// offer. Otherwise more than one queue opens the picker, and a single queue or an unknown count
// joins directly.
TEST(BrowseFooter, AutomatchPressLeavesPicksOrQueues) {
    struct Case {
        const char* name;
        int32_t state;
        int queues;
        int removed;
        // Null where the press must reach neither member, because the picker has to be answered
        // first.
        const char* called; // the member the press reaches
        bool modal;
    };
    const Case cases[] = {
        {"queued: leave", 1, 3, 0, "automatch_leave", false},
        {"several queues: pick one", 0, 2, 0, nullptr, true},
        {"one queue: join it", 0, 1, 0, "automatch_join", false},
        {"no queue count: join the default", 0, 3, 102, "automatch_join", false},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        h.fake.automatch_state = c.state;
        // The entries are left at their defaults; their number is what chooses between the picker
        // and a direct join.
        h.fake.queues.resize(static_cast<size_t>(c.queues));
        // Three queues are in the fake, but without the count member the press cannot learn of
        // them and joins instead of opening the picker.
        if (c.removed) h.fake.remove_member(c.removed);
        np_automatch_press(h.m());
        EXPECT_EQ(np_state().automatch_open, c.modal ? 1 : 0) << c.name;
        // Both members are counted on each row, so a press that left and joined at once would
        // fail. called is tested for null before a std::string is built from it, as a string
        // cannot be made from a null pointer.
        for (const char* member : {"automatch_leave", "automatch_join"})
            EXPECT_EQ(h.fake.count(member), c.called && std::string(c.called) == member ? 1 : 0)
                << c.name << " " << member;
    }
}

// View 7 is the lobby and view 3 the room list it falls back to. Being in a room brings 7 up from
// another view, not being in one turns 7 into 3, and a view outside the lobby is otherwise left as
// it was.
TEST(LobbyTracking, TheRoomDecidesWhetherTheLobbyViewIsShown) {
    struct Case {
        const char* name;
        bool with_table;
        bool in_room_member;
        int32_t in_room;
        // Rows with in_room 0 and this flag 1 show which one decides: while the table has in_room
        // the lobby is left, and once that member is gone the flag alone brings the lobby up.
        uint8_t lan_flag;
        int32_t view_before, view_after;
    };
    const Case cases[] = {
        {"joined from browse", true, true, 1, 0, 3, 7},
        {"joined while on the dashboard", true, true, 1, 0, 0, 7},
        {"still in the room", true, true, 1, 0, 7, 7},
        {"server ended the room", true, true, 0, 1, 7, 3},
        {"not in a room elsewhere", true, true, 0, 0, 1, 1},
        {"no in_room: the LAN-room flag", true, false, 0, 1, 3, 7},
        {"no in_room and no LAN room", true, false, 1, 0, 7, 3},
        {"no table", false, false, 0, 1, 7, 3},
        {"no table, other view", false, false, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        NetplayHost h(c.with_table);
        NetplayState& s = np_state();
        h.fake.in_room = c.in_room;
        if (!c.in_room_member) h.fake.remove_member(16);
        s.room_is_lan = c.lan_flag;
        // The marks start at 1, the opposite of what a change of view must leave, so a reset can
        // be told from a default.
        s.lobby_settings_open = s.lobby_mods_open = s.lobby_settings_synced = 1;
        h.m()->netplay.room_list_requested = 1;
        h.m()->view = c.view_before;
        np_track_lobby(h.m());
        EXPECT_EQ(h.m()->view, c.view_after) << c.name;
        // Leaving clears what belonged to the room. A LAN flag left at 1 would count as being in a
        // room for a table without in_room, and the next call would bring the lobby back.
        if (c.view_before == 7 && c.view_after == 3) {
            EXPECT_EQ(s.room_is_lan, 0) << c.name;
            EXPECT_EQ(s.lobby_settings_open + s.lobby_mods_open, 0) << c.name;
            EXPECT_EQ(h.m()->netplay.room_list_requested, 0)
                << c.name << ": the list is asked again";
        }
        // Entering drops the synced mark, so the host's next np_sync_match_settings reads this
        // room's values from the table; with the mark still at 1 it would skip them.
        if (c.view_before != 7 && c.view_after == 7) {
            EXPECT_EQ(s.lobby_settings_synced, 0) << c.name;
        }
        if (!c.with_table) {
            EXPECT_TRUE(h.fake.calls.empty()) << c.name;
        }
    }
}

// The first feature that is enabled and not concealed gives its name, and the others that count
// are added as a number: three enabled features read as the first one and +2 more. A list that
// cannot be read looks the same as one with nothing enabled.
TEST(LobbyHeader, ModSummaryNamesTheFirstEnabledListedFeature) {
    struct Feature {
        const char* name;
        bool enabled, concealed;
    };
    struct Case {
        const char* name;
        std::vector<Feature> features;
        int removed_member; // 1: the provider without feature_get
        const char* summary;
    };
    // One feature name holds a %s and must come out unchanged, which fails if the name is ever
    // used as a format string.
    const Case cases[] = {
        {"none enabled", {{"Fog", false, false}}, 0, "Mods: vanilla match"},
        {"one", {{"Fog", false, false}, {"Big %s heads", true, false}}, 0, "Mods: Big %s heads"},
        {"three",
         {{"Fog", true, false}, {"Heads", true, false}, {"Sky", true, false}},
         0,
         "Mods: Fog +2 more"},
        {"concealed ones do not count",
         {{"Hidden", true, true}, {"Heads", true, false}},
         0,
         "Mods: Heads"},
        {"no feature_get", {{"Fog", true, false}}, 1, "Mods: vanilla match"},
    };
    for (const Case& c : cases) {
        mods_test::FakeModProvider p;
        for (const Feature& f : c.features) {
            mods_test::FakeFeature ff = mods_test::make_feature("pkg", f.name);
            plat_text_copy(ff.feature.name, f.name);
            ff.feature.enabled = f.enabled;
            ff.feature.concealed = f.concealed;
            p.features.push_back(ff);
        }
        // The row works on a copy, so clearing feature_get leaves the provider's own table whole.
        VortiqLauncherCModProvider table = p.table;
        if (c.removed_member) table.feature_get = nullptr;
        EXPECT_EQ(np_lobby_mods_summary(&table), c.summary) << c.name;
    }
    // No provider at all gives an empty text, which keeps it apart from a provider with nothing
    // enabled.
    EXPECT_EQ(np_lobby_mods_summary(nullptr), "") << "the caller shows LOBBY";
}

// Stands in for the cartridge library and records each path handed to set_save. The callbacks are
// plain function pointers and reach the object through user_data, which holds its address, so an
// instance must not be copied or moved after construction.
struct FakeLibrary {
    int32_t busy = 0;
    std::vector<std::string> saves;
    VortiqLauncherCCartridgeLibrary table{};
    FakeLibrary() {
        table.user_data = this;
        table.busy = [](void* u) { return static_cast<FakeLibrary*>(u)->busy; };
        // The path is copied into a string, so it can be compared after the caller's buffer is
        // gone.
        table.set_save = [](void* u, const char* path) {
            static_cast<FakeLibrary*>(u)->saves.emplace_back(path);
        };
    }
};

TEST(LobbyDrop, ABatterySaveDroppedOnTheLobbyGoesToTheCartridgeLibrary) {
    struct Case {
        const char* name;
        const char* path;
        int32_t view, in_room, busy;
        bool library, set_save, taken;
        bool picker = false; // the library has its own cartridge picker
    };
    const Case cases[] = {
        {"save.SRM", "/home/p/save.SRM", 7, 1, 0, true, true, true},
        {"windows path", "C:\\Saves\\Red.sav", 7, 1, 0, true, true, true},
        {"busy library", "/s/a.sav", 7, 1, 1, true, true, false},
        {"other view", "/s/a.sav", 3, 1, 0, true, true, false},
        {"not in a room", "/s/a.sav", 7, 0, 0, true, true, false},
        {"no library", "/s/a.sav", 7, 1, 0, false, true, false},
        {"no set_save", "/s/a.sav", 7, 1, 0, true, false, false},
        {"other extension", "/s/a.sav.zip", 7, 1, 0, true, true, false},
        {"folder ends in .sav", "/s/x.sav/game.bin", 7, 1, 0, true, true, false},
        {"library with its own picker", "/s/a.sav", 7, 1, 0, true, true, false, true},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        FakeLibrary lib;
        lib.busy = c.busy;
        if (!c.set_save) lib.table.set_save = nullptr;
        // A set_cartridge callback is what marks a library with its own picker; the drop is then
        // refused although set_save is there as well.
        if (c.picker) lib.table.set_cartridge = [](void*, int32_t, const char*) { return 1; };
        h.m()->host.pak_service = c.library ? &lib.table : nullptr;
        h.fake.in_room = c.in_room;
        h.m()->view = c.view;
        EXPECT_EQ(np_lobby_drop_save(h.m(), c.path), c.taken) << c.name;
        // A refused drop must also leave the library untouched, so the number of saves is checked
        // on each row and not just the answer.
        EXPECT_EQ(lib.saves.size(), c.taken ? 1u : 0u) << c.name;
        if (c.taken) {
            EXPECT_EQ(lib.saves[0], c.path) << c.name;
        }
    }
}

} // namespace
