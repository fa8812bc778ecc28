// BIOS folder verdicts with generated dump fixtures and injected digests, the firmware state
// file and the console MAC text.
#include <gtest/gtest.h>

#include <cstring>

#include "digest/digest.h"
#include "host/bios.h"
#include "launcher/api/bios.h"
#include "tests/support/temp_dir.h"

namespace {

// Deterministic stand-in bytes for a dump; never a real BIOS.
std::string fixture_bytes(size_t size, uint8_t seed) {
    std::string data(size, '\0');
    // Adding 1 keeps seed 0 from starting the sequence at zero.
    uint32_t x = 0x9e3779b9u * (seed + 1u);
    for (auto& c : data) {
        x = x * 1664525u + 1013904223u;
        // The top byte is used because the low bits of a generator that wraps at 32 bits repeat
        // after a short period.
        c = static_cast<char>(x >> 24);
    }
    return data;
}

std::string sha1_hex(const std::string& data) { return gba::sha1(data.data(), data.size()).hex(); }

// A temporary folder, three generated dumps and a dump table whose expected digests are those of
// the generated bytes, so the real check can pass without real dumps. Nothing is written at
// construction: each test decides which files exist and where.
struct Fixture {
    TempDir dir;
    std::string bios9 = fixture_bytes(4096, 9), bios7 = fixture_bytes(16384, 7),
                firmware = fixture_bytes(262144, 1);
    // Must stay below the three strings: members are initialised in declaration order, and the
    // digests are taken from them.
    NdsDumps dumps = nds_dumps(sha1_hex(bios9), sha1_hex(bios7), sha1_hex(firmware));
    void write_all(const std::filesystem::path& folder) {
        write_file(folder / "biosnds9.rom", bios9);
        write_file(folder / "biosnds7.rom", bios7);
        write_file(folder / "firmware.bin", firmware);
    }
    std::filesystem::path default_dir() const { return dir / "launcher" / "bios"; }
    VortiqLauncherCBiosVerify verify(const std::string& setting) {
        VortiqLauncherCBiosVerify v;
        std::memset(&v, 0x33, sizeof v); // the check clears what it does not set
        // A return of 1 means the record was filled in; EmptySettingUsesTheBuiltInBios covers the
        // 0 for a null record.
        EXPECT_EQ(nds_bios_verify_with(dumps, default_dir(), setting.c_str(), &v), 1);
        return v;
    }
};

TEST(Bios, Sha1OfStandardVectors) {
    EXPECT_EQ(gba::sha1("", 0).hex(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    const std::string two_blocks(56, 'a'); // padding needs a second block
    // dg_sha1 serves as a second implementation to compare with, so no digest has to be written
    // out for this message.
    uint8_t oracle[20];
    dg_sha1(two_blocks.data(), two_blocks.size(), oracle);
    EXPECT_EQ(gba::sha1(two_blocks.data(), two_blocks.size()).hex(), dg_hex(oracle, 20));
    EXPECT_EQ(gba::sha1("abc", 3).hex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// No dump exists anywhere in this test, not even in the default folder, so the ok verdict shows
// that an empty setting needs no files.
TEST(Bios, EmptySettingUsesTheBuiltInBios) {
    Fixture f;
    VortiqLauncherCBiosVerify v = f.verify("");
    EXPECT_EQ(v.ok, 1);
    EXPECT_EQ(v.fatal, 0);
    EXPECT_EQ(v.needs_regen, 0);
    EXPECT_EQ(v.not_required, 0);
    EXPECT_STREQ(v.message, "Using built-in FreeBIOS + generated firmware (no dumps required).");
    EXPECT_EQ(nds_bios_verify_with(f.dumps, f.default_dir(), "", nullptr), 0);
}

// The steps share one folder and build on each other: three good dumps, then one bad, then one bad
// and one missing. Their order matters.
TEST(Bios, FolderVerdicts) {
    Fixture f;
    const auto folder = f.dir / "bios";
    f.write_all(folder);
    VortiqLauncherCBiosVerify v = f.verify(folder.string());
    EXPECT_EQ(v.ok, 1);
    EXPECT_STREQ(v.message, "Retail BIOS + firmware dumps verified (SHA-1 ok).");

    // A setting naming one of the dumps checks the folder that holds it.
    EXPECT_EQ(f.verify((folder / "biosnds9.rom").string()).ok, 1);

    write_file(folder / "biosnds7.rom", f.bios7 + "x"); // wrong size counts as a digest failure
    v = f.verify(folder.string());
    EXPECT_EQ(v.ok, 0);
    EXPECT_EQ(v.fatal, 1);
    EXPECT_STREQ(
        v.message,
        "1 dump(s) fail SHA-1 verification; the game will refuse to start. Clear the selection "
        "to use FreeBIOS.");

    // biosnds7.rom is still bad here, yet the message counts only the missing file and fatal falls
    // back from 1 to 0.
    std::filesystem::remove(folder / "firmware.bin"); // missing takes precedence over bad
    v = f.verify(folder.string());
    EXPECT_EQ(v.fatal, 0);
    EXPECT_EQ(v.ok, 0);
    EXPECT_STREQ(
        v.message,
        "Folder must contain biosnds9.rom, biosnds7.rom and firmware.bin (1 missing). Clear the "
        "selection to use FreeBIOS.");

    std::filesystem::create_directories(f.dir / "empty");
    EXPECT_NE(std::string(f.verify((f.dir / "empty").string()).message).find("(3 missing)"),
              std::string::npos);
    // A folder that does not exist gets the same verdict as an empty one, not a read error.
    EXPECT_NE(std::string(f.verify((f.dir / "nowhere" / "x").string()).message).find("(3 missing)"),
              std::string::npos);
}

// A bare name has no folder part: the game would start with the default folder, so that is
// the folder the verdict is about.
TEST(Bios, SettingWithoutAFolderPartChecksTheDefaultFolder) {
    Fixture f;
    VortiqLauncherCBiosVerify v = f.verify("nosuch");
    EXPECT_EQ(v.ok, 0);
    EXPECT_EQ(v.fatal, 0);
    EXPECT_STREQ(
        v.message,
        "Folder must contain biosnds9.rom, biosnds7.rom and firmware.bin (3 missing). Clear the "
        "selection to use FreeBIOS.");
    // The same setting now passes, which shows that the default folder was the one examined.
    f.write_all(f.default_dir());
    EXPECT_EQ(f.verify("nosuch").ok, 1);
    // The helper itself returns an empty path for a bare name; falling back to the default folder
    // is left to its caller.
    EXPECT_EQ(bios_dir_from_setting("nosuch"), std::filesystem::path());
}

TEST(Bios, SettingThatIsNoTextOfAPath) {
    Fixture f;
    // The bytes ff and fe never occur in UTF-8, and below, c3 announces a continuation byte that
    // "(" is not. Such a setting is neither ok nor fatal and has a message of its own, while the
    // folder helper answers with an empty path.
    VortiqLauncherCBiosVerify v = f.verify("C:\\bios\\\xff\xfe");
    EXPECT_EQ(v.ok, 0);
    EXPECT_EQ(v.fatal, 0);
    EXPECT_STREQ(v.message, "Could not read the selected BIOS folder.");
    EXPECT_EQ(bios_dir_from_setting("\xc3("), std::filesystem::path());
}

TEST(Bios, DigestComparisonIsExact) {
    Fixture f;
    f.write_all(f.dir.path());
    std::string upper = f.dumps[0].expected_sha1;
    // The cast to unsigned char is required: toupper is undefined for negative char values. The
    // digest must contain a letter for the upper-case copy to differ at all.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.dumps[0].expected_sha1 = upper;
    // check_dump returns 0 for a missing file, 1 for a matching digest and 2 for a file whose
    // digest differs. Hex case counts as a difference, so expected digests have to be lower case.
    EXPECT_EQ(check_dump(f.dir.path(), f.dumps[0]), 2);
    EXPECT_EQ(check_dump(f.dir.path(), f.dumps[1]), 1);
    EXPECT_EQ(check_dump(f.dir / "none", f.dumps[1]), 0);
}

// nds_bios_verify takes no table or default folder; it uses what nds_install_dumps stored last.
// Each install therefore changes the outcome of the calls after it.
TEST(Bios, InstalledDigestsServeTheCallback) {
    Fixture f;
    f.write_all(f.dir.path());
    VortiqLauncherCBiosVerify v{};
    nds_install_dumps(nds_dumps("", "", ""), {});
    nds_bios_verify(f.dir.path().string().c_str(), &v);
    EXPECT_EQ(v.fatal, 1); // nothing matches an empty digest
    nds_install_dumps(f.dumps, f.dir.path());
    nds_bios_verify(f.dir.path().string().c_str(), &v);
    EXPECT_EQ(v.ok, 1);
    nds_bios_verify("nosuch", &v); // the installed default folder holds the dumps
    EXPECT_EQ(v.ok, 1);
    // The installed table outlives the test, so it is emptied again; otherwise later callers would
    // see this test's digests and temporary folder.
    nds_install_dumps(nds_dumps("", "", ""), {});
}

TEST(Bios, FolderFromSetting) {
    TempDir dir;
    write_file(dir / "b" / "biosnds9.rom", "x");
    EXPECT_EQ(bios_dir_from_setting(""), std::filesystem::path());
    // An existing folder is returned whole, while a path to a file loses its last part. The
    // missing path below is treated like a file, and its parent is returned although that does not
    // exist either.
    EXPECT_EQ(bios_dir_from_setting((dir / "b").string()), dir / "b");
    EXPECT_EQ(bios_dir_from_setting((dir / "b" / "biosnds9.rom").string()), dir / "b");
    EXPECT_EQ(bios_dir_from_setting((dir / "missing" / "x").string()), dir / "missing");
    // The state file sits beside the given ini file, and the flag picks the name, so generated and
    // retail firmware states never share a file.
    EXPECT_EQ(firmware_state_path(dir / "mods.ini", true), dir / "firmware-generated.bin");
    EXPECT_EQ(firmware_state_path(dir / "mods.ini", false), dir / "firmware-retail.bin");
}

TEST(Bios, DumpFilesDecideTheFirmwareModeByNameOnly) {
    Fixture f;
    EXPECT_FALSE(has_dump_files(f.dir.path(), f.dumps));
    // Five bytes of wrong content are enough, since has_dump_files does not hash. A folder can
    // therefore count as holding dumps and still fail verification.
    write_file(f.dir / "biosnds9.rom", "wrong");
    write_file(f.dir / "biosnds7.rom", "wrong");
    write_file(f.dir / "firmware.bin", "wrong");
    EXPECT_TRUE(has_dump_files(f.dir.path(), f.dumps));
}

// mac must be exactly 6 bytes: it replaces offsets 54 to 59, and another length would change the
// file size.
std::string firmware_with_mac(const std::string& mac) {
    std::string data(256, '\0');
    data.replace(54, 6, mac);
    return data;
}

TEST(Bios, ConsoleMacText) {
    struct Case {
        const char* name;
        // These literals contain NUL bytes, so their length is always passed explicitly; strlen
        // would stop at the first one.
        const char* firmware; // 6 MAC bytes at offset 54; null: no file
        const char* identity; // null: no file
        size_t identity_size;
        bool generated;
        const char* text;
    };
    const char* const fallback =
        "Console MAC: from the firmware dump, or created on the first no-dump launch.";
    // Firmware is tried first, and its address is refused when the lowest bit of the first byte is
    // set: 02 passes, 01 does not. The identity file is consulted only when generated is true,
    // needs at least 6 bytes and ignores extra ones, so the seventh byte dd is dropped. The
    // multicast test does not apply to it: 03 is odd and still accepted.
    const Case cases[] = {
        {"retail profile", "\x00\x09\xbf\x12\xab\xcd", nullptr, 0, false,
         "Console MAC: 00:09:BF:12:AB:CD (firmware profile)"},
        {"generated firmware", "\x02\x09\xbf\x00\x00\x01", "\x04\x04\x04\x04\x04\x04", 6, true,
         "Console MAC: 02:09:BF:00:00:01 (generated identity)"},
        {"multicast in retail", "\x01\x09\xbf\x12\xab\xcd", nullptr, 0, false, fallback},
        {"multicast falls to identity", "\x01\x09\xbf\x12\xab\xcd", "\x03\x11\x22\x33\x44\x55", 6,
         true, "Console MAC: 03:11:22:33:44:55 (generated identity)"},
        {"identity only", nullptr, "\x00\x09\xbf\xaa\xbb\xcc\xdd", 7, true,
         "Console MAC: 00:09:BF:AA:BB:CC (generated identity)"},
        {"identity ignored in retail", nullptr, "\x00\x09\xbf\xaa\xbb\xcc", 6, false, fallback},
        {"short identity", nullptr, "\x00\x09\xbf", 3, true, fallback},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no file of an earlier case can supply the address.
        TempDir dir;
        if (c.firmware) write_file(dir / "fw.bin", firmware_with_mac(std::string(c.firmware, 6)));
        if (c.identity)
            write_file(dir / "bios" / "generated-identity.bin",
                       std::string(c.identity, c.identity_size));
        EXPECT_EQ(console_mac_text(dir / "fw.bin", dir / "bios", c.generated), c.text) << c.name;
    }
    TempDir dir;
    // 58 bytes hold only four of the six MAC bytes, so the file must count as having no address.
    write_file(dir / "short.bin", std::string(58, '\0')); // shorter than 60 bytes
    EXPECT_EQ(console_mac_text(dir / "short.bin", dir.path(), false), fallback);
}

} // namespace
