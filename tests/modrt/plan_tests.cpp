// The game side: plan binding, plugin activation, the running plugin's lookups, callbacks.
#include <stdexcept>

#include "modrt/runtime_state.h"
#include "modrt_test_support.h"

using namespace VortiqMod;
using namespace modrt_test;

namespace {

// What the plugin callbacks saw; the callbacks are plain functions, so they report here.
struct Seen {
    // The callback takes no arguments, so the fixture hands it the runtime through this field.
    vmod_runtime* rt = nullptr;
    int activations = 0, frames = 0, resets = 0;
    std::string option, empty_option, resource, asset;
    // The results start at -1, not at the 0 of a refusal, so a callback that never ran cannot pass
    // for one whose lookups were refused.
    int32_t small_buffer = -1, missing = -1, unsafe = -1, folder = -1, outside = -1;
    bool throw_now = false;
    std::string recommit_game; // set: the callback commits again before its lookups
};
// One object serves the whole test program part below, so a test must assign a fresh Seen before
// it activates anything; otherwise counts and flags such as throw_now carry over.
Seen g_seen;

void on_frame() { ++g_seen.frames; }
void on_reset() { ++g_seen.resets; }

// Runs inside vmod_activate while its plugin is the current one, which the lookups depend on: the
// same vmod_option_get answers 0 once activation is over. Lookup results are stored for the test
// to compare after vmod_activate has returned.
void activate_plugin() {
    ++g_seen.activations;
    if (g_seen.throw_now) throw std::runtime_error("plugin refused to start");
    if (!g_seen.recommit_game.empty()) {
        // Switching the plugin's feature off and committing empties the plan under the walk.
        EXPECT_EQ(vmod_enable(g_seen.rt, "pkg", "main", 0), 1);
        // The internal commit takes no handle and works on the active runtime, here the one
        // vmod_activate has entered.
        EXPECT_EQ(internal_mod_runtime_commit_c(g_seen.recommit_game.c_str()), 1);
        // The plan's list is empty while a plugin from it is still executing, so the lookups below
        // must not depend on an entry of that list.
        EXPECT_TRUE(runtime_of(g_seen.rt)->committed.plugins.empty());
    }
    char buf[256];
    if (vmod_option_get(g_seen.rt, "speed", buf, sizeof buf)) g_seen.option = buf;
    // One byte holds just the terminator, so this succeeds for an empty value and fails for "x".
    // The brackets tell a found empty value, "[]", from a failed lookup, which leaves the field
    // empty.
    if (vmod_option_get(g_seen.rt, "empty", buf, 1))
        g_seen.empty_option = std::string("[") + buf + "]";
    // The value "3" needs two bytes with its terminator, so a size of 1 has to be refused.
    g_seen.small_buffer = vmod_option_get(g_seen.rt, "speed", buf, 1);
    g_seen.missing = vmod_option_get(g_seen.rt, "nope", buf, sizeof buf);
    if (vmod_resource_get(g_seen.rt, "bank", buf, sizeof buf)) g_seen.resource = buf;
    if (vmod_asset_get(g_seen.rt, "data/a.bin", buf, sizeof buf)) g_seen.asset = buf;
    // The first path climbs above the package folder and the second is absolute. Adding the
    // results lets one check for 0 cover both refusals.
    g_seen.unsafe = vmod_asset_get(g_seen.rt, "../manifest.toml", buf, sizeof buf) +
                    vmod_asset_get(g_seen.rt, "/etc/hostname", buf, sizeof buf);
    g_seen.folder = vmod_asset_get(g_seen.rt, "data", buf, sizeof buf);
    // By its text this path stays inside the package, but the activation test makes it a link to a
    // file outside, so checking the text alone would not be enough.
    g_seen.outside = vmod_asset_get(g_seen.rt, "data/out.txt", buf, sizeof buf);
    // Registering the same function twice answers 1 both times yet must leave one entry, or a
    // single tick would count two frames.
    EXPECT_EQ(internal_mod_register_frame_callback(on_frame), 1);
    EXPECT_EQ(internal_mod_register_frame_callback(on_frame), 1);
    EXPECT_EQ(internal_mod_register_frame_callback(nullptr), 0);
    EXPECT_EQ(internal_mod_register_reset_callback(on_reset), 1);
}

// Prepares an initialized handle with one installed package and a registered plugin, but leaves
// the commit to each test, since some change selections first.
class Plan : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        g_seen = Seen{};
        // The feature is on by default, so a commit plans the plugin without a vmod_enable call.
        // The resource is optional, which lets tests commit without setting bank.
        std::string extra =
            "[[plugin]]\nfeature = \"main\"\nid = \"game.plugin\"\n"
            "[[option]]\nfeature = \"main\"\nid = \"speed\"\nlabel = \"S\"\ntype = "
            "\"integer\"\nmax = 9\ndefault = 3\n"
            "[[option]]\nfeature = \"main\"\nid = \"empty\"\nlabel = \"E\"\ntype = "
            "\"choice\"\ndefault = \"x\"\n"
            "[[option.choice]]\nvalue = \"x\"\nlabel = \"X\"\n"
            "[[resource]]\nfeature = \"main\"\nid = \"bank\"\nlabel = \"B\"\nrequired = false\n";
        install("pkg", "1.0.0", manifest("pkg", "1.0.0", extra, true));
        write_file(package_dir("pkg", "1.0.0") / "data" / "a.bin", "asset");
        // Created before open(), which keeps an existing handle, so that the plugin is already
        // registered when the mods folder is read.
        rt_ = vmod_create();
        g_seen.rt = rt_;
        ASSERT_EQ(vmod_register_plugin(rt_, "game.plugin", "", activate_plugin), 1);
        ASSERT_EQ(open(), 1) << error();
    }
};

