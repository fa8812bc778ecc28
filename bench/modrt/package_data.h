// Member contents like a game package's, and zlib's raw deflate of them, shared by the
// benchmarks. Each generator is deterministic for a given size.
#pragma once

#include <cstddef>
#include <string>

namespace package_data {

std::string text_data(size_t size);   // text with a small vocabulary
std::string binary_data(size_t size); // pictures, sound and machine code
std::string packed_data(size_t size); // already-compressed pictures and sound
std::string raw_deflate(const std::string& in, int level);

} // namespace package_data
