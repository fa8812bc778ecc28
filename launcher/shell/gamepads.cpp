// The gamepad service: one table of eight open-pad slots, rebuilt against SDL's enumeration on
// every poll, so no event handling is needed and a pad's slot lives exactly while SDL lists it.
#include "launcher/shell/gamepads.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstring>

#include "digest/digest.h"
#include "digest/hex.h"

namespace {

constexpr size_t kMaxGuidText = 40;
constexpr size_t kMaxIdentitySource = 0x8000;

struct PadSlot {
    SDL_JoystickID id;
    SDL_Gamepad* pad; // null: the slot is free
    int gyro_on;      // 1 when this service switched the pad's gyro on
    char identity[65];
};

struct PadService {
    PadSlot slots[LAUNCHER_MAX_GAMEPADS];
};

PadService& pads() {
    static PadService service;
    return service;
}

// Copies at most size - 1 bytes, never ending inside a UTF-8 sequence.
void copy_utf8(char* out, size_t size, const char* text) {
    size_t n = std::strlen(text);
    if (n >= size) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}

bool has_prefix(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Device paths that name the same physical port across runs. Linux's /dev/input/eventN is
// reused by whatever plugs in next, so it is not one of them.
bool stable_device_path(const char* path) {
    return has_prefix(path, "\\\\?\\") || has_prefix(path, "\\\\.\\") ||
           has_prefix(path, "/dev/input/by-id/") || has_prefix(path, "/sys/devices/");
}

PadSlot* open_slot(SDL_JoystickID id) {
    for (PadSlot& s : pads().slots)
        if (s.pad && s.id == id) return &s;
    return nullptr;
}

void gyro_off(PadSlot& s) {
    if (!s.gyro_on) return;
    SDL_SetGamepadSensorEnabled(s.pad, SDL_SENSOR_GYRO, false);
    s.gyro_on = 0;
}

void gyro_on(PadSlot& s) {
    if (s.gyro_on || !SDL_GamepadHasSensor(s.pad, SDL_SENSOR_GYRO)) return;
    if (SDL_SetGamepadSensorEnabled(s.pad, SDL_SENSOR_GYRO, true)) s.gyro_on = 1;
}

void close_slot(PadSlot& s) {
    gyro_off(s);
    SDL_CloseGamepad(s.pad);
    s = PadSlot{};
}

void open_into(PadSlot& s, SDL_JoystickID id, const LauncherGamepad& rec) {
    s.pad = SDL_OpenGamepad(id);
    if (!s.pad) return; // the slot stays free; the next poll tries again
    s.id = id;
    launcher_input_identity(s.identity, rec.guid, SDL_GetGamepadPath(s.pad),
                            SDL_GetGamepadSerial(s.pad));
    char* mapping = SDL_GetGamepadMapping(s.pad);
    std::fprintf(stderr, "[launcher] gamepad opened: id=%u name=\"%s\" guid=%s mapping=\"%s\"\n",
                 static_cast<unsigned>(id), rec.name[0] ? rec.name : "Gamepad",
                 rec.guid[0] ? rec.guid : "unknown", mapping ? mapping : "");
    SDL_free(mapping);
}

bool guid_is_zero(const SDL_GUID& g) {
    for (Uint8 b : g.data)
        if (b) return false;
    return true;
}

} // namespace

void launcher_input_identity(char out[65], const char* guid_text, const char* path,
                             const char* serial) {
    out[0] = '\0';
    const char* source = nullptr;
    char kind = 0;
    if (path && stable_device_path(path)) {
        source = path;
        kind = 'p';
    } else if (serial) {
        source = serial;
        kind = 's';
    } else {
        return;
    }
    // Bounded lengths: a host text is never read further than the limit that refuses it.
    const size_t source_len = strnlen(source, kMaxIdentitySource + 1);
    if (source_len == 0 || !guid_text || source_len > kMaxIdentitySource) return;
    const size_t guid_len = strnlen(guid_text, kMaxGuidText + 1);
    if (guid_len > kMaxGuidText) return;

    const char separator[2] = {'\0', kind};
    DgSha256 sha;
    dg_sha256_init(&sha);
    dg_sha256_update(&sha, guid_text, guid_len);
    dg_sha256_update(&sha, separator, sizeof separator);
    dg_sha256_update(&sha, source, source_len);
    uint8_t digest[32];
    dg_sha256_final(&sha, digest);
    dg_hex_chars(digest, sizeof digest, out);
}

int launcher_input_poll(LauncherGamepad* out, int max, int want_gyro) {
    if (!out || max < 1) return 0;
    const int n = max < LAUNCHER_MAX_GAMEPADS ? max : LAUNCHER_MAX_GAMEPADS;
    std::memset(out, 0, sizeof(LauncherGamepad) * static_cast<size_t>(n));

    int sdl_count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&sdl_count);
    int count = 0;
    if (ids) {
        count = sdl_count < n ? sdl_count : n;
        for (int i = 0; i < count; ++i) {
            LauncherGamepad& rec = out[i];
            const SDL_JoystickID id = ids[i];
            rec.instance_id = id;
            const char* name = SDL_GetGamepadNameForID(id);
            copy_utf8(rec.name, sizeof rec.name, name && name[0] ? name : "Gamepad");
            const SDL_GUID guid = SDL_GetGamepadGUIDForID(id);
            if (!guid_is_zero(guid)) SDL_GUIDToString(guid, rec.guid, sizeof rec.guid);

            PadSlot* slot = open_slot(id);
            if (!slot) {
                for (PadSlot& s : pads().slots) {
                    if (s.pad) continue;
                    open_into(s, id, rec);
                    if (s.pad) slot = &s;
                    break;
                }
            }
            if (!slot) continue; // no free slot or the open failed: counted, no identity
            if (want_gyro) {
                gyro_on(*slot);
                float sample[3];
                if (slot->gyro_on &&
                    SDL_GetGamepadSensorData(slot->pad, SDL_SENSOR_GYRO, sample, 3)) {
                    rec.has_gyro = 1;
                    rec.gyro_z = sample[2];
                }
            } else {
                gyro_off(*slot);
            }
            std::memcpy(rec.identity, slot->identity, sizeof rec.identity);
            // A path is an identity: one that does not fit is left out, never cut.
            const char* path = SDL_GetGamepadPath(slot->pad);
            if (path && std::strlen(path) < sizeof rec.path)
                std::memcpy(rec.path, path, std::strlen(path) + 1);
        }
        SDL_free(ids);
    }

