// UTF-8 <-> UTF-16 by hand, so both targets refuse the same malformed input.
#include "platform/utf.h"

bool plat_utf8_to_utf16(std::string_view in, std::u16string* out) {
    std::u16string r;
    // Enough for the whole result: a character takes at least as many UTF-8 bytes as UTF-16 units.
    r.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else
            return false;
        // Guards the reads of in[i + k] against a character cut off by the end of the text.
        if (in.size() - i < n) return false;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0 with n = 2, below the least value 0x80, and is refused.
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits 0x3D give D83D and its lower ten 0x200
            // give DE00.
            cp -= 0x10000;
            r.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            r.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            r.push_back(static_cast<char16_t>(cp));
        }
        i += n;
    }
    *out = std::move(r);
    return true;
}

bool plat_utf16_to_utf8(std::u16string_view in, std::string* out) {
    std::string r;
    // Only a starting size: one unit can become three bytes, and the string then grows.
    r.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate counts only with a low one right after it; at the end of the text
            // or before anything else it is an error.
            if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i skips the second
            // unit.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        if (cp < 0x80) {
            r.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9: 3 from the upper bits, 0x29 from the lower six.
            r.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            r.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            r.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    *out = std::move(r);
    return true;
}

// Runs the whole conversion and drops the result, so valid means exactly what the converter
// accepts; empty text is valid.
bool plat_utf8_valid(std::string_view text) {
    std::u16string ignored;
    return plat_utf8_to_utf16(text, &ignored);
}

bool plat_path_checked(std::string_view utf8, std::filesystem::path* out) {
    if (!plat_utf8_valid(utf8)) return false;
    *out = plat_path(utf8);
    return true;
}

std::filesystem::path plat_path(std::string_view utf8) {
    // The char8_t type tells std::filesystem that the bytes are UTF-8; plain char would be read in
    // the active code page on Windows.
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string plat_path_utf8(const std::filesystem::path& path) {
    std::u8string s = path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}
