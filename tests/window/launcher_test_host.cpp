// A test host for the launcher window: fills a DS-like configuration, runs the window once and
// prints what came back, so window tests can check the result code, the chosen path and the
// settings record.
//   launcher_test_host LAUNCHER_DIR [CONFIG_FILE|-] [GAME_PATH [WINDOW_TITLE]]
//   launcher_test_host --loading LAUNCHER_DIR
//   launcher_test_host --cards CARD_DIR LAUNCHER_DIR [CONFIG_FILE|-] [GAME_PATH [WINDOW_TITLE]]
//   launcher_test_host --setup LAUNCHER_DIR CONFIG_FILE [GAME_PATH [WINDOW_TITLE]]
//   launcher_test_host --netplay LAUNCHER_DIR [CONFIG_FILE|-] [GAME_PATH [WINDOW_TITLE]]
//   launcher_test_host --pad LAUNCHER_DIR [CONFIG_FILE|-] [GAME_PATH [WINDOW_TITLE]]
// CONFIG_FILE names the host's settings file; its folder receives launcher-window.ini. The
// loading window's callback answers 7 once the player (or the script) cancels. With --cards
// the host is a disc console whose two memory cards (card1.mcd, card2.mcd in CARD_DIR, one save
// name per line) are edited through a card service of the tests. --setup offers first-run
// setup: build tools that are not installed, a BIOS file whose first bytes must read "VTRBIOS1"
// (there is no built-in one) and a preparation of the chosen game that the wizard requires; the
// fake jobs take about half a second each and report their progress.
// VTR_TEST_HOST_PROFILE=gamecube makes it a host whose profile lists the save and system panels:
// a named BIOS file checked as --setup checks it, one host memory card
// that any file serves, and the battery save file named by VTR_TEST_HOST_SAVE. With --netplay
// the host supplies the tests' fake netplay table: a LAN room it lists once created, in which a
// match waits a few frames later, with VTR_TEST_HOST_LOCKED a locked LAN room that takes that
// password and with VTR_TEST_HOST_SIGNED_IN=1 a signed-in account; the calls it took are
// printed at the end.
// VTR_TEST_HOST_VERSION gives the game version text, VTR_TEST_HOST_ICON the window icon's
// picture, VTR_TEST_HOST_OWNS_SKIP=1 installs an input-controls table that owns the
// skip-launcher option and VTR_TEST_HOST_SOUND=1 one that offers the sound switch.
// VTR_TEST_HOST_COVER names the cover download's URL template. VTR_TEST_HOST_ERROR_AT=code@N
// makes the netplay table report that error code from its Nth pump on.
// With --pad the host owns its bindings and gives the DS host's two shortcuts, and attaches
// an SDL virtual gamepad of its own: whenever a shortcut's pad capture starts, the pad holds
// Back, then presses South a few frames later and lets both go, so the capture sees a chord
// held on an open pad; the shortcut codes are printed at the end.
// VTR_TEST_HOST_PROFILE=ps2 makes it a PlayStation 2 host that checks no digests.
// VTR_TEST_HOST_PROFILE=n64 makes it a four-player cartridge console whose ports hold Transfer
// Paks: the host hides the player cards, so the dashboard lays out the pak cards, and its check
// names the cartridge of VTR_TEST_HOST_CART (title, header, ID and the blue picture).
// VTR_TEST_HOST_CARD_NAMES=1 names its host card slot ("Slot A", its own empty text,
// patterns and filter label). VTR_TEST_HOST_PLAYERS gives the number of players.
// VTR_TEST_HOST_CONTENT=1 supplies a custom content table with one removable pack; the packs
// removed are printed at the end. VTR_TEST_HOST_MSU1 names an MSU-1 patch that the host offers for
// the game file it is given (its expected CRC-32 is that file's own).
#include <SDL3/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "launcher/api/bios.h"
#include "launcher/api/config.h"
#include "launcher/api/content.h"
#include "launcher/api/host_controls.h"
#include "launcher/api/launch_options.h"
#include "launcher/api/launcher.h"
#include "launcher/api/netplay.h"
#include "launcher/api/settings.h"
#include "launcher/api/storage.h"
#include "launcher/model/media_digest.h"
#include "launcher/model/model.h"
#include "tests/support/fake_music.h"
#include "tests/netplay/fake_netplay_table.h"
#include "tests/support/fake_card_service.h"
#include "tests/window/ds_test_config.h"

