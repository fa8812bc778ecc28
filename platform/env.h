// plat_env_*: environment variables, UTF-8 on both targets.
#pragma once
#include <string>

// True and *value written when the variable is set (possibly empty).
bool plat_env_get(const char* name, std::string* value);
// A null value removes the variable. Returns false when the system refuses.
bool plat_env_set(const char* name, const char* value);

// A variable's state before a change, so it can be put back exactly.
struct PlatEnvSaved {
    std::string name;
    bool was_set = false;
    std::string value;
};
PlatEnvSaved plat_env_save(const char* name);
void plat_env_restore(const PlatEnvSaved& saved);

// On/off switches. Unset, a switch answers fallback; set, its value answers by the spelling
// that switch has always accepted, since scripts and test hosts set them so:
enum class PlatFlagSpelling {
    not_zero,         // on unless empty or "0"
    not_zero_false,   // on unless empty, "0" or "false"
    leading_not_zero, // on unless empty or starting with '0'
    leading_one,      // on only when it starts with '1'
    set,              // on when set at all, even empty
};
// The answer of a value (null: the switch is unset, so false).
bool plat_flag_value(const char* value, PlatFlagSpelling spelling);
bool plat_env_flag(const char* name, bool fallback,
                   PlatFlagSpelling spelling = PlatFlagSpelling::not_zero);
