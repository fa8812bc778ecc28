// Differential tests against the well-kept tools: raw deflate streams from zlib at every level
// and strategy, and archives written at test time by Python's zipfile and by Info-ZIP zip, must
// all extract byte-identical. Native only.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <random>

#include "modrt/inflate.h"
#include "modrt/zip_reader.h"
#include "platform/utf.h"
#include "tests/modrt/archive_fixtures.h"

using namespace archive_fixtures;
namespace fs = std::filesystem;

namespace {

// The negative window size makes zlib write a raw deflate stream over a 32 KiB window, with
// neither the zlib header nor the Adler-32 trailer. The result can therefore go to inflate_deflate
// as it is, the way deflate data lies inside a ZIP entry.
std::string zlib_raw(const std::string& in, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // deflateBound is the worst case for packing the whole input in one call. With that much room
    // the single Z_FINISH below must end with Z_STREAM_END; a plain Z_OK would mean the output had
    // filled up.
    std::string out(deflateBound(&z, in.size()) + 16, '\0');
    // zlib declares next_in without const in its default build, though deflate only reads through
    // it, so the cast never leads to a write into the caller's string.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Buffers that take every path of an encoder: incompressible, text, long runs, short periods,
// long-distance repeats and a mix of them.
std::map<std::string, std::string> sample_buffers() {
    // The fixed seed makes repeated calls return the same buffers. The archive tests depend on
    // this: write_tree and expect_extracts_tree each build the sample tree anew and compare the
    // two. A draw added in the middle shifts the data of the buffers built after it.
    std::mt19937 rng(7);
    std::map<std::string, std::string> b;
    b["empty"] = "";
    b["one_byte"] = "x";
    auto random = [&](size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(rng());
        return s;
    };
    b["random_100"] = random(100);
    b["random_300k"] = random(300000);
    std::string text;
    // Words are appended until the size reaches 500000, so the text may run a few bytes past it.
    // The longest words have 9 characters, which puts the end between 500000 and 500008.
    const char* words[] = {"mod ", "package ",   "feature ",  "option ", "the ",
                           "a ",   "resource\n", "launcher ", "vmod "};
    while (text.size() < 500000) text += words[rng() % 9];
    b["text_500k"] = text;
    b["zeros_1m"] = std::string(1 << 20, '\0');
    std::string period;
    // Matches here have distance 3 but may be up to 258 bytes long, so the copy has to read bytes
    // that the same match has just written.
    for (int i = 0; i < 200000; ++i) period += static_cast<char>("abc"[i % 3]);
    b["period_3"] = period;
    // Every distance class of the match copy: runs, periods below a word, below two words,
    // at and past them, each long enough for many full-length matches.
    std::string periods;
    // Each period fills 3000 bytes by repeating a random unit. With p = 7, byte 7 equals byte 0,
    // byte 8 equals byte 1 and so on, so past the first unit an encoder can use matches at
    // distance 7.
    for (int p : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33}) {
        const std::string unit = random(p);
        for (int i = 0; i < 3000; ++i) periods += unit[i % p];
        // The 0 to 39 random bytes break the run and move the start of the next period, so the
        // copies do not all begin at the same alignment.
        periods += random(rng() % 40);
    }
    b["periods"] = periods;
    std::string far = random(40000);
    b["far_repeats"] = far + text.substr(0, 20000) + far + far.substr(100, 30000);
    std::string mix;
    for (int i = 0; i < 200; ++i) {
        switch (rng() % 4) {
        case 0: mix += random(rng() % 3000); break;
        case 1: mix += std::string(rng() % 5000, static_cast<char>(rng())); break;
        // The start is below 100000 and the text holds at least 500000 bytes, so substr cannot
        // throw for a start past the end.
        case 2: mix += text.substr(rng() % 100000, rng() % 4000); break;
        // Repeats a prefix of what has been built so far. While mix is still empty the length is
        // clamped to 0 and the turn adds nothing. substr returns a separate string, so appending
        // it to its own source is well defined.
        default: mix += mix.substr(0, std::min<size_t>(mix.size(), rng() % 8000));
        }
    }
    b["mixed"] = mix;
    return b;
}

// Each buffer is packed 50 times, at ten levels with five strategies, and each stream is decoded
// by the default path and by the portable one. The name, level and strategy in the messages
// identify the stream that failed.
TEST(ZlibOracle, InflatesZlibRawDeflateAtEveryLevelAndStrategy) {
    const auto buffers = sample_buffers();
    // The strategies steer the kind of stream: Z_HUFFMAN_ONLY emits no matches, Z_RLE only matches
    // at distance 1, and Z_FIXED keeps zlib from writing dynamic Huffman tables. Level 0 adds
    // stored blocks.
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (const auto& [name, data] : buffers) {
        for (int level = 0; level <= 9; ++level) {
            for (int strategy : strategies) {
                const std::string packed = zlib_raw(data, level, strategy);
                const auto* p = reinterpret_cast<const uint8_t*>(packed.data());
                std::vector<uint8_t> out;
                ASSERT_TRUE(VortiqMod::inflate_deflate(p, packed.size(), data.size(), out))
                    << name << " level " << level << " strategy " << strategy;
                ASSERT_EQ(std::string(out.begin(), out.end()), data) << name << " level " << level;
                // The loop every processor runs gives the same bytes as the one chosen here.
                ASSERT_TRUE(VortiqMod::inflate_deflate(p, packed.size(), data.size(), out,
                                                       VortiqMod::InflatePath::portable))
                    << name << " level " << level << " strategy " << strategy;
                // The vector still held the first result when the portable call began, so equality
                // also shows that the call replaces old contents and does not append to them.
                ASSERT_EQ(std::string(out.begin(), out.end()), data) << name << " level " << level;
                // The announced size is exact: one byte either way is refused.
                EXPECT_FALSE(VortiqMod::inflate_deflate(p, packed.size(), data.size() + 1, out))
                    << name;
                // For empty data, size() - 1 would wrap round to the largest size_t and no longer
                // mean one byte too few.
                if (!data.empty()) {
                    EXPECT_FALSE(VortiqMod::inflate_deflate(p, packed.size(), data.size() - 1, out))
                        << name;
                }
            }
        }
    }
}

// Streams zlib writes while flushing (stored empty blocks, many short blocks) are still one
// valid stream.
TEST(ZlibOracle, InflatesStreamsWithSyncAndFullFlushes) {
    const std::string data = sample_buffers()["text_500k"];
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // Each flush adds bytes that deflateBound does not count, hence the doubled bound and the
    // extra 64 KiB.
    std::string out(deflateBound(&z, data.size()) * 2 + 65536, '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    std::mt19937 rng(3);
    size_t pos = 0;
    while (pos < data.size()) {
        // A piece is 1 to 20000 bytes long, cut to what remains, so pos lands exactly on
        // data.size() and the last piece is the one sent with Z_FINISH.
        const size_t n = std::min<size_t>(data.size() - pos, 1 + rng() % 20000);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + pos));
        z.avail_in = static_cast<uInt>(n);
        pos += n;
        // Both flushes end the current block and align the output to a byte with an empty stored
        // block. Z_FULL_FLUSH also drops the match history, so later data cannot refer back across
        // it.
        const int flush = pos == data.size() ? Z_FINISH : (rng() % 2 ? Z_SYNC_FLUSH : Z_FULL_FLUSH);
        // zlib's errors are negative, so this accepts Z_OK for the pieces in between and
        // Z_STREAM_END for the last.
        ASSERT_GE(deflate(&z, flush), Z_OK);
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    std::vector<uint8_t> result;
    ASSERT_TRUE(VortiqMod::inflate_deflate(reinterpret_cast<const uint8_t*>(out.data()), out.size(),
                                           data.size(), result));
    EXPECT_EQ(std::string(result.begin(), result.end()), data);
}

// A tree of files for the archivers: text, binary, empty, nested, UTF-8 names.
std::map<std::string, std::string> sample_tree() {
    auto b = sample_buffers();
    return {
        {"manifest.toml", "format_version = 1\nid = \"tree\"\n"},
        {"data/text.txt", b["text_500k"].substr(0, 200000)},
        {"data/random.bin", b["random_300k"]},
        {"data/empty.dat", ""},
        {"data/deep/er/zeros.bin", b["zeros_1m"].substr(0, 100000)},
        {"data/mixed.bin", b["mixed"]},
        {"caf\xC3\xA9/\xC3\xA9t\xC3\xA9.txt", "accented name"},
    };
}

fs::path write_tree(const fs::path& root) {
    for (const auto& [name, data] : sample_tree()) write_file(root / plat_path(name), data);
    return root;
}

// Lists and extracts an archive file, then compares every file of the tree.
void expect_extracts_tree(const fs::path& archive, const fs::path& work) {
    // The string owns the archive for the whole function, and span is only a view of it, so bytes
    // must outlive both the parse and the extraction.
    const std::string bytes = read_file(archive);
    std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::vector<vortiq::mods::ZipEntry> entries;
    std::string error;
    // A fatal assertion returns from this helper only. The calling test goes on to its next
    // archive, so one run can report several bad levels.
    ASSERT_TRUE(vortiq::mods::parse_zip(span, entries, &error)) << archive << ": " << error;
    // The archive's stem names the output folder: deflate3.zip goes to out-deflate3. Archives that
    // share a work folder thus never mix their files, which would upset the count below.
    const fs::path out = work / ("out-" + archive.stem().string());
    ASSERT_TRUE(vortiq::mods::extract_zip(span, entries, out, &error)) << archive << ": " << error;
    size_t files = 0;
    for (const auto& [name, data] : sample_tree()) {
        EXPECT_EQ(read_file(out / plat_path(name)), data) << archive << " " << name;
        ++files;
    }
    // The loop above finds missing or altered files; this count finds extra ones. Folders are left
    // out because the tree map lists only files.
    size_t written = 0;
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) ++written;
    EXPECT_EQ(written, files) << archive;
}

