// The ROM patch prepared at Play and the MSU-1 copy: cache names, the status of each failure,
// the no-patch path, outputs byte-identical to the target the test built itself, and the pack
// and folder choices.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/media.h"
#include "model_fixture.h"
#include "patch_writer.h"

namespace {

using model_test::DsHost;
using model_test::make_bytes;
using model_test::sha1_hex_of;
using model_test::TempDirTest;
using model_test::write_file;
using patch_test::Bps;
using patch_test::Bytes;
using patch_test::Ips;
namespace fs = std::filesystem;

// Converts the text to Bytes so that a file on disk can be compared directly with a buffer the
// test built.
Bytes read_bytes(const fs::path& p) {
    std::string text = model_test::read_text(p);
    return Bytes(text.begin(), text.end());
}

// The target the test expects, made by its own edits of the source.
Bytes edited(Bytes b) {
    // XOR with a nonzero value changes each byte it touches, so bytes 100 to 199 are certain to
    // differ from the source. With the three bytes added at the end, 4096 bytes become 4099. The
    // source must have at least 200 bytes; it is passed by value, so the caller's copy stays as it
    // was.
    for (size_t i = 100; i < 200; ++i) b[i] ^= 0x5a;
    b.insert(b.end(), {'M', 'O', 'D'});
    return b;
}

// A BPS patch that rebuilds target from source: the unchanged head read from the source, the
// rest written out.
Bytes bps_for(const Bytes& source, const Bytes& target) {
    Bps p(source.size(), target.size());
    // The 100 here has to agree with the first byte that edited changes. For the 4096-byte source,
    // the remaining 3999 target bytes are carried in the patch.
    p.source_read(100);
    p.target_read(Bytes(target.begin() + 100, target.end()));
    return p.finish(source, target);
}

// Sets up a host that offers ROM patches, a cache folder and a game file whose digest the host
// knows. Tests adjust ds.config first and then call init, which passes that configuration to the
// model.
class RomPatch : public TempDirTest {
protected:
    Bytes rom = make_bytes(4096, 31);
    // Built from the digest of rom, so rom has to be declared above it: members are initialized in
    // the order of their declaration.
    DsHost ds{sha1_hex_of(rom.data(), rom.size())};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    std::string cache, game;

    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(work() / "cache");
        cache = (work() / "cache").string();
        ds.config.rom_patch_offered = 1;
        // The configuration holds a bare pointer into cache, so that string must stay alive and
        // unchanged while the model uses it.
        ds.config.rom_patch_cache_dir = cache.c_str();
        game = put("game.nds", rom);
    }
    void TearDown() override {
        // Tests that release the model themselves reach this call as well, so a second release in
        // a row has to be harmless.
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
    // Writes a file below the work folder and returns its path. Reusing a name replaces the
    // earlier contents, which the loops over cases depend on. A subfolder in the name has to exist
    // already.
    std::string put(const std::string& name, const Bytes& bytes) {
        write_file(work() / name, bytes);
        return (work() / name).string();
    }
    void init(const std::string& path) {
        launcher_model_init(m.get(), &ds.defaults, &ds.config, path.c_str());
    }
    // The file name is the same whatever the patch format is. An IPS patch is stored under it too
    // and is still accepted, so the format must be recognized from the contents and not from the
    // extension.
    std::string with_patch(const Bytes& patch) {
        std::string p = put("fix.bps", patch);
        launcher_model_set_rom_patch(m.get(), p.c_str());
        return p;
    }
};

TEST_F(RomPatch, WithoutAPatchTheChosenFileRunsEvenWithAnOldCacheOnDisk) {
    ds.config.rom_patch_offered = 0;
    init(game);
    // A leftover in the cache folder must not be picked up when no patch is in play.
    put("cache/stale.nds", rom);
    // True means that the launch can go on, not that a patch was applied. A null model counts as
    // nothing to prepare as well.
    EXPECT_TRUE(launcher_model_prepare_rom_patch(m.get()));
    EXPECT_EQ(launcher_model_effective_rom_path(m.get()), game);
    EXPECT_EQ(m->settings.rom_patch_source, game);
    EXPECT_STREQ(m->settings.rom_patch_digest, "");
    EXPECT_STREQ(m->settings.rom_patch_crc32, "");
    EXPECT_TRUE(launcher_model_prepare_rom_patch(nullptr));
}

TEST_F(RomPatch, APreparedImageIsTheTargetByteForByteUnderItsCacheName) {
    init(game);
    Bytes target = edited(rom);
    Bytes patch = bps_for(rom, target);
    with_patch(patch);
    // Choosing a patch also switches it on; no toggle is needed.
    EXPECT_EQ(m->settings.rom_patch_enabled, 1);
    ASSERT_TRUE(launcher_model_prepare_rom_patch(m.get()));
    // The name joins the digest of the source ROM and the digest of the patch file, so a different
    // game or a different patch gets a different cache file.
    std::string name = cache + "/" + sha1_hex_of(rom.data(), rom.size()) + "-" +
                       sha1_hex_of(patch.data(), patch.size()) + ".nds";
    EXPECT_EQ(m->game.patch_cache_path, name);
    EXPECT_EQ(launcher_model_effective_rom_path(m.get()), name);
    EXPECT_EQ(read_bytes(name), target);
    // The digest of the finished image, not of the patch. It has to appear both in the game state
    // and in the settings.
    std::string sha1 = sha1_hex_of(target.data(), target.size());
    EXPECT_EQ(m->game.patch_output_sha1, sha1);
    EXPECT_EQ(m->settings.rom_patch_digest, sha1);
    // Eight hex digits and the terminator. The zero padding matters for small values: 0x1a2b is
    // written as 00001a2b.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", vortiqui_crc32_compute(target.data(), target.size()));
    EXPECT_STREQ(m->settings.rom_patch_crc32, crc);
    EXPECT_EQ(m->settings.rom_patch_source, game);
    EXPECT_STREQ(m->game.patch_status, "Patch prepared and checksum-verified.");
    // Counts the entries of the cache folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(work() / "cache"), fs::directory_iterator()),
              1); // no temporary file left

