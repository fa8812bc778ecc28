#include "host/host_start.h"

// No command-line argument is read; argv[0] only stands in when the program's own path is unknown.
int main(int argc, char** argv) {
    return host_main(launcher_dir_of_program(argc > 0 ? argv[0] : nullptr), host_builtin_digests());
}