TEST_F(Plan, ActivationRunsCommittedPluginsWithTheirLookups) {
    write_file(root_ / "bank.bin", "bank");
    write_file(root_ / "outside.txt", "outside");
    ASSERT_EQ(vmod_resource_set(rt_, "pkg", "main", "bank", u8(root_ / "bank.bin").c_str()), 1);
    ASSERT_EQ(vmod_activate(rt_), 0); // nothing committed yet
    ASSERT_EQ(commit(), 1) << error();
    // Made after the commit: the commit itself refuses a package holding a link.
    bool linked = make_symlink(root_ / "outside.txt",
                               package_dir("pkg", "1.0.0") / "data" / "out.txt", false);
    ASSERT_EQ(vmod_activate(rt_), 1) << error();
    EXPECT_EQ(g_seen.activations, 1);
    EXPECT_EQ(g_seen.option, "3");
    EXPECT_EQ(g_seen.small_buffer, 0);
    EXPECT_EQ(g_seen.missing, 0);
    EXPECT_EQ(g_seen.resource, u8(root_ / "bank.bin"));
    // The expected path is made canonical because the temporary folder may itself be reached
    // through a link, and then the plain path would differ from the answer.
    EXPECT_EQ(g_seen.asset, u8(fs::canonical(package_dir("pkg", "1.0.0") / "data" / "a.bin")));
    EXPECT_EQ(g_seen.unsafe, 0);
    EXPECT_EQ(g_seen.folder, 0);
    if (linked) {
        EXPECT_EQ(g_seen.outside, 0);
    }
    EXPECT_EQ(runtime_of(rt_)->frame_callbacks.size(), 1u);
    EXPECT_EQ(runtime_of(rt_)->active_plugin, nullptr);

    char buf[16];
    EXPECT_EQ(vmod_option_get(rt_, "speed", buf, sizeof buf), 0); // no plugin is running now
    // The internal calls need an active runtime, which guarded supplies. The first tick counts a
    // frame, deactivation runs the reset callback, and the second tick then reaches no frame
    // callback, giving 1 and 1.
    guarded(rt_, [] {
        internal_mod_runtime_frame_tick_c();
        internal_mod_runtime_deactivate();
        internal_mod_runtime_frame_tick_c();
        return 0;
    });
    EXPECT_EQ(g_seen.frames, 1);
    EXPECT_EQ(g_seen.resets, 1);
    // Activating again runs the reset callback once more, from 1 to 2, and the repeated
    // registration still leaves a single entry.
    ASSERT_EQ(vmod_activate(rt_), 1);
    EXPECT_EQ(g_seen.resets, 2);
    EXPECT_EQ(runtime_of(rt_)->reset_callbacks.size(), 1u);
}

