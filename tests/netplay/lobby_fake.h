// The lobby room's extra answers on top of the recording fake table: spectator seats, seat
// moves and swaps, the room's mod plan and the automatch offer, each call recorded in the
// fake's call list like every other member.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/netplay/fake_netplay_table.h"

namespace netplay_test {

// The answers behind the table members that install_lobby_extras fills in. A test sets a field and
// the matching member returns it. The defaults describe a room without spectators, swap request,
// mod plan or offer, in which guest cards are allowed.
struct LobbyExtras {
    int32_t spectators_enabled = 0, spectator_count = 0, spectator_base = 0;
    int32_t move_member_result = 0, move_to_seat_result = 0, request_swap_result = 0;
    int32_t host_may_spectate = 0, guest_cards_allowed = 1;
    // swap_request gates swap_name and swap_seat: while it is 0 the table reports no request and
    // hands out neither.
    int32_t swap_request = 0, swap_seat = -1, swap_status = 0;
    std::string swap_name;
    std::vector<VortiqLauncherCNetplayModPlanEntry> plan;
    int32_t download_percent = -1, downloads_supported = 0, automatch_join_result = 0;
    // Gates offer in the same way, so a filled offer stays hidden until this is set.
    int32_t has_offer = 0;
    VortiqLauncherCNetplayMatchOffer offer{};
    std::vector<std::string> args; // "name:arg,arg" of the calls that carry numbers
};

// Holds the one pointer that the table's functions read. It is null until install_lobby_extras
// runs, and a later install replaces it for all fake tables at once.
inline LobbyExtras*& lobby_extras() {
    static LobbyExtras* x = nullptr;
    return x;
}

// The shared first step of the members below: it records the name in the fake's calls, adds
// "name:args" when there are arguments, and returns the extras to answer from. X(u, "kick", "2")
// adds "kick" to calls and "kick:2" to args. u must point to the FakeNetplay, and the extras must
// be installed, since the pointer is dereferenced.
inline LobbyExtras& X(void* u, const char* name, const std::string& args = "") {
    static_cast<FakeNetplay*>(u)->calls.emplace_back(name);
    if (!args.empty()) lobby_extras()->args.push_back(std::string(name) + ":" + args);
    return *lobby_extras();
}

// Points the table's lobby members at x (which must outlive the table's use).
inline void install_lobby_extras(FakeNetplay& f, LobbyExtras& x) {
    // The lambdas below capture nothing, because the table holds plain function pointers. They
    // find x through this shared pointer instead.
    lobby_extras() = &x;
    VortiqLauncherCNetplayCallbacks& t = f.table;
    t.spectators_enabled = [](void* u) { return X(u, "spectators_enabled").spectators_enabled; };
    t.spectator_count = [](void* u) { return X(u, "spectator_count").spectator_count; };
    t.spectator_seat_base = [](void* u, int32_t) {
        return X(u, "spectator_seat_base").spectator_base;
    };
    t.move_member = [](void* u, int32_t a, int32_t b) {
        return X(u, "move_member", std::to_string(a) + "," + std::to_string(b)).move_member_result;
    };
    t.move_to_seat = [](void* u, int32_t g) {
        return X(u, "move_to_seat", std::to_string(g)).move_to_seat_result;
    };
    t.request_swap = [](void* u, int32_t g) {
        return X(u, "request_swap", std::to_string(g)).request_swap_result;
    };
    t.host_may_spectate = [](void* u) { return X(u, "host_may_spectate").host_may_spectate; };
    t.guest_memory_cards_allowed = [](void* u) {
        return X(u, "guest_memory_cards_allowed").guest_cards_allowed;
    };
    // Records the call and changes no answer. The same holds for set_guest_memory_cards_allowed,
    // so guest_cards_allowed keeps its value until the test changes it.
    t.set_guest_memory_card = [](void* u, int32_t has, int32_t offer) {
        X(u, "set_guest_memory_card", std::to_string(has) + "," + std::to_string(offer));
    };
    t.set_guest_memory_cards_allowed = [](void* u, int32_t on) {
        X(u, "set_guest_memory_cards_allowed", std::to_string(on));
    };
    t.swap_request_get = [](void* u, char* name, int32_t cap, int32_t* seat) {
        LobbyExtras& e = X(u, "swap_request_get");
        // Without a request, name and seat are left untouched.
        if (!e.swap_request) return 0;
        std::snprintf(name, static_cast<size_t>(cap), "%s", e.swap_name.c_str());
        *seat = e.swap_seat;
        return 1;
    };
    // Any answer, yes or no, uses up the request, so the next swap_request_get returns 0.
    t.answer_swap = [](void* u, int32_t a) {
        X(u, "answer_swap", std::to_string(a)).swap_request = 0;
    };
    t.swap_status = [](void* u) { return X(u, "swap_status").swap_status; };
    t.clear_swap_status = [](void* u) { X(u, "clear_swap_status").swap_status = 0; };
    t.kick = [](void* u, int32_t g) { X(u, "kick", std::to_string(g)); };
    t.mod_plan_count = [](void* u) {
        return static_cast<int32_t>(X(u, "mod_plan_count").plan.size());
    };
    t.mod_plan_get = [](void* u, int32_t i, VortiqLauncherCNetplayModPlanEntry* out) {
        LobbyExtras& e = X(u, "mod_plan_get");
        // An index outside the plan returns 0 and leaves out unwritten. The negative test comes
        // before the cast to an unsigned size.
        if (i < 0 || static_cast<size_t>(i) >= e.plan.size()) return 0;
        *out = e.plan[static_cast<size_t>(i)];
        return 1;
    };
    t.download_percent = [](void* u) { return X(u, "download_percent").download_percent; };
    t.downloads_supported = [](void* u) { return X(u, "downloads_supported").downloads_supported; };
    // The "q=" keeps the argument text from being empty, so joining with an empty id is still
    // recorded, as "automatch_join:q=".
    t.automatch_join = [](void* u, const char* id) {
        return X(u, "automatch_join", std::string("q=") + id).automatch_join_result;
    };
    t.automatch_offer_get = [](void* u, VortiqLauncherCNetplayMatchOffer* out) {
        LobbyExtras& e = X(u, "automatch_offer_get");
        if (!e.has_offer) return 0;
        *out = e.offer;
        return 1;
    };
}

// Builds one row of a mod plan. Fields not set here stay zero, and snprintf cuts a text that is
// too long for its array. needing is the comma-separated list of features that lack files.
inline VortiqLauncherCNetplayModPlanEntry plan_entry(const char* package, const char* title,
                                                     int installed, const char* needing) {
    VortiqLauncherCNetplayModPlanEntry e{};
    std::snprintf(e.package_id, sizeof e.package_id, "%s", package);
    std::snprintf(e.title, sizeof e.title, "%s", title);
    std::snprintf(e.version, sizeof e.version, "%s", "1.0");
    std::snprintf(e.features_need_files, sizeof e.features_need_files, "%s", needing);
    e.installed = installed;
    return e;
}

} // namespace netplay_test
