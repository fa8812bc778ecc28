// The lobby room, its seat rows and modals, the Lobby Mods and Mod files needed modals and the
// automatch modals in a headless Dear ImGui context over the host matrix (the DS host without
// a table, every member, each member removed), as host and as guest, with spectators, a
// DEV-Uded room, a swap request, a room mod plan and an automatch offer: nothing crashes, no
// removed member is reached, no Begin, push or disabled block is left open and the DS host's
// table is never called.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>

#include "launcher/theme/theme.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "tests/mods/fake_mod_provider.h"
#include "tests/netplay/lobby_fake.h"
#include "tests/netplay/netplay_fixture.h"
#include "tests/support/headless_imgui.h"

namespace {
using netplay_test::FakeNetplay;
using netplay_test::LobbyExtras;
using netplay_test::NetplayHost;

template <typename Draw>
void frame(HeadlessImgui& ui, const std::string& what, float width, Draw draw) {
    ui.begin_frame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, 780));
    ImGui::Begin("##lobby_test", nullptr, ImGuiWindowFlags_NoTitleBar);
    const ImguiStacks before = imgui_stacks();
    draw();
    EXPECT_TRUE(before == imgui_stacks()) << what;
    ImGui::End();
    ui.end_frame();
}

void fill_room(FakeNetplay& f, LobbyExtras& x, bool host) {
    f.in_room = 1;
    f.local_is_host = host;
    f.room_size = 4;
    f.room_kinds = 1;
    f.add_member("me %s", 0, 0, true);
    f.members.back().host = host;
    f.add_member("peer %n", 1, 70, false);
    f.members.back().host = !host;
    f.members.back().mod_status_known = 1;
    f.members.back().missing_files = 1;
    std::snprintf(f.members.back().needed_files, 248, "%s", "vantaris.extras/fog;x/y");
    f.add_member("watcher", 9, 30, false);
    f.members.back().spectator = 1;
    VortiqLauncherCNetplayChatLine line{};
    std::snprintf(line.sender, 64, "%s", "peer %s");
    std::snprintf(line.text, 256, "%s", "hi %s");
    line.sequence = 1;
    f.chat.push_back(line);
    f.match_ready = 0;
    x.spectators_enabled = 1;
    x.spectator_count = 2;
    x.spectator_base = 8;
    x.swap_request = 1;
    x.swap_name = "asker %s";
    x.swap_seat = 1;
    x.swap_status = -1;
    x.plan = {netplay_test::plan_entry("vantaris.extras", "Extras %s", 1, "fog,,controls"),
              netplay_test::plan_entry("other", "Other", 0, "")};
    std::snprintf(x.plan[0].host_runs, 192, "%s", "script.lua\nhook %s");
    std::snprintf(x.plan[1].status, 96, "%s", "wrong image");
    x.downloads_supported = 1;
    x.has_offer = 1;
    std::snprintf(x.offer.opponent_name, 64, "%s", "rival %s");
    x.offer.seconds_left = 4;
    f.queues.resize(2);
    std::snprintf(f.queues[0].id, 48, "%s", "ranked");
}

void draw_all(HeadlessImgui& ui, LauncherModel* m, FakeNetplay& f, const std::string& name) {
    const LauncherTheme th = launcher_theme_for_game("nds");
    NetplayState& s = np_state();
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    for (float width : {1200.0f, 900.0f}) {
        for (int tab : {0, 1}) {
            s.lobby_side_tab = tab;
            s.lobby_settings_open = 1;
            for (int i = 0; i < 3; ++i)
                frame(ui, name + " lobby", width, [&] { draw_lobby(m, th); });
            s.lobby_settings_open = 0;
            s.lobby_mods_open = 1;
            for (int i = 0; i < 2; ++i)
                frame(ui, name + " lobby mods", width, [&] { draw_lobby(m, th); });
            s.lobby_mods_open = 0;
        }
    }
    for (bool host : {true, false}) {
        s.lobby_mods_open = 1;
        np_lobby_room().files_open = true;
        for (int i = 0; i < 2; ++i)
            frame(ui, name + " mod modals", 1200, [&] {
                draw_lobby_mods_modal(m, th, np, host);
                s.lobby_mods_open = 0;
                draw_lobby_mod_files_popup(m, th, np, host);
            });
    }
    for (int32_t state : {2, 3, 0}) {
        f.automatch_state = state;
        // The queue list first, then an offer alone (an offer waits while the list is up).
        for (int open : {1, 0}) {
            s.automatch_open = static_cast<uint8_t>(open);
            for (int i = 0; i < 2; ++i)
                frame(ui, name + " automatch", 1200, [&] { draw_netplay_automatch_modal(m, th); });
        }
    }
    s.automatch_open = 0;
    for (float w : {1100.0f, 600.0f})
        frame(ui, name + " lobby footer", 1200, [&] { draw_lobby_footer(m, th, 0, 700, w); });
    for (int32_t state : {0, 1, 2}) {
        f.automatch_state = state;
        s.browse_mode = kBrowseOnline;
        frame(ui, name + " browse footer", 1200, [&] { draw_netplay_footer(m, th, 0, 700, 1100); });
    }
    s.browse_mode = kBrowseLan;
    const int32_t view = m->view;
    frame(ui, name + " tracking", 1200, [&] { np_track_lobby(m); });
    launcher_model_set_view(m, view);
    f.in_room = 0;
    frame(ui, name + " leaving", 1200, [&] { draw_lobby(m, th); });
}

