// Reading a whole file needs nothing of the OS beyond the C++ library, so one file serves both.
#include "platform/fs.h"

#include <algorithm>
#include <fstream>

bool plat_file_read_all(const std::filesystem::path& path, std::string* text, size_t limit,
                        bool* cut) {
    // Only a plain file (through links): a folder opens as a stream on some systems, and a FIFO
    // or a device would hold the reader until someone writes to it.
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() != std::filesystem::file_type::regular)
        return false;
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

bool plat_file_read_within(const std::filesystem::path& path, std::string* text, size_t limit) {
    bool cut = false;
    std::string out;
    if (!plat_file_read_all(path, &out, limit, &cut) || cut) return false;
    *text = std::move(out);
    return true;
}
