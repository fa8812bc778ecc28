// The start-from scanner over generated state, thumbnail, replay and hash files, the model's
// list and choice, and the hand-over variables.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "platform/env.h"

namespace {

using model_test::TempDirTest;
namespace fs = std::filesystem;

// Builds small state, replay, thumbnail and hash files byte by byte, lets the scanner read them
// and checks the entries it lists. The helpers le32, state_bytes, chunk and replay make minimal
// files the scanner accepts, so a test can spoil a single property and see the file drop out.
// StartFrom calls the scanner directly. StartModel gives a model a hand-written list instead and
// follows a choice through disc, recording and hand-over variables; its last test joins the two by
// loading scanned files into the model.
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    model_test::write_file(p, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Lowest byte first on any machine, since it shifts instead of copying memory: 0x306 becomes 06 03
// 00 00.
std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// The header is 36 bytes: 4 of mark, 12 zeros, the hash at offset 16 and 16 more zeros. The text
// after it stands for the saved state.
std::string state_bytes(uint32_t codegen) {
    std::string s = "BXSP" + std::string(12, '\0') + le32(codegen) + std::string(16, '\0');
    return s + "state data";
}

// Counts back from a fixed moment instead of the current time, so two files given the same age
// have exactly equal times and a tie can be tested.
void set_age(const fs::path& p, int seconds_ago) {
    // File times run on their own clock in C++20, so the system time has to be converted first.
    auto when = std::chrono::file_clock::from_sys(
        std::chrono::system_clock::from_time_t(1700000000) - std::chrono::seconds(seconds_ago));
    fs::last_write_time(p, when);
}

// The size field holds the length without padding, while the data is filled up to a multiple of 4.
// One byte "x" is stored with size 1 and takes 8 + 4 = 12 bytes.
std::string chunk(uint32_t id, const std::string& data) {
    std::string padded = data;
    while (padded.size() % 4) padded += '\0';
    return le32(id) + le32(static_cast<uint32_t>(data.size())) + padded;
}

// Header of 8 + 5 * 4 = 28 bytes, then the chunks, then 12 bytes for each frame. extra appends
// bytes that no header field accounts for, which makes the file's length wrong.
std::string replay(const std::string& chunks, uint32_t frames = 2, int extra = 0) {
    // The explicit length 8 keeps the zero after the name, which a plain C string would lose.
    std::string s = std::string("PSXRTI3\0", 8) + le32(3) + le32(12) + le32(frames) + le32(0) +
                    le32(static_cast<uint32_t>(chunks.size())) + chunks +
                    std::string(12 * frames, '\0');
    return s + std::string(static_cast<size_t>(extra), '\0');
}

class StartFrom : public TempDirTest {
protected:
    fs::path base() const { return work(); }
    fs::path states() const { return work() / "saves"; }
    std::vector<LauncherStartEntry> entries = std::vector<LauncherStartEntry>(48);
    StartScanInfo info{};

    // Scans into the shared entries and info. max must not exceed the 48 entries the vector holds,
    // and after a scan only the first entries, as many as it returned, belong to it.
    int scan(int max = 48) {
        return psx_start_scan(states().string().c_str(), base().string().c_str(), entries.data(),
                              max, &info);
    }
    std::vector<std::string> labels(int n) const {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(entries[i].label);
        return out;
    }
};

TEST_F(StartFrom, StateNamesFollowTheirPattern) {
    struct Case {
        const char* name;
        bool listed;
    };
    // Slots run from 00 to 11 and discs from 1, so slot12 and disc0 fall outside. The disc part
    // may be missing but the hexadecimal part may not, capitals count, and nothing may follow the
    // extension.
    const Case cases[] = {
        {"state_0A1B2C3D_slot03.pst", true},      {"state_0A1B2C3D_disc2_slot11.pst", true},
        {"state_0A1B2C3D_slot12.pst", false},     {"state_0A1B2C3D_disc0_slot01.pst", false},
        {"state_0A1B2C3D_slot01.pst.bak", false}, {"state__slot01.pst", false},
        {"State_0A1B2C3D_slot01.pst", false},
    };
    for (const Case& c : cases) {
        // Empties the folder, so the count belongs to this row's file alone.
        fs::remove_all(states());
        put(states() / "scph1001" / c.name, state_bytes(1));
        EXPECT_EQ(scan(), c.listed ? 1 : 0) << c.name;
    }
    put(states() / "scph1001" / "state_0A1B2C3D_disc2_slot11.pst", state_bytes(1));
    ASSERT_EQ(scan(), 1);
    EXPECT_EQ(entries[0].disc, 2);
    EXPECT_EQ(entries[0].slot, 11);
    // Labels count from 1 while file names count from 0.
    EXPECT_STREQ(entries[0].label, "Slot 12");
}

// Three ways to fail: no bytes at all, the full 36 bytes without the mark, and the mark without
// the rest of the header.
TEST_F(StartFrom, StatesNeedTheirHeader) {
    put(states() / "scph1001" / "state_00000001_slot01.pst", "");
    put(states() / "scph1001" / "state_00000001_slot02.pst", std::string(36, 'x'));
    put(states() / "scph1001" / "state_00000001_slot03.pst", "BXSP");
    EXPECT_EQ(scan(), 0);
}

// A group is one folder together with one hexadecimal id: the two files with id 00000002 under
// scph1001 and openbios do not belong together. The openbios group is the youngest at 10 seconds,
// so the two scph1001 files are counted as hidden.
TEST_F(StartFrom, OnlyTheNewestGroupIsListedAndTiesSortByPath) {
    put(states() / "scph1001" / "state_00000001_slot01.pst", state_bytes(1));
    put(states() / "scph1001" / "state_00000002_slot02.pst", state_bytes(1));
    put(states() / "openbios" / "state_00000002_slot05.pst", state_bytes(1));
    put(states() / "openbios" / "state_00000002_slot04.pst", state_bytes(1));
    set_age(states() / "scph1001" / "state_00000001_slot01.pst", 100);
    set_age(states() / "scph1001" / "state_00000002_slot02.pst", 50);
    set_age(states() / "openbios" / "state_00000002_slot05.pst", 10);
    set_age(states() / "openbios" / "state_00000002_slot04.pst", 10);
    ASSERT_EQ(scan(), 2);
    EXPECT_EQ(info.states_hidden, 2u);
    EXPECT_EQ(labels(2), (std::vector<std::string>{"Slot 5", "Slot 6"})); // slot04 < slot05
}

TEST_F(StartFrom, ThirtyOfEachKeepTwentyFourStatesFirst) {
    for (int i = 0; i < 30; ++i) {
        char name[64];
        // The states differ in their disc number only, which does not split a group: all thirty
        // compete for places and none is hidden.
        std::snprintf(name, sizeof name, "state_0000ABCD_disc%d_slot01.pst", i + 1);
        put(states() / "scph1001" / name, state_bytes(1));
        // Age grows with i, so disc 1 is the newest and disc 30 the oldest.
        set_age(states() / "scph1001" / name, i);
        std::snprintf(name, sizeof name, "G-boot-20240102-030405Z-%d.psxrpl", i + 1);
        put(states() / "replays" / name, replay(chunk(0x306, "")));
    }
    EXPECT_EQ(scan(), 48);
    // The 48 places are shared as 24 and 24, so 30 - 24 = 6 of either sort are left out. States
    // fill indexes 0 to 23 and replays follow from 24.
    EXPECT_EQ(info.states_dropped, 6u);
    EXPECT_EQ(info.replays_dropped, 6u);
    EXPECT_EQ(entries[0].disc, 1); // the newest state
    EXPECT_EQ(entries[23].kind, 1);
    EXPECT_EQ(entries[24].kind, 2);
    EXPECT_STREQ(entries[24].label, "Replay from power-on");
    EXPECT_EQ(scan(10), 10);
}

TEST_F(StartFrom, ReplayNamesFollowTheirPattern) {
    struct Case {
        const char* name;
        bool listed;
    };
    // The number after the time is optional and has one or two digits without being 0: "-12"
    // passes, "-0" and "-123" do not. The Z is required, and the game's part may be neither empty
    // nor contain a dot.
    const Case cases[] = {
        {"GAME_01-boot-20240102-030405Z.psxrpl", true},
        {"GAME_01-boot-20240102-030405Z-12.psxrpl", true},
        {"-boot-20240102-030405Z.psxrpl", false},
        {"x-boot-20240102-030405.psxrpl", false},
        {"x-boot-20240102-030405Z-0.psxrpl", false},
        {"x-boot-20240102-030405Z-123.psxrpl", false},
        {"x.y-boot-20240102-030405Z.psxrpl", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(states());
        put(states() / "replays" / c.name, replay(chunk(0x301, "")));
        EXPECT_EQ(scan(), c.listed ? 1 : 0) << c.name;
    }
}

TEST_F(StartFrom, ReplayFilesAreChecked) {
    // 0x306 is one of the two start chunks, 0x301 being the other. A replay needs exactly one of
    // them.
    const std::string start = chunk(0x306, "");
    struct Case {
        const char* what;
        std::string bytes;
        bool listed;
    };
    // Unknown chunks are tolerated only in part: 0x80000777 is skipped, but 0x304 and 0x80000106
    // make the file unusable. The overlong chunk claims 64 bytes in an area that ends right after
    // its own 8-byte header.
    const Case cases[] = {
        {"valid", replay(start + chunk(0x302, "abcd") + chunk(0x80000777, "x")), true},
        {"two start chunks", replay(start + chunk(0x301, "")), false},
        {"no start chunk", replay(chunk(0x302, "")), false},
        {"unknown low id", replay(start + chunk(0x304, "")), false},
        {"unknown 0x800001xx id", replay(start + chunk(0x80000106, "")), false},
        {"one byte too long", replay(start, 2, 1), false},
        {"chunk longer than its area", replay(le32(0x306) + le32(64)), false},
        {"no frames", replay(start, 0), false},
    };
    for (const Case& c : cases) {
        fs::remove_all(states());
        put(states() / "replays" / "G-boot-20240102-030405Z.psxrpl", c.bytes);
        EXPECT_EQ(scan(), c.listed ? 1 : 0) << c.what;
    }
}

TEST_F(StartFrom, ReplayLabelsThumbnailsAndBuildHashes) {
    // Only the third line counts: the first defines a longer name and the second has a single
    // digit. The known hash is therefore 0xBEEF.
    put(base() / "overlay_codegen_hash.h",
        "#define PSX_OVERLAY_CODEGEN_HASH_X 1\n#define PSX_OVERLAY_CODEGEN_HASH 5\n"
        "#define PSX_OVERLAY_CODEGEN_HASH 0xBEEF\n");
    // Width 2 and height 1 as 16-bit numbers, low byte first, then 2 * 1 * 4 = 8 bytes of picture.
    // The explicit length keeps the zeros among the first four bytes.
    std::string thumb = std::string("\x02\x00\x01\x00", 4) + std::string(8, '\x7f');
    put(states() / "replays" / "A-boot-20240102-030405Z.psxrpl",
        replay(chunk(0x301, "") + chunk(0x80000305, "Boss fight") + chunk(0x80000304, thumb) +
               chunk(0x80000308, "x=1\ncodegen=beef\n")));
    // A label of 97 characters is too long to be used, so this replay falls back on the text for
    // its start chunk.
    put(states() / "replays" / "B-boot-20240102-030405Z.psxrpl",
        replay(chunk(0x306, "") + chunk(0x80000305, std::string(97, 'L')) +
               chunk(0x80000308, "codegen=1234")));
    put(states() / "replays" / "C-boot-20240102-030405Z.psxrpl", replay(chunk(0x301, "")));
    // The newest comes first, so the entries arrive as C, B, A.
    set_age(states() / "replays" / "A-boot-20240102-030405Z.psxrpl", 3);
    set_age(states() / "replays" / "B-boot-20240102-030405Z.psxrpl", 2);
    set_age(states() / "replays" / "C-boot-20240102-030405Z.psxrpl", 1);
    ASSERT_EQ(scan(), 3);
    EXPECT_EQ(info.codegen_known, 1u);
    EXPECT_EQ(labels(3),
              (std::vector<std::string>{"Replay", "Replay from power-on", "Boss fight"}));
    // 0 means the build is unknown, 1 the same and 2 a different one. For A, "beef" without a
    // prefix and in small letters equals 0xBEEF.
    EXPECT_EQ(entries[0].build_match, 0); // no codegen line
    EXPECT_EQ(entries[1].build_match, 2);
    EXPECT_EQ(entries[2].build_match, 1);
    EXPECT_EQ(entries[2].thumb_width, 2u);
    EXPECT_EQ(entries[2].thumb_height, 1u);
    // The picture lies inside the replay itself, so its path is the replay's and the offset leads
    // to the first picture byte.
    EXPECT_STREQ(entries[2].thumb_path, entries[2].path);
    // Header 28, start chunk 8, label chunk 8 + 12, thumbnail chunk header 8, size 4.
    EXPECT_EQ(entries[2].thumb_offset, 28u + 8 + 20 + 8 + 4);
    EXPECT_EQ(entries[2].frame_count, 2);
}

TEST_F(StartFrom, CodegenHashNeedsABlankAndMoreThanOneDigit) {
    struct Case {
        const char* text;
        int found;
        uint32_t value;
    };
    // Digits are read as hexadecimal with or without 0x, and a tab is as good as a space, but "="
    // is not. A single digit does not end the search: in the last row it goes on and finds 0x77.
    const Case cases[] = {
        {"PSX_OVERLAY_CODEGEN_HASH 0x1A", 1, 0x1A},
        {"PSX_OVERLAY_CODEGEN_HASH\tdeadbeef", 1, 0xDEADBEEF},
        {"PSX_OVERLAY_CODEGEN_HASH 7", 0, 0},
        {"PSX_OVERLAY_CODEGEN_HASH=0x1A", 0, 0},
        {"PSX_OVERLAY_CODEGEN_HASH 7 PSX_OVERLAY_CODEGEN_HASH 77", 1, 0x77},
    };
    for (const Case& c : cases) {
        // A second place the hash is looked for, besides the base folder itself that the replay
        // test uses.
        put(base() / "overlay_toolchain" / "include" / "overlay_codegen_hash.h", c.text);
        uint32_t v = 0;
        EXPECT_EQ(psx_start_codegen_hash(base().string().c_str(), &v), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // No folder is simply "not found", and with that result a null output is allowed.
    EXPECT_EQ(psx_start_codegen_hash(nullptr, nullptr), 0);
}

TEST_F(StartFrom, StateThumbnailsAndBuildMatch) {
    put(base() / "overlay_codegen_hash.h", "PSX_OVERLAY_CODEGEN_HASH 0x77");
    put(states() / "scph1001" / "state_00000001_slot01.pst", state_bytes(0x77));
    // Mark, width and height take 12 bytes, then come 2 * 2 * 4 = 16 bytes of picture. The file
    // shares the state's name apart from its extension.
    put(states() / "scph1001" / "state_00000001_slot01.thumb",
        "PSTH" + le32(2) + le32(2) + std::string(16, 'p'));
    put(states() / "scph1001" / "state_00000001_slot02.pst", state_bytes(0x78));
    put(states() / "scph1001" / "state_00000001_slot02.thumb",
        "PSTH" + le32(2) + le32(2) + std::string(15, 'p')); // one byte short
    ASSERT_EQ(scan(), 2);
    for (int i = 0; i < 2; ++i) {
        // The files get no set age, so their order is not fixed. The slot number tells which one
        // an entry is.
        bool first = entries[i].slot == 1;
        EXPECT_EQ(entries[i].build_match, first ? 1 : 2);
        EXPECT_EQ(entries[i].thumb_width, first ? 2u : 0u);
        // The short picture is dropped with its size and offset at 0, but its state is still
        // listed.
        EXPECT_EQ(entries[i].thumb_offset, first ? 12u : 0u);
    }
}

// --- The model's list and the hand-over -------------------------------------------------

class StartModel : public TempDirTest {
protected:
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    VortiqLauncherCDisc discs[2] = {{1, nullptr, "disc1.cue"}, {2, nullptr, "disc2.cue"}};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherStartEntry list[3] = {};

    void SetUp() override {
        TempDirTest::SetUp();
        config.platform_label = "PLAYSTATION";
        config.disc_list = discs;
        config.disc_count = 2;
        config.record_replay_offered = 1;
        // Recording starts switched on, so a test can see that choosing an entry switches it off.
        settings.record_replay = 1;
        launcher_model_init(m.get(), &settings, &config, nullptr);
        // Written into the model directly and only after initialisation, so that it stands.
        m->host_facts.start_from_offered = 1; // no console of this host offers it
        list[0].kind = 1;
        list[0].slot = 4;
        // The number of a disc, not its index: 2 belongs to discs[1].
        list[0].disc = 2;
        list[1].kind = 2;
        list[1].slot = -1;
        std::strcpy(list[1].path, "saves/replays/a.psxrpl");
        list[2].kind = 2; // a replay without its path
        launcher_model_set_start_entries(m.get(), list, 3, nullptr);
    }
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

TEST_F(StartModel, NotOfferedMeansNone) {
    // The list is already loaded, so the zero count and the null entry come from the missing offer
    // alone, and a selection has no effect.
    m->host_facts.start_from_offered = 0;
    EXPECT_EQ(launcher_model_start_count(m.get()), 0);
    EXPECT_EQ(launcher_model_start_entry(m.get(), 0), nullptr);
    launcher_model_select_start(m.get(), 0);
    EXPECT_EQ(launcher_model_start_selected(m.get()), -1);
}

TEST_F(StartModel, ChoosingAStatePicksItsDiscAndStopsRecording) {
    ASSERT_EQ(m->settings.record_replay, 1);
    EXPECT_EQ(launcher_model_select_start(m.get(), 0), 0);
    // Disc number 2 is found at index 1.
    EXPECT_EQ(m->discs.selected, 1);
    EXPECT_EQ(m->settings.record_replay, 0);
    int slot = 0;
    const char* path = "x";
    EXPECT_EQ(launcher_model_start_handover(m.get(), &slot, &path), 1);
    EXPECT_EQ(slot, 4);
    // The "x" set before must be gone: a state hands over a slot and resets the path to null.
    EXPECT_EQ(path, nullptr);
    // Another disc contradicts the chosen state.
    launcher_model_select_disc(m.get(), 0);
    EXPECT_EQ(launcher_model_start_selected(m.get()), -1);
}

TEST_F(StartModel, RecordingClearsTheChoiceOnTheNextSync) {
    launcher_model_select_start(m.get(), 1);
    // Choosing an entry switches recording off, so this toggle turns it on again. The two exclude
    // each other, and after the sync the choice is the one that gives way.
    launcher_model_toggle_record_replay(m.get());
    launcher_model_start_sync(m.get());
    EXPECT_EQ(launcher_model_start_selected(m.get()), -1);
}

TEST_F(StartModel, HandoverOfReplays) {
    launcher_model_select_start(m.get(), 1);
    const char* path = nullptr;
    // Returns 2 for a replay and 1 for a state. Either output may be null when the caller has no
    // use for it.
    EXPECT_EQ(launcher_model_start_handover(m.get(), nullptr, &path), 2);
    EXPECT_STREQ(path, "saves/replays/a.psxrpl");
    EXPECT_EQ(launcher_model_start_handover(m.get(), nullptr, nullptr), 2);
    // The entry can be chosen, but without a path there is nothing to hand over: the result is 0
    // and both outputs are reset, to -1 and null, whatever they held.
    launcher_model_select_start(m.get(), 2);
    int slot = 9;
    path = "x";
    EXPECT_EQ(launcher_model_start_handover(m.get(), &slot, &path), 0);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(path, nullptr);
    // An index beyond the three entries leaves nothing chosen.
    launcher_model_select_start(m.get(), 7);
    EXPECT_EQ(launcher_model_start_selected(m.get()), -1);
}

TEST_F(StartModel, VarsCarryTheChoice) {
    StartFromVars vars;
    launcher_model_select_start(m.get(), 0);
    psx_start_from_vars(m.get(), 0, &vars);
    EXPECT_STREQ(vars.slot_name, "PSX_LOAD_SLOT");
    EXPECT_STREQ(vars.slot_value, "4");
    EXPECT_STREQ(vars.replay_name, "PSX_REPLAY_FILE");
    // Both variables are named even though only one applies; the other gets an empty value.
    EXPECT_STREQ(vars.replay_value, "");
    // A non-zero second argument empties the value although the choice in the model still stands.
    psx_start_from_vars(m.get(), 1, &vars);
    EXPECT_STREQ(vars.slot_value, "");
}

TEST_F(StartModel, ApplyRemovesOnlyTheVariablesItSet) {
    // The environment belongs to the whole process, so both variables are saved here and put back
    // at the end.
    PlatEnvSaved slot_before = plat_env_save("PSX_LOAD_SLOT");
    PlatEnvSaved replay_before = plat_env_save("PSX_REPLAY_FILE");
    plat_env_set("PSX_REPLAY_FILE", "user's own");
    launcher_model_select_start(m.get(), 0);
    // A state is chosen, so only the slot variable is set. The replay variable, which holds a
    // foreign value, is left alone.
    psx_start_from_apply(m.get(), 0);
    std::string value;
    ASSERT_TRUE(plat_env_get("PSX_LOAD_SLOT", &value));
    EXPECT_EQ(value, "4");
    // Takes back the slot variable set by the call before, but not the value the user had.
    psx_start_from_apply(m.get(), 1);
    EXPECT_FALSE(plat_env_get("PSX_LOAD_SLOT", &value));
    ASSERT_TRUE(plat_env_get("PSX_REPLAY_FILE", &value));
    EXPECT_EQ(value, "user's own");
    plat_env_restore(slot_before);
    plat_env_restore(replay_before);
}

TEST_F(StartModel, LoadScansIntoTheList) {
    put(work() / "saves" / "openbios" / "state_00000001_slot00.pst", state_bytes(1));
    // Takes the base folder and finds the state in "saves" below it. The scanned list replaces the
    // three entries from SetUp, and nothing is chosen in it.
    psx_start_from_load(m.get(), work().string().c_str(), nullptr);
    ASSERT_EQ(launcher_model_start_count(m.get()), 1);
    EXPECT_STREQ(launcher_model_start_entry(m.get(), 0)->label, "Slot 1");
    EXPECT_EQ(launcher_model_start_selected(m.get()), -1);
}

} // namespace
