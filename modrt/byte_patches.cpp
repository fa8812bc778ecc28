// vmod_apply: byte patches and hook claims applied to guest memory in one transaction through
// the caller's engine, every range guarded by its expected bytes and rolled back on failure.
// Limits per call: 4,096 patches, 4,096 hooks, 256 MiB of patch bytes.
#include <cstring>
#include <set>
#include <vector>

#include "modrt/runtime_state.h"

namespace VortiqMod {

namespace {

constexpr uint64_t kMaxPatches = 4096;
constexpr uint64_t kMaxHooks = 4096;
constexpr uint64_t kMaxPatchBytes = 268435456;

// Owns copies of the caller's bytes. saved has the full length from the start, because the
// engine's read fills it in place.
struct Patch {
    std::string owner;
    uint64_t address = 0;
    std::vector<uint8_t> expected;
    std::vector<uint8_t> replacement;
    std::vector<uint8_t> saved;
};

// A view, not a copy: it holds only while the vector is alive and unchanged.
std::string_view bytes_text(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Restores the saved bytes of patches [0, count) from the last back, closes the transaction.
int32_t roll_back(Runtime& rt, const vmod_engine& engine, const std::vector<Patch>& patches,
                  size_t count) {
    bool restored = true;
    // Counts down without letting the unsigned index pass below zero: count 3 visits 2, 1, 0. A
    // failed write does not stop the loop, so as many ranges as possible get their bytes back.
    for (size_t i = count; i-- > 0;) {
        const Patch& p = patches[i];
        if (!engine.write(engine.ctx, p.owner.c_str(), p.address, p.saved.data(), p.saved.size()))
            restored = false;
    }
    engine.end(engine.ctx, 0);
    if (restored) return fail(rt, "Activation rolled back");
    // Reached when at least one range may still hold patched bytes, so the message differs from
    // that of a completed rollback.
    rt.last_error = "Byte restoration failed; stop guest execution";
    return -1;
}

// Works in phases: check and copy all input, hash it, open the transaction, compare every range,
// write, then claim hooks. The engine's functions are not called until the whole input has been
// accepted.
int32_t apply(const vmod_patch* patches, uint64_t patch_count, const char* const* hooks,
              uint64_t hook_count, const vmod_engine* engine, uint8_t* out_identity) {
    Runtime& rt = state();
    // The order matters: the engine and its two strings are tested for null before they are
    // compared with the plan.
    if (!rt.has_plan || !engine || !engine->game_id || !engine->rom_sha256 ||
        rt.game_id != engine->game_id || rt.rom_sha256 != engine->rom_sha256 || !engine->begin ||
        !engine->read || !engine->write || !engine->end || (patch_count && !patches) ||
        (hook_count && (!hooks || !engine->claim_hook)) || patch_count > kMaxPatches ||
        hook_count > kMaxHooks)
        return fail(rt, "Invalid or uncommitted activation plan");

    // The hash input starts with the plan's identity and takes in patches and hooks in the order
    // given.
    std::string buffer(reinterpret_cast<const char*>(rt.identity.data()), rt.identity.size());
    identity_text(buffer, rt.game_id);
    identity_text(buffer, rt.rom_sha256);

    std::vector<Patch> accepted;
    accepted.reserve(size_t(patch_count));
    uint64_t total = 0;
    for (uint64_t i = 0; i < patch_count; ++i) {
        const vmod_patch& in = patches[i];
        // total never exceeds the limit, so the subtraction cannot wrap; with 268435000 bytes
        // taken, 456 remain. The address test keeps address + length from wrapping, which the
        // overlap test below depends on.
        if (!in.owner || !valid_id(in.owner) || in.length == 0 || !in.expected || !in.replacement ||
            in.length > kMaxPatchBytes - total || in.address > UINT64_MAX - in.length)
            return fail(rt, "Invalid patch extent");
        // Ranges are half-open and compared only within one owner: 100-104 and 104-108 merely
        // touch, while 100-104 and 103-105 overlap and are refused.
        for (const Patch& p : accepted)
            if (p.owner == in.owner && in.address < p.address + p.expected.size() &&
                p.address < in.address + in.length)
                return fail(rt, "Overlapping patch claims");
        Patch p;
        p.owner = in.owner;
        p.address = in.address;
        p.expected.assign(in.expected, in.expected + in.length);
        p.replacement.assign(in.replacement, in.replacement + in.length);
        p.saved.assign(size_t(in.length), 0);
        total += in.length;
        identity_text(buffer, p.owner);
        identity_text(buffer, std::to_string(p.address));
        identity_text(buffer, bytes_text(p.expected));
        identity_text(buffer, bytes_text(p.replacement));
        accepted.push_back(std::move(p));
    }

    std::vector<std::string> claims;
    std::set<std::string> seen;
    for (uint64_t i = 0; i < hook_count; ++i) {
        if (!hooks[i] || !valid_id(hooks[i]) || !seen.insert(hooks[i]).second)
            return fail(rt, "Invalid or duplicate hook claim");
        claims.emplace_back(hooks[i]);
        identity_text(buffer, claims.back());
    }

    // Computed before the transaction but handed out only after success, so a failed call leaves
    // out_identity untouched.
    uint8_t identity[32];
    vmod_sha256_compute(buffer.data(), buffer.size(), identity);

    if (!engine->begin(engine->ctx)) return fail(rt, "Engine transaction unavailable");
    // Every range is compared before the first write, so a mismatch here has nothing to restore
    // and simply closes the transaction with 0.
    for (Patch& p : accepted) {
        if (!engine->read(engine->ctx, p.owner.c_str(), p.address, p.saved.data(),
                          p.saved.size()) ||
            p.saved != p.expected) {
            engine->end(engine->ctx, 0);
            return fail(rt, "Expected-byte guard failed");
        }
    }
    for (size_t i = 0; i < accepted.size(); ++i) {
        const Patch& p = accepted[i];
        // The failed patch is counted in the rollback (i + 1), since its write may have changed
        // part of the range. A failure at index 2 restores 2, 1 and 0.
        if (!engine->write(engine->ctx, p.owner.c_str(), p.address, p.replacement.data(),
                           p.replacement.size()))
            return roll_back(rt, *engine, accepted, i + 1);
    }
    // Hooks come after all writes, so a refused claim restores every patch.
    for (const std::string& hook : claims)
        if (!engine->claim_hook(engine->ctx, hook.c_str()))
            return roll_back(rt, *engine, accepted, accepted.size());
    engine->end(engine->ctx, 1);
    if (out_identity) std::memcpy(out_identity, identity, sizeof identity);
    rt.last_error.clear();
    return 1;
}

} // namespace

} // namespace VortiqMod

extern "C" int32_t vmod_apply(vmod_runtime* handle, const vmod_patch* patches, uint64_t patch_count,
                              const char* const* hooks, uint64_t hook_count,
                              const vmod_engine* engine, uint8_t out_identity[32]) {
    // The handle goes only to guarded; apply takes the runtime from state().
    return VortiqMod::guarded(handle, [&] {
        return VortiqMod::apply(patches, patch_count, hooks, hook_count, engine, out_identity);
    });
}
