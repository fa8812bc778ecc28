#include "host/host_start.h"
#include "platform/console.h"

// No command-line argument is read; argv[0] only stands in when the program's own path is unknown.
int main(int argc, char** argv) {
    plat_console_attach_parent(); // a windowed program: its lines go to the terminal it ran from
    return host_main(launcher_dir_of_program(argc > 0 ? argv[0] : nullptr), host_builtin_digests());
}
