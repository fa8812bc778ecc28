/*
 * Checks that hashing a file gives the digest of the same bytes hashed in memory, for a file of
 * just over 3 MiB and an empty one, and that failing to open and failing to read give different
 * results.
 */
#include "digest/file_digest.h"

#include <gtest/gtest.h>

#include "digest/digest.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileDigest, MatchesOneShotAndTellsOpenFromReadFailures) {
    TempDir dir("digest");
    const std::string data(3 * 1024 * 1024 + 17, 'q');
    write_file(dir / "big.bin", data);
    write_file(dir / "empty.bin", "");
    uint8_t want1[20], want256[32], got1[20], got256[32];
    dg_sha1(data.data(), data.size(), want1);
    dg_sha256(data.data(), data.size(), want256);
    uint64_t size = 0;
    ASSERT_EQ(dg_file_sha1(dir / "big.bin", got1, &size), DgFileResult::ok);
    EXPECT_EQ(size, data.size());
    EXPECT_EQ(dg_hex(got1, 20), dg_hex(want1, 20));
    ASSERT_EQ(dg_file_sha256(dir / "big.bin", got256, nullptr), DgFileResult::ok);
    EXPECT_EQ(dg_hex(got256, 32), dg_hex(want256, 32));
    ASSERT_EQ(dg_file_sha1(dir / "empty.bin", got1, &size), DgFileResult::ok);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(dg_hex(got1, 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // A marker value: the failed opens below, a missing file and a directory, must leave size
    // untouched.
    size = 99;
    EXPECT_EQ(dg_file_sha1(dir / "missing.bin", got1, &size), DgFileResult::cannot_open);
    EXPECT_EQ(dg_file_sha256(dir.path(), got256, &size), DgFileResult::cannot_open);
    EXPECT_EQ(size, 99u);
#ifdef __linux__
    // This opens normally, but reading from address 0 fails because nothing is mapped there.
    EXPECT_EQ(dg_file_sha1("/proc/self/mem", got1, &size), DgFileResult::read_failed);
#endif
}

} // namespace
