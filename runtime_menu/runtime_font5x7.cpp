// The 64 glyph words of the built-in font. Codes without a shape of their own (double quote,
// dollar, ampersand, asterisk, semicolon, at, backslash, caret) hold the replacement glyph, a
// question mark bent more sharply than the one of code 63, so a missing shape is visible.
#include "runtime_menu/runtime_font5x7.h"

namespace {

const uint64_t kGlyphs[64] = {
    0x000000000ULL, // ' '
    0x100421084ULL, // '!'
    0x100420A2EULL, // '"' (replacement)
    0x295F57D4AULL, // '#'
    0x100420A2EULL, // '$' (replacement)
    0x0E6820B38ULL, // '%'
    0x100420A2EULL, // '&' (replacement)
    0x000002084ULL, // "'"
    0x088842082ULL, // '('
    0x208210888ULL, // ')'
    0x100420A2EULL, // '*' (replacement)
    0x0084F9080ULL, // '+'
    0x208600000ULL, // ','
    0x0000F8000ULL, // '-'
    0x318000000ULL, // '.'
    0x020820820ULL, // '/'
    0x3A39ACE2EULL, // '0'
    0x388421184ULL, // '1'
    0x7D041062EULL, // '2'
    0x3A211105FULL, // '3'
    0x085F928C2ULL, // '4'
    0x3A210FA1FULL, // '5'
    0x3A31F4106ULL, // '6'
    0x21082083FULL, // '7'
    0x3A317462EULL, // '8'
    0x30417C62EULL, // '9'
    0x018C03180ULL, // ':'
    0x100420A2EULL, // ';' (replacement)
    0x088882082ULL, // '<'
    0x001F07C00ULL, // '='
    0x208208888ULL, // '>'
    0x10041062EULL, // '?'
    0x100420A2EULL, // '@' (replacement)
    0x4631FC62EULL, // 'A'
    0x7A31F463EULL, // 'B'
    0x3A308422EULL, // 'C'
    0x72518C65CULL, // 'D'
    0x7E10F421FULL, // 'E'
    0x4210F421FULL, // 'F'
    0x3E31BC22EULL, // 'G'
    0x4631FC631ULL, // 'H'
    0x38842108EULL, // 'I'
    0x324210847ULL, // 'J'
    0x4654C5251ULL, // 'K'
    0x7E1084210ULL, // 'L'
    0x4631AD771ULL, // 'M'
    0x4633AE631ULL, // 'N'
    0x3A318C62EULL, // 'O'
    0x4210F463EULL, // 'P'
    0x36558C62EULL, // 'Q'
    0x4654F463EULL, // 'R'
    0x78217420FULL, // 'S'
    0x10842109FULL, // 'T'
    0x3A318C631ULL, // 'U'
    0x11518C631ULL, // 'V'
    0x2AB5AC631ULL, // 'W'
    0x462A22A31ULL, // 'X'
    0x108422A31ULL, // 'Y'
    0x7E082083FULL, // 'Z'
    0x39084210EULL, // '['
    0x100420A2EULL, // '\\' (replacement)
    0x38421084EULL, // ']'
    0x100420A2EULL, // '^' (replacement)
    0x7C0000000ULL, // '_'
};

// The replacement glyph, also used for every byte outside 32..127.
constexpr uint64_t kReplacement = 0x100420A2EULL;

} // namespace

uint64_t runtime_font_glyph(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c < 32 || c > 95) return kReplacement;
    return kGlyphs[c - 32];
}