namespace {
// One host memory card: any path is taken; a new card is an empty file.
int32_t card_select(void*, int32_t, const char*, char*, size_t) { return 0; }
int32_t card_create(void*, int32_t, const char* path, char* status, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (f) std::fclose(f);
    if (!f) std::snprintf(status, size, "%s", "The card could not be created.");
    return f ? 0 : 1;
}
int32_t card_inspect(void*, int32_t, const char*, LauncherHostCardInfo* out) {
    out->ready = 1;
    out->block_count = 59;
    out->blocks_used = 3;
    std::snprintf(out->message, sizeof out->message, "%s", "Card ready.");
    return 0;
}

// The Transfer Pak check: every cartridge is the same known one.
int tpak_check(const char*, const char*, LauncherTpakInfo* out) {
    LauncherTpakCartridge& c = out->cartridge;
    std::snprintf(c.title, sizeof c.title, "%s", "POCKET QUEST");
    std::snprintf(c.header, sizeof c.header, "%s", "MBC3+RAM+BATTERY");
    std::snprintf(c.id, sizeof c.id, "%s", "APQE");
    c.picture = 2;
    return 1;
}

// One removable pack until it is removed.
struct ContentHost {
    bool installed = true;
    std::string removed;
};
ContentHost& content_host() {
    static ContentHost h;
    return h;
}
VortiqLauncherCCustomContent content_table() {
    VortiqLauncherCCustomContent t{};
    t.page_text = "Packs this build can use.";
    t.entry_count = [](void*) -> int32_t { return content_host().installed ? 1 : 0; };
    t.entry_get = [](void*, int32_t i, LauncherContentEntry* out) -> int32_t {
        if (i != 0 || !content_host().installed) return 0;
        std::snprintf(out->id, sizeof out->id, "%s", "forest-pack");
        std::snprintf(out->name, sizeof out->name, "%s", "Forest Pack");
        std::snprintf(out->tag, sizeof out->tag, "%s", "music");
        std::snprintf(out->description, sizeof out->description, "%s", "Twelve tracks.");
        std::snprintf(out->error, sizeof out->error, "%s", "Two tracks are missing");
        std::snprintf(out->error_detail, sizeof out->error_detail, "%s",
                      "track03.ogg, track07.ogg");
        out->removable = 1;
        return 1;
    };
    t.poll = [](void*, LauncherContentStatus* out) -> int32_t {
        *out = LauncherContentStatus{};
        return 1;
    };
    t.remove = [](void*, const char* id) -> int32_t {
        content_host().removed += std::string(id) + " ";
        content_host().installed = false;
        return 1;
    };
    t.music_pack_type = "music-pack";
    return t;
}

int32_t loading_progress(void* user, int32_t cancel, char* message, int32_t size) {
    int* calls = static_cast<int*>(user);
    ++*calls;
    std::snprintf(message, static_cast<size_t>(size), "Unpacking the game (%d)", *calls);
    return cancel ? 7 : 0;
}
// A slow job: ten steps with their progress, as the real preparation jobs report it.
void steps(VortiqLauncherCProgressFn progress, void* job, const char* what) {
    char line[96];
    for (int i = 1; i <= 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::snprintf(line, sizeof line, "%s (%d of 10)", what, i);
        if (progress) progress(job, static_cast<float>(i) / 10.0f, line);
    }
}

int tools_installed = 0;
int32_t tools_check() { return tools_installed; }
int32_t tools_install(int32_t mode, const char* archive, char* message, size_t size,
                      VortiqLauncherCProgressFn progress, void* job) {
    steps(progress, job, "Unpacking cmake-clang-v1");
    tools_installed = 1;
    std::snprintf(message, size, "Toolchain installed (mode %d%s).", static_cast<int>(mode),
                  archive ? ", from the zip" : "");
    return 1;
}

int32_t bios_check(const char* path, VortiqLauncherCBiosVerify* out) {
    if (!path || !*path) {
        std::snprintf(out->message, sizeof out->message, "Select your BIOS dump.");
        return 1;
    }
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    out->ok = in.gcount() == 8 && std::memcmp(head, "VTRBIOS1", 8) == 0;
    out->fatal = !out->ok;
    std::snprintf(out->message, sizeof out->message, "%s",
                  out->ok ? "BIOS dump verified." : "Not a BIOS dump (wrong header).");
    return 1;
}

// A disc check that refuses and asks the launcher to end, as a host's copy protection may.
int end_on_verify(const char*, VortiqLauncherCDiscVerify* out) {
    out->verdict = 3;
    out->end_launcher = 1;
    return 1;
}

// A music table of two soundtracks and the content types that import music; the choice and
// each import are printed when the window closes.
struct TestMusic {
    std::string current;
    std::vector<std::string> imports;
    LauncherContentStatus status{};
} g_music;
constexpr auto music_get = fake_music_get;
constexpr auto music_count = fake_music_count;
const char* music_current(void*) { return g_music.current.c_str(); }
void music_set(void*, const char* id) { g_music.current = id ? id : ""; }
int32_t music_types(void*) { return 2; }
int32_t music_type(void*, int32_t i, VortiqLauncherCCustomContentType* out) {
    if (i < 0 || i > 1) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", i == 0 ? "music-pack" : "music-dir");
    std::snprintf(out->patterns, sizeof out->patterns, "%s", i == 0 ? "*.zip" : "");
    std::snprintf(out->filter_label, sizeof out->filter_label, "%s", "Music pack");
    out->folder = i == 1;
    return 1;
}
int32_t music_import(void*, const char* type, const char* path, const char*, const char* name) {
    g_music.imports.push_back(std::string(type) + " " + path + " [" + name + "]");
    g_music.status.state = 2;
    return 1;
}
int32_t music_entries(void*) { return 0; }
int32_t music_entry(void*, int32_t, LauncherContentEntry*) { return 0; }
int32_t music_poll(void*, LauncherContentStatus* out) {
    *out = g_music.status;
    return 1;
}

// The system-files import: nothing to import in a test, so it says so.
int import_system_files(const char*, char*, size_t, char* message, size_t size) {
    std::snprintf(message, size, "%s", "No system files in this test.");
    return 0;
}

int32_t prepare_game(const char* in, char* out, size_t out_size, char* message, size_t size,
                     VortiqLauncherCProgressFn progress, void* job) {
    steps(progress, job, "Preparing the game");
    std::snprintf(out, out_size, "%s", in);
    std::snprintf(message, size, "Game prepared.");
    return 1;
}

// The virtual gamepad and where its chord has got to, in frames since a capture started.
struct TestPad {
    SDL_Joystick* joystick = nullptr;
    int frame = -1; // -1: waiting for a shortcut's pad capture
};

bool attach_test_pad(TestPad* pad) {
    if (!SDL_Init(SDL_INIT_GAMEPAD)) return false;
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = "Test Gamepad";
    const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    pad->joystick = id ? SDL_OpenJoystick(id) : nullptr;
    std::fprintf(stderr, "[dbg] test pad attached: id=%u\n", static_cast<unsigned>(id));
    return pad->joystick != nullptr;
}

// Phase 0 of each frame: Back goes down when a shortcut's pad capture is seen, South four frames
// later, and both come up ten frames after that.
void test_pad_frame(void* context, void* model, void*, int32_t phase) {
    TestPad* pad = static_cast<TestPad*>(context);
    const LauncherModel* m = static_cast<const LauncherModel*>(model);
    if (phase != 0 || !m || !pad->joystick) return;
    if (pad->frame < 0) {
        if (!(m->capture.armed && m->capture.pad && m->capture.assist)) return;
        pad->frame = 0;
    }
    if (pad->frame == 0) {
        SDL_SetJoystickVirtualButton(pad->joystick, SDL_GAMEPAD_BUTTON_BACK, true);
        std::fprintf(stderr, "[dbg] test pad: Back held\n");
    } else if (pad->frame == 4) {
        SDL_SetJoystickVirtualButton(pad->joystick, SDL_GAMEPAD_BUTTON_SOUTH, true);
        std::fprintf(stderr, "[dbg] test pad: South pressed\n");
    } else if (pad->frame == 14) {
        SDL_SetJoystickVirtualButton(pad->joystick, SDL_GAMEPAD_BUTTON_SOUTH, false);
        SDL_SetJoystickVirtualButton(pad->joystick, SDL_GAMEPAD_BUTTON_BACK, false);
        pad->frame = -1;
        return;
    }
    ++pad->frame;
}

void offer_setup(VortiqLauncherCConfig* c) {
    c->first_run_setup = 1;
    c->toolchain_offered = 1;
    c->toolchain_check_fn = tools_check;
    c->toolchain_fn = tools_install;
    c->uses_bios = 1;
    c->bios_verify = bios_check;
    c->setup_media_offered = 1;
    c->disc_prepare_progress_fn = prepare_game;
    c->setup_step_title = "Prepare the game";
    c->setup_step_button = "Prepare game\xE2\x80\xA6";
    c->setup_step_text = "Checks the cartridge and readies it for this build.";
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--loading") == 0) {
        VortiqLauncherCConfig config{};
        config.console_id = "nds";
        int calls = 0;
        int32_t r = vortiq_launcher_run_loading("Vantaris", &config, argc > 2 ? argv[2] : nullptr,
                                                loading_progress, &calls);
        std::printf("loading=%d calls=%d\n", static_cast<int>(r), calls);
        return 0;
    }
    std::string card_dir;
    if (argc > 2 && std::strcmp(argv[1], "--cards") == 0) {
        card_dir = argv[2];
        argv += 2;
        argc -= 2;
    }
    const bool setup = argc > 1 && std::strcmp(argv[1], "--setup") == 0;
    if (setup) {
        ++argv;
        --argc;
    }
    const bool netplay = argc > 1 && std::strcmp(argv[1], "--netplay") == 0;
    if (netplay) {
        argv += 1;
        argc -= 1;
    }
    const bool test_pad = argc > 1 && std::strcmp(argv[1], "--pad") == 0;
    if (test_pad) {
        argv += 1;
        argc -= 1;
    }
    const char* launcher_dir = argc > 1 ? argv[1] : nullptr;
    const char* config_file = (argc > 2 && std::strcmp(argv[2], "-") != 0) ? argv[2] : nullptr;
    const char* game = argc > 3 ? argv[3] : "";
    const char* title = argc > 4 ? argv[4] : "Vantaris - Launcher";

