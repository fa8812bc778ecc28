/*
 * Remembers one variable's value, or that it was unset, so restoring can set it again or remove
 * it.
 */
#include "platform/env.h"

PlatEnvSaved plat_env_save(const char* name) {
    PlatEnvSaved saved;
    saved.name = name;
    saved.was_set = plat_env_get(name, &saved.value);
    return saved;
}

void plat_env_restore(const PlatEnvSaved& saved) {
    plat_env_set(saved.name.c_str(), saved.was_set ? saved.value.c_str() : nullptr);
}
