/*
 * Hashes a whole file through one template that SHA-1 and SHA-256 share: open, feed pieces to the
 * streaming digest, finish. The hash functions are template arguments, so both entry points keep
 * the same error handling.
 */
#include "digest/file_digest.h"

#include <fstream>
#include <vector>

#include "digest/digest.h"

template <class State, void (*Init)(State*), void (*Update)(State*, const void*, size_t),
          void (*Final)(State*, uint8_t*)>
static DgFileResult file_digest(const std::filesystem::path& path, uint8_t* out, uint64_t* size) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return DgFileResult::cannot_open;
    std::ifstream in(path, std::ios::binary);
    if (!in) return DgFileResult::cannot_open;
    State state;
    Init(&state);
    // One mebibyte on the heap, reused for all reads, bounds memory whatever the file's size.
    std::vector<char> piece(1 << 20);
    uint64_t total = 0;
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // The last read usually comes up short and sets the fail bit, yet its bytes still count.
        // An empty file gives n = 0 and the digest of no data.
        std::streamsize n = in.gcount();
        if (n > 0) Update(&state, piece.data(), static_cast<size_t>(n));
        total += static_cast<uint64_t>(n);
    }
    // Only a loop that ended at end of file may reach Final.
    if (in.bad() || !in.eof()) return DgFileResult::read_failed;
    Final(&state, out);
    if (size) *size = total;
    return DgFileResult::ok;
}

DgFileResult dg_file_sha1(const std::filesystem::path& path, uint8_t out[20], uint64_t* size) {
    return file_digest<DgSha1, dg_sha1_init, dg_sha1_update, dg_sha1_final>(path, out, size);
}

DgFileResult dg_file_sha256(const std::filesystem::path& path, uint8_t out[32], uint64_t* size) {
    return file_digest<DgSha256, dg_sha256_init, dg_sha256_update, dg_sha256_final>(path, out,
                                                                                    size);
}
