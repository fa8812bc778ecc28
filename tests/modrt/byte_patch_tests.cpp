// vmod_apply: the transaction an engine sees, guards, rollback and the activation identity.
#include <cstring>

#include "modrt/runtime_state.h"
#include "modrt_test_support.h"

using namespace VortiqMod;

namespace {

// A guest memory of 1 KiB with a log of every engine call.
struct Guest {
    // Starts as zeros, which is what the zeros_ guards in the tests expect to find.
    uint8_t memory[1024] = {};
    std::string log;
    int fail_write_at = -1; // the n-th write (from 0) fails
    int fail_restore = -1;  // the n-th write after the first failure fails too
    // Makes g_claim refuse each hook it is asked for.
    bool fail_hook = false;
    bool fail_begin = false;
    int writes = 0;
    // Set by the first failing write or claim. The engine has one write callback for patching and
    // for undoing, so this flag is how g_write tells the two apart.
    bool restoring = false;
    int restores = 0;
};

int32_t g_begin(void* ctx) {
    auto* g = static_cast<Guest*>(ctx);
    g->log += "begin;";
    return g->fail_begin ? 0 : 1;
}
// Logs the call before the range check, so a refused read still shows up in the log. A return of 0
// means failure, as it does for the other callbacks with a result.
int32_t g_read(void* ctx, const char*, uint64_t address, uint8_t* dst, uint64_t length) {
    auto* g = static_cast<Guest*>(ctx);
    g->log += "read " + std::to_string(address) + ";";
    if (address + length > sizeof g->memory) return 0;
    std::memcpy(dst, g->memory + address, length);
    return 1;
}
// Counts and logs patch writes and restores separately. The counters are compared before they
// grow, so fail_write_at = 1 refuses the second write, and the default of -1 never matches. A
// refused call leaves the memory as it was.
int32_t g_write(void* ctx, const char* owner, uint64_t address, const uint8_t* src,
                uint64_t length) {
    auto* g = static_cast<Guest*>(ctx);
    if (g->restoring) {
        g->log += "restore " + std::to_string(address) + ";";
        if (g->restores++ == g->fail_restore) return 0;
    } else {
        g->log += "write " + std::string(owner) + " " + std::to_string(address) + ";";
        if (g->writes++ == g->fail_write_at) {
            g->restoring = true;
            return 0;
        }
    }
    std::memcpy(g->memory + address, src, length);
    return 1;
}
int32_t g_claim(void* ctx, const char* hook) {
    auto* g = static_cast<Guest*>(ctx);
    g->log += "claim " + std::string(hook) + ";";
    if (g->fail_hook) {
        g->restoring = true;
        return 0;
    }
    return 1;
}
void g_end(void* ctx, int32_t commit) {
    static_cast<Guest*>(ctx)->log += "end " + std::to_string(commit) + ";";
}

const std::string kSha(64, 'c');

// Binds a plan directly, with no mods folder or catalog, and offers an engine with the same game
// and digest. Tests change guest_ to choose which callback fails, then read its log to check the
// order of calls.
class Patches : public ::testing::Test {
protected:
    void SetUp() override {
        rt_ = vmod_create();
        std::string id(64, '0');
        ASSERT_EQ(vmod_bind_plan(rt_, "CZQE", kSha.c_str(), id.c_str()), 1);
        // The engine holds a bare pointer to guest_ and to the text of kSha; both outlive the
        // calls each test makes.
        engine_ =
            vmod_engine{&guest_, "CZQE", kSha.c_str(), g_begin, g_read, g_write, g_claim, g_end};
    }
    void TearDown() override { vmod_destroy(rt_); }
    int32_t apply(const std::vector<vmod_patch>& patches,
                  const std::vector<const char*>& hooks = {}, uint8_t* out = nullptr) {
        return vmod_apply(rt_, patches.data(), patches.size(), hooks.data(), hooks.size(), &engine_,
                          out);
    }
    std::string error() const { return vmod_error(rt_); }

