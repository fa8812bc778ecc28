// The cover download service: serial and template rules, the curl run, the picture check and
// the one worker thread. Limits: templates under 400 characters, URLs up to 447, pictures of
// 1 KiB..8 MiB and 64..4096 pixels a side, four candidates, 30 + 5 seconds per curl run.
#include "launcher/services/cover.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cmdline.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/utf.h"

namespace {

constexpr const char kPlaceholder[] = "{serial}";
// sizeof counts the terminator, so 9 - 1 = 8 characters are compared and skipped.
constexpr size_t kPlaceholderLen = sizeof kPlaceholder - 1;
// With ".part" added the longest name is 1029 characters, which stays under the 1040 that
// launcher_cover_fetch_curl accepts.
constexpr size_t kMaxDestination = 1024;
constexpr int kMaxSerials = 4;

// The lock guards all three settings, because the worker may read them while another thread sets
// them.
struct CoverTool {
    std::mutex lock;
    std::string path; // empty: the system's curl
    uint32_t timeout_ms = 30000;
    uint32_t kill_wait_ms = 5000;
};

CoverTool& cover_tool() {
    static CoverTool* t = new CoverTool; // read by the worker: never destroyed, as the job
    return *t;
}

// Inputs are written only while no job runs and read by the worker without the lock; the
// outputs are written and read under it.
struct CoverJob {
    std::mutex lock;
    char url_template[400];
    char serials[kMaxSerials][16];
    int serial_count;
    char destination[kMaxDestination + 1];
    LauncherCoverFetchFn fetch;
    void* context;
    char result_serial[16];
    int result;
    // Atomic so that a start can refuse a running job before it takes the lock or waits for the
    // thread.
    std::atomic<int> state; // 0 idle, 1 running, 2 finished
    std::atomic<int> finished;
    std::atomic<bool> stop; // no further candidate is fetched
    std::thread worker;     // joined before the next job and at exit, never left running
};

// Never destroyed: a worker still running while the program exits must not meet a destroyed
// record (and a thread object left joinable must not end the program).
CoverJob& cover_job() {
    static CoverJob* job = new CoverJob{};
    return *job;
}

bool is_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool url_char(char c) { return is_alnum(c) || c == '-' || c == '.' || c == '/' || c == '_'; }
bool starts_https(const char* s) { return std::strncmp(s, "https://", 8) == 0; }

void remove_file(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(plat_path(path), ec);
}

// A configured path wins over the system lookup. An empty result means no tool was found. The lock
// is taken in here, so a caller must not hold it already.
std::string tool_path() {
    CoverTool& t = cover_tool();
    std::lock_guard<std::mutex> hold(t.lock);
    if (!t.path.empty()) return t.path;
    std::string path;
    return plat_system_tool("curl", &path) ? path : std::string();
}

// Both picture formats store numbers with the high byte first: 01 02 reads as 258. The casts come
// before the shifts so that a high byte of 0x80 or more stays unsigned.
uint32_t be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
bool side_ok(uint32_t v) { return v >= 64 && v <= 4096; }

// Looks only at the signature and the header chunk and decodes no pixels. The 24 bytes are 8 of
// signature, 4 of length, 4 of type and 4 each for width and height.
bool check_png(const uint8_t* d, size_t n, int* w, int* h) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n < 24 || std::memcmp(d, sig, 8) != 0) return false;
    if (be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    uint32_t width = be32(d + 16), height = be32(d + 20);
    if (!side_ok(width) || !side_ok(height)) return false;
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return true;
}

