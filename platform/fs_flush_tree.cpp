// The walk of plat_file_flush_tree needs only the C++ library; the flushes are the OS file's.
#include "platform/fs.h"

#include "platform/utf.h"

namespace fs = std::filesystem;

static bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

bool plat_file_flush_tree(const fs::path& folder, std::string* why) {
    std::vector<std::string> files, folders;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        const std::string path = plat_path_utf8(it->path());
        if (fs::is_directory(status))
            folders.push_back(path);
        else if (fs::is_regular_file(status))
            files.push_back(path);
        else
            return fail(why, "cannot flush " + path + ": not a file or folder");
    }
    if (ec) return fail(why, "cannot list " + plat_path_utf8(folder) + ": " + ec.message());
    // A folder is listed before what it holds; reversed, each one follows its contents.
    std::vector<std::string> order(folders.rbegin(), folders.rend());
    order.push_back(plat_path_utf8(folder));
    return plat_file_flush_all(files, order, why);
}
