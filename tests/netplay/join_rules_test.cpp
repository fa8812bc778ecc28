// Joining by the password prompt and by Join Direct, and the Network Settings form, against the
// recording fake table: what each refusal says, what a join leaves behind (the room, never the
// password) and what the form writes.
#include <gtest/gtest.h>

#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/fs.h"
#include "platform/text_copy.h"
#include "tests/netplay/netplay_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
using netplay_test::NetplayHost;

// Looks at every byte up to size, not just at the first. A password cut short by a terminator at
// its front would read as an empty string while its remaining characters were still in memory, so
// callers pass sizeof of the whole array.
bool wiped(const char* buffer, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (buffer[i]) return false;
    return true;
}

// The button's check and the join itself get the same input in each row, so neither can accept an
// address or port that the other refuses. A refused row must also leave join_room uncalled.
TEST(JoinDirect, ButtonNeedsAnAddressAndAWholePortNumber) {
    struct Case {
        const char* host;
        const char* port;
        bool enabled;
        const char* trimmed; // the address joined, when enabled
    };
    // Blanks and tabs around the address are trimmed, but a space inside it, a trailing newline or
    // the control byte 0x7f refuses it. The port takes digits alone, from 1 to 65535: 65536 is one
    // too many, and the twenty-digit row would overflow a 64-bit number, so a parser that wraps
    // would show here. A sign, a letter or a point also refuses it.
    const Case cases[] = {
        {"192.168.1.5", "7777", true, "192.168.1.5"},
        {"  10.0.0.2\t", "1", true, "10.0.0.2"},
        {"host.example", "65535", true, "host.example"},
        {"", "7777", false, nullptr},
        {"   ", "7777", false, nullptr},
        {"10.0.0 .2", "7777", false, nullptr},
        {"10.0.0.2\n", "7777", false, nullptr},
        {"10.0.0.2\x7f", "7777", false, nullptr},
        {"10.0.0.2", "", false, nullptr},
        {"10.0.0.2", "0", false, nullptr},
        {"10.0.0.2", "65536", false, nullptr},
        {"10.0.0.2", "99999999999999999999", false, nullptr},
        {"10.0.0.2", "77a7", false, nullptr},
        {"10.0.0.2", "+777", false, nullptr},
        {"10.0.0.2", "-1", false, nullptr},
        {"10.0.0.2", "7.7", false, nullptr},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        plat_text_copy(h.m()->netplay.join_address, c.host);
        plat_text_copy(h.m()->netplay.join_port, c.port);
        EXPECT_EQ(np_join_direct_enabled(h.m()), c.enabled) << c.host << " / " << c.port;
        // The modal is marked open by hand, as the player would have it when pressing Join.
        np_state().join_direct_open = 1;
        EXPECT_EQ(np_join_direct(h.m()), c.enabled) << c.host << " / " << c.port;
        EXPECT_EQ(h.fake.count("join_room"), c.enabled ? 1 : 0) << c.host << " / " << c.port;
        if (c.enabled) {
            EXPECT_EQ(h.fake.joined_id, std::string("lan:") + c.trimmed + ":" + c.port);
        }
    }
}

// The fake's join_result decides each row. A result of 0 must close the modal, fill in the LAN
// room and clear the password; any of the other results must leave the modal and the typed
// password as they were.
TEST(JoinDirect, RefusalsKeepTheModalAndAJoinLeavesTheRoomButNoPassword) {
    struct Case {
        int32_t result;
        const char* status;
    };
    // The codes -2 and -3 have texts of their own. The unlisted 7 must fall back to the same text
    // as -1, so an unknown code still tells the player something.
    const Case cases[] = {
        {0, ""},
        {-2, "Incorrect password."},
        {-3,
         "No response from that IP:port. Check the host is in the LAN waiting room, UDP is "
         "forwarded, and the firewall allows the game port."},
        {-1, "Could not join (lobby full, already started, or game/version mismatch)."},
        {7, "Could not join (lobby full, already started, or game/version mismatch)."},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        NetplayState& s = np_state();
        // 3 differs from the fake's starting value of 4, so the cached size checked below can't
        // pass by matching a default.
        h.fake.room_max = 3;
        h.fake.join_result = c.result;
        plat_text_copy(h.m()->netplay.join_address, "10.0.0.9");
        plat_text_copy(h.m()->netplay.join_port, "7800");
        plat_text_copy(s.join_password, "sesame");
        s.join_direct_open = 1;
        const bool joined = np_join_direct(h.m());
        EXPECT_EQ(joined, c.result == 0) << c.result;
        EXPECT_STREQ(s.status, c.status) << c.result;
        // Checked for refusals as well, since the password has to reach the table before the table
        // can refuse it.
        EXPECT_TRUE(h.fake.joined_with_password);
        // rfind with position 0 can match at the very start alone, so this is a prefix test. The
        // port after the colon is left open.
        EXPECT_EQ(h.fake.joined_endpoint.rfind("0.0.0.0:", 0), 0u);
        if (joined) {
            EXPECT_EQ(s.join_direct_open, 0);
            EXPECT_EQ(s.room_is_lan, 1);
            EXPECT_STREQ(s.room_lan_address, "10.0.0.9:7800");
            EXPECT_EQ(s.room_size_cache, 3);
            // After a join the password has no further use, so the whole array must be zero.
            EXPECT_TRUE(wiped(s.join_password, sizeof s.join_password));
        } else {
            EXPECT_EQ(s.join_direct_open, 1) << c.result;
            EXPECT_STREQ(s.join_password, "sesame") << "kept to correct it";
            EXPECT_EQ(s.room_is_lan, 0);
        }
    }
}

