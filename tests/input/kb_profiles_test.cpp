// Keyboard profiles through a fake adapter: names (hostile ones included), the folder and its
// variables, listing, result codes 0 to 6 of save, load, rename and delete, the generic file
// format, and the in-use cache.
#include "launcher/input/kb_profiles.h"

#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/env.h"
#include "tests/support/temp_dir.h"

namespace {

// Saves, loads, lists and renames keyboard profiles in a temporary folder, then checks the key
// table and the files that result. The library reaches the keys through a VuiKbpAdapter whose
// callbacks read and write g_codes: a save travels from g_codes to an .ini file, a load travels
// back through fake_apply. g_codes is shared by the whole process, so the fixture refills it
// before each of its tests. Environment variables are process-wide too, and the folder test puts
// back what it changed.
constexpr int kInputs = 3;
// Indexed by player from 0, then input, then slot (0 the first key, 1 the alternate). A zero code
// means unbound.
int32_t g_codes[8][kInputs][2];
int g_applies = 0;

constexpr const char* kIds[kInputs] = {"up", "Fire", "start"};

int32_t fake_get(const VuiKbpAdapter*, const char*, int p, int i, int s) {
    return g_codes[p][i][s];
}
// The default first key differs for each player and input: player 1, input 2 gives A + 3 + 2, the
// F key. The alternate is unbound by default.
int32_t fake_def(const VuiKbpAdapter*, int p, int i, int s) {
    return s == 0 ? SDL_SCANCODE_A + p * 3 + i : 0;
}
// The codes arrive as one flat row, inputs times slots, so with two slots input 1's alternate is
// codes[3]. With one slot the second column of g_codes keeps its old value.
void fake_apply(const VuiKbpAdapter* a, const char*, int p, const int32_t* codes) {
    ++g_applies;
    for (int i = 0; i < kInputs; ++i)
        for (int s = 0; s < a->slots; ++s) g_codes[p][i][s] = codes[i * a->slots + s];
}

// env_var and default_dir stay null here; a test that wants them sets them itself. Four players
// are declared, so player index 4 is out of range although g_codes has room for it.
VuiKbpAdapter adapter(const char* id, int slots) {
    VuiKbpAdapter a{};
    a.id = id;
    a.players = 4;
    a.inputs = kInputs;
    a.slots = slots;
    a.ids = kIds;
    a.get = fake_get;
    a.def = fake_def;
    a.apply = fake_apply;
    return a;
}

void reset_all() {
    std::memset(g_codes, 0, sizeof g_codes);
    for (int p = 0; p < 8; ++p)
        for (int i = 0; i < kInputs; ++i) g_codes[p][i][0] = fake_def(nullptr, p, i, 0);
}

// dir is declared first because folder is built from it. folder is just a path here; the files and
// saves of each test fill it.
class KbProfiles : public testing::Test {
protected:
    TempDir dir{"kbp"};
    std::string folder = (dir / "profiles").string();
    VuiKbpAdapter two = adapter("test", 2);
    void SetUp() override { reset_all(); }
    std::vector<std::string> list() {
        VuiKbpName names[16];
        const int n = vui_kbp_list(folder.c_str(), names, 16);
        return std::vector<std::string>(names, names + n);
    }
    std::string in_use(const VuiKbpAdapter& a, int player) {
        // The buffer starts as "x" so that an empty answer proves the call wrote it.
        char out[40] = "x";
        vui_kbp_in_use(&a, folder.c_str(), "binds.ini", player, out, sizeof out);
        return out;
    }
    int save(const char* name, int player = 0, int overwrite = 0) {
        return vui_kbp_save_as(&two, folder.c_str(), name, "binds.ini", player, overwrite);
    }
};

// The result is 0 for a usable name, 1 for a bad one and 2 for Default in whatever case. 32
// characters pass and 33 do not. Device names are refused even before an extension, as in con.txt,
// but com10 and console pass because the device name must match the whole stem.
TEST(KbProfileNames, Rules) {
    struct Case {
        const char* name;
        int result;
    };
    const Case cases[] = {
        {"", 1},
        {"abcdefghijklmnopqrstuvwxyz0123456", 1},
        {"a/b", 1},
        {"a:b", 1},
        {"caf\xc3\xa9", 1},
        {".hidden", 1},
        {" lead", 1},
        {"trail.", 1},
        {"trail ", 1},
        {"..", 1},
        {"a\\b", 1},
        {"a\nb", 1},
        {"a\tb", 1},
        {"CON", 1},
        {"con.txt", 1},
        {"Lpt1", 1},
        {"COM0", 1},
        {"nul", 1},
        {"com10", 0},
        {"console", 0},
        {"My Keys (2)+_-.x", 0},
        {"abcdefghijklmnopqrstuvwxyz012345", 0},
        {"default", 2},
        {"DEFAULT", 2},
        {"Default", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(vui_kbp_check_name(c.name), c.result) << c.name;
    EXPECT_EQ(vui_kbp_check_name(nullptr), 1);
}

// The adapter's own variable wins and is used as it stands. The common variable comes next and
// gets the adapter's id appended, so that consoles sharing it keep separate folders. After that
// come default_dir or the standard folder under APPDATA.
TEST(KbProfileFolder, VariablesAndTheSettingsFolder) {
#ifdef _WIN32
    const char sep = '\\';
#else
    const char sep = '/';
#endif
    const PlatEnvSaved own = plat_env_save("TEST_KBP_DIR");
    const PlatEnvSaved common = plat_env_save("VORTIQ_UI_KEYBOARD_PROFILES_DIR");
    const PlatEnvSaved appdata = plat_env_save("APPDATA");
    VuiKbpAdapter nes = adapter("nes", 1);
    VuiKbpAdapter mine = adapter("psx", 2);
    mine.env_var = "TEST_KBP_DIR";
    mine.default_dir = "psxvortiq/keyboard-profiles";
    char out[256];

    plat_env_set("TEST_KBP_DIR", "/x/own");
    plat_env_set("VORTIQ_UI_KEYBOARD_PROFILES_DIR", "/x/common");
    plat_env_set("APPDATA", "/x/app");
    ASSERT_EQ(vui_kbp_dir(&mine, out, sizeof out), 1);
    EXPECT_STREQ(out, "/x/own");
    ASSERT_EQ(vui_kbp_dir(&nes, out, sizeof out), 1);
    EXPECT_EQ(std::string(out), std::string("/x/common") + sep + "nes");

    // An empty variable counts as unset, so mine falls through to its default_dir, which gets
    // native separators and no id.
    plat_env_set("TEST_KBP_DIR", "");
    plat_env_set("VORTIQ_UI_KEYBOARD_PROFILES_DIR", nullptr);
    ASSERT_EQ(vui_kbp_dir(&nes, out, sizeof out), 1);
    std::string want =
        std::string("/x/app") + sep + "vortiq-ui" + sep + "keyboard-profiles" + sep + "nes";
    EXPECT_EQ(std::string(out), want);
    ASSERT_EQ(vui_kbp_dir(&mine, out, sizeof out), 1);
    EXPECT_EQ(std::string(out),
              std::string("/x/app") + sep + "psxvortiq" + sep + "keyboard-profiles");
    // Eight bytes cannot hold the path: the call reports 0 and empties the buffer rather than
    // leaving a cut path in it.
    EXPECT_EQ(vui_kbp_dir(&nes, out, 8), 0);
    EXPECT_STREQ(out, "");

    // Without APPDATA the per-user settings folder holds them.
    plat_env_set("APPDATA", nullptr);
    EXPECT_EQ(vui_kbp_dir(&nes, out, sizeof out), 1);
    EXPECT_TRUE(std::string(out).ends_with(std::string("keyboard-profiles") + sep + "nes")) << out;
#ifndef _WIN32
    // Without a settings folder at all the user's own is named, never a shared temporary one.
    const PlatEnvSaved home = plat_env_save("HOME"), xdg = plat_env_save("XDG_CONFIG_HOME");
    TempDir bare("kbp-home");
    plat_env_set("HOME", bare.path().string().c_str());
    plat_env_set("XDG_CONFIG_HOME", nullptr);
    ASSERT_EQ(vui_kbp_dir(&nes, out, sizeof out), 1);
    EXPECT_EQ(std::string(out), bare.path().string() + "/.config/vortiq-ui/keyboard-profiles/nes");
    ASSERT_EQ(vui_kbp_save_as(&nes, out, "Mine", "binds.ini", 0, 0), kKbpDone);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out) / "Mine.ini"));
    plat_env_restore(home);
    plat_env_restore(xdg);
#endif
    VuiKbpAdapter nameless = adapter("", 1);
    EXPECT_EQ(vui_kbp_dir(&nameless, out, sizeof out), 0);

