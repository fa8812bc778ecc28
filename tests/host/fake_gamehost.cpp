// A stand-in game runtime for the launch tests: it prints what it was started with (arguments,
// working folder, NDS_3D_RENDERER) to its standard output, which the launcher sends to the log.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    std::printf("cwd=%s\n", std::filesystem::current_path().string().c_str());
    const char* renderer = std::getenv("NDS_3D_RENDERER");
    std::printf("renderer=%s\n", renderer ? renderer : "(unset)");
    for (int i = 1; i < argc; ++i) std::printf("arg=%s\n", argv[i]);
    return 0;
}
