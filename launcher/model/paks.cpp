// Controller-pak ports: how many a console shows, the kind of pak in each (Transfer Pak,
// Rumble Pak or none), the Game Boy ROM and save of a transfer pak with the host's check of
// both, and whether a port holds Play back. The N64 pak options are process-wide: the host
// sets them once before the window opens.
#include <cstring>

#include "launcher/api/cartridge.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"

namespace {

// Works out what each controller port's pak is and whether its files let a game start. Two sources
// decide the kind: the host's process-wide array when it gave one, otherwise the port's switch in
// the settings together with its ROM path. The setters check a new path first, store it only when
// it passes, then end in lm_inspect_tpak, which fills the readable flags and the host's cartridge
// details in m->cards. The blocking test reads those stored results and opens no file, so they
// must be refreshed before it is asked.
constexpr int kPorts = 4;

// With kinds null the settings decide a port's pak. With an array, it decides and enabled can
// switch the N64 paks off.
struct PakOptions {
    int32_t enabled = 1;
    int32_t* kinds = nullptr; // the host's four pak kinds, or null
};

// One state serves every model in the process. The host's array is kept by pointer, and
// launcher_model_set_n64_pak_kind writes into it, so it must outlive its use here.
PakOptions& pak_options() {
    static PakOptions state;
    return state;
}

bool n64(const LauncherModel* m) { return m->profile && m->profile->n64_paks; }

// Ports the player can change: 0..3, and for the N64 profile only while its paks are on.
bool port_ok(const LauncherModel* m, int port) {
    if (port < 0 || port >= kPorts) return false;
    const PakOptions& o = pak_options();
    // An N64 port needs somewhere to keep the choice: the host's array, or a host that reports at
    // least one pak port.
    if (n64(m) && (!o.enabled || (!o.kinds && m->host.pak_port_count <= 0))) return false;
    return true;
}

bool rom_set(const LauncherModel* m, int port) { return m->settings.tpak_rom[port][0] != 0; }

// A transfer pak by the port's own switch: on, or automatic with a ROM set.
bool switch_says_tpak(const LauncherModel* m, int port) {
    int32_t e = m->settings.tpak_enabled[port];
    return e > 0 || (e == 0 && rom_set(m, port));
}

// Kind 1 in the host's array is a transfer pak, and the array overrides the port's own switch.
bool counts_as_tpak(const LauncherModel* m, int port) {
    const PakOptions& o = pak_options();
    return o.kinds ? o.kinds[port] == 1 : switch_says_tpak(m, port);
}

bool readable(const char* path) { return launcher_model_tpak_file_readable(path) != 0; }

void refresh_readable(LauncherModel* m, int port) {
    m->cards.tpak_rom_readable[port] = readable(m->settings.tpak_rom[port]);
    m->cards.tpak_save_readable[port] = readable(m->settings.tpak_save[port]);
}

// The host's verdict on a ROM and save for a port; true when it refuses them.
bool refused(LauncherModel* m, int port, const char* rom, const char* save) {
    // The old message goes first, so a file that is accepted leaves no earlier refusal on show.
    m->cards.tpak_message[port][0] = '\0';
    if (!m->host.tpak_check_fn || !rom || !rom[0]) return false;
    LauncherTpakInfo info{};
    bool with_save = save && save[0];
    // A zero answer from the host means it gave no verdict, which counts as not refused.
    if (!m->host.tpak_check_fn(rom, with_save ? save : nullptr, &info)) return false;
    // The save's flag counts only when a save was passed; a ROM checked alone cannot fail because
    // of it.
    if (!info.rom_refused && !(with_save && info.save_refused)) return false;
    info.message[sizeof info.message - 1] = '\0';
    safe_copy(m->cards.tpak_message[port], sizeof m->cards.tpak_message[port],
              info.message[0] ? info.message : "This file cannot be used here.");
    return true;
}

bool fits(LauncherModel* m, int port, const char* path) {
    // Strictly less keeps room for the terminator. A longer path is refused and not cut, since a
    // cut path would name another file.
    if (std::strlen(path) < sizeof m->settings.tpak_rom[port]) return true;
    safe_copy(m->cards.tpak_message[port], sizeof m->cards.tpak_message[port],
              "The file path is too long.");
    return false;
}

} // namespace