    VortiqLauncherCSettings settings{};
    settings.window_scale = 2;
    settings.enable_audio = 1;
    settings.audio_freq = 48000;
    settings.volume = 80;
    settings.source[0] = 1;
    // VTR_TEST_HOST_PAD_SOURCE=1: player 1 plays from a gamepad (whether one is attached or not).
    if (const char* pad = std::getenv("VTR_TEST_HOST_PAD_SOURCE"); pad && *pad == '1')
        settings.source[0] = 2;
    std::snprintf(settings.player_name, sizeof settings.player_name, "%s", "Tester");
    VortiqLauncherCSettings defaults = settings;

    const char* const sha1[] = {VTR_ROM_SHA1};
    VortiqLauncherCConfig config = ds_test_config(&defaults, 1, sha1);
    config.config_dir = config_file;
    if (setup) offer_setup(&config);

    FakeCards cards;
    const VortiqCardApi card_api = fake_api();
    if (!card_dir.empty()) {
        cards.on_disk = true;
        FakeCards::current = &cards;
        config.console_id = "psx";
        config.platform_label = "PLAYSTATION";
        config.media_noun = "Disc";
        config.memcard_manager_service = &card_api;
        for (int slot = 0; slot < 2; ++slot)
            std::snprintf(settings.memcard_path[slot], sizeof settings.memcard_path[slot],
                          "%s/card%d.mcd", card_dir.c_str(), slot + 1);
        settings.memcard_enabled[0] = settings.memcard_enabled[1] = 1;
    }
    const char* profile = std::getenv("VTR_TEST_HOST_PROFILE");
    VortiqLauncherCHostCardService host_cards{};
    if (profile && std::strcmp(profile, "gamecube") == 0) {
        config.platform_label = "NINTENDO GAMECUBE";
        config.console_id = "gamecube";
        config.media_noun = "Disc";
        host_cards.present = 1;
        host_cards.slot_count = 1;
        host_cards.select = card_select;
        host_cards.create = card_create;
        host_cards.inspect = card_inspect;
        config.host_card_service = &host_cards;
        // VTR_TEST_HOST_CARD_NAMES=1: the slot reads as this host names it.
        static const char* const kPatterns[] = {"*.raw", "*.gci"};
        static const VortiqLauncherCHostCardSlot kSlot = {"Slot A", "No card in slot A", kPatterns,
                                                          2, "Memory card image (.raw .gci)"};
        if (const char* v = std::getenv("VTR_TEST_HOST_CARD_NAMES"); v && *v == '1')
            host_cards.slots = &kSlot;
        config.rom_sha1_list = nullptr;
        config.rom_sha1_count = 0;
        config.uses_bios = 1;
        config.bios_verify = bios_check;
        config.bios_file_label = "scph1001.bin";
        config.native_save_path = std::getenv("VTR_TEST_HOST_SAVE");
    }

