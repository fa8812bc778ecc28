// BIOS folder, dump checks, firmware state file and the console MAC text. Results: check_dump
// answers 0 missing, 1 verified, 2 present but wrong; nds_bios_verify answers 0 only for a null
// record and otherwise puts its verdict in the record. Expected digests are always inputs.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

struct VortiqLauncherCBiosVerify;

namespace gba {
struct Sha1Digest {
    uint8_t bytes[20];
    std::string hex() const; // 40 lower-case hexadecimal digits
};
Sha1Digest sha1(const void* data, size_t size);
} // namespace gba

struct NdsDump {
    const char* file_name;
    int64_t size;
    std::string expected_sha1; // 40 lower-case hexadecimal digits
};
using NdsDumps = std::array<NdsDump, 3>; // biosnds9.rom, biosnds7.rom, firmware.bin

NdsDumps nds_dumps(const std::string& bios9_sha1, const std::string& bios7_sha1,
                   const std::string& firmware_sha1);

// The folder a BIOS setting names: itself when it is a folder, else its parent; empty for none.
std::filesystem::path bios_dir_from_setting(const std::string& setting);
std::filesystem::path firmware_state_path(const std::filesystem::path& settings_path,
                                          bool generated);
int check_dump(const std::filesystem::path& folder, const NdsDump& dump);
// True when each dump file name exists in the folder as a regular file (contents unchecked).
bool has_dump_files(const std::filesystem::path& folder, const NdsDumps& dumps);

// The verdict on one folder (verified, how many missing, how many bad), always as a value.
void check_bios_folder(const std::filesystem::path& folder, const NdsDumps& dumps,
                       VortiqLauncherCBiosVerify* out);
// default_dir: the folder the game runs with when the setting names none (a bare name has no
// folder part), "bios" beside the launcher.
int nds_bios_verify_with(const NdsDumps& dumps, const std::filesystem::path& default_dir,
                         const char* setting, VortiqLauncherCBiosVerify* out);
// The host configuration's bios_verify callback: checks against what is installed below.
int nds_bios_verify(const char* setting, VortiqLauncherCBiosVerify* out);
void nds_install_dumps(const NdsDumps& dumps, const std::filesystem::path& default_dir);

std::string console_mac_text(const std::filesystem::path& firmware_state_file,
                             const std::filesystem::path& bios_dir, bool generated);
