// The source in front of the OS's file attributes, and the kind of file they make.
#include "platform/file_attributes.h"

#include <atomic>

#include "platform/fs.h"

namespace {

struct AttributeSource {
    std::atomic<PlatFileAttributesFn> fn{nullptr};
    std::atomic<void*> context{nullptr};
};

// Built on first use, so a caller running during another file's static initialisation still finds
// it constructed.
AttributeSource& source() {
    static AttributeSource s;
    return s;
}

} // namespace

void plat_file_attributes_set_source(PlatFileAttributesFn fn, void* context) {
    // The context goes in before the function, so a reader that loads the new fn finds its context
    // already stored.
    source().context.store(context);
    source().fn.store(fn);
}

uint32_t plat_file_attributes(const std::string& path) {
    const PlatFileAttributesFn fn = source().fn.load();
    return fn ? fn(path, source().context.load()) : plat_file_attributes_os(path);
}

PlatFileKind plat_file_kind(const std::string& path) {
    const uint32_t a = plat_file_attributes(path);
    if (!(a & plat_attr_exists)) return PlatFileKind::missing;
    // Link is tested before folder because a Windows junction carries both bits; the other way
    // round it would pass for a folder.
    if (a & plat_attr_link) return PlatFileKind::link;
    if (a & plat_attr_folder) return PlatFileKind::folder;
    if (a & plat_attr_device) return PlatFileKind::other;
    return PlatFileKind::file;
}
