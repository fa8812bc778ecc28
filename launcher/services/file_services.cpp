/*
 * Answers questions about the file system with values and flags, using error_code overloads and
 * the conversions to_path and from_path. launcher_files_list does a whole reading on the calling
 * thread; launcher_files_listing wraps it for drawing, with a worker that fills a pending record,
 * which replaces the shown one when done. These records are shared without a lock, so the listing
 * and its reset must be called from one thread. The artwork and shader scans keep nothing between
 * calls.
 */
#include "launcher/services/file_services.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "launcher/services/pick_rules.h"

namespace {
namespace fs = std::filesystem;

// The char8_t string makes the path constructor read the bytes as UTF-8 whatever the system's
// narrow encoding is. A text that does not convert gives an empty path.
fs::path to_path(const std::string& s) {
    try {
        return fs::path(std::u8string(s.begin(), s.end()));
    } catch (...) {
        return fs::path();
    }
}

bool from_path(const fs::path& p, std::string* out) {
    try {
        std::u8string u = p.u8string();
        out->assign(u.begin(), u.end());
        return true;
    } catch (...) {
        return false;
    }
}

bool folder_mtime(const std::string& folder, fs::file_time_type* out) {
    std::error_code ec;
    *out = fs::last_write_time(to_path(folder), ec);
    return !ec;
}
} // namespace

PathKind launcher_files_kind(const std::string& path) {
    if (path.empty()) return PathKind::missing;
    std::error_code ec;
    // status follows links, so a link counts as what it points at and a broken one as missing.
    fs::file_status st = fs::status(to_path(path), ec);
    if (ec || !fs::exists(st)) return PathKind::missing;
    if (fs::is_regular_file(st)) return PathKind::file;
    if (fs::is_directory(st)) return PathKind::folder;
    return PathKind::other;
}

std::string launcher_files_current_dir() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    std::string out;
    if (ec || !from_path(p, &out)) return std::string();
    return out;
}

FolderListing launcher_files_list(const std::string& folder, int mode,
                                  const std::vector<std::string>& patterns) {
    FolderListing out;
    out.ready = true;
    std::error_code ec;
    // Without the skip option a folder we may not read says so, and lists as empty.
    fs::directory_iterator it(to_path(folder), ec);
    if (ec) {
        if (ec == std::errc::permission_denied)
            out.denied = true;
        else
            out.failed = true;
        return out;
    }
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& e = *it;
        std::error_code tec;
        fs::file_type type = e.symlink_status(tec).type();
        if (tec || type == fs::file_type::none || type == fs::file_type::unknown ||
            type == fs::file_type::symlink) {
            // A link, or an entry of unclear type, is judged by its target: a link to a folder is
            // listed as a folder and a broken link is dropped.
            type = e.status(tec).type();
            if (tec || type == fs::file_type::not_found || type == fs::file_type::none) continue;
        }
        PickerEntry entry;
        entry.folder = type == fs::file_type::directory;
        if (mode == kPickFolder && !entry.folder) continue;
        if (!from_path(e.path(), &entry.path)) continue;
        if (!entry.folder && !picker_matches(entry.path, patterns)) continue;
        entry.label = picker_display_text(picker_file_name(entry.path));
        out.entries.push_back(std::move(entry));
    }
    std::sort(out.entries.begin(), out.entries.end(), picker_entry_less);
    return out;
}

namespace {
// One reading at a time. The worker fills its own record and publishes it by its done flag;
// the interface thread takes it over only after joining.
struct Reading {
    std::string folder;
    int mode = 0;
    std::vector<std::string> patterns;
    fs::file_time_type mtime{};
    bool has_mtime = false;
    // A folder changed within the clock's resolution of the reading may change again unseen
    // (Windows gives whole seconds), so such a reading is taken once more a little later.
    bool racy = false;
    std::chrono::steady_clock::time_point read_at{};
    FolderListing result;
    std::atomic<bool> done{false};
};

struct ListingCache {
    std::unique_ptr<Reading> shown; // what the browser draws
    // Set from the start of a reading until the listing call takes it over; while it is set no
    // second worker is started.
    std::unique_ptr<Reading> pending;
    std::thread worker;
    FolderListing not_ready;
    ~ListingCache() {
        // The worker writes into pending, so it must end before the members go; destroying a
        // joinable std::thread would also end the process.
        if (worker.joinable()) worker.join();
    }
};
ListingCache& C() {
    static ListingCache c;
    return c;
}

bool same_key(const Reading& r, const std::string& folder, int mode,
              const std::vector<std::string>& patterns) {
    return r.folder == folder && r.mode == mode && r.patterns == patterns;
}

void join_worker(ListingCache& c) {
    if (c.worker.joinable()) c.worker.join();
}

void start_reading(ListingCache& c, const std::string& folder, int mode,
                   const std::vector<std::string>& patterns) {
    auto r = std::make_unique<Reading>();
    r->folder = folder;
    r->mode = mode;
    r->patterns = patterns;
    // Taken before the worker reads the folder: a change during the reading then leaves a
    // different time on disk, and the next check reads again.
    r->has_mtime = folder_mtime(folder, &r->mtime);
    // A folder changed 0.5 s ago is racy and is read again after just over 1 s; at an age near 1.5
    // s it is still racy, and the reading after that, past 2 s, settles it.
    r->racy = r->has_mtime && fs::file_time_type::clock::now() - r->mtime < std::chrono::seconds(2);
    r->read_at = std::chrono::steady_clock::now();
    Reading* raw = r.get();
    c.pending = std::move(r);
    // Assigning to a joinable std::thread would end the process. That cannot happen here, because
    // pending becomes empty only after a join.
    c.worker = std::thread([raw] {
        raw->result = launcher_files_list(raw->folder, raw->mode, raw->patterns);
        raw->done.store(true, std::memory_order_release);
    });
}
} // namespace

