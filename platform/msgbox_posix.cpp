#include "platform/msgbox.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Runs the dialog program found on PATH and waits for the player's answer; false when it could
// not start or said it could not show the box.
bool run_dialog(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // zenity answers 0 for OK and 1 for a closed box; anything else means no box was shown.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

// The line on standard error always stays (logs, terminals); with a desktop the box is shown by
// zenity, else kdialog, as the desktop file pickers are.
void plat_message_box(const std::string& title, const std::string& text, PlatMessageIcon icon) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    if (!has_display()) return;
    static const char* const kZenity[] = {"--info", "--warning", "--error"};
    static const char* const kKdialog[] = {"--msgbox", "--sorry", "--error"};
    const int i = static_cast<int>(icon);
    if (run_dialog({"zenity", kZenity[i], "--no-markup", "--title", title, "--text", text})) return;
    run_dialog({"kdialog", "--title", title, kKdialog[i], text});
}
