// vui_gb_binds_*: the Game Boy and Game Boy Color keyboard bindings, 8 actions x 2 key slots,
// kept in memory and stored as "keyboard.<action>.<slot>" lines of runtime_prefs.ini, a
// preferences file the game runtime reads too: a save rewrites only those sixteen lines and
// keeps every other line as it was. A key sits in one slot at a time. Calls given a path load
// that file lazily on first use and save to it after a change; a null path stays in memory.
// Out-of-range actions, slots and codes read 0 and change nothing. A file that exists but
// cannot be read is never saved over (one line on standard error), and saves replace the file
// in one step. User-interface thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kGbActions = 8; // up, down, left, right, a, b, start, select
constexpr int kGbSlots = 2;

void vui_gb_binds_init(const char* path);
int32_t vui_gb_binds_get_slot(const char* path, int action, int slot);
int32_t vui_gb_binds_get(const char* path, int action);
void vui_gb_binds_set_slot(const char* path, int action, int slot, int32_t code);
void vui_gb_binds_set(const char* path, int action, int32_t code);
int32_t vui_gb_binds_default(int action, int slot);
void vui_gb_binds_reset(const char* path);
// The action's name as the file writes it, or "?".
const char* vui_gb_binds_action_name(int action);

// The file edits on text, for the store and its tests: the sixteen cells read from a file's
// text into table (cells the text does not name keep their value), duplicates resolved, and
// the merge of the table's lines into a file's text.
void vui_gb_binds_parse(std::string_view text, int32_t table[kGbActions][kGbSlots]);
void vui_gb_binds_resolve_duplicates(int32_t table[kGbActions][kGbSlots]);
std::string vui_gb_binds_merge(std::string_view text, const int32_t table[kGbActions][kGbSlots]);