// Walks from marker to marker until a frame header gives the size. p is the offset of the next
// marker, and w and h are written only on success.
bool check_jpeg(const uint8_t* d, size_t n, int* w, int* h) {
    if (n < 2 || d[0] != 0xFF || d[1] != 0xD8) return false;
    uint64_t p = 2;
    // Fill bytes and stand-alone markers count as steps too, so the walk ends after 4096 steps
    // whatever the data holds.
    for (int markers = 0; markers < 4096; ++markers) {
        if (p + 2 > n || d[p] != 0xFF) return false;
        const uint8_t m = d[p + 1];
        // A marker may be preceded by a run of FF fill bytes. Moving one byte lets the last FF
        // pair up with the marker code.
        if (m == 0xFF) {
            p += 1;
            continue;
        }
        // These markers carry no length field, so reading one would take the following marker for
        // a size.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            p += 2;
            continue;
        }
        // Image data or the end of the picture before any frame header means there is no size to
        // be found.
        if (m == 0x00 || m == 0xD8 || m == 0xD9 || m == 0xDA) return false;
        if (p + 4 > n) return false;
        // The length counts its own two bytes but not the marker. At p = 2 a length of 16 puts the
        // next marker at 20.
        const uint64_t len = be16(d + p + 2);
        if (len < 2 || p + 2 + len > n) return false;
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
            // Must come before f[5] is read: with a length of at least 8, that byte lies inside
            // the segment already checked against n.
            if (len < 8) return false;
            const uint8_t* f = d + p + 4; // precision, height, width, components
            const uint32_t comps = f[5];
            // 8 is the length field (2), precision (1), height (2), width (2) and component count
            // (1); each component adds 3, so three components need exactly 17.
            if (comps < 1 || comps > 4 || len != 8 + 3 * comps) return false;
            const uint32_t height = be16(f + 1), width = be16(f + 3);
            if (!side_ok(width) || !side_ok(height)) return false;
            *w = static_cast<int>(width);
            *h = static_cast<int>(height);
            return true;
        }
        // The other frame types are refused. C4, C8 and CC share the range but are not frame
        // headers, so they are stepped over like any other segment.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return false;
        p += 2 + len;
    }
    return false;
}

// The code file must hold exactly a three-character status (curl writes nothing else).
int read_status(const std::string& code_path, bool* ok) {
    char buf[8] = {};
    std::ifstream in(plat_path(code_path), std::ios::binary);
    if (!in) {
        *ok = false;
        return 0;
    }
    in.read(buf, sizeof buf);
    const size_t n = static_cast<size_t>(in.gcount());
    // A fourth digit makes the status doubtful: "2000" is refused, while "200" followed by a line
    // break still passes.
    if (n < 3 || (n > 3 && is_digit(buf[3]))) {
        *ok = false;
        return 0;
    }
    *ok = true;
    // Three characters that are not all digits leave ok true with status 0, which the caller
    // treats as an ordinary failure.
    if (!is_digit(buf[0]) || !is_digit(buf[1]) || !is_digit(buf[2])) return 0;
    return (buf[0] - '0') * 100 + (buf[1] - '0') * 10 + (buf[2] - '0');
}

// Copies at most 15 characters, so out needs 16 bytes; a null serial just empties it.
void copy_serial(char* out, const char* serial) {
    if (!out) return;
    const size_t n = serial ? strnlen(serial, 15) : 0;
    if (n) std::memcpy(out, serial, n);
    out[n] = '\0';
}

// Runs the ordinary search on the job's own copies. The job itself goes in as the context, so the
// wrapper can look at the stop flag and then call the caller's function with the caller's context.
void cover_worker(CoverJob* job) {
    const char* serials[kMaxSerials];
    for (int i = 0; i < job->serial_count; ++i) serials[i] = job->serials[i];
    char serial[16] = {};
    // Asked to stop, the next candidate answers "no tool", which ends the search at once.
    const LauncherCoverFetchFn checked = [](void* context, const char* url, const char* dest) {
        CoverJob* j = static_cast<CoverJob*>(context);
        return j->stop ? 3 : j->fetch(j->context, url, dest);
    };
    int outcome = launcher_cover_fetch_sync(job->url_template, serials, job->serial_count,
                                            job->destination, checked, job, serial);
    // Taken only after the search, so a poll never waits for a download. Result, serial and state
    // change together under it, and a poll that sees state 2 also sees the matching outcome.
    std::lock_guard<std::mutex> hold(job->lock);
    job->result = outcome;
    copy_serial(job->result_serial, serial);
    job->state = 2;
    job->finished = 1;
}

} // namespace

void launcher_cover_set_tool(const char* path, uint32_t timeout_ms, uint32_t kill_wait_ms) {
    CoverTool& t = cover_tool();
    std::lock_guard<std::mutex> hold(t.lock);
    t.path = path ? path : "";
    // With a null path the two numbers passed in are ignored and the defaults return.
    t.timeout_ms = path ? timeout_ms : 30000;
    t.kill_wait_ms = path ? kill_wait_ms : 5000;
}

int launcher_cover_tool_available() {
    const std::string path = tool_path();
    return !path.empty() && plat_file_kind(path) == PlatFileKind::file;
}

int launcher_cover_template_ok(const char* t) {
    if (!t || !starts_https(t)) return 0;
    const size_t len = std::strlen(t);
    // The length tests come first, so t[8] is read only when it exists.
    if (len >= 400 || len <= 8 || !is_alnum(t[8])) return 0;
    bool placeholder = false;
    for (size_t i = 9; i < len;) {
        if (std::strncmp(t + i, kPlaceholder, kPlaceholderLen) == 0) {
            placeholder = true;
            i += kPlaceholderLen;
        } else if (url_char(t[i])) {
            ++i;
        } else {
            return 0;
        }
    }
    return placeholder ? 1 : 0;
}

