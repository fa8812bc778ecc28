// The ZIP reader: archive limits, names, links, encryption, methods, truncation at each
// structure, and extraction with its size and CRC checks. Every archive is built by the
// fixture writer; each row names the message it expects.
#include <gtest/gtest.h>

#include <functional>

#include "modrt/archive_name.h"
#include "modrt/zip_reader.h"
#include "tests/modrt/archive_fixtures.h"

using namespace archive_fixtures;
namespace fs = std::filesystem;
using vortiq::mods::ZipEntry;

namespace {

// The span borrows the string's memory. A temporary from zip() may be passed straight into a call,
// since it lives until the full expression ends, but a span kept longer needs a named string.
std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Method 0 stores the data and 8 deflates it. A name ending in a slash makes a folder entry. Rows
// that need a damaged member override packed, crc, flags or the sizes afterwards.
ZipMember file(std::string name, std::string data, uint16_t method = 0) {
    ZipMember m;
    m.name = std::move(name);
    m.data = std::move(data);
    m.method = method;
    return m;
}

std::string zip(const std::vector<ZipMember>& members, const ZipLayout& layout = {}) {
    return make_zip(members, layout).bytes;
}

// An archive with one member, changed by a field edit of the caller's.
std::string edited(std::function<void(ZipImage&)> edit,
                   std::vector<ZipMember> members = {file("a.txt", "alpha")}) {
    // The image carries the offsets of its local, central and end records, which the edit uses to
    // patch raw fields. The patch comes after the build, so nothing recomputes the other fields to
    // agree with it.
    ZipImage z = make_zip(members);
    edit(z);
    return z.bytes;
}

std::vector<ZipMember> many(size_t n) {
    std::vector<ZipMember> m;
    // The numbered names keep the entries distinct; equal ones would be refused as duplicates
    // before the entry limit could be tested.
    for (size_t i = 0; i < n; ++i) m.push_back(file("f" + std::to_string(i), ""));
    return m;
}

// The archive is a function, so each one is built when its own test runs and not during static
// initialisation. The name becomes part of the test's name and must be unique and made of letters,
// digits or underscores.
struct ParseCase {
    const char* name;
    std::function<std::string()> archive;
    const char* message; // null: accepted
};

const ParseCase kParseCases[] = {
    {"EmptyArchiveIsValid", [] { return zip({}); }, nullptr},
    {"ReadsArchiveBehindLongestComment",
     [] {
         // 65,535 is the largest comment a 16-bit length can state. It puts the 22-byte end record
         // 65,557 bytes before the end, the furthest place it can validly start.
         return zip({file("a", "x")}, {std::string(65535, 'c'), {}});
     },
     nullptr},
    {"RefusesEndRecordBeyondCommentWindow",
     [] {
         // One extra byte moves the end record to 65,558 bytes before the end, just outside the
         // search window.
         return zip({file("a", "x")}, {std::string(65535, 'c'), {}}) + "!";
     },
     "ZIP end record is missing"},
    {"RefusesArchiveUnder22Bytes", [] { return zip({}).substr(0, 21); }, "not a ZIP archive"},
    {"RefusesCutEndRecord",
     [] {
         // The archive is still longer than 22 bytes, so it passes the minimum length check and
         // fails in the search for a complete end record.
         auto s = zip({file("a", "x")});
         s.pop_back();
         return s;
     },
     "ZIP end record is missing"},
    {"Accepts4096Entries", [] { return zip(many(4096)); }, nullptr},
    {"Refuses4097Entries", [] { return zip(many(4097)); }, "archive has more than 4,096 entries"},
    {"RefusesDirectoryBeyondArchive",
     [] { return edited([](ZipImage& z) { z.put32(z.end + 16, static_cast<uint32_t>(z.end)); }); },
     "ZIP central directory is invalid"},
    {"RefusesMoreEntriesThanRecords",
     [] {
         // The layout declares two entries for one member. Where the second central record should
         // begin there is just the end record.
         return zip({file("a", "x")}, {"", 2});
     },
     "ZIP entry record is invalid"},
    {"RefusesHeaderCutByArchiveEnd",
     [] {
         // Offsets 12 and 16 of the end record hold the directory's size and start. A size of 0
         // gets past the directory check, and the failure falls on the first 46-byte header, of
         // which 10 bytes remain.
         return edited([](ZipImage& z) {
             z.put32(z.end + 12, 0);
             z.put32(z.end + 16, static_cast<uint32_t>(z.bytes.size() - 10));
         });
     },
     "ZIP entry record is invalid"},
    {"RefusesEncryptedEntry",
     [] {
         // Bit 0 of the ZIP flags marks an encrypted entry.
         auto m = file("a", "x");
         m.flags = 1;
         return zip({m});
     },
     "encrypted ZIP entries are not supported"},
    {"RefusesUnknownMethod",
     [] {
         // The reader takes methods 0 and 8; any other number is refused while listing, before the
         // packed bytes matter.
         auto m = file("a", "x");
         m.method = 12;
         m.packed = "x";
         return zip({m});
     },
     "ZIP compression method is not supported"},
    {"RefusesNameCutByArchiveEnd",
     [] { return edited([](ZipImage& z) { z.put16(z.central[0] + 28, 0xFFFF); }); },
     "ZIP entry name is truncated"},
    {"RefusesCommentCutByArchiveEnd",
     [] { return edited([](ZipImage& z) { z.put16(z.central[0] + 32, 0xFFFF); }); },
     "ZIP entry name is truncated"},
    {"RefusesUnixSymbolicLink",
     [] {
         // The upper 16 bits hold the Unix mode. 0xA1FF has the file type 0xA000, a symbolic link,
         // with permissions 0777.
         auto m = file("link", "target");
         m.attributes = 0xA1FF0000u;
         return zip({m});
     },
     "unsafe ZIP path: link"},
    {"RefusesWindowsReparsePoint",
     [] {
         // The low bits hold Windows attributes: 0x400 is a reparse point and 0x10 a folder.
         auto m = file("junction/", "");
         m.attributes = 0x410;
         return zip({m});
     },
     "unsafe ZIP path: junction/"},
    {"AcceptsUnixRegularFileAndFolderAttributes",
     [] {
         // The Unix types here are 0x4000, a folder, and 0x8000, a regular file. Attributes as
         // such are therefore no ground for refusal, only the link types in the two rows above.
         auto a = file("dir/", ""), b = file("dir/f", "x");
         a.attributes = 0x41ED0010u;
         b.attributes = 0x81A40000u;
         return zip({a, b});
     },
     nullptr},
    {"RefusesCaseFoldedDuplicate",
     [] {
         // The names match once the backslash has become a slash and case is ignored. The message
         // names the later of the two entries.
         return zip({file("Data\\File.txt", "a"), file("data/file.txt", "b")});
     },
     "duplicate ZIP path: data/file.txt"},
    {"RefusesFileAndFolderOfOneName",
     [] {
         // The folder's trailing slash is dropped for the comparison, so "A/" meets "a". The
         // message shows the name without the slash as well.
         return zip({file("a", "x"), file("A/", "")});
     },
     "duplicate ZIP path: A"},
    {"AcceptsUnpackedTotalAtLimit",
     [] {
         // 128 MiB twice is 268,435,456 bytes, exactly the limit. The members are empty and merely
         // declare these sizes, so the listing adds up the declared numbers and the test needs no
         // large buffers.
         auto a = file("a", ""), b = file("b", "");
         a.unpacked_size = 128u << 20;
         b.unpacked_size = 128u << 20;
         return zip({a, b});
     },
     nullptr},
    {"RefusesUnpackedTotalOverLimit",
     [] {
         // The second size is one byte larger, which makes the total 268,435,457. Each entry alone
         // would fit.
         auto a = file("a", ""), b = file("b", "");
         a.unpacked_size = 128u << 20;
         b.unpacked_size = (128u << 20) + 1;
         return zip({a, b});
     },
     "expanded archive exceeds the size limit"},
};

class ParseZip : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseZip, ListsOrRefusesWithItsMessage) {
    const ParseCase& c = GetParam();
    // Kept in a named string because the span passed to parse_zip points into it.
    const std::string a = c.archive();
    std::vector<ZipEntry> entries;
    std::string error;
    const bool ok = vortiq::mods::parse_zip(bytes_of(a), entries, &error);
    if (c.message) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.message);
    } else {
        EXPECT_TRUE(ok) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseZip, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    bool safe;
};

