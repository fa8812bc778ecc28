// Reading a whole file needs nothing of the OS beyond the C++ library, so one file serves both.
#include "platform/fs.h"

#include <algorithm>
#include <fstream>

bool plat_file_read_all(const std::filesystem::path& path, std::string* text, size_t limit,
                        bool* cut) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false; // some systems open a folder as a stream
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string out;
    char piece[65536];
    bool more = false;
    try {
        while (out.size() < limit) {
            in.read(piece, std::streamsize(std::min(sizeof piece, limit - out.size())));
            out.append(piece, size_t(in.gcount()));
            if (!in) break;
        }
        if (in) more = in.peek() != std::ifstream::traits_type::eof();
    } catch (const std::exception&) {
        return false;
    }
    if (in.bad() || (!in && !in.eof())) return false;
    *text = std::move(out);
    if (cut) *cut = more;
    return true;
}
