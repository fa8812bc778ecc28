// Names for the codes the model keeps as integers. The model record and the public C records
// hold the plain numbers (stored settings and the host read them); code on our side compares
// and indexes by these names. Each enum ends with `count`, which sizes the tables over it.
#pragma once
#include <cstdint>

#include "launcher/api/settings.h"

// The number a code is stored as.
template <typename Code>
constexpr int32_t code_of(Code c) {
    return static_cast<int32_t>(c);
}

// The most players a console seats, as the settings record counts them; the per-player tables
// are sized by it.
constexpr int kMaxPlayers = VORTIQ_LAUNCHER_MAX_PLAYERS;

// The launcher's pages, in the order of the model's view number.
enum class View : int32_t {
    dashboard,
    settings,
    controller,
    netplay,
    mods,
    assist_tools,
    credits,
    lobby,
    netplay_mode,
    sign_in,
    custom_content,
    count
};

// What the window does when its frame loop ends; the frame loop hands the number to the host.
enum class ExitAction : int32_t {
    keep_running, // the window stays
    start_game,
    quit,    // the player or the host asked to end
    rebuilt, // the program was rebuilt and starts again
    count
};

// The launch gate: one press of Play becomes exactly one start.
enum class LaunchState : int32_t {
    idle,
    requested, // pressed; the next frame draws the announcement
    armed,     // announced; the frame after starts the game
    started,
    count
};

// What a console's game file is; a profile's media_kind holds the code.
enum class MediaKind : int32_t {
    file,       // a cartridge dump or another single file
    disc_image, // checked by disc verification before Play
    count
};

// The pages that belong to netplay: entering one tells the host, leaving them all tells it again.
constexpr bool view_is_netplay(View v) {
    return v == View::netplay || v == View::lobby || v == View::netplay_mode || v == View::sign_in;
}
