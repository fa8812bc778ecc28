// Game-file identification: every verdict, the header rules, the headline and report texts, and
// the sidecar files that remember the choice.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/game_file.h"
#include "model_fixture.h"

namespace {

using model_test::DsHost;
using model_test::make_bytes;
using model_test::read_text;
using model_test::sha1_hex_of;
using model_test::TempDirTest;
using model_test::write_file;

// Each test gets an 8192-byte dump, a DS host that expects the SHA-1 of that dump, and one model.
// Members are initialised in declaration order, so dump must stay above ds, whose constructor
// argument hashes it. Tests that alter ds.config do so before calling init, because init is where
// the model takes its configuration.
class GameFile : public TempDirTest {
protected:
    std::vector<uint8_t> dump = make_bytes(8192, 1);
    DsHost ds{sha1_hex_of(dump.data(), dump.size())};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    // Without an argument the model starts with a null path. The addresses of the fixture's own
    // records are passed, so changes made to ds.config beforehand take effect here.
    void init(const char* path = nullptr) {
        launcher_model_init(m.get(), &ds.defaults, &ds.config, path);
    }
    // The full path comes back by value. Calling c_str() on the result directly is valid until the
    // end of that statement, so tests that need the path again keep it in a named string.
    std::string file(const char* name, const std::vector<uint8_t>& bytes) {
        write_file(work() / name, bytes);
        return (work() / name).string();
    }
    std::string headline() {
        char b[128];
        launcher_model_rom_headline(m.get(), b, sizeof b);
        return b;
    }
    std::string report() {
        char b[4096];
        launcher_model_rom_report(m.get(), b, sizeof b);
        return b;
    }
    // The model is released before the base fixture tears down. Several tests have already
    // released it by then, so launcher_model_release must tolerate a second call on the same
    // model.
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

// The head is taken by value and grown in place with 0x55 filler. For example, four signature
// bytes and size 22 give 4 + 18 bytes. A size below the head's own length would cut the signature.
std::vector<uint8_t> starting_with(std::vector<uint8_t> head, size_t size) {
    head.resize(size, 0x55);
    return head;
}

// A null report_start asks for the complete "matches no known dump" text. A set one is compared
// with just the beginning of the report, so archive rows need not spell out the whole sentence.
struct VerdictCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t verdict;
    const char* headline;
    const char* report_start;
};

TEST_F(GameFile, DsVerdictsForEachKindOfFile) {
    // The requirement wording is built from the host's digest, so the expected report follows the
    // dump if its bytes are changed.
    const std::string need = "the ROM it was built from (SHA-1 " + ds.sha1 + ")";
    const std::string unknown =
        "This file matches no known dump: it may be another revision or region, a hack, a "
        "translation or a bad dump. Vantaris needs " +
        need + ".";
    // The second row has the right size but other bytes, so the digest alone tells it from the
    // right dump. The archive rows hold a signature plus filler, not a usable archive, so they
    // pass when detection reads just the leading bytes. A ZIP without entries begins with PK 5 6
    // instead of PK 3 4 and needs its own row.
    const VerdictCase cases[] = {
        {"the right dump", dump, kRomVerified, "ROM verified", ""},
        {"another file of the same size", make_bytes(8192, 2), kRomUnknown, "ROM not recognized",
         nullptr},
        {"ZIP", starting_with({'P', 'K', 3, 4}, 600), kRomArchive, "Archive, not a ROM",
         "This is a ZIP archive, not a ROM. Extract it first, then select the ROM file that was "
         "inside."},
        {"empty ZIP", starting_with({'P', 'K', 5, 6}, 22), kRomArchive, "Archive, not a ROM",
         "This is a ZIP archive"},
        {"7-Zip", starting_with({0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}, 64), kRomArchive,
         "Archive, not a ROM", "This is a 7-Zip archive"},
        {"RAR", starting_with({'R', 'a', 'r', '!', 0x1A, 0x07}, 64), kRomArchive,
         "Archive, not a ROM", "This is a RAR archive"},
        {"gzip", starting_with({0x1F, 0x8B}, 64), kRomArchive, "Archive, not a ROM",
         "This is a gzip archive"},
        {"empty", {}, kRomUnreadable, "ROM unreadable", "This file is empty."},
    };
    for (const VerdictCase& k : cases) {
        // The rows share one file name, so a verdict cannot come from the name or its extension.
        init(file("game.nds", k.bytes).c_str());
        SCOPED_TRACE(k.name);
        EXPECT_EQ(m->game.verdict, k.verdict);
        EXPECT_EQ(headline(), k.headline);
        std::string r = m->game.report;
        // Passing 0 as the position to rfind restricts the match to the start of the text, which
        // makes this a starts-with check.
        if (k.report_start)
            EXPECT_EQ(r.rfind(k.report_start, 0), 0u) << r;
        else
            EXPECT_EQ(r, unknown);
        // The same model is initialised again by the next row, so what this row loaded is released
        // first.
        launcher_model_release(m.get());
    }
}

TEST_F(GameFile, MissingFileIsUnreadableAndCannotOpen) {
    // A second host with the same digest is used, which leaves the fixture's own configuration as
    // it was.
    DsHost ds2(ds.sha1);
    ds2.config.rom_path_fixed = 1; // no sidecar search
    launcher_model_init(m.get(), &ds2.defaults, &ds2.config,
                        (work() / "gone.nds").string().c_str());
    // A path that was given but does not open still counts as a chosen file: present stays 1 and
    // the verdict carries the failure. Clearing the choice is the case that gives present 0.
    EXPECT_EQ(m->game.present, 1);
    EXPECT_EQ(m->game.verdict, kRomUnreadable);
    EXPECT_STREQ(m->game.report,
                 "This file could not be opened. It may have been moved or deleted.");
    EXPECT_STREQ(m->game.size_text, "--");
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
}

// The file is the right dump and would verify, so the unreadable verdict can come from the host's
// refusal alone. After refusing the path, the host is called once more with null to tell it that
// no file is selected.
TEST_F(GameFile, HostRefusalMakesTheFileUnreadable) {
    // The callback is a plain function pointer, so its lambda cannot capture and has to record
    // into static storage. The list is cleared because statics survive when the test is repeated
    // in one process.
    static std::vector<std::string> seen;
    seen.clear();
    ds.config.rom_accept_fn = [](const char* p) {
        // A std::string cannot be built from a null pointer, so the null call is recorded under a
        // marker text.
        seen.push_back(p ? p : "(null)");
        return p ? 0 : 1;
    };
    std::string path = file("game.nds", dump);
    init(path.c_str());
    EXPECT_EQ(m->game.verdict, kRomUnreadable);
    EXPECT_STREQ(m->game.report, "The selected file could not be read again.");
    // This has to be an ASSERT, as the next two checks index the list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], path);
    EXPECT_EQ(seen[1], "(null)");
}

// No file named virtual.nds is written, so a verified verdict shows that the hashed bytes came
// from the host's reader and not from disk.
TEST_F(GameFile, HostReaderReplacesTheLibrarysRead) {
    static std::vector<uint8_t>* source = nullptr;
    source = &dump;
    static int released = 0;
    released = 0;
    // The reader answers 1 after filling in data and size, or 0 after writing a message into msg.
    // On failure data and size stay untouched, so the model must not use them.
    ds.config.rom_read_fn = [](void*, const char* path, uint8_t** data, size_t* size, char* msg,
                               size_t msg_size) -> int {
        if (std::strstr(path, "bad")) {
            std::snprintf(msg, msg_size, "%s", "Locked by the host.");
            return 0;
        }
        *data = new uint8_t[source->size()];
        std::memcpy(*data, source->data(), source->size());
        *size = source->size();
        return 1;
    };
    // The reader allocated the buffer with new[], so it goes back to the host to be freed with
    // delete[]. The library cannot know which allocator was used.
    ds.config.rom_release_fn = [](void*, uint8_t* data) {
        delete[] data;
        ++released;
    };
    // With a fixed path no sidecar is searched, so these names reach the reader even though they
    // do not exist on disk.
    ds.config.rom_path_fixed = 1;
    init("virtual.nds");
    EXPECT_EQ(m->game.verdict, kRomVerified);
    // The count is already 1 before the model is released: the host's buffer is given back during
    // init, once hashing is done, and the model keeps no pointer to it.
    EXPECT_EQ(released, 1);
    launcher_model_release(m.get());
    init("bad.nds");
    EXPECT_EQ(m->game.verdict, kRomUnreadable);
    // The host's own message becomes the report text, in place of the library's wording for a file
    // that does not open.
    EXPECT_STREQ(m->game.report, "Locked by the host.");
}

// A host may write its expected digest in either case, so the comparison must ignore the case of
// the hex digits.
TEST_F(GameFile, UpperCaseExpectedDigestStillMatches) {
    std::string upper = ds.sha1;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    DsHost up(upper);
    launcher_model_init(m.get(), &up.defaults, &up.config, file("game.nds", dump).c_str());
    EXPECT_EQ(m->game.verdict, kRomVerified);
    EXPECT_EQ(m->game.sha1_match, 1);
}

TEST_F(GameFile, HeaderRulesDecideTheHashedBytes) {
    // The same 1024-byte body sits behind both kinds of header, so a skipped header must give the
    // digest of the bare body.
    std::vector<uint8_t> body = make_bytes(1024, 3);
    std::vector<uint8_t> copier = make_bytes(512, 4);
    copier.insert(copier.end(), body.begin(), body.end()); // 1536 bytes: 512 mod 1024
    // The iNES file is 16 + 1024 = 1040 bytes. 1040 mod 1024 is 16, not 512, so the copier rule
    // does not apply and the signature must be what removes the 16 bytes.
    std::vector<uint8_t> ines = {'N', 'E', 'S', 0x1A};
    ines.resize(16, 0);
    ines.insert(ines.end(), body.begin(), body.end());

    // The expected digest has two uses: it is what the host asks for and what the model must
    // compute. The 3DS row reuses the copier bytes under another label, which shows that the
    // platform decides whether 512 bytes are skipped.
    struct Case {
        const char* name;
        const char* label;
        std::vector<uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {"copier header skipped", "NINTENDO DS", copier, sha1_hex_of(body.data(), body.size())},
        {"iNES header skipped", "NINTENDO ENTERTAINMENT SYSTEM", ines,
         sha1_hex_of(body.data(), body.size())},
        {"3DS hashed whole", "NINTENDO 3DS", copier, sha1_hex_of(copier.data(), copier.size())},
        {"tiny files hashed whole", "NINTENDO DS", std::vector<uint8_t>(16, 'N'),
         sha1_hex_of(std::vector<uint8_t>(16, 'N').data(), 16)},
    };
    for (auto& k : cases) {
        DsHost h(k.expected);
        h.config.platform_label = k.label;
        launcher_model_init(m.get(), &h.defaults, &h.config, file("g.bin", k.bytes).c_str());
        EXPECT_STREQ(m->game.sha1_hex, k.expected.c_str()) << k.name;
        EXPECT_EQ(m->game.verdict, kRomVerified) << k.name;
        launcher_model_release(m.get());
    }
}

// The file matches the first record, which is marked as not accepted, so it is recognised and
// still refused. The report then joins four parts in order: the matched name, the accepted record
// with its SHA-1, the matched record's own note and the host's general hint.
TEST_F(GameFile, MatchedButUnacceptedRecordIsWrong) {
    std::vector<uint8_t> other = make_bytes(4096, 9);
    std::string other_sha1 = sha1_hex_of(other.data(), other.size());
    // The records point into other_sha1 and ds.sha1, so both strings must outlive the use of the
    // list.
    VortiqLauncherCRomDigest records[] = {
        {"Vantaris (Europe)", nullptr, other_sha1.c_str(), nullptr, 0, "Use the USA edition."},
        {"Vantaris (USA)", nullptr, ds.sha1.c_str(), nullptr, 1, nullptr},
    };
    ds.config.rom_digest_list = records;
    ds.config.rom_digest_count = 2;
    ds.config.rom_hint_text = "See the manual.";
    init(file("eu.nds", other).c_str());
    EXPECT_EQ(m->game.verdict, kRomWrong);
    EXPECT_STREQ(m->game.match_name, "Vantaris (Europe)");
    EXPECT_EQ(headline(), "Wrong ROM");
    EXPECT_EQ(std::string(m->game.report),
              "This is Vantaris (Europe). Vantaris needs Vantaris (USA) (SHA-1 " + ds.sha1 +
                  "). Use the USA edition. See the manual.");
}

TEST_F(GameFile, KnownDumpCallbackNamesTheFile) {
    // An answer of 1 means that text was filled in. That sentence takes the place of the general
    // guess about revisions, hacks and bad dumps, while the verdict stays unknown because naming a
    // file does not accept it.
    ds.config.rom_known_fn = [](void*, const uint8_t*, size_t, char* text, size_t size) -> int {
        std::snprintf(text, size, "%s", "This is the demo cartridge.");
        return 1;
    };
    init(file("demo.nds", make_bytes(8192, 5)).c_str());
    EXPECT_EQ(m->game.verdict, kRomUnknown);
    EXPECT_EQ(
        std::string(m->game.report),
        "This file matches no known dump. This is the demo cartridge. Vantaris needs the ROM it "
        "was built from (SHA-1 " +
            ds.sha1 + ").");
}

// With no digest to compare against, the file is neither verified nor unknown. It gets a verdict
// of its own, so players are not told that a good file failed a check.
TEST_F(GameFile, HostWithoutDigestsLeavesFilesNotVerified) {
    VortiqLauncherCConfig c{};
    c.title = "T";
    c.platform_label = "GAME BOY";
    launcher_model_init(m.get(), nullptr, &c, file("g.gb", make_bytes(4096, 6)).c_str());
    EXPECT_EQ(m->game.verdict, kRomNotVerified);
    EXPECT_EQ(headline(), "ROM not verified");
    EXPECT_STREQ(m->game.report, "");
}

TEST_F(GameFile, EmptyPathClearsTheChoice) {
    init(file("game.nds", dump).c_str());
    // Starting from a verified file matters here: the values checked below must have been reset,
    // and cannot be those of a model that had no file yet.
    ASSERT_EQ(m->game.verdict, kRomVerified);
    launcher_model_set_rom(m.get(), "");
    EXPECT_EQ(m->game.present, 0);
    EXPECT_STREQ(m->game.name, "(none)");
    EXPECT_STREQ(m->game.size_text, "--");
    EXPECT_EQ(m->game.verdict, kRomNone);
    EXPECT_EQ(headline(), "No ROM loaded");
    EXPECT_STREQ(m->game.sha1_hex, "");
}

// A fixed path wins over later requests. Neither another existing file nor a null path replaces it
// or disturbs its verdict.
TEST_F(GameFile, FixedPathIgnoresOtherFiles) {
    std::string fixed = file("fixed.nds", dump);
    std::string other = file("other.nds", make_bytes(100, 7));
    ds.config.rom_path_fixed = 1;
    init(fixed.c_str());
    ASSERT_STREQ(m->game.path, fixed.c_str());
    launcher_model_set_rom(m.get(), other.c_str());
    EXPECT_STREQ(m->game.path, fixed.c_str());
    EXPECT_EQ(m->game.verdict, kRomVerified);
    launcher_model_set_rom(m.get(), nullptr);
    EXPECT_STREQ(m->game.path, fixed.c_str());
}

// A 600-character path is refused as a whole. Storing a shortened one could name a different file,
// so the earlier choice and its verdict stay and the message goes to jobs.prep_error.
TEST_F(GameFile, RefusesAPathTooLongForTheRecordWithoutCuttingIt) {
    std::string path = file("game.nds", dump);
    init(path.c_str());
    std::string longer(600, 'a');
    launcher_model_set_rom(m.get(), longer.c_str());
    EXPECT_STREQ(m->game.path, path.c_str());
    EXPECT_EQ(m->game.verdict, kRomVerified);
    EXPECT_STREQ(m->jobs.prep_error, "That file path is too long to use.");
}

TEST_F(GameFile, SizeTextAndReport) {
    // 3 * 1024 * 1024 is 3145728 bytes, which is 3.00 MB, and 3 * 8 gives the 24 Mbit in the size
    // text.
    std::vector<uint8_t> big = make_bytes(3 * 1024 * 1024, 8);
    DsHost h(sha1_hex_of(big.data(), big.size()));
    std::string path = file("big.nds", big);
    launcher_model_init(m.get(), &h.defaults, &h.config, path.c_str());
    EXPECT_STREQ(m->game.size_text, "3.00 MB (24 Mbit)");
    EXPECT_EQ(std::strlen(m->game.sha256_hex), 64u);
    EXPECT_EQ(std::strlen(m->game.crc32_hex), 8u);
    // CRC32 digits are written in upper case, so a lower-case a to f fails here.
    for (char c : std::string(m->game.crc32_hex))
        EXPECT_TRUE(std::isdigit(c) || (c >= 'A' && c <= 'F'));
    // The SHA-1 comes from the test helper, while SHA-256 and CRC32 are read back from the model.
    // For those two this checks their place in the report, not their value.
    std::string expected = "Vantaris: ROM verified\nFile: " + path +
                           "\nSHA-256: " + m->game.sha256_hex + "\nSHA-1: " + h.sha1 +
                           "\nCRC32: " + m->game.crc32_hex +
                           "\nRequired: the ROM it was built from (SHA-1 " + h.sha1 + ")\n";
    char buffer[4096];
    size_t n = launcher_model_rom_report(m.get(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), expected);
    // The returned length does not count the terminating zero. A null buffer gives 0 whatever size
    // is passed with it.
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(launcher_model_rom_report(m.get(), nullptr, 10), 0u);
    // Eight bytes hold seven characters and the terminator, so the report is cut to "Vantari" and
    // stays a valid string.
    char tiny[8];
    launcher_model_rom_report(m.get(), tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "Vantari");
}

TEST_F(GameFile, RequirementListsAcceptedRecordsThenExpectedDigests) {
    // The first record has both SHA-256 and SHA-1, and the stronger SHA-256 is the one quoted. The
    // second has no name and is called "the supported ROM". The third is not accepted and is left
    // out, so two entries are joined by "or".
    VortiqLauncherCRomDigest records[] = {
        {"First", "ABCD", "1111", nullptr, 1, nullptr},
        {nullptr, nullptr, nullptr, "DEADBEEF", 1, nullptr},
        {"Not accepted", nullptr, "2222", nullptr, 0, nullptr},
    };
    VortiqLauncherCConfig c{};
    c.title = "T";
    c.rom_digest_list = records;
    c.rom_digest_count = 3;
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    char need[640];
    lm_rom_requirement(m.get(), need, sizeof need);
    EXPECT_STREQ(need, "First (SHA-256 ABCD) or the supported ROM (CRC32 DEADBEEF)");

    VortiqLauncherCConfig crc{};
    crc.title = "T";
    // A separate flag says that the CRC32 is set. The number is printed as eight upper-case hex
    // digits, so 0x1234ABCD becomes 1234ABCD.
    crc.has_rom_crc32 = 1;
    crc.rom_crc32 = 0x1234ABCD;
    launcher_model_init(m.get(), nullptr, &crc, nullptr);
    lm_rom_requirement(m.get(), need, sizeof need);
    EXPECT_STREQ(need, "the ROM it was built from (CRC32 1234ABCD)");
}

TEST_F(GameFile, SidecarRemembersAVerifiedCartridge) {
    std::string path = file("game.nds", dump);
    static std::string persisted;
    persisted.clear();
    ds.config.persist_setup = [](void*, const char* game, const char*) {
        persisted = game;
        return 0;
    };
    init(path.c_str());
    // Commit accepts null when the caller wants no settings back, and it still writes the
    // sidecars.
    launcher_model_commit(m.get(), nullptr);
    // The absolute path is stored, so the remembered file can be found when a later start has
    // another current folder.
    std::string full = std::filesystem::absolute(path).string();
    EXPECT_EQ(read_text(work() / "rom.cfg"), full + "\n");
    EXPECT_EQ(read_text(prog() / "rom.cfg"), full + "\n");
    EXPECT_EQ(persisted, full); // the host's own settings hear of it too
    launcher_model_release(m.get());

    // The next start finds it when the given path does not open.
    init((work() / "missing.nds").string().c_str());
    EXPECT_STREQ(m->game.path, full.c_str());
    EXPECT_EQ(m->game.verdict, kRomVerified);
}

// The file has the right size but the wrong bytes. Commit must then write no sidecar and leave the
// host's settings alone, or the next start would return to a file that did not verify.
TEST_F(GameFile, UnverifiedCartridgeIsNotRemembered) {
    static int persisted = 0;
    persisted = 0;
    // The comma expression counts the call and then returns 0.
    ds.config.persist_setup = [](void*, const char*, const char*) { return ++persisted, 0; };
    init(file("other.nds", make_bytes(8192, 2)).c_str());
    launcher_model_commit(m.get(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(work() / "rom.cfg"));
    EXPECT_EQ(persisted, 0);
}

TEST_F(GameFile, SidecarInProgramFolderAndOtherNames) {
    std::string path = file("game.nds", dump);
    // The program folder is searched when the current folder has no sidecar.
    write_file(prog() / "disc.cfg", std::vector<uint8_t>(path.begin(), path.end()));
    {
        // This sidecar ends in CR LF while disc.cfg has no line ending at all. Both must yield the
        // bare path.
        std::string line = path + "\r\n";
        write_file(prog() / "cart.cfg", std::vector<uint8_t>(line.begin(), line.end()));
    }
    ds.config.rom_sidecar_name = "cart.cfg";
    init(nullptr);
    EXPECT_STREQ(m->game.path, path.c_str());
    launcher_model_release(m.get());

    ds.config.rom_sidecar_name = nullptr;
    init("");
    EXPECT_STREQ(m->game.path, path.c_str()); // fell through to disc.cfg
}

// A remembered path that no longer opens leaves the model without a file. This differs from a
// missing path given by the caller, which stays present and unreadable.
TEST_F(GameFile, SidecarNamingAMissingFileIsIgnored) {
    std::string missing = (work() / "nothing.nds").string();
    write_file(work() / "rom.cfg", std::vector<uint8_t>(missing.begin(), missing.end()));
    init("");
    EXPECT_EQ(m->game.present, 0);
}

// A relative path of exactly 1023 bytes, the longest a sidecar line may name, to a real file.
std::string path_of_1023_to(const std::filesystem::path& folder) {
    write_file(folder / "game1.nds", make_bytes(64, 5));
    std::string held;
    // 507 times "./" is 1014 characters, and "game1.nds" adds 9, which makes 1023. The path is
    // relative, so it resolves just when folder is the current folder.
    for (int i = 0; i < 507; ++i) held += "./";
    return held + "game1.nds";
}

TEST_F(GameFile, SidecarLineLongerThanAPathIsNotCutToOne) {
    std::string held = path_of_1023_to(work());
    ASSERT_EQ(held.size(), 1023u);
    // Some systems limit paths to fewer characters. There the rows below could not find the file
    // whatever the sidecar code does, so the test is skipped.
    if (!lm_file_readable(held.c_str())) GTEST_SKIP() << "the platform refuses paths this long";
    struct Case {
        std::string line;
        const char* found;
    };
    // The first line fits a 1024-byte buffer exactly, with its terminator. The second is four
    // characters longer, and its first 1023 name a file that exists, so cutting it would quietly
    // select the wrong one. It must be refused instead.
    const Case cases[] = {
        {held + "\n", held.c_str()},
        {held + ".nds\n", nullptr}, // its first 1023 bytes name another file
    };
    for (const Case& c : cases) {
        write_file(work() / "rom.cfg", std::vector<uint8_t>(c.line.begin(), c.line.end()));
        // The buffer starts zeroed, so the refused row can check that no partial path was left in
        // it.
        char buffer[1024] = {};
        EXPECT_EQ(lm_try_cached_rom_name("rom.cfg", buffer, sizeof buffer), c.found ? 1 : 0);
        EXPECT_STREQ(buffer, c.found ? c.found : "");
    }
}

// Just the last path component is compared, without regard to case, and it must match to the end:
// "rom.cfg.bak" is a different name.
TEST_F(GameFile, CaseVariantOfRomCfgIsNotSearchedTwice) {
    EXPECT_EQ(lm_same_cache_name("ROM.CFG", "rom.cfg"), 1);
    EXPECT_EQ(lm_same_cache_name("dir/Rom.Cfg", "rom.cfg"), 1);
    EXPECT_EQ(lm_same_cache_name("", "rom.cfg"), 0);
    EXPECT_EQ(lm_same_cache_name("rom.cfg.bak", "rom.cfg"), 0);
}

TEST_F(GameFile, SetupSidecarsWrittenAndBiosDeleted) {
    std::string path = file("game.nds", dump);
    // Both folders start with an old bios.cfg, since its removal can be seen only if it was there
    // before.
    write_file(work() / "bios.cfg", {'x'});
    write_file(prog() / "bios.cfg", {'x'});
    static std::string persisted;
    persisted.clear();
    ds.config.persist_setup = [](void*, const char* game, const char* bios) {
        persisted = std::string(game) + "|" + bios;
        return 0;
    };
    init(path.c_str());
    lm_persist_setup_sidecars(m.get());
    for (const auto& dir : {work(), prog()}) {
        EXPECT_EQ(read_text(dir / "rom.cfg"), path + "\n");
        EXPECT_EQ(read_text(dir / "disc.cfg"), path + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "bios.cfg"));
    }
    EXPECT_EQ(persisted, path + "|");

    // With a BIOS folder set, the same call writes bios.cfg instead of deleting it and hands the
    // folder to the host as well.
    std::strcpy(m->settings.bios_path, "/bios/folder");
    lm_persist_setup_sidecars(m.get());
    EXPECT_EQ(read_text(work() / "bios.cfg"), "/bios/folder\n");
    EXPECT_EQ(persisted, path + "|/bios/folder");
}

// The dump verifies, so commit would normally remember it. The host-only switch must stop both
// routes that write sidecars.
TEST_F(GameFile, HostOnlyPersistenceWritesNoSidecars) {
    ds.config.host_only_persist = 1;
    init(file("game.nds", dump).c_str());
    lm_persist_setup_sidecars(m.get());
    launcher_model_commit(m.get(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(work() / "rom.cfg"));
    EXPECT_FALSE(std::filesystem::exists(prog() / "rom.cfg"));
}

// Keys and stems are lower-cased and lose just their last extension, so "Game.Disc2.bin" keeps
// "disc2". Keys also turn backslashes into slashes. A dot that begins a file name starts no
// extension, which is why ".hidden" survives.
TEST(ModelHelpers, PathKeyStemAndCandidate) {
    char key[512], stem[128], out[64];
    EXPECT_GT(lm_path_key("C:\\Games\\Disc 1.CUE", key), 0);
    EXPECT_STREQ(key, "c:/games/disc 1");
    lm_path_key("dir/.hidden", key);
    EXPECT_STREQ(key, "dir/.hidden");
    // 512 characters leave no room for the terminator in a 512-byte key. The call answers 0 and
    // clears the key, so the value from the previous call is not mistaken for a result.
    EXPECT_EQ(lm_path_key(std::string(512, 'a').c_str(), key), 0);
    EXPECT_STREQ(key, "");
    lm_path_stem("a/b/Game.Disc2.bin", stem);
    EXPECT_STREQ(stem, "game.disc2");
    EXPECT_EQ(lm_cache_candidate_path("/opt", "rom.cfg", out, sizeof out), 1);
    EXPECT_STREQ(out, "/opt/rom.cfg");
    // A name with a drive prefix already says where it is, so the folder is not put in front of
    // it.
    EXPECT_EQ(lm_cache_candidate_path("/opt", "C:x.cfg", out, sizeof out), 1);
    EXPECT_STREQ(out, "C:x.cfg");
    EXPECT_EQ(lm_cache_candidate_path("", "rom.cfg", out, sizeof out), 1);
    EXPECT_STREQ(out, "rom.cfg");
    EXPECT_EQ(lm_cache_candidate_path("/opt", "", out, sizeof out), 0);
    // 70 characters, a slash and "rom.cfg" make 78, more than the 64-byte buffer holds, so the
    // call fails instead of cutting the path.
    EXPECT_EQ(lm_cache_candidate_path(std::string(70, 'd').c_str(), "rom.cfg", out, sizeof out), 0);
}

} // namespace

TEST(GameFileWords, NounIsTheHostsWordElseRom) {
    struct Case {
        const char* name;
        bool model;
        const char* host_noun;
        const char* want;
    };
    const Case cases[] = {
        {"host's word", true, "Disc", "Disc"},
        {"empty word", true, "", "ROM"},
        {"no word", true, nullptr, "ROM"},
        {"no model", false, "Disc", "ROM"},
    };
    for (const Case& c : cases) {
        auto m = std::make_unique<LauncherModel>();
        // The host field is set directly, without init, so the fallback to "ROM" must happen in
        // the getter itself.
        m->host.media_noun = c.host_noun;
        EXPECT_STREQ(launcher_model_media_noun(c.model ? m.get() : nullptr), c.want) << c.name;
    }
}

TEST(GameFileWords, PatternsAreTheProfilesOrNone) {
    auto m = std::make_unique<LauncherModel>();
    LauncherFilePatterns none = launcher_model_game_file_patterns(m.get());
    EXPECT_EQ(none.patterns, nullptr);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.label, nullptr);
    none = launcher_model_game_file_patterns(nullptr);
    EXPECT_EQ(none.patterns, nullptr);
    // The patterns come from the profile alone, so setting that pointer is enough and no host or
    // init is needed.
    m->profile = &kSystemProfileN64;
    const LauncherFilePatterns own = launcher_model_game_file_patterns(m.get());
    ASSERT_EQ(own.count, 3);
    EXPECT_STREQ(own.patterns[0], "*.z64");
    EXPECT_STREQ(own.label, "N64 ROM (.z64 .n64 .v64)");
    // A profile that has a label but no patterns still offers no filter, so the label by itself
    // must not produce one.
    LauncherSystemProfile empty{};
    empty.file_type_label = "unused";
    m->profile = &empty;
    EXPECT_EQ(launcher_model_game_file_patterns(m.get()).patterns, nullptr);
}
