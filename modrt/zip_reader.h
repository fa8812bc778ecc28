// vortiq::mods ZIP reader for .vmod archives. Results: true success, false failure with one
// message in *error (when given). parse_zip appends the accepted entries in directory order
// (on failure the list may hold those accepted before the bad one); extract_zip writes the
// listed entries below a folder and stops at the first failure, leaving what it wrote (the
// caller removes its staging folder). Nothing outside the folder is ever written.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vortiq::mods {

struct ZipEntry {
    std::string name;    // backslashes turned into slashes; a folder keeps its trailing slash
    uint16_t method = 0; // 0 stored, 8 deflate
    uint32_t crc32 = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
    uint32_t local_header_offset = 0;
    bool directory = false;
};

// Lists the central directory, refusing encryption, methods other than stored and deflate,
// unsafe, linked or duplicate names, more than 4096 entries and more than 256 MiB unpacked.
// (Installation then applies the package limits to what lands on the disk.)
bool parse_zip(std::span<const uint8_t> archive, std::vector<ZipEntry>& entries,
               std::string* error);

// The verified contents of one file entry: local header and payload inside the archive,
// inflated to exactly the announced size, CRC-32 matching. data points into the archive (stored)
// or into scratch (deflate).
bool read_entry(std::span<const uint8_t> archive, const ZipEntry& entry,
                std::vector<uint8_t>& scratch, std::string_view& data, std::string* error);

// Writes every entry below target (created with its parents), checking each one's CRC-32.
// Files are written without a flush: a caller that needs them durable flushes the folder.
bool extract_zip(std::span<const uint8_t> archive, const std::vector<ZipEntry>& entries,
                 const std::filesystem::path& target, std::string* error);

} // namespace vortiq::mods
