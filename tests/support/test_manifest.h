// Package manifests for the tests: the package's head with its one target (the CZQE game),
// and the feature "main" most packages carry; a test appends its own sections after them.
#pragma once
#include <string>

// An empty author is left out; an empty name is "Package <id>".
inline std::string test_manifest_head(const std::string& id, const std::string& version,
                                      const std::string& rom_sha256, const std::string& author = "",
                                      const std::string& name = "") {
    std::string text = "format_version = 1\nid = \"" + id + "\"\nversion = \"" + version +
                       "\"\nname = \"" + (name.empty() ? "Package " + id : name) + "\"\n";
    if (!author.empty()) text += "author = \"" + author + "\"\n";
    return text + "\n[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" + rom_sha256 + "\"\n";
}

// The feature "main"; default_enabled is left out when null.
inline std::string test_manifest_main_feature(const char* default_enabled = nullptr) {
    std::string text = "\n[[feature]]\nid = \"main\"\nname = \"Main\"\n";
    if (default_enabled) text += std::string("default_enabled = ") + default_enabled + "\n";
    return text;
}
