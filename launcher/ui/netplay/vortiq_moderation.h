// vortiq_moderation_*: the player's local list of online players to ignore (chat hidden) or
// block (hidden everywhere; the matchmaker is asked not to pair them), keyed by the lobby
// server's opaque account id, kept in memory and in "moderation.ini". Results: ints 0 success
// and -1 failure, bools as named, counts and lengths as named. At most 512 entries; ids of at
// most 39 characters, labels of at most 63. Names and ids come from other players, so what is
// written is checked: an id with a blank, '=', '[', '#', ';' or a control character is refused,
// a label's control characters become blanks. Every change is saved at once (one-step replace);
// a save that fails keeps the change in memory. One list per process, interface thread only.
#pragma once
#include <cstddef>

constexpr int kModerationMaxEntries = 512;
constexpr int kModerationIdMax = 39;
constexpr int kModerationLabelMax = 63;
enum : int { kModerationNone = 0, kModerationIgnored = 1, kModerationBlocked = 2 };

// Empties the list, remembers "<folder>/moderation.ini" ("." for a null or empty folder) and
// reads it when it exists. Saving is refused until this ran.
void vortiq_moderation_load(const char* folder);
// The same for "<folder>/moderation.ini"; when only "<old_folder>/moderation.ini" exists (where
// earlier versions kept the list), that one is read and saved into folder, once.
void vortiq_moderation_load_moved(const char* folder, const char* old_folder);
int vortiq_moderation_save();
int vortiq_moderation_level(const char* id);
bool vortiq_moderation_is_ignored(const char* id); // any entry: blocked players count too
bool vortiq_moderation_is_blocked(const char* id);
// Adds, relabels (level above 0, non-empty label) or removes (level 0) an entry and saves.
void vortiq_moderation_set(const char* id, const char* label, int level);
int vortiq_moderation_count();
// Copies what each non-null buffer has room for; false outside the list.
bool vortiq_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size,
                           int* level);
// The blocked ids joined by ';' as whole ids that fit (buffer may be null); answers the length
// of the whole joined text, so a caller sees a cut result.
unsigned vortiq_moderation_blocked_list(char* buffer, size_t size);
// Whether an id may be stored: 1..39 characters, none of them blank, '=', '[', '#', ';' or a
// control character.
bool vortiq_moderation_id_ok(const char* id);
