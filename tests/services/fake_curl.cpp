// Stands in for curl in the cover tests. It writes its arguments to FAKE_CURL_DIR/args.txt,
// one per line, and does what FAKE_CURL_DIR/mode.txt says: "200 <file>" copies the file to the
// -o destination and prints 200; "404" prints 404; "sleep" never ends; "junk" prints 20000;
// "fail" prints 000 and ends with 7.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/utf.h"

static int run(const std::vector<std::string>& args) {
    std::string dir;
    if (!plat_env_get("FAKE_CURL_DIR", &dir)) return 9;
    {
        std::ofstream log(plat_path(dir + "/args.txt"), std::ios::binary);
        for (size_t i = 1; i < args.size(); ++i) log << args[i] << "\n";
    }
    std::ifstream mode_in(plat_path(dir + "/mode.txt"), std::ios::binary);
    std::string mode, source;
    mode_in >> mode;
    std::getline(mode_in >> std::ws, source);
    std::string dest;
    for (size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "-o") dest = args[i + 1];
    if (mode == "sleep") std::this_thread::sleep_for(std::chrono::seconds(120));
    if (mode == "200") {
        std::ifstream in(plat_path(source), std::ios::binary);
        std::ofstream out(plat_path(dest), std::ios::binary);
        out << in.rdbuf();
    }
    if (mode == "junk") mode = "20000";
    if (mode == "fail") {
        std::fputs("000", stdout);
        return 7;
    }
    std::fputs(mode.c_str(), stdout);
    return 0;
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        std::string s;
        std::wstring w(argv[i]);
        plat_utf16_to_utf8(std::u16string(w.begin(), w.end()), &s);
        args.push_back(s);
    }
    return run(args);
}
#else
int main(int argc, char** argv) { return run(std::vector<std::string>(argv, argv + argc)); }
#endif
