// Known answers: the FIPS 180-4 examples, the CRC-32 check value, and pattern messages whose
// lengths sit on every padding boundary (rows printed by make_vectors.py).
#include <gtest/gtest.h>
#include "tests/digest/digest_test_util.h"
#include <cstring>

namespace {

// The message is a std::string so that its length travels with it and the million-byte case can be
// built in place.
struct TextCase {
    const char* name;
    std::string message;
    const char* sha1;
    const char* sha256;
};

// The empty message must stay first, because EmptyInputNeverReadsThePointer takes its digests from
// index 0. The 448-bit message is 56 bytes: with the 0x80 byte and the 8-byte length it needs 65,
// so padding takes a second block. A million bytes is exactly 15625 blocks, which leaves a final
// block made of padding alone.
const TextCase kFipsCases[] = {
    {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896 bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
     "opqrsmnopqrstnopqrstu",
     "a49b2446a02c645bf419f995b67091253a04a259",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"a million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

// Only the size is stored; pattern_message rebuilds the bytes. Changing its formula invalidates
// every row except size 0.
struct PatternCase {
    size_t size;
    uint32_t crc32;
    const char* sha1;
    const char* sha256;
};

// Tails of 55 bytes or fewer pad into one block, 56 to 63 into two.
const PatternCase kPatternCases[] = {
    {0, 0x00000000u, "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {1, 0x4c667a2eu, "5d1be7e9dda1ee8896be5b7e34a85ee16452a7b4",
     "ca358758f6d27e6cf45272937977a748fd88391db679ceda7dc7bf1f005ee879"},
    {3, 0x45d3c3ebu, "09182f082afc61e78585bdfb60501dfe876ccf62",
     "17aef23a39d753e713c203c152454d29fa8e39a98e83a69b39a5094dba9ae951"},
    {55, 0xe564326eu, "9e5a20c2604688df0b1eecf4474b58bfe7227881",
     "16ed9c4697ca11d5f6fb25ea7900252dd4cb97215d7f6d0b2bb3e2a86ac0ec72"},
    {56, 0x4a35ab03u, "bd367cf3b85dc2cac8f6b4827cb850e4c83c521c",
     "939ada93b2fe1e9c596d767bb408567c83e253667f0b25e5be8e16f35f2cbac9"},
    {63, 0x337301c0u, "a8f606c343b26fa851dfd149f7b12fc2dbf1af34",
     "6073f83b09ae82016cdbe24c18996c48f0eaa08ca675d0f6b90b807fc29e0149"},
    {64, 0x38e4dbb5u, "1abec92bfbde4197236cfba30b6b61c69d605d88",
     "b337ba9b0c69c391364e985fdcb23a889887e59800832c92fbfa22b8a3c40304"},
    {65, 0x6c311b46u, "362ce7bc4bc2b47979741db349c65fd550840dc3",
     "9d6a3fb113b586b4ab97bc11c993a27bd9b7bbcb756e0646083dc47a679600e6"},
    {111, 0xf3eb96e3u, "ee5da1791ee51225810b9a5cd402585cb42cbc91",
     "2d9743c1caad343dbb42d591b307dcad9879a9568fa2adf98894dbb62b4a096a"},
    {112, 0x6a4ca114u, "7df255002406f60edaffe46d7a0c385dab7a81e0",
     "ecf2bd67b292d09ff421b2f279b9f9525c17b8bbd71711dba7fae1fab799c791"},
    {119, 0x20d55d1au, "e7ceee9817914eef9ec7001a43033f16a086b7c7",
     "9773fbac8194c3d789af101b49b6a26073076895ef6e0f658432849dd477a43f"},
    {120, 0x86fc6df9u, "9c9d46758300bc1f2c6953d4a2652ed72a202cf3",
     "070a538f085dd94821d4dc197c5c8b791051891d4fa2a1bf25d3c275236676f7"},
    {127, 0x8276c596u, "89a850084bf6feb514a0355c6691956065d03d7d",
     "5072b7a9a4cda7f6d80f1eff09b8b9653201dba22319daf32c6c05339d57f483"},
    {128, 0xcc816b20u, "8abf03d87a20327b0a0dfbee98f04a881350d8f4",
     "485a94e53eba9717a5d8b7b4489cad92a752f1c5722e7dfd29dd164b7c438d11"},
    {129, 0x9a7c58adu, "736024ac08102e1ca5d7ba68e88e5c4a8745a33d",
     "72b63785704123441e7405a2620b859d1f107604ef5882e2674e82cc40d173a6"},
    {1000, 0x1ed57bb9u, "425b5f2d2d344f4f6467cda9065cdc840619dc2d",
     "533b698850849b7908b20a22658f639c0b2a476f1791f85f50188287c31a9aba"},
    {3145757, 0x22feac9fu, "d1bbb7d2e379fb5063ac2f71e76fe3680a4521be",
     "9cfcb781dffa5ce07869237ad86b8d2f67abbf33b508beada13f1693a3de2ea6"},
};

using KnownAnswers = DigestPathTest;

TEST_P(KnownAnswers, MatchesPublishedShaExamples) {
    for (const auto& c : kFipsCases) {
        SCOPED_TRACE(c.name);
        // The left side is a std::string, so this compares text and not pointers. The expected
        // digests must be lower case, as dg_hex writes them.
        EXPECT_EQ(sha1_hex(c.message.data(), c.message.size()), c.sha1);
        EXPECT_EQ(sha256_hex(c.message.data(), c.message.size()), c.sha256);
    }
}

// The length 9 leaves out the literal's terminating NUL.
TEST_P(KnownAnswers, MatchesCrc32CheckValue) { EXPECT_EQ(dg_crc32("123456789", 9), 0xcbf43926u); }

// The padding rule also has to hold after whole blocks. 119 is 64 + 55, and 119 + 1 + 8 = 128
// fills two blocks exactly, while 120 needs a third. The largest row, 3145757, is 3 MiB plus 29
// bytes, so a long run of whole blocks ends in a partial one.
TEST_P(KnownAnswers, PadsEveryTailLengthAroundTheLengthField) {
    for (const auto& c : kPatternCases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const auto m = pattern_message(c.size);
        EXPECT_EQ(dg_crc32(m.data(), m.size()), c.crc32);
        EXPECT_EQ(sha1_hex(m.data(), m.size()), c.sha1);
        EXPECT_EQ(sha256_hex(m.data(), m.size()), c.sha256);
    }
}

// A null pointer is valid input when the length is 0. The chained CRC must hand back the value it
// was given, here 0x12345678, and not restart from 0.
TEST_P(KnownAnswers, EmptyInputNeverReadsThePointer) {
    EXPECT_EQ(dg_crc32(nullptr, 0), 0u);
    EXPECT_EQ(dg_crc32_update(0x12345678u, nullptr, 0), 0x12345678u);
    EXPECT_EQ(sha1_hex(nullptr, 0), kFipsCases[0].sha1);
    EXPECT_EQ(sha256_hex(nullptr, 0), kFipsCases[0].sha256);
}

// Every KnownAnswers test runs once per value: path_name labels false Dispatched and true
// Portable, and the fixture passes the value to dg_force_portable.
INSTANTIATE_TEST_SUITE_P(Paths, KnownAnswers, ::testing::Values(false, true), path_name);

TEST(DigestHex, WritesLowerCaseHighNibbleFirst) {
    // 0x0f shows that a leading zero digit is kept, and 0xa5 would read 5a if the nibbles were
    // swapped.
    const uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(dg_hex(bytes, sizeof bytes), "000fa5ff10");
    EXPECT_EQ(dg_hex(bytes, 0), "");
}

} // namespace
