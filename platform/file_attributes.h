// plat_file_attributes_*: what the OS says is at a path, without following a final link, as
// bits; plat_file_kind (fs.h) reads them. Windows reparse points (links, junctions, mount
// points) count as links. A test may put its own source in front of the OS, so the refusals
// built on links are tested where no link can be made (wine makes none).
#pragma once
#include <cstdint>
#include <string>

enum PlatFileAttribute : uint32_t {
    plat_attr_exists = 1,
    plat_attr_folder = 2,
    plat_attr_link = 4,   // symbolic link or reparse point
    plat_attr_device = 8, // anything but a file, folder or link
};

// The OS's answer; 0 for a path where nothing is.
uint32_t plat_file_attributes_os(const std::string& path);

// The answer plat_file_kind goes by: the installed source's, else the OS's.
uint32_t plat_file_attributes(const std::string& path);

// Installs a source (tests only; a null fn gives the OS back). It may call
// plat_file_attributes_os for the paths it leaves alone. Install it before the code under test
// runs and remove it after, on the same thread.
using PlatFileAttributesFn = uint32_t (*)(const std::string& path, void* context);
void plat_file_attributes_set_source(PlatFileAttributesFn fn, void* context);
