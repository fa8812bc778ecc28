/*
 * Runs a debug script inside the launcher: commands separated by semicolons drive the window and
 * the model through synthetic SDL events and direct model calls. launcher_debug_init reads the
 * text from the environment, launcher_script_split cuts it up, and launcher_debug_step then runs
 * at most one command per call. What must last between calls lives in the shell's ScriptState and
 * two statics for drawn items and the await command. While a script is active the widgets report
 * what they drew, so commands can name items. A game launch pauses the script, and the next
 * launcher_debug_init resumes it.
 */
#include "launcher/shell/script.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "launcher/api/mod_provider.h"
#include "launcher/api/peripheral.h"
#include "launcher/model/extras.h"
#include "launcher/model/jobs.h"
#include "launcher/model/model.h"
#include "launcher/model/start_from.h"
#include "launcher/shell/shell.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mods.h"
#include "platform/env.h"

namespace {
ScriptState& S() { return shell_state().script; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Sets *rest to the text after the prefix, and leaves it alone when there is no match.
bool starts(const char* s, const char* prefix, const char** rest) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(s, prefix, n) != 0) return false;
    *rest = s + n;
    return true;
}

uint32_t window_id(const LauncherPlatform* p) {
    return p && p->window ? SDL_GetWindowID(p->window) : 0;
}

void push(SDL_Event* e) { SDL_PushEvent(e); }

bool parse_int(const char* s, int* out) {
    char tail = 0;
    return std::sscanf(s, "%d%c", out, &tail) >= 1;
}

// The window commands run in every step; the others need the model.
bool window_command(const char* c) {
    static const char* const prefixes[] = {
        "size:", "click:", "press:", "item:", "await:", "key:", "text:", "wait:", "shot:"};
    for (const char* p : prefixes)
        if (std::strncmp(c, p, std::strlen(p)) == 0) return true;
    return std::strcmp(c, "quit") == 0;
}

