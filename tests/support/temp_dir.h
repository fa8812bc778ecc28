// A fresh folder under the system temporary folder, removed with everything in it, and the
// file helpers tests use on it.
#pragma once
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/process.h"

class TempDir {
public:
    explicit TempDir(const char* tag = "test") {
        static std::atomic<unsigned> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("vtr-" + std::string(tag) + "-" + std::to_string(plat_process_id()) + "-" +
                 std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Creates the parent folders; a failed write throws, so a fixture never silently goes missing.
inline void write_file(const std::filesystem::path& p, std::string_view data) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// The file's text with line ends as "\n" (a Windows program ends its lines with CR LF).
inline std::string read_text_lf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::erase(text, '\r');
    return text;
}

// The whole file; empty when it cannot be opened.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where a test writes its screenshots: VTR_SHOT_DIR keeps them for a person to look at,
// otherwise the test's own scratch folder.
inline std::filesystem::path shot_folder(const std::filesystem::path& scratch) {
    const char* keep = std::getenv("VTR_SHOT_DIR");
    return (keep && *keep) ? std::filesystem::path(keep) : scratch;
}