// Device names are matched in any case, in any path part, and up to the first dot: nul.tar.gz is
// refused, console.txt is not. COM and LPT count with 1 to 9 and with superscript digits, the
// \xC2\xB9 and \xC2\xB3 rows, but not with 0 or 10. Some literals are split after a hex escape
// because the next letter, b or e, would otherwise be read as another hex digit.
const NameCase kNames[] = {
    {"data/a.bin", true},
    {"../x", false},
    {"a/../b", false},
    {"a/./b", false},
    {"./a", false},
    {"..", false},
    {"C:x", false},
    {"z:/x", false},
    {"/abs", false},
    {"\\abs", false},
    {"dir/con.txt", false},
    {"dir/COM1.log", false},
    {"Lpt9", false},
    {"aux", false},
    {"nul.tar.gz", false},
    {"PRN", false},
    {"com\xC2\xB9.txt", false},
    {"lpt\xC2\xB3", false},
    {"name.", false},
    {"name ", false},
    {"dir./x", false},
    {"a//b", false},
    {"", false},
    {"a:b", false},
    {"a*b", false},
    {"a?b", false},
    {"a\"b", false},
    {"a<b", false},
    {"a>b", false},
    {"a|b", false},
    {"a\x01"
     "b",
     false},
    {"tab\there", false},
    {"com10", true},
    {"com0", true},
    {"console.txt", true},
    {"lpt0", true},
    {"conx/aux1", true},
    {"donn\xC3\xA9"
     "es/\xC3\xA9t\xC3\xA9.txt",
     true},
    {"a b/c d.txt", true},
    {".hidden", true},
    {"a..b", true},
    {"dir/", true},
    {"del\x7F", true},
};

