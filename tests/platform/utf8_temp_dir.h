// A temporary folder named in UTF-8 with a non-ASCII part, reached only through the platform
// layer's path conversion, so every platform test also exercises non-ASCII paths.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/utf.h"

struct Utf8TempDir {
    std::string path;
    explicit Utf8TempDir(const char* tag) {
        std::string tmp;
        plat_temp_dir(&tmp);
        path = tmp + "/plat-" + tag + "-" + std::to_string(plat_process_id()) + "-\xc3\xa9 dir";
        std::filesystem::remove_all(plat_path(path));
        std::filesystem::create_directories(plat_path(path));
    }
    ~Utf8TempDir() {
        // A child's last handle can outlive it for a moment under Windows.
        std::error_code ec;
        for (int i = 0; i < 100 && (std::filesystem::remove_all(plat_path(path), ec), ec); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    size_t entries() const {
        size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(plat_path(path))) (void)e, ++n;
        return n;
    }
};

inline std::string read_utf8_file(const std::string& path) {
    std::ifstream in(plat_path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
