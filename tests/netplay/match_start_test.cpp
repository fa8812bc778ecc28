// The match-start rule (input delay and prediction from the peers' latency) and the match
// launch, against the recording fake table.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/api/mod_provider.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "tests/netplay/netplay_fixture.h"

namespace {
using netplay_test::FakeNetplay;
using netplay_test::NetplayHost;

// The rollback rows stand in pairs on either side of each step (49 and 50, 79 and 80, 119 and 120,
// 159 and 160, 199 and 200), so a comparison that is off by one shows. Zero latency gives the
// floor of 4, and without rollback the delay climbs to a ceiling of 20.
TEST(MatchStartRule, DelayAndPredictionFromLatency) {
    struct Case {
        int rtt;
        bool rollback;
        int delay, prediction;
    };
    const Case cases[] = {
        {49, true, 4, 8},     {50, true, 5, 9},       {79, true, 5, 9},   {80, true, 7, 11},
        {119, true, 7, 11},   {120, true, 8, 12},     {159, true, 8, 12}, {160, true, 9, 13},
        {199, true, 9, 13},   {200, true, 10, 14},    {0, true, 4, 8},    {-5, true, 4, 8},
        {0, false, 4, 8},     {1, false, 4, 8},       {17, false, 5, 9},  {283, false, 20, 16},
        {300, false, 20, 16}, {70000, false, 20, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtt);
        EXPECT_EQ(np_auto_input_delay(c.rtt, c.rollback), c.delay);
        // Prediction follows from the delay and not from the latency: delay plus 4, capped at 16,
        // so 7 gives 11 and 20 gives 16 instead of 24. The table's delay is passed in, so a wrong
        // delay does not upset this check too.
        EXPECT_EQ(np_auto_prediction(c.delay), c.prediction);
    }
    // No latency row yields a delay of 2, but a manual delay may go that low.
    EXPECT_EQ(np_auto_prediction(2), 6);
    EXPECT_EQ(np_auto_prediction(20), 16);
}

// The local player's 500 would win if it were counted, and -1 marks a time that is not known; 130
// is what remains. With no member_get there is nothing to compare and the answer is 0, which the
// delay rule turns into its smallest value.
TEST(MatchStart, LargestPeerLatencyLeavesOutTheLocalPlayerAndUnknownTimes) {
    NetplayHost h;
    h.fake.add_member("me", 0, 500, true);
    h.fake.add_member("far", 1, 130, false);
    h.fake.add_member("unknown", 2, -1, false);
    EXPECT_EQ(np_lobby_max_peer_rtt_ms(&h.fake.table), 130);
    h.fake.remove_member(19); // member_get
    EXPECT_EQ(np_lobby_max_peer_rtt_ms(&h.fake.table), 0);
}

// The settings have to reach the table before start_match, so that the match begins with them.
// match_ready is asked within the same call, so a match that is already waiting need not wait for
// the next frame.
TEST(MatchStart, SendsSettingsInOrderThenStartsAndLaunchesAWaitingMatch) {
    NetplayHost h;
    h.fake.add_member("me", 0, 0, true);
    h.fake.add_member("peer", 1, 85, false);
    ASSERT_TRUE(np_lobby_start(h.m(), &h.fake.table));
    // 85 ms falls in the 80 to 119 band, which gives a delay of 7 and from it a prediction of 11.
    // The model and the table are checked apart, because both have to hold the new values.
    EXPECT_EQ(h.m()->netplay.manual_input_delay, 7);
    EXPECT_EQ(h.m()->netplay.manual_input_prediction, 11);
    EXPECT_EQ(h.fake.input_delay, 7);
    EXPECT_EQ(h.fake.input_prediction, 11);
    EXPECT_STREQ(np_state().status, "Starting match…");
    // Other calls are filtered out so that extra reads of the table do not matter. The rest is
    // compared as a whole list, so a repeated or missing step fails as well as a swapped one.
    std::vector<std::string> order;
    for (const std::string& c : h.fake.calls)
        if (c == "set_rollback_enabled" || c == "set_input_delay" || c == "set_input_prediction" ||
            c == "set_mods_ready" || c == "start_match" || c == "match_ready")
            order.push_back(c);
    const std::vector<std::string> want = {"set_rollback_enabled", "set_input_delay",
                                           "set_input_prediction", "set_mods_ready",
                                           "start_match",          "match_ready"};
    EXPECT_EQ(order, want);
}

// Two starts on one host. In the first, the manual delay of 20 is neither replaced by the latency
// rule nor sent again, while the prediction is still worked out from it and meets its cap of 16.
TEST(MatchStart, ManualDelayIsKeptAndDelaySyncLeavesPredictionAlone) {
    NetplayHost h;
    h.fake.add_member("peer", 1, 300, false);
    h.m()->netplay.manual_input_delay_on = 1;
    h.m()->netplay.manual_input_delay = 20;
    ASSERT_TRUE(np_lobby_start(h.m(), &h.fake.table));
    EXPECT_EQ(h.fake.count("set_input_delay"), 0);
    EXPECT_EQ(h.m()->netplay.manual_input_prediction, 16);

    // Forgets the first start's calls, so the count at the end belongs to the second start alone.
    h.fake.calls.clear();
    // Back to the automatic delay, now without rollback: 300 ms gives 20, and the prediction is
    // not sent to the table at all.
    h.m()->netplay.manual_input_delay_on = 0;
    h.fake.rollback = 0; // the table answers for the flag the start sent
    h.m()->netplay.rollback = 0;
    ASSERT_TRUE(np_lobby_start(h.m(), &h.fake.table));
    EXPECT_EQ(h.m()->netplay.manual_input_delay, 20);
    EXPECT_EQ(h.fake.count("set_input_prediction"), 0);
}

// A refusal by the table gives false and a text that tells the player what may be lacking. A table
// with no start_match gives false as well.
TEST(MatchStart, RefusedStartSaysWhy) {
    NetplayHost h;
    h.fake.start_result = -1;
    EXPECT_FALSE(np_lobby_start(h.m(), &h.fake.table));
    EXPECT_STREQ(np_state().status,
                 "Could not start lobby (need at least two players, or server rejected start).");
    h.fake.remove_member(24); // start_match
    EXPECT_FALSE(np_lobby_start(h.m(), &h.fake.table));
}

// The fixture passes an empty game path, so no game is verified. The match is consumed along with
// the refusal; left ready, it would be found again by the next call.
TEST(MatchLaunch, WithoutAVerifiedGameTheMatchIsRefusedAndConsumed) {
    NetplayHost h;
    h.fake.match_ready = 1;
    h.fake.match.enabled = 1;
    np_try_launch(h.m());
    EXPECT_STREQ(np_state().status, "Cannot start: select your ROM first.");
    EXPECT_EQ(h.fake.count("match_consume"), 1);
    EXPECT_EQ(launch_state_of(h.m()), LaunchState::idle);
}

// A match that is ready but not enabled is passed over without being consumed, so it stays with
// the table.
TEST(MatchLaunch, NothingWithoutATableOrAnEnabledMatch) {
    NetplayHost ds(false);
    np_try_launch(ds.m());
    EXPECT_TRUE(ds.fake.calls.empty());
    NetplayHost h;
    h.fake.match_ready = 1; // enabled stays 0
    np_try_launch(h.m());
    EXPECT_EQ(h.fake.count("match_consume"), 0);
}

// A verified game and a mod provider whose match commit fails: the launch waits, and the
// commit is not run again every frame.
struct CommitProvider {
    VortiqLauncherCModProvider p{};
    // Counted on failure as well as on success, which is how the tests see whether a held launch
    // ran the commit again.
    int commits = 0;
    // What match_commit returns: 0 is a failure, and a test sets it to 1 to let the next attempt
    // through.
    int answer = 0;
    // last_error hands out a pointer into this string, so changing it would invalidate a text the
    // caller still holds.
    std::string error = "missing pack";
    CommitProvider() {
        // The callbacks find the provider through this address, so it has to stay in place while a
        // host uses it.
        p.user_data = this;
        p.match_commit = [](void* u, const char*) {
            auto* c = static_cast<CommitProvider*>(u);
            ++c->commits;
            return c->answer;
        };
        p.last_error = [](void* u) { return static_cast<CommitProvider*>(u)->error.c_str(); };
        p.feature_count = [](void*) { return 1; };
        // Fills the single feature that feature_count announces, whatever index is asked. enabled
        // is read from the provider on each call, so a test can switch the mod between two frames
        // and the launcher will see it.
        p.feature_get = [](void* u, int32_t, VortiqLauncherCModFeature* f) {
            std::snprintf(f->id, sizeof f->id, "%s", "fog");
            std::snprintf(f->package_id, sizeof f->package_id, "%s", "extras");
            f->enabled = static_cast<CommitProvider*>(u)->enabled;
            return 1;
        };
    }
    int32_t enabled = 1;
};

// These tests need a game that passes verification, so the expected hash is taken from the bytes
// that the test itself writes to its work folder.
class MatchLaunchWithGame : public model_test::TempDirTest {
protected:
    // The DS host over a verified game.nds in the work folder, with provider as its mods.
    void start(NetplayHost& h, CommitProvider& provider, const std::vector<uint8_t>& rom) {
        h.ds.sha1 = model_test::sha1_hex_of(rom.data(), rom.size());
        // The list holds a raw pointer into h.ds.sha1, so the string is assigned first and must
        // not be changed afterwards.
        h.ds.sha1_list[0] = h.ds.sha1.c_str();
        h.ds.config.mod_provider = &provider.p;
        // The fixture's constructor has already set the model up without a game. It is released
        // and set up again so that it takes in the hash, the provider and the path.
        launcher_model_release(h.m());
        launcher_model_init(h.m(), &h.ds.defaults, &h.ds.config,
                            (work() / "game.nds").string().c_str());
    }
};

// Unlike a missing game, a failed mod commit leaves the match unconsumed: the player can mend the
// cause and still get into this match. Five frames with nothing changed must cost a single commit.
TEST_F(MatchLaunchWithGame, FailedModCommitHoldsTheLaunchUntilANewReason) {
    const std::vector<uint8_t> rom = model_test::make_bytes(4096, 7);
    model_test::write_file(work() / "game.nds", rom);
    CommitProvider provider;
    NetplayHost h;
    start(h, provider, rom);
    // Checks the setup: if the game could not be launched, the match would be refused earlier and
    // the commit would not be reached.
    ASSERT_TRUE(launcher_model_can_launch(h.m()));
    h.fake.match_ready = 1;
    h.fake.match.enabled = 1;
    h.fake.match.local_slot = 1;
    h.fake.match.input_delay = 5;

    for (int frame = 0; frame < 5; ++frame) {
        np_frame_begin();
        np_try_launch(h.m());
    }
    EXPECT_EQ(provider.commits, 1);
    EXPECT_STREQ(np_state().status, "Cannot start: missing pack");
    EXPECT_EQ(h.fake.count("match_consume"), 0);

    // Away for a frame (the Mods page), then back: one more try, which now succeeds.
    np_frame_begin();
    // Two begins with no attempt between them make a frame in which the launch was not tried. A
    // single begin would look like the loop above, where the hold stays in force.
    np_frame_begin();
    provider.answer = 1;
    np_try_launch(h.m());
    EXPECT_EQ(provider.commits, 2);
    EXPECT_EQ(h.fake.count("match_consume"), 1);
    EXPECT_EQ(launch_state_of(h.m()), LaunchState::requested);
    // The match reaches the game as raw bytes in the settings, so it is copied into a typed object
    // to be read. The slot and the delay differ from zero, so a blank block would not pass.
    VortiqLauncherCNetplayMatch copied{};
    std::memcpy(&copied, h.m()->settings.netplay_launch, sizeof copied);
    EXPECT_EQ(copied.local_slot, 1);
    EXPECT_EQ(copied.input_delay, 5);
}

// The last argument says whether this player is the host. A guest takes the table's values at each
// call, limited to their ranges: 25 becomes 20 and 1 becomes 2. The host's first call sets the
// synced mark, so the 9 put in later is not read while the mark stands.
TEST(MatchSettings, GuestFollowsTheHostEveryFrameAndTheHostReadsOncePerOpening) {
    NetplayHost h;
    h.fake.input_delay = 25;
    h.fake.input_prediction = 1;
    np_sync_match_settings(h.m(), &h.fake.table, false);
    EXPECT_EQ(h.m()->netplay.manual_input_delay, 20);
    EXPECT_EQ(h.m()->netplay.manual_input_prediction, 2);
    np_sync_match_settings(h.m(), &h.fake.table, true);
    h.fake.input_delay = 9;
    np_sync_match_settings(h.m(), &h.fake.table, true);
    EXPECT_EQ(h.m()->netplay.manual_input_delay, 20);
    // np_track_lobby clears the same mark when the lobby comes up, which is how a new opening gets
    // the table's values.
    np_state().lobby_settings_synced = 0;
    np_sync_match_settings(h.m(), &h.fake.table, true);
    EXPECT_EQ(h.m()->netplay.manual_input_delay, 9);
}

// The values are read back from the fake, so the limits are applied before sending: the delay
// stays within 2 to 20 and the prediction goes no higher than 16.
TEST(MatchSettings, EditsAreClampedAndSent) {
    NetplayHost h;
    np_set_input_delay(h.m(), 25);
    EXPECT_EQ(h.fake.input_delay, 20);
    np_set_input_delay(h.m(), 0);
    EXPECT_EQ(h.fake.input_delay, 2);
    np_set_input_prediction(h.m(), 99);
    EXPECT_EQ(h.fake.input_prediction, 16);
}

// Splitting at the last colon keeps the colons inside an IPv6 address: fe80::1:9000 gives fe80::1
// and 9000. Text without a colon is taken as an address, with 7777 for its port.
TEST(MatchSettings, LanAddressSplitsAtTheLastColon) {
    struct Case {
        const char* text;
        const char* address;
        const char* port;
    };
    const Case cases[] = {{"192.168.1.2:7790", "192.168.1.2", "7790"},
                          {"", "", "7777"},
                          {"host-only", "host-only", "7777"},
                          {"fe80::1:9000", "fe80::1", "9000"}};
    for (const Case& c : cases) {
        std::string a, p;
        np_split_lan_address(c.text, &a, &p);
        EXPECT_EQ(a, c.address);
        EXPECT_EQ(p, c.port);
    }
}

// The first answer is kept and the second read does not go to the table. An empty answer is shown
// as a word, so the field is not left blank.
TEST(MatchSettings, PublicAddressIsAskedOnce) {
    NetplayHost h;
    EXPECT_STREQ(np_public_address(h.m()), "203.0.113.7");
    np_public_address(h.m());
    EXPECT_EQ(h.fake.count("public_address"), 1);
    // A second host has its own model, and its constructor resets the shared state, so the first
    // host's address cannot be what comes back.
    NetplayHost none;
    none.fake.public_ip.clear();
    EXPECT_STREQ(np_public_address(none.m()), "Unavailable");
}

// The lobby view is drawn every frame while in a room, so there is never a frame without an
// attempt: a held launch must come back when what made the commit fail changes, and only then.
TEST_F(MatchLaunchWithGame, HeldLaunchRetriesWhenTheReasonChangesWhileTheLobbyStaysUp) {
    struct Case {
        const char* name;
        void (*change)(CommitProvider&, FakeNetplay&);
    };
    const Case cases[] = {
        {"a mod switched off", [](CommitProvider& p, FakeNetplay&) { p.enabled = 0; }},
        {"the host started again",
         [](CommitProvider&, FakeNetplay& f) { f.match.host_data[0] = 9; }},
    };
    const std::vector<uint8_t> rom = model_test::make_bytes(4096, 7);
    model_test::write_file(work() / "game.nds", rom);
    for (const Case& c : cases) {
        CommitProvider provider;
        NetplayHost h;
        start(h, provider, rom);
        // start sets the model up once more after the constructor's reset; resetting again gives
        // the frames below a fresh state with no held reason.
        np_reset_state();
        h.fake.match_ready = 1;
        h.fake.match.enabled = 1;
        for (int frame = 0; frame < 6; ++frame) {
            np_frame_begin();
            np_try_launch(h.m());
        }
        EXPECT_EQ(provider.commits, 1) << c.name << ": the game was hashed again unchanged";
        // Each change touches something the launch depends on: the enabled flag of a feature, or
        // one byte of the match's host data.
        c.change(provider, h.fake);
        // Nothing tells the launcher that the commit would now succeed, and no frame is skipped,
        // so the retry has to come from the change itself.
        provider.answer = 1;
        np_frame_begin();
        np_try_launch(h.m());
        EXPECT_EQ(provider.commits, 2) << c.name;
        EXPECT_EQ(launch_state_of(h.m()), LaunchState::requested) << c.name;
    }
}

} // namespace
