// The lobby browser's decisions: the network settings file, the list request and the texts of a
// lobby row.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/fs.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {
// Keeps the network settings in a small key=value file, asks the host for the lobby list and
// builds the texts of a lobby row. Loading copies the file's values into the model and the shared
// netplay state, then passes the server address to the host; saving writes the file from those
// same fields. The list request depends on the browse mode and is held back by
// room_list_requested. The row texts are worked out from the lobby record alone.
bool starts_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// With a null or empty folder the result is a relative path, resolved against the working
// directory.
std::filesystem::path settings_folder(const char* folder) {
    std::filesystem::path base = folder && *folder ? plat_path(folder) : std::filesystem::path();
    return base / kNpNetworkSettingsFolder / kNpNetworkSettingsSub;
}
} // namespace

std::string np_network_settings_path(const char* folder) {
    return plat_path_utf8(settings_folder(folder) / kNpNetworkSettingsName);
}

// Lines without '=', unknown keys and empty values are skipped, so the matching field keeps its
// default. If a key appears twice, the later non-empty value wins.
NpNetworkSettings np_parse_network_settings(const std::string& text) {
    NpNetworkSettings out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // At most 319 bytes of a line are kept. The rest is dropped, not read as another line,
        // because `at` moves past the real line end.
        std::string line = text.substr(at, std::min<size_t>(end - at, 319));
        at = end + 1;
        // Cuts the line at its first carriage return, so files with CRLF line ends give the same
        // values.
        if (size_t cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
        // Splitting at the first '=' keeps later ones in the value: "lobby_url=a?b=c" yields
        // "a?b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (value.empty()) continue;
        if (key == "lobby_url") out.lobby_url = value;
        if (key == "preferred_ip") out.preferred_ip = value;
        if (key == "preferred_port") out.preferred_port = value;
    }
    return out;
}

std::string np_network_settings_text(const LauncherModel* m) {
    const NetplayState& s = np_state();
    // Values come partly from the host: one with a line break would add lines, so it is left
    // out (an empty value, which the reader skips).
    auto line = [](const char* key, const char* value) {
        const bool broken = std::strpbrk(value, "\r\n") != nullptr;
        return std::string(key) + "=" + (broken ? "" : value) + "\n";
    };
    return line("lobby_url", m->netplay.server) +
           line("preferred_ip", s.preferred_ip[0] ? s.preferred_ip : m->netplay.host_address) +
           line("preferred_port", m->netplay.host_port);
}

void np_load_network_settings(LauncherModel* m, const char* folder) {
    NetplayState& s = np_state();
    if (!m || s.network_settings_loaded) return;
    // Set before the read, so a missing or unreadable file is not tried again on later calls.
    s.network_settings_loaded = 1;
    std::string text;
    if (plat_file_read_all(settings_folder(folder) / kNpNetworkSettingsName, &text, 1 << 16)) {
        const NpNetworkSettings f = np_parse_network_settings(text);
        if (!f.lobby_url.empty()) plat_text_copy(m->netplay.server, f.lobby_url.c_str());
        if (!f.preferred_ip.empty()) {
            plat_text_copy(m->netplay.host_address, f.preferred_ip.c_str());
            plat_text_copy(s.preferred_ip, f.preferred_ip.c_str());
        }
        if (!f.preferred_port.empty())
            plat_text_copy(m->netplay.host_port, f.preferred_port.c_str());
    }
    // Runs whether or not a file was read, so the host also learns a server address that was
    // already in the model.
    if (const VortiqLauncherCNetplayCallbacks* np = np_table(m)) {
        if (np->set_server_url && m->netplay.server[0])
            np->set_server_url(np->user_data, m->netplay.server);
        if (np->network_option_b) np->network_option_b(np->user_data, 1);
        if (np->network_option_a) np->network_option_a(np->user_data, 1);
    }
    np_refresh_host_ip(m);
}

// Uses the create_directories overload that reports through `ec` instead of throwing. That code is
// not looked at; the result is the one from the file write.
bool np_save_network_settings(const LauncherModel* m, const char* folder) {
    if (!m) return false;
    const std::filesystem::path dir = settings_folder(folder);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string why;
    return plat_file_write_atomic(plat_path_utf8(dir / kNpNetworkSettingsName),
                                  np_network_settings_text(m), &why);
}