    plat_env_restore(own);
    plat_env_restore(common);
    plat_env_restore(appdata);
}

// Default is built in and comes first, once, even though Default.ini lies in the folder. The
// others are sorted without regard to case, and the extension matches in either case, which is why
// d.INI is listed.
TEST_F(KbProfiles, ListingSkipsBadNamesDefaultAndFolders) {
    for (const char* f : {"b.ini", "A.ini", "Default.ini", "x.txt", "d.INI", "bad name!.ini"})
        write_file(std::filesystem::path(folder) / f, "[player1]\n");
#ifndef _WIN32
    // Names Windows cannot hold at all.
    for (const char* f : {"bad|name.ini", "CON.ini"})
        write_file(std::filesystem::path(folder) / f, "[player1]\n");
#endif
    std::filesystem::create_directories(std::filesystem::path(folder) / "c.ini");
    EXPECT_EQ(list(), (std::vector<std::string>{"Default", "A", "b", "d"}));
    VuiKbpName one[2];
    // The count is what was written, so it stops at the caller's limit; a missing folder still
    // gives Default alone.
    EXPECT_EQ(vui_kbp_list(folder.c_str(), one, 2), 2);
    EXPECT_EQ(vui_kbp_list(folder.c_str(), one, 0), 0);
    EXPECT_EQ(vui_kbp_list((dir / "none").string().c_str(), one, 2), 1);
}

