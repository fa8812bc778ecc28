/*
 * Keeps the one netplay state record of the process and writes its status line. The record is a
 * function-local static, built on first use in LAN browse mode, and everything reaches it through
 * np_state(). A reset refills it in place, so references stay valid, but carries the lent services
 * over.
 */
#include "launcher/ui/netplay/netplay_state.h"

#include <cstdio>

#include "platform/text_copy.h"

namespace {
NetplayState fresh() {
    NetplayState s{};
    s.browse_mode = kBrowseLan;
    return s;
}
NetplayState& slot() {
    static NetplayState s = fresh();
    return s;
}
} // namespace

NetplayState& np_state() { return slot(); }

void np_reset_state() {
    const NetplayServices services = slot().services;
    slot() = fresh();
    slot().services = services;
}

void np_frame_begin() { ++np_state().frame; }

void np_set_status(const char* text) { plat_text_copy(np_state().status, text); }

void np_set_status_text(const char* format, const char* arg) {
    char line[kNetplayStatusSize];
    std::snprintf(line, sizeof line, format, arg ? arg : "");
    np_set_status(line);
}

void np_wipe_secret(char* buffer, size_t size) {
    // The volatile pointer makes each write count; plain writes to a buffer that is never read
    // again could be dropped.
    volatile char* p = buffer;
    for (size_t i = 0; p && i < size; ++i) p[i] = 0;
}