void cmd_size(LauncherPlatform* p, const char* a) {
    int w = 0, h = 0;
    if (std::sscanf(a, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || !p || !p->window) return;
    SDL_SetWindowSize(p->window, w, h);
    // Waits for the window system to apply the size, so that the metrics read next belong to the
    // new window.
    SDL_SyncWindow(p->window);
    launcher_platform_refresh_metrics(p);
}

void cmd_click(LauncherPlatform* p, const char* a) {
    float x = 0, y = 0;
    int button = 1;
    // The button is optional and defaults to 1, the left one: "40,25" is a left click and
    // "40,25,3" a right click. Anything outside SDL's 1 to 5 is ignored.
    int n = std::sscanf(a, "%f,%f,%d", &x, &y, &button);
    if (n < 2 || button < 1 || button > 5) return;
    // Dear ImGui's SDL back end reads the real pointer each frame while the window has the
    // keyboard focus, so only then must the pointer go where the click is; otherwise the events
    // alone carry it, and the pointer other windows on the display share stays where it is.
    if (p && p->window && !(SDL_GetWindowFlags(p->window) & SDL_WINDOW_HIDDEN) &&
        SDL_GetKeyboardFocus() == p->window)
        SDL_WarpMouseInWindow(p->window, x, y);
    // The motion event goes first so that the interface knows the position before the button goes
    // down.
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.windowID = window_id(p);
    e.motion.x = x;
    e.motion.y = y;
    push(&e);
    for (bool down : {true, false}) {
        e = SDL_Event{};
        e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        e.button.windowID = window_id(p);
        e.button.button = static_cast<uint8_t>(button);
        e.button.down = down;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(&e);
    }
}

// go_on moves to the next command, end finishes the run, and put_back keeps the same command for
// another try in the next step.
enum class Step { go_on, end, put_back };

// The kit's buttons as the frames drew them, by id.
struct DrawnItem {
    ImVec2 min, max;
    int frame;
    ImGuiID window; // the window that drew it, looked up again when it matters
    bool disabled;
};
// Entries are overwritten but not removed while a script runs, so an old item stays in the map;
// the frame number tells whether it is still on screen.
std::unordered_map<ImGuiID, DrawnItem>& drawn_items() {
    static std::unordered_map<ImGuiID, DrawnItem> items;
    return items;
}
// Reads the current window and the last item's flags from Dear ImGui, so it must be called right
// after the item, while its window is still being built.
void note_drawn_item(ImGuiID id, ImVec2 min, ImVec2 max) {
    drawn_items()[id] = {min, max, ImGui::GetFrameCount(), ImGui::GetCurrentWindow()->ID,
                         (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) != 0};
}

// "<window>/<label>" or "<window>/<id>/.../<label>": the item the label names in that Dear
// ImGui window, under the ids pushed before it, drawn by the last frame; null when there is none.
const DrawnItem* find_drawn_item(const char* ref) {
    // The first slash ends the window name, so a window with a slash in its own name cannot be
    // addressed.
    const char* slash = std::strchr(ref, '/');
    ImGuiWindow* w = slash && ImGui::GetCurrentContext()
                         ? ImGui::FindWindowByName(std::string(ref, slash).c_str())
                         : nullptr;
    if (!w) return nullptr;
    ImGuiID id = w->ID;
    for (const char* part = slash + 1;; part = slash + 1) {
        slash = std::strchr(part, '/');
        // Each part is hashed with the id before it as the seed, the way Dear ImGui builds ids
        // from pushed ids and a label. The last part passes length 0, which makes ImHashStr read
        // to the end of the string.
        id = ImHashStr(part, slash ? static_cast<size_t>(slash - part) : 0, id);
        if (!slash) break;
    }
    const auto it = drawn_items().find(id);
    // The previous frame counts as well, because a step may run before the current frame has drawn
    // the item again.
    if (it == drawn_items().end() || it->second.frame < ImGui::GetFrameCount() - 1) return nullptr;
    return &it->second;
}
const DrawnItem* drawn_item(const char* verb, const char* ref) {
    const DrawnItem* item = find_drawn_item(ref);
    if (!item) std::fprintf(stderr, "[dbg] %s no item %s drawn\n", verb, ref);
    return item;
}

// Whether a click reaches the item: enabled, in a window shown last frame and not under a
// modal popup other than its own.
bool reachable(const DrawnItem& item) {
    ImGuiWindow* w = ImGui::FindWindowByID(item.window);
    // WasActive means the window was shown in the last frame; a window that has closed since the
    // item was noted fails here.
    if (item.disabled || !w || !w->WasActive || w->Hidden) return false;
    ImGuiWindow* modal = ImGui::GetTopMostAndVisiblePopupModal();
    return !modal || ImGui::IsWindowWithinBeginStackOf(w, modal);
}

// A click in the middle of the item; an item not drawn ends the run.
Step cmd_press(LauncherPlatform* p, const char* a) {
    const DrawnItem* item = drawn_item("press:", a);
    if (!item) return Step::end;
    char at[64];
    // Goes through cmd_click's text form without a button, so it is a left click: an item from
    // (10, 20) to (110, 45) gives "60.0,32.5". reachable is not asked, so a covered item passes
    // the click to whatever lies on top.
    std::snprintf(at, sizeof at, "%.1f,%.1f", (item->min.x + item->max.x) / 2,
                  (item->min.y + item->max.y) / 2);
    cmd_click(p, at);
    return Step::go_on;
}

void say_item(const char* ref, const DrawnItem& item) {
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    // Prints left, top, width and height, cut to whole pixels. With a scale of 2, an item from
    // (10, 20) to (110, 45) prints 20 40 200 50.
    std::fprintf(stderr, "[dbg] item %s %d %d %d %d\n", ref, int(item.min.x * scale),
                 int(item.min.y * scale), int((item.max.x - item.min.x) * scale),
                 int((item.max.y - item.min.y) * scale));
}

// The item's rectangle in window pixels, for a test that clicks it by real input.
Step cmd_item(const char* a) {
    const DrawnItem* item = drawn_item("item:", a);
    if (!item) return Step::end;
    say_item(a, *item);
    return Step::go_on;
}

// "item:" once a click reaches the item and it kept its place for a frame, so a real-input
// test acts when the window is ready rather than after a guessed pause; 30 s at most.
struct AwaitState {
    uint64_t since_ms = 0;
    ImVec2 last_min{-1, -1};
};
AwaitState& await_state() {
    static AwaitState a;
    return a;
}
Step cmd_await(const char* a) {
    AwaitState& wait = await_state();
    const DrawnItem* item = find_drawn_item(a);
    const bool ready = item && reachable(*item);
    // The place must match the one stored by the step before, so an item that has just appeared or
    // is still moving waits at least one more step.
    if (ready && item->min.x == wait.last_min.x && item->min.y == wait.last_min.y) {
        say_item(a, *item);
        wait = AwaitState{};
        return Step::go_on;
    }
    // An item that is not ready loses its stored place and must hold still again once it comes
    // back.
    wait.last_min = ready ? item->min : ImVec2(-1, -1);
    // The clock starts at the first unsuccessful check; 0 stands for not started.
    if (!wait.since_ms) wait.since_ms = SDL_GetTicks();
    if (SDL_GetTicks() - wait.since_ms < 30000) return Step::put_back;
    std::fprintf(stderr, "[dbg] await: item %s never ready (%s)\n", a,
                 item ? "out of reach" : "not drawn");
    wait = AwaitState{};
    return Step::end;
}

void cmd_key(LauncherPlatform* p, const char* a) {
    SDL_Keycode key = std::strcmp(a, "escape") == 0 ? SDLK_ESCAPE : SDL_GetKeyFromName(a);
    // An unknown key is reported, but the run goes on with the next command.
    if (key == SDLK_UNKNOWN) {
        std::fprintf(stderr, "[dbg] unknown key: %s\n", a);
        return;
    }
    synth_key(p, key);
}

void cmd_text(LauncherPlatform* p, const char* a) {
    ScriptState& s = S();
    // The SDL event carries just a pointer, and it is read after this function has returned. The
    // text therefore lives in the script state, cut to the size of that buffer.
    std::snprintf(s.text, sizeof s.text, "%s", a);
    SDL_Event e{};
    e.type = SDL_EVENT_TEXT_INPUT;
    e.text.windowID = window_id(p);
    e.text.text = s.text;
    push(&e);
}

void cmd_padbutton(const char* a) {
    int b = -1;
    if (!parse_int(a, &b) || b < 0 || b > 31) return;
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_EVENT_GAMEPAD_BUTTON_DOWN : SDL_EVENT_GAMEPAD_BUTTON_UP;
        // The events name a fixed instance id for the script's own pad, the same one cmd_padaxis
        // uses, so both seem to come from one device.
        e.gbutton.which = kScriptPadInstance;
        e.gbutton.button = static_cast<uint8_t>(b);
        e.gbutton.down = down;
        push(&e);
    }
}

