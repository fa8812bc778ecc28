// The sidecar files that remember the game file, discs and BIOS between runs, and the host's
// setup persistence. Reads happen only at start-up; writes and deletions are silent.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "launcher/model/game_file.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "platform/utf.h"

namespace {

// The first line of a sidecar when it names a file that opens; "" otherwise.
std::string remembered_path(const char* sidecar) {
    std::filesystem::path file;
    if (!sidecar || !*sidecar || !plat_path_checked(sidecar, &file)) return "";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "";
    std::string line;
    char c;
    while (line.size() <= 1024 && in.get(c) && c != '\n') line += c;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // A longer line is not a path we could hold; cut, it might name some other file.
    if (line.empty() || line.size() > 1023 || !lm_file_readable(line.c_str())) return "";
    return line;
}

void write_in_each_folder(const std::vector<std::string>& folders, const char* name,
                          const char* text) {
    for (const std::string& folder : folders) lm_write_sidecar_in_dir(folder.c_str(), name, text);
}

} // namespace

int lm_try_cached_rom_name(const char* sidecar_name, char* buffer, size_t size) {
    if (!sidecar_name || !*sidecar_name || !buffer || size == 0) return 0;
    std::string found = remembered_path(sidecar_name);
    if (found.empty()) {
        char beside[1024];
        std::string dir = lm_program_dir();
        if (lm_cache_candidate_path(dir.c_str(), sidecar_name, beside, sizeof beside))
            found = remembered_path(beside);
    }
    if (found.empty() || found.size() > size - 1) return 0;
    std::memcpy(buffer, found.c_str(), found.size() + 1);
    return 1;
}

void lm_persist_cart_rom(const LauncherModel* m) {
    if (!m || m->host.host_only_persist || m->host.first_run_setup || m->discs.count > 1) return;
    if (launcher_model_disc_console(m) || !m->game.path[0]) return;
    if (!lm_file_readable(m->game.path)) return;
    if (lm_host_expects_digest(m) && !launcher_model_rom_verified(m)) return;
    std::string full;
    if (!lm_full_path(m->game.path, &full) || full.size() > 1023) return; // never stored cut
    const char* name = (m->host.rom_sidecar_name && *m->host.rom_sidecar_name)
                           ? m->host.rom_sidecar_name
                           : "rom.cfg";
    lm_write_sidecar_in_dir("", name, full.c_str());
    lm_write_sidecar_in_dir(lm_program_dir().c_str(), name, full.c_str());
    // The host's own settings remember it too: a host that names its game at start opens that
    // one, and a sidecar beside one copy of the program is not where another copy looks.
    if (m->host.persist_setup) {
        const char* bios = m->host.uses_bios ? m->settings.bios_path : "";
        m->host.persist_setup(m->host.persist_user, full.c_str(), bios);
    }
}

void lm_persist_setup_sidecars(const LauncherModel* m) {
    if (!m) return;
    const char* rom = m->game.path[0] ? m->game.path : nullptr;
    const char* bios =
        (m->host.uses_bios && m->settings.bios_path[0]) ? m->settings.bios_path : nullptr;
    std::string discs;
    const char* disc = rom;
    if (m->discs.count > 1) {
        for (int i = 0; i < m->discs.count; ++i) {
            discs += lm_disc_effective_path(m, i);
            discs += '\n';
        }
        if (!discs.empty()) discs.pop_back(); // the writer ends the last line
        if (discs.size() + 1 <= 4159 && lm_discs_ready_count(m) != 0) disc = discs.c_str();
    }

    if (!m->host.host_only_persist) {
        std::vector<std::string> folders = {""};
        std::string self = lm_program_dir();
        if (!self.empty()) folders.push_back(self);
        if (m->jobs.built_program_path[0]) {
            std::filesystem::path built = plat_path(m->jobs.built_program_path);
            folders.push_back(plat_path_utf8(built.parent_path()));
        }
        write_in_each_folder(folders, "rom.cfg", rom);
        write_in_each_folder(folders, "disc.cfg", disc);
        write_in_each_folder(folders, "bios.cfg", bios);
    }

    if (m->discs.count > 1 && m->host.persist_setup_discs) {
        const char* paths[kLauncherMaxDiscs];
        int count = m->discs.count < kLauncherMaxDiscs ? m->discs.count : kLauncherMaxDiscs;
        for (int i = 0; i < count; ++i) paths[i] = lm_disc_effective_path(m, i);
        m->host.persist_setup_discs(m->host.persist_user, paths, count, bios ? bios : "");
    } else if (m->host.persist_setup) {
        m->host.persist_setup(m->host.persist_user, rom ? rom : "", bios ? bios : "");
    }
}
