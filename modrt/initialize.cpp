// vmod_initialize: bind a handle to a mods folder and a target game, scan the catalog, read the
// saved selections and validate them.
#include <string>
#include <system_error>

#include "modrt/runtime_state.h"
#include "platform/fs.h"

namespace fs = std::filesystem;

namespace VortiqMod {

// Reads state.toml when it exists; false when it exists but cannot be read.
static bool read_saved_state(Runtime& rt) {
    fs::path path = rt.mods_root / "state.toml";
    std::error_code ec;
    // The link itself is examined, so a dangling link counts as an existing file that cannot be
    // read, not as a first run. The type is tested before ec because a missing file may also set
    // ec.
    fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec || fs::is_directory(fs::status(path, ec))) return false;
    std::string text;
    if (!plat_file_read_all(path, &text)) return false;
    read_state(rt, text);
    return true;
}

static bool initialize(const fs::path& mods_root, const std::string& game_id,
                       const std::string& rom_sha256) {
    Runtime& rt = state();
    // Callbacks go first, while the old runtime is still in place for the reset callbacks to work
    // on.
    rt.frame_callbacks.clear();
    run_reset_callbacks(rt);
    rt.active_plugin = nullptr;

    // Plugins and reset callbacks are carried across the reset; the rest starts again from a fresh
    // Runtime.
    auto plugins = std::move(rt.plugins);
    auto resets = std::move(rt.reset_callbacks);
    rt = Runtime();
    rt.plugins = std::move(plugins);
    rt.reset_callbacks = std::move(resets);

    rt.mods_root = mods_root;
    rt.game_id = game_id;
    rt.rom_sha256 = rom_sha256;
    if (game_id.empty() || !is_lower_hex64(rom_sha256))
        return fail(rt, "Invalid mod target identity");
    // scan writes its reason straight into last_error, so no fail call is needed here.
    if (!scan(rt, rt.last_error)) return false;
    rt.selections.clear();
    if (!read_saved_state(rt)) return fail(rt, "cannot read mod state");
    // Validation comes after both the scan and the saved state, since it judges the selections
    // against the catalog.
    rt.current = validate(rt);
    rt.initialized = true;
    rt.last_error.clear();
    return true;
}

bool mod_runtime_initialize(const fs::path& mods_root, const std::string& game_id,
                            const std::string& rom_sha256, std::string* error) {
    if (initialize(mods_root, game_id, rom_sha256)) return true;
    if (error) *error = state().last_error;
    return false;
}

} // namespace VortiqMod

using namespace VortiqMod;

extern "C" int32_t internal_mod_runtime_initialize_c(const char* mods_root, const char* game_id,
                                                     const char* rom_sha256) {
    if (!active_runtime()) return 0;
    // A null mods_root means the relative folder "mods". A null game_id or rom_sha256 becomes
    // empty and is refused by the identity check, but only after the previous runtime state has
    // been cleared.
    fs::path root = mods_root ? utf8_path(mods_root) : fs::path("mods");
    return mod_runtime_initialize(root, game_id ? game_id : "", rom_sha256 ? rom_sha256 : "",
                                  nullptr)
               ? 1
               : 0;
}

extern "C" int32_t vmod_initialize(vmod_runtime* handle, const char* mods_root, const char* game_id,
                                   const char* rom_sha256) {
    return guarded(
        handle, [&] { return internal_mod_runtime_initialize_c(mods_root, game_id, rom_sha256); });
}