void cmd_padaxis(const char* a) {
    int axis = -1, value = 0;
    // Both numbers are required. Limits are checked before the casts below, which would otherwise
    // wrap: an axis value of 40000 does not fit in 16 bits.
    if (std::sscanf(a, "%d,%d", &axis, &value) != 2 || axis < 0 || axis > 5 || value < -32768 ||
        value > 32767)
        return;
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    e.gaxis.which = kScriptPadInstance;
    e.gaxis.axis = static_cast<uint8_t>(axis);
    e.gaxis.value = static_cast<int16_t>(value);
    push(&e);
}

// The view a script names, or false for a name it may not open.
bool view_named(const char* name, View* out) {
    static const struct {
        const char* name;
        View view;
    } views[] = {{"dashboard", View::dashboard},
                 {"settings", View::settings},
                 {"controller", View::controller},
                 {"netplay", View::netplay},
                 {"mods", View::mods},
                 {"assist_tools", View::assist_tools},
                 {"credits", View::credits},
                 {"lobby", View::lobby},
                 {"netplay_mode", View::netplay_mode},
                 {"custom_content", View::custom_content}};
    // Names must match exactly. The sign-in view is not in the list, so a script cannot open it by
    // name.
    for (const auto& v : views)
        if (std::strcmp(name, v.name) == 0) {
            *out = v.view;
            return true;
        }
    return false;
}

