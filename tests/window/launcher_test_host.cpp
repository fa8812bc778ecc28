// A test host for the launcher window: fills a DS-like configuration, runs the window once and
// prints what came back, so window tests can check the result code, the chosen path and the
// settings record.
//   launcher_test_host LAUNCHER_DIR [CONFIG_FILE|-] [GAME_PATH [WINDOW_TITLE]]
//   launcher_test_host --loading LAUNCHER_DIR
//   launcher_test_host --cards CARD_DIR LAUNCHER_DIR [CONFIG_FILE|-] [GAME_PATH [WINDOW_TITLE]]
// CONFIG_FILE names the host's settings file; its folder receives launcher-window.ini. The
// loading window's callback answers 7 once the player (or the script) cancels. With --cards
// the host is a disc console whose two memory cards (card1.mcd, card2.mcd in CARD_DIR, one save
// name per line) are edited through a card service of the tests.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/api/config.h"
#include "launcher/api/launcher.h"
#include "launcher/api/settings.h"
#include "tests/support/fake_card_service.h"

namespace {
int32_t loading_progress(void* user, int32_t cancel, char* message, int32_t size) {
    int* calls = static_cast<int*>(user);
    ++*calls;
    std::snprintf(message, static_cast<size_t>(size), "Unpacking the game (%d)", *calls);
    return cancel ? 7 : 0;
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
    std::snprintf(settings.player_name, sizeof settings.player_name, "%s", "Tester");
    VortiqLauncherCSettings defaults = settings;

    VortiqLauncherCConfig config{};
    config.title = "Vantaris";
    config.region = "USA";
    config.platform_label = "NINTENDO DS";
    config.console_id = "nds";
    config.media_noun = "ROM";
    config.max_players = 1;
    config.players = 1;
    config.config_dir = config_file;
    config.settings_defaults = &defaults;
    const char* const sha1[] = {VTR_ROM_SHA1};
    config.rom_sha1_list = sha1;
    config.rom_sha1_count = 1;
    // The test host keeps no game choice between runs (no rom.cfg beside it).
    config.host_only_persist = 1;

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

    char chosen[1024] = {};
    int32_t r = vortiq_launcher_run_window(title, &settings, &config, launcher_dir, game, chosen,
                                           sizeof chosen);
    std::printf("result=%d\n", static_cast<int>(r));
    std::printf("chosen=%s\n", chosen);
    std::printf("settings: window_scale=%d volume=%d audio_freq=%d player_name=%s\n",
                static_cast<int>(settings.window_scale), static_cast<int>(settings.volume),
                static_cast<int>(settings.audio_freq), settings.player_name);
    if (!card_dir.empty())
        for (const auto& c : cards.calls)
            std::printf("card op=%d slot=%d path=%s\n", c.op, c.slot, c.path.c_str());
    std::fflush(stdout);
    return 0;
}
