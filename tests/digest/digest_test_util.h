// Messages and helpers shared by the digest tests.
#pragma once
#include "digest/digest.h"
#include "digest/digest_paths.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Byte i is (i * 131 + 7) & 0xff; make_vectors.py computes the expected digests of the same.
inline std::vector<uint8_t> pattern_message(size_t size) {
    std::vector<uint8_t> m(size);
    for (size_t i = 0; i < size; ++i) m[i] = static_cast<uint8_t>(i * 131 + 7);
    return m;
}

inline std::vector<uint8_t> random_bytes(size_t size, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> m(size);
    for (auto& b : m) b = static_cast<uint8_t>(gen());
    return m;
}

inline std::string sha1_hex(const void* data, size_t size) {
    uint8_t out[20];
    dg_sha1(data, size, out);
    return dg_hex(out, sizeof out);
}

inline std::string sha256_hex(const void* data, size_t size) {
    uint8_t out[32];
    dg_sha256(data, size, out);
    return dg_hex(out, sizeof out);
}

// Runs each test of a suite twice: as dispatched (SHA-NI / PCLMULQDQ where present) and with
// the portable path forced.
class DigestPathTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { dg_force_portable(GetParam()); }
    void TearDown() override { dg_force_portable(false); }
};

inline std::string path_name(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Portable" : "Dispatched";
}
