// The player's ROM patch, prepared into the patched-ROM cache at every Play, and the host's
// MSU-1 patch written as a copy beside the game file. Both outputs are published through the
// one-step file replace; inputs and results are held whole in memory for the one call.
#include "launcher/model/rom_patch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "launcher/api/media.h"
#include "launcher/model/helpers.h"
#include "launcher/model/media_digest.h"
#include "launcher/model/model.h"
#include "launcher/model/patch_formats.h"
#include "platform/fs.h"
#include "platform/text_copy.h"

namespace {

// Setting, clearing or switching a chosen patch blanks the prepared cache path and output digest,
// so launcher_model_prepare_rom_patch has to produce them again. That call checks the source,
// applies the patch, hashes the result and writes the cache file, and only then fills in those two
// fields. The MSU-1 route shares the file and path helpers but keeps its own status text: it
// answers a pending offer by writing a patched copy and handing that copy's path to
// launcher_model_set_rom. Smart pointers own the file buffers, so early returns release them.
struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Patched = std::unique_ptr<uint8_t, FreeDeleter>;
using Read = std::unique_ptr<uint8_t[]>;

bool has_text(const char* s) { return s && *s; }

bool is_sep(char c) { return c == '/' || c == '\\'; }

// A whole file; null when it cannot be read.
Read read_file(const char* path, size_t* size) {
    uint8_t* data = nullptr;
    if (!lm_read_whole_file(path, &data, size)) return nullptr;
    // Read releases this buffer with delete[], while Patched uses free for what the patch
    // functions return. The two owners must not be swapped.
    return Read(data);
}

// Returns false whatever the text, so a failing caller can report and return in one statement. The
// success path ignores the result and returns true itself.
bool set_status(LauncherModel* m, const char* text) {
    plat_text_copy(m->game.patch_status, sizeof m->game.patch_status, text);
    return false;
}

// The last component's extension with its dot when it is at most 12 characters, else ".rom".
std::string cache_extension(const char* path) {
    const char* name = path;
    // The search for a dot starts after the last separator, so a dotted folder is not mistaken for
    // an extension: "/roms.old/game" gives ".rom", while "/roms/game.v1.sfc" gives ".sfc".
    for (const char* p = path; *p; ++p)
        if (is_sep(*p)) name = p + 1;
    const char* dot = std::strrchr(name, '.');
    if (!dot || std::strlen(dot) > 12) return ".rom";
    return dot;
}

std::string sha1_text(const uint8_t* data, uint64_t size) {
    uint8_t digest[20];
    char hex[41];
    vortiqui_sha1_compute(data, size, digest);
    vortiqui_sha1_hex(digest, hex);
    return hex;
}

// The game file's name with ".msu1" before its extension, in the same folder.
std::string msu1_output_path(const char* game) {
    std::string_view path(game);
    size_t name_at = path.find_last_of("/\\");
    name_at = name_at == std::string_view::npos ? 0 : name_at + 1;
    size_t dot = path.rfind('.');
    // A dot before the file name belongs to a folder, so the suffix then goes at the end:
    // "/a.b/game" becomes "/a.b/game.msu1", and "/a/game.sfc" becomes "/a/game.msu1.sfc".
    if (dot == std::string_view::npos || dot < name_at) dot = path.size();
    return std::string(path.substr(0, dot)) + ".msu1" + std::string(path.substr(dot));
}

bool msu1_fail(LauncherModel* m, const std::string& text) {
    plat_text_copy(m->game.msu1_status, sizeof m->game.msu1_status, text.c_str());
    return false;
}

} // namespace

void launcher_model_set_rom_patch(LauncherModel* m, const char* path) {
    if (!m || !m->host.rom_patch_offered) return;
    VortiqLauncherCSettings& s = m->settings;
    // A path as long as the field has no room for its terminator. It is refused before anything
    // changes, so the earlier patch and its prepared result stay in place.
    if (path && std::strlen(path) >= sizeof s.rom_patch_path) {
        set_status(m, "That patch file path is too long to use.");
        return;
    }
    plat_text_copy(s.rom_patch_path, sizeof s.rom_patch_path, path);
    // Choosing a file also switches patching on; an empty path switches it off.
    s.rom_patch_enabled = s.rom_patch_path[0] ? 1 : 0;
    m->game.patch_cache_path[0] = '\0';
    m->game.patch_output_sha1[0] = '\0';
    m->game.patch_status[0] = '\0';
}