// The selected mod feature through the provider; false without one.
bool selected_feature(LauncherModel* m, VortiqLauncherCModFeature* f) {
    return mod_provider_feature_get(m->host.mod_provider, mods_view_state().selected_feature, f);
}

// "id:rest" with the id under 96 characters.
bool split_id(const char* a, std::string* id, const char** rest) {
    // Splits at the first colon, so the rest may contain more of them: "path:a:b" gives the id
    // "path" and the rest "a:b".
    const char* colon = std::strchr(a, ':');
    if (!colon || colon - a >= 96) return false;
    id->assign(a, colon);
    *rest = colon + 1;
    return true;
}

Step cmd_play(LauncherModel* m) {
    ScriptState& s = S();
    if (s.play_handler && s.play_handler(m)) {
        // A play request that has not yet led to the start of the game is still being prepared.
        // wait_play then holds the script in step until the launch goes through or is refused.
        if (exit_action_of(m) != ExitAction::start_game) s.wait_play = true;
        std::fprintf(stderr, "[dbg] Play requested through the normal button action\n");
        return Step::go_on;
    }
    std::fprintf(stderr, "[dbg] Play refused by the normal launch gate\n");
    return Step::end;
}

Step cmd_netplay(LauncherModel* m, const char* a) {
    ScriptState& s = S();
    // The handler answers 0 for not yet, which repeats the command in the next step, a positive
    // number for done and a negative one for refused. Without a handler the command is refused.
    int r = s.netplay_handler ? s.netplay_handler(m, a) : -1;
    if (r == 0) return Step::put_back;
    if (r > 0) return Step::go_on;
    std::fprintf(stderr, "[dbg] netplay command refused: %s\n", a);
    return Step::end;
}

void cmd_peripheral(LauncherModel* m, const char* a) {
    int row = 0, choice = 0, read_only = 0, used = 0;
    // %n stores how many characters were read and does not count in sscanf's result, so used stays
    // 0 when the third comma is missing. "1,2,0,disc.img" gives used = 6, and the path starts
    // there; it may be empty or hold commas.
    if (std::sscanf(a, "%d,%d,%d,%n", &row, &choice, &read_only, &used) < 3 || used == 0) return;
    const char* path = a + used;
    // The row must exist, since it also indexes the list for the message below. A path over 1,023
    // characters is ignored rather than cut.
    if (row < 0 || row >= m->host.peripheral_count || std::strlen(path) > 1023 ||
        (read_only != 0 && read_only != 1))
        return;
    VortiqLauncherCPeripheralConfig cfg{};
    cfg.kind = choice;
    cfg.read_only = read_only;
    std::snprintf(cfg.image_path, sizeof cfg.image_path, "%s", path);
    if (!launcher_model_set_peripheral(m, row, &cfg))
        std::fprintf(stderr, "[dbg] peripheral: %s\n", m->host.peripheral_list[row].message);
}

void cmd_mod_option(LauncherModel* m, const char* a) {
    std::string option;
    const char* value = nullptr;
    if (!split_id(a, &option, &value)) return;
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    VortiqLauncherCModFeature f{};
    // Needs a provider that can set options and a selected feature; when one is lacking the
    // command does nothing.
    if (!p || !p->option_set || !selected_feature(m, &f)) return;
    if (!p->option_set(p->user_data, f.package_id, f.id, option.c_str(), value))
        std::fprintf(stderr, "Launcher script: mod option rejected: %s\n", option.c_str());
}

void cmd_resource_import(LauncherModel* m, const char* a) {
    std::string resource;
    const char* path = nullptr;
    VortiqLauncherCModFeature f{};
    if (!split_id(a, &resource, &path) || !selected_feature(m, &f)) return;
    launcher_model_import_mod_resource(m, f.package_id, f.id, resource.c_str(), path);
}