    // An IPS patch of the same edit gives the same bytes, replacing the cache in one step.
    Ips ips;
    // Two records reproduce edited: 100 changed bytes at offset 100, and three bytes at offset
    // 4096, which is the end of the source and so makes the file longer.
    ips.data(100, Bytes(target.begin() + 100, target.begin() + 200));
    ips.data(rom.size(), Bytes{'M', 'O', 'D'});
    with_patch(ips.end());
    EXPECT_STREQ(m->game.patch_cache_path, ""); // a new patch: prepare again
    ASSERT_TRUE(launcher_model_prepare_rom_patch(m.get()));
    EXPECT_EQ(read_bytes(m->game.patch_cache_path), target);
}

TEST_F(RomPatch, TheCacheNameKeepsOnlyAShortExtensionOfTheFileName) {
    struct Case {
        const char* file;
        const char* folder_suffix;
        const char* extension;
    };
    // An extension of 11 characters after the dot is kept and one of 12 is replaced by ".rom", as
    // is a missing one. In "v1.2/game" the dot belongs to the folder, so it must not start an
    // extension. A cache folder given with a trailing slash must not produce a double slash in the
    // path.
    const Case cases[] = {
        {"game.nds", "", ".nds"},
        {"game.nds", "/", ".nds"},
        {"game", "", ".rom"},
        {"game.abcdefghijk", "", ".abcdefghijk"},
        {"game.abcdefghijkl", "", ".rom"},
        {"v1.2/game", "", ".rom"},
    };
    fs::create_directories(work() / "v1.2");
    Bytes patch = bps_for(rom, edited(rom));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.file) + k.folder_suffix);
        // Has to live through the preparation below, since the configuration stores just its
        // pointer.
        std::string folder = cache + k.folder_suffix;
        ds.config.rom_patch_cache_dir = folder.c_str();
        init(put(k.file, rom));
        with_patch(patch);
        ASSERT_TRUE(launcher_model_prepare_rom_patch(m.get())) << m->game.patch_status;
        std::string expected = cache + "/" + sha1_hex_of(rom.data(), rom.size()) + "-" +
                               sha1_hex_of(patch.data(), patch.size()) + k.extension;
        EXPECT_EQ(m->game.patch_cache_path, expected);
        // The same model is initialized again in the next round, so it is released first.
        launcher_model_release(m.get());
    }
}