    if (profile && std::strcmp(profile, "ps2") == 0) {
        config.platform_label = "PLAYSTATION 2";
        config.console_id = "ps2";
        config.media_noun = "Disc";
        config.rom_sha1_list = nullptr;
        config.rom_sha1_count = 0;
    }

    if (profile && std::strcmp(profile, "n64") == 0) {
        config.platform_label = "NINTENDO 64";
        config.console_id = "n64";
        config.max_players = config.players = 4;
        config.rom_sha1_list = nullptr;
        config.rom_sha1_count = 0;
        config.tpak_offered = 1;
        config.pak_port_count = 4;
        config.tpak_check_fn = tpak_check;
        config.controller_bindings_hidden = 1;
        // Without a chosen cartridge player 1's Transfer Pak still shows, empty.
        const char* cart = std::getenv("VTR_TEST_HOST_CART");
        settings.tpak_enabled[0] = 1;
        for (int port = 0; cart && port < 2; ++port) {
            std::snprintf(settings.tpak_rom[port], sizeof settings.tpak_rom[port], "%s", cart);
            settings.tpak_enabled[port] = 1;
        }
    }
    if (const char* players = std::getenv("VTR_TEST_HOST_PLAYERS"))
        config.max_players = config.players = std::atoi(players);
    VortiqLauncherCCustomContent content = content_table();
    if (const char* v = std::getenv("VTR_TEST_HOST_CONTENT"); v && std::strcmp(v, "1") == 0)
        config.custom_content_types = &content;

