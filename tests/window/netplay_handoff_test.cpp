// The netplay hand-off of the library entry: a start with VORTIQ_NETPLAY_LAUNCH settles the
// negotiated match through the host's netplay table, answers in the record's status file and
// returns without a window. A fake game records what the entry asked of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "launcher/api/config.h"
#include "launcher/api/launcher.h"
#include "launcher/api/mod_provider.h"
#include "launcher/api/netplay.h"
#include "platform/env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The fake game's answers and what it saw.
struct Game {
    // Returned to the entry as it stands: 0 accepts the record, and a non-zero value makes the
    // fake write `refusal` as well.
    int refuse = 0;
    std::string refusal; // written into the entry's message when refusing
    // Handed out separately: `take` is the return value of `take_match`, `valid` lands in the
    // match's `enabled`. Clearing either one alone must be enough for the entry to refuse.
    int take = 1, valid = 1;
    const char* last_error = nullptr;
    int mods_cleared = 1;
    // Stays 0 until `accept_record` runs, so a 0 after a run with a non-empty record shows the
    // game was never asked.
    size_t record_bytes = 0;
    int consumed = 0;
    std::string mods_game;
};
Game* game(void* user) { return static_cast<Game*>(user); }

// The length is noted before the refusal is decided, so refused records are counted too. An empty
// `refusal` still writes an empty string into the message, and that is how the "refused silently"
// case gets the entry's general reason.
int32_t accept_record(void* user, const char* record, char* message, int32_t capacity) {
    game(user)->record_bytes = std::strlen(record);
    if (!game(user)->refuse) return 0;
    std::snprintf(message, static_cast<size_t>(capacity), "%s", game(user)->refusal.c_str());
    return game(user)->refuse;
}
// Fills the match even when it returns 0, so in the "match not taken" case `enabled` is still 1
// and only the return value tells the entry to refuse.
int32_t take_match(void* user, VortiqLauncherCNetplayMatch* out) {
    out->enabled = game(user)->valid;
    out->local_slot = 1;
    // Placed in the first four bytes of the host data; the success test expects the same number
    // back in the entry's standard error line.
    const uint32_t session = 4242;
    std::memcpy(out->host_data, &session, sizeof session);
    return game(user)->take;
}
// Null by default, which leaves the reason without a tail; "peer gone" makes it end in ": peer
// gone".
const char* last_error(void* user) { return game(user)->last_error; }
void consume(void* user) { ++game(user)->consumed; }
int clear_mods(void* user, const char* path) {
    game(user)->mods_game = path;
    return game(user)->mods_cleared;
}

// `none` passes a null configuration, `no_table` a zeroed one whose callback pointer is null, and
// `full` the fixture's own with table and mod provider.
enum class Host { none, no_table, full };

struct Answer {
    int result = -1;
    std::string status, err;
    VortiqLauncherCSettings settings{};
    char out[64] = "untouched";
};

class Handoff : public ::testing::Test {
public:
    TempDir dir{"handoff"};
    Game g;
    VortiqLauncherCNetplayCallbacks table{};
    VortiqLauncherCModProvider mods{};
    VortiqLauncherCConfig config{};
    // With forward slashes on Windows too, so the status file's escaping leaves it as written.
    fs::path record = dir / "launch.rec";
    std::string game_path = "game.nds";

    // Both tables keep the address of `g`, so a test may assign a new `Game` to it but the object
    // itself must stay where it is.
    Handoff() {
        table.user_data = &g;
        table.accept_launch_record = accept_record;
        table.match_take = take_match;
        table.last_error_code = last_error;
        table.match_consume = consume;
        mods.user_data = &g;
        mods.match_commit = clear_mods;
        config.netplay_callbacks = &table;
        config.mod_provider = &mods;
    }
    // The environment belongs to the process, not to the fixture, so a value left by one test
    // would reach the next.
    ~Handoff() override { plat_env_set("VORTIQ_NETPLAY_LAUNCH", nullptr); }

