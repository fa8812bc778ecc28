// Every binding store's reader on arbitrary bytes, through the file it reads: the input.ini
// engine with each console's layout, the PSX, N64, NES and Genesis files, a keyboard profile and
// the SNES pads' lines of config.ini, and config.ini through the key writer. Each store then
// writes once, so the writers run over whatever the readers kept. Nothing may crash, leak or
// read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "launcher/input/genesis_binds.h"
#include "launcher/input/ini_kv_write.h"
#include "launcher/input/kb_profiles.h"
#include "launcher/input/n64_binds.h"
#include "launcher/input/nes_binds.h"
#include "launcher/input/pad_layouts.h"
#include "launcher/input/psx_binds.h"
#include "launcher/input/snes_pad_text.h"
#include "platform/process.h"

namespace {

// One folder per process, removed at exit.
struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vtr-binding-fuzz-" + std::to_string(plat_process_id()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& folder() {
    static const Folder f;
    static const std::string dir = f.path.string();
    return dir;
}

std::string place(const char* name, const uint8_t* data, size_t size) {
    const std::string path = folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

int32_t codes[2][4];
constexpr const char* kIds[2] = {"up", "fire"};
int32_t get(const VuiKbpAdapter*, const char*, int p, int i, int s) { return codes[p][i * 2 + s]; }
int32_t def(const VuiKbpAdapter*, int, int, int) { return 0; }
void apply(const VuiKbpAdapter*, const char*, int p, const int32_t* c) {
    for (int k = 0; k < 4; ++k) codes[p][k] = c[k];
}
const VuiKbpAdapter kAdapter = {"snes",  nullptr, nullptr, nullptr, 2,     2,
                                2,       kIds,    get,     def,     apply, nullptr,
                                nullptr, nullptr, nullptr, nullptr};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto* layout :
         {&kPsxPadLayout, &kSnesPadLayout, &kN64PadLayout, &kVuiGbaPadLayout}) {
        const std::string path = place("input.ini", data, size);
        vui_pad_binds_init(layout, path.c_str());
        char text[48], guid[40], name[64];
        for (int i = 0;
             vui_pad_binds_known_at(layout, path.c_str(), i, guid, sizeof guid, name, sizeof name);
             ++i)
            vui_pad_binds_label(layout, path.c_str(), guid, i, text, sizeof text);
        vui_pad_binds_set(layout, path.c_str(), "0300fuzz", 1, 2, 3, -1);
        vui_pad_binds_init(layout, path.c_str());
    }
    std::string path = place("keybinds.ini", data, size);
    vui_psx_binds_init(path.c_str());
    vui_psx_binds_set_slot(path.c_str(), 0, 0, 1, 4);
    vui_psx_binds_check_saved(path.c_str());
    vui_psx_binds_load_profile(path.c_str(), 4, path.c_str());

    path = place("input.cfg", data, size);
    vui_n64_binds_init(path.c_str());
    vui_n64_binds_set(path.c_str(), 1, 0, 1, kN64Button, 3);

    path = place("nes.ini", data, size);
    vui_nes_binds_init(path.c_str());
    vui_nes_binds_set(path.c_str(), 3, 7, 4);

    path = place("settings.ini", data, size);
    vui_genesis_binds_init(path.c_str());
    vui_genesis_binds_set_pad(path.c_str(), 5, 11, 2, 1, -1);

    path = place("profile.ini", data, size);
    vui_kbp_load_file(&kAdapter, nullptr, 1, path.c_str());

    // The SNES pads: every player's order and a pad's keys, then an order written back.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SnesOrderText order[kSnesOrderButtons];
    for (int p = 0; p < 8; ++p) snes_order_from_text(text, p, order);
    char value[768];
    for (const char* key : {"Controls", "Deadzone", "Name", "NameCustom"})
        snes_pad_value_from_text(text, "03000000fuzz", key, value, sizeof value);
    snes_pad_value_from_text(text, "03000000fuzz", "Name", value, 4);
    std::string joined;
    for (const SnesOrderText& item : order) joined += std::string(item) + ", ";
    launcher_ini_kv_edit(text, "GamepadMap", "ControlsP8", joined.c_str());

    // config.ini through the bounded read of the key writer, with a key whose name holds "#".
    path = place("config.ini", data, size);
    launcher_ini_kv_write(path.c_str(), "KeyMap", "Fullscreen", "Ctrl+#");
    return 0;
}