TEST(SafeArchiveName, FollowsTheRelativeNameRule) {
    for (const NameCase& c : kNames)
        EXPECT_EQ(vortiq::mods::safe_archive_name(c.name), c.safe) << c.name;
    // The length limit includes 512 bytes; 513 is the first length refused.
    EXPECT_TRUE(vortiq::mods::safe_archive_name(std::string(512, 'n')));
    EXPECT_FALSE(vortiq::mods::safe_archive_name(std::string(513, 'n')));
    // The reader turns backslashes into slashes first; the rule itself refuses them.
    EXPECT_FALSE(vortiq::mods::safe_archive_name("a\\b"));
}

// Every unsafe name is refused by the reader with the converted name in the message.
TEST(ParseZipNames, RefusesEveryUnsafeName) {
    for (const NameCase& c : kNames) {
        if (c.safe) continue;
        // The row "\\abs" is expected back as "/abs", since the reader reports the name after
        // conversion. The empty name leaves the message ending right after its prefix.
        std::string converted = c.name;
        for (char& ch : converted)
            if (ch == '\\') ch = '/';
        std::vector<ZipEntry> entries;
        std::string error;
        EXPECT_FALSE(vortiq::mods::parse_zip(bytes_of(zip({file(c.name, "x")})), entries, &error))
            << c.name;
        EXPECT_EQ(error, "unsafe ZIP path: " + converted);
    }
}

// The result keeps the archive's order, b before Dir/, and is not sorted. The folder flag is set
// although the name was written with a backslash. Size and CRC describe the unpacked data, here
// the two bytes "22", even though the member is deflated.
TEST(ParseZipNames, ListsEntriesInDirectoryOrderWithSlashes) {
    auto d = file("Dir\\", "");
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(vortiq::mods::parse_zip(
        bytes_of(zip({file("b", "1"), d, file("Dir\\a.txt", "22", 8)})), entries, &error));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "b");
    EXPECT_EQ(entries[1].name, "Dir/");
    EXPECT_TRUE(entries[1].directory);
    EXPECT_EQ(entries[2].name, "Dir/a.txt");
    EXPECT_EQ(entries[2].method, 8);
    EXPECT_EQ(entries[2].uncompressed_size, 2u);
    EXPECT_EQ(entries[2].crc32, crc32("22"));
}

struct ExtractCase {
    const char* name;
    std::function<std::string()> archive;
    const char* message; // null: all written
    // When true, only the opening of the message is compared and the rest may be anything.
    bool message_is_prefix;
    std::vector<std::pair<std::string, std::string>>
        files; // present afterwards ("/" suffix: folder)
};

