// vmod_install: read, list and extract an archive into a staging folder, check its manifest,
// then move it into the catalog in one rename. The archive is bounded to 256 MiB before any
// allocation; the catalog is never written before every check has passed.
#include "modrt/install.h"

#include <chrono>
#include <span>
#include <system_error>
#include <vector>

#include "modrt/zip_reader.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace VortiqMod {
namespace {

constexpr uint64_t kMaxArchive = 256ull << 20;

// The staging folder of one installation: removed on every way out unless it became the
// package folder, and only while it is a plain folder inside the mods folder.
class Staging {
public:
    Staging(fs::path root, fs::path path) : root_(std::move(root)), path_(std::move(path)) {}
    ~Staging() {
        if (!kept_) remove();
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const fs::path& path() const { return path_; }
    void keep() { kept_ = true; }
    void remove() {
        kept_ = true;
        std::error_code ec;
        if (!is_link(path_) && inside(root_, path_)) fs::remove_all(path_, ec);
    }

private:
    fs::path root_, path_;
    bool kept_ = false;
};

bool read_archive(const fs::path& path, std::string& bytes, std::string& error) {
    const std::string shown = plat_path_utf8(path);
    // Only a regular file has a size: a folder, a device or a pipe is never an archive.
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail(&error, "cannot open " + shown);
    if (size > kMaxArchive) return fail(&error, "archive is too large");
    bool cut = false; // the file may grow between the size and the read
    if (!plat_file_read_all(path, &bytes, kMaxArchive, &cut))
        return fail(&error, "cannot read " + shown);
    if (cut) return fail(&error, "archive is too large");
    return true;
}

bool has_root_manifest(const std::vector<vortiq::mods::ZipEntry>& entries) {
    for (const auto& e : entries)
        if (!e.directory && e.name == "manifest.toml") return true;
    return false;
}

bool same_contents(const fs::path& a, const fs::path& b) {
    std::string ia, ib;
    return identity_content(a, ia, nullptr) && identity_content(b, ib, nullptr) && ia == ib;
}

} // namespace

bool install_archive(Runtime& rt, const fs::path& archive, std::string& id, std::string& version,
                     std::string& error) {
    if (archive.extension() != fs::path(".vmod"))
        return fail(&error, "Vortiq mod archives must use the .vmod extension");
    std::string bytes;
    if (!read_archive(archive, bytes, error)) return false;
    const std::span<const uint8_t> zip(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
    std::vector<vortiq::mods::ZipEntry> entries;
    if (!vortiq::mods::parse_zip(zip, entries, &error)) return false;
    if (!has_root_manifest(entries)) return fail(&error, "archive has no root manifest.toml");

    const uint64_t stamp = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    const fs::path staging_path = rt.mods_root / (".staging-" + std::to_string(stamp));
    std::error_code ec;
    if (!inside(rt.mods_root, staging_path) || !fs::create_directory(staging_path, ec) || ec)
        return fail(&error, "cannot create a private staging directory");
    Staging staging(rt.mods_root, staging_path);

    if (!vortiq::mods::extract_zip(zip, entries, staging.path(), &error)) return false;
    // Folders the names imply count too, so the limits are judged on the disk, as activation
    // judges them: a package installed here can always be enabled.
    if (!walk_package_tree(staging.path(), nullptr, &error)) return false;
    Package package;
    if (!read_manifest(staging.path() / "manifest.toml", package, &error)) return false;

    const fs::path packages = rt.mods_root / "packages";
    const fs::path dest = packages / plat_path(package.id) / plat_path(package.version);
    if (is_link(packages) || is_link(dest.parent_path()) || !inside(packages, dest))
        return fail(&error, "package destination escapes the catalog");

    // Anything at the destination, or a status that cannot be read, is an installed version.
    const fs::file_type existing = fs::symlink_status(dest, ec).type();
    if (existing != fs::file_type::not_found) {
        const bool same = !is_link(dest) && same_contents(dest, staging.path());
        staging.remove();
        if (!same)
            return fail(&error, package.id + " " + package.version +
                                    " is already installed with different or invalid contents");
    } else {
        // Every file and folder is on the disk before the rename, so a crash leaves either no
        // package or the whole one in the catalog.
        std::string why;
        if (!plat_file_flush_tree(staging.path(), &why))
            return fail(&error, "cannot publish installed package: " + why);
        fs::create_directories(dest.parent_path(), ec);
        if (!ec) fs::rename(staging.path(), dest, ec);
        if (ec) return fail(&error, "cannot publish installed package: " + ec.message());
        staging.keep();
        // The rename itself: the package is published whatever this answers.
        plat_file_flush_all({}, {plat_path_utf8(dest.parent_path()), plat_path_utf8(packages)},
                            nullptr);
    }
    id = package.id;
    version = package.version;
    return true;
}

static int32_t install(const fs::path& archive) {
    Runtime& rt = state();
    std::string id, version;
    if (!install_archive(rt, archive, id, version, rt.last_error)) return 0;
    if (!scan(rt, rt.last_error)) return 0;
    rt.selections[id].version = version;
    rt.current = validate(rt);
    rt.last_error.clear();
    return 1;
}

} // namespace VortiqMod

using namespace VortiqMod;

extern "C" int32_t internal_mod_install_archive(const char* archive_path) {
    Runtime* rt = active_runtime();
    if (!rt || !rt->initialized || !archive_path) return 0;
    return install(utf8_path(archive_path));
}

extern "C" int32_t vmod_install(vmod_runtime* handle, const char* archive_path) {
    return guarded(handle, [&] { return internal_mod_install_archive(archive_path); });
}