TEST(LobbyScreensSmoke, EveryLobbyScreenOverTheHostMatrix) {
    HeadlessImgui ui;
    // -1: the DS host without a table; 0: every member; 1..125: that member removed; the
    // PlayStation host with every member draws the memory-card toggle and the BIOS notes.
    std::vector<std::pair<int, bool>> configs = {{-1, false}, {0, false}, {0, true}};
    for (int i = 1; i <= netplay_test::kMembers; ++i) configs.push_back({i, false});
    for (const auto& [r, psx] : configs) {
        for (bool host : {true, false}) {
            mods_test::FakeModProvider provider;
            provider.fill_catalog();
            NetplayHost h(r >= 0);
            LobbyExtras x;
            netplay_test::install_lobby_extras(h.fake, x);
            h.ds.config.mod_provider = &provider.table;
            if (psx) {
                h.ds.config.platform_label = "PLAYSTATION";
                h.ds.config.console_id = "psx";
            }
            launcher_model_release(h.m());
            launcher_model_init(h.m(), &h.ds.defaults, &h.ds.config, "");
            np_reset_state();
            np_lobby_room_reset();
            fill_room(h.fake, x, host);
            if (psx) {
                VortiqLauncherCNetplayMember& p2 = h.fake.members[1];
                p2.can_bring_card = p2.has_slot1_card = p2.offers_card = p2.bios_known = 1;
                h.fake.members[0].bios_known = h.fake.members[0].has_bios_dump = 1;
                ASSERT_TRUE(h.m()->profile && std::string(h.m()->profile->id) == "psx");
            }
            if (r > 0) h.fake.remove_member(r);
            h.fake.calls.clear();
            const std::string name = psx     ? std::string("PlayStation host")
                                     : r < 0 ? std::string("DS host")
                                     : r == 0
                                         ? std::string("every member")
                                         : std::string("without ") + netplay_test::member_name(r);
            draw_all(ui, h.m(), h.fake, name + (host ? " host" : " guest"));
            if (r < 0) {
                EXPECT_TRUE(h.fake.calls.empty());
            }
            if (r == 0 && psx) {
                EXPECT_GT(h.fake.count("set_guest_memory_card"), 0);
                EXPECT_GT(h.fake.count("guest_memory_cards_allowed"), 0);
            }
            if (r == 0) {
                for (const char* reached :
                     {"pump", "member_get", "spectator_seat_base", "swap_request_get",
                      "swap_status", "mod_plan_get", "download_entry_percent", "chat_get",
                      "set_local_ready", "automatch_offer_get", "automatch_queue_get", "room_kind"})
                    EXPECT_GT(h.fake.count(reached), 0) << reached << (host ? " host" : " guest");
            }
            if (r > 0) {
                EXPECT_EQ(h.fake.count(netplay_test::member_name(r)), 0) << name;
            }
        }
    }
}

// A modal counts as shown when its popup window was begun this frame.
bool shown(const char* title) {
    ImGuiWindow* w = ImGui::FindWindowByName(title);
    return w && w->Active;
}

// Two modals wanted at once: the first in order is shown, the other waits (it is not shown in
// its place or every other frame) and comes up once the first has closed. The lobby's two are
// asked for in the same frame; the rejected name arrives while Host Lobby is already up.
TEST(NetplayModalOwner, SecondModalWaitsForTheFirstInsteadOfHidingIt) {
    using Step = std::function<void(NetplayState&, LobbyExtras&)>;
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        Step open_first, open_second, close_first;
        bool same_frame;
        bool lobby; // drawn by the lobby view, else by the shell's modal list
    };
    const Case cases[] = {
        {"swap request with Lobby Settings", "Lobby Settings", "Swap seats?",
         [](NetplayState& s, LobbyExtras&) { s.lobby_settings_open = 1; },
         [](NetplayState&, LobbyExtras& x) { x.swap_request = 1; },
         [](NetplayState& s, LobbyExtras&) { s.lobby_settings_open = 0; }, true, true},
        {"name rejected while Host Lobby is open", "Host Lobby", "Player Name",
         [](NetplayState& s, LobbyExtras&) { s.host_open = 1; },
         [](NetplayState& s, LobbyExtras&) { s.name_open = 1; },
         [](NetplayState& s, LobbyExtras&) { s.host_open = 0; }, false, false},
    };
    HeadlessImgui ui;
    const LauncherTheme th = launcher_theme_for_game("nds");
    for (const Case& c : cases) {
        mods_test::FakeModProvider provider;
        provider.fill_catalog();
        NetplayHost h;
        LobbyExtras x;
        netplay_test::install_lobby_extras(h.fake, x);
        np_reset_state();
        np_lobby_room_reset();
        ui_modal_reset();
        fill_room(h.fake, x, false);
        x.swap_request = 0;
        NetplayState& s = np_state();
        const auto draw = [&] {
            if (c.lobby) {
                draw_lobby(h.m(), th);
            } else {
                draw_netplay_player_modal(h.m(), th);
                draw_netplay_host_modal(h.m(), th);
            }
        };
        c.open_first(s, x);
        if (c.same_frame) c.open_second(s, x);
        for (int i = 0; i < 4; ++i)
            frame(ui, c.name, 1200, [&] {
                draw();
                EXPECT_TRUE(shown(c.first)) << c.name << ", frame " << i;
                EXPECT_FALSE(shown(c.second)) << c.name << ", frame " << i;
                c.open_second(s, x);
            });
        c.close_first(s, x);
        bool second = false;
        for (int i = 0; i < 3; ++i)
            frame(ui, c.name, 1200, [&] {
                draw();
                EXPECT_FALSE(shown(c.first)) << c.name;
                second = second || shown(c.second);
            });
        EXPECT_TRUE(second) << c.name << ": the waiting modal never came up";
    }
}

} // namespace
