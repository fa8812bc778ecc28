// The seat the local player holds in the current room, for the dashboard's player card.
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_rules.h"

namespace {
// A member without a seat number counts as sitting at its place in the member list.
int seat_of(const VortiqLauncherCNetplayMember& mem, int index) {
    return mem.seat < 0 ? index : mem.seat;
}
} // namespace

// Looks for the member flagged local first and matches by name only if there is none. Returning 0
// can mean seat 0 or that nothing was found.
int np_guess_local_seat(const LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np || !np->member_count || !np->member_get) return 0;
    void* u = np->user_data;
    const int32_t n = np->member_count(u);
    for (int32_t i = 0; i < n; ++i) {
        VortiqLauncherCNetplayMember mem{};
        if (np->member_get(u, i, &mem) && mem.local) return seat_of(mem, i);
    }
    const char* name = m->settings.netplay_name;
    if (!*name) name = np->default_player_name ? np_text(np->default_player_name(u)) : "";
    if (!*name) return 0;
    // The name may be a callback's own string, so it is copied before further callbacks run.
    const std::string wanted = name;
    for (int32_t i = 0; i < n; ++i) {
        VortiqLauncherCNetplayMember mem{};
        if (!np->member_get(u, i, &mem)) continue;
        mem.name[sizeof mem.name - 1] = '\0';
        if (mem.name[0] && wanted == mem.name) return seat_of(mem, i);
    }
    return 0;
}
