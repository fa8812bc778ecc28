// Builders for the archive tests: a deflate bit writer that emits exactly the blocks a test
// describes (valid or not), and a ZIP writer whose every field can be set. Fixtures are made
// by these at test time; no binary fixture is kept.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace archive_fixtures {

uint32_t crc32(std::string_view data); // bitwise, independent of the code under test

// One step of a compressed block.
struct Token {
    enum Kind { literal, copy, symbol, raw_distance } kind;
    unsigned value = 0;    // literal byte, or the raw literal/length symbol
    unsigned length = 0;   // copy length (3-258)
    unsigned distance = 0; // copy distance (1-32768), or the raw distance symbol
};
std::vector<Token> lit(std::string_view text);
Token copy(unsigned length, unsigned distance);
Token symbol(unsigned litlen_symbol);                          // sent as is, no extra bits
Token raw_distance(unsigned length, unsigned distance_symbol); // a length, then this symbol

// The code of a dynamic block. Defaults: complete codes over 288 literal/length symbols and
// 32 distance symbols, the lengths sent one symbol each.
struct DynamicCodes {
    std::vector<uint8_t> litlen;
    std::vector<uint8_t> dist;
    std::array<uint8_t, 19> lencode{};
    unsigned hclen_entries = 19;
    // When set, sent in place of the lengths: (code-length symbol, extra bits value).
    std::vector<std::pair<unsigned, unsigned>> length_stream;
    static DynamicCodes standard();
};

class DeflateWriter {
public:
    void bits(uint32_t value, unsigned count);
    void stored(std::string_view data, bool final, std::optional<uint16_t> nlen = {});
    void fixed(const std::vector<Token>& tokens, bool final, bool end_of_block = true);
    void dynamic(const std::vector<Token>& tokens, bool final,
                 const DynamicCodes& codes = DynamicCodes::standard(), bool end_of_block = true);
    std::string finish(); // pads the last byte with zero bits

private:
    void code(uint32_t code, unsigned length);
    void tokens(const std::vector<Token>& list, const std::vector<uint8_t>& litlen,
                const std::vector<uint8_t>& dist, bool end_of_block);
    std::string out_;
    uint64_t acc_ = 0;
    unsigned used_ = 0;
};

// Fixed-block deflate of text as literals only.
std::string deflate_literals(std::string_view text);

struct ZipMember {
    std::string name;
    std::string data;                      // what the entry unpacks to
    uint16_t method = 0;                   // 8: packed defaults to deflate_literals(data)
    std::optional<std::string> packed;     // the bytes stored in the archive
    std::optional<uint32_t> crc;           // default: crc32(data)
    std::optional<uint32_t> unpacked_size; // default: data.size()
    uint16_t flags = 0;
    uint32_t attributes = 0;
    std::string comment;
};

struct ZipImage {
    std::string bytes;
    std::vector<uint64_t> local;   // offset of each local header
    std::vector<uint64_t> central; // offset of each central header
    uint64_t end = 0;              // offset of the end record
    void put16(uint64_t at, uint16_t v);
    void put32(uint64_t at, uint32_t v);
};

struct ZipLayout {
    std::string comment;
    std::optional<uint16_t> count; // default: the number of members
};

ZipImage make_zip(const std::vector<ZipMember>& members, const ZipLayout& layout = {});

using ::read_file;
using ::TempDir;
using ::write_file;

} // namespace archive_fixtures
