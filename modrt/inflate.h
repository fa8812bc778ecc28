// VortiqMod::inflate_deflate: raw deflate (RFC 1951) decoding into a buffer of an exactly
// known size. Result: true when the stream ends in a final block with exactly `expected` bytes
// of output; false for any malformed, truncated, too long or too short stream. The output is
// sized once to `expected` and never grows; on failure its contents are unspecified. The
// decoding loop is chosen for the processor; `portable` forces the one every processor runs,
// so tests can hold both to the same bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace VortiqMod {

enum class InflatePath { best, portable };

bool inflate_deflate(const uint8_t* data, uint64_t size, uint64_t expected,
                     std::vector<uint8_t>& out, InflatePath path = InflatePath::best);

} // namespace VortiqMod
