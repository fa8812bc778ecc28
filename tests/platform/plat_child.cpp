// Writes its arguments, working folder and PLAT_CHILD_VALUE to standard output, one per line,
// each byte outside printable ASCII as \xNN, so the test can compare them exactly.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

static void put(const char* tag, const std::string& s) {
    std::printf("%s:", tag);
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f || c == '\\')
            std::printf("\\x%02x", c);
        else
            std::putchar(c);
    }
    std::putchar('\n');
}

static void report(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) put("arg", args[i]);
    put("cwd", plat_path_utf8(std::filesystem::current_path()));
    std::string v;
    put("env", plat_env_get("PLAT_CHILD_VALUE", &v) ? v : "<unset>");
    std::fflush(stdout);
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        std::string s;
        std::wstring w(argv[i]);
        plat_utf16_to_utf8(std::u16string(w.begin(), w.end()), &s);
        args.push_back(s);
    }
    report(args);
    return 7;
}
#else
int main(int argc, char** argv) {
    report(std::vector<std::string>(argv, argv + argc));
    return 7;
}
#endif