// Each archive must first pass parse_zip, which the test asserts. The defects here are therefore
// ones that show only when the local headers and payloads are read or the files are written.
const ExtractCase kExtractCases[] = {
    {"WritesStoredDeflateAndFolders",
     [] {
         // sub/deep has no entry of its own, so the extractor must create the missing parent
         // folder for x.bin.
         return zip(
             {file("top.txt", "stored"), file("sub/", ""), file("sub/deep/x.bin", "deflated", 8)});
     },
     nullptr,
     false,
     {{"top.txt", "stored"}, {"sub/", ""}, {"sub/deep/x.bin", "deflated"}}},
    {"CreatesFolderEntryAsFolder",
     [] { return zip({file("dir/", "")}); },
     nullptr,
     false,
     {{"dir/", ""}}},
    {"WritesEmptyStoredFile",
     [] { return zip({file("empty", "")}); },
     nullptr,
     false,
     {{"empty", ""}}},
    {"WritesEmptyDeflateFile",
     [] { return zip({file("empty", "", 8)}); },
     nullptr,
     false,
     {{"empty", ""}}},
    {"RefusesBadCrcAndKeepsEarlierEntries",
     [] {
         // Flipping one bit of the right CRC leaves the payload intact, so only the checksum
         // comparison can fail. a.txt comes first and is expected to remain: a failure does not
         // undo earlier entries.
         auto bad = file("b.txt", "beta");
         bad.crc = crc32("beta") ^ 1;
         return zip({file("a.txt", "alpha"), bad});
     },
     "ZIP entry checksum failed: b.txt",
     false,
     {{"a.txt", "alpha"}}},
    {"RefusesStoredSizeMismatch",
     [] {
         // A stored member has equal packed and unpacked sizes; here they are 3 and 4.
         auto m = file("a", "abc");
         m.unpacked_size = 4;
         return zip({m});
     },
     "stored ZIP entry has inconsistent size",
     false,
     {}},
    {"RefusesDeflateOneByteShort",
     [] {
         // The stream is sound but yields 3 bytes where 4 are declared. Together with the next
         // row, which declares 2, this requires the output to match the declared size exactly.
         auto m = file("a", "abc", 8);
         m.unpacked_size = 4;
         return zip({m});
     },
     "cannot inflate ZIP entry: a",
     false,
     {}},
    {"RefusesDeflateOneByteLong",
     [] {
         auto m = file("a", "abc", 8);
         m.unpacked_size = 2;
         return zip({m});
     },
     "cannot inflate ZIP entry: a",
     false,
     {}},
    {"RefusesTruncatedDeflateStream",
     [] {
         // The stream is cut to its first three bytes while the declared size stays 6, so the data
         // runs out before the final block ends.
         auto m = file("a", "abcdef", 8);
         m.packed = deflate_literals("abcdef").substr(0, 3);
         return zip({m});
     },
     "cannot inflate ZIP entry: a",
     false,
     {}},
    {"RefusesDistanceTooFarBack",
     [] {
         // After the single literal one byte has been written, and a copy of length 3 from
         // distance 2 reaches before the start. The declared size of 4 equals 1 + 3, which leaves
         // the distance as the sole defect.
         DeflateWriter w;
         w.fixed({Token{Token::literal, 'a'}, copy(3, 2)}, true);
         auto m = file("a", "aaaa", 8);
         m.packed = w.finish();
         return zip({m});
     },
     "cannot inflate ZIP entry: a",
     false,
     {}},
    {"WritesOverlappingCopy",
     [] {
         // A copy of length 7 from distance 2 reads bytes that it has itself just written: "xy"
         // grows to the nine bytes "xyxyxyxyx". A block copy of the source range would go wrong
         // here; it has to proceed byte by byte.
         DeflateWriter w;
         std::vector<Token> t = lit("xy");
         t.push_back(copy(7, 2));
         w.fixed(t, true);
         auto m = file("a", "xyxyxyxyx", 8);
         m.packed = w.finish();
         return zip({m});
     },
     nullptr,
     false,
     {{"a", "xyxyxyxyx"}}},
    {"RefusesLocalHeaderWithoutSignature",
     [] { return edited([](ZipImage& z) { z.put32(z.local[0], 0); }); },
     "ZIP local entry is invalid",
     false,
     {}},
    {"RefusesLocalHeaderBeyondArchive",
     [] {
         // Offset 42 of a central record holds the position of the local header. This one leaves
         // 20 bytes, fewer than the 30 of a local header.
         return edited([](ZipImage& z) {
             z.put32(z.central[0] + 42, static_cast<uint32_t>(z.bytes.size() - 20));
         });
     },
     "ZIP local entry is invalid",
     false,
     {}},
    {"RefusesPayloadBeyondArchive",
     [] { return edited([](ZipImage& z) { z.put16(z.local[0] + 28, 0xFFFF); }); },
     "ZIP entry payload is invalid",
     false,
     {}},
    {"RefusesFileInsideFileOfTheSameName",
     [] {
         // The listing accepts both names, as they are different paths. The clash appears on disk,
         // where "a" is already a file when "a/b" needs it as a folder.
         return zip({file("a", "x"), file("a/b", "y")});
     },
     "cannot create archive parent directory: ",
     true,
     {{"a", "x"}}},
    {"RefusesNameThatIsNotUtf8",
     [] { return zip({file("bad\xFF.txt", "x")}); },
     "ZIP path is not valid UTF-8",
     false,
     {}},
};

