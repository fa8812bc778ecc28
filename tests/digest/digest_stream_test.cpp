// Streaming in any chunk sizes equals one shot, CRC-32 chains across calls, and the
// accelerated compression and fold give the portable answers on the same data.
#include <gtest/gtest.h>
#include "tests/digest/digest_test_util.h"
#include <cstring>

namespace {

// Feeds message in chunks drawn from `gen`, often tiny, sometimes spanning several blocks.
template <class Feed>
void feed_in_chunks(const std::vector<uint8_t>& message, std::mt19937& gen, Feed feed) {
    // One draw in four comes from the large range. Small draws of 0 to 70 leave partial 64-byte
    // blocks behind and sometimes just cross a block end. A draw of 0 is still passed to feed, so
    // empty updates in mid-stream are covered too.
    std::uniform_int_distribution<size_t> small(0, 70), large(0, 5000);
    size_t at = 0;
    while (at < message.size()) {
        size_t n = gen() % 4 == 0 ? large(gen) : small(gen);
        // The last chunk is cut to what is left, so the chunks add up to exactly the message. An
        // empty message never calls feed at all.
        n = std::min(n, message.size() - at);
        feed(message.data() + at, n);
        at += n;
    }
}

using Streaming = DigestPathTest;

TEST_P(Streaming, RandomChunksEqualOneShot) {
    // One generator runs through all sizes and rounds, so each of the four rounds cuts the same
    // message differently, yet a failing run repeats exactly.
    std::mt19937 gen(20240611);
    for (size_t size : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{1000},
                        size_t{65536 + 13}, size_t{1 << 20}}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const auto m = random_bytes(size, static_cast<uint32_t>(size));
        for (int round = 0; round < 4; ++round) {
            DgSha1 s1;
            DgSha256 s256;
            uint32_t crc = 0;
            dg_sha1_init(&s1);
            dg_sha256_init(&s256);
            feed_in_chunks(m, gen, [&](const uint8_t* p, size_t n) {
                dg_sha1_update(&s1, p, n);
                dg_sha256_update(&s256, p, n);
                // The CRC has no state record: the returned value is the whole state and must be
                // passed into the next call.
                crc = dg_crc32_update(crc, p, n);
            });
            uint8_t d1[20], d256[32];
            dg_sha1_final(&s1, d1);
            dg_sha256_final(&s256, d256);
            EXPECT_EQ(dg_hex(d1, 20), sha1_hex(m.data(), m.size()));
            EXPECT_EQ(dg_hex(d256, 32), sha256_hex(m.data(), m.size()));
            EXPECT_EQ(crc, dg_crc32(m.data(), m.size()));
        }
    }
}

TEST_P(Streaming, StateRecordsAreIndependent) {
    const auto a = pattern_message(300), b = random_bytes(300, 7);
    DgSha256 sa, sb;
    dg_sha256_init(&sa);
    dg_sha256_init(&sb);
    // The updates alternate, and 100 bytes are one block plus a 36-byte tail. Each record
    // therefore holds unprocessed bytes while the other is being fed; a buffer shared between them
    // would spoil both digests.
    for (size_t i = 0; i < 300; i += 100) {
        dg_sha256_update(&sa, a.data() + i, 100);
        dg_sha256_update(&sb, b.data() + i, 100);
    }
    uint8_t da[32], db[32];
    dg_sha256_final(&sa, da);
    dg_sha256_final(&sb, db);
    EXPECT_EQ(dg_hex(da, 32), sha256_hex(a.data(), a.size()));
    EXPECT_EQ(dg_hex(db, 32), sha256_hex(b.data(), b.size()));
}

INSTANTIATE_TEST_SUITE_P(Paths, Streaming, ::testing::Values(false, true), path_name);

// Sizes around the 64-byte fold start, the 16-byte fold step and the 8-byte slice.
TEST(AcceleratedPaths, CrcFoldMatchesTableForEveryTailLength) {
    // The test calls the PCLMULQDQ routine directly, past the dispatcher, so it has to check for
    // the instruction itself.
    if (!dg_cpu_has_clmul()) GTEST_SKIP() << "no PCLMULQDQ on this processor";
    const auto m = random_bytes(4096 + 64, 99);
    for (size_t offset : {size_t{0}, size_t{1}, size_t{7}}) {
        for (size_t size = 0; size <= 600; ++size) {
            const uint8_t* p = m.data() + offset;
            ASSERT_EQ(dg_crc32_clmul(0, p, size), dg_crc32_portable(0, p, size)) << size;
            // A nonzero start value shows that the incoming CRC enters the fold; a start of 0
            // alone could hide its loss.
            ASSERT_EQ(dg_crc32_clmul(0xdeadbeefu, p, size), dg_crc32_portable(0xdeadbeefu, p, size))
                << size;
        }
    }
}

TEST(AcceleratedPaths, ShaNiBlocksMatchPortable) {
    if (!dg_cpu_has_sha_ni()) GTEST_SKIP() << "no SHA extensions on this processor";
    // The extra byte leaves room for 40 whole blocks starting at offset 1.
    const auto m = random_bytes(64 * 40 + 1, 5);
    for (size_t blocks : {size_t{1}, size_t{2}, size_t{3}, size_t{40}}) {
        // Unaligned data as well as aligned.
        for (size_t offset : {size_t{0}, size_t{1}}) {
            // The block routines update the state in place and add no padding, so any start state
            // will do as long as both copies begin equal.
            uint32_t a1[5] = {1, 2, 3, 4, 5}, b1[5] = {1, 2, 3, 4, 5};
            dg_sha1_blocks_ni(a1, m.data() + offset, blocks);
            dg_sha1_blocks_portable(b1, m.data() + offset, blocks);
            EXPECT_EQ(0, std::memcmp(a1, b1, sizeof a1)) << blocks;
            uint32_t a2[8] = {9, 8, 7, 6, 5, 4, 3, 2}, b2[8] = {9, 8, 7, 6, 5, 4, 3, 2};
            dg_sha256_blocks_ni(a2, m.data() + offset, blocks);
            dg_sha256_blocks_portable(b2, m.data() + offset, blocks);
            EXPECT_EQ(0, std::memcmp(a2, b2, sizeof a2)) << blocks;
        }
    }
}

TEST(AcceleratedPaths, DispatchedAndPortableDigestsAgreeOnRandomData) {
    for (size_t size : {size_t{0}, size_t{17}, size_t{64}, size_t{4099}, size_t{3 << 20}}) {
        const auto m = random_bytes(size, static_cast<uint32_t>(size + 1));
        const std::string s1 = sha1_hex(m.data(), size), s256 = sha256_hex(m.data(), size);
        const uint32_t crc = dg_crc32(m.data(), size);
        // The results above came from the dispatched path; the same calls now repeat on the
        // portable one. The switch outlives the test, so it must be put back. EXPECT rather than
        // ASSERT matters here: a failed ASSERT would return before the reset.
        dg_force_portable(true);
        EXPECT_EQ(sha1_hex(m.data(), size), s1);
        EXPECT_EQ(sha256_hex(m.data(), size), s256);
        EXPECT_EQ(dg_crc32(m.data(), size), crc);
        dg_force_portable(false);
    }
}

} // namespace
