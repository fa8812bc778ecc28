/*
 * Reads a switch from the environment and judges its text by the chosen spelling; the fallback
 * applies only to an unset variable, so one set to empty is still judged.
 */
#include <cstring>

#include "platform/env.h"

bool plat_flag_value(const char* value, PlatFlagSpelling spelling) {
    if (!value) return false;
    switch (spelling) {
    case PlatFlagSpelling::set: return true;
    case PlatFlagSpelling::leading_one: return value[0] == '1';
    // Looks at the first character only, so "01" is off here but on under not_zero.
    case PlatFlagSpelling::leading_not_zero: return value[0] && value[0] != '0';
    case PlatFlagSpelling::not_zero_false:
        // The comparison is exact, so "FALSE" counts as on. Falling through adds the empty and "0"
        // tests.
        if (std::strcmp(value, "false") == 0) return false;
        [[fallthrough]];
    case PlatFlagSpelling::not_zero: return value[0] && std::strcmp(value, "0") != 0;
    }
    return false;
}

bool plat_env_flag(const char* name, bool fallback, PlatFlagSpelling spelling) {
    std::string v;
    if (!plat_env_get(name, &v)) return fallback;
    return plat_flag_value(v.c_str(), spelling);
}
