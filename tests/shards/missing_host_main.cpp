// A game runtime that lacks runtime_tick_slow: it tries to load the bank named on its
// command line and says why it could not.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s bank\n", argv[0]);
        return 2;
    }
    void* bank = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
    if (!bank) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    std::printf("loaded\n");
    return 0;
}
