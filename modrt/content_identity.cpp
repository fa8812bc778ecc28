// Content identity of package files and resources, file digests and the containment test.
// Limits on folders, shared with installation: 4,096 entries, 16 levels below the folder,
// 256 MiB of file data; links are refused, never followed.
#include <system_error>

#include "digest/digest.h"
#include "digest/file_digest.h"
#include "modrt/runtime_state.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace VortiqMod {

namespace {
// Given for each refusal below except a failed file digest, which keeps the message from
// sha256_file.
const char* const kContentRefused =
    "Active mod contents are linked, unsupported, unreadable or exceed package limits";
constexpr uint64_t kMaxEntries = 4096;
constexpr int kMaxDepth = 16;
constexpr uint64_t kMaxTotalBytes = 268435456;
} // namespace

bool is_link(const fs::path& path) {
    return plat_file_kind(plat_path_utf8(path)) == PlatFileKind::link;
}

// Writes the length as eight bytes, lowest first, then the text. The length keeps neighbours
// apart: "ab" then "c" starts with 2, "a" then "bc" with 1, though the letters are the same.
void identity_text(std::string& buffer, std::string_view text) {
    uint64_t n = text.size();
    for (int i = 0; i < 8; ++i) buffer.push_back(char((n >> (8 * i)) & 0xFF));
    buffer.append(text);
}

// hex is written only on success; after a failure it still holds what the caller put there.
bool sha256_file(const fs::path& path, std::string& hex, std::string* error) {
    uint8_t digest[32];
    switch (dg_file_sha256(path, digest, nullptr)) {
    case DgFileResult::cannot_open: return fail(error, "Cannot read original image or resource");
    case DgFileResult::read_failed: return fail(error, "Original image or resource read failed");
    case DgFileResult::ok: break;
    }
    hex = dg_hex(digest, sizeof digest);
    return true;
}

// True only for a path strictly below root, which must exist; the path itself need not. With root
// /m, /m/a/../b becomes "b" and passes, while /m2/x becomes "../m2/x" and fails, where a plain
// prefix test would accept it.
bool inside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path base = fs::canonical(root, ec);
    if (ec) return false;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    fs::path rel = target.lexically_relative(base);
    // Empty means no relative path exists, as between two drives; "." is the root itself.
    if (rel.empty() || rel == ".") return false;
    return *rel.begin() != "..";
}

// With files null it only checks the limits. After a failure the map may hold part of the tree, so
// callers must not use it.
bool walk_package_tree(const fs::path& folder, std::map<std::string, fs::path>* files,
                       std::string* limit) {
    const char* const kUnreadable = "package contents cannot be read";
    std::error_code ec;
    uint64_t entries = 0, total = 0;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (++entries > kMaxEntries)
            return fail(limit, "package has more than 4,096 files and folders");
        // Direct children have depth 0, so an entry with 16 folders between it and the package
        // folder is still accepted.
        if (it.depth() > kMaxDepth)
            return fail(limit, "package has entries more than 16 folders deep");
        // Tested before the iterator moves on, so a refused folder is not entered.
        if (is_link(path) || !inside(folder, path)) return fail(limit, "package holds a link");
        fs::file_status status = it->symlink_status(ec);
        if (ec) return fail(limit, kUnreadable);
        if (fs::is_directory(status)) continue;
        if (!fs::is_regular_file(status))
            return fail(limit, "package holds an entry that is neither a file nor a folder");
        uintmax_t size = it->file_size(ec);
        if (ec) return fail(limit, kUnreadable);
        // Compared with the room left, since a sum could overflow. total stays within the limit,
        // so the subtraction cannot wrap: at 268,435,000 a file of 456 bytes fits and one of 457
        // is refused.
        if (size > kMaxTotalBytes - total) return fail(limit, "package files exceed 256 MiB");
        total += size;
        if (!files) continue;
        // Relative names with forward slashes give the same keys wherever the package folder lies
        // and whichever separator the platform uses.
        std::u8string key = path.lexically_relative(folder).generic_u8string();
        files->emplace(std::string(reinterpret_cast<const char*>(key.data()), key.size()), path);
    }
    if (ec) return fail(limit, kUnreadable);
    return true;
}

static bool folder_identity(const fs::path& folder, std::string& buffer, std::string* error) {
    std::error_code ec;
    fs::path normal = fs::absolute(folder, ec).lexically_normal();
    // A path such as /mods/.. normalizes to the root, and this stops it before a whole drive is
    // walked.
    if (ec || normal == normal.root_path()) return fail(error, kContentRefused);
    std::map<std::string, fs::path> files;
    if (!walk_package_tree(folder, &files, nullptr)) return fail(error, kContentRefused);
    identity_text(buffer, "directory");
    // The count marks where the file list ends. Empty folders are not recorded, as the map holds
    // files only.
    identity_text(buffer, std::to_string(files.size()));
    // The map sorts by name, so the order in which the system lists a folder does not affect the
    // identity.
    for (const auto& file : files) {
        std::string hex;
        if (!sha256_file(file.second, hex, error)) return false;
        identity_text(buffer, file.first);
        identity_text(buffer, hex);
    }
    return true;
}

bool identity_content(const fs::path& path, std::string& buffer, std::string* error) {
    // The link test comes first because fs::status follows links and would report the target's
    // type.
    if (path.empty() || is_link(path)) return fail(error, kContentRefused);
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec) return fail(error, kContentRefused);
    if (fs::is_regular_file(status)) {
        std::string hex;
        if (!sha256_file(path, hex, error)) return false;
        // The tag separates a single file from a folder. The file's name is left out, so renaming
        // it keeps the identity.
        identity_text(buffer, "file");
        identity_text(buffer, hex);
        return true;
    }
    if (fs::is_directory(status)) return folder_identity(path, buffer, error);
    return fail(error, kContentRefused);
}

} // namespace VortiqMod