int launcher_cover_fetch_offered(const char* url_template, int have_art) {
    return !have_art && launcher_cover_template_ok(url_template);
}

// Normalises the spellings of a serial: "slus_012.34" and "SLUS01234" both become "SLUS-01234". A
// short text is never read past its end, because the terminator is neither letter nor digit. out
// is emptied before text is read, so the two must be different buffers.
int launcher_cover_serial(const char* text, char* out) {
    if (!out) return 0;
    out[0] = '\0';
    if (!text) return 0;
    char r[11];
    for (int i = 0; i < 4; ++i) {
        if (!is_letter(text[i])) return 0;
        r[i] = static_cast<char>(text[i] >= 'a' ? text[i] - 32 : text[i]);
    }
    r[4] = '-';
    const char* p = text + 4;
    if (*p == '-' || *p == '_') ++p;
    for (int d = 0; d < 5; ++d) {
        // A dot is accepted only between the third and fourth digit.
        if (d == 3 && *p == '.') ++p;
        if (!is_digit(*p)) return 0;
        r[5 + d] = *p++;
    }
    // Anything after the fifth digit refuses the text, so out is filled only once the whole of it
    // has matched.
    if (*p) return 0;
    r[10] = '\0';
    std::memcpy(out, r, 11);
    return 1;
}

// Replaces every placeholder, not just the first. Each 8-character placeholder becomes a
// 10-character serial, so the URL grows by two per use. out holds either the whole URL or an empty
// string, never a cut one.
int launcher_cover_url(const char* url_template, const char* serial, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    char s[16];
    if (!launcher_cover_template_ok(url_template) || !launcher_cover_serial(serial, s)) return 0;
    std::string url;
    for (const char* p = url_template; *p;) {
        if (std::strncmp(p, kPlaceholder, kPlaceholderLen) == 0) {
            url += s;
            p += kPlaceholderLen;
        } else {
            url += *p++;
        }
    }
    if (url.size() + 1 > size) return 0;
    std::memcpy(out, url.c_str(), url.size() + 1);
    return 1;
}

int launcher_cover_check_bytes(const uint8_t* data, size_t size, int* width, int* height) {
    int w = 0, h = 0;
    if (width) *width = 0;
    if (height) *height = 0;
    if (!data || size < 1024 || size > 8388608) return 0;
    // The sizes go to locals first, so the caller's values stay 0 when neither format matches.
    if (!check_png(data, size, &w, &h) && !check_jpeg(data, size, &w, &h)) return 0;
    if (width) *width = w;
    if (height) *height = h;
    return 1;
}

int launcher_cover_check_file(const char* path, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (!path || !*path || plat_file_kind(path) != PlatFileKind::file) return 0;
    std::error_code ec;
    // The size is asked before reading, so an oversized file is not loaded into memory.
    // launcher_cover_check_bytes tests the length again on what was really read.
    const uintmax_t size = std::filesystem::file_size(plat_path(path), ec);
    if (ec || size < 1024 || size > 8388608) return 0;
    std::string bytes;
    if (!plat_file_read_all(plat_path(path), &bytes)) return 0;
    return launcher_cover_check_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                      width, height);
}

