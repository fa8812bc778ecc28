/*
 * Checks whether a folder holds three console dump files of the expected size and SHA-1, and
 * reports the outcome as flags and a message. A setting is resolved to a folder, its dumps are
 * classed as missing, good or bad, and the counts choose the message. nds_bios_verify uses the
 * hashes and default folder stored by nds_install_dumps, so that call must come first;
 * nds_bios_verify_with takes them as arguments. Other helpers pick the firmware state file and
 * show the console's MAC address.
 */
#include "host/bios.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "digest/digest.h"
#include "host/host_util.h"
#include "launcher/api/bios.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

std::string gba::Sha1Digest::hex() const { return dg_hex(bytes, sizeof bytes); }

gba::Sha1Digest gba::sha1(const void* data, size_t size) {
    Sha1Digest d{};
    dg_sha1(data, size, d.bytes);
    return d;
}

NdsDumps nds_dumps(const std::string& bios9_sha1, const std::string& bios7_sha1,
                   const std::string& firmware_sha1) {
    return {{{"biosnds9.rom", 4096, bios9_sha1},
             {"biosnds7.rom", 16384, bios7_sha1},
             {"firmware.bin", 262144, firmware_sha1}}};
}

namespace {
struct InstalledCheck {
    NdsDumps dumps = nds_dumps("", "", "");
    fs::path default_dir;
};
InstalledCheck& installed() {
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static InstalledCheck check;
    return check;
}
} // namespace

void nds_install_dumps(const NdsDumps& dumps, const fs::path& default_dir) {
    installed() = {dumps, default_dir};
}

fs::path bios_dir_from_setting(const std::string& setting) {
    fs::path p;
    if (setting.empty() || !path_from_utf8(setting, &p)) return {};
    std::error_code ec;
    if (fs::is_directory(p, ec)) return p;
    // A path that is not a folder is taken as a file inside one: "dumps/firmware.bin" gives
    // "dumps". A bare file name gives an empty path, which nds_bios_verify_with replaces with the
    // default folder.
    return p.parent_path();
}

fs::path firmware_state_path(const fs::path& settings_path, bool generated) {
    return settings_path.parent_path() /
           (generated ? "firmware-generated.bin" : "firmware-retail.bin");
}

// Returns 0 when the file cannot be opened, 1 when it matches, and 2 when its size, reading or
// hash is wrong.
int check_dump(const fs::path& folder, const NdsDump& dump) {
    std::ifstream in(folder / dump.file_name, std::ios::binary | std::ios::ate);
    if (!in) return 0;
    // The stream was opened at its end, so the position is the size. Comparing it first avoids
    // reading and hashing a file of the wrong length.
    std::streamoff size = in.tellg();
    if (size != dump.size) return 2;
    std::vector<char> data(static_cast<size_t>(dump.size), 0);
    in.seekg(0);
    if (!in.read(data.data(), dump.size)) return 2;
    // hex() gives lower-case text and the comparison is exact, so expected_sha1 must be lower-case
    // too.
    return gba::sha1(data.data(), data.size()).hex() == dump.expected_sha1 ? 1 : 2;
}

// Looks at names only and hashes nothing; a file whose status cannot be read counts as absent.
bool has_dump_files(const fs::path& folder, const NdsDumps& dumps) {
    for (const NdsDump& d : dumps) {
        std::error_code ec;
        if (!fs::is_regular_file(folder / d.file_name, ec)) return false;
    }
    return true;
}

static void say(VortiqLauncherCBiosVerify* out, const char* text) {
    // Text too long for the message is cut, and the result still ends in a NUL.
    std::snprintf(out->message, sizeof out->message, "%s", text);
}

void check_bios_folder(const fs::path& folder, const NdsDumps& dumps,
                       VortiqLauncherCBiosVerify* out) {
    std::memset(out, 0, sizeof *out);
    int missing = 0, bad = 0;
    try {
        for (const NdsDump& d : dumps) {
            int r = check_dump(folder, d);
            missing += r == 0;
            bad += r == 2;
        }
    } catch (...) { // memory for a dump, or a path that cannot be formed
        // ok and fatal are still 0 from the memset, whatever was counted before the exception.
        return say(out, "Could not read the selected BIOS folder.");
    }
    if (missing == 0 && bad == 0) {
        out->ok = 1;
        say(out, "Retail BIOS + firmware dumps verified (SHA-1 ok).");
    } else if (missing > 0) {
        std::snprintf(out->message, sizeof out->message,
                      "Folder must contain biosnds9.rom, biosnds7.rom and firmware.bin (%d "
                      "missing). Clear the selection to use FreeBIOS.",
                      missing);
    } else {
        out->fatal = 1;
        std::snprintf(out->message, sizeof out->message,
                      "%d dump(s) fail SHA-1 verification; the game will refuse to start. "
                      "Clear the selection to use FreeBIOS.",
                      bad);
    }
}

// The return value tells whether out was filled, not whether the dumps passed: it is 0 only for a
// null out.
int nds_bios_verify_with(const NdsDumps& dumps, const fs::path& default_dir, const char* setting,
                         VortiqLauncherCBiosVerify* out) {
    if (!out) return 0;
    std::memset(out, 0, sizeof *out);
    if (!setting || !*setting) {
        out->ok = 1;
        say(out, "Using built-in FreeBIOS + generated firmware (no dumps required).");
        return 1;
    }
    // bios_dir_from_setting returns an empty path for unreadable text as well as for a bare file
    // name. Converting here first keeps unreadable text from falling back to the default folder.
    fs::path named;
    if (!path_from_utf8(setting, &named)) {
        say(out, "Could not read the selected BIOS folder.");
        return 1;
    }
    // The same folder the game will be started with.
    fs::path folder = bios_dir_from_setting(setting);
    check_bios_folder(folder.empty() ? default_dir : folder, dumps, out);
    return 1;
}

int nds_bios_verify(const char* setting, VortiqLauncherCBiosVerify* out) {
    return nds_bios_verify_with(installed().dumps, installed().default_dir, setting, out);
}

// Six bytes at offset from the file, or false when fewer could be read.
static bool read_mac(const fs::path& file, std::streamoff offset, uint8_t mac[6]) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(mac), 6);
    // A short read may leave some bytes in mac, so callers must use it only on true.
    return in.gcount() == 6;
}

std::string console_mac_text(const fs::path& firmware_state_file, const fs::path& bios_dir,
                             bool generated) {
    uint8_t mac[6] = {};
    // The lowest bit of the first byte marks a group address in Ethernet, so a first byte of 0xFF
    // is refused while 0x00 passes.
    bool found = read_mac(firmware_state_file, 54, mac) && (mac[0] & 1) == 0;
    // The identity file is consulted only in generated mode and overwrites what the first read
    // left in mac.
    if (!found && generated) found = read_mac(bios_dir / "generated-identity.bin", 0, mac);
    if (!found)
        return "Console MAC: from the firmware dump, or created on the first no-dump launch.";
    // Six pairs and five colons take 17 characters plus the NUL.
    char text[32];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return std::string("Console MAC: ") + text +
           (generated ? " (generated identity)" : " (firmware profile)");
}
