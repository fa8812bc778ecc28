#include "platform/dialog_driver.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/env.h"
#include "platform/fs.h"

extern char** environ;

namespace {
// The desktop portal is reached over the session bus; a session without its service file has
// no portal to answer.
bool portal_present() {
    std::string bus;
    if (!plat_env_get("DBUS_SESSION_BUS_ADDRESS", &bus) || bus.empty()) return false;
    return plat_file_kind("/usr/share/dbus-1/services/org.freedesktop.portal.Desktop.service") ==
           PlatFileKind::file;
}

// A program the process could start by its bare name, as the zenity check starts it.
bool on_path(const char* name) {
    std::string path;
    if (!plat_env_get("PATH", &path)) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const PlatFileKind kind = plat_file_kind(dir + "/" + name);
        if (kind == PlatFileKind::file || kind == PlatFileKind::link) return true;
        if (end == path.size()) return false;
        start = end + 1;
    }
}

// zenity can be on the path and still not run (no display, a broken install): only starting
// it tells.
bool zenity_runs() {
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_adddup2(&actions, null_fd, fd);
    char program[] = "zenity";
    char version[] = "--version";
    char* argv[] = {program, version, nullptr};
    pid_t child = 0;
    const int rc = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(null_fd);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

bool plat_dialog_driver_at_once(PlatDialogDriver* out) {
    if (portal_present()) return *out = PlatDialogDriver::portal, true;
    if (!on_path("zenity")) return *out = PlatDialogDriver::none, true;
    return false;
}

PlatDialogDriver plat_dialog_driver() {
    PlatDialogDriver d = PlatDialogDriver::none;
    if (plat_dialog_driver_at_once(&d)) return d;
    return zenity_runs() ? PlatDialogDriver::zenity : PlatDialogDriver::none;
}
