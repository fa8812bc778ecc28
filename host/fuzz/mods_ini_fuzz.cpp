// mods.ini reader on arbitrary text, and on the file through its bounded read: it must never
// crash, and after one pass through the writer (which leaves out values it cannot write)
// reading and writing again is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/host_settings.h"
#include "platform/process.h"

static std::string reread(const std::string& text) {
    ModState state;
    read_mod_state_text(state, text);
    return format_mod_state(state);
}

// The file itself through the bounded read, once per process in a folder of its own.
static void through_the_file(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("vtr-mods-ini-fuzz-" + std::to_string(plat_process_id()));
        std::filesystem::create_directories(p);
        return p;
    }();
    ModState state;
    state.settings_path = folder / "mods.ini";
    std::ofstream(state.settings_path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    load_mod_state(state);
    // Within the limit the file reads as its text does; past it, it is refused.
    const bool fits = size <= kModsIniLimit;
    if (state.settings_unreadable == fits) std::abort();
    if (fits &&
        format_mod_state(state) != reread(std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string once = reread(reread(std::string(reinterpret_cast<const char*>(data), size)));
    if (reread(once) != once) std::abort();
    through_the_file(data, size);
    return 0;
}
