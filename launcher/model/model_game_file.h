// The chosen game file: its path, fingerprints and verdict, and the patched copy (ROM
// patch, MSU-1) the launch prepares from it.
#pragma once
#include <cstdint>

struct LauncherGameFile {
    // Game file
    uint8_t present;
    char path[512];
    char name[128];
    char size_text[48];
    int32_t verdict;
    uint8_t crc32_match;
    uint8_t sha256_match;
    uint8_t sha1_match;
    char sha256_hex[65];
    char sha1_hex[41];
    char crc32_hex[9];
    char match_name[128];
    char report[1024];
    uint8_t choice_fixed; // the host fixed the game file: other paths are ignored

    // ROM patch and MSU-1 (the patched copy the launch prepares)
    char patch_cache_path[512];
    char patch_output_sha1[41];
    char patch_status[256];
    uint8_t msu1_offer_pending;
    uint8_t msu1_offer_answered; // applied or declined: the offer does not come back
    char msu1_status[256];       // why the last MSU-1 patch attempt failed; empty when none
};