int lm_pak_takes_part_in_netplay(const LauncherModel* m) {
    // The library's one flag after its operations: set when its cartridge play (the Transfer
    // Pak save) is shared in a netplay room.
    const VortiqLauncherCCartridgeLibrary* lib = m ? lm_cartridge_library(m) : nullptr;
    return lib && lib->tpak_mode != 0;
}

// Runs after each change of a port's files. The details are cleared first, so each early return
// leaves them marked invalid and never shows those of a previous ROM.
void lm_inspect_tpak(LauncherModel* m, int port) {
    if (!m || port < 0 || port >= kPorts) return;
    m->cards.tpak_info[port] = LauncherTpakInfo{};
    m->cards.tpak_info_valid[port] = 0;
    // This comes before the test for a host check, because the blocking test needs the readable
    // flags even when the host cannot inspect cartridges.
    if (m->host.tpak_offered) refresh_readable(m, port);
    const char* rom = m->settings.tpak_rom[port];
    const char* save = m->settings.tpak_save[port];
    if (!m->host.tpak_check_fn || !rom[0]) return;
    LauncherTpakInfo info{};
    if (!m->host.tpak_check_fn(rom, save[0] ? save : nullptr, &info)) return;
    info.message[sizeof info.message - 1] = '\0';
    LauncherTpakCartridge& c = info.cartridge;
    // The host filled these arrays, so each is terminated before anything reads it as a string.
    c.title[sizeof c.title - 1] = c.header[sizeof c.header - 1] = c.id[sizeof c.id - 1] = '\0';
    m->cards.tpak_info[port] = info;
    m->cards.tpak_info_valid[port] = 1;
}

int launcher_model_pak_ports(const LauncherModel* m) {
    if (!m) return 0;
    int players = launcher_model_visible_player_count(m);
    if (n64(m)) {
        const PakOptions& o = pak_options();
        // For N64 the host's port count is only a yes or no: four players with a count of 1 give
        // four ports here, while another profile gets one.
        if (o.kinds ? !o.enabled : m->host.pak_port_count <= 0) return 0;
        return lm_clamp(players, 0, kPorts);
    }
    if (players > m->host.pak_port_count) players = m->host.pak_port_count;
    return lm_clamp(players, 0, kPorts);
}

int vortiq_launcher_set_n64_pak_options(int32_t enabled, int32_t* kinds) {
    PakOptions& o = pak_options();
    o.kinds = kinds;
    // Without an array, enabled goes back to 1 whatever was passed, so paks cannot stay switched
    // off by an option that no longer applies.
    o.enabled = kinds ? enabled : 1;
    return 1;
}

int launcher_model_n64_pak_options(const LauncherModel*) { return pak_options().enabled; }

int launcher_model_tpak_enabled(const LauncherModel* m, int port) {
    if (!m || port < 0 || port >= launcher_model_pak_ports(m)) return 0;
    const PakOptions& o = pak_options();
    if (o.kinds) return o.kinds[port] == 1 && (!n64(m) || o.enabled);
    if (n64(m) && m->host.pak_port_count <= 0) return 0;
    return switch_says_tpak(m, port);
}

int launcher_model_n64_pak_kind(const LauncherModel* m, int port) {
    if (!m || port < 0 || port >= kPorts) return 0;
    const PakOptions& o = pak_options();
    // With the host's array a port answers even beyond the number shown; without it, only a shown
    // port can report a pak.
    if (o.kinds) return (!n64(m) || o.enabled) ? o.kinds[port] : 0;
    return (port < launcher_model_pak_ports(m) && switch_says_tpak(m, port)) ? 1 : 0;
}

void launcher_model_set_n64_pak_kind(LauncherModel* m, int port, int kind) {
    if (!m || !port_ok(m, port)) return;
    PakOptions& o = pak_options();
    int32_t& e = m->settings.tpak_enabled[port];
    if (port < launcher_model_pak_ports(m)) {
        if (o.kinds) {
            if (o.kinds[port] == kind) return;
            o.kinds[port] = kind;
        } else if (kind == 0) {
            // Off must be -1 and not 0: 0 is automatic, and a ROM still set would bring the pak
            // straight back.
            e = -1;
        } else {
            bool keep = (e > 0 && kind == 1) || (e == 0 && (kind == 1) == rom_set(m, port));
            if (!keep) e = 1;
        }
    } else {
        // A port that is not shown already counts as having no pak, so its stored choice is left
        // alone.
        if (kind == 0) return;
        if (o.kinds)
            o.kinds[port] = kind;
        else
            e = 1;
    }
    // launcher_model_refresh_tpak_files passes over ports without a transfer pak, so the flags may
    // be out of date when one is chosen.
    if (kind == 1 && m->host.tpak_offered) refresh_readable(m, port);
}

