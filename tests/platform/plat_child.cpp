// Writes its arguments, working folder and PLAT_CHILD_VALUE to standard output, one per line,
// each byte outside printable ASCII as \xNN, so the test can compare them exactly.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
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

// "--sleep": never ends by itself. "--quiet-run": writes to standard error, drains standard
// input and reports only how many bytes came in, then ends with 3.
static bool special(const std::vector<std::string>& args, int* code) {
    if (args.size() < 2) return false;
    if (args[1] == "--sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(120));
        *code = 0;
        return true;
    }
    if (args[1] != "--quiet-run") return false;
    std::fputs("to standard error\n", stderr);
    size_t n = 0;
    while (std::fgetc(stdin) != EOF) ++n;
    std::printf("stdin:%zu\n", n);
    std::fflush(stdout);
    *code = 3;
    return true;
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
    int code = 0;
    if (special(args, &code)) return code;
    report(args);
    return 7;
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    int code = 0;
    if (special(args, &code)) return code;
    report(args);
    return 7;
}
#endif
