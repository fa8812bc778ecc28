// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, as ZIP and PNG use): the portable
// slicing-by-8 path and the dispatch to carry-less multiply folding.
#include "digest/digest.h"
#include "digest/digest_paths.h"
#include <array>
#include <cassert>

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Built by the compiler, so no caller ever races a first-use fill.
constexpr CrcTables make_tables() {
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        // Entry n is the register after byte n has been shifted out, lowest bit first; t[0][1]
        // comes out as 0x77073096.
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xedb88320u : c >> 1;
        t[0][n] = c;
    }
    // t[k][n] stands for byte n followed by k zero bytes, so eight independent lookups can replace
    // eight dependent steps.
    for (size_t k = 1; k < 8; ++k) {
        for (size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xff];
    }
    return t;
}

constexpr CrcTables kTables = make_tables();

uint32_t load_le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

} // namespace

uint32_t dg_crc32_portable(uint32_t crc, const uint8_t* data, size_t size) {
    const auto& t = kTables;
    // Undoing the previous call's final complement lets results chain; a start of 0 becomes all
    // ones.
    uint32_t c = ~crc;
    for (; size >= 8; size -= 8, data += 8) {
        // The register mixes into the first four bytes only. The earliest byte has seven more
        // behind it in the group, so it uses t[7]; the last uses t[0].
        const uint32_t lo = c ^ load_le32(data), hi = load_le32(data + 4);
        c = t[7][lo & 0xff] ^ t[6][(lo >> 8) & 0xff] ^ t[5][(lo >> 16) & 0xff] ^ t[4][lo >> 24] ^
            t[3][hi & 0xff] ^ t[2][(hi >> 8) & 0xff] ^ t[1][(hi >> 16) & 0xff] ^ t[0][hi >> 24];
    }
    for (; size > 0; --size, ++data) c = (c >> 8) ^ t[0][(c ^ *data) & 0xff];
    return ~c;
}

uint32_t dg_crc32_update(uint32_t crc, const void* data, size_t size) {
    assert((data || size == 0) && "dg_crc32_update needs data for a non-zero size");
    if (size == 0) return crc;
    // The processor is asked once, but the force flag is read on each non-empty call, so the path
    // can change at run time.
    static const bool clmul = dg_cpu_has_clmul();
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (clmul && !dg_portable_forced()) return dg_crc32_clmul(crc, bytes, size);
    return dg_crc32_portable(crc, bytes, size);
}

uint32_t dg_crc32(const void* data, size_t size) { return dg_crc32_update(0, data, size); }