    netplay_test::FakeNetplay np;
    static const char* const kLayouts[] = {"Stacked", "Side by side"};
    if (netplay) {
        config.netplay_enabled = 1;
        config.netplay_callbacks = &np.table;
        // Two screen layouts, so the netplay views offer "Your display".
        config.display_layout_labels = kLayouts;
        config.display_layout_count = 2;
        np.room_max = 2;
        np.local_ip = "127.0.0.1";
        np.default_name = "Tester";
        np.match_delay_pumps = 90;
        // A test that works in the room first puts the match off (0: never offered).
        if (const char* pumps = std::getenv("VTR_TEST_HOST_MATCH_PUMPS"))
            np.match_delay_pumps = std::atoi(pumps);
        np.match.local_slot = 1;
        np.match.input_delay = 4;
        if (const char* in = std::getenv("VTR_TEST_HOST_SIGNED_IN"); in && *in == '1')
            np.signin_state = 2; // the account is signed in: online play is open
        // VTR_TEST_HOST_ERROR_AT=code@N: the table reports that error code from its Nth pump on
        // (a rejected name arriving while another modal is up, say).
        if (const char* at = std::getenv("VTR_TEST_HOST_ERROR_AT"); at && std::strchr(at, '@')) {
            static std::string code;
            static int pumps_left = 0;
            static void (*pump)(void*) = nullptr;
            const char* sep = std::strchr(at, '@');
            code.assign(at, static_cast<size_t>(sep - at));
            pumps_left = std::atoi(sep + 1);
            pump = np.table.pump;
            np.table.pump = [](void* u) {
                if (pump) pump(u);
                if (pumps_left > 0 && --pumps_left == 0)
                    static_cast<netplay_test::FakeNetplay*>(u)->error_code = code;
            };
        }
        // A locked LAN room to join through the password prompt.
        if (const char* password = std::getenv("VTR_TEST_HOST_LOCKED"); password && *password) {
            np.add_lobby("lan:127.0.0.1:7790", "Locked room", 1, 2, 9);
            np.lobbies.back().locked = 1;
            np.room_password = password;
        }
    }