// "type|path|text", the argument cut to 1,399 characters: the Custom Content view and the
// import, or nothing without both bars.
void cmd_content_import(LauncherModel* m, const char* a) {
    const std::string arg = std::string(a).substr(0, 1399);
    const size_t first = arg.find('|');
    // Without a first bar the search result is passed on, so the single check below covers both
    // missing bars. Bars after the second belong to the text.
    const size_t second = first == std::string::npos ? first : arg.find('|', first + 1);
    if (second == std::string::npos) return;
    launcher_model_set_view(m, View::custom_content);
    launcher_model_custom_content_import(m, arg.substr(0, first).c_str(),
                                         arg.substr(first + 1, second - first - 1).c_str(),
                                         arg.substr(second + 1).c_str());
}

// The commands that need the model; false when c is none of them.
bool model_command(LauncherModel* m, const char* c, Step* step) {
    const char* a = nullptr;
    int n = 0;
    if (starts(c, "media:", &a)) {
        if (m->host.disc_prepare_fn) launcher_model_start_prepare_disc(m, a);
    } else if (starts(c, "peripheral:", &a)) {
        cmd_peripheral(m, a);
    } else if (starts(c, "dlc:", &a)) {
        launcher_model_import_dlc(m, a);
    } else if (starts(c, "view:", &a)) {
        View v{};
        const bool known = view_named(a, &v);
        // Back on the browse view the lobbies are listed again, as on a fresh visit.
        if (known && v == View::netplay) m->netplay.room_list_requested = 0;
        if (known) launcher_model_set_view(m, v);
    } else if (std::strcmp(c, "play") == 0) {
        *step = cmd_play(m);
    } else if (starts(c, "netplay:", &a)) {
        *step = cmd_netplay(m, a);
    } else if (starts(c, "mod-select:", &a)) {
        if (parse_int(a, &n)) mods_view_state().selected_feature = n;
    } else if (starts(c, "mod-option:", &a)) {
        cmd_mod_option(m, a);
    } else if (starts(c, "resource-import:", &a)) {
        cmd_resource_import(m, a);
    } else if (starts(c, "import-save:", &a)) {
        launcher_model_import_sram(m, a);
    } else if (std::strcmp(c, "wait-ready") == 0) {
        // Comes back in each step while a preparation is running, and passes at once when there is
        // none.
        if (m->jobs.prep_running) *step = Step::put_back;
    } else if (starts(c, "player:", &a)) {
        // Numbers outside the range are moved to the nearest player rather than ignored: -3
        // selects player 0.
        if (parse_int(a, &n))
            m->config_player = n < 0 ? 0 : (n >= kMaxPlayers ? kMaxPlayers - 1 : n);
    } else if (starts(c, "tab:", &a)) {
        if (parse_int(a, &n)) launcher_model_set_player_tab(m, n);
    } else if (starts(c, "disc:", &a)) {
        if (parse_int(a, &n)) launcher_model_select_disc(m, n);
    } else if (starts(c, "cardtab:", &a)) {
        if (parse_int(a, &n)) launcher_model_set_card_tab(m, n);
    } else if (starts(c, "start:", &a)) {
        if (parse_int(a, &n)) launcher_model_select_start(m, n);
    } else if (starts(c, "capbtn:", &a)) {
        if (parse_int(a, &n)) launcher_model_begin_capture(m, n);
    } else if (starts(c, "cappad:", &a)) {
        int slot = 0;
        // The second number is optional: "2" leaves the alternate slot off and "2,1" turns it on.
        // It is written after the capture has been started.
        if (std::sscanf(a, "%d,%d", &n, &slot) >= 1) {
            launcher_model_begin_pad_capture(m, n);
            m->capture.alternate = slot == 1 ? 1 : 0;
        }
    } else if (starts(c, "padbutton:", &a)) {
        cmd_padbutton(a);
    } else if (starts(c, "padaxis:", &a)) {
        cmd_padaxis(a);
    } else if (starts(c, "caphk:", &a)) {
        if (parse_int(a, &n)) launcher_model_begin_hk_capture(m, n);
    } else if (starts(c, "capassist:", &a)) {
        int kind = 0;
        if (std::sscanf(a, "%d,%d", &n, &kind) == 2)
            launcher_model_begin_assist_capture(m, n, kind != 0);
    } else if (starts(c, "content-import:", &a)) {
        cmd_content_import(m, a);
    } else if (std::strcmp(c, "content-submit") == 0) {
        launcher_model_custom_content_review_submit(m);
    } else if (std::strcmp(c, "content-cancel") == 0) {
        launcher_model_custom_content_review_cancel(m);
    } else {
        return false;
    }
    return true;
}

