// A host provider over a real mod runtime in a temporary folder: a generated cartridge file,
// packages written as manifests into the catalog, and the table the Mods view would get.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/host_settings.h"
#include "host/mod_provider.h"
#include "launcher/api/mod_provider.h"

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes packages/<id>/<version>/manifest.toml with the package header, a target for this
    // fixture's cartridge, and body (feature, option and resource sections).
    void add_package(const std::string& id, const std::string& version, const std::string& body,
                     const std::string& name = "Test package");
    // Opens the mods folder (scan, saved state, validation) and fills the table.
    void open_mods();
    // A fresh folder, state and runtime, opened: one per row of a table.
    void reopen();
    std::string file(const std::string& relative, const std::string& content);
    std::string read(const std::filesystem::path& path) const;

    std::filesystem::path dir;
    std::filesystem::path mods_root;
    std::string rom_path;
    std::string rom_sha256;
    ModState state;
    VortiqLauncherCModProvider table{};
};

std::string utf8_of(const std::filesystem::path& p);
