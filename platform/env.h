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
