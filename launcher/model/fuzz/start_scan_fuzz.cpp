// Scans a states folder whose one replay file holds the input, so every byte reaches the
// replay reader's header, size and chunk checks. The folder is made once per process and
// removed when it ends.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/model/model.h"
#include "platform/process.h"

namespace fs = std::filesystem;

static const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d =
            fs::temp_directory_path() / ("vtr-start-fuzz-" + std::to_string(plat_process_id()));
        fs::create_directories(d / "replays");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder(), ec);
        });
        return d;
    }();
    return dir;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::path file = folder() / "replays" / "FUZZ-boot-20240102-030405Z.psxrpl";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LauncherStartEntry entries[2];
    StartScanInfo info;
    std::string states = folder().string();
    int n = psx_start_scan(states.c_str(), states.c_str(), entries, 2, &info);
    if (n < 0 || n > 1) __builtin_trap();
    if (n == 1 && (entries[0].kind != 2 || entries[0].label[0] == '\0')) __builtin_trap();
    return 0;
}
