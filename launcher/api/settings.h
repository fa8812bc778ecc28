/* VortiqLauncherCSettings: the player settings record the host and the launcher library share.
   A plain fixed-size record of 32-bit integers, floats and NUL-terminated UTF-8 arrays; it owns
   nothing and is copied with a byte copy. The host owns it; the library works on a copy and
   writes it back. Texts are cut to fit their arrays when written. No function here fails. */
#pragma once
#include <stddef.h>
#include <stdint.h>

/* Sizes every per-player array below. Raising it moves all fields after source, so host and
   library must be rebuilt together; the key_bindings check further down has the 8 written out and
   stops the build. */
#define VORTIQ_LAUNCHER_MAX_PLAYERS 8
#define VORTIQ_LAUNCHER_BINDINGS_PER_PLAYER 24
#define VORTIQ_LAUNCHER_HOST_SHORTCUTS 16
#define VORTIQ_LAUNCHER_NETPLAY_LAUNCH_BYTES 248

/* Field order is the contract: both sides find a field by its offset, so inserting, removing or
   reordering one shifts all that follow it. */
typedef struct VortiqLauncherCSettings {
    int32_t output_method;
    int32_t window_scale;
    int32_t fullscreen; /* 0 windowed, 1 borderless, 2 exclusive */
    int32_t ignore_aspect_ratio;
    int32_t linear_filtering;
    int32_t widescreen;
    int32_t enable_audio;
    int32_t audio_freq;
    int32_t volume;
    /* Indexed by player number minus one, like the other per-player arrays. The binding code
       treats the value 2 as a gamepad. */
    int32_t source[VORTIQ_LAUNCHER_MAX_PLAYERS];
    int32_t deadzone[VORTIQ_LAUNCHER_MAX_PLAYERS];
    int32_t skip_launcher;
    int32_t msu1_enabled;
    char msu1_dir[512];
    int32_t pad_mode[VORTIQ_LAUNCHER_MAX_PLAYERS];
    int32_t view_mode;
    int32_t window_size;
    int32_t renderer;
    int32_t supersampling;
    int32_t antialiasing;
    int32_t texture_filter;
    int32_t screen_kind;
    int32_t frame_interpolation;
    int32_t interp_fps;
    int32_t spu_hq;
    int32_t skip_fmv;
    int32_t turbo_loads;
    int32_t language;
    char bios_path[512];
    char memcard_path[2][512];
    int32_t memcard_enabled[2];
    char audio_device[128];
    char tpak_rom[4][512];
    char tpak_save[4][512];
    int32_t tpak_enabled[4];
    int32_t mouse_source;
    float mouse_sensitivity;
    int32_t mouse_invert_x;
    int32_t mouse_invert_y;
    int32_t mouse_bind[3];
    int32_t integer_scale;
    int32_t hdpack;
    char hdpack_dir[512];
    int32_t ws_cells;
    int32_t adaptive_view;
    char netplay_name[64];
    /* Netplay match hand-off; its layout belongs to the netplay table. */
    unsigned char netplay_launch[VORTIQ_LAUNCHER_NETPLAY_LAUNCH_BYTES];
    /* Key of the pad binding files that go by controller. An empty text means no pad is known for
       the player, and those stores then refuse pad bindings. */
    char gamepad_guid[VORTIQ_LAUNCHER_MAX_PLAYERS][40];
    float gyro_sensitivity;
    int32_t scaling_filter;
    int32_t affine_filter;
    char solar_zip[16];
    char solar_country[8];
    int32_t solar_source;
    int32_t solar_manual_step;
    int32_t solar_full_sun;
    int32_t display_layout;
    int32_t multitap;
    int32_t multitap_analog;
    int32_t assist_tools_enabled;
    int32_t key_bindings[VORTIQ_LAUNCHER_MAX_PLAYERS][VORTIQ_LAUNCHER_BINDINGS_PER_PLAYER];
    /* For hosts that own these arrays: 0 is unbound, 1 to 32 a button index plus one, 100 to 111
       an axis with its direction. Axis 2 pushed negative is 100 + 2 * 2 = 104. */
    int32_t pad_bindings[VORTIQ_LAUNCHER_MAX_PLAYERS][VORTIQ_LAUNCHER_BINDINGS_PER_PLAYER];
    int32_t fast_forward_speed;
    int32_t host_shortcut_keys[VORTIQ_LAUNCHER_HOST_SHORTCUTS];
    int32_t host_shortcut_pads[VORTIQ_LAUNCHER_HOST_SHORTCUTS];
    int32_t rewind_depth;
    int32_t rewind_interval;
    char player_name[64];
    char shader[512];
    int32_t fmv_filter;
    int32_t vsync;
    int32_t rom_patch_enabled;
    char rom_patch_path[512];
    char rom_patch_source[512];
    char rom_patch_digest[41];
    char rom_patch_crc32[9];
    /* The two texts above take 41 + 9 = 50 bytes, so two padding bytes precede this field to bring
       it back to a multiple of four. */
    int32_t rewind_enabled;
    int32_t disc_number;
    int32_t virtual_stylus; /* negative off, 0 or positive on */
    int32_t frame_blend;
    int32_t run_ahead;
    char renderer_id[64];
    int32_t device_slot[VORTIQ_LAUNCHER_MAX_PLAYERS];
    int32_t scanlines;
    int32_t scanline_strength_pct;
    int32_t netplay_view;
    int32_t internal_resolution;
    /* Read by sign when the host owns the bindings: negative is off, 0 and above is on, so a
       zero-filled record has it on. zapper_crosshair works the same way. */
    int32_t zapper_mouse;
    int32_t zapper_crosshair;
    int32_t render_thread;
    int32_t present_thread;
    int32_t frame_generation;
    int32_t shortcut_mode;
    int32_t automatic_quality;
    int32_t record_replay;
    char pad_identity[VORTIQ_LAUNCHER_MAX_PLAYERS][65];
    char pad_name[VORTIQ_LAUNCHER_MAX_PLAYERS][64];
    char msu1_pack[64];
} VortiqLauncherCSettings;

#ifdef __cplusplus
/* These checks are compiled in C++ only, so a C host gets none of them. The null pointer is not
   dereferenced, because sizeof does not evaluate its operand. */
static_assert(sizeof(((VortiqLauncherCSettings*)0)->netplay_launch) == 248,
              "netplay hand-off block is 248 bytes");
static_assert(sizeof(((VortiqLauncherCSettings*)0)->gamepad_guid[0]) == 40,
              "GUID text is 40 bytes");
static_assert(sizeof(((VortiqLauncherCSettings*)0)->pad_identity[0]) == 65,
              "pad identity is 64 hex digits and a NUL");
static_assert(sizeof(((VortiqLauncherCSettings*)0)->key_bindings) == 8 * 24 * 4,
              "24 key codes per player");
static_assert(sizeof(((VortiqLauncherCSettings*)0)->rom_patch_digest) == 41,
              "SHA-1 text and a NUL");
static_assert(sizeof(float) == 4, "32-bit float fields");
static_assert(offsetof(VortiqLauncherCSettings, output_method) == 0,
              "output_method opens the record");
/* Pins source at byte 36, which catches a field added to or removed from the opening group. */
static_assert(offsetof(VortiqLauncherCSettings, source) == 9 * 4,
              "nine 32-bit fields before the seats");
/* A pointer, double or 64-bit integer would raise the alignment to 8 on common 64-bit targets and
   fail here. */
static_assert(alignof(VortiqLauncherCSettings) == 4,
              "integers and texts only: byte-copyable, 4-aligned");
#endif