    for (PadSlot& s : pads().slots) {
        if (!s.pad) continue;
        bool listed = false;
        for (int i = 0; i < count && !listed; ++i) listed = out[i].instance_id == s.id;
        if (!listed) close_slot(s);
    }
    return count;
}

uint32_t launcher_input_gamepad_button_mask(uint32_t instance_id) {
    const PadSlot* s = open_slot(instance_id);
    if (!s) return 0;
    uint32_t mask = 0;
    for (int b = 0; b < kLauncherPadButtons; ++b)
        if (SDL_GetGamepadButton(s->pad, static_cast<SDL_GamepadButton>(b))) mask |= 1u << b;
    return mask;
}

int launcher_input_gamepad_at_rest(uint32_t instance_id) {
    const PadSlot* s = open_slot(instance_id);
    if (!s) return 1;
    if (launcher_input_gamepad_button_mask(instance_id)) return 0;
    for (int a = 0; a < kLauncherPadAxes; ++a) {
        const int v = SDL_GetGamepadAxis(s->pad, static_cast<SDL_GamepadAxis>(a));
        if (v < -kLauncherPadRestBand || v > kLauncherPadRestBand) return 0;
    }
    return 1;
}

void launcher_input_shutdown() {
    for (PadSlot& s : pads().slots)
        if (s.pad) close_slot(s);
}
