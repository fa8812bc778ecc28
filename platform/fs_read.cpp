// Reading a whole file needs nothing of the OS beyond the C++ library, so one file serves both.
#include "platform/fs.h"

#include <fstream>

bool plat_file_read_all(const std::filesystem::path& path, std::string* text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false; // some systems open a folder as a stream
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string out;
    char piece[65536];
    try {
        do {
            in.read(piece, sizeof piece);
            out.append(piece, size_t(in.gcount()));
        } while (in);
    } catch (const std::exception&) {
        return false;
    }
    if (in.bad() || !in.eof()) return false;
    *text = std::move(out);
    return true;
}
