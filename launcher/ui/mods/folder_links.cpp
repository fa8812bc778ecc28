// Folder links for the system's URL opener. The Windows build reads drive letters and network
// paths with backslashes; elsewhere a backslash is an ordinary name character and is encoded.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "launcher/ui/mods/mods.h"
#include "platform/utf.h"

namespace {
#ifdef _WIN32
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

// On Windows both slashes separate; elsewhere the constant is false and the backslash test drops
// out.
bool sep(char c) { return c == '/' || (kWindowsPaths && c == '\\'); }

// These bytes go into the URL unchanged. The ranges are spelled out so that the C locale cannot
// widen them.
bool plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}
} // namespace

std::string launcher_directory_path_url(const std::string& path) {
    // Tested on the raw path, because normalising may fold the two leading slashes that mark a
    // network path into one.
    bool network = path.size() >= 2 && sep(path[0]) && sep(path[1]);
    std::string text = plat_path_utf8(plat_path(path).lexically_normal());
    if (kWindowsPaths)
        for (char& c : text)
            if (c == '\\') c = '/';
    if (network) {
        if (text.rfind("//", 0) == 0) {
        } else if (!text.empty() && text[0] == '/') {
            text.insert(0, "/");
        } else {
            text.insert(0, "//");
        }
    }
    std::string url = text.rfind("//", 0) == 0            ? "file:"
                      : (!text.empty() && text[0] == '/') ? "file://"
                                                          : "file:///";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, or bytes above 127 could turn negative and print as more than two hex digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A colon stays literal only in a drive prefix such as "C:/"; in a name like "a:b" it
        // becomes %3A.
        if (plain(c) || (c == ':' && i == 1 && text.size() > 2 && text[2] == '/')) {
            url += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            url += hex;
        }
    }
    return url;
}

bool launcher_directory_url(const char* path, std::string* url, std::string* error) {
    url->clear();
    error->clear();
    if (!path || !*path) {
        *error = "No folder selected.";
        return false;
    }
    try {
        std::filesystem::path p;
        if (!plat_path_checked(path, &p)) {
            *error = "Invalid folder path: the path is not valid UTF-8";
            return false;
        }
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(p, ec);
        if (ec) {
            *error = ec.message();
            return false;
        }
        std::filesystem::file_status st = std::filesystem::status(absolute, ec);
        // A missing path may also set the error code. It is let through here so that the directory
        // test below gives the plainer message.
        if (ec && st.type() != std::filesystem::file_type::not_found) {
            *error = ec.message();
            return false;
        }
        if (!std::filesystem::is_directory(st)) {
            *error = "The selected folder does not exist.";
            return false;
        }
        *url = launcher_directory_path_url(plat_path_utf8(absolute));
        return true;
    } catch (const std::exception& e) {
        url->clear();
        *error = std::string("Invalid folder path: ") + e.what();
        return false;
    }
}