// The returned pointer is good until the next call or a reset, as either may replace the shown
// record.
const FolderListing* launcher_files_listing(const std::string& folder, int mode,
                                            const std::vector<std::string>& patterns) {
    ListingCache& c = C();
    // Acquire pairs with the worker's release store, so the result is complete once done reads
    // true.
    if (c.pending && c.pending->done.load(std::memory_order_acquire)) {
        join_worker(c);
        c.shown = std::move(c.pending);
    }
    // If the browser moves from A to B while A is being read, B's reading starts in the first call
    // that finds A done.
    if (!c.pending) {
        bool stale = !c.shown || !same_key(*c.shown, folder, mode, patterns);
        if (!stale) {
            fs::file_time_type now{};
            bool has = folder_mtime(folder, &now);
            // A time that is unreadable both then and now counts as unchanged, so a missing folder
            // is not read again every frame, only once its time can be read.
            stale = has != c.shown->has_mtime || (has && now != c.shown->mtime) ||
                    (c.shown->racy &&
                     std::chrono::steady_clock::now() - c.shown->read_at > std::chrono::seconds(1));
        }
        if (stale) start_reading(c, folder, mode, patterns);
    }
    // A new reading of the same folder keeps its last entries on screen meanwhile.
    if (c.shown && same_key(*c.shown, folder, mode, patterns)) return &c.shown->result;
    return &c.not_ready;
}

void launcher_files_listing_reset() {
    ListingCache& c = C();
    // The join comes first, as the worker may still be writing into pending.
    join_worker(c);
    c.pending.reset();
    c.shown.reset();
}

// With no separators allowed and a leading dot refused, which also rules out "." and "..", the
// serial can name only a direct child of the artwork folder.
bool launcher_artwork_serial_ok(const std::string& serial) {
    if (serial.empty() || serial.size() > 64 || serial[0] == '.') return false;
    for (char ch : serial) {
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                  (ch >= '0' && ch <= '9') || ch == '.' || ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}

int launcher_artwork_rank(const std::string& path) {
    std::string name(picker_file_name(path));
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    // The first match wins: disc_front.png ranks 0 and Back-Disc.jpg ranks 1.
    if (name.find("front") != std::string::npos) return 0;
    if (name.find("back") != std::string::npos) return 1;
    if (name.find("disc") != std::string::npos) return 2;
    return 3;
}

std::vector<std::string> launcher_artwork_scan(const std::string& folder,
                                               const std::string& serial) {
    std::vector<std::string> out;
    if (!launcher_artwork_serial_ok(serial)) return out;
    try {
        std::error_code ec;
        fs::path dir = fs::absolute(to_path(folder) / to_path(serial), ec).lexically_normal();
        if (ec) return out;
        fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        if (ec) return out;
        for (fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec) break;
            std::error_code sec;
            fs::file_status st = it->symlink_status(sec);
            if (sec || !fs::is_regular_file(st)) continue;
            std::string ext = it->path().extension().string();
            for (char& ch : ext)
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".tga") continue;
            uintmax_t size = it->file_size(sec);
            // 33554432 is 32 x 1024 x 1024 bytes; a file of exactly that size is kept.
            if (sec || size > 33554432u) continue;
            std::string path;
            if (from_path(it->path(), &path)) out.push_back(std::move(path));
        }
        // Equal ranks fall back to the path, so the result does not depend on the order of the
        // directory walk.
        std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
            int ra = launcher_artwork_rank(a), rb = launcher_artwork_rank(b);
            return ra != rb ? ra < rb : a < b;
        });
    } catch (...) {
        // An exception, as from a failed text conversion, drops the whole list, while a failed
        // step of the walk keeps what was found.
        out.clear();
    }
    return out;
}

std::filesystem::path launcher_files_path(const std::string& utf8) { return to_path(utf8); }

bool launcher_files_utf8(const std::filesystem::path& p, std::string* out) {
    return out && from_path(p, out);
}

bool launcher_shader_files(const std::string& root, std::vector<std::string>* relative) {
    relative->clear();
    std::error_code ec;
    const std::filesystem::path base = launcher_files_path(root);
    const std::filesystem::file_status st = std::filesystem::status(base, ec);
    if (ec || !std::filesystem::exists(st)) return false;
    // If root exists but cannot be opened as a folder, ec keeps the loop from starting and the
    // answer is true with an empty list.
    std::filesystem::recursive_directory_iterator it(base, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe) || fe) continue;
        const std::filesystem::path rel = it->path().lexically_relative(base);
        std::string text;
        // The generic form has "/" on every platform, and the way through a path inside
        // launcher_files_utf8 keeps it.
        if (rel.empty() || !launcher_files_utf8(rel.generic_u8string(), &text)) continue;
        relative->push_back(std::move(text));
    }
    return true;
}
