// The launcher model's one-shot digest entry points.
#include <gtest/gtest.h>
#include "launcher/model/media_digest.h"
#include "digest/digest.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

// The hex routine writes 40 digits and a NUL, hence 41 bytes, and the result converts to
// std::string as a C string.
std::string sha1_text(const void* data, uint64_t size) {
    uint8_t digest[20];
    vortiqui_sha1_compute(data, size, digest);
    char hex[41];
    vortiqui_sha1_hex(digest, hex);
    return hex;
}

std::string sha256_text(const void* data, uint64_t size) {
    uint8_t digest[32];
    vortiqui_sha256_compute(data, size, digest);
    return dg_hex(digest, sizeof digest);
}

// A null pointer is accepted together with size 0, and all three functions still give the defined
// result for an empty message.
TEST(MediaDigest, EmptyBufferGivesZeroCrcAndTheEmptyMessageDigests) {
    EXPECT_EQ(vortiqui_crc32_compute(nullptr, 0), 0u);
    EXPECT_EQ(sha1_text(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha256_text(nullptr, 0),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

struct Case {
    const char* message;
    uint32_t crc32;
    const char* sha1;
    const char* sha256;
};

// 55 bytes pad into one final block, 56 into two.
const Case kCases[] = {
    {"123456789", 0xcbf43926u, "f7c3bc1d808e04732adf679965ccc34ca7ae3441",
     "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"},
    {"abc", 0x352441c2u, "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0xaadfe34eu,
     "c1c8bbdc22796e28c0e15163d20899b65621d65a",
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0x79790d37u,
     "c2db330f6083854c99d4b5bfb6e8f29f201be699",
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
};

TEST(MediaDigest, MatchesStandardDigestsAcrossTheOneBlockBoundary) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        // The length comes from strlen, so a message in the table cannot contain a NUL byte.
        const uint64_t size = std::strlen(c.message);
        EXPECT_EQ(vortiqui_crc32_compute(c.message, size), c.crc32);
        EXPECT_EQ(sha1_text(c.message, size), c.sha1);
        EXPECT_EQ(sha256_text(c.message, size), c.sha256);
    }
}

TEST(MediaDigest, Sha1HexWritesExactly41BytesLowerCaseAndNul) {
    uint8_t digest[20];
    // The bytes run from 0xa0 to 0xa0 + 57 = 0xd9, so every high digit is a letter and upper-case
    // output would show.
    for (int i = 0; i < 20; ++i) digest[i] = static_cast<uint8_t>(0xa0 + i * 3);
    char out[48];
    // 0x7f is neither a hex digit nor NUL, so the buffer shows both that the terminator was really
    // written at index 40 and that nothing after it was touched.
    std::memset(out, 0x7f, sizeof out);
    vortiqui_sha1_hex(digest, out);
    EXPECT_EQ(std::string(out), "a0a3a6a9acafb2b5b8bbbec1c4c7cacdd0d3d6d9");
    EXPECT_EQ(out[40], '\0');
    for (size_t i = 41; i < sizeof out; ++i)
        EXPECT_EQ(out[i], 0x7f) << "wrote past byte 41 at " << i;
}

TEST(MediaDigest, RepeatedCrcCallsGiveTheFirstAnswer) {
    std::vector<uint8_t> data(70000);
    // The low byte of i alone repeats every 256 bytes; the XOR with i >> 9 changes the pattern
    // every 512.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ (i >> 9));
    const uint32_t first = vortiqui_crc32_compute(data.data(), data.size());
    // Anything one call left behind for the next would change a later answer. The last check ties
    // the repeated value to the digest library, since being stable does not make it correct.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(vortiqui_crc32_compute(data.data(), data.size()), first);
    EXPECT_EQ(first, dg_crc32(data.data(), data.size()));
}

} // namespace