Step run_window_command(LauncherPlatform* p, const char* c) {
    const char* a = nullptr;
    if (starts(c, "size:", &a)) {
        cmd_size(p, a);
    } else if (starts(c, "click:", &a)) {
        cmd_click(p, a);
    } else if (starts(c, "press:", &a)) {
        return cmd_press(p, a);
    } else if (starts(c, "item:", &a)) {
        return cmd_item(a);
    } else if (starts(c, "await:", &a)) {
        return cmd_await(a);
    } else if (starts(c, "key:", &a)) {
        cmd_key(p, a);
    } else if (starts(c, "text:", &a)) {
        cmd_text(p, a);
    } else if (starts(c, "wait:", &a)) {
        int n = 0;
        // "wait:3" makes the next three steps return without running a command; zero or a negative
        // number does not wait.
        if (parse_int(a, &n)) S().wait_frames = n;
    } else if (starts(c, "shot:", &a)) {
        if (p) launcher_capture_png(a, p->pixel_width, p->pixel_height);
    } else if (std::strcmp(c, "quit") == 0) {
        return Step::end;
    }
    return Step::go_on;
}

// One step; true when the run must end.
bool step(LauncherPlatform* p, LauncherModel* m) {
    ScriptState& s = S();
    if (!s.active) return false;
    if (m) {
        // Once the launcher is on its way out, the remaining commands stay where they are, ready
        // for a resumed script.
        if (exit_action_of(m) != ExitAction::keep_running) return false;
        if (s.wait_play) {
            // While the launch is still announced there is nothing to do but wait. If the
            // announcement is gone and the launcher has not begun to exit, the preparation failed
            // and the run ends.
            if (launcher_model_launch_announced(m)) return false;
            s.wait_play = false;
            // The first message that is not empty is reported: the mod message, then the
            // preparation error, then the shell's refusal.
            const char* why = m->jobs.mod_message[0]  ? m->jobs.mod_message
                              : m->jobs.prep_error[0] ? m->jobs.prep_error
                                                      : shell_state().launch_refusal;
            std::fprintf(stderr, "[dbg] Play preparation refused: %s\n", why);
            return true;
        }
    } else if (s.wait_play) {
        return false;
    }
    if (s.wait_frames > 0) {
        --s.wait_frames;
        return false;
    }
    // Running out of commands ends the run as quit does, so a script needs no quit at its end.
    if (s.cmd_index >= s.cmd_count) return true;
    const char* c = s.cmds[s.cmd_index];
    // A model command waits in place: the index has not moved, so it runs once a step has a model.
    if (!m && !window_command(c)) return false;
    // Moved on before the command runs and taken back below for put_back, so a waiting command is
    // read again in the next step.
    ++s.cmd_index;
    Step r = Step::go_on;
    if (window_command(c))
        r = run_window_command(p, c);
    else if (!model_command(m, c, &r))
        std::fprintf(stderr, "[dbg] unknown command: %s\n", c);
    if (r == Step::put_back) --s.cmd_index;
    return r == Step::end;
}
} // namespace