TEST_F(KbProfiles, SaveWritesTheGenericFormat) {
    g_codes[1][1][1] = SDL_SCANCODE_SPACE;
    g_codes[1][2][0] = 514; // a mouse button: no name outside the SNES profiles
    // The keys of player index 1 are written under [player1]: a profile belongs to no particular
    // player.
    ASSERT_EQ(save("Mine", 1), kKbpDone);
    const std::string text = read_file(std::filesystem::path(folder) / "Mine.ini");
    EXPECT_EQ(text,
              "# test keyboard profile: one player's keys. The file name is the\n"
              "# profile's name. Values are SDL key names, which name a key by its\n"
              "# place on the keyboard; \"None\" leaves an input unbound; a second name "
              "after a comma is the alternate key.\n"
              "\n[player1]\n"
              "up        = D\n"
              "Fire      = E, Space\n"
              "start     = None\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "Mine.ini.tmp"));
}

TEST_F(KbProfiles, ResultCodes) {
    EXPECT_EQ(save("bad/name"), kKbpBadName);
    EXPECT_EQ(save("default"), kKbpReserved);
    EXPECT_EQ(save("Mine", 4), kKbpFailed); // four players
    EXPECT_EQ(vui_kbp_save_as(&two, "", "Mine", "binds.ini", 0, 0), kKbpFailed);
    VuiKbpAdapter broken = two;
    broken.apply = nullptr;
    EXPECT_EQ(vui_kbp_save_as(&broken, folder.c_str(), "Mine", "binds.ini", 0, 0), kKbpFailed);
    ASSERT_EQ(save("Mine"), kKbpDone);
    // Names are compared without regard to case, so Mine and MINE are one profile on
    // case-sensitive file systems too.
    EXPECT_EQ(save("MINE"), kKbpExists);
    g_codes[0][0][0] = SDL_SCANCODE_Z;
    EXPECT_EQ(save("MINE", 0, 1), kKbpDone); // rewrites the file under its old spelling
    EXPECT_EQ(list(), (std::vector<std::string>{"Default", "Mine"}));
    EXPECT_NE(read_file(std::filesystem::path(folder) / "Mine.ini").find("up        = Z"),
              std::string::npos);

    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "nope", "binds.ini", 0), kKbpNotFound);
    // A name that leads out of the folder is a bad name, not a missing file.
    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "../x", "binds.ini", 0), kKbpBadName);
    write_file(std::filesystem::path(folder) / "Empty.ini", "# nothing\n");
    // The file exists but has no player section, which makes it unreadable and not an empty set of
    // keys.
    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "Empty", "binds.ini", 0), kKbpUnreadable);

    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "Default", "x"), kKbpReserved);
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "Mine", "Default"), kKbpReserved);
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "Mine", "a/b"), kKbpBadName);
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "nope", "x"), kKbpNotFound);
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "Mine", "EMPTY"), kKbpExists);
    // A change of case alone finds its own file as the target, which must not count as a clash.
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "mine", "MINE"), kKbpDone);
    EXPECT_EQ(list(), (std::vector<std::string>{"Default", "Empty", "MINE"}));
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "MINE", "Other"), kKbpDone);
    EXPECT_EQ(list(), (std::vector<std::string>{"Default", "Empty", "Other"}));

    EXPECT_EQ(vui_kbp_delete(folder.c_str(), "Default"), kKbpReserved);
    EXPECT_EQ(vui_kbp_delete(folder.c_str(), "..\\x"), kKbpBadName);
    EXPECT_EQ(vui_kbp_delete(folder.c_str(), "nope"), kKbpNotFound);
    EXPECT_EQ(vui_kbp_delete(folder.c_str(), "other"), kKbpDone);
    EXPECT_EQ(list(), (std::vector<std::string>{"Default", "Empty"}));
}

