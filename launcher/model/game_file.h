// lm_* game-file identification and the sidecar files that remember the player's choices
// ("rom.cfg", "disc.cfg", "bios.cfg" in the current folder and the program's folder).
// Sidecar writes and deletions fail silently; nothing here throws.
#pragma once
#include <cstddef>
#include <cstdint>

struct LauncherModel;

// Fills the digests, match flags, matched record, verdict and report of the chosen file.
void lm_identify_rom(LauncherModel* m, const uint8_t* data, size_t size);
// What the host requires, for the reports; at most 640 bytes with the terminator.
void lm_rom_requirement(const LauncherModel* m, char* buffer, size_t size);
// 1 when the host expects a digest of the game file (any kind, or an accepted record).
int lm_host_expects_digest(const LauncherModel* m);
// 1 with the remembered path (buffer of 1024) when the sidecar names a readable file.
int lm_try_cached_rom_name(const char* sidecar_name, char* buffer, size_t size);
// Remembers a verified cartridge choice in the game-file sidecar.
void lm_persist_cart_rom(const LauncherModel* m);
// Writes the setup sidecars and tells the host's setup persistence.
void lm_persist_setup_sidecars(const LauncherModel* m);
// A disc slot's path: the player's choice, else the host's default, else "".
const char* lm_disc_effective_path(const LauncherModel* m, int slot);
int lm_discs_ready_count(const LauncherModel* m);
// Fills the disc verification afresh from the host's verifier, the profile's, or the default.
void lm_run_disc_verify(LauncherModel* m);