    Answer run(const std::string& record_path, Host host, bool with_settings = true) {
        Answer r;
        // A non-zero pattern, so that even a write of zeros into the block would show in the
        // refusal cases.
        std::memset(r.settings.netplay_launch, 0x5a, sizeof r.settings.netplay_launch);
        // Declared at function scope because `c` may point to it until the entry has returned.
        VortiqLauncherCConfig no_table{};
        const VortiqLauncherCConfig* c = host == Host::full       ? &config
                                         : host == Host::no_table ? &no_table
                                                                  : nullptr;
        plat_env_set("VORTIQ_NETPLAY_LAUNCH", record_path.c_str());
        testing::internal::CaptureStderr();
        r.result = vortiq_launcher_run_window("Handoff", with_settings ? &r.settings : nullptr, c,
                                              nullptr, game_path.c_str(), r.out, sizeof r.out);
        r.err = testing::internal::GetCapturedStderr();
        // The entry answers next to the record, under the same path with ".status" added, so this
        // also works for the overlong path.
        r.status = read_file(record_path + ".status");
        return r;
    }
};

// `why` goes in unescaped: a caller expecting quotes or backslashes must pass them already in
// their JSON form.
std::string failure(const std::string& why) { return "{\"ok\":false,\"why\":\"" + why + "\"}\n"; }

TEST_F(Handoff, SettlesTheMatchAnswersOkAndOpensNoWindow) {
    write_file(record, "match 7");
    const Answer r = run(record.generic_string(), Host::full);
    EXPECT_EQ(r.result, VORTIQ_LAUNCHER_RESULT_LAUNCH);
    EXPECT_EQ(r.status, "{\"ok\":true}\n");
    EXPECT_EQ(r.err, "netplay handoff: " + record.generic_string() + " -> session 4242, slot 1\n");
    EXPECT_EQ(g.record_bytes, 7u);
    EXPECT_EQ(g.mods_game, "game.nds");
    EXPECT_EQ(g.consumed, 1);
    VortiqLauncherCNetplayMatch match{};
    // Copied out of the byte block rather than read through a cast pointer, which would depend on
    // the block's alignment.
    std::memcpy(&match, r.settings.netplay_launch, sizeof match);
    EXPECT_EQ(match.enabled, 1);
    EXPECT_EQ(match.local_slot, 1);
    EXPECT_STREQ(r.out, "game.nds");
    std::string left;
    EXPECT_FALSE(plat_env_get("VORTIQ_NETPLAY_LAUNCH", &left) && !left.empty())
        << "a later start of the game or launcher must not see the record";
}

