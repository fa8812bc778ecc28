// mods.ini reader on arbitrary text: it must never crash, and after one pass through the
// writer (which leaves out values it cannot write) reading and writing again is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/host_settings.h"

static std::string reread(const std::string& text) {
    ModState state;
    read_mod_state_text(state, text);
    return format_mod_state(state);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string once = reread(reread(std::string(reinterpret_cast<const char*>(data), size)));
    if (reread(once) != once) std::abort();
    return 0;
}
