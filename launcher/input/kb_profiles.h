// vui_kbp_*: keyboard profiles, one player's keys saved under a name as "<name>.ini" in a
// per-console folder, for any console through its VuiKbpAdapter. Results of the changing
// operations: 0 done, 1 bad name, 2 the reserved name "Default", 3 exists, 4 not found,
// 5 unreadable, 6 any other failure; nothing is printed. Saves write a temporary file and move
// it over the profile in one step, so a failure leaves the old profile whole. Players are
// numbered from 0. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>

enum : int {
    kKbpDone = 0,
    kKbpBadName = 1,
    kKbpReserved = 2,
    kKbpExists = 3,
    kKbpNotFound = 4,
    kKbpUnreadable = 5,
    kKbpFailed = 6,
};
constexpr int kKbpNameMax = 32;   // characters of a profile name
constexpr int kKbpMaxInputs = 32; // inputs of an adapter usable for profiles
constexpr int kKbpListMax = 128;  // profile names the manager shows

struct VuiKbpAdapter;
// Codes are input-major: input i, slot s is codes[i * slots + s].
using VuiKbpGet = int32_t (*)(const VuiKbpAdapter* a, const char* binds_file, int player, int input,
                              int slot);
using VuiKbpDef = int32_t (*)(const VuiKbpAdapter* a, int player, int input, int slot);
using VuiKbpApply = void (*)(const VuiKbpAdapter* a, const char* binds_file, int player,
                             const int32_t* codes);
using VuiKbpReset = void (*)(const VuiKbpAdapter* a, const char* binds_file, int player);
using VuiKbpFile = bool (*)(const VuiKbpAdapter* a, const char* binds_file, int player,
                            const char* profile_file);
using VuiKbpIsDefault = bool (*)(const VuiKbpAdapter* a, const char* binds_file, int player);

struct VuiKbpAdapter {
    const char* id;          // console id: file headers and folder name
    const char* env_var;     // a variable that, set and not empty, is the folder itself
    const char* default_dir; // below the per-user settings folder ("/" allowed)
    const void* context;     // the adapter's own data
    int32_t players;
    int32_t inputs; // 1..32 for profile use
    int32_t slots;  // 1, or 2 (primary and alternate)
    const char* const* ids;
    VuiKbpGet get;
    VuiKbpDef def;
    VuiKbpApply apply;
    VuiKbpReset reset;          // optional
    VuiKbpFile save_file;       // optional: the console's own profile format
    VuiKbpFile load_file;       // optional
    VuiKbpFile matches_file;    // optional
    VuiKbpIsDefault is_default; // optional
};

using VuiKbpName = char[kKbpNameMax + 1];

// The profile folder: the adapter's variable, else VORTIQ_UI_KEYBOARD_PROFILES_DIR and the id,
// else the per-user settings folder (APPDATA when set) and default_dir or
// "vortiq-ui/keyboard-profiles/<id>", built with the platform's separator. 1 written, 0 not
// (out is then empty).
int vui_kbp_dir(const VuiKbpAdapter* a, char* out, size_t capacity);
// 0 valid, 1 invalid, 2 "Default" in any case.
int vui_kbp_check_name(const char* name);
// "Default" and then the folder's profiles in name order; the count written.
int vui_kbp_list(const char* folder, VuiKbpName* out, int capacity);
int vui_kbp_save_as(const VuiKbpAdapter* a, const char* folder, const char* name,
                    const char* binds_file, int player, int overwrite);
int vui_kbp_load(const VuiKbpAdapter* a, const char* folder, const char* name,
                 const char* binds_file, int player);
// A profile file the player chose anywhere: 1 loaded, 0 not.
int vui_kbp_load_file(const VuiKbpAdapter* a, const char* binds_file, int player, const char* path);
int vui_kbp_rename(const char* folder, const char* old_name, const char* new_name);
int vui_kbp_delete(const char* folder, const char* name);
// Keys changed by other means: every cached in-use answer is stale.
void vui_kbp_invalidate();
// The profile ("Default" included) equal to the player's keys: 1 and its name, or 0 and "".
int vui_kbp_in_use(const VuiKbpAdapter* a, const char* folder, const char* binds_file, int player,
                   char* out, size_t capacity);
// 32-bit FNV-1a over the player's get codes (four bytes each, low byte first).
uint32_t vui_kbp_key_hash(const VuiKbpAdapter* a, const char* binds_file, int player);
