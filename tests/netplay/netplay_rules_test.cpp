// The netplay decisions as tables: error codes, the block-list push, the moderation list and
// its file, the network settings file, the local seat guess, UDP probing and the endpoint
// texts, the mode and sign-in states, the name modal, joining and hosting.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "launcher/ui/netplay/launcher_udp_port.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/vortiq_moderation.h"
#include "tests/netplay/netplay_fixture.h"
#include "tests/netplay/udp_holder.h"
#include "tests/support/temp_dir.h"

namespace {
using netplay_test::NetplayHost;
using netplay_test::UdpHolder;

// Reads the file byte for byte: binary mode keeps the line ends as they were written, which the
// exact comparisons rely on. A file that cannot be opened reads as an empty string.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- Error codes ----

TEST(NetplayErrors, CodesBecomeTheirMessagesOnceAndAreCleared) {
    // Known codes have their own wording, and a code that is not known is shown as it came behind
    // a common prefix. The cooldown row leaves the matchmaker's text at the fake's default and so
    // gets the built-in wording; the next test supplies a text.
    struct Case {
        const char* code;
        const char* status;
    };
    const Case cases[] = {
        {"need_players", "Need two players before starting."},
        {"not_host", "Only the host can start the match."},
        {"game_mismatch", "This lobby is for a different game."},
        {"cooldown", "Matchmaking: Cooldown For Declining"},
        {"relay_unavailable",
         "Couldn't start through the host. A guest can't reach your port, or no public endpoint "
         "was found. Check port forwarding/UPnP and remove any spectators."},
        {"brand_new_code", "Lobby error: brand_new_code"},
        {"%s%s%n", "Lobby error: %s%s%n"}, // a hostile code is text, never a format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new host per row resets the shared status, so a text from the row before cannot pass
        // for this one.
        NetplayHost h;
        h.fake.error_code = c.code;
        np_ingest_last_error(h.m(), &h.fake.table);
        EXPECT_STREQ(np_state().status, c.status);
        // Clearing once the code is handled stops the table from reporting it again at the next
        // call.
        EXPECT_EQ(h.fake.count("clear_error"), 1);
    }
}

// For a cooldown the matchmaker's own text takes the place of the built-in wording, as it can say
// how long to wait.
TEST(NetplayErrors, CooldownTakesTheMatchmakersTextAndRelayTheForcedWording) {
    NetplayHost h;
    h.fake.error_code = "cooldown";
    h.fake.matchmaking = "Wait 30 s";
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(np_state().status, "Matchmaking: Wait 30 s");
    h.fake.error_code = "relay_unavailable";
    // The forced flag selects the other relay wording. The expected text is taken from
    // launcher_model_relay_error_text with its flag set, so this test does not keep a second copy
    // of it.
    h.fake.forced_relay = 1;
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(np_state().status, launcher_model_relay_error_text("relay_unavailable", true));
}

// A refused player name must not stay in the settings, so it is emptied and the modal opens with
// the reason beside the field.
TEST(NetplayErrors, NameRejectedEmptiesTheNameAndReopensTheModal) {
    NetplayHost h;
    std::snprintf(h.m()->settings.netplay_name, 64, "%s", "Rude");
    h.fake.error_code = "name_rejected";
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(h.m()->settings.netplay_name, "");
    EXPECT_EQ(np_state().name_open, 1);
    EXPECT_STREQ(np_state().name_error, "That name can't be used. Please pick another one.");
    // A refused lobby name goes to the host dialog instead, with its reason in that dialog's own
    // error field.
    h.fake.error_code = "lobby_name_rejected";
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_EQ(np_state().host_open, 1);
    EXPECT_STREQ(np_state().host_error, "That lobby name can't be used. Please rename the lobby.");
}

// Without clear_error the table reports the same code at each call, so the last code acted on is
// remembered and compared. A different code, or the same one after an empty code, is acted on
// again.
TEST(NetplayErrors, WithoutClearErrorACodeIsActedOnOnceUntilItChanges) {
    NetplayHost h;
    h.fake.remove_member(31); // clear_error
    h.fake.error_code = "need_players";
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(np_state().status, "Need two players before starting.");
    // Emptying the status shows whether a later call writes to it, which would otherwise go unseen
    // because the text would be the same.
    np_set_status("");
    for (int i = 0; i < 3; ++i) np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(np_state().status, "");
    h.fake.error_code = "not_host";
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(np_state().status, "Only the host can start the match.");
    h.fake.error_code.clear();
    np_ingest_last_error(h.m(), &h.fake.table);
    h.fake.error_code = "not_host"; // the same code again after a quiet frame is new
    np_set_status("");
    np_ingest_last_error(h.m(), &h.fake.table);
    EXPECT_STREQ(np_state().status, "Only the host can start the match.");
}

// ---- Moderation list ----

class Moderation : public ::testing::Test {
protected:
    TempDir dir{"moderation"};
    std::filesystem::path file() const { return dir / "moderation.ini"; }
    // The moderation list is shared by the whole program. Loading from this test's empty folder
    // drops what the previous test left and also sets the folder that later changes are saved to.
    void SetUp() override { vortiq_moderation_load(dir.path().string().c_str()); }
};

// Each change is written out as it is made: the file is read straight after the three calls, with
// no separate save. Entries are grouped by level, each level under its own section.
TEST_F(Moderation, SavesSectionsAndReadsThemBack) {
    vortiq_moderation_set("acc-1", "Alice", kModerationIgnored);
    vortiq_moderation_set("acc-2", "Bob", kModerationBlocked);
    vortiq_moderation_set("acc-3", "Cy", kModerationBlocked);
    const std::string text = read(file());
    // With 0 as the start position, rfind can match just at the beginning of the text, so this
    // tests that the file opens with the header line.
    EXPECT_EQ(text.rfind("# Players you have chosen not to hear from, or not to meet.\n", 0), 0u);
    EXPECT_NE(text.find("\n[ignored]\nacc-1 = Alice\n\n[blocked]\nacc-2 = Bob\nacc-3 = Cy\n"),
              std::string::npos);
    // From here on the answers come from the file and not from the calls above.
    vortiq_moderation_load(dir.path().string().c_str());
    EXPECT_EQ(vortiq_moderation_count(), 3);
    EXPECT_TRUE(vortiq_moderation_is_blocked("acc-2"));
    // Blocking includes ignoring: acc-2 was only ever set to blocked, yet it counts as ignored
    // too.
    EXPECT_TRUE(vortiq_moderation_is_ignored("acc-2"));
    EXPECT_EQ(vortiq_moderation_level("acc-1"), kModerationIgnored);
    EXPECT_EQ(vortiq_moderation_level(""), 0);
    EXPECT_EQ(vortiq_moderation_level(nullptr), 0);
}

// The list lives in the folder that holds the assets folder; a list that earlier runs kept
// inside the assets folder is read from there once and then kept in the right place.
TEST_F(Moderation, ListMovesOutOfTheAssetsFolderOnce) {
    // The rows cover the four combinations of the two files. When both exist their contents are
    // not merged: the count stays at 1 and the entry from the old place is not taken in.
    struct Case {
        const char* name;
        const char* beside; // content of the right place's file, null for none
        const char* inside; // content of the old place's file, null for none
        const char* id;     // the entry read, null for an empty list
        bool written;       // the right place then holds the entry
    };
    const Case cases[] = {
        {"only the old place", nullptr, "[blocked]\nold-1 = Old\n", "old-1", true},
        {"both: the right place wins", "[blocked]\nnew-1 = New\n", "[blocked]\nold-1 = Old\n",
         "new-1", true},
        {"only the right place", "[blocked]\nnew-1 = New\n", nullptr, "new-1", true},
        {"neither", nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Each row gets a folder of its own, so the file that one row leaves behind cannot decide
        // the next.
        const std::filesystem::path top = dir / c.name, assets = top / "assets";
        std::filesystem::create_directories(assets);
        if (c.beside) write_file(top / "moderation.ini", c.beside);
        if (c.inside) write_file(assets / "moderation.ini", c.inside);
        vortiq_moderation_load_moved(top.string().c_str(), assets.string().c_str());
        EXPECT_EQ(vortiq_moderation_count(), c.id ? 1 : 0) << c.name;
        if (c.id) {
            EXPECT_TRUE(vortiq_moderation_is_blocked(c.id)) << c.name;
        }
        // With neither file present the load must not leave an empty list file behind.
        const bool there = std::filesystem::exists(top / "moderation.ini");
        EXPECT_EQ(there, c.written) << c.name;
        if (there && c.id) {
            EXPECT_NE(read(top / "moderation.ini").find(c.id), std::string::npos) << c.name;
        }
        // The old file is read but neither changed nor deleted; its content is compared in full.
        if (c.inside) {
            EXPECT_EQ(read(assets / "moderation.ini"), c.inside) << c.name;
        }
    }
}

// The file is made of lines, so a line break in a label would start a line of its own. In a label
// each break becomes a space, while an id that does not fit the format is refused as a whole,
// since an altered id would name someone else.
TEST_F(Moderation, HostileNamesAndIdsCannotAddLines) {
    vortiq_moderation_set("acc-1", "Eve\n[blocked]\nvictim = x", kModerationIgnored);
    vortiq_moderation_set("evil\n[blocked]", "x", kModerationBlocked);
    // Each id holds something the format cannot carry: a space, a separator, a section or comment
    // mark, a control character, or 40 characters, which is one more than a 40-byte buffer can
    // hold with its terminator.
    const char* bad_ids[] = {
        "has space", "a=b",   "[x]",    "#c",
        "d;e",       "tab\t", "bell\a", "0123456789012345678901234567890123456789"};
    for (const char* id : bad_ids) vortiq_moderation_set(id, "label", kModerationBlocked);
    // Counted before the reload, so the bad ids were refused when they were set and not just lost
    // in the file.
    EXPECT_EQ(vortiq_moderation_count(), 1);
    vortiq_moderation_load(dir.path().string().c_str());
    ASSERT_EQ(vortiq_moderation_count(), 1);
    char id[40], label[64];
    int level = 0;
    ASSERT_TRUE(vortiq_moderation_get(0, id, sizeof id, label, sizeof label, &level));
    EXPECT_STREQ(id, "acc-1");
    EXPECT_STREQ(label, "Eve [blocked] victim = x");
    EXPECT_EQ(level, kModerationIgnored);
    // A long label is cut to 63 characters.
    vortiq_moderation_set("acc-1", std::string(100, 'L').c_str(), kModerationIgnored);
    // A null buffer with size 0, and a null level, skip the values that the caller does not want.
    vortiq_moderation_get(0, nullptr, 0, label, sizeof label, nullptr);
    EXPECT_EQ(std::strlen(label), 63u);
}

// Setting an id that is already in the list changes its level in place, so going from ignored to
// blocked keeps the count at 2. An index is no lasting handle: c is found at 1 once b is gone.
TEST_F(Moderation, RemovalMovesTheLastEntryAndBlockingKeepsOneEntry) {
    vortiq_moderation_set("a", "", kModerationIgnored);
    vortiq_moderation_set("b", "", kModerationIgnored);
    vortiq_moderation_set("c", "", kModerationIgnored);
    // The level none removes the entry, and no label is needed for it.
    vortiq_moderation_set("b", nullptr, kModerationNone);
    char id[40];
    vortiq_moderation_get(0, id, sizeof id, nullptr, 0, nullptr);
    EXPECT_STREQ(id, "a");
    vortiq_moderation_get(1, id, sizeof id, nullptr, 0, nullptr);
    EXPECT_STREQ(id, "c");
    vortiq_moderation_set("a", "", kModerationBlocked);
    EXPECT_EQ(vortiq_moderation_count(), 2);
    EXPECT_TRUE(vortiq_moderation_is_ignored("a"));
    // Index 2 was valid with three entries and is past the end with two, so the read answers
    // false.
    EXPECT_FALSE(vortiq_moderation_get(2, id, sizeof id, nullptr, 0, nullptr));
}

TEST_F(Moderation, LoadSkipsWhatItCannotUse) {
    // Section names are matched with their case, so [Blocked] opens no section and the entry below
    // it is dropped. Spaces and the carriage return around an id or a label are trimmed, and a
    // line without an id or with an id of 40 characters is passed over without ending the load.
    std::string text =
        "stray = before any section\n[Blocked]\nskipped = 1\n[ignored]\r\n"
        "  spaced   =   Label  \r\n# note\n; note\n=no id\n" +
        std::string(40, 'x') + " = too long\n[blocked]\nonly-id\n";
    // 600 more ids run past the limit of 512. Entries are kept in the order of the file, so the
    // earlier ones survive and the surplus at the end is dropped.
    for (int i = 0; i < 600; ++i) text += "id" + std::to_string(i) + " = n\n";
    write_file(file(), text);
    vortiq_moderation_load(dir.path().string().c_str());
    EXPECT_EQ(vortiq_moderation_count(), 512);
    char id[40], label[64];
    int level = 0;
    vortiq_moderation_get(0, id, sizeof id, label, sizeof label, &level);
    EXPECT_STREQ(id, "spaced");
    EXPECT_STREQ(label, "Label");
    EXPECT_EQ(level, kModerationIgnored);
    // A line with no equals sign is an id without a label and still counts.
    EXPECT_TRUE(vortiq_moderation_is_blocked("only-id"));
    // A blocked player counts as ignored too, so this one check rules out both levels.
    EXPECT_FALSE(vortiq_moderation_is_ignored("skipped"));
}

// The result is the length of the full list without its terminator, whatever the buffer holds:
// ab;cde is 6. A caller can ask with null and 0 first and then provide the right size. Ignored
// players are left out.
TEST_F(Moderation, BlockedListGivesWholeIdsAndTheFullLength) {
    vortiq_moderation_set("ab", "", kModerationBlocked);
    vortiq_moderation_set("ign", "", kModerationIgnored);
    vortiq_moderation_set("cde", "", kModerationBlocked);
    // Four bytes hold ab and its terminator with one to spare. The next id is left out altogether,
    // because a cut id would name a different player.
    char small[4];
    EXPECT_EQ(vortiq_moderation_blocked_list(small, sizeof small), 6u);
    EXPECT_STREQ(small, "ab");
    char big[16];
    EXPECT_EQ(vortiq_moderation_blocked_list(big, sizeof big), 6u);
    EXPECT_STREQ(big, "ab;cde");
    EXPECT_EQ(vortiq_moderation_blocked_list(nullptr, 0), 6u);
}

// ---- Block-list push ----

TEST_F(Moderation, BlockListIsSentOnEveryReconnectionAndOnChangesInFull) {
    // The push can be called again and again and sends when there is a reason to. The counts run:
    // 0 while not connected, 1 after connecting and after a repeated call, 2 after a reconnection,
    // 3 after a change to the list.
    NetplayHost h;
    std::string text = "[blocked]\n";
    // 500 ids of 26 characters with 499 separators make a list of 13499 characters, well above the
    // size checked below.
    for (int i = 0; i < 500; ++i)
        text += "blocked-player-number-" + std::to_string(1000 + i) + "\n";
    write_file(file(), text);
    vortiq_moderation_load(dir.path().string().c_str());
    np_push_blocks(h.m());
    EXPECT_EQ(h.fake.block_pushes, 0); // not connected
    h.fake.connected = 1;
    np_push_blocks(h.m());
    np_push_blocks(h.m());
    EXPECT_EQ(h.fake.block_pushes, 1);
    EXPECT_GT(h.fake.block_list.size(), 10496u); // never cut to a buffer
    EXPECT_EQ(h.fake.block_list.size(), vortiq_moderation_blocked_list(nullptr, 0));
    h.fake.connected = 0;
    // Called while disconnected so that the drop is noticed; the next call then takes the
    // connection as a new one and sends the list although it has not changed.
    np_push_blocks(h.m());
    h.fake.connected = 1;
    np_push_blocks(h.m());
    EXPECT_EQ(h.fake.block_pushes, 2);
    // Removing a player counts as a change too; without a push the server would keep the old list.
    vortiq_moderation_set("blocked-player-number-1000", nullptr, kModerationNone);
    np_push_blocks(h.m());
    EXPECT_EQ(h.fake.block_pushes, 3);
}

// ---- Network settings file ----

TEST(NetworkSettings, ParsesExactKeysAndSkipsEmptyValues) {
    // Keys are compared whole, so lobby_urlx is not taken for lobby_url. An empty value counts as
    // not given, and the real one further down is used. The carriage return after the port is
    // dropped, and a line without an equals sign is passed over.
    const NpNetworkSettings s = np_parse_network_settings(
        "lobby_url=\npreferred_ip=10.0.0.5\npreferred_port=7790\r\nlobby_urlx=nope\n"
        "junk\nlobby_url=wss://a.example\n");
    EXPECT_EQ(s.lobby_url, "wss://a.example");
    EXPECT_EQ(s.preferred_ip, "10.0.0.5");
    EXPECT_EQ(s.preferred_port, "7790");
    EXPECT_EQ(np_parse_network_settings("lobby_url=\n").lobby_url, "");
}

// The temporary folder starts empty, so saving has to create saves and netplay on the way to the
// file. The comparison is exact, which fixes the order of the three keys as well.
TEST(NetworkSettings, WritesInOneStepBelowSavesNetplayAndReadsBackOnce) {
    TempDir dir("npset");
    NetplayHost h;
    std::snprintf(h.m()->netplay.server, 256, "%s", "wss://lobby.example");
    std::snprintf(h.m()->netplay.host_port, 16, "%s", "7790");
    std::snprintf(np_state().preferred_ip, 64, "%s", "10.0.0.9");
    ASSERT_TRUE(np_save_network_settings(h.m(), dir.path().string().c_str()));
    const std::filesystem::path file = dir.path() / "saves" / "netplay" / "network settings";
    EXPECT_EQ(read(file),
              "lobby_url=wss://lobby.example\npreferred_ip=10.0.0.9\npreferred_port=7790\n");
    // A host's text with a line break never adds a line of its own.
    std::snprintf(h.m()->netplay.server, 256, "%s", "wss://x\npreferred_port=1");
    // The value with a line break is dropped as a whole and not cut at the break. That leaves an
    // empty lobby_url line, which the parser reads as not given.
    EXPECT_EQ(np_network_settings_text(h.m()),
              "lobby_url=\npreferred_ip=10.0.0.9\npreferred_port=7790\n");
    EXPECT_EQ(np_network_settings_path(dir.path().string().c_str()),
              (dir.path() / "saves" / "netplay" / "network settings").string());

    // A second host, as after a restart. The file still holds the first server, because the text
    // with the line break was formatted but not saved.
    NetplayHost fresh;
    fresh.fake.addresses.push_back({"10.0.0.9", "Wired"});
    fresh.fake.addresses.push_back({"10.0.0.4", "Wi-Fi"});
    np_load_network_settings(fresh.m(), dir.path().string().c_str());
    EXPECT_STREQ(fresh.m()->netplay.server, "wss://lobby.example");
    EXPECT_STREQ(fresh.m()->netplay.host_port, "7790");
    EXPECT_STREQ(fresh.m()->netplay.host_address, "10.0.0.9");
    EXPECT_EQ(fresh.fake.server_url_set, "wss://lobby.example");
    EXPECT_EQ(fresh.fake.count("network_option_b"), 1);
    np_load_network_settings(fresh.m(), dir.path().string().c_str());
    // One call across two loads: the second load does not go back to the table for it.
    EXPECT_EQ(fresh.fake.count("network_option_a"), 1);
}

// ---- Local seat ----

TEST(LocalSeat, GuessesFromTheLocalMarkThenTheName) {
    // A member marked as local wins, with its seat, or with its list index when the seat is -1.
    // Without a mark the names are compared with their case, so Tess is found and tess is not, and
    // no match gives 0.
    struct Case {
        const char* name;
        int seat;
        bool local;
        const char* player_name;
        // False removes a table member. Once it is gone, a player without a name is no longer
        // matched to Guest, and the answer falls from 2 to 0.
        bool default_member;
        int want;
    };
    const Case cases[] = {
        {"me", 3, true, "", true, 3},
        {"me", -1, true, "", true, 1}, // the list index (after the other member)
        {"Guest", 2, false, "", true, 2},
        {"Guest", 2, false, "", false, 0},
        {"Tess", 5, false, "Tess", false, 5},
        {"tess", 5, false, "Tess", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetplayHost h;
        // Another member goes in first so that the tested one has list index 1; an index of 0
        // could not be told from the answer for no match.
        h.fake.add_member("other", 0, 10, false);
        h.fake.add_member(c.name, c.seat, 10, c.local);
        std::snprintf(h.m()->settings.netplay_name, 64, "%s", c.player_name);
        if (!c.default_member) h.fake.remove_member(7);
        EXPECT_EQ(np_guess_local_seat(h.m()), c.want);
    }
    NetplayHost ds(false);
    EXPECT_EQ(np_guess_local_seat(ds.m()), 0);
    EXPECT_TRUE(ds.fake.calls.empty());
}

// ---- UDP probing and endpoints ----

TEST(UdpProbe, PortsOutsideTheRangeAreNeverProbed) {
    // The range has to be checked before the number is narrowed to the 16 bits of a port: 65536
    // would turn into 0 and 100000 into 34464. Port 0 asks the system for any free port, so
    // binding to it would succeed and say nothing.
    EXPECT_EQ(launcher_udp_port_available(0), 0);
    EXPECT_EQ(launcher_udp_port_available(65536), 0);
    EXPECT_EQ(launcher_udp_port_available(100000), 0);
}

TEST(UdpProbe, AHeldPortIsTakenAndTheSearchMovesOn) {
    UdpHolder held;
    // A holder whose port is 0 did not get one, and the rest of the test would have no taken port
    // to work with.
    ASSERT_NE(held.port(), 0);
    EXPECT_EQ(launcher_udp_port_available(held.port()), 0);
    // The search begins at the given port and its second argument limits the tries. Four tries
    // reach a free neighbour of the held port, provided one of the next three is free; a single
    // try ends on the held port itself and gives -1.
    const int next = launcher_udp_find_free_port(held.port(), 4);
    EXPECT_GT(next, held.port());
    EXPECT_EQ(launcher_udp_find_free_port(held.port(), 1), -1);
}

// Both top ports are held, so there is nothing left to find. The search must end with -1 instead
// of going past the last port or wrapping round to low ones.
TEST(UdpProbe, SearchStopsAt65535) {
    UdpHolder a(65534), b(65535);
    if (!a.port() || !b.port()) GTEST_SKIP() << "the top ports are in use on this machine";
    const int found = launcher_udp_find_free_port(65534, 0);
    EXPECT_EQ(found, -1);
}

// A buffer of 8 bytes cannot take the address with a port behind it, and it is refused like a null
// one.
TEST(UdpProbe, GuestBindNamesAFreePortOfItsRange) {
    char small[8];
    EXPECT_EQ(launcher_udp_prepare_guest_bind(small, sizeof small), -1);
    EXPECT_EQ(launcher_udp_prepare_guest_bind(nullptr, 64), -1);
    UdpHolder first(7778);
    char text[64];
    ASSERT_EQ(launcher_udp_prepare_guest_bind(text, sizeof text), 0);
    const int port = launcher_endpoint_port(text);
    EXPECT_EQ(std::string(text).rfind("0.0.0.0:", 0), 0u);
    // If the holder has 7778, the answer must lie above it. If another program had that port, the
    // holder has none and the bound drops to 7778. The range ends at 7809, which makes 32 ports.
    EXPECT_GE(port, first.port() ? 7779 : 7778);
    EXPECT_LE(port, 7809);
}

// A port that is missing, zero or above 65535 falls back to 7777, and so does text without a colon
// or no text at all. The port follows the last colon, so a bracketed IPv6 address works.
TEST(Endpoint, PortAndRewrite) {
    struct Port {
        const char* text;
        int port;
    };
    const Port ports[] = {{"1.2.3.4:9000", 9000},
                          {"1.2.3.4:", 7777},
                          {"1.2.3.4:0", 7777},
                          {"1.2.3.4:70000", 7777},
                          {"", 7777},
                          {nullptr, 7777},
                          {"no-colon", 7777},
                          {"[::1]:65535", 65535}};
    for (const Port& p : ports) EXPECT_EQ(launcher_endpoint_port(p.text), p.port);

    char e[96] = "";
    ASSERT_EQ(launcher_endpoint_set_port(e, sizeof e, 7777), 0);
    EXPECT_STREQ(e, "0.0.0.0:7777");
    // A host of 80 characters is cut to 63 before the new port is added, although the buffer of 96
    // could hold it.
    std::string long_host(80, 'h');
    std::snprintf(e, sizeof e, "%s:1", long_host.c_str());
    ASSERT_EQ(launcher_endpoint_set_port(e, sizeof e, 7790), 0);
    EXPECT_EQ(std::string(e), std::string(63, 'h') + ":7790");
    EXPECT_EQ(launcher_endpoint_set_port(e, sizeof e, 0), -1);
    EXPECT_EQ(launcher_endpoint_set_port(e, 3, 80), -1);
    // a:65535 takes 7 characters and a terminator, one byte more than there is. The failed rewrite
    // leaves the old text as it was, so the caller still has a whole endpoint.
    char tight[7] = "a:1";
    EXPECT_EQ(launcher_endpoint_set_port(tight, sizeof tight, 65535), -1);
    EXPECT_STREQ(tight, "a:1");
}

// ---- Mode, sign-in and the name modal ----

TEST(NetplayMode, OnlineCardFollowsTheTable) {
    NetplayHost ds(false);
    NpOnlineCard c = np_online_card(ds.m(), 1);
    EXPECT_STREQ(c.description, "Online play is not available in this build.");
    EXPECT_FALSE(c.enabled);

    // A table with a single member left must look the same as no table at all: the card checks
    // which members are there and not just that a table exists.
    NetplayHost bare;
    for (int i = 1; i <= netplay_test::kMembers; ++i)
        if (i != 5) bare.fake.remove_member(i);
    c = np_online_card(bare.m(), 1);
    EXPECT_STREQ(c.description, "Online play is not available in this build.");
    EXPECT_FALSE(c.enabled);

    NetplayHost h;
    h.fake.signin_state = kSigninWaiting;
    // The time is passed in, so the wait can be tested without sleeping. The first waiting call
    // starts the clock at 100; at 105.5 the card opens although the check is still running, so a
    // slow server does not lock the player out.
    c = np_online_card(h.m(), 100);
    EXPECT_FALSE(c.enabled);
    EXPECT_STREQ(c.description, "Checking your saved sign-in…");
    c = np_online_card(h.m(), 105.5);
    EXPECT_TRUE(c.enabled);
    EXPECT_TRUE(c.still_checking);
    h.fake.signin_state = kSigninNone;
    c = np_online_card(h.m(), 106);
    EXPECT_TRUE(c.enabled);
    // Once the sign-in has settled the start time goes back to 0, so a later wait is measured from
    // its own beginning.
    EXPECT_EQ(np_state().quiet_signin_since, 0);

    h.fake.remove_member(92); // signin_state
    // Without signin_state the text says that sign-in is unavailable, yet the card can still be
    // pressed.
    c = np_online_card(h.m(), 1);
    EXPECT_STREQ(c.description,
                 "Online play requires Discord sign-in. Sign-in is currently unavailable.");
    EXPECT_TRUE(c.enabled);
}

// The lobby title follows the player's name just while it still has the form made from the old
// name: Old's Lobby becomes New's Lobby. A title the player chose, such as Friday night, is left
// alone by the next rename.
TEST(NetplayMode, NewNameRenamesTheLobbyThatFollowedTheOldOne) {
    NetplayHost h;
    std::snprintf(h.m()->settings.netplay_name, 64, "%s", "Old");
    std::snprintf(h.m()->netplay.lobby_title, 96, "%s", "Old's Lobby");
    h.fake.signin_state = kSigninNone;
    std::snprintf(np_state().name_edit, 64, "%s", "New");
    ASSERT_TRUE(np_save_player_name(h.m()));
    EXPECT_STREQ(h.m()->netplay.lobby_title, "New's Lobby");
    EXPECT_EQ(h.fake.player_name_set, "New");
    std::snprintf(h.m()->netplay.lobby_title, 96, "%s", "Friday night");
    std::snprintf(np_state().name_edit, 64, "%s", "Newer");
    ASSERT_TRUE(np_save_player_name(h.m()));
    EXPECT_STREQ(h.m()->netplay.lobby_title, "Friday night");
    EXPECT_STREQ(h.m()->settings.netplay_name, "Newer");

    // When the table refuses the name, saving returns false and the reason goes to the modal's
    // error field.
    h.fake.name_rejected = 1;
    std::snprintf(np_state().name_edit, 64, "%s", "Bad");
    EXPECT_FALSE(np_save_player_name(h.m()));
    EXPECT_STREQ(np_state().name_error, "That name can't be used. Please pick another one.");
}

// The netplay screens need a name, so cancelling without one closes the modal and also leaves
// them: the view goes from 3 to 0.
TEST(NetplayMode, CancelWithNoNameReturnsToTheDashboard) {
    NetplayHost h;
    h.m()->settings.netplay_name[0] = '\0';
    h.fake.signin_state = kSigninNone;
    launcher_model_set_view(h.m(), 3);
    np_open_name_modal(h.m());
    np_cancel_player_name(h.m());
    EXPECT_EQ(h.m()->view, 0);
    EXPECT_EQ(np_state().name_open, 0);
}

// The first call connects and marks the list as requested. The second must not connect again, so
// the function can be called whenever the browser is shown.
TEST(NetplayMode, ConnectOnlyWhenNeededAndAskForTheList) {
    NetplayHost h;
    np_connect_and_list(h.m());
    EXPECT_EQ(h.fake.count("connect"), 1);
    EXPECT_EQ(h.fake.count("refresh_lobbies"), 1);
    EXPECT_EQ(h.m()->netplay.room_list_requested, 1);
    EXPECT_STREQ(np_state().status, "Connecting to lobby server…");
    np_connect_and_list(h.m());
    EXPECT_EQ(h.fake.count("connect"), 1);
}

// ---- Joining and hosting ----

TEST(LobbyBrowser, JoiningTheSelectedRow) {
    // One host goes through the outcomes in turn, from no selection to a joined room. Each step
    // sets the selection or the join result just before the call.
    NetplayHost h;
    h.fake.add_lobby("lan:192.168.1.30:7777", "Den", 1, 2, 3);
    h.fake.add_lobby("srv-1", "Locked", 1, 4, 40);
    h.fake.lobbies[1].locked = 1;
    h.m()->netplay.lobby_selected = -1;
    np_join_selected(h.m());
    EXPECT_STREQ(np_state().status, "Select a lobby from the server list.");
    // The list may shrink between the selection and the press, so an index past its end gets a
    // message of its own and is not used to read a row.
    h.m()->netplay.lobby_selected = 5;
    np_join_selected(h.m());
    EXPECT_STREQ(np_state().status, "Selected lobby is no longer available.");
    // A locked room opens the password prompt first, and join_room is not reached without a
    // password.
    h.m()->netplay.lobby_selected = 1;
    np_join_selected(h.m());
    EXPECT_EQ(np_state().password_prompt_open, 1);
    EXPECT_EQ(h.fake.count("join_room"), 0);
    h.m()->netplay.lobby_selected = 0;
    h.fake.join_result = -3;
    np_join_selected(h.m());
    EXPECT_STREQ(np_state().status,
                 "No LAN/Direct IP lobby at that address. If the host is "
                 "online, join from the server list.");
    h.fake.join_result = 0;
    np_join_selected(h.m());
    // The row's id gives the address once its lan: prefix is taken off. room_is_lan is also what
    // np_track_lobby goes by when the table has no in_room, so it has to be set on a successful
    // join.
    EXPECT_EQ(np_state().room_is_lan, 1);
    EXPECT_STREQ(np_state().room_lan_address, "192.168.1.30:7777");
    EXPECT_EQ(np_state().room_size_cache, 2);
    // The port is picked at the time of joining and cannot be known here, so just the start of the
    // endpoint is compared.
    EXPECT_EQ(h.fake.joined_endpoint.rfind("0.0.0.0:", 0), 0u);
}

// The row starts zeroed and gains one field at a time. An empty name gets a placeholder, a latency
// of -1 shows as a dash and not as a number, an estimated one is marked with a tilde, and the
// spectator counts stay hidden until spectators are allowed.
TEST(LobbyBrowser, RowTexts) {
    VortiqLauncherCNetplayLobby l{};
    l.kind = 1;
    l.locked = 1;
    EXPECT_EQ(np_lobby_title(l), "Unnamed lobby  [DEV-Uded] [locked]");
    l.latency_ms = -1;
    EXPECT_EQ(np_lobby_latency(l), "—");
    l.latency_ms = 42;
    l.latency_estimated = 1;
    EXPECT_EQ(np_lobby_latency(l), "~42 ms");
    EXPECT_EQ(np_lobby_spectators(l), "No");
    l.spectators_allowed = 1;
    l.spectator_max = 4;
    l.spectator_count = 1;
    EXPECT_EQ(np_lobby_spectators(l), "1/4");
    // Room for two letters and the terminator. Lower case is raised, and a text that is not two
    // letters is refused.
    char cc[3];
    EXPECT_TRUE(np_country_letters("de", cc));
    EXPECT_STREQ(cc, "DE");
    EXPECT_FALSE(np_country_letters("D1", cc));
    EXPECT_FALSE(np_country_letters("", cc));
}

// 880 is the first width at which the panel fits, so 879 is checked beside it. In LAN mode it
// stays away even at 1200.
TEST(LobbyBrowser, PlayersPanelNeedsTheWidthAndTheMembers) {
    NetplayHost h;
    np_state().browse_mode = kBrowseOnline;
    EXPECT_FALSE(np_online_panel_laid_out(h.m(), 879));
    EXPECT_TRUE(np_online_panel_laid_out(h.m(), 880));
    np_state().browse_mode = kBrowseLan;
    EXPECT_FALSE(np_online_panel_laid_out(h.m(), 1200));
}

// A port is accepted from 1 to 65535 and as digits alone. The row of twenty digits is too large
// even for 64 bits, so it must be refused as out of range and not wrap round to a number that
// fits.
TEST(HostLobby, PortTextAndTheCreateGate) {
    struct Case {
        const char* port;
        bool ok;
    };
    const Case cases[] = {
        {"0", false},    {"65536", false}, {"77a7", false}, {"", false},
        {"65535", true}, {"1", true},      {"7777", true},  {"99999999999999999999", false}};
    for (const Case& c : cases) EXPECT_EQ(np_port_text_ok(c.port), c.ok) << c.port;
}

// Repeated and empty addresses are dropped, so four entries become two. The preferred address wins
// although it is not the first in the list.
TEST(HostLobby, AddressListPicksThePreferredEntry) {
    NetplayHost h;
    h.fake.addresses.push_back({"10.0.0.2", "Wired"});
    h.fake.addresses.push_back({"10.0.0.2", "dup"});
    h.fake.addresses.push_back({"", "empty"});
    h.fake.addresses.push_back({"10.0.0.3", "Wi-Fi"});
    std::snprintf(np_state().preferred_ip, 64, "%s", "10.0.0.3");
    np_refresh_host_ip(h.m());
    EXPECT_EQ(np_state().address_count, 2);
    EXPECT_STREQ(h.m()->netplay.host_address, "10.0.0.3");
    // Without a list, the local address becomes the single entry under a general label. Without
    // that address too, the field shows a word that is not an address, and creating a lobby is
    // disabled.
    h.fake.addresses.clear();
    np_refresh_host_ip(h.m());
    EXPECT_EQ(np_state().address_count, 1);
    EXPECT_STREQ(np_state().addresses[0].label, "Local network");
    h.fake.local_ip.clear();
    np_refresh_host_ip(h.m());
    EXPECT_STREQ(h.m()->netplay.host_address, "Unavailable");
    EXPECT_FALSE(np_create_lobby_enabled(h.m()));
}

// Rollback starts at 1, so the 0 afterwards comes from the table's answer for the new size. A
// choice made before the size is therefore overwritten.
TEST(HostLobby, ChoosingARoomSizeTakesTheRollbackDefault) {
    NetplayHost h;
    h.fake.default_rollback_answer = 0;
    h.m()->netplay.rollback = 1;
    np_host_choose_size(h.m(), 4);
    EXPECT_EQ(h.m()->netplay.rollback, 0);
    EXPECT_EQ(h.m()->netplay.room_size, 4);
}

// A taken port is handled in two ways: a LAN lobby is refused and the player has to choose another
// port, while an online lobby moves on by itself.
TEST(HostLobby, OnlineHostMovesToTheNextFreePortAndLanHostIsRefused) {
    TempDir dir("host");
    UdpHolder held;
    ASSERT_NE(held.port(), 0);
    const std::string port = std::to_string(held.port());
    NetplayHost h;
    std::snprintf(h.m()->netplay.host_address, 64, "%s", "10.0.0.2");
    std::snprintf(h.m()->netplay.host_port, 16, "%s", port.c_str());
    np_state().host_as_lan = 1;
    EXPECT_FALSE(np_create_lobby(h.m(), dir.path().string().c_str()));
    EXPECT_EQ(std::string(np_state().host_create_status),
              "Port " + port + " is already in use. Choose a different port for this LAN lobby.");
    // The refusal comes before the table is asked, so no room is left open by it.
    EXPECT_EQ(h.fake.count("create_room"), 0);

    // The same port is still held, so this second attempt on the same host differs in its mode and
    // has to find another port.
    np_state().host_as_lan = 0;
    np_state().host_open = 1;
    ASSERT_TRUE(np_create_lobby(h.m(), dir.path().string().c_str()));
    EXPECT_GT(std::atoi(h.m()->netplay.host_port), held.port());
    // The endpoint is built after the port field has been rewritten, so the player sees the port
    // that the room really uses.
    EXPECT_EQ(h.fake.created_endpoint, "10.0.0.2:" + std::string(h.m()->netplay.host_port));
    EXPECT_EQ(np_state().host_open, 0);
    EXPECT_EQ(h.fake.created_lan, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "saves" / "netplay" / "network settings"));
    // The settings go to the table before the room is made.
    std::vector<std::string> order;
    for (const std::string& c : h.fake.calls)
        if (c == "set_rollback_enabled" || c == "set_input_prediction" || c == "set_input_delay" ||
            c == "create_room")
            order.push_back(c);
    // The prediction goes out before the delay here, the reverse of np_lobby_start. In both, the
    // settings precede the call that acts on them.
    const std::vector<std::string> want = {"set_rollback_enabled", "set_input_prediction",
                                           "set_input_delay", "create_room"};
    EXPECT_EQ(order, want);
}

// The two failures are reported in different places: a refused title in the dialog's host_error,
// and a room that could not be made in host_create_status.
TEST(HostLobby, RejectedLobbyNameAndFailedCreation) {
    NetplayHost h;
    std::snprintf(h.m()->netplay.host_address, 64, "%s", "10.0.0.2");
    std::snprintf(h.m()->netplay.lobby_title, 96, "%s", "bad words");
    h.fake.name_rejected = 1;
    EXPECT_FALSE(np_create_lobby(h.m(), nullptr));
    EXPECT_STREQ(np_state().host_error, "That lobby name can't be used. Please rename the lobby.");
    h.fake.name_rejected = 0;
    h.fake.create_result = -9;
    np_state().host_as_lan = 0;
    EXPECT_FALSE(np_create_lobby(h.m(), nullptr));
    EXPECT_STREQ(np_state().host_create_status, "Could not create lobby.");
}

// ---- Chat and reports ----

TEST(Chat, TrimAndReports) {
    // Blanks are removed at both ends, and a message of nothing but blanks is refused, so it is
    // not sent as an empty one.
    std::string out;
    EXPECT_TRUE(np_chat_trim("  hi there  ", &out));
    EXPECT_EQ(out, "hi there");
    EXPECT_FALSE(np_chat_trim("    ", &out));
    NetplayHost h;
    np_open_report(h.m(), "msg-1", "");
    EXPECT_STREQ(np_state().report_name, "Player");
    // A reason number of 9 is sent as harassment, as the later check shows.
    np_state().report_reason = 9;
    // A result other than 0 is a failure. The form keeps its content, so the second attempt below
    // succeeds without the report being opened again.
    h.fake.report_result = 1;
    EXPECT_FALSE(np_send_report(h.m()));
    EXPECT_STREQ(np_state().report_error, "Could not send the report. Are you still connected?");
    h.fake.report_result = 0;
    ASSERT_TRUE(np_send_report(h.m()));
    EXPECT_EQ(h.fake.report_reason, "harassment");
    EXPECT_STREQ(np_state().status, "Report sent to the moderation queue.");
    // A report has to point at a message, so an empty message id disables sending even when a name
    // is given.
    np_open_report(h.m(), "", "x");
    EXPECT_FALSE(np_report_enabled(h.m()));
    // Pressing the level a player already has takes it away. Blocking someone who is ignored
    // raises the level instead of clearing it.
    EXPECT_EQ(np_ignore_toggle_level(kModerationIgnored), kModerationNone);
    EXPECT_EQ(np_ignore_toggle_level(kModerationNone), kModerationIgnored);
    EXPECT_EQ(np_block_toggle_level(kModerationIgnored), kModerationBlocked);
    EXPECT_EQ(np_block_toggle_level(kModerationBlocked), kModerationNone);
}

} // namespace