// Asks the shell whether the tool is on the PATH. The name goes into the command unquoted, so pass
// plain literals such as "zip".
bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ArchiverOracle, ExtractsArchivesWrittenByPythonZipfile) {
    if (!have("python3")) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    const fs::path tree = write_tree(dir.path() / "tree");
    const fs::path script = dir.path() / "make.py";
    // The script writes one stored archive and ten deflated ones. Folders get entries of their
    // own, except the root, whose relative path is "." and would name nothing. The archives land
    // beside the tree, so os.walk never meets them.
    write_file(script,
               "import os, sys, zipfile\n"
               "tree, out = sys.argv[1], sys.argv[2]\n"
               "runs = [('stored', zipfile.ZIP_STORED, None)] + "
               "[('deflate%d' % l, zipfile.ZIP_DEFLATED, l) for l in range(10)]\n"
               "for name, method, level in runs:\n"
               "    with zipfile.ZipFile(os.path.join(out, name + '.zip'), 'w', method, "
               "compresslevel=level) as z:\n"
               "        for base, dirs, files in sorted(os.walk(tree)):\n"
               "            rel = os.path.relpath(base, tree)\n"
               "            if rel != '.':\n"
               "                z.write(base, rel + '/')\n"
               "            for f in sorted(files):\n"
               "                p = os.path.join(base, f)\n"
               "                z.write(p, os.path.relpath(p, tree))\n");
    const std::string cmd =
        "python3 '" + script.string() + "' '" + tree.string() + "' '" + dir.path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    expect_extracts_tree(dir.path() / "stored.zip", dir.path());
    for (int level = 0; level <= 9; ++level)
        expect_extracts_tree(dir.path() / ("deflate" + std::to_string(level) + ".zip"), dir.path());
}