void launcher_model_toggle_tpak(LauncherModel* m, int port) {
    if (!m || port < 0 || port >= kPorts) return;
    int32_t& e = m->settings.tpak_enabled[port];
    if (port >= launcher_model_pak_ports(m))
        e = 1;
    else
        e = counts_as_tpak(m, port) ? -1 : 1;
}

void launcher_model_set_tpak_rom(LauncherModel* m, int port, const char* path) {
    if (!m || !port_ok(m, port)) return;
    if (!path) path = "";
    if (!fits(m, port, path)) return;
    // The ROM is checked without a save, since the stored save may belong to the previous ROM. A
    // refusal returns before any setting changes.
    if (path[0] && refused(m, port, path, nullptr)) return;
    VortiqLauncherCSettings& s = m->settings;
    // The comparison must come before the copy below. A different ROM drops the save, while
    // choosing the same path again keeps it.
    if (m->host.tpak_offered && std::strcmp(s.tpak_rom[port], path) != 0)
        s.tpak_save[port][0] = '\0';
    safe_copy(s.tpak_rom[port], sizeof s.tpak_rom[port], path);
    // Picking a ROM also switches the pak on, even if it was off; an empty path leaves the switch
    // as it was.
    if (path[0]) s.tpak_enabled[port] = 1;
    lm_inspect_tpak(m, port);
}

void launcher_model_set_tpak_save(LauncherModel* m, int port, const char* path) {
    if (!m || !port_ok(m, port)) return;
    VortiqLauncherCSettings& s = m->settings;
    if (!path || !path[0]) {
        m->cards.tpak_message[port][0] = '\0';
        s.tpak_save[port][0] = '\0';
    } else {
        // With no ROM set, refused() asks the host nothing and the save path is stored as given.
        if (!fits(m, port, path) || refused(m, port, s.tpak_rom[port], path)) return;
        safe_copy(s.tpak_save[port], sizeof s.tpak_save[port], path);
    }
    lm_inspect_tpak(m, port);
}

void launcher_model_clear_tpak(LauncherModel* m, int port) {
    if (!m || port < 0 || port >= kPorts) return;
    m->cards.tpak_message[port][0] = '\0';
    m->settings.tpak_rom[port][0] = '\0';
    m->settings.tpak_save[port][0] = '\0';
    // Automatic with no ROM means no transfer pak, and a ROM set later can turn it on again.
    m->settings.tpak_enabled[port] = 0;
    lm_inspect_tpak(m, port);
}

void launcher_model_refresh_tpak_files(LauncherModel* m) {
    if (!m || !m->host.tpak_offered || m->host.game_running) return;
    int ports = launcher_model_pak_ports(m);
    for (int port = 0; port < ports; ++port)
        if (counts_as_tpak(m, port)) refresh_readable(m, port);
}

// A file of zero bytes counts as unreadable.
int launcher_model_tpak_file_readable(const char* path) {
    uint64_t size = 0;
    return lm_file_readable(path) && lm_file_size(path, &size) && size > 0;
}

// Returns the lowest port whose transfer pak stops Play, or -1 when none does.
int launcher_model_tpak_blocking_port(const LauncherModel* m) {
    if (!m || !m->host.tpak_offered || m->host.game_running) return -1;
    int ports = launcher_model_pak_ports(m);
    bool library = m->host.pak_service != nullptr;
    for (int port = 0; port < ports; ++port) {
        const VortiqLauncherCSettings& s = m->settings;
        int32_t e = s.tpak_enabled[port];
        // With a pak service, a port switched on but without a ROM is passed over; without one, it
        // is tested like the rest.
        bool active = library ? (rom_set(m, port) && e >= 0) : switch_says_tpak(m, port);
        if (!active) continue;
        if (!m->cards.tpak_rom_readable[port]) return port;
        // An empty save path does not block; a save that is named must be readable.
        if (s.tpak_save[port][0] && !m->cards.tpak_save_readable[port]) return port;
        const LauncherTpakInfo& info = m->cards.tpak_info[port];
        if (m->cards.tpak_info_valid[port] && (info.rom_refused || info.save_refused)) return port;
    }
    return -1;
}