// A load accepts the section of the target player or [player1]. P2.ini has just [player2], so it
// suits player index 1 but not index 2, which finds neither [player3] nor [player1]. P1.ini serves
// index 3 through [player1].
TEST_F(KbProfiles, AFailedLoadLeavesTheKeys) {
    write_file(std::filesystem::path(folder) / "P2.ini", "[player2]\nup = Q\n");
    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "P2", "binds.ini", 1), kKbpDone);
    EXPECT_EQ(g_codes[1][0][0], SDL_SCANCODE_Q);
    EXPECT_EQ(g_codes[1][1][0], fake_def(nullptr, 1, 1, 0)); // missing inputs: defaults
    const int32_t before = g_codes[2][0][0];
    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "P2", "binds.ini", 2), kKbpUnreadable);
    EXPECT_EQ(g_codes[2][0][0], before);
    write_file(std::filesystem::path(folder) / "P1.ini", "[player1]\nUP = W\n");
    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "P1", "binds.ini", 3), kKbpDone);
    EXPECT_EQ(g_codes[3][0][0], SDL_SCANCODE_W);
}

TEST_F(KbProfiles, TwoKeysPerLineAndMouseNames) {
    // The 300-character line matches no input and must not spoil the load. lalt is a short name
    // accepted beside SDL's own "Left Alt".
    write_file(
        std::filesystem::path(folder) / "K.ini",
        "[player1]\nfire = lalt, Mouse2\nstart = return\n" + std::string(300, 'x') + " = Q\n");
    ASSERT_EQ(vui_kbp_load(&two, folder.c_str(), "K", "binds.ini", 0), kKbpDone);
    EXPECT_EQ(g_codes[0][1][0], SDL_SCANCODE_LALT);
    EXPECT_EQ(g_codes[0][1][1], 0); // mouse names are the SNES profiles' own
    EXPECT_EQ(g_codes[0][2][0], SDL_SCANCODE_RETURN);

    // Under the id snes the mouse names count. With one slot the first name on a line is used and
    // the second has nowhere to go.
    VuiKbpAdapter one = adapter("snes", 1);
    reset_all();
    ASSERT_EQ(vui_kbp_load(&one, folder.c_str(), "K", "binds.ini", 0), kKbpDone);
    EXPECT_EQ(g_codes[0][1][0], SDL_SCANCODE_LALT);
    write_file(std::filesystem::path(folder) / "M.ini", "[player1]\nfire = mouse2\n");
    ASSERT_EQ(vui_kbp_load(&one, folder.c_str(), "M", "binds.ini", 0), kKbpDone);
    EXPECT_EQ(g_codes[0][1][0], 514);
    EXPECT_EQ(vui_kbp_load_file(&one, "binds.ini", 0, (dir / "gone.ini").string().c_str()), 0);
    EXPECT_EQ(vui_kbp_load_file(&one, "binds.ini", 0,
                                (std::filesystem::path(folder) / "K.ini").string().c_str()),
              1);
}

// Every key SDL names comes back from a saved profile as first and as second key, the names
// that hold a comma ("," and "Keypad ,") beside them included.
TEST_F(KbProfiles, EveryNamedKeyReadsBackFromASavedProfile) {
    for (int sc = 1; sc < SDL_SCANCODE_COUNT; ++sc) {
        // SDL gives two keys the name "Return"; a name leads back to one key only.
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        // Skips codes without a name and codes whose name leads to another key, since neither can
        // survive the trip through text.
        if (!*name || SDL_GetScancodeFromName(name) != sc) continue;
        // The partner is the comma key, or the keypad's comma when the comma itself is tested. For
        // A this writes "A, ," and ",, A", so the reader must tell a comma that separates from one
        // that is a name.
        const int32_t partner =
            sc == SDL_SCANCODE_COMMA ? SDL_SCANCODE_KP_COMMA : SDL_SCANCODE_COMMA;
        reset_all();
        g_codes[0][0][0] = sc;
        g_codes[0][0][1] = partner;
        g_codes[0][1][0] = partner;
        g_codes[0][1][1] = sc;
        ASSERT_EQ(save("Every", 0, 1), kKbpDone);
        // Defaults go back in so that the codes checked below have to come from the file.
        reset_all();
        ASSERT_EQ(vui_kbp_load(&two, folder.c_str(), "Every", "binds.ini", 0), kKbpDone);
        EXPECT_EQ(g_codes[0][0][0], sc) << name;
        EXPECT_EQ(g_codes[0][0][1], partner) << sc;
        EXPECT_EQ(g_codes[0][1][0], partner) << sc;
        EXPECT_EQ(g_codes[0][1][1], sc) << name;
    }
}

