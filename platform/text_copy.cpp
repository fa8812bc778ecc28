// Cuts land before a character's lead byte, so a cut text stays valid UTF-8 when the source
// was; malformed input is cut at the limit.
#include "platform/text_copy.h"

#include <cstring>

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t sequence_length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Length of the longest prefix of text[0, limit) that ends on a UTF-8 character boundary.
size_t cut_point(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    if (!is_continuation(static_cast<unsigned char>(text[limit]))) return limit;
    // The first dropped byte continues a character: drop that character whole when it began
    // within the last three kept bytes and runs past the limit.
    for (size_t back = 1; back <= 3 && back <= limit; ++back) {
        unsigned char c = static_cast<unsigned char>(text[limit - back]);
        if (is_continuation(c)) continue;
        return c >= 0xC0 && limit - back + sequence_length(c) > limit ? limit - back : limit;
    }
    return limit;
}

} // namespace

bool plat_text_copy(char* dst, size_t cap, std::string_view src) {
    if (dst == nullptr || cap == 0) return src.empty();
    size_t n = cut_point(src, cap - 1);
    if (n) std::memcpy(dst, src.data(), n); // an empty view may carry a null pointer
    dst[n] = '\0';
    return n == src.size();
}

bool plat_text_copy(char* dst, size_t cap, const char* src) {
    return plat_text_copy(dst, cap, src ? std::string_view(src) : std::string_view());
}