    vmod_runtime* rt_ = nullptr;
    Guest guest_;
    vmod_engine engine_{};
    const uint8_t zeros_[4] = {0, 0, 0, 0};
    const uint8_t ones_[4] = {1, 1, 1, 1};
    const uint8_t twos_[4] = {2, 2, 2, 2};
};

// An empty log is the proof that matters here: not even begin was called, so a bad request never
// reaches the engine.
TEST_F(Patches, RefusesArgumentsBeforeOpeningATransaction) {
    std::vector<vmod_patch> too_many(4097, vmod_patch{"mod", 0, zeros_, ones_, 1});
    for (size_t i = 0; i < too_many.size(); ++i) too_many[i].address = i % 1000;
    struct Case {
        const char* name;
        std::vector<vmod_patch> patches;
        std::vector<const char*> hooks;
        const char* message;
    };
    // The overflow case ends at UINT64_MAX - 1 + 4, which wraps round to 2. In the overlap case
    // the ranges 0x100-0x101 and 0x101-0x102 share one byte, which a single owner may not claim
    // twice.
    const Case cases[] = {
        {"too many patches", too_many, {}, "Invalid or uncommitted activation plan"},
        {"bad owner", {{"Bad Owner", 0, zeros_, ones_, 1}}, {}, "Invalid patch extent"},
        {"zero length", {{"mod", 0, zeros_, ones_, 0}}, {}, "Invalid patch extent"},
        {"null bytes", {{"mod", 0, nullptr, ones_, 1}}, {}, "Invalid patch extent"},
        {"address overflow",
         {{"mod", UINT64_MAX - 1, zeros_, ones_, 4}},
         {},
         "Invalid patch extent"},
        {"same owner overlap",
         {{"mod", 0x100, zeros_, ones_, 2}, {"mod", 0x101, zeros_, ones_, 2}},
         {},
         "Overlapping patch claims"},
        {"duplicate hook", {}, {"hook.a", "hook.a"}, "Invalid or duplicate hook claim"},
        {"bad hook", {}, {"Hook A"}, "Invalid or duplicate hook claim"},
    };
    for (const Case& c : cases) {
        guest_.log.clear();
        EXPECT_EQ(apply(c.patches, c.hooks), 0) << c.name;
        EXPECT_EQ(error(), c.message) << c.name;
        EXPECT_EQ(guest_.log, "") << c.name;
    }
    vmod_engine other = engine_;
    // Only the letter case differs from the bound plan, so the game id must match exactly.
    other.game_id = "czqe";
    vmod_patch p{"mod", 0, zeros_, ones_, 1};
    EXPECT_EQ(vmod_apply(rt_, &p, 1, nullptr, 0, &other, nullptr), 0);
    EXPECT_EQ(error(), "Invalid or uncommitted activation plan");
    // A null array is refused when its count says there is something to read. A count of zero is
    // fine, as the empty activation in the identity test shows.
    EXPECT_EQ(vmod_apply(rt_, nullptr, 1, nullptr, 0, &engine_, nullptr), 0);
    EXPECT_EQ(vmod_apply(rt_, nullptr, 0, nullptr, 1, &engine_, nullptr), 0);
    // A runtime that was never bound to a plan has nothing to apply, even with valid patches and a
    // working engine.
    vmod_runtime* fresh = vmod_create();
    EXPECT_EQ(vmod_apply(fresh, &p, 1, nullptr, 0, &engine_, nullptr), 0);
    EXPECT_STREQ(vmod_error(fresh), "Invalid or uncommitted activation plan");
    vmod_destroy(fresh);
}

// All guards are read before the first write. The patch of b at 0x101 therefore still finds the
// original zeros, though a has by then been given the same byte to change. Different owners may
// overlap, and a's own ranges 0x100-0x101 and 0x102-0x103 only touch.
TEST_F(Patches, AppliesInOrderAcrossOwnersAndTouchingRanges) {
    uint8_t id[32] = {};
    ASSERT_EQ(apply({{"a", 0x100, zeros_, ones_, 2},
                     {"b", 0x101, zeros_, twos_, 2},
                     {"a", 0x102, zeros_, ones_, 2}},
                    {"hook.x"}, id),
              1)
        << error();
    EXPECT_EQ(
        guest_.log,
        "begin;read 256;read 257;read 258;write a 256;write b 257;write a 258;claim hook.x;end 1;");
    EXPECT_EQ(guest_.memory[0x100], 1);
    EXPECT_EQ(guest_.memory[0x101], 2); // the later patch wins
    EXPECT_EQ(guest_.memory[0x103], 1);
    EXPECT_EQ(error(), "");
}

// The first patch would pass its guard, yet its byte stays 0, because one mismatch (9 where 0 was
// expected) ends the transaction before any write.
TEST_F(Patches, GuardFailureWritesNothing) {
    guest_.memory[0x10] = 9;
    EXPECT_EQ(apply({{"a", 0, zeros_, ones_, 4}, {"a", 0x10, zeros_, ones_, 1}}), 0);
    EXPECT_EQ(error(), "Expected-byte guard failed");
    EXPECT_EQ(guest_.log, "begin;read 0;read 16;end 0;");
    EXPECT_EQ(guest_.memory[0], 0);
}

// The second write fails, and its address is restored too, since a failed write may have changed
// some bytes. The third patch was never written, so it is not restored.
TEST_F(Patches, RollsBackAFailedWriteInReverse) {
    guest_.fail_write_at = 1;
    EXPECT_EQ(
        apply(
            {{"a", 0, zeros_, ones_, 1}, {"a", 8, zeros_, ones_, 1}, {"a", 16, zeros_, ones_, 1}}),
        0);
    EXPECT_EQ(error(), "Activation rolled back");
    EXPECT_EQ(guest_.log,
              "begin;read 0;read 8;read 16;write a 0;write a 8;restore 8;restore 0;end 0;");
    EXPECT_EQ(guest_.memory[0], 0);
}

// Hooks are claimed after the writes, so by the time a claim fails both patches are in memory and
// both have to be undone.
TEST_F(Patches, RollsBackEveryPatchWhenAHookFails) {
    guest_.fail_hook = true;
    EXPECT_EQ(apply({{"a", 0, zeros_, ones_, 1}, {"a", 8, zeros_, ones_, 1}}, {"hook.x"}), 0);
    EXPECT_EQ(error(), "Activation rolled back");
    EXPECT_EQ(guest_.log,
              "begin;read 0;read 8;write a 0;write a 8;claim hook.x;restore 8;restore 0;end 0;");
    EXPECT_EQ(guest_.memory[0], 0);
    EXPECT_EQ(guest_.memory[8], 0);
}

// The first restore, at 8, fails, but the rollback still goes on to address 0. The result is -1,
// not 0, so a caller can tell memory left half patched from a clean refusal.
TEST_F(Patches, ReportsAnIncompleteRollback) {
    guest_.fail_write_at = 1;
    guest_.fail_restore = 0;
    EXPECT_EQ(apply({{"a", 0, zeros_, ones_, 1}, {"a", 8, zeros_, ones_, 1}}), -1);
    EXPECT_EQ(error(), "Byte restoration failed; stop guest execution");
    EXPECT_EQ(guest_.log, "begin;read 0;read 8;write a 0;write a 8;restore 8;restore 0;end 0;");
}

TEST_F(Patches, ABeginThatFailsIsNotEnded) {
    guest_.fail_begin = true;
    EXPECT_EQ(apply({}), 0);
    EXPECT_EQ(error(), "Engine transaction unavailable");
    EXPECT_EQ(guest_.log, "begin;");
}

TEST_F(Patches, IdentityNamesExactlyWhatWasApplied) {
    auto identity_of = [&](const std::vector<vmod_patch>& patches) {
        // The patches expect zeros, and the previous call left its new bytes in place, so without
        // this the next guard would fail.
        std::memset(guest_.memory, 0, sizeof guest_.memory);
        uint8_t id[32] = {};
        EXPECT_EQ(apply(patches, {}, id), 1) << error();
        return dg_hex(id, 32);
    };
    std::string base = identity_of({{"a", 0, zeros_, ones_, 2}, {"b", 8, zeros_, ones_, 2}});
    // Equal input gives an equal identity. Each line after this changes one thing against base:
    // the new bytes, an owner, an address, and last the order of the patches.
    EXPECT_EQ(identity_of({{"a", 0, zeros_, ones_, 2}, {"b", 8, zeros_, ones_, 2}}), base);
    EXPECT_NE(identity_of({{"a", 0, zeros_, twos_, 2}, {"b", 8, zeros_, ones_, 2}}), base);
    EXPECT_NE(identity_of({{"c", 0, zeros_, ones_, 2}, {"b", 8, zeros_, ones_, 2}}), base);
    EXPECT_NE(identity_of({{"a", 1, zeros_, ones_, 2}, {"b", 8, zeros_, ones_, 2}}), base);
    EXPECT_NE(identity_of({{"b", 8, zeros_, ones_, 2}, {"a", 0, zeros_, ones_, 2}}), base);
    uint8_t bound[32];
    vmod_identity(rt_, bound);
    EXPECT_EQ(dg_hex(bound, 32), std::string(64, '0')); // the plan's identity is untouched

    std::string empty = identity_of({});
    // Rebuilds the hashed bytes by hand for an activation with no patches or hooks: 32 zero bytes,
    // as in the bound plan identity, then the game id and the digest, each behind its length as 8
    // little-endian bytes. "CZQE" is preceded by 04 and seven zero bytes. That makes 32 + 12 + 72
    // = 116 bytes in all.
    std::string items(32, '\0');
    for (const std::string& t : {std::string("CZQE"), kSha}) {
        uint64_t n = t.size();
        for (int i = 0; i < 8; ++i) items.push_back(char(n >> (8 * i)));
        items += t;
    }
    EXPECT_EQ(empty, modrt_test::sha256_hex(items));
}

} // namespace
