// The ZIP reader: central directory listing with the archive limits, and extraction with a
// CRC-32 check of every member. All offsets and sizes are checked in 64-bit arithmetic
// against the archive size before the bytes are touched; ZIP64 records are not read.
#include "modrt/zip_reader.h"

#include <string_view>
#include <system_error>
#include <unordered_set>

#include "digest/digest.h"
#include "modrt/archive_name.h"
#include "modrt/inflate.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace vortiq::mods {
namespace {

// The signatures are the bytes "PK" and a two-byte record type, read as little-endian 32-bit
// numbers.
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
// This size and the next two cover only the fixed part of each record; names, extra fields and
// comments follow it and are added from the record's own length fields.
constexpr uint64_t kEndSize = 22;
constexpr uint64_t kCentralSize = 46;
constexpr uint64_t kLocalSize = 30;
// The archive comment's length is a 16-bit field, so the end record can start at most this many
// bytes before the last place it fits.
constexpr uint64_t kMaxComment = 65535;
constexpr uint64_t kMaxEntries = 4096;
constexpr uint64_t kMaxExpanded = 256ull << 20;

// Built from single bytes, so neither the alignment of p nor the host's byte order matters: 50 4B
// gives 0x4B50. The caller must have checked that the bytes lie inside the archive.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Returns false in every case, so a check can report and leave in one statement; a null error just
// drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Only A to Z change. Bytes of multi-byte UTF-8 characters are all above 0x7F and pass through, so
// names that differ in the case of non-ASCII letters stay distinct.
std::string fold_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The name a rule is applied to: without the one trailing slash of a folder entry. Taken from
// the name itself, so a list whose folder flags disagree with its names is still judged on
// every byte that reaches the path.
std::string_view test_name(const ZipEntry& entry) {
    std::string_view n = entry.name;
    if (!n.empty() && n.back() == '/') n.remove_suffix(1);
    return n;
}

// Needs at least kEndSize bytes, or the subtraction below wraps; parse_zip checks that first. The
// search runs backwards, so the match nearest the end of the archive wins.
bool find_end_record(std::span<const uint8_t> zip, uint64_t& at) {
    const uint64_t size = zip.size();
    const uint64_t highest = size - kEndSize;
    const uint64_t lowest = highest > kMaxComment ? highest - kMaxComment : 0;
    // The test compares before it decrements, so the unsigned counter can reach 0 without
    // wrapping. For a 100-byte archive highest is 78 and lowest 0: pos starts at 79, the first
    // position read is 78 and the last is 0.
    for (uint64_t pos = highest + 1; pos-- > lowest;) {
        if (u32(zip.data() + pos) == kEndSignature) {
            at = pos;
            return true;
        }
    }
    return false;
}

// No flush per file: the caller makes the whole folder durable at once (installation does
// before it publishes), which costs one flush pass instead of thousands of disk waits.
bool write_entry(const std::filesystem::path& dest, std::string_view data) {
    return plat_file_write_unflushed(plat_path_utf8(dest), data, nullptr);
}

} // namespace

bool parse_zip(std::span<const uint8_t> zip, std::vector<ZipEntry>& entries, std::string* error) {
    const uint64_t size = zip.size();
    const uint8_t* const base = zip.data();
    if (size < kEndSize) return fail(error, "not a ZIP archive");
    uint64_t end = 0;
    if (!find_end_record(zip, end)) return fail(error, "ZIP end record is missing");
    // These reads need no check of their own: find_end_record only returns positions with 22 bytes
    // left, and the last field ends at byte 20.
    const uint64_t count = u16(base + end + 10);
    const uint64_t dir_size = u32(base + end + 12);
    const uint64_t dir_offset = u32(base + end + 16);
    if (count > kMaxEntries) return fail(error, "archive has more than 4,096 entries");
    // Both values come from 32-bit fields, so their 64-bit sum cannot wrap.
    if (dir_offset + dir_size > size) return fail(error, "ZIP central directory is invalid");

    std::unordered_set<std::string> seen;
    uint64_t expanded = 0;
    uint64_t pos = dir_offset;
    for (uint64_t i = 0; i < count; ++i) {
        // pos > size is tested first because size - pos would wrap otherwise. The test is repeated
        // for each record, since pos advances by lengths the archive itself supplies.
        if (pos > size || size - pos < kCentralSize || u32(base + pos) != kCentralSignature)
            return fail(error, "ZIP entry record is invalid");
        const uint8_t* h = base + pos;
        // Bit 0 of the general-purpose flags marks an encrypted entry.
        if (u16(h + 8) & 1) return fail(error, "encrypted ZIP entries are not supported");
        ZipEntry e;
        e.method = u16(h + 10);
        if (e.method != 0 && e.method != 8)
            return fail(error, "ZIP compression method is not supported");
        const uint64_t name_size = u16(h + 28);
        // The full length of this record, fixed part plus name, extra field and comment: a 9-byte
        // name with nothing else gives 46 + 9 = 55. It bounds the name read below and is also the
        // step to the next record.
        const uint64_t record = kCentralSize + name_size + u16(h + 30) + u16(h + 32);
        if (size - pos < record) return fail(error, "ZIP entry name is truncated");
        e.crc32 = u32(h + 16);
        e.compressed_size = u32(h + 20);
        e.uncompressed_size = u32(h + 24);
        e.local_header_offset = u32(h + 42);
        e.name.assign(reinterpret_cast<const char*>(h + kCentralSize), name_size);
        // Done before the folder, safety and duplicate tests, so that all of them see the
        // separators the path will really have: a\b and a/b count as the same name.
        for (char& c : e.name)
            if (c == '\\') c = '/';
        e.directory = !e.name.empty() && e.name.back() == '/';
        const uint32_t attributes = u32(h + 38);
        // With Unix attributes the file mode sits in the upper 16 bits, and its top four bits are
        // the file type; 0xA is a symbolic link. The low half holds DOS attributes, where 0x400 is
        // the Windows reparse point flag.
        const bool unix_link = (attributes >> 28) == 0xA;
        const bool reparse_point = (attributes & 0x400) != 0;
        if (!safe_archive_name(test_name(e)) || unix_link || reparse_point)
            return fail(error, "unsafe ZIP path: " + e.name);
        // Names differing only in ASCII case would land on one file on a case-insensitive disk, so
        // Data/A.txt and data/a.txt collide here. Because the trailing slash is gone, a file "a"
        // and a folder "a/" collide too.
        std::string folded = fold_ascii(std::string(test_name(e)));
        if (!seen.insert(folded).second)
            return fail(error, "duplicate ZIP path: " + std::string(test_name(e)));
        // Adds up the announced sizes, before anything is inflated. At most 4096 values of 32 bits
        // are summed, so the total cannot overflow, and the entry that crosses the limit is not
        // added to the list.
        expanded += e.uncompressed_size;
        if (expanded > kMaxExpanded) return fail(error, "expanded archive exceeds the size limit");
        entries.push_back(std::move(e));
        pos += record;
    }
    return true;
}