void np_browse_request_list(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    // Keeps a caller that runs repeatedly from sending the request again while the flag is set.
    if (!np || m->netplay.room_list_requested) return;
    if (np_state().browse_mode == kBrowseOnline) {
        np_connect_and_list(m);
    } else {
        // The mode is set before the refresh, so the host refreshes for LAN.
        if (np->set_browse_mode) np->set_browse_mode(np->user_data, kBrowseLan);
        if (np->refresh_lobbies) np->refresh_lobbies(np->user_data);
        m->netplay.room_list_requested = 1;
        np_set_status("");
    }
    // The selection is an index into the list, so it must not carry over to a new one.
    m->netplay.lobby_selected = -1;
}

void np_browse_connection_status(const LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    NetplayState& s = np_state();
    const bool connected = np->connected && np->connected(np->user_data) != 0;
    const bool connecting = np->connecting && np->connecting(np->user_data) != 0;
    // Just a status that starts with "Connecting" is replaced; other messages stay as they are.
    if (!starts_with(s.status, "Connecting")) return;
    if (connected)
        np_set_status("");
    else if (!connecting && m->netplay.room_list_requested)
        np_set_status("Could not reach lobby server.");
}

// The panel needs the online mode, both player callbacks and a width of at least 880; exactly 880
// is enough.
bool np_online_panel_laid_out(const LauncherModel* m, float available_width) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    return np && np_state().browse_mode == kBrowseOnline && np->online_player_count &&
           np->online_player_get && available_width >= 880;
}

std::string np_lobby_title(const VortiqLauncherCNetplayLobby& lobby) {
    // strnlen stops at the array's end, so a name that fills it without a terminator is still read
    // within bounds.
    std::string name(lobby.name, strnlen(lobby.name, sizeof lobby.name));
    if (name.empty()) name = "Unnamed lobby";
    const char* suffix = lobby.kind == 1 ? (lobby.locked ? "  [DEV-Uded] [locked]" : "  [DEV-Uded]")
                                         : (lobby.locked ? "  [locked]" : "");
    std::string out = name + suffix;
    if (out.size() > 95) {
        size_t n = 95;
        while (n > 0 && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80) --n;
        out.resize(n);
    }
    return out;
}

std::string np_lobby_players(const VortiqLauncherCNetplayLobby& lobby) {
    return std::to_string(lobby.players) + "/" + std::to_string(lobby.max_players);
}

// Says "No" when spectators are not allowed or the limit is zero or less; otherwise 0 of 4 reads
// "0/4".
std::string np_lobby_spectators(const VortiqLauncherCNetplayLobby& lobby) {
    if (!lobby.spectators_allowed || lobby.spectator_max <= 0) return "No";
    return std::to_string(lobby.spectator_count) + "/" + std::to_string(lobby.spectator_max);
}

// A negative value means there is no measurement and gives a dash. An estimate of 42 reads "~42
// ms", a measured one "42 ms".
std::string np_lobby_latency(const VortiqLauncherCNetplayLobby& lobby) {
    if (lobby.latency_ms < 0) return "—";
    const std::string ms = std::to_string(lobby.latency_ms) + " ms";
    return lobby.latency_estimated ? "~" + ms : ms;
}

// Takes the first two characters and ignores what follows, so "usa" gives "US". A shorter string
// fails at its terminator before anything beyond it is read, and `out` is left unwritten on
// failure.
bool np_country_letters(const char* code, char out[3]) {
    if (!code) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(code[0]) || !letter(code[1])) return false;
    // Clearing bit 0x20 turns an ASCII lowercase letter into uppercase, 'd' (0x64) into 'D'
    // (0x44), and leaves uppercase alone. The letter check above makes this valid.
    out[0] = static_cast<char>(code[0] & ~0x20);
    out[1] = static_cast<char>(code[1] & ~0x20);
    out[2] = '\0';
    return true;
}