void launcher_model_clear_rom_patch(LauncherModel* m) {
    if (!m) return;
    VortiqLauncherCSettings& s = m->settings;
    s.rom_patch_enabled = 0;
    s.rom_patch_path[0] = s.rom_patch_source[0] = s.rom_patch_digest[0] = '\0';
    s.rom_patch_crc32[0] = '\0';
    m->game.patch_cache_path[0] = '\0';
    m->game.patch_output_sha1[0] = '\0';
    m->game.patch_status[0] = '\0';
}

void launcher_model_toggle_rom_patch(LauncherModel* m) {
    if (!m || !m->host.rom_patch_offered) return;
    VortiqLauncherCSettings& s = m->settings;
    if (!s.rom_patch_path[0]) {
        s.rom_patch_enabled = 0;
        set_status(m, "Select a patch file first.");
        return;
    }
    m->game.patch_cache_path[0] = '\0';
    m->game.patch_output_sha1[0] = '\0';
    s.rom_patch_enabled = s.rom_patch_enabled ? 0 : 1;
}

bool launcher_model_prepare_rom_patch(LauncherModel* m) {
    if (!m) return true;
    VortiqLauncherCSettings& s = m->settings;
    // With no patch in use, the recorded source is the game file itself, and the results of an
    // earlier preparation are blanked so they cannot pass for current ones.
    if (!m->host.rom_patch_offered || !s.rom_patch_enabled) {
        m->game.patch_cache_path[0] = '\0';
        m->game.patch_output_sha1[0] = '\0';
        plat_text_copy(s.rom_patch_source, sizeof s.rom_patch_source, m->game.path);
        s.rom_patch_digest[0] = s.rom_patch_crc32[0] = '\0';
        return true;
    }
    // The source digest is needed again below as part of the cache file's name, so an empty one
    // stops here too.
    if (!m->game.present || m->game.verdict != kRomVerified || !m->game.sha1_hex[0])
        return set_status(m, "The source ROM must verify before applying a patch.");
    const char* folder = m->host.rom_patch_cache_dir;
    if (!s.rom_patch_path[0] || !has_text(folder))
        return set_status(m, "Patch file or cache directory is unavailable.");

    size_t rom_size = 0, patch_size = 0;
    Read rom = read_file(m->game.path, &rom_size);
    // The patch is not read when the ROM already failed, and the one check below covers both.
    Read patch = rom ? read_file(s.rom_patch_path, &patch_size) : nullptr;
    if (!rom || !patch) return set_status(m, "Could not read the source ROM or patch file.");

    uint8_t* out = nullptr;
    uint64_t out_size = 0;
    const char* why = "invalid patch data";
    if (!rom_patch_apply_reason(rom.get(), rom_size, patch.get(), patch_size, &out, &out_size,
                                &why)) {
        std::string text = std::string("Patch rejected: ") + why + ".";
        return set_status(m, text.c_str());
    }
    Patched image(out);
    // The source is released as soon as the output exists, to lower peak memory. The patch stays
    // until its digest is taken for the cache name.
    rom.reset();

    std::string patch_sha1 = sha1_text(patch.get(), patch_size);
    patch.reset();
    std::string image_sha1 = sha1_text(image.get(), out_size);
    const char* expected = m->host.rom_patch_expected_sha1;
    // This digest is of the patched output, not of the patch file. The match is exact, so the
    // host's text must use the same letter case as vortiqui_sha1_hex. An empty expectation accepts
    // any output.
    if (has_text(expected) && image_sha1 != expected)
        return set_status(m, "This executable was built for a different patch release.");
    std::snprintf(s.rom_patch_crc32, sizeof s.rom_patch_crc32, "%08x",
                  vortiqui_crc32_compute(image.get(), out_size));

    std::string name = folder;
    // The folder was checked to be non-empty above, which back() requires.
    if (!is_sep(name.back())) name += '/';
    // The name joins the source digest, a hyphen, the patch digest and the game's extension, so a
    // different ROM or patch gets its own file, and repeating the same pair replaces the same one.
    name += std::string(m->game.sha1_hex) + "-" + patch_sha1 + cache_extension(m->game.path);
    // Checked before writing, so no cache file is made whose path the model could not hold.
    if (name.size() >= sizeof m->game.patch_cache_path)
        return set_status(m, "The patched-ROM cache path is too long.");
    std::string reason;
    std::string_view bytes(reinterpret_cast<const char*>(image.get()), out_size);
    if (!plat_file_write_atomic(name, bytes, &reason)) {
        std::fprintf(stderr, "launcher: %s\n", reason.c_str());
        return set_status(m, "Could not write the patched-ROM cache.");
    }

    // Set only after the write succeeded, so a new path is never recorded for a file that failed
    // to be written.
    plat_text_copy(m->game.patch_cache_path, sizeof m->game.patch_cache_path, name.c_str());
    plat_text_copy(m->game.patch_output_sha1, sizeof m->game.patch_output_sha1, image_sha1.c_str());
    plat_text_copy(s.rom_patch_digest, sizeof s.rom_patch_digest, image_sha1.c_str());
    plat_text_copy(s.rom_patch_source, sizeof s.rom_patch_source, m->game.path);
    set_status(m, "Patch prepared and checksum-verified.");
    return true;
}