TEST(ArchiverOracle, ExtractsArchivesWrittenByInfoZip) {
    if (!have("zip")) GTEST_SKIP() << "Info-ZIP zip is not installed";
    TempDir dir;
    write_tree(dir.path() / "tree");
    for (int level = 0; level <= 9; ++level) {
        const std::string name = "info" + std::to_string(level) + ".zip";
        // Changing into the tree first makes the stored names relative to it, and writing to the
        // parent folder keeps the growing archive out of the recursion.
        const std::string cmd = "cd '" + (dir.path() / "tree").string() + "' && zip -q -r -" +
                                std::to_string(level) + " '../" + name + "' .";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        expect_extracts_tree(dir.path() / name, dir.path());
    }
}

// Written to a pipe, zip puts the sizes in data descriptors behind each entry; the central
// directory still rules.
TEST(ArchiverOracle, ExtractsStreamedInfoZipArchiveWithDataDescriptors) {
    if (!have("zip")) GTEST_SKIP() << "Info-ZIP zip is not installed";
    TempDir dir;
    write_tree(dir.path() / "tree");
    const std::string cmd =
        "cd '" + (dir.path() / "tree").string() + "' && zip -q -r - . > ../streamed.zip";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    expect_extracts_tree(dir.path() / "streamed.zip", dir.path());
}

TEST(ArchiverOracle, RefusesSymbolicLinkStoredByInfoZip) {
    if (!have("zip")) GTEST_SKIP() << "Info-ZIP zip is not installed";
    TempDir dir;
    write_tree(dir.path() / "tree");
    fs::create_symlink("/etc/passwd", dir.path() / "tree" / "link");
    // The -y option stores the link itself. Without it zip would follow the link and store the
    // target's contents as an ordinary file, and there would be no link to refuse.
    const std::string cmd =
        "cd '" + (dir.path() / "tree").string() + "' && zip -q -y ../links.zip manifest.toml link";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string bytes = read_file(dir.path() / "links.zip");
    std::vector<vortiq::mods::ZipEntry> entries;
    std::string error;
    // The refusal comes from parse_zip, before extraction could write anything. The message names
    // the offending entry, not the ordinary manifest.toml packed with it.
    EXPECT_FALSE(vortiq::mods::parse_zip(
        {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, entries, &error));
    EXPECT_EQ(error, "unsafe ZIP path: link");
}

} // namespace
