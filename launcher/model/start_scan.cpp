// The start-from scanner: the save states of the newest group in the runtime's two BIOS
// folders and the replays of its replay folder, each checked against the current build's
// code-generation hash, newest first, at most 24 of each. It reads only headers (36 bytes of a
// state, 12 of a thumbnail, a replay's header and chunk headers and at most 1,024 bytes of a
// chunk); every size check on a file is done in 64-bit arithmetic before the read, and a file
// that breaks a rule is left out.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace {

// Turns untrusted files on disk into a bounded list of start entries. psx_start_scan first looks
// up the build hash, then gathers states in two passes: one collects each file that parses, the
// next keeps those sharing BIOS folder and key with the newest. Replays follow, each walked chunk
// by chunk by read_replay. Both lists are sorted and cut by keep_newest and written out states
// first. Helpers report failure through a false or zero result, which makes the caller skip that
// file and go on.
constexpr int kKeep = 24;
constexpr const char* kBios[] = {"scph1001", "openbios"};
constexpr std::string_view kHashName = "PSX_OVERLAY_CODEGEN_HASH";

// Assembled byte by byte, so the result depends on neither the host's byte order nor the alignment
// of p: 01 02 03 04 gives 0x04030201.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A hexadecimal number as strtoul reads it at text[0]: blanks, an optional 0x, digits. The
// number of characters it took, 0 when there was no digit.
size_t read_hex(std::string_view text, uint32_t* out) {
    // i counts blanks and prefix as well as digits, and the caller sees that total. Past eight
    // digits the older ones are shifted out.
    size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    // The prefix is skipped only if a hex digit follows it. In "0xZ" the 0 is itself the number,
    // and one character is taken.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hex_value(text[i + 2]) >= 0)
        i += 2;
    size_t digits_from = i;
    uint32_t v = 0;
    while (i < text.size() && hex_value(text[i]) >= 0) v = (v << 4) | hex_value(text[i++]);
    if (i == digits_from) return 0;
    *out = v;
    return i;
}

// A file shorter than n still succeeds, with out cut to what was read, so callers that need all n
// bytes must check the size.
bool read_prefix(const fs::path& p, size_t n, std::string* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out->resize(n);
    in.read(out->data(), static_cast<std::streamsize>(n));
    out->resize(static_cast<size_t>(in.gcount()));
    return true;
}

bool read_at(std::ifstream& in, uint64_t at, void* buffer, size_t n) {
    // An earlier read that hit the end leaves its error bits set, and they would make this seek
    // and read fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    return in && in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(n)) &&
           static_cast<size_t>(in.gcount()) == n;
}

bool hash_from(const fs::path& p, uint32_t* out) {
    std::string text;
    // A definition that lies beyond these first 2,047 bytes is not found.
    if (!read_prefix(p, 2047, &text)) return false;
    std::string_view t = text;
    for (size_t at = t.find(kHashName); at != std::string_view::npos;
         at = t.find(kHashName, at + 1)) {
        size_t blank = at + kHashName.size();
        // The name must end here. A longer identifier that merely starts with it, such as one with
        // "_H" appended, is passed over and the search goes on.
        if (blank >= t.size() || (t[blank] != ' ' && t[blank] != '\t')) continue;
        uint32_t v = 0;
        // The count includes the blank, so " 7" takes 2 characters and is refused, while " 0x7"
        // takes 4 and is accepted.
        if (read_hex(t.substr(blank), &v) > 2) {
            *out = v;
            return true;
        }
    }
    return false;
}

