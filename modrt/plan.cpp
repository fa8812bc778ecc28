// The game side of a committed plan: binding, plugin activation, the running plugin's lookups,
// and the reset and frame callbacks plugins register.
#include <algorithm>
#include <cstring>
#include <system_error>

#include "modrt/archive_name.h" // asset names follow the archive member rule
#include "modrt/runtime_state.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace VortiqMod {

// Accepts lower-case digits only; the -1 must never reach the byte assembly in bind_plan, which is
// why that function checks both texts with is_lower_hex64 first.
static int hex_nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Every check comes before the first write, so a refused bind changes only last_error and leaves
// an earlier binding as it was.
static int32_t bind_plan(const char* game_id, const char* rom_sha256, const char* identity_hex) {
    Runtime& rt = state();
    if (!game_id || !*game_id || !rom_sha256 || !identity_hex || !is_lower_hex64(rom_sha256) ||
        !is_lower_hex64(identity_hex))
        return fail(rt, "Invalid resolved-plan identity");
    // Two digits make one byte, high half first: "a3" gives 10 << 4 | 3, which is 163.
    for (size_t i = 0; i < 32; ++i)
        rt.identity[i] =
            uint8_t(hex_nibble(identity_hex[2 * i]) << 4 | hex_nibble(identity_hex[2 * i + 1]));
    rt.game_id = game_id;
    rt.rom_sha256 = rom_sha256;
    rt.has_plan = true;
    rt.last_error.clear();
    return 1;
}

void run_reset_callbacks(Runtime& rt) {
    // A callback may register more; index so that growth cannot invalidate the walk.
    for (size_t i = 0; i < rt.reset_callbacks.size(); ++i)
        if (rt.reset_callbacks[i]) rt.reset_callbacks[i]();
}

// Clears the current plugin on every way out, a throwing callback included.
struct CurrentPlugin {
    Runtime& rt;
    ~CurrentPlugin() { rt.active_plugin = nullptr; }
};

// Frame callbacks are dropped so that plugins register them afresh, while the reset list is kept
// and run to undo the previous activation. If a plugin callback throws, the plugins after it do
// not run.
static void activate_plugins() {
    Runtime& rt = state();
    if (!rt.initialized || !rt.has_plan) return;
    rt.frame_callbacks.clear();
    run_reset_callbacks(rt);
    CurrentPlugin guard{rt};
    // A callback may initialize or commit again, replacing the plan: walk a copy of it.
    const auto plugins = rt.committed.plugins;
    // active_plugin points into the local copy, so it holds only while this loop runs. Option,
    // resource and asset lookups therefore answer 0 outside a plugin's own callback.
    for (const ResolvedPlugin& plugin : plugins) {
        rt.active_plugin = &plugin;
        if (plugin.callback) plugin.callback();
    }
}

// The terminator needs room too: with size 5, "true" fits, but "false" returns 0 and leaves the
// buffer untouched.
static int32_t copy_out(const std::string& text, char* out, uint32_t size) {
    if (uint64_t(text.size()) >= size) return 0;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 1;
}

// The member pointer picks which map of the running plugin to search. An empty option value is a
// valid answer, while an empty resource path counts as not found.
static int32_t lookup(const std::map<std::string, std::string> ResolvedPlugin::*member,
                      const char* id, char* out, uint32_t size, bool empty_ok) {
    const ResolvedPlugin* plugin = state().active_plugin;
    if (!plugin || !id || !out || size == 0) return 0;
    const auto& map = plugin->*member;
    auto found = map.find(id);
    if (found == map.end() || (!empty_ok && found->second.empty())) return 0;
    return copy_out(found->second, out, size);
}

static int32_t asset(const char* name, char* out, uint32_t size) {
    const ResolvedPlugin* plugin = state().active_plugin;
    if (!plugin || !name || !out || size == 0 || !vortiq::mods::safe_archive_name(name)) return 0;
    std::error_code ec;
    // Both paths are made canonical, which resolves links and dot segments and requires the file
    // to exist, so the containment test below compares real locations.
    fs::path base = fs::canonical(plugin->directory, ec);
    if (ec) return 0;
    fs::path file = fs::canonical(base / utf8_path(name), ec);
    if (ec || !fs::is_regular_file(file, ec)) return 0;
    // With base /m/a, a link leading to /m/b/x gives ../b/x and is refused; an empty result means
    // no relative path exists, as between different drives.
    fs::path rel = file.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") return 0;
    return copy_out(plat_path_utf8(file), out, size);
}

