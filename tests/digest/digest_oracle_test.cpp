// Our digests against OpenSSL and zlib on random data of many sizes, on both paths.
#include <gtest/gtest.h>
#include "tests/digest/digest_test_util.h"
#include <openssl/evp.h>
#include <zlib.h>

namespace {

std::string openssl_hex(const EVP_MD* md, const std::vector<uint8_t>& m) {
    // EVP_Digest reports the digest length in size, so one helper serves the 20-byte SHA-1 and the
    // 32-byte SHA-256.
    uint8_t out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EXPECT_EQ(EVP_Digest(m.data(), m.size(), out, &size, md, nullptr), 1);
    return dg_hex(out, size);
}

// Each piece starts from the CRC returned for the one before, so splitting does not change the
// result. With size 0 the loop never runs: crc comes back unchanged and p is not used, which
// covers the empty vector.
uint32_t zlib_crc(uint32_t crc, const uint8_t* p, size_t size) {
    // zlib takes at most a uInt per call.
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, p, n));
        p += n;
        size -= n;
    }
    return crc;
}

using Oracles = DigestPathTest;

TEST_P(Oracles, AgreeWithOpenSslAndZlibOnRandomData) {
    std::mt19937 gen(77);
    // Fixed sizes sit on both sides of the 16, 32, 64, 128 and 256 byte marks, and of 55/56, where
    // SHA padding spills into a second block.
    std::vector<size_t> sizes = {0,  1,  15, 16,  17,  31,  32,  33,  55, 56,
                                 63, 64, 65, 127, 128, 129, 255, 256, 257};
    for (int i = 0; i < 60; ++i) sizes.push_back(gen() % 20000);
    sizes.push_back(5u << 20);
    for (size_t size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto m = random_bytes(size, static_cast<uint32_t>(gen()));
        EXPECT_EQ(sha1_hex(m.data(), size), openssl_hex(EVP_sha1(), m));
        EXPECT_EQ(sha256_hex(m.data(), size), openssl_hex(EVP_sha256(), m));
        EXPECT_EQ(dg_crc32(m.data(), size), zlib_crc(0, m.data(), size));
    }
}

TEST_P(Oracles, ChainedCrcAgreesWithZlib) {
    const auto m = random_bytes(100000, 3);
    uint32_t ours = 0, theirs = 0;
    // Chunk lengths run 1, 4, 13, 40, 121, 364, 116 and so on. The + 1 keeps n from ever being 0,
    // which would stop the loop advancing.
    for (size_t at = 0, n = 1; at < m.size(); at += n, n = n * 3 % 977 + 1) {
        n = std::min(n, m.size() - at);
        ours = dg_crc32_update(ours, m.data() + at, n);
        theirs = zlib_crc(theirs, m.data() + at, n);
    }
    EXPECT_EQ(ours, theirs);
}

INSTANTIATE_TEST_SUITE_P(Paths, Oracles, ::testing::Values(false, true), path_name);

} // namespace