// More profiles than the manager shows: Save and Rename still see every name, and the strip
// (64 names) and the manager (128) show the same first profiles.
TEST_F(KbProfiles, ManyProfilesAreNeverReplacedUnasked) {
    char name[8];
    for (int i = 139; i >= 0; --i) {
        std::snprintf(name, sizeof name, "P%03d", i);
        write_file(std::filesystem::path(folder) / (std::string(name) + ".ini"), "[player1]\n");
    }
    // 140 entries sort before P139, more than either list below can hold, so a clash check based
    // on a capped list would miss it.
    EXPECT_EQ(save("P139"), kKbpExists);
    EXPECT_EQ(save("p070"), kKbpExists);
    EXPECT_EQ(vui_kbp_rename(folder.c_str(), "P000", "P139"), kKbpExists);
    EXPECT_EQ(read_file(std::filesystem::path(folder) / "P139.ini"), "[player1]\n");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "P000.ini"));
    VuiKbpName strip[64], manager[128];
    ASSERT_EQ(vui_kbp_list(folder.c_str(), strip, 64), 64);
    ASSERT_EQ(vui_kbp_list(folder.c_str(), manager, 128), 128);
    for (int i = 0; i < 64; ++i) EXPECT_STREQ(strip[i], manager[i]);
    // Entry 0 is Default, so entry n holds profile n - 1: entry 127 is P126.
    EXPECT_STREQ(manager[1], "P000");
    EXPECT_STREQ(manager[127], "P126");
}

// A section header too long for the reader still ends the section above it.
TEST_F(KbProfiles, LongSectionHeaderEndsTheSectionAbove) {
    // If the oversized header were dropped as an unusable line, fire = Q would still count for
    // [player1].
    write_file(std::filesystem::path(folder) / "L.ini",
               "[player1]\nup = W\n[" + std::string(300, 'h') + "]\nfire = Q\n");
    ASSERT_EQ(vui_kbp_load(&two, folder.c_str(), "L", "binds.ini", 0), kKbpDone);
    EXPECT_EQ(g_codes[0][0][0], SDL_SCANCODE_W);
    EXPECT_NE(g_codes[0][1][0], SDL_SCANCODE_Q);
}

// The answer comes from comparing the player's keys with the defaults and the saved files, not
// from a record of the last profile loaded.
TEST_F(KbProfiles, InUseFollowsKeysAndFiles) {
    EXPECT_EQ(in_use(two, 0), "Default");
    g_codes[0][0][0] = SDL_SCANCODE_Z;
    EXPECT_EQ(in_use(two, 0), "");
    ASSERT_EQ(save("Zed"), kKbpDone);
    // The keys have not changed since the empty answer, so the save itself has to make the cached
    // answer stale.
    EXPECT_EQ(in_use(two, 0), "Zed");
    EXPECT_EQ(vui_kbp_load(&two, folder.c_str(), "Default", "binds.ini", 0), kKbpDone);
    EXPECT_EQ(in_use(two, 0), "Default");
    // A file changed behind the cache is seen once the generation moves.
    ASSERT_EQ(vui_kbp_load(&two, folder.c_str(), "Zed", "binds.ini", 0), kKbpDone);
    EXPECT_EQ(in_use(two, 0), "Zed");
    write_file(std::filesystem::path(folder) / "Zed.ini", "[player1]\nup = Y\n");
    EXPECT_EQ(in_use(two, 0), "Zed");
    vui_kbp_invalidate();
    // The keys still hold Z while the file now says Y, so nothing matches.
    EXPECT_EQ(in_use(two, 0), "");
    EXPECT_NE(vui_kbp_key_hash(&two, "binds.ini", 0), vui_kbp_key_hash(&two, "binds.ini", 1));
}

} // namespace
