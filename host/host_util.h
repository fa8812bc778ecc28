// Small host helpers shared by start-up, mods.ini and the command line: renderer ids, the
// player-name rule, environment texts and the names of stylus key and pad codes. Pure
// functions; none fails.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/msgbox.h"

struct RendererChoice {
    const char* id;
    const char* label;
};
extern const RendererChoice kRendererChoices[2]; // settings renderer index 0 "auto", 1 "compute"

int32_t renderer_type_to_settings_index(const char* id); // 0 for "auto", else 1
bool is_renderer_choice(const std::string& id);          // exactly "auto" or "compute"
bool valid_player_name(const std::string& name);
// The variable's text; empty when unset or empty.
std::string env_value(const char* name);
std::string stylus_key_name(int32_t code); // SDL scancode names, "None" for unbound/unknown
std::string stylus_pad_name(int32_t code);
// The message box the player must see (platform message box). Tests put a sink in its place,
// since a modal box would wait for a click that never comes; null restores the real one.
using HostMessageBox = void (*)(const std::string& title, const std::string& text);
void host_message_box(const std::string& title, const std::string& text,
                      PlatMessageIcon icon = PlatMessageIcon::error);
void host_set_message_box(HostMessageBox box);
// A path from UTF-8 text; false (and *out untouched) for text that is not valid UTF-8, which
// no file can be named by.
bool path_from_utf8(const std::string& text, std::filesystem::path* out);
// A base-10 integer with optional leading blanks and sign that uses up the whole text.
bool parse_decimal(const std::string& text, int64_t* out);