// Closing by Cancel goes through np_close_join_direct, which takes no model and works on the
// shared np_state(). It must clear the password just as a successful join does.
TEST(JoinDirect, CancelWipesThePassword) {
    NetplayHost h;
    NetplayState& s = np_state();
    plat_text_copy(s.join_password, "sesame");
    s.join_direct_open = 1;
    np_close_join_direct();
    EXPECT_EQ(s.join_direct_open, 0);
    EXPECT_TRUE(wiped(s.join_password, sizeof s.join_password));
}

// Walks the path of a locked lobby: np_join_selected opens the prompt instead of joining, then
// np_join_with_password sends what was typed. Two lobbies are listed, so index 1 is the locked one
// and index 4 is past the end.
TEST(JoinLobbyPrompt, LockedLobbyJoinsWithItsPassword) {
    struct Case {
        const char* name;
        const char* typed;
        int selected;
        int removed; // member removed from the table, 0 none
        bool joined;
        int join_calls;
        const char* status;
    };
    // An empty password is still sent and comes back as -2 from the fake, so it counts one
    // join_room call. In the last three rows the join stops before join_room, and the status must
    // stay at "before", the text set ahead of the call.
    const Case cases[] = {
        {"right password", "sesame", 1, 0, true, 1, ""},
        {"wrong password", "open up", 1, 0, false, 1, "Incorrect password."},
        {"no password", "", 1, 0, false, 1, "Incorrect password."},
        {"lobby gone", "sesame", 4, 0, false, 0, "before"},
        {"no lobby_get", "sesame", 1, 10, false, 0, "before"},
        {"no join_room", "sesame", 1, 14, false, 0, "before"},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        NetplayState& s = np_state();
        h.fake.add_lobby("srv-1", "Open", 1, 4, 40);
        h.fake.add_lobby("lan:192.168.1.40:7790", "Locked", 1, 2, 5);
        h.fake.lobbies[1].locked = 1;
        h.fake.room_password = "sesame";
        if (c.removed) h.fake.remove_member(c.removed);
        h.m()->netplay.lobby_selected = c.selected;
        // Rows with a member removed skip this step and check the confirmation alone. For index 4
        // the prompt must stay closed, because there is no lobby to ask about.
        if (c.removed == 0) {
            np_join_selected(h.m());
            ASSERT_EQ(s.password_prompt_open, c.selected == 1 ? 1 : 0) << c.name;
        }
        // Opened by hand so that each row confirms from the same state, even where
        // np_join_selected did not open it.
        s.password_prompt_open = 1;
        np_set_status("before");
        // Typed after np_join_selected, because opening the prompt clears the password field.
        plat_text_copy(s.join_password, c.typed);
        EXPECT_EQ(np_join_with_password(h.m()), c.joined) << c.name;
        EXPECT_EQ(h.fake.count("join_room"), c.join_calls) << c.name;
        EXPECT_STREQ(s.status, c.status) << c.name;
        EXPECT_EQ(s.password_prompt_open, c.joined ? 0 : 1) << c.name;
        if (c.joined) {
            // The "lan:" at the front of the lobby's id marks the room as a LAN one, and the rest
            // of the id becomes the room's address.
            EXPECT_EQ(h.fake.joined_id, "lan:192.168.1.40:7790");
            EXPECT_EQ(s.room_is_lan, 1);
            EXPECT_STREQ(s.room_lan_address, "192.168.1.40:7790");
            // 2 is the max_players given to add_lobby for the locked lobby, not the 4 that
            // room_max starts with.
            EXPECT_EQ(s.room_size_cache, 2);
            EXPECT_TRUE(wiped(s.join_password, sizeof s.join_password));
        }
    }
}

