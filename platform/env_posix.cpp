/*
 * Reads and changes the process environment through getenv, setenv and unsetenv; a null value
 * removes the variable.
 */
#include "platform/env.h"

#include <cstdlib>

bool plat_env_get(const char* name, std::string* value) {
    const char* v = std::getenv(name);
    if (!v) return false;
    *value = v;
    return true;
}

bool plat_env_set(const char* name, const char* value) {
    return (value ? setenv(name, value, 1) : unsetenv(name)) == 0;
}
