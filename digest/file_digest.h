// dg_file_*: SHA-1 and SHA-256 of a whole file, read in pieces. Results: DgFileResult; the
// digest and size are written only on ok.
#pragma once
#include <cstdint>
#include <filesystem>

enum class DgFileResult { ok, cannot_open, read_failed };

// A folder never opens: some systems hand it out as a stream of nonsense.
DgFileResult dg_file_sha1(const std::filesystem::path& path, uint8_t out[20], uint64_t* size);
DgFileResult dg_file_sha256(const std::filesystem::path& path, uint8_t out[32], uint64_t* size);