// Copies the text into s->script and cuts it there; the entries of cmds point into that buffer. A
// copied ScriptState would therefore still point at the text of the first one.
int launcher_script_split(const char* text, ScriptState* s) {
    s->cmd_count = 0;
    s->script[0] = '\0';
    if (!text) return 0;
    // snprintf returns the length the whole text would have had, which shows that it was cut.
    if (std::snprintf(s->script, sizeof s->script, "%s", text) > kScriptMaxChars)
        std::fprintf(stderr, "[dbg] script cut after %d characters\n", kScriptMaxChars);
    char* p = s->script;
    while (*p) {
        while (*p == ';') ++p;
        while (is_blank(*p)) ++p;
        if (!*p) break;
        char* end = std::strchr(p, ';');
        // Between two semicolons there may be nothing but blanks, which gives no command: "wait:2;
        // ;quit" yields "wait:2" and "quit". Blanks before a command are dropped, but those after
        // it stay part of it.
        if (*p != ';') {
            // Commands beyond the limit are dropped; the ones already stored still run.
            if (s->cmd_count == kScriptMaxCommands) {
                std::fprintf(stderr, "[dbg] script cut after %d commands\n", kScriptMaxCommands);
                break;
            }
            s->cmds[s->cmd_count++] = p;
        }
        if (!end) break;
        *end = '\0';
        p = end + 1;
    }
    return s->cmd_count;
}

void launcher_debug_init_script(const char* text) {
    ScriptState& s = S();
    // The handlers are installed separately from the script, so they are saved across the reset.
    LauncherPlayHandler play = s.play_handler;
    LauncherNetplayHandler netplay = s.netplay_handler;
    s = ScriptState{};
    s.play_handler = play;
    s.netplay_handler = netplay;
    drawn_items().clear();
    await_state() = AwaitState{};
    // The widgets' callback is off unless a script with at least one command turns it on below, so
    // nothing is recorded in normal use.
    widgets_set_item_note(nullptr);
    if (!text || !*text) return;
    if (launcher_script_split(text, &s) > 0) {
        s.active = true;
        widgets_set_item_note(note_drawn_item);
        std::fprintf(stderr, "[dbg] script: %d commands\n", s.cmd_count);
    }
}

void launcher_debug_init() {
    ScriptState& s = S();
    // After a game the script goes on where it stopped, with its index and recorded items intact,
    // instead of being read again from the start. The flag is used up here, so a later call
    // without another launch starts afresh.
    if (s.resume_after_launch) {
        s.resume_after_launch = false;
        return;
    }
    std::string text;
    launcher_debug_init_script(plat_env_get("VEZ_SCRIPT", &text) ? text.c_str() : nullptr);
}

void launcher_debug_set_play_handler(LauncherPlayHandler fn) { S().play_handler = fn; }
void launcher_debug_set_netplay_handler(LauncherNetplayHandler fn) { S().netplay_handler = fn; }
bool launcher_debug_active() { return S().active; }

// Marks an active script to survive the next launcher_debug_init, and drops wait_play because the
// launch it waited for has happened.
void launcher_debug_note_launch() {
    ScriptState& s = S();
    if (!s.active) return;
    s.wait_play = false;
    s.resume_after_launch = true;
}

void launcher_debug_step(LauncherPlatform* platform, LauncherModel* model) {
    if (!model) return;
    if (step(platform, model)) {
        // The end of the script, whether finished or refused, closes the launcher too.
        set_exit_action(model, ExitAction::quit);
        return;
    }
    ScriptState& s = S();
    if (s.active && exit_action_of(model) == ExitAction::start_game) {
        // The game is starting, so a wait for that start has been met; left in place, it would
        // wait for a second start after the script resumes.
        if (s.cmd_index < s.cmd_count &&
            std::strcmp(s.cmds[s.cmd_index], "netplay:wait-start") == 0)
            ++s.cmd_index;
        s.wait_play = false;
        s.resume_after_launch = true;
    }
}

// There is no model to carry the exit action here, so the caller must act on a true result itself.
bool launcher_debug_step_pending(LauncherPlatform* platform) { return step(platform, nullptr); }

void synth_key(LauncherPlatform* platform, SDL_Keycode key) {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        e.key.windowID = window_id(platform);
        e.key.key = key;
        // The scancode is derived from the key under the current layout, so code that reads either
        // field sees the same key.
        e.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
        e.key.down = down;
        push(&e);
    }
}
