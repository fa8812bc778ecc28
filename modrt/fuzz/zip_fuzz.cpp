// Lists any input as an archive and reads every listed file entry (local header, payload,
// inflate, CRC) without writing. Entries announcing more than 1 MiB are skipped to keep runs fast.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modrt/archive_name.h"
#include "modrt/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> archive(data, size);
    std::vector<vortiq::mods::ZipEntry> entries;
    std::string error;
    const bool listed = vortiq::mods::parse_zip(archive, entries, &error);
    if (!listed && error.empty()) __builtin_trap();
    std::vector<uint8_t> scratch;
    for (const auto& e : entries) {
        // Whatever the reader accepted must pass the name rule on its own.
        std::string_view name = e.name;
        if (e.directory) name.remove_suffix(1);
        if (!vortiq::mods::safe_archive_name(name)) __builtin_trap();
        if (e.directory || e.uncompressed_size > (1u << 20)) continue;
        std::string_view contents;
        if (vortiq::mods::read_entry(archive, e, scratch, contents, &error) &&
            contents.size() != e.uncompressed_size)
            __builtin_trap();
    }
    return 0;
}