TEST_F(Plan, CallbackThatCommitsAgainKeepsItsPluginReadable) {
    ASSERT_EQ(commit(), 1) << error();
    g_seen.recommit_game = u8(rom_);
    ASSERT_EQ(vmod_activate(rt_), 1) << error();
    EXPECT_EQ(g_seen.option, "3");
    EXPECT_EQ(runtime_of(rt_)->active_plugin, nullptr);
}

TEST_F(Plan, EmptyOptionValueFitsABufferOfOne) {
    ASSERT_EQ(vmod_option_set(rt_, "pkg", "main", "empty", "x"), 1);
    // Written straight into the state because "x" is the option's sole choice, so an empty value
    // could not come through the validated setter.
    runtime_of(rt_)->selections["pkg"].features["main"].values["empty"] = "";
    ASSERT_EQ(commit(), 1) << error();
    ASSERT_EQ(vmod_activate(rt_), 1);
    EXPECT_EQ(g_seen.empty_option, "[]");
}

TEST_F(Plan, AFailingCallbackLeavesNoPluginCurrent) {
    ASSERT_EQ(commit(), 1) << error();
    g_seen.throw_now = true;
    // The exception must not leave vmod_activate: it becomes the result 0 and the last error, and
    // the current plugin is cleared on this path too.
    EXPECT_EQ(vmod_activate(rt_), 0);
    EXPECT_EQ(error(), "plugin refused to start");
    EXPECT_EQ(runtime_of(rt_)->active_plugin, nullptr);
}

TEST(PlanBinding, AcceptsOnlyLowerCaseHex) {
    vmod_runtime* rt = vmod_create();
    std::string sha(64, 'a');
    std::string id = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    std::string upper = id;
    // Index 20 is the first letter, after twenty decimal digits, so the two texts differ in the
    // case of one hex digit and nothing else.
    upper[20] = 'A';
    struct Case {
        const char* game;
        const char* sha;
        const char* id;
    };
    // Each row spoils one argument and keeps the other two valid, so a refusal can be traced to
    // that argument.
    const Case refused[] = {{"CZQE", sha.c_str(), upper.c_str()},
                            {"", sha.c_str(), id.c_str()},
                            {nullptr, sha.c_str(), id.c_str()},
                            {"CZQE", "abc", id.c_str()},
                            {"CZQE", nullptr, id.c_str()}};
    for (const Case& c : refused) {
        EXPECT_EQ(vmod_bind_plan(rt, c.game, c.sha, c.id), 0);
        EXPECT_STREQ(vmod_error(rt), "Invalid resolved-plan identity");
    }
    EXPECT_FALSE(runtime_of(rt)->has_plan);
    ASSERT_EQ(vmod_bind_plan(rt, "CZQE", sha.c_str(), id.c_str()), 1);
    // A successful bind also clears the message left by the refused ones.
    EXPECT_STREQ(vmod_error(rt), "");
    uint8_t out[32];
    vmod_identity(rt, out);
    EXPECT_EQ(dg_hex(out, 32), id);
    vmod_identity(rt, nullptr);
    g_seen = Seen{};
    EXPECT_EQ(vmod_activate(rt), 1); // bound but never initialized: nothing runs
    EXPECT_EQ(g_seen.activations, 0);
    vmod_destroy(rt);
}

} // namespace
