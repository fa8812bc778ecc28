// The installed catalog: packages/<id>/<version>/manifest.toml below the mods folder. Links at
// any level are refused; stray files and folders without a manifest are passed over.
#include <system_error>

#include "modrt/runtime_state.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace VortiqMod {

// Takes one id folder and files each version that has a manifest under its id and version. A false
// return ends the whole scan, because scan passes it straight on.
static bool scan_package(Runtime& rt, const fs::path& package_dir, std::string& error) {
    std::error_code ec;
    // A failed increment also ends the loop, so ec has to be tested after it to tell an error from
    // the real end of the folder.
    for (fs::directory_iterator it(package_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& version_dir = it->path();
        if (is_link(version_dir)) return fail(&error, "package versions cannot be links");
        std::error_code query; // a failed query only means "not a folder" or "no manifest"
        if (!fs::is_directory(it->symlink_status(query))) continue;
        fs::path manifest = version_dir / "manifest.toml";
        if (is_link(manifest)) return fail(&error, "manifest cannot be a link");
        if (!fs::is_regular_file(fs::symlink_status(manifest, query))) continue;
        Package package;
        if (!read_manifest(manifest, package, &error)) return false;
        // Folder names and catalog keys must agree: packages/foo/1.2 has to declare id foo and
        // version 1.2. A renamed or copied folder is refused, not listed under a name it does not
        // carry.
        if (plat_path_utf8(package_dir.filename()) != package.id ||
            plat_path_utf8(version_dir.filename()) != package.version)
            return fail(&error,
                        "package directory does not match manifest: " + plat_path_utf8(manifest));
        package.directory = version_dir;
        // Copied out first because the next line moves the package, and its strings cannot serve
        // as keys after that.
        std::string id = package.id, version = package.version;
        rt.catalog[id].insert_or_assign(version, std::move(package));
    }
    if (ec) return fail(&error, "cannot scan mods directory: " + ec.message());
    return true;
}

// The old catalog goes first, so after a failure it holds just the packages read up to that point.
bool scan(Runtime& rt, std::string& error) {
    rt.catalog.clear();
    std::error_code ec;
    fs::create_directories(rt.mods_root, ec);
    if (ec) return fail(&error, "cannot create mods root: " + ec.message());
    fs::path packages = rt.mods_root / "packages";
    // Both tests are needed: inside resolves links, so a link to another folder below the root
    // would pass it. They run before the folder is created, so nothing is made through a link.
    if (is_link(packages) || !inside(rt.mods_root, packages))
        return fail(&error, "package catalog must be inside the mods directory");
    fs::create_directories(packages, ec);
    if (ec) return fail(&error, "cannot create mods directory: " + ec.message());
    for (fs::directory_iterator it(packages, ec), end; !ec && it != end; it.increment(ec)) {
        if (is_link(it->path())) return fail(&error, "package directories cannot be links");
        std::error_code query;
        if (!fs::is_directory(it->symlink_status(query))) continue;
        if (!scan_package(rt, it->path(), error)) return false;
    }
    if (ec) return fail(&error, "cannot scan mods directory: " + ec.message());
    return true;
}

} // namespace VortiqMod
