// The DS game's launcher configuration the window test hosts share.
#pragma once

#include "launcher/api/config.h"
#include "launcher/api/settings.h"

// Its names, `max_players`, one player chosen, the one known dump `sha1` (a list of one that
// outlives the run), and no game choice kept between runs (no rom.cfg beside the host).
inline VortiqLauncherCConfig ds_test_config(const VortiqLauncherCSettings* defaults,
                                            int max_players, const char* const* sha1) {
    VortiqLauncherCConfig config{};
    config.title = "Vantaris";
    config.region = "USA";
    config.platform_label = "NINTENDO DS";
    config.console_id = "nds";
    config.media_noun = "ROM";
    config.max_players = max_players;
    config.players = 1;
    config.settings_defaults = defaults;
    config.rom_sha1_list = sha1;
    config.rom_sha1_count = 1;
    config.host_only_persist = 1;
    return config;
}