int launcher_model_set_msu1_pack(LauncherModel* m, const char* name) {
    if (!m || !m->host.msu1_offered || !name || !m->host.msu1_packs || m->host.msu1_pack_count <= 0)
        return 0;
    VortiqLauncherCSettings& s = m->settings;
    if (!*name) {
        s.msu1_pack[0] = '\0';
        return 1;
    }
    const auto* packs = static_cast<const VortiqLauncherCMsu1Pack*>(m->host.msu1_packs);
    // Refused before the search, so a listed name that is too long is never stored cut.
    if (std::strlen(name) >= sizeof s.msu1_pack) return 0;
    for (int i = 0; i < m->host.msu1_pack_count; ++i) {
        if (packs[i].name && std::strcmp(packs[i].name, name) == 0) {
            plat_text_copy(s.msu1_pack, sizeof s.msu1_pack, name);
            return 1;
        }
    }
    return 0;
}

void launcher_model_toggle_msu1(LauncherModel* m) {
    if (m && m->host.msu1_offered) m->settings.msu1_enabled = m->settings.msu1_enabled ? 0 : 1;
}

void launcher_model_set_msu1_dir(LauncherModel* m, const char* folder) {
    if (!m) return;
    // A path that does not fit is refused whole rather than cut and then used.
    if (!lm_path_fits(m, folder, sizeof m->settings.msu1_dir)) return;
    plat_text_copy(m->settings.msu1_dir, sizeof m->settings.msu1_dir, folder);
}

void launcher_model_apply_msu1_patch(LauncherModel* m) {
    // A failure below returns before the offer is marked answered, so this call leaves it open for
    // another try.
    if (!m || !m->game.msu1_offer_pending || !m->game.present || !has_text(m->host.msu1_patch_path))
        return;
    const char* patch_path = m->host.msu1_patch_path;
    size_t rom_size = 0, patch_size = 0;
    Read rom = read_file(m->game.path, &rom_size);
    if (!rom) {
        msu1_fail(m, "Could not read the game file to patch it for MSU-1.");
        return;
    }
    Read patch = read_file(patch_path, &patch_size);
    if (!patch) {
        msu1_fail(m, std::string("Could not read the MSU-1 patch ") + patch_path + ".");
        return;
    }
    uint8_t* out = nullptr;
    uint64_t out_size = 0;
    const char* why = "invalid patch data";
    int ok = ips_apply_reason(rom.get(), rom_size, patch.get(), patch_size, &out, &out_size, &why);
    rom.reset();
    patch.reset();
    if (!ok) {
        std::fprintf(stderr, "launcher: IPS patch failed (%s)\n", patch_path);
        msu1_fail(m, std::string("MSU-1 patch rejected: ") + why + ".");
        return;
    }
    Patched image(out);

    std::string target = msu1_output_path(m->game.path);
    // The suffix adds five characters, so a game path that fits can still yield a copy whose path
    // does not.
    if (target.size() >= sizeof m->game.path) {
        msu1_fail(m, "The MSU-1 patched ROM's path is too long.");
        return;
    }
    std::string reason;
    std::string_view bytes(reinterpret_cast<const char*>(image.get()), out_size);
    if (!plat_file_write_atomic(target, bytes, &reason)) {
        std::fprintf(stderr, "launcher: cannot write %s\n", target.c_str());
        msu1_fail(m, "Could not write the MSU-1 patched ROM " + target + ".");
        return;
    }
    std::fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", target.c_str());
    m->game.msu1_status[0] = '\0';
    // The offer is already marked answered when launcher_model_set_rom receives the patched copy.
    m->game.msu1_offer_answered = 1;
    launcher_model_set_rom(m, target.c_str());
}

void launcher_model_skip_msu1_patch(LauncherModel* m) {
    if (!m || !m->game.msu1_offer_pending) return;
    // Dropping the pending flag also makes a later launcher_model_apply_msu1_patch return at once,
    // unless the offer is raised again.
    m->game.msu1_offer_pending = 0;
    m->game.msu1_offer_answered = 1;
}
