// The deflate decoder: block kinds, the exact output size and every refusal, each row built by
// the bit writer; then the fast decoder against the plain one on damaged streams.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "modrt/inflate.h"
#include "tests/modrt/archive_fixtures.h"
#include "tests/modrt/reference_inflate.h"

using namespace archive_fixtures;

namespace {

// Lets rows write a stream as lit("ab") + copy(6, 2), with the tokens kept in that order. The left
// side is taken by value, so the operands stay unchanged.
std::vector<Token> operator+(std::vector<Token> a, const std::vector<Token>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Appends a single token, such as a copy, so that text and copies can be chained in one
// expression.
std::vector<Token> operator+(std::vector<Token> a, Token b) {
    a.push_back(b);
    return a;
}

// One fixed-code block marked as final. Rows that need several blocks, or a damaged one, use
// DeflateWriter directly.
std::string fixed(const std::vector<Token>& t) {
    DeflateWriter w;
    w.fixed(t, true);
    return w.finish();
}

// Like fixed(), but with a dynamic block. Passing other codes than the standard ones lets a row
// choose the exact bit lengths the decoder has to build its tables from.
std::string dynamic(const std::vector<Token>& t, const DynamicCodes& c = DynamicCodes::standard()) {
    DeflateWriter w;
    w.dynamic(t, true, c);
    return w.finish();
}

// Code lengths sent through a length stream of plain symbols, with a chosen code.
DynamicCodes with_lengths(std::vector<uint8_t> litlen, std::vector<uint8_t> dist) {
    DynamicCodes c = DynamicCodes::standard();
    c.litlen = std::move(litlen);
    c.dist = std::move(dist);
    return c;
}

// Literal/length code of just 'a', 'b' and end-of-block (incomplete, 3 of 4 two-bit codes).
std::vector<uint8_t> tiny_litlen() {
    std::vector<uint8_t> l(257, 0);
    l['a'] = 2;
    l['b'] = 2;
    l[256] = 2;
    return l;
}

// Lengths 1, 2, ..., 14, 15, 15 over the given symbols: a complete code with 15-bit codes.
std::vector<uint8_t> deep(unsigned size, const std::vector<unsigned>& symbols) {
    std::vector<uint8_t> l(size, 0);
    for (size_t i = 0; i < symbols.size(); ++i)
        l[symbols[i]] = static_cast<uint8_t>(i < 15 ? i + 1 : 15);
    return l;
}

// The stream is a function, so its bytes are built when a test asks for them. The announced size
// must match exactly for a row to be accepted, and the output is compared only in accepted rows.
struct Case {
    const char* name;
    std::function<std::string()> stream;
    uint64_t expected_size;
    bool ok;
    std::string output; // when ok
};

std::string repeat(std::string_view s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
}

// Known history for copies that reach far back, up to 200 bytes. It must be defined above kCases,
// whose rows use it while they are initialised.
const std::string k200 = repeat("0123456789", 20);

// In the refused rows the announced size is mostly the one the stream would give without its
// defect, so that the refusal comes from the defect under test. The rows also serve as seeds for
// the damage test at the end.
const Case kCases[] = {
    {"StoredBlock",
     [] {
         DeflateWriter w;
         w.stored("hello", true);
         return w.finish();
     },
     5, true, "hello"},
    {"EmptyStoredBlock",
     [] {
         DeflateWriter w;
         w.stored("", true);
         return w.finish();
     },
     0, true, ""},
    {"StoredBadComplement",
     [] {
         DeflateWriter w;
         // Replaces the complement of the length. For 5 bytes the right value is 0xFFFA.
         w.stored("hello", true, 0x1234);
         return w.finish();
     },
     5, false, ""},
    {"StoredLongerThanAnnounced",
     [] {
         DeflateWriter w;
         w.stored("hello", true);
         return w.finish();
     },
     4, false, ""},
    {"StoredShorterThanAnnounced",
     [] {
         DeflateWriter w;
         w.stored("hello", true);
         return w.finish();
     },
     6, false, ""},
    {"StoredTruncated",
     [] {
         DeflateWriter w;
         w.stored("hello", true);
         auto s = w.finish();
         // The header still promises five bytes, but only four are left.
         s.pop_back();
         return s;
     },
     5, false, ""},
    {"StoredAfterBitsIsByteAligned",
     [] {
         DeflateWriter w;
         // The fixed block takes 3 + 8 + 8 + 7 = 26 bits and the stored header three more. The
         // decoder must then drop three padding bits to reach the length field at bit 32.
         w.fixed(lit("ab"), false);
         w.stored("cd", true);
         return w.finish();
     },
     4, true, "abcd"},
    {"FixedLiterals", [] { return fixed(lit("abc")); }, 3, true, "abc"},
    {"FixedOverlappingCopyRepeats", [] { return fixed(lit("ab") + copy(6, 2)); }, 8, true,
     "abababab"},
    {"FixedLongestRunOfOneByte", [] { return fixed(lit("a") + copy(258, 1)); }, 259, true,
     std::string(259, 'a')},
    {"FixedCopyFromFarBack", [] { return fixed(lit(k200) + copy(10, 200)); }, 210, true,
     k200 + "0123456789"},
    {"RefusesDistanceBeforeStart", [] { return fixed(lit("ab") + copy(3, 3)); }, 5, false, ""},
    {"RefusesOneByteMoreThanAnnounced", [] { return fixed(lit("abc")); }, 2, false, ""},
    {"RefusesOneByteLessThanAnnounced", [] { return fixed(lit("abc")); }, 4, false, ""},
    {"RefusesCopyPastAnnouncedSize", [] { return fixed(lit("ab") + copy(4, 2)); }, 5, false, ""},
    {"RefusesLengthSymbol286", [] { return fixed(lit("a") + symbol(286)); }, 1, false, ""},
    {"RefusesLengthSymbol287", [] { return fixed(lit("a") + symbol(287)); }, 1, false, ""},
    {"RefusesDistanceSymbol30", [] { return fixed(lit("abcd") + raw_distance(3, 30)); }, 7, false,
     ""},
    {"RefusesDistanceSymbol31", [] { return fixed(lit("abcd") + raw_distance(3, 31)); }, 7, false,
     ""},
    {"RefusesBlockType3",
     [] {
         DeflateWriter w;
         // A final block of the reserved type 3. The 16 bits after it make sure that the refusal
         // does not come from running out of input.
         w.bits(1, 1);
         w.bits(3, 2);
         w.bits(0, 16);
         return w.finish();
     },
     0, false, ""},
    {"RefusesEmptyInput", [] { return std::string(); }, 0, false, ""},
    {"RefusesStreamEndingBeforeFinalBlock",
     [] {
         DeflateWriter w;
         // All three announced bytes are produced, but no block is marked final, so the stream is
         // not complete.
         w.fixed(lit("abc"), false);
         return w.finish();
     },
     3, false, ""},
    {"RefusesBlockWithoutEnd",
     [] {
         DeflateWriter w;
         // The last argument leaves out the end-of-block symbol. Header and literals take 27 bits,
         // so at most five bits remain in the last byte, too few for the 7-bit end code to appear
         // by accident.
         w.fixed(lit("abc"), true, false);
         return w.finish();
     },
     3, false, ""},
    {"IgnoresBytesAfterFinalBlock", [] { return fixed(lit("abc")) + "trailing"; }, 3, true, "abc"},
    {"DynamicLiteralsAndCopies", [] { return dynamic(lit("xyz") + copy(9, 3) + lit("!")); }, 13,
     true, "xyzxyzxyzxyz!"},
    {"DynamicIncompleteCode", [] { return dynamic(lit("abba"), with_lengths(tiny_litlen(), {0})); },
     4, true, "abba"},
    {"DynamicUnusedCodeOfIncompleteCode",
     [] {
         DeflateWriter w;
         w.dynamic(lit("a"), true, with_lengths(tiny_litlen(), {0}), false);
         // Sends 11, the one two-bit pattern that tiny_litlen() leaves unused, in the place of the
         // end of the block.
         w.bits(3, 2);
         return w.finish();
     },
     1, false, ""},
    {"DynamicWithoutDistanceCodeForLiterals",
     [] {
         // Both distance lengths are zero. This is valid as long as the block holds only literals;
         // the next row adds a copy and must be refused.
         return dynamic(lit("abab"), with_lengths(tiny_litlen(), {0, 0}));
     },
     4, true, "abab"},
    {"RefusesDistanceWithoutDistanceCode",
     [] {
         auto l = tiny_litlen();
         l.resize(258, 0);
         // Length symbol 257 is added and the end code becomes three bits long, so both fit beside
         // the two-bit codes of 'a' and 'b'. The copy itself can be coded, and only its distance
         // has no code.
         l[257] = 3;
         l[256] = 3;
         return dynamic(lit("ab") + copy(3, 2), with_lengths(l, {0, 0}));
     },
     5, false, ""},
    {"Dynamic15BitCodes",
     [] {
         std::vector<unsigned> syms;
         // Fifteen letters and the end symbol give the sixteen symbols of a complete code. 'a' has
         // one bit and 'o' fifteen, so the text runs from the longest literal code down to the
         // shortest.
         for (unsigned c = 'a'; c <= 'o'; ++c) syms.push_back(c);
         syms.push_back(256);
         auto l = deep(258, syms);
         l[257] = 0;
         return dynamic(lit("onmlkjihgfedcba"), with_lengths(l, {0}));
     },
     15, true, "onmlkjihgfedcba"},
    {"DynamicLongRunOfTenBitLiterals",
     [] {
         // Every literal as long as the widest code read without a second level: a run of
         // them spends the bits of each refill fastest.
         std::vector<uint8_t> l(257, 10);
         std::string s;
         // 7 and 256 share no factor, so the run goes through all 256 byte values before it
         // repeats. The expected output further down uses the same formula and must change
         // together with it.
         for (unsigned i = 0; i < 1200; ++i) s += static_cast<char>(i * 7 % 256);
         return dynamic(lit(s), with_lengths(l, {0}));
     },
     1200, true,
     [] {
         std::string s;
         for (unsigned i = 0; i < 1200; ++i) s += static_cast<char>(i * 7 % 256);
         return s;
     }()},
    {"RefusesUnusedLongCodeOfIncompleteCode",
     [] {
         // Lengths 1 to 15 leave the 15-bit code of all ones unused, in a second-level table;
         // read as anything, it would give a second byte before the end of the block.
         std::vector<unsigned> syms;
         for (unsigned c = 'a'; c <= 'n'; ++c) syms.push_back(c);
         syms.push_back(256);
         DeflateWriter w;
         w.dynamic(lit("a"), true, with_lengths(deep(258, syms), {0}), false);
         // The all-ones code reads the same in either bit order. The announced size is 2, so a
         // decoder that took it for some literal would end cleanly with two bytes and wrongly
         // accept the stream.
         w.bits(0x7FFF, 15);
         // bits() sends the lowest bit first, while a Huffman code is sent from its top bit, so
         // the code's last zero is the highest of these 15 bits.
         w.bits(0x3FFF, 15); // end of block: 14 ones and a zero
         return w.finish();
     },
     2, false, ""},
    {"Dynamic15BitDistanceCode",
     [] {
         DeflateWriter w;
         // The 200 stored bytes are the history for the next block. A distance of 200 reaches
         // exactly the first of them, so the copy yields "012".
         w.stored(k200, false);
         std::vector<unsigned> lsyms = {257, 256};
         auto l = deep(258, lsyms);
         std::vector<unsigned> dsyms;
         for (unsigned d = 0; d < 16; ++d) dsyms.push_back(d); // 193-256 gets a 15-bit code
         auto d = deep(30, dsyms);
         w.dynamic({copy(3, 200)}, true, with_lengths(l, d));
         return w.finish();
     },
     203, true, k200 + "012"},
    {"DynamicLongLengthAndDistanceCodesInALongBlock",
     [] {
         // Long enough for the fast loop: lengths and distances of 14 and 15 bits, with extra
         // bits, come from second levels there.
         DeflateWriter w;
         w.stored(k200, false);
         std::vector<unsigned> lsyms = {'a'};
         for (unsigned c = 'b'; c <= 'm'; ++c) lsyms.push_back(c);
         // The 13 letters take lengths 1 to 13. Symbol 265 then gets 14 bits, and 257 and 256 get
         // 15 each, so both copy lengths used below have long codes.
         for (unsigned s : {265u, 257u, 256u}) lsyms.push_back(s); // lengths 11-12 and 3
         std::vector<unsigned> dsyms;
         for (unsigned d = 0; d < 16; ++d) dsyms.push_back(d); // 129-192 and 193-256: 15 bits
         std::vector<Token> t;
         // Even rounds copy 3 bytes and odd ones 11. The distance is 150 in every third round and
         // otherwise 200, so both 15-bit distance codes occur. With the literal, a round gives 4
         // or 12 bytes, which makes 2,400 after the 200 stored ones.
         for (unsigned i = 0; i < 300; ++i)
             t = t + lit("a") + copy(i % 2 ? 11 : 3, i % 3 ? 200 : 150);
         w.dynamic(t, true, with_lengths(deep(266, lsyms), deep(30, dsyms)));
         return w.finish();
     },
     200 + 150 * 4 + 150 * 12, true,
     [] {
         std::string s = k200;
         // Repeats the choices of the token loop above byte by byte, so the two must be changed
         // together.
         for (unsigned i = 0; i < 300; ++i) {
             s += 'a';
             for (unsigned k = 0, n = i % 2 ? 11 : 3, d = i % 3 ? 200 : 150; k < n; ++k)
                 s += s[s.size() - d];
         }
         return s;
     }()},
    {"RefusesOversubscribedLiteralCode",
     [] { return dynamic(lit("a"), with_lengths(std::vector<uint8_t>(257, 1), {1})); }, 1, false,
     ""},
    {"RefusesOversubscribedDistanceCode",
     [] {
         // Only two one-bit codes exist, so a third length of 1 oversubscribes the distance code.
         // The block holds no copy, which shows that the code is checked even when it is not used.
         return dynamic(lit("a"), with_lengths(tiny_litlen(), {1, 1, 1}));
     },
     1, false, ""},
    {"RefusesEmptyLiteralCode",
     [] { return dynamic({}, with_lengths(std::vector<uint8_t>(257, 0), {1})); }, 0, false, ""},
    {"RefusesEmptyCodeLengthCode",
     [] {
         DynamicCodes c = DynamicCodes::standard();
         c.lencode.fill(0);
         c.length_stream = {};
         DeflateWriter w;
         w.dynamic({}, true, c, false);
         return w.finish();
     },
     0, false, ""},
    {"RefusesOversubscribedCodeLengthCode",
     [] {
         DynamicCodes c = DynamicCodes::standard();
         c.lencode.fill(1);
         DeflateWriter w;
         // Written bit by bit: final block, type 2, then the counts 0, 0 and 15, which mean 257
         // literal lengths, 1 distance length and 19 code length lengths. All 19 are 1, although
         // only two one-bit codes exist.
         w.bits(1, 1);
         w.bits(2, 2);
         w.bits(0, 5);
         w.bits(0, 5);
         w.bits(15, 4);
         for (int i = 0; i < 19; ++i) w.bits(1, 3);
         w.bits(0, 16);
         return w.finish();
     },
     0, false, ""},
    {"RefusesRepeatWithoutPreviousLength",
     [] {
         DynamicCodes c = DynamicCodes::standard();
         // Symbol 16 repeats the length before it, and as the first symbol it has none to repeat.
         c.length_stream = {{16, 0}};
         return dynamic({}, c);
     },
     0, false, ""},
    {"RefusesRepeatPastTheLengthCount",
     [] {
         DynamicCodes c = with_lengths(tiny_litlen(), {0});
         // Two runs of 138 already come to 276, past the 257 + 1 lengths that the header
         // announces.
         c.length_stream = {{18, 127}, {18, 127}, {18, 127}}; // 3 x 138 zeros > 258 lengths
         return dynamic({}, c);
     },
     0, false, ""},
    {"RepeatCodesBuildTheLengths",
     [] {
         // 97 zeros, 'a' to 'd' of length 3 (one length and a repeat), zeros up to 255, end
         // of block of length 2, one zero distance length.
         std::vector<uint8_t> l(257, 0);
         for (unsigned s = 'a'; s <= 'd'; ++s) l[s] = 3;
         l[256] = 2;
         DynamicCodes c = with_lengths(l, {0});
         // Step by step: 11 + 86 = 97 zeros, one 3 and three repeats reach 101, 138 zeros reach
         // 239, then 10 and 7 more reach 256. There the 2 for the end of the block goes, and the
         // last 0 is the distance length.
         c.length_stream = {{18, 86}, {3, 0}, {16, 0}, {18, 127}, {17, 7}, {17, 4}, {2, 0}, {0, 0}};
         return dynamic(lit("dcba"), c);
     },
     4, true, "dcba"},
    {"BlocksChainAndCopyAcrossThem",
     [] {
         DeflateWriter w;
         // One block of each kind. The first copy takes "abc" from the stored block and the second
         // takes all six bytes so far, so the history must survive each change of block.
         w.stored("abc", false);
         w.fixed({copy(3, 3)}, false);
         w.dynamic({copy(6, 6)}, true);
         return w.finish();
     },
     12, true, "abcabcabcabc"},
};

class InflateCase : public ::testing::TestWithParam<Case> {};

TEST_P(InflateCase, DecodesOrRefusesExactly) {
    const Case& c = GetParam();
    const std::string s = c.stream();
    std::vector<uint8_t> out, ref;
    const bool ok = VortiqMod::inflate_deflate(reinterpret_cast<const uint8_t*>(s.data()), s.size(),
                                               c.expected_size, out);
    // Not a fatal check, so that the plain decoder still runs below and shows whether the row or
    // the fast decoder is at fault.
    EXPECT_EQ(ok, c.ok);
    if (c.ok && ok) {
        EXPECT_EQ(std::string(out.begin(), out.end()), c.output);
    }
    // The plain decoder reads the row the same way, so the rows test the fixtures too.
    EXPECT_EQ(reference_inflate(reinterpret_cast<const uint8_t*>(s.data()), s.size(),
                                c.expected_size, ref),
              c.ok);
}

// The row's name becomes part of the test's name, so it must be unique and consist of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Rows, InflateCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged streams: flipped bits, cuts, appended bytes and a wrong announced size must get the
// same verdict, and the same output, from the table decoder (the loop chosen for this processor
// and the portable one) as from the canonical walk.
TEST(Inflate, FastDecoderAgreesWithCanonicalWalkOnDamagedStreams) {
    // The seed is fixed, and numbers are taken with % and not through a distribution, whose
    // results differ between libraries. A failing round therefore comes back under the same number
    // everywhere.
    std::mt19937 rng(20261221);
    std::vector<std::pair<std::string, uint64_t>> seeds;
    for (const Case& c : kCases) seeds.push_back({c.stream(), c.expected_size});
    std::string text;
    // Eleven characters to draw from, with the space in there twice.
    for (int i = 0; i < 3000; ++i) text += static_cast<char>("abcdefgh  \n"[rng() % 11]);
    {
        DeflateWriter w;
        // A longer stream with all three block kinds. Distance 999 nearly spans the 1,000 bytes
        // before it, distance 1 makes a run, and the copy of distance 700 in the next block starts
        // in this block's output.
        w.dynamic(lit(text.substr(0, 1000)) + copy(258, 999) + copy(50, 1), false);
        w.fixed(lit(text.substr(1000, 500)) + copy(100, 700), false);
        w.stored(text.substr(1500, 300), true);
        seeds.push_back({w.finish(), 1000 + 258 + 50 + 500 + 100 + 300});
    }
    int agreed_ok = 0;
    for (int round = 0; round < 40000; ++round) {
        // A copy of the seed, so damage from one round does not carry over into later ones.
        auto [s, expected] = seeds[rng() % seeds.size()];
        switch (rng() % 5) {
        case 0:
            // The check for an empty stream is needed because a remainder by zero is undefined.
            // The cut below adds one to the size for the same reason, which also lets it keep the
            // whole stream.
            if (!s.empty()) s[rng() % s.size()] ^= static_cast<char>(1u << (rng() % 8));
            break;
        case 1: s.resize(rng() % (s.size() + 1)); break;
        case 2: s.push_back(static_cast<char>(rng())); break;
        // Moves the announced size by -1, 0 or +1. From zero it gives 0, 1 or 2, so the unsigned
        // value cannot wrap around.
        case 3: expected = expected + (rng() % 3) - (expected ? 1 : 0); break;
        default:
            for (int k = 0; k < 4 && !s.empty(); ++k)
                s[rng() % s.size()] = static_cast<char>(rng());
        }
        std::vector<uint8_t> fast, portable, ref;
        const auto* p = reinterpret_cast<const uint8_t*>(s.data());
        const bool a = VortiqMod::inflate_deflate(p, s.size(), expected, fast);
        const bool c = VortiqMod::inflate_deflate(p, s.size(), expected, portable,
                                                  VortiqMod::InflatePath::portable);
        const bool b = reference_inflate(p, s.size(), expected, ref);
        ASSERT_EQ(a, b) << "round " << round;
        ASSERT_EQ(c, b) << "round " << round;
        // Outputs are compared only for accepted streams. For refused ones the verdict alone has
        // to agree.
        if (a) {
            ASSERT_EQ(fast, ref) << "round " << round;
            ASSERT_EQ(portable, ref) << "round " << round;
            ++agreed_ok;
        }
    }
    // Makes sure that some rounds were accepted, since otherwise the outputs would never have been
    // compared.
    EXPECT_GT(agreed_ok, 0);
}

} // namespace
