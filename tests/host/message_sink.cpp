// The host's message boxes go to standard error in these tests, as the POSIX platform does,
// so a refusal never waits for a click under wine.
#include <cstdio>

#include "host/host_util.h"

namespace {
void to_stderr(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}
const bool installed = (host_set_message_box(to_stderr), true);
} // namespace