TEST_F(RomPatch, EachFailureNamesItsReasonAndLaunchesNothing) {
    Bytes target = edited(rom);
    Bytes good = bps_for(rom, target);
    Bytes damaged = good;
    // One flipped bit breaks the patch's own checksum, which must be reported as damage and not as
    // a wrong source ROM.
    damaged[6] ^= 1;
    Bytes other_source = make_bytes(4096, 77);
    // A sound patch, made for a ROM with other contents. Its own checksum holds, so the source
    // checksum is what rejects it.
    Bytes wrong_source = bps_for(other_source, edited(other_source));
    // A record of 50 data bytes without the end marker. Cutting off 20 leaves 30 of the 50 bytes
    // the record announces.
    Bytes truncated = Ips().data(10, Bytes(50, 1)).bytes;
    truncated.resize(truncated.size() - 20);
    // The cache name adds 86 characters to the folder: a slash, two digests of 40, a dash and
    // ".nds". This folder does not exist either, yet the expected status is the one about length,
    // so the length is checked before anything is written.
    std::string long_folder = (work() / std::string(480, 'c')).string();
    std::string missing_folder = (work() / "no such folder").string();
    struct Case {
        const char* name;
        const Bytes* rom_bytes; // the game file's contents
        const Bytes* patch;     // null: a patch path that does not exist
        const char* cache_dir;
        const char* expected_sha1;
        const char* status;
    };
    // A row spoils one input and keeps the others good, so the status can be traced to that input.
    // When adding a row, keep to this, or the outcome will depend on the order of the checks.
    const Case cases[] = {
        {"unverified game", &other_source, &good, cache.c_str(), nullptr,
         "The source ROM must verify before applying a patch."},
        {"no cache folder", &rom, &good, nullptr, nullptr,
         "Patch file or cache directory is unavailable."},
        {"unreadable patch", &rom, nullptr, cache.c_str(), nullptr,
         "Could not read the source ROM or patch file."},
        {"patch for another game", &rom, &wrong_source, cache.c_str(), nullptr,
         "Patch rejected: wrong source ROM (its checksum is not the one the patch was made "
         "for)."},
        {"damaged patch", &rom, &damaged, cache.c_str(), nullptr,
         "Patch rejected: the patch file is damaged (bad checksum)."},
        {"truncated patch", &rom, &truncated, cache.c_str(), nullptr,
         "Patch rejected: the patch is truncated."},
        {"another release", &rom, &good, cache.c_str(), "0000000000000000000000000000000000000000",
         "This executable was built for a different patch release."},
        {"cache name too long", &rom, &good, long_folder.c_str(), nullptr,
         "The patched-ROM cache path is too long."},
        {"cache not writable", &rom, &good, missing_folder.c_str(), nullptr,
         "Could not write the patched-ROM cache."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both settings are assigned in every round, nulls included, so that nothing carries over
        // from the previous case.
        ds.config.rom_patch_cache_dir = k.cache_dir;
        ds.config.rom_patch_expected_sha1 = k.expected_sha1;
        init(put("game.nds", *k.rom_bytes));
        if (k.patch)
            with_patch(*k.patch);
        else
            launcher_model_set_rom_patch(m.get(), (work() / "missing.bps").string().c_str());
        EXPECT_FALSE(launcher_model_prepare_rom_patch(m.get()));
        EXPECT_STREQ(m->game.patch_status, k.status);
        EXPECT_STREQ(m->game.patch_cache_path, "");
        // After a failure the effective path is still the chosen file, the same as with no patch
        // at all. What tells the two apart is the false return and the status, so a caller has to
        // look at the result before using the path.
        EXPECT_EQ(launcher_model_effective_rom_path(m.get()), m->game.path);
        launcher_model_release(m.get());
    }
    // The missing cache folder is reported, not created.
    EXPECT_FALSE(fs::exists(missing_folder));
}

TEST_F(RomPatch, SetToggleAndClear) {
    init(game);
    // Without a chosen patch the toggle changes nothing but the status.
    launcher_model_toggle_rom_patch(m.get());
    EXPECT_STREQ(m->game.patch_status, "Select a patch file first.");
    EXPECT_EQ(m->settings.rom_patch_enabled, 0);
    with_patch(bps_for(rom, edited(rom)));
    ASSERT_TRUE(launcher_model_prepare_rom_patch(m.get()));
    launcher_model_toggle_rom_patch(m.get());
    EXPECT_EQ(m->settings.rom_patch_enabled, 0);
    // Switching off drops the prepared image, so the effective path cannot keep pointing at it.
    EXPECT_STREQ(m->game.patch_cache_path, "");
    EXPECT_TRUE(launcher_model_prepare_rom_patch(m.get())); // off: the game runs unpatched
    launcher_model_clear_rom_patch(m.get());
    EXPECT_STREQ(m->settings.rom_patch_path, "");
    EXPECT_STREQ(m->game.patch_status, "");
    ds.config.rom_patch_offered = 0;
    launcher_model_release(m.get());
    init(game);
    // When the host does not offer patches, the call is ignored and the path stays empty.
    launcher_model_set_rom_patch(m.get(), "fix.bps"); // not offered
    EXPECT_STREQ(m->settings.rom_patch_path, "");
}

// Extends the ROM patch fixture with an MSU-1 offer. The host knows the game by its CRC32, and the
// IPS file makes the same edits as edited, so target is the expected result. The configuration
// points into packs and msu1_patch, which is why they are members and not locals of SetUp.
class Msu1 : public RomPatch {
protected:
    std::string msu1_patch;
    const VortiqLauncherCMsu1Pack packs[2] = {{"orchestral", "Orchestral"}, {"chip", "Chiptune"}};
    Bytes target;

    void SetUp() override {
        RomPatch::SetUp();
        ds.config.msu1_offered = 1;
        ds.config.has_rom_crc32 = 1;
        ds.config.rom_crc32 = vortiqui_crc32_compute(rom.data(), rom.size());
        ds.config.msu1_packs = packs;
        ds.config.msu1_pack_count = 2;
        target = edited(rom);
        Ips ips;
        ips.data(100, Bytes(target.begin() + 100, target.begin() + 200));
        ips.data(rom.size(), Bytes{'M', 'O', 'D'});
        msu1_patch = put("msu1.ips", ips.end());
        ds.config.msu1_patch_path = msu1_patch.c_str();
    }
};

TEST_F(Msu1, ApplyingWritesThePatchedCopyBesideTheGameAndSwitchesToIt) {
    init(game);
    // The offer is already raised by init, because the game's CRC32 is the one the host gave.
    ASSERT_EQ(m->game.msu1_offer_pending, 1);
    launcher_model_apply_msu1_patch(m.get());
    // The copy's name gets ".msu1" before the extension: game.nds becomes game.msu1.nds in the
    // same folder.
    std::string out = (work() / "game.msu1.nds").string();
    EXPECT_EQ(read_bytes(out), target);
    EXPECT_EQ(m->game.path, out);
    EXPECT_EQ(m->game.msu1_offer_pending, 0);
    EXPECT_EQ(m->game.msu1_offer_answered, 1);
    EXPECT_STREQ(m->game.msu1_status, "");
    // Goes back to the original file, the one that raised the offer at first, and it must not be
    // raised again.
    launcher_model_set_rom(m.get(), game.c_str());
    EXPECT_EQ(m->game.msu1_offer_pending, 0); // answered once, for the launcher's life
}

TEST_F(Msu1, SkippingHidesTheOfferForGood) {
    init(game);
    launcher_model_skip_msu1_patch(m.get());
    EXPECT_EQ(m->game.msu1_offer_pending, 0);
    launcher_model_set_rom(m.get(), game.c_str());
    EXPECT_EQ(m->game.msu1_offer_pending, 0);
}

TEST_F(Msu1, FailuresKeepTheOfferAndSayWhy) {
    struct Case {
        const char* name;
        Bytes patch; // empty: the patch file is missing
        bool output_blocked;
        // Null where the message contains a path in the temporary folder; the loop then builds the
        // expected text itself.
        const char* status;
    };
    // The BPS patch in the first row is valid for this ROM, so it is refused for its format alone.
    const Case cases[] = {
        {"a BPS patch is not accepted", bps_for(rom, target), false,
         "MSU-1 patch rejected: not an IPS or IPS32 patch."},
        {"unreadable patch", {}, false, nullptr},
        {"output cannot be written", Ips().data(0, Bytes{1}).end(), true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::remove(msu1_patch);
        if (!k.patch.empty()) write_file(msu1_patch, k.patch);
        fs::path out = work() / "game.msu1.nds";
        fs::remove_all(out);
        // A folder with something in it stands where the output should go, so neither writing a
        // file nor renaming one onto it can succeed.
        if (k.output_blocked) fs::create_directories(out / "in the way");
        init(game);
        launcher_model_apply_msu1_patch(m.get());
        // The offer stays open and the game path is unchanged, so the user can try again.
        EXPECT_EQ(m->game.msu1_offer_pending, 1);
        EXPECT_EQ(m->game.path, game);
        if (k.status)
            EXPECT_STREQ(m->game.msu1_status, k.status);
        else if (k.patch.empty())
            EXPECT_EQ(m->game.msu1_status, "Could not read the MSU-1 patch " + msu1_patch + ".");
        else
            EXPECT_EQ(m->game.msu1_status,
                      "Could not write the MSU-1 patched ROM " + out.string() + ".");
        launcher_model_release(m.get());
    }
}

TEST_F(Msu1, PacksComeFromTheHostsListAndTheFolderIsKeptAsGiven) {
    init(game);
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), "chip"), 1);
    EXPECT_STREQ(m->settings.msu1_pack, "chip");
    // A refused name returns 0 and leaves the earlier choice in place.
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), "Chip"), 0); // exact names only
    EXPECT_STREQ(m->settings.msu1_pack, "chip");
    // The empty name is accepted and clears the choice, whereas null is refused.
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), ""), 1);
    EXPECT_STREQ(m->settings.msu1_pack, "");
    EXPECT_EQ(launcher_model_set_msu1_pack(m.get(), nullptr), 0);
    launcher_model_toggle_msu1(m.get());
    EXPECT_EQ(m->settings.msu1_enabled, 1);
    launcher_model_set_msu1_dir(m.get(), "music/msu");
    EXPECT_STREQ(m->settings.msu1_dir, "music/msu");
    // A path cut to fit would name another folder, so one that is too long leaves the old value
    // standing.
    launcher_model_set_msu1_dir(m.get(), std::string(600, 'm').c_str()); // refused, not cut
    EXPECT_STREQ(m->settings.msu1_dir, "music/msu");
    // Null clears the folder here, unlike in the pack setter, where it is an error.
    launcher_model_set_msu1_dir(m.get(), nullptr);
    EXPECT_STREQ(m->settings.msu1_dir, "");
}

} // namespace