// Seconds since the system clock's epoch. A file whose time cannot be read gets 0 and so sorts
// behind files with a later time.
int64_t mtime_of(const fs::path& p) {
    std::error_code ec;
    fs::file_time_type t = fs::last_write_time(p, ec);
    if (ec) return 0;
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

// An error reads as size 0, which the callers' size checks refuse like an empty file.
uint64_t size_of(const fs::path& p) {
    std::error_code ec;
    uint64_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

bool digits(std::string_view s, size_t at, size_t n) {
    if (at + n > s.size()) return false;
    for (size_t i = at; i < at + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "state_%8X_disc%d_slot%2d.pst" (disc above 0) or "state_%8X_slot%2d.pst", slot 0..11.
bool parse_state_name(std::string_view name, uint32_t* key, int* disc, int* slot) {
    if (name.substr(0, 6) != "state_") return false;
    size_t i = 6, from = 6;
    uint32_t k = 0;
    // At most eight digits, so the key fits 32 bits; a ninth is left over and fails the "_disc" or
    // "_slot" test below.
    while (i < name.size() && i - from < 8 && hex_value(name[i]) >= 0)
        k = (k << 4) | hex_value(name[i++]);
    if (i == from) return false;
    int d = 0;
    std::string_view rest = name.substr(i);
    if (rest.substr(0, 5) == "_disc") {
        size_t j = 5;
        int64_t v = 0;
        // The bound stops the loop while v still fits an int: v ends at 9,999,999 at most, and a
        // further digit then fails the "_slot" test.
        while (j < rest.size() && rest[j] >= '0' && rest[j] <= '9' && v < 1000000)
            v = v * 10 + (rest[j++] - '0');
        if (j == 5 || v <= 0) return false;
        d = static_cast<int>(v);
        rest = rest.substr(j);
    }
    if (rest.substr(0, 5) != "_slot") return false;
    rest = rest.substr(5);
    // Two digits are tried first. "_slot3.pst" and "_slot03.pst" both give 3, while "_slot011.pst"
    // leaves "1.pst" over and is refused.
    size_t n = digits(rest, 0, 2) ? 2 : (digits(rest, 0, 1) ? 1 : 0);
    if (n == 0 || rest.substr(n) != ".pst") return false;
    int s = rest[0] - '0';
    if (n == 2) s = s * 10 + (rest[1] - '0');
    if (s > 11) return false;
    *key = k;
    *disc = d;
    *slot = s;
    return true;
}

// ID "-boot-" DATE "-" TIME "Z" [ "-" N ] ".psxrpl"
bool replay_name_ok(std::string_view name) {
    size_t boot = name.find("-boot-");
    if (boot == std::string_view::npos || boot == 0) return false;
    // The ID may hold letters, digits and underscores only, so a further dash in front of "-boot-"
    // is refused.
    for (size_t i = 0; i < boot; ++i) {
        char c = name[i];
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    size_t i = boot + 6;
    // Only the digit count is checked, not whether the digits form a real date or time.
    if (!digits(name, i, 8) || i + 8 >= name.size() || name[i + 8] != '-') return false;
    i += 9;
    if (!digits(name, i, 6) || i + 6 >= name.size() || name[i + 6] != 'Z') return false;
    i += 7;
    if (i < name.size() && name[i] == '-') {
        ++i;
        // The optional number runs from 1 to 99 without a leading zero: "-7" and "-42" pass, "-0",
        // "-07" and "-100" do not.
        if (i >= name.size() || name[i] < '1' || name[i] > '9') return false;
        ++i;
        if (digits(name, i, 1)) ++i;
    }
    return name.substr(i) == ".psxrpl";
}

// A state that passed its checks but is not yet known to belong to the newest group. bios is an
// index into kBios; path is the UTF-8 text for the entry, and file is kept to derive the
// thumbnail's name.
struct StateFile {
    int bios;
    uint32_t key;
    int disc, slot;
    int64_t mtime;
    std::string path;
    uint32_t header_codegen;
    fs::path file;
};

struct ReplayInfo {
    int32_t frame_count = 0;
    int32_t from_power_on = 0;
    // Kept apart from the value because 0 is a possible hash.
    bool has_codegen = false;
    uint32_t codegen = 0;
    std::string label;
    // A width of 0 means no picture. The offset counts from the start of the replay file to the
    // first pixel byte.
    uint32_t thumb_offset = 0, thumb_width = 0, thumb_height = 0;
};

bool read_state_header(const fs::path& p, uint32_t* codegen) {
    if (size_of(p) == 0) return false;
    std::string head;
    if (!read_prefix(p, 36, &head) || head.size() < 36) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(head.data());
    if (le32(b) != 0x50535842u) return false;
    *codegen = le32(b + 16);
    return true;
}

bool read_thumb(const fs::path& p, uint32_t* w, uint32_t* h) {
    std::string head;
    if (!read_prefix(p, 12, &head) || head.size() < 12 || head.compare(0, 4, "PSTH") != 0)
        return false;
    const auto* b = reinterpret_cast<const uint8_t*>(head.data());
    uint32_t width = le32(b + 4), height = le32(b + 8);
    if (width < 1 || width > 512 || height < 1 || height > 512) return false;
    // Four bytes per pixel follow the 12-byte header, so 64 by 48 needs at least 12 + 12,288 =
    // 12,300 bytes. Extra bytes at the end are tolerated.
    if (size_of(p) < 12 + 4ull * width * height) return false;
    *w = width;
    *h = height;
    return true;
}

// Control characters are refused, zero included, so the label can later be copied as a C string.
// Bytes from 128 up pass, which lets UTF-8 text through without validating it.
bool label_ok(const uint8_t* data, uint32_t n) {
    if (n < 1 || n > 96) return false;
    for (uint32_t i = 0; i < n; ++i)
        if (data[i] <= 31 || data[i] == 127) return false;
    return true;
}

bool codegen_line(std::string_view text, uint32_t* out) {
    for (size_t line = 0; line < text.size();) {
        size_t end = text.find('\n', line);
        std::string_view l =
            text.substr(line, end == std::string_view::npos ? text.npos : end - line);
        // A "codegen=" line without a number does not end the search; a later line can still
        // supply one.
        if (l.substr(0, 8) == "codegen=" && read_hex(l.substr(8), out) > 0) return true;
        if (end == std::string_view::npos) break;
        line = end + 1;
    }
    return false;
}

bool read_replay(const fs::path& p, ReplayInfo* info) {
    uint64_t size = size_of(p);
    if (size < 28) return false;
    std::ifstream in(p, std::ios::binary);
    uint8_t h[28];
    if (!in || !read_at(in, 0, h, sizeof h)) return false;
    if (std::memcmp(h, "PSXRTI3\0", 8) != 0 || le32(h + 8) != 3 || le32(h + 12) != 12) return false;
    uint32_t frames = le32(h + 16), chunk_bytes = le32(h + 24);
    if (frames < 1 || frames > 1000000 || le32(h + 20) != 0) return false;
    if (chunk_bytes == 0 || chunk_bytes % 4 != 0 || chunk_bytes > 16777216) return false;
    // The size must match exactly: 100 frames and 40 chunk bytes need 28 + 40 + 1,200 = 1,268.
    // Since chunk_bytes is capped above, chunk offsets fit the 32-bit thumb_offset.
    if (size != 28ull + chunk_bytes + 12ull * frames) return false;
    info->frame_count = static_cast<int32_t>(frames);
    int starts = 0;
    uint64_t at = 28, end = 28ull + chunk_bytes;
    while (at < end) {
        uint8_t ch[8];
        if (end - at < 8 || !read_at(in, at, ch, sizeof ch)) return false;
        uint32_t id = le32(ch), len = le32(ch + 4);
        // Data is padded to a multiple of 4: length 5 occupies 8 bytes, so the next chunk starts
        // 16 bytes after this one. In 32 bits a length near the maximum would wrap to 0 and pass
        // the next check.
        uint64_t data = at + 8, padded = (static_cast<uint64_t>(len) + 3) & ~3ull;
        if (padded > end - data) return false;
        if (id == 0x301 || id == 0x306) {
            // Counted rather than just noted, because a file with no start chunk or with two is
            // refused at the end.
            ++starts;
            info->from_power_on = id == 0x306;
        } else if (id == 0x302 || id == 0x303 || id == 0x307) {
        } else if (id <= 0x7FFFFFFFu) {
            // An unknown id in the lower half rejects the whole replay, whereas most of the upper
            // half is simply skipped.
            return false;
        } else if ((id >= 0x80000101u && id <= 0x80000105u) || id == 0x80000110u ||
                   id == 0x80000111u) {
        } else if (id >= 0x80000100u && id <= 0x800001FFu) {
            // This range is the exception in the upper half: only the ids matched just above are
            // allowed, so that test has to come first.
            return false;
        } else if (id == 0x80000304u && len >= 4) {
            uint8_t wh[4];
            if (!read_at(in, data, wh, sizeof wh)) return false;
            uint32_t w = wh[0] | wh[1] << 8, hgt = wh[2] | wh[3] << 8;
            // A picture whose sides or length do not agree is ignored and the replay stays usable;
            // only a failed read rejects it. A later valid picture replaces an earlier one.
            if (w >= 1 && w <= 256 && hgt >= 1 && hgt <= 256 && len == 4 + 4ull * w * hgt) {
                info->thumb_offset = static_cast<uint32_t>(data + 4);
                info->thumb_width = w;
                info->thumb_height = hgt;
            }
        } else if (id == 0x80000305u && len >= 1 && len <= 96) {
            uint8_t text[96];
            if (!read_at(in, data, text, len)) return false;
            if (label_ok(text, len)) info->label.assign(reinterpret_cast<char*>(text), len);
        } else if (id == 0x80000308u) {
            std::string text(len < 1024 ? len : 1024, '\0');
            if (!text.empty() && !read_at(in, data, text.data(), text.size())) return false;
            uint32_t v = 0;
            if (codegen_line(text, &v)) {
                info->has_codegen = true;
                info->codegen = v;
            }
        }
        at = data + padded;
    }
    return starts == 1;
}

// Equal times are common at one-second precision, so the path decides and the order does not
// depend on how the folder was listed.
bool newer_first(const LauncherStartEntry& a, const LauncherStartEntry& b) {
    if (a.mtime != b.mtime) return a.mtime > b.mtime;
    return std::strcmp(a.path, b.path) < 0;
}

// A missing or unreadable folder gives an empty list, and an error midway ends the walk but keeps
// the files found so far.
std::vector<fs::path> regular_files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (fs::is_regular_file(it->path(), kind)) out.push_back(it->path());
    }
    return out;
}

// 0 when either hash is unknown, 1 when they agree, 2 when they differ.
int32_t build_match(bool known, uint32_t build, bool has, uint32_t value) {
    if (!known || !has) return 0;
    return value == build ? 1 : 2;
}

// Sorts before cutting, so the oldest go: of 30 entries 24 stay and 6 is returned.
uint32_t keep_newest(std::vector<LauncherStartEntry>* list) {
    std::stable_sort(list->begin(), list->end(), newer_first);
    uint32_t dropped = list->size() > kKeep ? static_cast<uint32_t>(list->size() - kKeep) : 0;
    if (dropped) list->resize(kKeep);
    return dropped;
}

} // namespace

int psx_start_codegen_hash(const char* base_dir, uint32_t* out) {
    fs::path base;
    if (!base_dir || !out || !plat_path_checked(base_dir, &base)) return 0;
    // The first file that yields a hash wins. With none, out is left untouched.
    for (const fs::path& p : {base / "overlay_toolchain" / "include" / "overlay_codegen_hash.h",
                              base / "overlay_codegen_hash.h"})
        if (hash_from(p, out)) return 1;
    return 0;
}

int psx_start_scan(const char* states_dir, const char* base_dir, LauncherStartEntry* entries,
                   int max, StartScanInfo* info) {
    uint32_t build = 0;
    bool known = psx_start_codegen_hash(base_dir, &build) != 0;
    // Filled before the early return, so the caller learns whether the build hash is known even
    // when no folder can be scanned.
    if (info) *info = StartScanInfo{known ? 1u : 0u, 0, 0, 0};
    fs::path states;
    if (!states_dir || !*states_dir || !entries || max <= 0 ||
        !plat_path_checked(states_dir, &states))
        return 0;

    std::vector<StateFile> files;
    for (int b = 0; b < 2; ++b) {
        for (const fs::path& p : regular_files(states / kBios[b])) {
            StateFile f{};
            if (!parse_state_name(plat_path_utf8(p.filename()), &f.key, &f.disc, &f.slot)) continue;
            f.path = plat_path_utf8(p);
            // A path that does not fit the entry is left out rather than cut.
            if (f.path.size() > 511 || !read_state_header(p, &f.header_codegen)) continue;
            f.bios = b;
            f.mtime = mtime_of(p);
            f.file = p;
            files.push_back(std::move(f));
        }
    }
    // Points into files, which must not grow from here on. It is null only when files is empty,
    // and then the loop below does not run.
    const StateFile* newest = nullptr;
    for (const StateFile& f : files)
        if (!newest || f.mtime > newest->mtime) newest = &f;

    std::vector<LauncherStartEntry> state_entries, replay_entries;
    uint32_t hidden = 0;
    for (const StateFile& f : files) {
        if (f.bios != newest->bios || f.key != newest->key) {
            ++hidden;
            continue;
        }
        LauncherStartEntry e{};
        e.kind = 1;
        e.slot = f.slot;
        e.disc = f.disc;
        e.mtime = f.mtime;
        // Shown counting from 1 while e.slot counts from 0: slot 3 reads "Slot 4".
        std::snprintf(e.label, sizeof e.label, "Slot %d", f.slot + 1);
        safe_copy(e.path, sizeof e.path, f.path.c_str());
        e.build_match = build_match(known, build, true, f.header_codegen);
        fs::path thumb = f.file;
        thumb.replace_extension(".thumb");
        std::string thumb_text = plat_path_utf8(thumb);
        uint32_t w = 0, h = 0;
        // ".thumb" is two characters longer than ".pst", so a state path of 510 bytes fits while
        // its thumbnail path does not; the entry then goes without a picture.
        if (thumb_text.size() <= 511 && read_thumb(thumb, &w, &h)) {
            safe_copy(e.thumb_path, sizeof e.thumb_path, thumb_text.c_str());
            e.thumb_offset = 12;
            e.thumb_width = w;
            e.thumb_height = h;
        }
        state_entries.push_back(e);
    }
    uint32_t states_dropped = keep_newest(&state_entries);

    std::error_code ec;
    // A replay is handed over by its path, so an absolute one still works in a process with
    // another working directory.
    fs::path replays = fs::absolute(states / "replays", ec);
    if (ec) replays = states / "replays";
    for (const fs::path& p : regular_files(replays)) {
        if (!replay_name_ok(plat_path_utf8(p.filename()))) continue;
        std::string path = plat_path_utf8(p);
        ReplayInfo r;
        if (path.size() > 511 || !read_replay(p, &r)) continue;
        LauncherStartEntry e{};
        e.kind = 2;
        e.slot = -1;
        e.from_power_on = r.from_power_on;
        e.frame_count = r.frame_count;
        e.mtime = mtime_of(p);
        safe_copy(e.label, sizeof e.label,
                  !r.label.empty() ? r.label.c_str()
                                   : (r.from_power_on ? "Replay from power-on" : "Replay"));
        safe_copy(e.path, sizeof e.path, path.c_str());
        e.build_match = build_match(known, build, r.has_codegen, r.codegen);
        if (r.thumb_width) {
            // The picture lies inside the replay, so the path is the replay's own and the offset
            // leads to the pixels.
            safe_copy(e.thumb_path, sizeof e.thumb_path, path.c_str());
            e.thumb_offset = r.thumb_offset;
            e.thumb_width = r.thumb_width;
            e.thumb_height = r.thumb_height;
        }
        replay_entries.push_back(e);
    }
    uint32_t replays_dropped = keep_newest(&replay_entries);

    int written = 0;
    // If max is too small for both lists, replays are cut first. Entries cut here are not part of
    // the dropped counts.
    for (const auto* list : {&state_entries, &replay_entries})
        for (const LauncherStartEntry& e : *list)
            if (written < max) entries[written++] = e;
    if (info) *info = StartScanInfo{known ? 1u : 0u, hidden, states_dropped, replays_dropped};
    return written;
}