// The field is cleared twice: on opening, so nothing left from an earlier prompt is sent to this
// lobby, and on cancelling, so what was typed here doesn't stay in memory.
TEST(JoinLobbyPrompt, OpeningAndCancellingWipeThePassword) {
    NetplayHost h;
    NetplayState& s = np_state();
    h.fake.add_lobby("srv-1", "Locked", 1, 4, 40);
    h.fake.lobbies[0].locked = 1;
    plat_text_copy(s.join_password, "left over");
    h.m()->netplay.lobby_selected = 0;
    np_join_selected(h.m());
    EXPECT_TRUE(wiped(s.join_password, sizeof s.join_password));
    plat_text_copy(s.join_password, "typed");
    np_close_password_prompt();
    EXPECT_EQ(s.password_prompt_open, 0);
    EXPECT_TRUE(wiped(s.join_password, sizeof s.join_password));
}

// A save has three effects that are checked apart: the table gets the new address, the settings
// file is written, and a connect with one lobby refresh follows.
TEST(NetworkSettingsForm, SaveTellsTheTableWritesTheFileAndConnects) {
    TempDir dir("npform");
    NetplayHost h;
    NetplayState& s = np_state();
    // Stands for an address read from the settings file. Opening the form must replace it with the
    // table's own answer.
    plat_text_copy(h.m()->netplay.server, "from.file:1");
    np_open_network_settings(h.m());
    EXPECT_EQ(s.network_settings_open, 1);
    EXPECT_STREQ(h.m()->netplay.server, "lobby.example:9000") << "the table's address";
    plat_text_copy(h.m()->netplay.server, "typed.example:7000");
    ASSERT_TRUE(np_confirm_network_settings(h.m(), dir.path().string().c_str()));
    EXPECT_EQ(s.network_settings_open, 0);
    EXPECT_EQ(h.fake.server_url_set, "typed.example:7000");
    EXPECT_EQ(h.fake.count("connect"), 1);
    EXPECT_EQ(h.fake.count("refresh_lobbies"), 1);
    std::string text;
    ASSERT_TRUE(
        plat_file_read_all(np_network_settings_path(dir.path().string().c_str()), &text, 4096));
    // The newline is part of the search, so the value must end right after 7000 and be followed by
    // a line break.
    EXPECT_NE(text.find("lobby_url=typed.example:7000\n"), std::string::npos) << text;
}

// An empty address leaves the form open for correction and must reach neither the table nor the
// disk.
TEST(NetworkSettingsForm, EmptyAddressSavesNothing) {
    TempDir dir("npform");
    NetplayHost h;
    np_open_network_settings(h.m());
    h.m()->netplay.server[0] = '\0';
    EXPECT_FALSE(np_confirm_network_settings(h.m(), dir.path().string().c_str()));
    EXPECT_EQ(np_state().network_settings_open, 1);
    EXPECT_EQ(h.fake.count("set_server_url"), 0);
    EXPECT_FALSE(std::filesystem::exists(np_network_settings_path(dir.path().string().c_str())));
}

// Cancel restores what the field held once the form had opened, which is not always what it held
// before. With server_url present, opening turns "from.file:1" into "lobby.example:9000", and that
// is what comes back after "half typed".
TEST(NetworkSettingsForm, CancelPutsBackTheAddressTheFormStartedFrom) {
    struct Case {
        const char* name;
        bool table_answers;
        const char* after;
    };
    const Case cases[] = {
        {"table's address", true, "lobby.example:9000"},
        // A table without one must not lose the address the settings file gave.
        {"no server_url", false, "from.file:1"},
    };
    for (const Case& c : cases) {
        NetplayHost h;
        // Member 1 is server_url. Without it, opening has no answer to show and the field keeps
        // the file's address.
        if (!c.table_answers) h.fake.remove_member(1);
        plat_text_copy(h.m()->netplay.server, "from.file:1");
        np_open_network_settings(h.m());
        plat_text_copy(h.m()->netplay.server, "half typed");
        np_cancel_network_settings(h.m());
        EXPECT_STREQ(h.m()->netplay.server, c.after) << c.name;
        EXPECT_EQ(np_state().network_settings_open, 0) << c.name;
        EXPECT_EQ(h.fake.count("set_server_url"), 0) << c.name;
    }
}

} // namespace

namespace {
TEST(HostLobbyPassword, OpeningTheModalWipesAnEarlierPasswordWhole) {
    NetplayHost h;
    NetplayState& s = np_state();
    // An earlier, longer password behind a shorter one: the tail must go too.
    plat_text_copy(s.host_password, "a much longer secret");
    // The buffer now reads as "a", but "much longer secret" still sits from index 2 on. A clear
    // that stops at the string's length would leave it there.
    s.host_password[1] = '\0';
    np_open_host_modal(h.m());
    ASSERT_EQ(s.host_open, 1);
    EXPECT_TRUE(wiped(s.host_password, sizeof s.host_password));
}
} // namespace
