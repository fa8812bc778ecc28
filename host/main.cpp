#include "host/host_start.h"
#include "launcher/api/launch_options.h"
#include "platform/console.h"

// The launch switches are the only arguments read ("--no-launcher" or "--skip-launcher" start the
// game straight away, "--launcher" shows the window whatever the settings say); argv[0] only
// stands in when the program's own path is unknown.
int main(int argc, char** argv) {
    plat_console_attach_parent(); // a windowed program: its lines go to the terminal it ran from
    const int cli = vortiq_launcher_parse_cli_args(&argc, argv);
    return host_main(launcher_dir_of_program(argc > 0 ? argv[0] : nullptr), host_builtin_digests(),
                     cli);
}