bool read_entry(std::span<const uint8_t> zip, const ZipEntry& e, std::vector<uint8_t>& scratch,
                std::string_view& data, std::string* error) {
    const uint64_t size = zip.size();
    const uint8_t* const base = zip.data();
    // The offset comes from the caller's list and parse_zip does not check it, so it is tested
    // here before the first read.
    const uint64_t local = e.local_header_offset;
    if (local > size || size - local < kLocalSize || u32(base + local) != kLocalSignature)
        return fail(error, "ZIP local entry is invalid");
    // The local header has its own name and extra lengths, which may differ from those in the
    // central directory, so the payload start must be computed from these. With a header at 100,
    // an 8-byte name and a 4-byte extra field, it is 100 + 30 + 8 + 4 = 142.
    const uint64_t start = local + kLocalSize + u16(base + local + 26) + u16(base + local + 28);
    if (start > size || size - start < e.compressed_size)
        return fail(error, "ZIP entry payload is invalid");
    if (e.method == 8) {
        if (!VortiqMod::inflate_deflate(base + start, e.compressed_size, e.uncompressed_size,
                                        scratch))
            return fail(error, "cannot inflate ZIP entry: " + e.name);
        // The view lasts only until scratch is next changed, so the caller must use the data
        // before it reads another entry with the same buffer.
        data = std::string_view(reinterpret_cast<const char*>(scratch.data()), scratch.size());
    } else {
        if (e.compressed_size != e.uncompressed_size)
            return fail(error, "stored ZIP entry has inconsistent size");
        // Stored data is not copied; the view is valid as long as the archive bytes are.
        data = std::string_view(reinterpret_cast<const char*>(base + start), e.compressed_size);
    }
    // Taken over the unpacked bytes, so one check serves both methods. On a mismatch data is
    // already set, but must not be used.
    if (dg_crc32(data.data(), data.size()) != e.crc32)
        return fail(error, "ZIP entry checksum failed: " + e.name);
    return true;
}

bool extract_zip(std::span<const uint8_t> zip, const std::vector<ZipEntry>& entries,
                 const std::filesystem::path& target, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    if (ec) return fail(error, "cannot create staging directory: " + ec.message());
    // One buffer serves all deflated entries. That works because each entry is written out before
    // the next read_entry call reuses it.
    std::vector<uint8_t> scratch;
    for (const ZipEntry& e : entries) {
        // The list may come from elsewhere than parse_zip: never write outside the target.
        if (!safe_archive_name(test_name(e))) return fail(error, "unsafe ZIP path: " + e.name);
        std::filesystem::path name;
        if (!plat_path_checked(e.name, &name)) return fail(error, "ZIP path is not valid UTF-8");
        const std::filesystem::path dest = target / name;
        if (e.directory) {
            std::filesystem::create_directories(dest, ec);
            if (ec) return fail(error, "cannot create archive directory: " + ec.message());
            continue;
        }
        std::string_view data;
        // Read and checked before the parent folder is made or the file opened, so a damaged entry
        // leaves no file of its own. read_entry has already filled in the message.
        if (!read_entry(zip, e, scratch, data, error)) return false;
        // An archive may hold a/b.txt without an entry for a/, so parents are made here rather
        // than expected from earlier entries.
        std::filesystem::create_directories(dest.parent_path(), ec);
        if (ec) return fail(error, "cannot create archive parent directory: " + ec.message());
        if (!write_entry(dest, data)) return fail(error, "cannot extract archive entry: " + e.name);
    }
    return true;
}

} // namespace vortiq::mods
