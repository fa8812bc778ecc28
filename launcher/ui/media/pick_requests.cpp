// ui_pick: a request goes to the desktop's own dialog when one can run, else (or when it fails)
// to the in-window browser. Desktop dialogs answer asynchronously, so the request waits here
// until the shell hands over the answer on the interface thread; at most one waits at a time.
#include <optional>
#include <utility>

#include "launcher/ui/media/media.h"

namespace {
int no_desktop() { return 0; }
int no_begin(int, const char*, const std::vector<std::string>&, const char*, const char*) {
    return -1;
}
PathKind nothing_there(const std::string&) { return PathKind::missing; }
bool no_env(const char*, std::string*) { return false; }
std::string no_dir() { return std::string(); }
const FolderListing* empty_listing(const std::string&, int, const std::vector<std::string>&) {
    static const FolderListing empty{{}, true, false, false};
    return &empty;
}
std::string no_root() { return std::string(); }
std::vector<std::string> no_art(const std::string&, const std::string&) { return {}; }
LauncherTexture no_texture(const char*) { return LauncherTexture{}; }
void no_free(LauncherTexture* t) {
    if (t) *t = LauncherTexture{};
}
LauncherTexture no_boxart() { return LauncherTexture{}; }
void no_clipboard(const char*) {}
int no_cover() { return 0; }
int no_cover_start(const char*, const char* const*, int, const char*) { return 0; }
void no_cover_show(const LauncherModel*) {}

const MediaServices kInert = {no_desktop,    no_begin,      nothing_there, no_env,         no_dir,
                              empty_listing, no_root,       no_art,        no_texture,     no_free,
                              no_boxart,     no_clipboard,  no_cover,      no_cover_start, no_cover,
                              no_cover,      no_cover_show, nullptr};

struct PickState {
    MediaServices services = kInert;
    std::optional<PickRequest> desktop_pending;
    bool desktop_failed = false; // the last desktop dialog could not run
};
PickState& P() {
    static PickState s;
    return s;
}
} // namespace

void media_set_services(const MediaServices* services) {
    P().services = services ? *services : kInert;
    // A record with gaps keeps the inert member for each one it leaves out.
    MediaServices& s = P().services;
    if (!s.desktop_available) s.desktop_available = no_desktop;
    if (!s.desktop_begin) s.desktop_begin = no_begin;
    if (!s.path_kind) s.path_kind = nothing_there;
    if (!s.env) s.env = no_env;
    if (!s.current_dir) s.current_dir = no_dir;
    if (!s.listing) s.listing = empty_listing;
    if (!s.artwork_root) s.artwork_root = no_root;
    if (!s.artwork_scan) s.artwork_scan = no_art;
    if (!s.texture_load) s.texture_load = no_texture;
    if (!s.texture_free) s.texture_free = no_free;
    if (!s.boxart) s.boxart = no_boxart;
    if (!s.set_clipboard) s.set_clipboard = no_clipboard;
    if (!s.cover_tool_available) s.cover_tool_available = no_cover;
    if (!s.cover_job_start) s.cover_job_start = no_cover_start;
    if (!s.cover_job_poll) s.cover_job_poll = no_cover;
    if (!s.cover_job_take_finished) s.cover_job_take_finished = no_cover;
    if (!s.cover_show) s.cover_show = no_cover_show;
}

const MediaServices& media_services() { return P().services; }

void ui_pick(LauncherModel* model, PickRequest request) {
    PickState& st = P();
    if (!st.services.desktop_available()) {
        open_builtin_picker(model, std::move(request));
        return;
    }
    if (request.mode < kPickOpen || request.mode > kPickFolder) {
        P().desktop_failed = true;
        open_builtin_picker(model, std::move(request));
        return;
    }
    // The folder dialog alone opens at the start path; the file dialogs open where the desktop
    // puts them.
    const char* start = request.mode == kPickFolder && !request.start_path.empty()
                            ? request.start_path.c_str()
                            : nullptr;
    int r = st.services.desktop_begin(
        request.mode, request.title.empty() ? nullptr : request.title.c_str(), request.patterns,
        request.filter_label.empty() ? nullptr : request.filter_label.c_str(), start);
    if (r == 1) {
        st.desktop_pending = std::move(request);
        return;
    }
    // A dialog already on screen keeps the player's attention; a second button press while it
    // is open is dropped rather than queued behind it.
    if (r == 0) return;
    P().desktop_failed = true;
    open_builtin_picker(model, std::move(request));
}

void ui_pick_desktop_answer(LauncherModel* model, int result, const char* path) {
    PickState& st = P();
    if (!st.desktop_pending) return;
    PickRequest request = std::move(*st.desktop_pending);
    st.desktop_pending.reset();
    if (result == 1 || result == 0) {
        // The desktop dialog ran after all: an earlier failure no longer stands.
        P().desktop_failed = false;
        // The path lives in the shell's answer until this returns; a callback that starts a new
        // request must copy it first, as with any completion.
        if (request.on_done) request.on_done(result == 1 ? path : nullptr);
        return;
    }
    P().desktop_failed = true;
    open_builtin_picker(model, std::move(request));
}

bool ui_pick_desktop_pending() { return P().desktop_pending.has_value(); }

bool ui_pick_desktop_failed() { return P().desktop_failed; }

void ui_pick_set_desktop_failed(bool failed) { P().desktop_failed = failed; }

void ui_pick_teardown() {
    P().desktop_pending.reset();
    builtin_picker() = BuiltinPickerState{};
}

namespace {
void pick_with(LauncherModel* model, int mode, const char* title, std::vector<std::string> patterns,
               const char* filter_label, std::function<void(const char*)> on_done,
               const char* default_ext = nullptr) {
    PickRequest r;
    r.default_ext = default_ext ? default_ext : "";
    r.mode = mode;
    r.title = title ? title : "";
    r.patterns = std::move(patterns);
    r.filter_label = filter_label ? filter_label : "";
    r.on_done = std::move(on_done);
    ui_pick(model, std::move(r));
}
} // namespace

void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_label, std::function<void(const char*)> on_done) {
    pick_with(model, kPickOpen, title, std::move(patterns), filter_label, std::move(on_done));
}

void ui_pick_save_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                       const char* filter_label, std::function<void(const char*)> on_done,
                       const char* default_ext) {
    pick_with(model, kPickSave, title, std::move(patterns), filter_label, std::move(on_done),
              default_ext);
}

void ui_pick_folder(LauncherModel* model, const char* title,
                    std::function<void(const char*)> on_done) {
    pick_with(model, kPickFolder, title, {}, nullptr, std::move(on_done));
}
