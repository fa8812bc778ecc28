// The handle, the guarded frame, the active runtime and the last-error text.
#include <stdexcept>

#include "modrt/runtime_state.h"
#include "modrt_test_support.h"

using namespace VortiqMod;

namespace {

// Both vmod_error and vmod_destroy accept null, and the error text is a readable string even then.
TEST(Runtime, ErrorTextOfNullAndFreshHandles) {
    EXPECT_STREQ(vmod_error(nullptr), "Null mod context");
    vmod_runtime* rt = vmod_create();
    ASSERT_NE(rt, nullptr);
    EXPECT_STREQ(vmod_error(rt), "");
    vmod_destroy(rt);
    vmod_destroy(nullptr);
}

void noop() {}

// The calls get real output records and a real buffer, so a missing output cannot be the cause of
// the zero. Counts answer 0 as well, which makes a loop over a null handle end at once.
TEST(Runtime, NullHandleAnswersZeroEverywhere) {
    vmod_feature f{};
    vmod_feature_details d{};
    vmod_option o{};
    vmod_choice c{};
    vmod_resource r{};
    vmod_diagnostic g{};
    char buf[8] = {};
    EXPECT_EQ(vmod_register_plugin(nullptr, "p", "", noop), 0);
    EXPECT_EQ(vmod_initialize(nullptr, "/tmp", "CZQE", std::string(64, 'a').c_str()), 0);
    EXPECT_EQ(vmod_install(nullptr, "a.vmod"), 0);
    EXPECT_EQ(vmod_feature_count(nullptr), 0u);
    EXPECT_EQ(vmod_feature_at(nullptr, 0, &f), 0);
    EXPECT_EQ(vmod_feature_details_get(nullptr, "p", "f", &d), 0);
    EXPECT_EQ(vmod_option_at(nullptr, "p", "f", 0, &o), 0);
    EXPECT_EQ(vmod_choice_at(nullptr, "p", "f", "o", 0, &c), 0);
    EXPECT_EQ(vmod_resource_at(nullptr, "p", "f", 0, &r), 0);
    EXPECT_EQ(vmod_resource_set(nullptr, "p", "f", "r", "x"), 0);
    EXPECT_EQ(vmod_enable(nullptr, "p", "f", 1), 0);
    EXPECT_EQ(vmod_option_set(nullptr, "p", "f", "o", "x"), 0);
    EXPECT_EQ(vmod_diagnostic_count(nullptr), 0u);
    EXPECT_EQ(vmod_diagnostic_at(nullptr, 0, &g), 0);
    EXPECT_EQ(vmod_commit(nullptr, "game.nds"), 0);
    EXPECT_EQ(vmod_bind_plan(nullptr, "CZQE", "a", "b"), 0);
    EXPECT_EQ(vmod_activate(nullptr), 0);
    EXPECT_EQ(vmod_option_get(nullptr, "o", buf, sizeof buf), 0);
    EXPECT_EQ(vmod_resource_get(nullptr, "r", buf, sizeof buf), 0);
    EXPECT_EQ(vmod_asset_get(nullptr, "a", buf, sizeof buf), 0);
    // A refused call must not leave a runtime active behind it.
    EXPECT_EQ(active_runtime(), nullptr);
}

TEST(Runtime, FrameTurnsThrowsIntoTheLastError) {
    vmod_runtime* handle = vmod_create();
    // For a standard exception the text of what() becomes the last error, and the throw turns into
    // the result 0.
    EXPECT_EQ(guarded(handle, []() -> int32_t { throw std::runtime_error("disk on fire"); }), 0);
    EXPECT_STREQ(vmod_error(handle), "disk on fire");
    // A thrown int carries no text, so the fixed message is stored instead.
    EXPECT_EQ(guarded(handle, []() -> int32_t { throw 42; }), 0);
    EXPECT_STREQ(vmod_error(handle), "Mod core operation failed");
    // "Mod core operation failed" has 25 characters. Reading that size inside a new frame shows
    // that entering guarded does not clear the earlier error.
    EXPECT_EQ(guarded(handle, []() -> int32_t { return int32_t(state().last_error.size()); }), 25);
    EXPECT_EQ(active_runtime(), nullptr);
    vmod_destroy(handle);
}

// Nests one runtime's frame in another's, as happens when a callback calls back into the
// interface. Leaving the inner frame must bring back the outer runtime rather than clear the
// active one.
TEST(Runtime, FrameRestoresTheOuterActiveRuntime) {
    vmod_runtime* outer = vmod_create();
    vmod_runtime* inner = vmod_create();
    int32_t result = guarded(outer, [&]() -> int32_t {
        EXPECT_EQ(&state(), runtime_of(outer));
        // The inner frame ends by a throw here and by a normal return two lines below, because the
        // outer runtime has to be restored on both ways out.
        EXPECT_EQ(guarded(inner, []() -> int32_t { throw 1; }), 0);
        EXPECT_EQ(&state(), runtime_of(outer));
        EXPECT_EQ(guarded(inner, [&]() -> int32_t { return &state() == runtime_of(inner); }), 1);
        return &state() == runtime_of(outer);
    });
    EXPECT_EQ(result, 1);
    // The message belongs to the handle whose frame caught the throw, here the inner one.
    EXPECT_STREQ(vmod_error(inner), "Mod core operation failed");
    EXPECT_EQ(active_runtime(), nullptr);
    vmod_destroy(outer);
    vmod_destroy(inner);
}

TEST(Runtime, StateWithoutActiveRuntimeIsALogicError) {
    // The try block is used so that the exception's text can be checked along with its type.
    try {
        state();
        FAIL() << "state() returned";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no active mod context");
    }
}

// These functions take no handle and depend on an active runtime. Without one they answer 0
// instead of letting the logic error from state() reach the caller.
TEST(Runtime, InternalFunctionsWithoutActiveRuntimeAnswerZero) {
    char buf[8] = {};
    EXPECT_EQ(internal_mod_runtime_initialize_c("mods", "CZQE", ""), 0);
    EXPECT_EQ(internal_mod_runtime_commit_c("game"), 0);
    EXPECT_EQ(internal_mod_enable("p", "f", 1), 0);
    EXPECT_EQ(internal_mod_set_option("p", "f", "o", "v"), 0);
    EXPECT_EQ(internal_mod_register_activation_plugin("p", noop), 0);
    EXPECT_EQ(internal_mod_register_exclusive_plugin("p", "x", noop), 0);
    EXPECT_EQ(internal_mod_option("o", buf, sizeof buf), 0);
    EXPECT_EQ(internal_mod_resource("r", buf, sizeof buf), 0);
    EXPECT_EQ(internal_mod_asset("a", buf, sizeof buf), 0);
    EXPECT_EQ(internal_mod_runtime_activate_plugins_c(), 0);
    EXPECT_EQ(internal_mod_register_reset_callback(noop), 0);
    EXPECT_EQ(internal_mod_register_frame_callback(noop), 0);
    // The answer is an empty string rather than null, so it can be printed or compared directly.
    EXPECT_STREQ(internal_mod_runtime_last_error_c(), "");
    // Neither call has a result to check; the test is that they return without throwing.
    internal_mod_runtime_deactivate();
    internal_mod_runtime_frame_tick_c();
    // The first byte is a marker: it is still 1 afterwards, so the output was left alone rather
    // than zeroed.
    uint8_t id[32] = {1};
    internal_mod_runtime_identity_c(id);
    EXPECT_EQ(id[0], 1);
}

void other() {}

// Registering is repeatable with the same callback and the same exclusive name, while a
// conflicting repeat is refused and the first entry stays as it was.
TEST(Runtime, PluginRegistrationRules) {
    vmod_runtime* rt = vmod_create();
    EXPECT_EQ(vmod_register_plugin(rt, "nds.memory-plan", "", noop), 1);
    // A null exclusive name counts as an empty one, so this equals the registration before it.
    EXPECT_EQ(vmod_register_plugin(rt, "nds.memory-plan", nullptr, noop), 1);
    EXPECT_EQ(vmod_register_plugin(rt, "nds.memory-plan", "", other), 0);
    EXPECT_EQ(runtime_of(rt)->plugins.at("nds.memory-plan").callback, &noop);
    EXPECT_EQ(vmod_register_plugin(rt, "gfx", "renderer", noop), 1);
    EXPECT_EQ(vmod_register_plugin(rt, "gfx", "renderer", noop), 1);
    // The id and callback match, but a name already set cannot be replaced by another.
    EXPECT_EQ(vmod_register_plugin(rt, "gfx", "audio", noop), 0);
    EXPECT_EQ(runtime_of(rt)->plugins.at("gfx").exclusive_name, "renderer");
    EXPECT_EQ(vmod_register_plugin(rt, "nds.memory-plan", "memory", noop),
              1); // empty name takes one
    // Ids and exclusive names are checked for their form: a capital letter is refused in the id
    // here, and a name with capitals and a space further down.
    EXPECT_EQ(vmod_register_plugin(rt, "Bad", "", noop), 0);
    EXPECT_EQ(vmod_register_plugin(rt, nullptr, "", noop), 0);
    EXPECT_EQ(vmod_register_plugin(rt, "p", "", nullptr), 0);
    EXPECT_EQ(vmod_register_plugin(rt, "p", "Bad Name", noop), 0);
    // Refused registrations leave the error text empty, so a caller has to look at the result.
    EXPECT_STREQ(vmod_error(rt), "");
    vmod_destroy(rt);
}

TEST(Digest, Sha256EntriesMatchTheCore) {
    std::string data(1000, 'x');
    // Since 7 is odd, the pattern runs through all 256 byte values before it repeats, so a swapped
    // or skipped piece would change the digest.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    uint8_t want[32], got[32];
    dg_sha256(data.data(), data.size(), want);
    vmod_sha256_ctx ctx;
    vmod_sha256_init(&ctx);
    size_t pos = 0;
    // The steps add up to 1000 and meet the 64-byte block from different sides. The totals 1, 64,
    // 128, 193, 393 and 1000 leave 1, 0, 0, 1, 9 and 40 bytes buffered: a partial block, a block
    // just filled, a whole block, one byte over, and longer runs.
    for (size_t step : {1u, 63u, 64u, 65u, 200u, 607u}) {
        vmod_sha256_update(&ctx, data.data() + pos, step);
        pos += step;
        EXPECT_EQ(ctx.total, pos);
        EXPECT_EQ(ctx.buffered, pos % 64);
    }
    // Confirms that the steps covered the whole input; otherwise the two digests would be of
    // different data.
    ASSERT_EQ(pos, data.size());
    vmod_sha256_final(&ctx, got);
    EXPECT_EQ(dg_hex(got, 32), dg_hex(want, 32));
    vmod_sha256_compute(data.data(), data.size(), got);
    EXPECT_EQ(dg_hex(got, 32), dg_hex(want, 32));

    // A null pointer with length 0 is the empty message, whose SHA-256 is the well-known value
    // below.
    vmod_sha256_compute(nullptr, 0, got);
    EXPECT_EQ(dg_hex(got, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(vmod_sha256_bytes(nullptr, 0, got), 1);
    // With a length of 1 the null pointer would have to be read, so this entry refuses it, as it
    // does a null output.
    EXPECT_EQ(vmod_sha256_bytes(nullptr, 1, got), 0);
    EXPECT_EQ(vmod_sha256_bytes("abc", 3, nullptr), 0);
    EXPECT_EQ(vmod_sha256_bytes("abc", 3, got), 1);
    // The published SHA-256 test value for "abc", which ties the result to the standard and not
    // just to the core function.
    EXPECT_EQ(dg_hex(got, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Digest, Crc32Entry) {
    // The customary check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(vmod_crc32_compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(vmod_crc32_compute(nullptr, 0), 0u);
}

} // namespace
