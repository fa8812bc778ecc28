// A fresh folder under the system temporary folder, removed with everything in it.
#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process.h"

class TempDir {
public:
    TempDir() {
        // One counter serves the whole process, so two folders alive at once differ: the first
        // name ends in -1, the next in -2.
        static std::atomic<unsigned> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("vtr-host-" + std::to_string(plat_process_id()) + "-" + std::to_string(++counter));
        // Process ids come round again, so a folder left behind by an earlier run may already bear
        // this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code a failed removal stays silent; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& p, const std::string& data) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
