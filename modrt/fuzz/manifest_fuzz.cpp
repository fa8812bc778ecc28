// Feeds arbitrary bytes to the manifest reader and the state.toml reader; any crash, hang or
// sanitizer report is a bug, a refusal is not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modrt/runtime_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    VortiqMod::Package package;
    std::string error;
    bool ok = VortiqMod::parse_manifest(text, package, &error);
    // A refusal always says why; an accepted package keeps its own rules.
    if (!ok && error.empty()) __builtin_trap();
    if (ok && (!VortiqMod::valid_id(package.id) || package.features.empty())) __builtin_trap();

    VortiqMod::Runtime rt;
    if (ok) rt.catalog[package.id][package.version] = package;
    VortiqMod::read_state(rt, text);
    return 0;
}
