// Views, the launch gate, the Play test and Restore defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "launcher/api/cartridge.h"
#include "launcher/api/netplay.h"
#include "launcher/api/peripheral.h"
#include "model_fixture.h"

namespace {

using model_test::DsHost;
using model_test::make_bytes;
using model_test::sha1_hex_of;
using model_test::TempDirTest;
using model_test::write_file;

// Every test gets a fresh dump, host and model, and the model stays uninitialised until init_with,
// so a test can first change ds.config and ds.defaults.
class Views : public TempDirTest {
protected:
    // This must stay declared before ds, because members are initialised in declaration order and
    // ds hashes these bytes.
    std::vector<uint8_t> dump = make_bytes(4096, 11);
    DsHost ds{sha1_hex_of(dump.data(), dump.size())};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    // Bytes equal to dump match the hash given to ds. Other bytes give a file that init must treat
    // as a different game.
    void init_with(const std::vector<uint8_t>& bytes) {
        write_file(work() / "game.nds", bytes);
        launcher_model_init(m.get(), &ds.defaults, &ds.config,
                            (work() / "game.nds").string().c_str());
    }
    // This also runs after tests that never initialised the model or have already released it, so
    // release has to accept both. It comes before the base teardown, while the fixture is still
    // whole.
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

// Walks the gate through its whole cycle: a request, one pass that arms it, one pass that reports
// 1, then finish. The second press must not queue a second start.
TEST_F(Views, GameStartsOnTheSecondPassAfterOnePress) {
    init_with(dump);
    ASSERT_EQ(launcher_model_can_launch(m.get()), 1);
    launcher_model_launch_request(m.get());
    launcher_model_launch_request(m.get()); // pressed twice in one frame
    EXPECT_EQ(launcher_model_launch_announced(m.get()), 1);
    EXPECT_EQ(launcher_model_launch_due(m.get()), 0); // the announcement frame
    EXPECT_EQ(launcher_model_launch_due(m.get()), 1); // start now
    // The 1 is handed out once, so a frame loop that keeps polling before finish cannot start the
    // game twice.
    EXPECT_EQ(launcher_model_launch_due(m.get()), 0);
    launcher_model_launch_finish(m.get(), true);
    EXPECT_EQ(launch_state_of(m.get()), LaunchState::started);
    launcher_model_launch_request(m.get());
    EXPECT_EQ(launch_state_of(m.get()), LaunchState::started); // stays launched
}

TEST_F(Views, FailedStartReturnsTheGateToIdle) {
    init_with(dump);
    launcher_model_launch_request(m.get());
    // The result is ignored because this pass only arms the gate. The next one reports the start.
    launcher_model_launch_due(m.get());
    ASSERT_EQ(launcher_model_launch_due(m.get()), 1);
    launcher_model_launch_finish(m.get(), false);
    EXPECT_EQ(launch_state_of(m.get()), LaunchState::idle);
    EXPECT_EQ(launcher_model_launch_announced(m.get()), 0);
    launcher_model_launch_request(m.get());
    EXPECT_EQ(launch_state_of(m.get()), LaunchState::requested);
}

// An exit holds the launch back without dropping it: the gate stays armed instead of falling back
// to idle.
TEST_F(Views, ArmedGateWaitsWhileAnExitIsSet) {
    init_with(dump);
    launcher_model_launch_request(m.get());
    launcher_model_launch_due(m.get());
    m->exit_action = 3;
    // Without the exit this second pass would return 1. Asking twice shows that waiting does not
    // use up the launch.
    EXPECT_EQ(launcher_model_launch_due(m.get()), 0);
    EXPECT_EQ(launcher_model_launch_due(m.get()), 0);
    EXPECT_EQ(launch_state_of(m.get()), LaunchState::armed);
}

// Calls with a result answer 0, or an empty string for the directory, so callers can use the text
// without a null check.
TEST_F(Views, NullModelIsIgnored) {
    launcher_model_launch_request(nullptr);
    launcher_model_launch_finish(nullptr, true);
    launcher_model_set_view(nullptr, 1);
    launcher_model_restore_defaults(nullptr);
    EXPECT_EQ(launcher_model_launch_due(nullptr), 0);
    EXPECT_EQ(launcher_model_launch_announced(nullptr), 0);
    EXPECT_EQ(launcher_model_can_launch(nullptr), 0);
    EXPECT_EQ(launcher_model_can_restore_defaults(nullptr), 0);
    EXPECT_STREQ(launcher_model_user_dir(nullptr), "");
}

// One row of the Play test. tweak runs after init and spoils a single condition, so a wrong answer
// points at that condition.
struct PlayCase {
    const char* name;
    std::vector<uint8_t> bytes;
    void (*tweak)(LauncherModel&);
    int can_launch;
};

TEST_F(Views, PlayNeedsAVerifiedGameTheBiosAndNoJob) {
    const PlayCase cases[] = {
        {"ready", dump, [](LauncherModel&) {}, 1},
        {"another dump", make_bytes(4096, 12), [](LauncherModel&) {}, 0},
        {"BIOS not ready", dump, [](LauncherModel& mm) { mm.bios.ok = 0; }, 0},
        {"job running", dump, [](LauncherModel& mm) { mm.jobs.prep_running = 1; }, 0},
        {"no game", dump, [](LauncherModel& mm) { launcher_model_set_rom(&mm, ""); }, 0},
        {"game runtime missing", dump,
         [](LauncherModel& mm) { mm.host.play_blocked_text = "The game itself is missing."; }, 0},
    };
    for (const PlayCase& k : cases) {
        // The same model serves all the rows, so each pass initialises it again and releases it at
        // the end. EXPECT rather than ASSERT lets the later rows run after a failure.
        init_with(k.bytes);
        k.tweak(*m);
        EXPECT_EQ(launcher_model_can_launch(m.get()), k.can_launch) << k.name;
        launcher_model_release(m.get());
    }
}

TEST_F(Views, BiosCheckDecidesPlay) {
    // Stub with two answers: an empty path leaves out untouched, so nothing is reported usable,
    // and any other path reports a fatal error with its message.
    ds.config.bios_verify = [](const char* path, VortiqLauncherCBiosVerify* out) -> int {
        if (!*path) return 1; // built-in answer: nothing usable
        out->fatal = 1;
        std::snprintf(out->message, sizeof out->message, "%s", "biosnds9.rom fails its check.");
        return 1;
    };
    // Cleared before init, so the check made during init takes the stub's empty-path branch.
    ds.defaults.bios_path[0] = '\0';
    init_with(dump);
    EXPECT_EQ(m->bios.ok, 0);
    EXPECT_EQ(m->bios.builtin_usable, 0);
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
    // The setting is written directly, so the status has to be refreshed before it reflects the
    // new path.
    std::strcpy(m->settings.bios_path, "/bios");
    launcher_model_refresh_bios_status(m.get());
    EXPECT_EQ(m->bios.fatal, 1);
    EXPECT_STREQ(m->bios.status_text, "biosnds9.rom fails its check.");
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
}

TEST_F(Views, PeripheralRowsMustBeReady) {
    // Zeroed rows start as not ready. Only the first is then set, so the second alone blocks Play.
    VortiqLauncherCPeripheral rows[2] = {};
    rows[0].ready = 1;
    ds.config.peripheral_list = rows;
    ds.config.peripheral_count = 2;
    init_with(dump);
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
    // Changed in the host's array with no new init. Play must turn to 1, so the model has to read
    // the rows through the pointer when asked rather than keep an earlier answer.
    rows[1].ready = 1;
    EXPECT_EQ(launcher_model_can_launch(m.get()), 1);
}

TEST_F(Views, OutOfRangeViewsChangeNothing) {
    init_with(dump);
    launcher_model_set_view(m.get(), 1);
    // 11 is the first number past the name table. 10 does have a name, yet it is refused in this
    // setup as well.
    for (int32_t v : {-1, 11, 10}) {
        launcher_model_set_view(m.get(), v);
        EXPECT_EQ(m->view, 1) << v;
    }
    launcher_model_set_view(m.get(), 6);
    EXPECT_EQ(m->view, 6);
}

// Player indexes are held to 0 through 7, so 9 becomes 7 and -2 becomes 0. The call also switches
// to view 2.
TEST_F(Views, OpenConfigClampsThePlayer) {
    init_with(dump);
    launcher_model_open_config(m.get(), 9);
    EXPECT_EQ(m->view, 2);
    EXPECT_EQ(m->config_player, 7);
    launcher_model_open_config(m.get(), -2);
    EXPECT_EQ(m->config_player, 0);
}

// The view hook receives no context pointer, so its calls are recorded at file scope. Tests share
// this list and must clear it first.
std::vector<int> g_view_calls;

// The host hears of the settings whenever a page of them is left, so a launcher that is then
// killed loses nothing; moving between other views, or staying, says nothing.
TEST_F(Views, LeavingASettingsPageHandsTheSettingsToTheHost) {
    // Static so that the lambda can reach it without a capture, and cleared in case the test is
    // repeated in one process.
    static std::vector<int32_t> volumes;
    volumes.clear();
    ds.config.settings_persist = [](void*, const VortiqLauncherCSettings* s) {
        volumes.push_back(s->volume);
    };
    init_with(dump);
    launcher_model_set_view(m.get(), 6); // credits: no settings page
    launcher_model_set_view(m.get(), 0);
    EXPECT_TRUE(volumes.empty());
    for (int32_t page : {1, 2, 4}) {
        launcher_model_set_view(m.get(), page);
        // A different volume per page shows which departure caused each call. If staying also
        // reported, 10, 20 and 40 would each appear twice.
        m->settings.volume = 10 * page;
        launcher_model_set_view(m.get(), page); // staying is not leaving
        launcher_model_set_view(m.get(), 0);
    }
    EXPECT_EQ(volumes, (std::vector<int32_t>{10, 20, 40}));
}

// The hook gets 1 on entering view 3 from the dashboard and 0 on returning to the dashboard.
// Repeating a view, or going from 3 to 1, adds nothing.
TEST_F(Views, NetplayViewHookFiresOnceEachWay) {
    VortiqLauncherCNetplayCallbacks table{};
    g_view_calls.clear();
    ds.config.netplay_enabled = 1;
    ds.config.netplay_callbacks = &table;
    ds.config.netplay_view_fn = [](int32_t on) { g_view_calls.push_back(on); };
    init_with(dump);
    launcher_model_set_view(m.get(), 3);
    // Set by hand to show that leaving view 3 drops the pending request even though the hook stays
    // silent.
    m->netplay.room_list_requested = 1;
    launcher_model_set_view(m.get(), 3);
    EXPECT_EQ(g_view_calls, std::vector<int>{1});
    launcher_model_set_view(m.get(), 1); // Netplay to Settings: neither
    EXPECT_EQ(g_view_calls, std::vector<int>{1});
    EXPECT_EQ(m->netplay.room_list_requested, 0);
    launcher_model_set_view(m.get(), 0);
    launcher_model_set_view(m.get(), 0);
    EXPECT_EQ(g_view_calls, (std::vector<int>{1, 0}));
}

TEST_F(Views, NetplayHookSilentWhileNetplayIsOff) {
    g_view_calls.clear();
    ds.config.netplay_view_fn = [](int32_t on) { g_view_calls.push_back(on); };
    init_with(dump);
    launcher_model_set_view(m.get(), 7);
    launcher_model_set_view(m.get(), 0);
    EXPECT_TRUE(g_view_calls.empty());
}

// The in_room stub returns the first value and counts its calls in the second, which lets a case
// prove that the table was not asked at all.
int g_in_room_answer = 0;
int g_in_room_calls = 0;

// Leaving a lobby clears its chat only when the cartridge library takes part in netplay.
TEST_F(Views, LobbyChatClearsOnlyWhenTheCartridgeLibraryPlaysOnline) {
    struct Case {
        int32_t library_netplay;
        int in_room;
        bool cleared;
        int in_room_asked;
    };
    const Case cases[] = {
        {1, 0, true, 1},  // out of the lobby: chat goes
        {1, 1, false, 1}, // still in the lobby: chat stays
        {0, 0, false, 0}, // library not in netplay: the table is not asked
    };
    for (const Case& c : cases) {
        // The trace number encodes the case: 10 means the library plays online and the player is
        // out of the lobby, 11 that the player is still in it.
        SCOPED_TRACE(c.library_netplay * 10 + c.in_room);
        VortiqLauncherCNetplayCallbacks table{};
        table.in_room = [](void*) -> int32_t {
            ++g_in_room_calls;
            return g_in_room_answer;
        };
        VortiqLauncherCCartridgeLibrary library{};
        library.tpak_mode = c.library_netplay;
        ds.config.netplay_callbacks = &table;
        ds.config.pak_service = &library;
        g_in_room_answer = 1; // start-up sees the player in a lobby
        init_with(dump);
        std::strcpy(m->netplay.lobby_chat_draft, "gg");
        m->netplay.lobby_chat_seen = 4;
        g_in_room_answer = c.in_room;
        // Reset after init, so only queries caused by the view change are counted.
        g_in_room_calls = 0;
        launcher_model_set_view(m.get(), 1);
        EXPECT_EQ(m->view, 1);
        EXPECT_EQ(g_in_room_calls, c.in_room_asked);
        EXPECT_STREQ(m->netplay.lobby_chat_draft, c.cleared ? "" : "gg");
        EXPECT_EQ(m->netplay.lobby_chat_seen, c.cleared ? 0 : 4);
        // Released inside the loop because ds.config points at table and library, which end with
        // this pass.
        launcher_model_release(m.get());
    }
}

// Restoring does not copy the host's defaults raw: a rewind depth of 77 ends as 50 and a run-ahead
// of 9 as 4. The replay switch keeps the player's value.
TEST_F(Views, RestoreDefaultsKeepsTheReplaySwitch) {
    ds.config.record_replay_offered = 1;
    ds.defaults.rewind_depth = 77;
    ds.defaults.run_ahead = 9;
    // Copied after the defaults were edited, then changed, so stored and default settings differ
    // only in the replay switch and volume. init_with would pass the defaults themselves, hence
    // the direct init below.
    VortiqLauncherCSettings stored = ds.defaults;
    stored.record_replay = 1;
    stored.volume = 10;
    write_file(work() / "game.nds", dump);
    launcher_model_init(m.get(), &stored, &ds.config, (work() / "game.nds").string().c_str());
    ASSERT_EQ(m->settings.record_replay, 1);
    EXPECT_EQ(launcher_model_can_restore_defaults(m.get()), 1);
    // A request only raises the pending flag. The settings change when the restore itself is
    // called, which also lowers the flag.
    launcher_model_request_restore_defaults(m.get());
    EXPECT_EQ(m->restore_defaults_pending, 1);
    launcher_model_restore_defaults(m.get());
    EXPECT_EQ(m->restore_defaults_pending, 0);
    EXPECT_EQ(m->settings.volume, 100);
    EXPECT_EQ(m->settings.record_replay, 1);
    EXPECT_EQ(m->settings.rewind_depth, 50);
    EXPECT_EQ(m->settings.rewind_interval, 15);
    EXPECT_EQ(m->settings.run_ahead, 4);
}

TEST_F(Views, RestoreDefaultsNeedsHostDefaults) {
    ds.config.settings_defaults = nullptr;
    init_with(dump);
    m->settings.volume = 3;
    launcher_model_request_restore_defaults(m.get());
    EXPECT_EQ(m->restore_defaults_pending, 0);
    // Called without an accepted request. With no defaults to copy from, the volume of 3 must
    // survive.
    launcher_model_restore_defaults(m.get());
    EXPECT_EQ(m->settings.volume, 3);
    launcher_model_request_restore_defaults(m.get());
    launcher_model_cancel_restore_defaults(m.get());
    EXPECT_EQ(m->restore_defaults_pending, 0);
}

TEST(ViewNames, TablesAndTheirEnds) {
    EXPECT_STREQ(launcher_view_name(0), "Dashboard");
    EXPECT_STREQ(launcher_view_name(10), "Custom Content");
    EXPECT_STREQ(launcher_view_name(11), "?");
    EXPECT_STREQ(launcher_hotkey_name(16), "Open launcher");
    EXPECT_STREQ(launcher_hotkey_name(20), "Screenshot");
    EXPECT_STREQ(launcher_hotkey_name(21), "?");
    EXPECT_STREQ(launcher_button_name(11), "Select");
    // As an unsigned value, -1 becomes the largest index, so the upper bound check alone has to
    // catch it.
    EXPECT_STREQ(launcher_button_name(static_cast<unsigned>(-1)), "?");
}

} // namespace
