// A deliberately plain deflate decoder: one bit at a time, canonical codes walked as RFC 1951
// describes, every rule checked where it arises. The tests and the inflate fuzz target hold the
// fast decoder to the same verdict and output.
#pragma once
#include <cstdint>
#include <vector>

namespace archive_fixtures {

bool reference_inflate(const uint8_t* data, uint64_t size, uint64_t expected,
                       std::vector<uint8_t>& out);

} // namespace archive_fixtures