    if (const char* msu1 = std::getenv("VTR_TEST_HOST_MSU1"); msu1 && *msu1) {
        std::ifstream in(game, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        config.msu1_offered = 1;
        config.msu1_patch_path = msu1;
        config.rom_crc32 = vortiqui_crc32_compute(bytes.data(), bytes.size());
        config.has_rom_crc32 = 1;
    }

    // The system-files layout with every row the host can offer; the keys path is printed.
    static char keys_path[512] = "";
    static const char* const kGamePatterns[] = {"*.bin", "*"};
    const bool system_files = std::getenv("VTR_TEST_HOST_SYSTEM_FILES") != nullptr;
    if (system_files) {
        config.system_files_label = "System files";
        config.system_files_status = "NAND backup not imported yet.";
        config.system_image_flag = 1;
        config.system_keys_path = keys_path;
        config.system_keys_path_size = sizeof keys_path;
        config.system_media_message = "The import copies the backup; the original stays.";
        config.disc_prepare_fn = import_system_files;
    }

    const VortiqLauncherCMusicService music = {nullptr,
                                               0,
                                               music_get,
                                               music_count,
                                               music_current,
                                               music_set,
                                               "Soundtracks install into the game folder.",
                                               "music-pack",
                                               "music-dir"};
    VortiqLauncherCCustomContent music_content{};
    music_content.type_count = music_types;
    music_content.type_get = music_type;
    music_content.import = music_import;
    music_content.poll = music_poll;
    music_content.entry_count = music_entries;
    music_content.entry_get = music_entry;
    const bool with_music = std::getenv("VTR_TEST_HOST_MUSIC") != nullptr;
    if (with_music) {
        config.msu1_offered = 1;
        config.music_service = &music;
        config.custom_content_types = &music_content;
    }

    // The host's own game-file patterns, an any-file pattern among them.
    if (std::getenv("VTR_TEST_HOST_GAME_PATTERNS")) {
        config.rom_patterns = kGamePatterns;
        config.rom_pattern_count = 2;
        config.rom_filter_label = "Game image";
    }

    // The launcher ends on its own; the host's record must come back as it went in.
    const bool end_on_check = std::getenv("VTR_TEST_HOST_END_ON_VERIFY") != nullptr;
    if (end_on_check) {
        config.disc_verify_fn = end_on_verify;
        settings.netplay_launch[0] = 0x5a;
    }

    config.icon = std::getenv("VTR_TEST_HOST_ICON");
    config.cover_id = std::getenv("VTR_TEST_HOST_COVER");
    vortiq_launcher_set_game_version(std::getenv("VTR_TEST_HOST_VERSION"));
    VortiqLauncherCHostControls controls{};
    const auto flag = [](const char* name) {
        const char* v = std::getenv(name);
        return v && std::strcmp(v, "1") == 0 ? 1 : 0;
    };
    controls.skip_option_owned = flag("VTR_TEST_HOST_OWNS_SKIP");
    controls.sound_option = flag("VTR_TEST_HOST_SOUND");
    if (controls.skip_option_owned || controls.sound_option)
        vortiq_launcher_set_host_controls(&controls);

    const char* const shortcut_labels[2] = {"Virtual Stylus", "Virtual Stylus Tap"};
    const int32_t shortcut_keys[2] = {43, 0}, shortcut_pads[2] = {109, 1};
    TestPad pad;
    if (test_pad) {
        config.host_owns_bindings = 1;
        config.virtual_stylus_offered = 1;
        config.host_shortcut_labels = shortcut_labels;
        config.host_shortcut_count = 2;
        config.host_shortcut_key_defaults = shortcut_keys;
        config.host_shortcut_pad_defaults = shortcut_pads;
        if (!attach_test_pad(&pad)) std::fprintf(stderr, "[dbg] test pad: %s\n", SDL_GetError());
        vortiq_launcher_set_host_frame_hook(test_pad_frame, &pad);
    }

    char chosen[1024] = {};
    int32_t r = vortiq_launcher_run_window(title, &settings, &config, launcher_dir, game, chosen,
                                           sizeof chosen);
    std::printf("result=%d\n", static_cast<int>(r));
    std::printf("chosen=%s\n", chosen);
    std::printf("bios=%s\n", settings.bios_path);
    std::printf("settings: window_scale=%d volume=%d audio_freq=%d player_name=%s sound=%d\n",
                static_cast<int>(settings.window_scale), static_cast<int>(settings.volume),
                static_cast<int>(settings.audio_freq), settings.player_name,
                static_cast<int>(settings.enable_audio));
    if (system_files) std::printf("keys=%s\n", keys_path);
    if (with_music) {
        std::printf("music=%s\n", g_music.current.c_str());
        for (const std::string& i : g_music.imports) std::printf("import %s\n", i.c_str());
    }
    if (end_on_check)
        std::printf("netplay_block=%d\n", static_cast<int>(settings.netplay_launch[0]));
    if (test_pad)
        std::printf("shortcuts: key0=%d pad0=%d key1=%d pad1=%d\n",
                    static_cast<int>(settings.host_shortcut_keys[0]),
                    static_cast<int>(settings.host_shortcut_pads[0]),
                    static_cast<int>(settings.host_shortcut_keys[1]),
                    static_cast<int>(settings.host_shortcut_pads[1]));
    if (config.custom_content_types)
        std::printf("content removed=%s\n", content_host().removed.c_str());
    if (!card_dir.empty())
        for (const auto& c : cards.calls)
            std::printf("card op=%d slot=%d path=%s\n", c.op, c.slot, c.path.c_str());
    if (netplay) {
        for (const char* member : {"create_room", "join_room", "match_take", "match_consume",
                                   "automatch_join", "move_to_seat"})
            std::printf("netplay %s=%d\n", member, np.count(member));
        std::printf("netplay joined=%s with_password=%d\n", np.joined_id.c_str(),
                    np.joined_with_password ? 1 : 0);
        std::printf("netplay server_url_set=%s\n", np.server_url_set.c_str());
        std::printf("netplay display_layout=%d\n", static_cast<int>(settings.display_layout));
        std::printf("netplay created=%s endpoint=%s lan=%d players=%d\n", np.created_name.c_str(),
                    np.created_endpoint.c_str(), np.created_lan, np.created_players);
        VortiqLauncherCNetplayMatch m{};
        std::memcpy(&m, settings.netplay_launch, sizeof m);
        std::printf("netplay launch enabled=%d slot=%d delay=%d\n", m.enabled, m.local_slot,
                    m.input_delay);
    }
    std::fflush(stdout);
    return 0;
}
