#include "bench/modrt/package_data.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace package_data {

std::string raw_deflate(const std::string& in, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Package-like contents: text with a small vocabulary.
std::string text_data(size_t size) {
    std::mt19937 rng(1);
    const char* words[] = {"mod ",  "package ",   "feature ",      "option ",   "the ",
                           "a ",    "resource\n", "[[feature]]\n", "name = \"", "\"\n",
                           "id = ", "launcher ",  "vmod ",         "texture ",  "0x02046000 "};
    std::string s;
    while (s.size() < size) s += words[rng() % 15];
    s.resize(size);
    return s;
}

// What a game package holds besides text: pictures (RGBA rows of gradients, flat areas,
// noise and repeated tiles), sound (16-bit stereo samples of mixed tones with noise) and
// machine code (32-bit instruction words from a small set, with varying register fields and
// immediates), in alternating 64 KiB runs.
static void append_picture(std::string& s, std::mt19937& rng, size_t n) {
    const size_t width = 256;
    std::string row(width * 4, '\0');
    const int base = rng() % 256, slope = rng() % 5 - 2;
    for (size_t y = 0; y * width * 4 < n; ++y) {
        if (y > 0 && rng() % 4 == 0) {
            s += row; // a tile repeats the row above
            continue;
        }
        const bool flat = rng() % 5 == 0;
        for (size_t x = 0; x < width; ++x) {
            const int noise = flat ? 0 : int(rng() % 5) - 2;
            const int v = base + slope * int(x) / 2 + int(y) + noise;
            row[x * 4] = static_cast<char>(v);
            row[x * 4 + 1] = static_cast<char>(v / 2 + 40 + noise);
            row[x * 4 + 2] = static_cast<char>(255 - v + noise);
            row[x * 4 + 3] = static_cast<char>(flat || x % 64 ? 255 : 128);
        }
        s += row;
    }
}

static void append_sound(std::string& s, std::mt19937& rng, size_t n) {
    const double f1 = 0.01 + (rng() % 100) * 0.0005, f2 = 0.05 + (rng() % 100) * 0.001;
    const double a1 = 3000 + rng() % 6000, a2 = 500 + rng() % 2000;
    for (size_t i = 0; i < n / 4; ++i) {
        const double t = static_cast<double>(i);
        for (int channel = 0; channel < 2; ++channel) {
            const auto v = static_cast<int16_t>(a1 * std::sin(f1 * t + channel) +
                                                a2 * std::sin(f2 * t) + int(rng() % 64) - 32);
            s.push_back(static_cast<char>(v & 0xFF));
            s.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
    }
}

static void append_code(std::string& s, std::mt19937& rng, size_t n) {
    static uint32_t opcodes[48];
    static bool made = false;
    if (!made) {
        std::mt19937 op_rng(7);
        for (uint32_t& op : opcodes) op = op_rng() & 0xFFF00000u;
        made = true;
    }
    for (size_t i = 0; i < n / 4; ++i) {
        // Few opcodes and registers are common; immediates are mostly small.
        const uint32_t op = opcodes[std::min(rng() % 48, rng() % 48)];
        const uint32_t regs = (rng() % 8) << 16 | (rng() % 8) << 12;
        const uint32_t imm = rng() % 4 == 0 ? rng() & 0xFFF : (rng() % 16) * 4;
        const uint32_t word = op | regs | imm;
        for (int b = 0; b < 4; ++b) s.push_back(static_cast<char>(word >> (8 * b)));
    }
}

std::string binary_data(size_t size) {
    std::mt19937 rng(2);
    std::string s;
    s.reserve(size + 65536);
    for (unsigned kind = 0; s.size() < size; kind = (kind + 1) % 3) {
        const size_t n = 65536;
        if (kind == 0) append_picture(s, rng, n);
        if (kind == 1) append_sound(s, rng, n);
        if (kind == 2) append_code(s, rng, n);
    }
    s.resize(size);
    return s;
}

// Already-compressed contents (pictures, sound): nearly random bytes, a little skewed so that
// deflate codes them as literals instead of storing them, with a rare short repeat.
std::string packed_data(size_t size) {
    std::mt19937 rng(3);
    std::string s;
    s.reserve(size);
    while (s.size() < size) {
        const uint32_t r = rng();
        if (r % 512 == 0 && s.size() > 64) {
            const size_t from = s.size() - 1 - rng() % std::min<size_t>(s.size() - 8, 30000);
            for (size_t i = 0; i < 4 + r % 8; ++i) s.push_back(s[from + i]);
        } else {
            s.push_back(static_cast<char>((r >> 8) % 7 == 0 ? (r >> 16) % 24 : r >> 24));
        }
    }
    s.resize(size);
    return s;
}

} // namespace package_data