// Runs one curl process that writes the body to the destination and the HTTP status to a ".code"
// file beside it. Success needs exit code 0 and status 200 together; on any other ending after the
// launch the destination is removed.
int launcher_cover_fetch_curl(void*, const char* url, const char* destination) {
    std::string tool;
    uint32_t timeout_ms = 0, kill_wait_ms = 0;
    {
        // tool_path locks the same mutex, which is not recursive, so it must return before the
        // guard below exists; the other order would deadlock.
        tool = tool_path();
        CoverTool& t = cover_tool();
        std::lock_guard<std::mutex> hold(t.lock);
        timeout_ms = t.timeout_ms;
        kill_wait_ms = t.kill_wait_ms;
    }
    if (tool.empty() || plat_file_kind(tool) != PlatFileKind::file) return 3;
    if (!url || !starts_https(url) || std::strlen(url) <= 8 || std::strlen(url) > 447) return 2;
    // Tests the finished URL against the template's character set, so a quote, space or percent
    // sign cannot enter the command line through it.
    for (const char* p = url + 8; *p; ++p)
        if (!url_char(*p)) return 2;
    if (!destination || !*destination || std::strlen(destination) >= 1040) return 2;

    const std::string dest = destination;
    const std::string code_path = dest + ".code";
    // Removes an older file first, so that it cannot pass for the result of this run.
    remove_file(dest);
    PlatProcessRun run;
    run.program = tool;
    // curl's own limit of 20 seconds lies below the default process limit of 30, so it normally
    // ends by itself and the kill is the fallback. The two protocol options hold both the first
    // request and every redirect to HTTPS.
    run.args = {
        tool,     "-s", "-S", "-L", "--max-time",   "20", "--proto", "=https", "--proto-redir",
        "=https", "-o", dest, "-w", "%{http_code}", url};
    // Every argument quoted, and the line kept within what the tool may be given.
    std::string line;
    for (const std::string& a : run.args) {
        // Reserves twice the argument's length plus 4 before quoting it, 24 for ten characters, so
        // a line that might grow too long is refused before anything is launched.
        if (line.size() + 2 * a.size() + 4 > 4096) return 2;
        if (!line.empty()) line += ' ';
        line += plat_cmdline_quote_always(a);
    }
    run.command_line = line;
    run.output_path = code_path;
    run.timeout_ms = timeout_ms;
    run.kill_wait_ms = kill_wait_ms;
    int exit_code = -1;
    bool timed_out = false;
    const bool ran = plat_process_run(run, &exit_code, &timed_out, nullptr) && exit_code == 0;

    bool code_ok = false;
    const int status = read_status(code_path, &code_ok);
    remove_file(code_path);
    if (!code_ok) {
        remove_file(dest);
        return 2;
    }
    if (ran && status == 200) return 0;
    // curl exits with 0 on an HTTP error too and saves the error page as the body, so the file has
    // to go.
    remove_file(dest);
    // Only a completed run with 404 says the cover does not exist there; 500 or a broken
    // connection gives 2.
    return ran && status == 404 ? 1 : 2;
}

// Tries the candidates in order and stops at the first good picture. Each download goes to a
// ".part" file, so the old cover stays in place until a checked replacement is ready. When none
// succeeds, a wrong file outranks a failed download, which outranks 404: 404 followed by 500 gives
// kCoverNoNetwork.
int launcher_cover_fetch_sync(const char* url_template, const char* const* serials, int count,
                              const char* destination, LauncherCoverFetchFn fetch, void* context,
                              char* result_serial) {
    copy_serial(result_serial, nullptr);
    if (!destination || !*destination || std::strlen(destination) > kMaxDestination)
        return kCoverNotSaved;
    if (!launcher_cover_template_ok(url_template)) return kCoverNoTemplate;
    if (!serials || count < 1) return kCoverNoSerial;
    if (!fetch) fetch = launcher_cover_fetch_curl;

    const std::string dest = destination;
    const std::string part = dest + ".part";
    std::vector<std::string> seen;
    bool tried = false, not_picture = false, failed = false;
    for (int i = 0; i < count; ++i) {
        char serial[16];
        if (!serials[i] || !launcher_cover_serial(serials[i], serial)) continue;
        bool again = false;
        // Compared after normalising, so "SLUS_012.34" and "SLUS-01234" cost one download.
        for (const std::string& s : seen) again = again || s == serial;
        if (again) continue;
        seen.push_back(serial);
        // A 399-character template holds at most 48 placeholders after its first host character,
        // so the longest URL is 399 + 96 = 495 characters and fits.
        char url[512];
        if (!launcher_cover_url(url_template, serial, url, sizeof url)) continue;
        tried = true;
        remove_file(part);
        const int r = fetch(context, url, part.c_str());
        // No later candidate could do better without a tool, so the search ends here, and an
        // earlier, more telling failure is reported first. A stopped job also leaves by this way.
        if (r == 3) {
            remove_file(part);
            return not_picture ? kCoverNotAPicture : failed ? kCoverNoNetwork : kCoverNoTool;
        }
        if (r != 0) {
            failed = failed || r != 1;
            remove_file(part);
            continue;
        }
        // Status 200 can still bring a web page, so the content decides and not the status.
        if (!launcher_cover_check_file(part.c_str(), nullptr, nullptr)) {
            remove_file(part);
            not_picture = true;
            continue;
        }
        // A failed move is tried once more with the old cover out of the way; only a second
        // failure gives up.
        if (!plat_file_move_over(part, dest, nullptr)) {
            remove_file(dest);
            if (!plat_file_move_over(part, dest, nullptr)) {
                remove_file(part);
                return kCoverNotSaved;
            }
        }
        copy_serial(result_serial, serial);
        return kCoverSaved;
    }
    if (!tried) return kCoverNoSerial;
    return not_picture ? kCoverNotAPicture : failed ? kCoverNoNetwork : kCoverNotAtSource;
}