class ExtractZip : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractZip, WritesOrRefusesWithItsMessage) {
    const ExtractCase& c = GetParam();
    const std::string a = c.archive();
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(vortiq::mods::parse_zip(bytes_of(a), entries, &error)) << error;
    TempDir dir;
    // The folder does not exist yet, so extract_zip has to create it.
    const fs::path target = dir.path() / "staging";
    const bool ok = vortiq::mods::extract_zip(bytes_of(a), entries, target, &error);
    if (c.message) {
        EXPECT_FALSE(ok);
        if (c.message_is_prefix)
            EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << error;
        else
            EXPECT_EQ(error, c.message);
    } else {
        EXPECT_TRUE(ok) << error;
    }
    // This runs after refusals too, which is how rows check the entries written before the
    // failure. It looks for the listed paths and does not notice extra ones.
    for (const auto& [name, data] : c.files) {
        if (name.back() == '/') {
            EXPECT_TRUE(fs::is_directory(target / name.substr(0, name.size() - 1))) << name;
        } else {
            ASSERT_TRUE(fs::is_regular_file(target / name)) << name;
            EXPECT_EQ(read_file(target / name), data) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ExtractZip, ::testing::ValuesIn(kExtractCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The target lies below a regular file, so no folder can be made there. The comparison covers the
// start of the message and leaves the text after it open.
TEST(ExtractZipTarget, RefusesTargetThatCannotBeCreated) {
    TempDir dir;
    write_file(dir.path() / "file", "x");
    const std::string a = zip({file("a", "x")});
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(vortiq::mods::parse_zip(bytes_of(a), entries, &error));
    EXPECT_FALSE(
        vortiq::mods::extract_zip(bytes_of(a), entries, dir.path() / "file" / "staging", &error));
    EXPECT_EQ(error.rfind("cannot create staging directory: ", 0), 0u) << error;
}

// A list made by hand is judged on its names, whatever its folder flags say.
TEST(ExtractZipTarget, RefusesUnsafeNameInAHandMadeList) {
    struct Row {
        const char* name;
        bool directory;
    };
    const Row rows[] = {
        {"../escape", false}, {"", true}, {"C:", true}, {"aux", true}, {"escape/../..", true}};
    for (const Row& r : rows) {
        TempDir dir;
        const std::string a = zip({file("a", "x")});
        std::vector<ZipEntry> entries;
        std::string error;
        ASSERT_TRUE(vortiq::mods::parse_zip(bytes_of(a), entries, &error));
        // The list is altered after a successful parse, so the refusal must come from
        // extract_zip's own name check and not from the reader.
        entries[0].name = r.name;
        entries[0].directory = r.directory;
        EXPECT_FALSE(
            vortiq::mods::extract_zip(bytes_of(a), entries, dir.path() / "staging", &error))
            << r.name;
        EXPECT_EQ(error, std::string("unsafe ZIP path: ") + r.name);
        EXPECT_FALSE(fs::exists(dir.path() / "escape")) << r.name;
        // The target exists but is empty: it is created before the names are judged, and nothing
        // is written for the refused entry. is_empty() would throw if the folder were absent.
        EXPECT_TRUE(fs::is_empty(dir.path() / "staging")) << r.name;
    }
}

// The parent "x" is missing as well, so the whole chain of folders is created even when there is
// nothing to extract.
TEST(ExtractZipTarget, EmptyListOnlyCreatesTheTarget) {
    TempDir dir;
    const std::string a = zip({});
    std::string error;
    EXPECT_TRUE(vortiq::mods::extract_zip(bytes_of(a), {}, dir.path() / "x" / "staging", &error));
    EXPECT_TRUE(fs::is_directory(dir.path() / "x" / "staging"));
}

} // namespace