// A repeated registration succeeds without a second entry. The reset list outlives activations, so
// a plugin registering again each time would otherwise have its callback run several times per
// reset.
static int32_t add_callback(std::vector<Callback>& list, Callback callback) {
    if (!callback) return 0;
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    return 1;
}

} // namespace VortiqMod

using namespace VortiqMod;

extern "C" int32_t vmod_bind_plan(vmod_runtime* handle, const char* game_id, const char* rom_sha256,
                                  const char* identity_hex) {
    return guarded(handle, [&] { return bind_plan(game_id, rom_sha256, identity_hex); });
}

// Gives 32 zero bytes until a plan is bound, and leaves out untouched for a null handle.
extern "C" void vmod_identity(vmod_runtime* handle, uint8_t out[32]) {
    if (handle && out) std::memcpy(out, runtime_of(handle)->identity.data(), 32);
}

extern "C" int32_t vmod_activate(vmod_runtime* handle) {
    return guarded(handle, [&]() -> int32_t {
        if (!state().has_plan) return 0;
        activate_plugins();
        return 1;
    });
}

// Takes no handle and works on the calling thread's active runtime; the check keeps state() from
// throwing when there is none.
extern "C" int32_t internal_mod_runtime_activate_plugins_c(void) {
    if (!active_runtime()) return 0;
    activate_plugins();
    return 1;
}

extern "C" int32_t internal_mod_option(const char* option_id, char* out, uint32_t size) {
    return active_runtime() ? lookup(&ResolvedPlugin::values, option_id, out, size, true) : 0;
}
extern "C" int32_t internal_mod_resource(const char* resource_id, char* out, uint32_t size) {
    return active_runtime() ? lookup(&ResolvedPlugin::resources, resource_id, out, size, false) : 0;
}
extern "C" int32_t internal_mod_asset(const char* name, char* out, uint32_t size) {
    return active_runtime() ? asset(name, out, size) : 0;
}

extern "C" int32_t vmod_option_get(vmod_runtime* handle, const char* option_id, char* out,
                                   uint32_t size) {
    return guarded(handle,
                   [&] { return lookup(&ResolvedPlugin::values, option_id, out, size, true); });
}
extern "C" int32_t vmod_resource_get(vmod_runtime* handle, const char* resource_id, char* out,
                                     uint32_t size) {
    return guarded(
        handle, [&] { return lookup(&ResolvedPlugin::resources, resource_id, out, size, false); });
}
extern "C" int32_t vmod_asset_get(vmod_runtime* handle, const char* name, char* out,
                                  uint32_t size) {
    return guarded(handle, [&] { return asset(name, out, size); });
}

extern "C" int32_t internal_mod_register_reset_callback(vmod_callback callback) {
    return active_runtime() ? add_callback(state().reset_callbacks, callback) : 0;
}
extern "C" int32_t internal_mod_register_frame_callback(vmod_callback callback) {
    return active_runtime() ? add_callback(state().frame_callbacks, callback) : 0;
}

// Frame callbacks go before the reset callbacks run, so one registered during the reset stays in
// the list. The binding, identity and reset list are kept, which allows a later activation.
extern "C" void internal_mod_runtime_deactivate(void) {
    Runtime* rt = active_runtime();
    if (!rt) return;
    rt->frame_callbacks.clear();
    run_reset_callbacks(*rt);
    rt->active_plugin = nullptr;
}

extern "C" void internal_mod_runtime_frame_tick_c(void) {
    Runtime* rt = active_runtime();
    if (!rt) return;
    // The size is read again on each pass, so a callback registered during a tick runs in that
    // same tick, and a list cleared midway ends the loop. Entries need no null check because
    // add_callback refuses null.
    for (size_t i = 0; i < rt->frame_callbacks.size(); ++i) rt->frame_callbacks[i]();
}

extern "C" void internal_mod_runtime_identity_c(uint8_t out[32]) {
    Runtime* rt = active_runtime();
    if (rt && out) std::memcpy(out, rt->identity.data(), 32);
}
