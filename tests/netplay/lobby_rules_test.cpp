// The lobby room's decisions as tables: the snapshot, the chat's unread mark, seat drops and
// the drag payload, the mods' missing files and labels with the popup's open rule, automatch
// joins and the script's netplay verbs with their strict numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "tests/mods/fake_mod_provider.h"
#include "tests/model/model_fixture.h"
#include "tests/netplay/lobby_fake.h"
#include "tests/netplay/netplay_fixture.h"
#include "tests/netplay/udp_holder.h"

namespace {
using netplay_test::LobbyExtras;
using netplay_test::NetplayHost;

// A host with the lobby members answering from x and, when given, a mod provider.
struct LobbyHost : NetplayHost {
    // The table reaches x by its address, so a LobbyHost must stay where it was built. With two
    // alive at once, both tables would answer from the extras of the later one.
    LobbyExtras x;
    explicit LobbyHost(const VortiqLauncherCModProvider* provider = nullptr) {
        netplay_test::install_lobby_extras(fake, x);
        // The provider is part of the config handed to launcher_model_init, so the model is
        // released and built again with it.
        if (provider) {
            ds.config.mod_provider = provider;
            launcher_model_release(m());
            launcher_model_init(m(), &ds.defaults, &ds.config, "");
        }
        np_lobby_room_reset();
        fake.members.clear();
        // Cleared last, so calls made while setting up don't count. ScriptVerbs relies on this
        // when it expects the first recorded call to be "pump".
        fake.calls.clear();
    }
    // Adds a ready member with a round trip of 40. The reference points into a vector, so use it
    // before the next add, which may move the members.
    VortiqLauncherCNetplayMember& add(const char* name, int seat, bool local = false,
                                      bool host = false) {
        fake.add_member(name, seat, 40, local);
        fake.members.back().host = host;
        fake.members.back().ready = 1;
        return fake.members.back();
    }
    // Takes a new snapshot each time, so a test can change the fake and call it again.
    LobbySnapshot snap() {
        LobbySnapshot s;
        np_lobby_snapshot(m(), np_table(m()), &s);
        return s;
    }
};

// The size comes from the first source that can be used. An answer of 2 or more wins and is
// cached. Otherwise a cache other than 0 is used, and the room maximum comes last. In the last row
// the cache of 1 still blocks the maximum of 6 and is raised to 2.
TEST(LobbySnapshot, RoomSizeComesFromTheTableTheCacheOrTheRoomMaximum) {
    struct Case {
        int32_t answer, cache, room_max;
        int32_t size, cache_after;
    } cases[] = {
        {3, 0, 4, 3, 3},   // the table's answer is stored
        {12, 0, 4, 8, 12}, // capped at 8 seats, the answer kept as given
        {1, 5, 4, 5, 5},   // too small: the cache stands in
        {0, 0, 4, 4, 0},   // no cache: the room maximum
        {1, 0, 1, 2, 0},   // the room maximum too small: the model's players, at least 2
        {1, 1, 6, 2, 1},   // a cache of 1 gives 2
    };
    for (const Case& c : cases) {
        LobbyHost h;
        h.fake.room_size = c.answer;
        h.fake.room_max = c.room_max;
        // Set after the host is built, because its constructor resets the lobby room.
        np_state().room_size_cache = c.cache;
        EXPECT_EQ(h.snap().room_size, c.size) << c.answer << " " << c.cache;
        EXPECT_EQ(np_state().room_size_cache, c.cache_after);
    }
}

// Both "first" and "second" claim seat 1, and the later one is kept. The nameless member in seat 2
// doesn't occupy it, and seats -1 and 9 lie outside this room of four. That leaves "me" and
// "second", so seated is 2.
TEST(LobbySnapshot, SeatsTakeTheLastMemberAndOnlyNamedOnesOccupy) {
    LobbyHost h;
    h.fake.room_size = 4;
    h.fake.local_is_host = 1;
    h.add("me", 0, true, true);
    h.add("first", 1);
    h.add("second", 1);
    h.add("", 2);
    h.add("off", -1);
    h.add("far", 9);
    const LobbySnapshot s = h.snap();
    EXPECT_TRUE(s.local_is_host);
    EXPECT_STREQ(s.seats[1].name, "second");
    EXPECT_EQ(s.seat_taken[2], 0);
    EXPECT_EQ(s.seated, 2);
}

// Of 6 spectator seats 4 rows are shown. A base of 0, spectators switched off or a negative count
// gives no rows at all.
TEST(LobbySnapshot, SpectatorRowsAreCappedAndNeedABase) {
    struct Case {
        int32_t enabled, count, base;
        int32_t rows;
    } cases[] = {{1, 6, 8, 4}, {1, 2, 8, 2}, {1, 3, 0, 0}, {0, 3, 8, 0}, {1, -2, 8, 0}};
    for (const Case& c : cases) {
        LobbyHost h;
        h.x.spectators_enabled = c.enabled;
        h.x.spectator_count = c.count;
        h.x.spectator_base = c.base;
        // Global seat 9 with a base of 8 is spectator row 1, which is why the name is looked for
        // in spectators[1].
        h.add("watcher", 9).spectator = 1;
        const LobbySnapshot s = h.snap();
        EXPECT_EQ(s.spectator_count, c.rows) << c.count << " " << c.base;
        LobbySeatView views[2];
        // The player view is always there; the spectator view is added when it has rows.
        EXPECT_EQ(np_lobby_views(s, views), c.rows ? 2 : 1);
        if (c.rows >= 2) {
            EXPECT_STREQ(s.spectators[1].name, "watcher");
            EXPECT_EQ(views[1].first_seat, 8);
            EXPECT_STREQ(views[1].prefix, "S");
        }
    }
}

TEST(LobbySnapshot, CountsPlayersThatNeedModsOrFiles) {
    LobbyHost h;
    h.fake.room_size = 4;
    h.add("host", 0, false, true).ready = 0; // the host never counts
    // Not ready and with no known mod status: such a player is counted among those who need mods.
    h.add("me", 1, true).ready = 0;
    VortiqLauncherCNetplayMember& files = h.add("filer", 2);
    files.mod_status_known = 1;
    files.missing_files = 1;
    // The feature is listed twice but must be named once in the result.
    std::snprintf(files.needed_files, sizeof files.needed_files, "%s", "pkg/music;pkg/music");
    VortiqLauncherCNetplayMember& mods = h.add("modder", 3);
    mods.mod_status_known = 1;
    // Two missing mods still make one player. needs_mods is 2 because "me" and "modder" are
    // counted, not their mods.
    mods.missing_mods = 2;
    const LobbySnapshot s = h.snap();
    EXPECT_EQ(s.needs_files, 1);
    EXPECT_STREQ(s.needs_files_list, "filer (music)"); // no provider: the feature id
    EXPECT_EQ(s.needs_mods, 2);
    EXPECT_STREQ(s.needs_mods_names, "me, modder");
    EXPECT_TRUE(s.cant_launch);
}

// Either room_kind or room_kinds is enough to set dev_uded, but not below four seats: the last row
// has both set and a size of 3.
TEST(LobbySnapshot, DevUdedOnlyInRoomsOfFourOrMore) {
    struct Case {
        int32_t size, kind, kinds;
        bool dev;
    } cases[] = {{4, 1, 0, true}, {4, 0, 1, true}, {4, 0, 0, false}, {3, 1, 1, false}};
    for (const Case& c : cases) {
        LobbyHost h;
        h.fake.room_size = c.size;
        h.fake.room_kind = c.kind;
        h.fake.room_kinds = c.kinds;
        EXPECT_EQ(h.snap().dev_uded, c.dev) << c.size << c.kind << c.kinds;
    }
}

// Builds a chat line with zeroed remaining fields, so a line is another player's unless own or
// system is set.
VortiqLauncherCNetplayChatLine line(int seq, const char* sender_id, int own = 0, int system = 0) {
    VortiqLauncherCNetplayChatLine l{};
    l.sequence = seq;
    std::snprintf(l.sender_id, sizeof l.sender_id, "%s", sender_id);
    l.own = own;
    l.system = system;
    return l;
}

// shown is the sequence number of the last line the panel displayed. A line counts as unread when
// it lies past that number and comes from another player, neither own nor system.
TEST(LobbyChatUnread, FollowsOtherPlayersLinesAndNewConversations) {
    LobbyHost h;
    const VortiqLauncherCNetplayCallbacks* np = np_table(h.m());
    int32_t shown = 0;
    EXPECT_FALSE(np_lobby_chat_unread(np, &shown));
    h.fake.chat = {line(1, "peer"), line(2, "me", 1)};
    EXPECT_TRUE(np_lobby_chat_unread(np, &shown));
    shown = 1; // the panel showed the peer's line
    EXPECT_FALSE(np_lobby_chat_unread(np, &shown));
    h.fake.chat.push_back(line(3, "srv", 0, 1));
    EXPECT_FALSE(np_lobby_chat_unread(np, &shown)) << "system lines are not unread";
    h.fake.chat = {line(1, "peer")}; // a new room starts its numbers again
    EXPECT_TRUE(np_lobby_chat_unread(np, &shown));
    EXPECT_EQ(shown, 0);
    h.fake.chat.clear();
    // An emptied chat also resets the mark, here from 5, or the first lines of the next
    // conversation would be missed.
    shown = 5;
    EXPECT_FALSE(np_lobby_chat_unread(np, &shown));
    EXPECT_EQ(shown, 0);
}

// The drag payload is raw bytes with a size, so the size is checked before it is read as an
// int32_t. Both a longer and a shorter payload are refused, and so is a null pointer with the
// right size.
TEST(SeatPayload, OnlyFourBytesAreASeat) {
    const int32_t seat = 3;
    int32_t out = -1;
    EXPECT_TRUE(np_seat_payload(&seat, 4, &out));
    EXPECT_EQ(out, 3);
    const char big[8] = {};
    EXPECT_FALSE(np_seat_payload(big, 8, &out));
    EXPECT_FALSE(np_seat_payload(big, 2, &out));
    EXPECT_FALSE(np_seat_payload(nullptr, 4, &out));
}

// Drops a row of one view on a row of another and checks which table call results. Target 0 is the
// player view and 1 the spectator view. The global seat is the view's first seat plus the row, so
// spectator row 0 is seat 8. Messages count from one, so seat 2 reads as P3.
TEST(SeatDrop, AsksTheTableByTheDropRules) {
    struct Case {
        const char* name;
        bool host;            // the local player hosts
        int32_t source;       // the dragged row's global seat
        int target, row;      // view and row dropped on
        int32_t may_spectate; // host_may_spectate's answer; -1 member missing
        int32_t seat_answer;  // move_to_seat / request_swap / move_member answer
        int removed;          // a member removed (0 none)
        // A refusal by the table still shows its call here, while a refusal decided by the
        // launcher shows none. The two are told apart by this field, not by the status text alone.
        const char* call;     // expected "name:args", or "" for no call
        const char* status;
    } cases[] = {
        {"host moves a guest", true, 1, 0, 2, 0, 0, 0, "move_member:1,2", ""},
        {"host move refused", true, 1, 0, 2, 0, 1, 0, "move_member:1,2",
         "Could not move peer to P3."},
        {"guest cannot move others", false, 1, 0, 2, 0, 0, 0, "", ""},
        {"own row on itself", false, 0, 0, 0, 0, 0, 0, "", ""},
        {"guest to empty seat", false, 0, 0, 2, 0, 0, 0, "move_to_seat:2", ""},
        {"guest refused", false, 0, 0, 2, 0, 1, 0, "move_to_seat:2",
         "Could not move to P3 (seat refused by the host)."},
        {"guest without move_to_seat", false, 0, 0, 2, 0, 0, 64, "",
         "Could not move to P3 (seat refused by the host)."},
        {"guest asks a swap", false, 0, 0, 1, 0, 0, 0, "request_swap:1", ""},
        {"swap refused", false, 0, 0, 1, 0, 1, 0, "request_swap:1",
         "Could not ask peer to swap seats."},
        {"taken without request_swap", false, 0, 0, 1, 0, 0, 65, "", "P2 is taken."},
        {"host into spectators refused", true, 0, 1, 0, 0, 0, 0, "",
         "This room cannot run the match with the host in the spectator table."},
        {"host into spectators, no member", true, 0, 1, 0, -1, 0, 0, "",
         "This room cannot run the match with the host in the spectator table."},
        {"host may spectate", true, 0, 1, 0, 1, 0, 0, "move_member:0,8", ""},
        {"unknown source", true, 30, 0, 2, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        LobbyHost h;
        h.x.host_may_spectate = c.may_spectate < 0 ? 0 : c.may_spectate;
        // One answer serves all three calls, since a drop makes at most one of them. 0 means
        // accepted, and 1 is a refusal.
        h.x.move_member_result = h.x.move_to_seat_result = h.x.request_swap_result = c.seat_answer;
        // Member 83 is host_may_spectate. A table without it must be treated like one that answers
        // no.
        if (c.may_spectate < 0) h.fake.remove_member(83);
        if (c.removed) h.fake.remove_member(c.removed);
        h.x.spectators_enabled = 1;
        h.x.spectator_count = 2;
        h.x.spectator_base = 8;
        h.fake.room_size = 4;
        h.fake.local_is_host = c.host;
        h.add("me", 0, true, c.host);
        // When the local player is a guest, the peer takes the host's part, so the room has a host
        // in all rows.
        h.add("peer", 1, false, !c.host);
        const LobbySnapshot s = h.snap();
        LobbySeatView views[2];
        const int n = np_lobby_views(s, views);
        np_set_status("");
        // Emptied after the snapshot, so the first entry can come from nothing but the drop.
        h.x.args.clear();
        np_seat_drop(h.m(), np_table(h.m()), views, n, c.target, c.row, c.source, c.host);
        EXPECT_EQ(h.x.args.empty() ? std::string() : h.x.args.front(), c.call) << c.name;
        EXPECT_STREQ(np_state().status, c.status) << c.name;
    }
}

// Checks the cells of a seat row with bare members that are in no list, because these rules depend
// on the member and the flags passed in, along with the table's members.
TEST(SeatRows, DragKickAndStatusCells) {
    LobbyHost h;
    const VortiqLauncherCNetplayCallbacks* np = np_table(h.m());
    VortiqLauncherCNetplayMember other{}, me{};
    me.local = 1;
    EXPECT_FALSE(np_seat_draggable(np, other, true, false)) << "a guest cannot drag others";
    EXPECT_TRUE(np_seat_draggable(np, other, true, true));
    EXPECT_TRUE(np_seat_draggable(np, me, true, false));
    // Even the local player's row can't be dragged when its seat isn't taken.
    EXPECT_FALSE(np_seat_draggable(np, me, false, false));
    // Set to the reason whenever kicking isn't offered, so the button can explain itself.
    const char* why = nullptr;
    EXPECT_FALSE(np_seat_kick_offered(np, other, true, false, false, &why));
    EXPECT_STREQ(why, "Only the host can kick");
    VortiqLauncherCNetplayMember host{};
    host.host = 1;
    EXPECT_FALSE(np_seat_kick_offered(np, host, true, false, true, &why));
    EXPECT_STREQ(why, "Cannot kick the host");
    EXPECT_TRUE(np_seat_kick_offered(np, other, true, false, true, &why));
    EXPECT_FALSE(np_seat_kick_offered(np, other, false, true, true, &why));
    EXPECT_STREQ(why, "Open seat");
    // Member 29 is kick. Without it the host's button has nothing to call, and the reason changes
    // to match.
    h.fake.remove_member(29);
    EXPECT_FALSE(np_seat_kick_offered(np_table(h.m()), other, true, false, true, &why));
    EXPECT_STREQ(why, "Kick unavailable");

    // The rows fix the order in which labels win. The host's label comes first, and a spectator is
    // "Watching". A player missing both mods and files shows "Needs mods", since mods are named
    // before files. "Connected" and "Not ready" remain for a player with nothing missing.
    struct Status {
        int ready, known, mods, files, host_flag;
        bool spectator;
        const char* label;
    } statuses[] = {{1, 0, 0, 0, 1, false, "Host"},       {1, 0, 0, 0, 0, true, "Watching"},
                    {1, 1, 1, 1, 0, false, "Needs mods"}, {1, 1, 0, 2, 0, false, "Needs files"},
                    {1, 0, 0, 0, 0, false, "Connected"},  {0, 0, 0, 0, 0, false, "Not ready"}};
    for (const Status& c : statuses) {
        VortiqLauncherCNetplayMember mem{};
        mem.ready = c.ready;
        mem.mod_status_known = c.known;
        mem.missing_mods = c.mods;
        mem.missing_files = c.files;
        mem.host = c.host_flag;
        EXPECT_STREQ(np_seat_status(h.m(), mem, true, c.spectator).label, c.label);
    }
    VortiqLauncherCNetplayMember bios{};
    bios.ready = 1;
    bios.bios_known = 1;
    EXPECT_EQ(np_seat_status(h.m(), bios, true, false).tooltip, "BIOS: SCPH-1001 (no SCPH dump)");
    // An untaken seat reads "Waiting", even though this member has ready set.
    EXPECT_STREQ(np_seat_status(h.m(), bios, false, false).label, "Waiting");
}

// The toggle belongs to the player in seat 2; an empty seat 2 shows none.
TEST(SeatRows, MemoryCardToggleOnlyOnAnOccupiedSecondSeat) {
    struct Case {
        const char* name;
        bool psx, spectator;
        int32_t seat;
        bool taken, shown;
    };
    // Seats count from 0, so P2 is seat 1. The spectator row with the same number must not show
    // the toggle.
    const Case cases[] = {
        {"P2 taken", true, false, 1, true, true},
        {"P2 empty", true, false, 1, false, false},
        {"P1", true, false, 0, true, false},
        {"a spectator row 2", true, true, 1, true, false},
        {"not the PlayStation", false, false, 1, true, false},
    };
    for (const Case& c : cases) {
        LobbyHost h;
        // The console is part of the config given to launcher_model_init, so the model has to be
        // rebuilt for it to take effect.
        if (c.psx) {
            h.ds.config.platform_label = "PLAYSTATION";
            h.ds.config.console_id = "psx";
            launcher_model_release(h.m());
            launcher_model_init(h.m(), &h.ds.defaults, &h.ds.config, "");
        }
        EXPECT_EQ(np_card_toggle_shown(h.m(), np_table(h.m()), c.spectator, c.seat, c.taken),
                  c.shown)
            << c.name;
    }
}

// Follows one guest through the toggle's rules, changing a few fields at a time. The last argument
// of np_card_toggle tells whether the local player hosts.
TEST(SeatRows, MemoryCardToggleRules) {
    LobbyHost h;
    const VortiqLauncherCNetplayCallbacks* np = np_table(h.m());
    VortiqLauncherCNetplayMember guest{};
    std::snprintf(guest.name, sizeof guest.name, "%s", "Kai");
    guest.can_bring_card = guest.has_slot1_card = guest.offers_card = 1;
    NpCardToggle t = np_card_toggle(np, guest, true);
    EXPECT_TRUE(t.card_in);
    EXPECT_TRUE(t.clickable);
    // The host's click flips the room's permission: it is 1 in the extras, so 0 is sent. The fake
    // only records this, so cards are still allowed in the next checks.
    np_card_toggle_click(h.m(), np, guest, true);
    EXPECT_EQ(h.x.args.back(), "set_guest_memory_cards_allowed:0");
    // The card is there but not offered. Another guest can't change that, so the tooltip names the
    // player who can.
    guest.offers_card = 0;
    t = np_card_toggle(np, guest, false);
    EXPECT_FALSE(t.clickable);
    EXPECT_NE(t.tooltip.find("Only Kai can turn"), std::string::npos);
    // Now the same row is the local player's own, so it can be clicked to offer the card.
    guest.local = 1;
    t = np_card_toggle(np, guest, false);
    EXPECT_TRUE(t.clickable);
    EXPECT_NE(t.tooltip.find("Click to turn it on."), std::string::npos);
    // A guest whose launcher can't bring a card doesn't lock the host out: the host may still
    // change the permission, and the tooltip explains the guest's side.
    h.x.guest_cards_allowed = 0;
    guest.local = 0;
    guest.can_bring_card = 0;
    t = np_card_toggle(np, guest, true);
    EXPECT_TRUE(t.clickable);
    EXPECT_EQ(t.tooltip, "Kai's launcher cannot bring a memory card (older build).");
}

// Three features of one package. "music" needs "dump" and has an optional "extra"; "voices" needs
// "dump" again and "voice"; "done" has its one file satisfied. With all three in a plan, the
// missing labels come down to "dump" and "voice".
struct ModsFixture {
    mods_test::FakeModProvider provider;
    ModsFixture() {
        mods_test::FakeFeature a = mods_test::make_feature("pkg", "music");
        a.resources.push_back(mods_test::make_resource("dump", "file", 1));
        a.resources.push_back(mods_test::make_resource("extra", "file", 0));
        mods_test::FakeFeature b = mods_test::make_feature("pkg", "voices");
        b.resources.push_back(mods_test::make_resource("dump", "file", 1)); // same label
        b.resources.push_back(mods_test::make_resource("voice", "file", 1));
        mods_test::FakeFeature c = mods_test::make_feature("pkg", "done");
        c.resources.push_back(mods_test::make_resource("ok", "file", 1));
        c.resources.back().satisfied = 1;
        provider.features = {a, b, c};
    }
};

TEST(LobbyModFiles, MissingFilesFollowThePlanAndSkipRepeatedLabels) {
    ModsFixture mods;
    // The host is declared after the provider and so is destroyed first, which keeps the
    // provider's table valid for as long as the model holds it.
    LobbyHost h(&mods.provider.table);
    // The empty name between the two commas must be skipped. The second entry isn't installed, so
    // its files aren't asked for yet, and the third needs none.
    h.x.plan = {netplay_test::plan_entry("pkg", "Pack", 1, "music,,voices,done"),
                netplay_test::plan_entry("pkg", "Not here", 0, "music"),
                netplay_test::plan_entry("pkg", "No files", 1, "")};
    const std::vector<LobbyMissingFile> files = lobby_local_missing_files(h.m(), np_table(h.m()));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_STREQ(files[0].resource.label, "dump");
    // "dump" is needed by both features but is listed once, under the first one in the plan's
    // order.
    EXPECT_EQ(files[0].feature_id, "music");
    EXPECT_EQ(files[0].mod_title, "Pack");
    EXPECT_STREQ(files[1].resource.label, "voice");
    // Each file adds "package/feature/label;". lobby_files_open_decision compares such texts to
    // see whether the list has grown.
    EXPECT_EQ(lobby_missing_signature(files), "pkg/music/dump;pkg/voices/voice;");
    EXPECT_EQ(h.snap().local_missing, 2);
    EXPECT_STREQ(h.snap().local_missing_labels, "dump, voice");
}

// Here the list has "package/feature" parts split by semicolons, unlike the plan's comma-separated
// features. A part without a slash is dropped, a repeated label is given once, and a feature the
// provider doesn't know is shown by its id.
TEST(LobbyModFiles, LabelsOfAListOfFeatures) {
    ModsFixture mods;
    LobbyHost h(&mods.provider.table);
    struct Case {
        const char* list;
        const char* labels;
    } cases[] = {
        {"pkg/music;pkg/music", "dump"},
        {"pkg/music;;pkg/voices", "dump, voice"},
        {"nopath", ""},
        {"pkg/unknown", "unknown"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(lobby_files_labels(h.m(), c.list), c.labels) << c.list;
}

// The number of files decides, not their names. Going from "a/b/c;" to "a/b/d;" keeps one file and
// leaves the popup closed, while adding a second opens it. A shorter list leaves an open popup
// open, and an empty list closes it. The seen text is updated in all cases, so a list that shrinks
// and grows again opens the popup once more.
TEST(LobbyModFiles, PopupOpensOnlyWhenTheListGrows) {
    struct Case {
        const char* seen;
        bool open;
        const char* signature;
        const char* seen_after;
        bool open_after;
    } cases[] = {
        {"", true, "", "", false},
        {"a/b/c;", true, "", "", false},
        {"", false, "a/b/c;", "a/b/c;", true},
        {"a/b/c;", false, "a/b/c;", "a/b/c;", false},
        {"a/b/c;", false, "a/b/d;", "a/b/d;", false},
        {"a/b/c;", false, "a/b/c;a/b/d;", "a/b/c;a/b/d;", true},
        {"a/b/c;a/b/d;", true, "a/b/c;", "a/b/c;", true},
    };
    for (const Case& c : cases) {
        std::string seen = c.seen;
        bool open = c.open;
        lobby_files_open_decision(c.signature, &seen, &open);
        EXPECT_EQ(seen, c.seen_after) << c.seen << " -> " << c.signature;
        EXPECT_EQ(open, c.open_after) << c.seen << " -> " << c.signature;
    }
}

TEST(Automatch, JoinReportsTheMatchmakersReason) {
    LobbyHost h;
    np_automatch_queue(h.m(), "ranked");
    EXPECT_EQ(h.x.args.back(), "automatch_join:q=ranked");
    // From here on the table refuses. Without a text from the matchmaker the general message is
    // shown.
    h.x.automatch_join_result = 1;
    np_automatch_queue(h.m(), "");
    EXPECT_STREQ(np_state().status, "Could not join the automatch queue.");
    // Once the table has a text of its own, it replaces the general message, so the player learns
    // the real reason.
    h.fake.matchmaking = "Cooldown: 30 s";
    np_automatch_queue(h.m(), "");
    EXPECT_STREQ(np_state().status, "Cooldown: 30 s");
    // With netplay left out of this host, queueing must do nothing and reach no member of the
    // fake.
    NetplayHost ds(false);
    np_automatch_queue(ds.m(), "");
    EXPECT_TRUE(ds.fake.calls.empty());
}

// The range 2 to 4 includes both ends, so 1 and 5 are refused. Signs, leading blanks, hex prefixes
// and trailing letters are refused too, and so is a number too large for a long, which must not
// wrap into the range.
TEST(ScriptNumbers, WholeDecimalNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"2", true},
                 {"4", true},
                 {"5", false},
                 {"1", false},
                 {"2a", false},
                 {"", false},
                 {"+2", false},
                 {" 2", false},
                 {"-2", false},
                 {"0x2", false},
                 {"99999999999999999999", false}};
    for (const Case& c : cases) {
        long v = 0;
        EXPECT_EQ(np_parse_whole(c.text, 2, 4, &v), c.ok) << c.text;
    }
}

// A verb returns 1 when it is done, 0 when the script should ask again, and -1 when it can't
// succeed. A number outside the verb's range gives -1 at once, so a script doesn't wait for
// something that can't happen.
TEST(ScriptVerbs, ResultsOfEachVerb) {
    struct Case {
        const char* command;
        int in_room, members, lan;
        int result;
    } cases[] = {
        {"wait-players=5", 1, 2, 1, -1},
        {"wait-players=2", 1, 2, 1, 1},
        {"wait-players=2", 1, 1, 1, 0},
        {"wait-players=2", 0, 2, 1, 0},
        {"wait-players=2x", 1, 2, 1, -1},
        {"wait-chat=0", 1, 1, 1, -1},
        {"wait-chat=1", 1, 1, 1, 0},
        {"wait-chat=65", 1, 1, 1, -1},
        {"chat=hi", 1, 1, 0, -1},
        {"chat=hi", 1, 1, 1, 1},
        {"wait-rtt=100", 1, 2, 1, 0},
        {"wait-rtt=40", 1, 2, 1, 1},
        {"wait-rtt=60001", 1, 2, 1, -1},
        {"wait-rtt=40", 1, 1, 1, 0},
        {"leave", 0, 1, 1, -1},
        {"leave", 1, 1, 1, 1},
        {"panel=chat", 1, 1, 1, -1},
        {"wait-start", 1, 1, 1, 0},
        {"play", 0, 2, 1, 0},
        {"play", 1, 2, 1, -1}, // a guest
        {"bogus", 1, 1, 1, -1},
        {"join=nocomma", 0, 0, 1, -1},
    };
    for (const Case& c : cases) {
        LobbyHost h;
        h.fake.in_room = c.in_room;
        np_state().room_is_lan = static_cast<uint8_t>(c.lan);
        h.add("me", 0, true);
        if (c.members >= 2) h.add("peer", 1);
        EXPECT_EQ(np_debug_lan_command(h.m(), c.command), c.result) << c.command;
        // The table is pumped before the command is looked at, even for "bogus". A script that
        // repeats a waiting verb thereby keeps the connection moving.
        EXPECT_EQ(h.fake.calls.empty() ? "" : h.fake.calls.front(), std::string("pump"));
    }
    // Without netplay there is nothing to wait for, so even a waiting verb returns -1 and not 0.
    NetplayHost ds(false);
    EXPECT_EQ(np_debug_lan_command(ds.m(), "wait-start"), -1);
    EXPECT_TRUE(ds.fake.calls.empty());
}

// The text before the comma is the host's address and becomes the "lan:" id; the text after it is
// the endpoint this side joins with. The room address kept in the state is the host's alone.
TEST(ScriptVerbs, JoinCallsTheRoomWithoutTheGuestEndpoint) {
    LobbyHost h;
    EXPECT_EQ(np_debug_lan_command(h.m(), "join=127.0.0.1:7790,127.0.0.1:7791"), 1);
    EXPECT_EQ(h.fake.joined_id, "lan:127.0.0.1:7790");
    EXPECT_EQ(h.fake.joined_endpoint, "127.0.0.1:7791");
    EXPECT_TRUE(np_state().room_is_lan);
    EXPECT_STREQ(np_state().room_lan_address, "127.0.0.1:7790");
    EXPECT_EQ(np_state().room_size_cache, 4);
    EXPECT_EQ(np_debug_lan_command(h.m(), "leave"), 1);
    EXPECT_EQ(h.fake.count("leave_room"), 1);
    EXPECT_EQ(h.m()->view, 3);
    // Leaving clears the cached size, or the next room could start with this room's seats.
    EXPECT_EQ(np_state().room_size_cache, 0);
}

// Holds a UDP port open for the length of the test, so the host command finds it taken. It must
// give up before create_room, leaving no room behind that nobody could reach.
TEST(ScriptVerbs, HostRefusesABusyPortWithoutCreatingTheRoom) {
    netplay_test::UdpHolder busy;
    ASSERT_GT(busy.port(), 0);
    LobbyHost h;
    const std::string busy_text = "127.0.0.1:" + std::to_string(busy.port());
    EXPECT_EQ(np_debug_lan_command(h.m(), ("host=" + busy_text).c_str()), -1);
    EXPECT_EQ(h.fake.count("create_room"), 0);
    EXPECT_EQ(np_debug_lan_command(h.m(), "host="), -1);
    // An address of 96 characters is refused, as the empty one is, and not cut to fit.
    EXPECT_EQ(np_debug_lan_command(h.m(), ("host=" + std::string(96, '1')).c_str()), -1);
}

TEST(ScriptVerbs, HostCreatesALanRoomAndPlayWaitsForTheGate) {
    LobbyHost h;
    uint16_t port = 0;
    {
        // Used to get a port number that was just free. The holder ends with this block, before
        // the host command, which would otherwise refuse the port as busy.
        netplay_test::UdpHolder free_port;
        port = free_port.port();
    }
    const std::string text = "127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(np_debug_lan_command(h.m(), ("host=" + text).c_str()), 1);
    EXPECT_EQ(h.fake.created_name, "Native LAN check");
    EXPECT_EQ(h.fake.created_endpoint, text);
    // created_lan starts at -1 in the fake, so 1 shows that create_room was really told this is a
    // LAN room.
    EXPECT_EQ(h.fake.created_lan, 1);
    EXPECT_TRUE(np_state().room_is_lan);
    h.add("peer", 1);
    // A second player is present, yet the result is 0 and not -1: the script may ask again, and
    // start_match must stay uncalled until the gate opens.
    EXPECT_EQ(np_debug_lan_command(h.m(), "play"), 0) << "no verified game: the gate is closed";
    EXPECT_EQ(h.fake.count("start_match"), 0);
}

} // namespace
