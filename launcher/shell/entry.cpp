// vortiq_launcher_run_window: the host's one call into the launcher library. Opens the window,
// builds the model and the theme, runs the frame loop and hands the result back; the netplay
// hand-off settles a negotiated match without a window.
#include <SDL3/SDL_timer.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "launcher/api/launcher.h"
#include "launcher/api/mod_provider.h"
#include "launcher/api/netplay.h"
#include "launcher/input/bindings.h"
#include "launcher/model/model.h"
#include "launcher/shell/assets.h"
#include "launcher/services/boot_timing.h"
#include "launcher/shell/pickers.h"
#include "launcher/services/settings_store.h"
#include "launcher/shell/shell.h"
#include "platform/env.h"
#include "platform/fs.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

// One state for the whole process, so the path of a rebuilt program outlives the window run and
// can still be fetched by vortiq_launcher_relaunch_exe.
ShellState& shell_state() {
    static ShellState s;
    return s;
}

namespace {
constexpr uint64_t kMaxLaunchRecord = 4u * 1024 * 1024;
// Counts the terminator, so the longest accepted record path has 1,023 bytes.
constexpr size_t kRecordPathBytes = 1024;
constexpr const char* kWindowIni = "launcher-window.ini";

bool in_dimension_range(int v) { return v >= kLauncherMinDimension && v <= kLauncherMaxDimension; }

void copy_text(char* out, size_t size, const char* text) { plat_text_copy(out, size, text); }

// The answer file of the hand-off: {"ok":true} or {"ok":false,"why":"..."} with the text
// escaped so any reader of JSON takes it.
std::string handoff_answer(bool ok, const std::string& why) {
    if (ok) return "{\"ok\":true}\n";
    std::string out = "{\"ok\":false,\"why\":\"";
    // The unsigned type matters: as signed chars, UTF-8 bytes above 127 would be negative and turn
    // into spaces. Control characters do become spaces, and a"b comes out as a\"b.
    for (unsigned char c : why) {
        if (c < 32) c = ' ';
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<char>(c);
    }
    out += "\"}\n";
    return out;
}

// The session number opens the host's part of the match record.
uint32_t handoff_session(const VortiqLauncherCNetplayMatch& m) {
    uint32_t session = 0;
    // Copied bytewise, because the host's data is raw bytes with no promise of alignment. The
    // number is used only for the log line.
    std::memcpy(&session, m.host_data, sizeof session);
    return session;
}

// The arguments of vortiq_launcher_run_window that the hand-off needs. The pointers are borrowed
// from the host and some may be null.
struct Handoff {
    const VortiqLauncherCConfig* config;
    VortiqLauncherCSettings* settings;
    const char* game_path;
    char* out_path;
    size_t out_size;
};

// Reads the launch record whole; false with the reason in *why.
bool read_launch_record(const std::string& path, std::string* text, std::string* why) {
    std::filesystem::path p;
    std::error_code ec;
    if (!plat_path_checked(path, &p) || !std::filesystem::is_regular_file(p, ec)) {
        *why = "cannot read the launch record " + path;
        return false;
    }
    uint64_t size = std::filesystem::file_size(p, ec);
    if (ec) {
        *why = "cannot read the launch record " + path;
        return false;
    }
    // Checked before the buffer is sized, so a huge file is refused without allocating memory for
    // it.
    if (size < 1 || size > kMaxLaunchRecord) {
        *why = "the launch record " + path + " is empty or too large";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    text->resize(static_cast<size_t>(size));
    // Binary mode keeps the byte count equal to the file size, and a file that became shorter
    // since it was measured fails here instead of yielding half a record.
    if (!in || !in.read(text->data(), static_cast<std::streamsize>(size))) {
        *why = "cannot read the launch record " + path;
        return false;
    }
    return true;
}

// Takes the steps in an order that leaves the host's records untouched on failure: checks first,
// then reading, acceptance and the match, then the mods. The settings and the path buffer are
// written only at the end.
bool settle_handoff(const Handoff& h, const std::string& record_path, std::string* why) {
    const VortiqLauncherCNetplayCallbacks* np = h.config ? h.config->netplay_callbacks : nullptr;
    // These two callbacks are required. match_consume, last_error_code and the mod provider are
    // optional and are tested where they are used.
    if (!np || !np->accept_launch_record || !np->match_take) {
        *why =
            "this build of the game cannot start a match it did not negotiate itself; update "
            "the game";
        return false;
    }
    if (!h.settings) {
        *why = "the host passed no settings record for the match";
        return false;
    }
    if (record_path.size() >= kRecordPathBytes) {
        *why = "the launch record path is too long";
        return false;
    }
    // As on the normal road: a cut path would name another file.
    if (h.out_path && h.out_size > 0 && h.game_path && std::strlen(h.game_path) >= h.out_size) {
        *why = "the game path does not fit the host's buffer";
        return false;
    }
    std::string record;
    if (!read_launch_record(record_path, &record, why)) return false;
    char message[512] = {};
    // Zero means accepted. The last byte is set to NUL before the message is read, so a callback
    // that fills the whole buffer still leaves a terminated text.
    if (np->accept_launch_record(np->user_data, record.c_str(), message, sizeof message) != 0) {
        message[sizeof message - 1] = '\0';
        *why = message[0] ? message : "the game refused the launch record";
        return false;
    }
    VortiqLauncherCNetplayMatch match{};
    if (!np->match_take(np->user_data, &match) || !match.enabled) {
        const char* err = np->last_error_code ? np->last_error_code(np->user_data) : nullptr;
        *why = "the game could not settle the match";
        if (err && *err) *why += std::string(": ") + err;
        return false;
    }
    // Comes before match_consume, so a failure with the mods returns while the match has not yet
    // been consumed.
    const VortiqLauncherCModProvider* mods = h.config->mod_provider;
    if (mods && mods->match_commit &&
        !mods->match_commit(mods->user_data, h.game_path ? h.game_path : "")) {
        *why = "the game's mods could not be cleared for the match";
        return false;
    }
    if (np->match_consume) np->match_consume(np->user_data);
    // The settings carry the match as plain bytes; the assertion stops the build if the two sizes
    // ever differ, which would make the copy below overrun or fall short.
    static_assert(sizeof match == sizeof h.settings->netplay_launch);
    std::memcpy(h.settings->netplay_launch, &match, sizeof match);
    copy_text(h.out_path, h.out_size, h.game_path ? h.game_path : "");
    std::fprintf(stderr, "netplay handoff: %s -> session %u, slot %d\n", record_path.c_str(),
                 handoff_session(match), match.local_slot);
    return true;
}

int32_t run_handoff(const Handoff& h, const std::string& record_path) {
    // Cleared before anything can fail, so a later call in this process opens the window instead
    // of repeating the hand-off.
    plat_env_set("VORTIQ_NETPLAY_LAUNCH", nullptr);
    std::string why;
    bool ok = settle_handoff(h, record_path, &why);
    if (!ok) {
        if (why.size() > 511) why.resize(511);
        std::fprintf(stderr, "netplay handoff: %s\n", why.c_str());
    }
    // Written for success and failure alike, next to the record: match.json gets
    // match.json.status. A failed write does not change the result.
    plat_file_write_atomic(record_path + ".status", handoff_answer(ok, why), nullptr);
    return ok ? VORTIQ_LAUNCHER_RESULT_LAUNCH : VORTIQ_LAUNCHER_RESULT_CLOSED;
}

// Fills the host's buffer with the chosen path; false when it does not fit, since a cut path
// would name another file.
bool hand_back_path(LauncherModel* m, const char* game_path, char* out, size_t size) {
    // A host that gave no buffer does not want the path, so this is no reason to hold back the
    // start.
    if (!out || size == 0) return true;
    // The model's choice comes first, then the path the host passed in, then an empty text. A
    // buffer of 10 bytes takes at most 9 characters.
    const char* chosen = launcher_model_effective_rom_path(m);
    if (!chosen || !*chosen) chosen = game_path ? game_path : "";
    if (std::strlen(chosen) >= size) {
        std::fprintf(stderr,
                     "[launcher] the chosen game path does not fit the host's buffer; "
                     "nothing is started\n");
        return false;
    }
    copy_text(out, size, chosen);
    return true;
}

bool picker_selftest_ran() { return launcher_file_picker_selftest(); }

} // namespace

// Decides the result, whether settings are committed and whether a game path is handed back. A
// host's exit request outranks the action: action 1 with a request gives ENDED and commits
// nothing. Actions other than 1 and 3 commit the settings but return no path.
LauncherEntryEnd launcher_entry_end(int action, bool exit_request) {
    if (exit_request) return {VORTIQ_LAUNCHER_RESULT_ENDED, false, false};
    if (action == 1) return {VORTIQ_LAUNCHER_RESULT_LAUNCH, true, true};
    if (action == 3) return {VORTIQ_LAUNCHER_RESULT_REBUILT, true, true};
    return {VORTIQ_LAUNCHER_RESULT_CLOSED, true, false};
}

uint8_t launcher_entry_settings_store_flag(const VortiqLauncherCConfig* config) {
    return launcher_settings_supported(config) ? 1 : 0;
}
// Returns 0 for anything unusable, so callers need no separate error value. Trailing blanks and
// line ends are accepted, so "1280\r\n" reads as 1280 while "1280px" gives 0.
unsigned launcher_window_dimension(const char* text) {
    if (!text) return 0;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old value would otherwise look like
    // a failure.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text) return 0;
    for (const char* p = end; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return 0;
    if (v < kLauncherMinDimension || v > kLauncherMaxDimension) return 0;
    return static_cast<unsigned>(v);
}

std::string launcher_window_ini_path(const char* config_path) {
    if (!config_path || !*config_path) return "";
    const char* slash = std::strrchr(config_path, '/');
    const char* back = std::strrchr(config_path, '\\');
    // Whichever separator comes last wins, so mixed paths work. Both "cfg/" and "cfg/a.ini" lead
    // to cfg/launcher-window.ini, and a path without a separator leads to the bare file name.
    const char* sep = (back && (!slash || back > slash)) ? back : slash;
    std::string folder = sep ? std::string(config_path, sep + 1) : std::string();
    // The limit of 1,024 includes the terminator. The file name takes 19 characters, which leaves
    // 1,004 for the folder.
    if (folder.size() + std::strlen(kWindowIni) + 1 > 1024) return "";
    return folder + kWindowIni;
}

// Lines that do not start with one of the two keys are skipped, and a repeated key replaces the
// earlier value. The size is used only as a pair: one missing or invalid number brings back both
// defaults.
LauncherSize launcher_window_ini_parse(const char* text) {
    unsigned w = 0, h = 0;
    const char* p = text ? text : "";
    while (*p) {
        const char* eol = std::strchr(p, '\n');
        // Includes the line end, so the next round starts on the following line;
        // launcher_window_dimension tolerates it after the number.
        size_t n = eol ? static_cast<size_t>(eol - p + 1) : std::strlen(p);
        std::string line(p, n);
        if (line.rfind("logical_width=", 0) == 0)
            w = launcher_window_dimension(line.c_str() + 14);
        else if (line.rfind("logical_height=", 0) == 0)
            h = launcher_window_dimension(line.c_str() + 15);
        p += n;
    }
    if (!w || !h) return {kLauncherDefaultWidth, kLauncherDefaultHeight};
    return {static_cast<int>(w), static_cast<int>(h)};
}

LauncherSize launcher_window_ini_read(const std::string& path) {
    std::string text;
    std::filesystem::path p;
    if (path.empty() || !plat_path_checked(path, &p) || !plat_file_read_within(p, &text, 65536))
        return {kLauncherDefaultWidth, kLauncherDefaultHeight};
    return launcher_window_ini_parse(text.c_str());
}

bool launcher_window_ini_write(const std::string& path, int width, int height) {
    // Values that launcher_window_dimension would reject on reading are not written, so the file
    // on disk keeps its last usable size.
    if (path.empty() || !in_dimension_range(width) || !in_dimension_range(height)) return false;
    char text[160];
    std::snprintf(
        text, sizeof text,
        "# Launcher dimensions in logical UI units.\nlogical_width=%d\nlogical_height=%d\n", width,
        height);
    return plat_file_write_atomic(path, text, nullptr);
}

extern "C" int32_t vortiq_launcher_run_window(const char* title, VortiqLauncherCSettings* settings,
                                              const VortiqLauncherCConfig* config,
                                              const char* launcher_dir,
                                              const char* initial_game_path, char* chosen_path,
                                              size_t chosen_path_size) {
    ShellState& st = shell_state();
    // Otherwise a run that fails early would still offer the program built by an earlier one.
    st.last_relaunch_exe[0] = '\0';
    if (picker_selftest_ran()) return VORTIQ_LAUNCHER_RESULT_UNAVAILABLE;
    std::string record_path;
    // Tested before the settings record, because the hand-off reports a missing record itself
    // through its status file.
    if (plat_env_get("VORTIQ_NETPLAY_LAUNCH", &record_path) && !record_path.empty())
        return run_handoff({config, settings, initial_game_path, chosen_path, chosen_path_size},
                           record_path);
    if (!settings) {
        std::fprintf(stderr, "[launcher] the host passed no settings record\n");
        return VORTIQ_LAUNCHER_RESULT_UNAVAILABLE;
    }
    launcher_boot_timing_mark("vui:run_window:enter");

    const std::string ini = launcher_window_ini_path(config ? config->config_dir : nullptr);
    LauncherSize size = ini.empty() ? LauncherSize{kLauncherDefaultWidth, kLauncherDefaultHeight}
                                    : launcher_window_ini_read(ini);
    LauncherPlatform platform{};
    if (!launcher_platform_open(&platform, title ? title : "Launcher", size.width, size.height))
        return VORTIQ_LAUNCHER_RESULT_UNAVAILABLE;

    // The model is a large plain record: on the heap, living exactly as long as this call.
    auto model = std::make_unique<LauncherModel>();
    launcher_platform_set_icon(&platform, config ? config->icon : nullptr);
    // The settings store loads into a copy: a run that ends with result 4 leaves the caller's
    // record exactly as it was.
    VortiqLauncherCSettings loaded = *settings;
    // With the game running, the record the host passed is used as it is, without reading the
    // store.
    if (config && !config->game_running) launcher_settings_load(&loaded, config);
    launcher_model_init(model.get(), &loaded, config, initial_game_path);
    model->settings_store = launcher_entry_settings_store_flag(config);
    launcher_binds_load(model.get(), config ? config->config_dir : nullptr,
                        config ? config->binds_path : nullptr);
    // Taken after settings and bindings are loaded and before the frame loop, so
    // launcher_settings_save receives the state before and after the user's changes.
    const VortiqLauncherCSettings snapshot = model->settings;
    launcher_boot_timing_mark("vui:model+binds_ready");

    // Loaded before the theme is built below, and skipped when a previous call already did it.
    if (!launcher_theme_game_overrides_loaded() && launcher_dir) {
        char assets[4096];
        if (launcher_assets_dir_resolve(launcher_dir, assets, sizeof assets)) {
            std::string file = std::string(assets) + "/theme_game.ini";
            launcher_theme_load_game_overrides(file.c_str());
        }
    }
    LauncherTheme theme = launcher_theme_for_game(config ? config->console_id : nullptr);

    launcher_backend_set_assets_directory(launcher_dir);
    int action = launcher_backend_run(&platform, model.get(), &theme);
    // Cleared at once, since launcher_dir belongs to the caller and is only meant for this run.
    launcher_backend_set_assets_directory(nullptr);
    // A DLC import may outlive the frame loop, which waited only for the other jobs.
    while (model->jobs.dlc_busy) {
        // The loop ends only when the busy flag drops, so the job is polled here now that no
        // frames do it. The model must stay alive until then; the short delay keeps the wait from
        // spinning.
        launcher_model_poll_prepare_disc(model.get());
        if (model->jobs.dlc_busy) SDL_Delay(10);
    }

    // The record itself stays allocated, and its settings, exit request and built program path are
    // still read below, so they must survive the release.
    launcher_model_release(model.get());
    // Saved for every ending, even an exit request, and before the platform that holds the size is
    // closed.
    if (!ini.empty())
        launcher_window_ini_write(ini, platform.logical_width, platform.logical_height);
    launcher_platform_close(&platform);
    launcher_boot_timing_mark("vui:platform_closed");

    // A host that asked to end keeps its record as it was: nothing committed, nothing saved.
    const LauncherEntryEnd end = launcher_entry_end(action, model->exit_request != 0);
    if (!end.commit) return end.result;
    launcher_model_commit(model.get(), settings);
    launcher_settings_save(&model->settings, &snapshot, config);
    if (end.hand_back) {
        if (!hand_back_path(model.get(), initial_game_path, chosen_path, chosen_path_size)) {
            // The settings are already committed and saved here; only the start is called off.
            // Zeroing the match record keeps a host from finding a match next to a CLOSED result.
            std::memset(settings->netplay_launch, 0, sizeof settings->netplay_launch);
            return VORTIQ_LAUNCHER_RESULT_CLOSED;
        }
        if (end.result == VORTIQ_LAUNCHER_RESULT_REBUILT)
            copy_text(st.last_relaunch_exe, sizeof st.last_relaunch_exe,
                      model->jobs.built_program_path);
        return end.result;
    }
    // Must follow the commit, which writes into the same record: a run that starts nothing hands
    // back no match.
    std::memset(settings->netplay_launch, 0, sizeof settings->netplay_launch);
    return end.result;
}

// Gives 1 and the path only after a run that ended as REBUILT with a known program path, otherwise
// 0. The stored path is not used up, so repeated calls give the same answer until the next run
// clears it.
extern "C" int vortiq_launcher_relaunch_exe(char* buf, size_t size) {
    const char* exe = shell_state().last_relaunch_exe;
    if (!buf || size == 0 || !*exe) return 0;
    copy_text(buf, size, exe);
    return 1;
}

extern "C" void vortiq_launcher_set_preserve_sdl(int preserve) {
    // The sense is reversed on the way: preserve 0 lets the platform quit SDL, and any other value
    // keeps SDL alive.
    launcher_platform_set_quit_sdl(preserve == 0);
}

extern "C" void vortiq_launcher_set_window_hidden(int hidden) {
    launcher_platform_set_hidden_window(hidden != 0);
}