// Every refusal: result 1, the reason on one line and in the status file, the settings record
// and the host's buffer untouched.
TEST_F(Handoff, RefusalsSayWhyInTheStatusFileAndTouchNothing) {
    const std::string path = record.generic_string();
    // Longer than the entry's 1,024-byte record path, naming the same file: never cut.
    std::string long_path = (dir.path() / "").generic_string();
    while (long_path.size() < 1100) long_path += "./";
    // The "./" steps change only the length, so the ".status" name built from this path is also
    // the file that the loop removes through `path`.
    long_path += "launch.rec";
    struct Case {
        const char* name;
        Host host;
        bool with_settings;
        size_t record_size; // bytes of the record file; SIZE_MAX for no file
        std::string record_path;
        void (*arrange)(Game&);
        std::string why;       // as the status file holds it
        std::string said = ""; // the standard error line's reason, when it differs
    };
    // Each row departs from a working start in one respect, so the expected reason can come from
    // that respect alone.
    const Case cases[] = {
        {"no configuration", Host::none, true, 4, path, nullptr,
         "this build of the game cannot start a match it did not negotiate itself; update the "
         "game"},
        {"no netplay table", Host::no_table, true, 4, path, nullptr,
         "this build of the game cannot start a match it did not negotiate itself; update the "
         "game"},
        {"no settings record", Host::full, false, 4, path, nullptr,
         "the host passed no settings record for the match"},
        {"record path too long", Host::full, true, 4, long_path, nullptr,
         "the launch record path is too long"},
        {"no record file", Host::full, true, SIZE_MAX, path, nullptr,
         "cannot read the launch record " + path},
        {"empty record", Host::full, true, 0, path, nullptr,
         "the launch record " + path + " is empty or too large"},
        {"record over 4 MiB", Host::full, true, 4194305, path, nullptr,
         "the launch record " + path + " is empty or too large"},
        {"refused with a reason", Host::full, true, 4, path,
         [](Game& g) {
             g.refuse = 1;
             // The status file escapes the quotes and the backslash and turns the line break into
             // a space, while standard error carries the text raw; hence this row fills both `why`
             // and `said`.
             g.refusal = "bad \"seat\"\\ here\nnow";
         },
         "bad \\\"seat\\\"\\\\ here now", "bad \"seat\"\\ here\nnow"},
        {"refused silently", Host::full, true, 4, path, [](Game& g) { g.refuse = 3; },
         "the game refused the launch record"},
        {"match not taken", Host::full, true, 4, path,
         [](Game& g) {
             g.take = 0;
             g.last_error = "peer gone";
         },
         "the game could not settle the match: peer gone"},
        {"match not valid", Host::full, true, 4, path, [](Game& g) { g.valid = 0; },
         "the game could not settle the match"},
        {"mods not cleared", Host::full, true, 4, path, [](Game& g) { g.mods_cleared = 0; },
         "the game's mods could not be cleared for the match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous row arranged, along with its counters.
        g = Game{};
        if (c.arrange) c.arrange(g);
        std::error_code ec;
        fs::remove(record, ec);
        // The first two rows expect the same text, so a status file left by one could pass for the
        // answer to the next.
        fs::remove(path + ".status", ec);
        // The check has to come first: a string of SIZE_MAX characters cannot be built and would
        // throw.
        if (c.record_size != SIZE_MAX) write_file(record, std::string(c.record_size, 'r'));
        const Answer r = run(c.record_path, c.host, c.with_settings);
        EXPECT_EQ(r.result, VORTIQ_LAUNCHER_RESULT_CLOSED);
        EXPECT_EQ(r.status, failure(c.why));
        EXPECT_EQ(r.err, "netplay handoff: " + (c.said.empty() ? c.why : c.said) + "\n");
        EXPECT_EQ(g.consumed, 0);
        EXPECT_STREQ(r.out, "untouched");
        // ASSERT ends the test at the first changed byte instead of reporting every byte of the
        // block, so later rows do not run after such a failure.
        for (unsigned char b : r.settings.netplay_launch) ASSERT_EQ(b, 0x5a);
    }
}

// The host's buffer is too small for the game path: refused before the match is touched, as
// the window's road refuses it, never cut to another file's name.
TEST_F(Handoff, AGamePathTheHostsBufferCannotHoldIsRefusedNotCut) {
    write_file(record, "match 7");
    // 70 letters and ".nds" make 74 characters, 75 with the terminator, against the 64 bytes of
    // `Answer::out`.
    game_path = std::string(70, 'g') + ".nds";
    const Answer r = run(record.generic_string(), Host::full);
    EXPECT_EQ(r.result, VORTIQ_LAUNCHER_RESULT_CLOSED);
    EXPECT_EQ(r.status, failure("the game path does not fit the host's buffer"));
    EXPECT_STREQ(r.out, "untouched");
    EXPECT_EQ(g.consumed, 0);
    // Pins the order: the path's length is checked before `accept_launch_record` is called.
    EXPECT_EQ(g.record_bytes, 0u) << "the record reached the game";
}

TEST_F(Handoff, ARecordOfExactlyFourMiBIsAccepted) {
    // 4 * 1024 * 1024 = 4194304, the largest size accepted; the refusal table holds the neighbour,
    // 4194305.
    write_file(record, std::string(4194304, 'r'));
    const Answer r = run(record.generic_string(), Host::full);
    EXPECT_EQ(r.result, VORTIQ_LAUNCHER_RESULT_LAUNCH) << r.err;
    // The fake counts up to the terminator, so the full number shows that the record arrived whole
    // and terminated.
    EXPECT_EQ(g.record_bytes, 4194304u);
}
} // namespace
