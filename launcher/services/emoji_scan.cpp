// The emoji sequence scanner: one element at a time (pictograph with its selector, modifier
// and tag run; keycap; flag; text symbol with U+FE0F), elements joined by U+200D.
#include <cstdint>

#include "launcher/services/emoji.h"

namespace {

struct Range {
    uint32_t lo, hi;
};

// Code points that start an emoji with no selector after them. The span 0x1F300 to 0x1F64F also
// holds the five skin tones, so a tone standing alone is an element too.
constexpr Range kPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
    {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
};

// Symbols that element accepts only with U+FE0F right behind them: U+2764 alone stays text, U+2764
// U+FE0F is an emoji.
constexpr Range kTextDefault[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},
    {0x2122, 0x2122},   {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},
    {0x2328, 0x2328},   {0x23CF, 0x23CF},   {0x23ED, 0x23EF},   {0x23F1, 0x23F2},
    {0x23F8, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25AB},   {0x25B6, 0x25B6},
    {0x25C0, 0x25C0},   {0x25FB, 0x25FC},   {0x2600, 0x2604},   {0x260E, 0x260E},
    {0x2611, 0x2611},   {0x2618, 0x2618},   {0x261D, 0x261D},   {0x2620, 0x2620},
    {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262A, 0x262A},   {0x262E, 0x262F},
    {0x2638, 0x263A},   {0x2640, 0x2640},   {0x2642, 0x2642},   {0x265F, 0x2660},
    {0x2663, 0x2663},   {0x2665, 0x2666},   {0x2668, 0x2668},   {0x267B, 0x267B},
    {0x267E, 0x267E},   {0x2692, 0x2692},   {0x2694, 0x2697},   {0x2699, 0x2699},
    {0x269B, 0x269C},   {0x26A0, 0x26A0},   {0x26A2, 0x26A7},   {0x26B0, 0x26B1},
    {0x26C8, 0x26CD},   {0x26CF, 0x26CF},   {0x26D1, 0x26D1},   {0x26D3, 0x26D3},
    {0x26E9, 0x26E9},   {0x26EB, 0x26F1},   {0x26F4, 0x26F4},   {0x26F7, 0x26F9},
    {0x2702, 0x2704},   {0x2708, 0x2709},   {0x270C, 0x270D},   {0x270F, 0x270F},
    {0x2712, 0x2712},   {0x2714, 0x2714},   {0x2716, 0x2716},   {0x271D, 0x271D},
    {0x2721, 0x2721},   {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},
    {0x2763, 0x2764},   {0x27A1, 0x27A1},   {0x2934, 0x2935},   {0x2B05, 0x2B07},
    {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F202, 0x1F202}, {0x1F237, 0x1F237},
};

template <size_t N>
bool in(const Range (&table)[N], uint32_t c) {
    for (const Range& r : table)
        if (c >= r.lo && c <= r.hi) return true;
    return false;
}

bool regional(uint32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool skin_tone(uint32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool keycap_base(uint32_t c) { return c == '#' || c == '*' || (c >= '0' && c <= '9'); }

// One character at p with n bytes left; invalid or short forms are U+FFFD of one byte.
// Overlong forms and surrogates are let through, as the text they come from may hold them.
uint32_t decode(const unsigned char* p, size_t n, size_t* len) {
    *len = 1;
    if (n == 0) return 0xFFFD;
    const unsigned char b = p[0];
    if (b < 0x80) return b;
    size_t more = 0;
    uint32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        c = b & 0x07;
    } else {
        return 0xFFFD;
    }
    // len is still 1 on each failing path, so the caller resumes at the very next byte and a good
    // character behind a cut-off one is not swallowed.
    if (n < more + 1) return 0xFFFD;
    for (size_t i = 1; i <= more; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
        // Six bits from each continuation byte: E2 9D A4 gives 0x02, then 0x9D, then 0x2764.
        c = c << 6 | (p[i] & 0x3F);
    }
    *len = more + 1;
    return c;
}

// Reads the character at p + at; 0xFFFFFFFF past the end.
uint32_t peek(const unsigned char* p, size_t n, size_t at, size_t* len) {
    if (at >= n) {
        *len = 0;
        // Larger than anything decode can return, so it falls in no range and equals no selector
        // or joiner; element needs no end checks of its own.
        return 0xFFFFFFFF;
    }
    return decode(p + at, n - at, len);
}

// Length in bytes of the one element that begins at p, joiners not included, or 0 when none begins
// there. at moves only over parts already accepted.
size_t element(const unsigned char* p, size_t n) {
    size_t l0 = 0, l = 0;
    const uint32_t c = decode(p, n, &l0);
    size_t at = l0;
    // Two regional indicators make a flag of 8 bytes; one with no partner counts by itself with 4.
    if (regional(c)) {
        const uint32_t d = peek(p, n, at, &l);
        return regional(d) ? at + l : at;
    }
    // Digits, # and * are plain text unless U+20E3 closes them; the selector between is optional.
    // 1, U+FE0F, U+20E3 is 1 + 3 + 3 = 7 bytes.
    if (keycap_base(c)) {
        uint32_t d = peek(p, n, at, &l);
        if (d == 0xFE0F) {
            at += l;
            d = peek(p, n, at, &l);
        }
        return d == 0x20E3 ? at + l : 0;
    }
    if (in(kPresentation, c)) {
        uint32_t d = peek(p, n, at, &l);
        if (d == 0xFE0F) {
            at += l;
            d = peek(p, n, at, &l);
        }
        // One tone at most, and not upon a base that is a tone itself: two tones in a row are two
        // elements.
        if (skin_tone(d) && !skin_tone(c)) {
            at += l;
            d = peek(p, n, at, &l);
        }
        // The tag run is measured on the side and counts only if it holds at least one tag and
        // ends in U+E007F. A 4-byte base with five tags and the end tag is 4 + 20 + 4 = 28 bytes;
        // without the end tag it stays 4.
        size_t tags = at;
        while (d >= 0xE0020 && d <= 0xE007E) {
            tags += l;
            d = peek(p, n, tags, &l);
        }
        if (tags > at && d == 0xE007F) at = tags + l;
        return at;
    }
    if (in(kTextDefault, c)) {
        uint32_t d = peek(p, n, at, &l);
        if (d != 0xFE0F) return 0;
        at += l;
        d = peek(p, n, at, &l);
        if (skin_tone(d)) at += l;
        return at;
    }
    return 0;
}

} // namespace

// Finds the first sequence at or after start. offset counts from text, not from start, and both
// results are left untouched when 0 is returned. To walk a text, pass offset plus length as the
// next start.
int vortiq_emoji_scan(const char* text, size_t length, size_t start, size_t* offset,
                      size_t* out_length) {
    if (!text || !offset || !out_length) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = start; i < length;) {
        size_t len = element(p + i, length - i);
        if (len == 0) {
            // decode reports at least one byte, so the loop always moves on.
            size_t step = 0;
            decode(p + i, length - i, &step);
            i += step;
            continue;
        }
        // A joiner is taken only together with an element behind it: U+1F468, U+200D, U+1F469 is 4
        // + 3 + 4 = 11 bytes, while a joiner before a letter or at the end stays outside.
        for (;;) {
            size_t jl = 0;
            if (peek(p + i, length - i, len, &jl) != 0x200D) break;
            const size_t next = i + len + jl;
            const size_t more = next < length ? element(p + next, length - next) : 0;
            if (more == 0) break;
            len += jl + more;
        }
        *offset = i;
        *out_length = len;
        return 1;
    }
    return 0;
}