// Copies the template, serials and destination, so the caller may release them on return; the
// context is kept as a bare pointer and must outlive the job. The thread object is used outside
// the lock here and in launcher_cover_job_stop, so both calls belong on one thread.
int launcher_cover_job_start(const char* url_template, const char* const* serials, int count,
                             const char* destination, LauncherCoverFetchFn fetch, void* context) {
    if (!destination || !*destination || std::strlen(destination) > kMaxDestination) return 0;
    CoverJob& job = cover_job();
    if (job.state == 1) return 0;
    // Needed before a new thread is assigned below: assigning to a std::thread that is still
    // joinable ends the program.
    if (job.worker.joinable()) job.worker.join(); // finished: its thread ends at once
    {
        std::lock_guard<std::mutex> hold(job.lock);
        if (job.state == 1) return 0;
        job.serial_count = 0;
        // Keeps the first four different valid serials. With none left the job still starts, and
        // the worker reports why nothing was fetched.
        for (int i = 0; serials && i < count && job.serial_count < kMaxSerials; ++i) {
            char s[16];
            if (!serials[i] || !launcher_cover_serial(serials[i], s)) continue;
            bool again = false;
            for (int k = 0; k < job.serial_count; ++k)
                again = again || std::strcmp(job.serials[k], s) == 0;
            if (!again) std::memcpy(job.serials[job.serial_count++], s, sizeof s);
        }
        // A template that is too long becomes empty instead of being cut, since a cut one could
        // still pass as a different address.
        const size_t tlen = url_template ? std::strlen(url_template) : 0;
        std::snprintf(job.url_template, sizeof job.url_template, "%s",
                      url_template && tlen < sizeof job.url_template ? url_template : "");
        std::snprintf(job.destination, sizeof job.destination, "%s", destination);
        job.fetch = fetch ? fetch : launcher_cover_fetch_curl;
        job.context = context;
        job.result_serial[0] = '\0';
        job.finished = 0;
        job.result = kCoverNoNetwork;
        job.stop = false;
        // Set before the thread exists. Set afterwards, it could overwrite the 2 of a quick
        // worker, and the job would look as if it ran forever.
        job.state = 1;
    }
    try {
        job.worker = std::thread(cover_worker, &job);
    } catch (...) {
        std::lock_guard<std::mutex> hold(job.lock);
        // Back to idle, or every later start would be refused.
        job.state = 0;
        return 0;
    }
    return 1;
}

void launcher_cover_job_stop() {
    CoverJob& job = cover_job();
    job.stop = true;
    if (job.worker.joinable()) job.worker.join();
    // Cleared only after the join, because the worker reads the flag before each candidate; left
    // set, it would stop the next job too.
    job.stop = false;
    // What a download cut short leaves beside the cover; the cover itself is only ever
    // replaced whole.
    const std::string dest = job.destination;
    // Empty when no job was ever started, as the record begins zeroed.
    if (!dest.empty()) {
        remove_file(dest + ".part");
        remove_file(dest + ".part.code");
    }
}

int launcher_cover_job_poll(char* result_serial) {
    CoverJob& job = cover_job();
    std::lock_guard<std::mutex> hold(job.lock);
    // State 2 is never returned as such, because the same number means kCoverSaved among the
    // outcomes. While idle or running, result_serial is left untouched.
    if (job.state == 0 || job.state == 1) return job.state;
    copy_serial(result_serial, job.result_serial);
    return job.result;
}

int launcher_cover_job_take_finished() {
    CoverJob& job = cover_job();
    std::lock_guard<std::mutex> hold(job.lock);
    // Reads and clears in one step, so one finished job is not reported twice.
    return job.finished.exchange(0);
}

const char* launcher_cover_state_text(int outcome) {
    switch (outcome) {
    case kCoverFetching: return "Fetching the cover...";
    case kCoverSaved: return "Cover saved.";
    case kCoverNotAtSource: return "No cover for this disc at the source.";
    case kCoverNoNetwork: return "The cover could not be fetched (no network?).";
    case kCoverNotAPicture: return "The file that came back is not a picture.";
    case kCoverNoSerial: return "This disc has no serial to look up.";
    case kCoverNoTool: return "This system has no curl to fetch the cover with.";
    case kCoverNotSaved: return "The cover could not be saved in the game folder.";
    case kCoverNoTemplate: return "This game does not name a place to fetch covers from.";
    default: return "";
    }
}
