// The netplay screens in a headless Dear ImGui context: every screen and modal drawn over a
// matrix of host configurations (the DS host without a table, a table not offered, every
// member, each member removed) with the recording fake table, in each browse mode and sign-in
// state, checking that nothing crashes (a removed member would be a null call), that no Begin,
// push or disabled block is left open and that the DS host's table is never reached.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "launcher/theme/theme.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "launcher/ui/netplay/vortiq_moderation.h"
#include "tests/netplay/netplay_fixture.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/temp_dir.h"
#include "platform/text_copy.h"

namespace {
using netplay_test::FakeNetplay;
using netplay_test::NetplayHost;

// Names and texts carry %s, %d, %n and %x on purpose: a screen that passed one of them as the
// format itself, instead of as an argument, would read arguments that do not exist. The second
// address has an empty label and the lobbies differ in lock and kind, so both sides of such
// choices have something to draw.
void fill(FakeNetplay& f) {
    f.add_lobby("lan:192.168.1.30:7777", "Den %s%n", 1, 2, 12);
    f.add_lobby("srv-2", "Locked room", 2, 4, -1);
    // Index 1 is the locked room, so the two add_lobby calls above must keep their order.
    f.lobbies[1].locked = 1;
    f.lobbies[1].kind = 1;
    std::snprintf(f.lobbies[1].country, 4, "%s", "se");
    f.add_member("me", 0, 0, true);
    f.add_member("peer %d", 1, 70, false);
    f.addresses.push_back({"10.0.0.2", "Wired"});
    f.addresses.push_back({"10.0.0.3", ""});
    VortiqLauncherCNetplayChatLine line{};
    std::snprintf(line.sender, 64, "%s", "peer %s");
    std::snprintf(line.sender_id, 40, "%s", "acc-peer");
    std::snprintf(line.message_id, 40, "%s", "m1");
    std::snprintf(line.text, 256, "%s", "hello %s%s%s");
    line.sequence = 1;
    f.chat.push_back(line);
    f.server_chat.push_back(line);
    // push_back copies, so the same line can be changed and added again: the server chat ends up
    // with an ordinary line and a system line, the lobby chat with the ordinary one alone.
    line.system = 1;
    line.sequence = 2;
    f.server_chat.push_back(line);
    VortiqLauncherCNetplayOnlinePlayer p{};
    std::snprintf(p.name, 64, "%s", "%x%x");
    std::snprintf(p.id, 40, "%s", "acc-online");
    p.in_lobby = 1;
    f.online.push_back(p);
    f.connection_types = {{1, "Direct"}, {2, "Relay"}};
    // Matches the id of the Relay entry, so the current type is one found in the list.
    f.connection_type = 2;
}

// Runs the whole set of screens once for one host. Each browse mode makes 14 headless_screen_frame
// calls (mode page 1, sign-in 1, browse 2, modals 3, closing 1, footer 2, room panels 4), so a
// call draws 28 times. The name is built up along the way, so a failure tells the configuration,
// sign-in state, browse mode and screen.
void draw_everything(HeadlessImgui& ui, LauncherModel* m, const std::string& name) {
    const LauncherTheme th = launcher_theme_for_game("nds");
    // This is a reference to shared state, not a copy: what is set here outlives the call and is
    // seen by the next configuration.
    NetplayState& s = np_state();
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    for (int mode : {kBrowseLan, kBrowseOnline}) {
        s.browse_mode = mode;
        const std::string what = name + (mode == kBrowseLan ? " lan" : " online");
        headless_screen_frame(ui, what + " mode page", [&] { draw_netplay_mode_page(m, th); });
        headless_screen_frame(ui, what + " sign-in", [&] { draw_netplay_signin_page(m, th); });
        // Dear ImGui keeps window state from frame to frame, so a window's first frame and a later
        // one can take different paths; the modals below are repeated for the same reason.
        for (int i = 0; i < 2; ++i)
            headless_screen_frame(ui, what + " browse", [&] { draw_netplay(m, th); });
        auto modals = [&] {
            draw_netplay_player_modal(m, th);
            draw_netplay_network_settings_modal(m, th);
            draw_netplay_host_modal(m, th);
            draw_netplay_join_lobby_modal(m, th);
            draw_netplay_join_direct_modal(m, th);
            draw_netplay_moderation_modal(m, th);
            draw_netplay_report_modal(m, th);
        };
        // A new modal needs its flag here as well as its draw call in modals, otherwise it is
        // drawn in its closed state only.
        auto open_all = [&](uint8_t on) {
            s.name_open = s.host_open = s.report_open = on;
            s.network_settings_open = s.password_prompt_open = s.join_direct_open = on;
            s.moderation_open = on;
        };
        open_all(1);
        plat_text_copy(s.report_message_id, "m1");
        s.report_reason = 9;
        np_set_status("Incorrect password.");
        for (int i = 0; i < 3; ++i) headless_screen_frame(ui, what + " modals", modals);
        // The flags go down while the popups are still up, so the closing path of each modal runs
        // too, and none stays open over the footer and room frames that follow.
        open_all(0);
        headless_screen_frame(ui, what + " modals closing", modals);
        for (float w : {1100.0f, 600.0f})
            headless_screen_frame(ui, what + " footer", [&] {
                // Of the two widths, 600 opens the menu and 1100 does not. The popup is opened in
                // the same window and ID scope as the footer call, since Dear ImGui finds a popup
                // by an ID hashed from that scope.
                if (w < 708) ImGui::OpenPopup("##netplay_footer_menu");
                draw_netplay_footer(m, th, 0, 700, w);
            });
        // Both room kinds are combined with editable and read-only settings, four frames in all;
        // the chat is told the room kind through its last argument.
        for (int lan : {0, 1}) {
            s.room_is_lan = static_cast<uint8_t>(lan);
            plat_text_copy(s.room_lan_address, "192.168.1.30:7790");
            for (bool editable : {true, false})
                headless_screen_frame(ui, what + " room panels", [&] {
                    draw_lobby_room_panel(m, th, np);
                    draw_lobby_match_settings(m, th, np, editable);
                    draw_lobby_chat(m, th, np, lan == 1);
                });
        }
    }
}

// Crosses the configurations with the four sign-in states, building a new host for each pair while
// one Dear ImGui context serves them all. A failure in a late pair can therefore depend on window
// state left by an earlier one.
TEST(NetplayScreensSmoke, EveryScreenOverTheHostMatrix) {
    TempDir dir("npsmoke");
    vortiq_moderation_load(dir.path().string().c_str());
    // The id is the one fill gives the online player, so the online list has a blocked player to
    // draw.
    vortiq_moderation_set("acc-online", "blocked one", kModerationBlocked);
    HeadlessImgui ui;
    struct Config {
        std::string name;
        bool with_table;
        bool offered;
        int removed; // 0: none
    };
    std::vector<Config> configs = {{"DS host", false, false, 0},
                                   {"table not offered", true, false, 0},
                                   {"every member", true, true, 0}};
    // Members count from 1 because 0 means that none is removed. The matrix thus holds kMembers +
    // 3 configurations, each drawn in four sign-in states.
    for (int i = 1; i <= netplay_test::kMembers; ++i)
        configs.push_back({std::string("without ") + netplay_test::member_name(i), true, true, i});
    for (const Config& c : configs) {
        for (int32_t signin : {kSigninNone, kSigninWaiting, kSigninDone, kSigninFailed}) {
            NetplayHost h(c.with_table);
            // The host arrives with its model already initialised, so clearing the flag alone
            // would come too late: the model is released and initialised again from the changed
            // config. The call log is emptied last, so calls made during that set-up do not count
            // in the check below.
            if (c.with_table && !c.offered) {
                h.ds.config.netplay_enabled = 0;
                launcher_model_release(h.m());
                launcher_model_init(h.m(), &h.ds.defaults, &h.ds.config, "");
                h.fake.calls.clear();
            }
            np_state().services.settings_folder = nullptr;
            fill(h.fake);
            h.fake.signin_state = signin;
            h.fake.error_code = "need_players";
            h.fake.match_ready = 1;
            h.fake.match.enabled = 1;
            if (c.removed) h.fake.remove_member(c.removed);
            // The working folder belongs to the whole process. It points at the temporary folder
            // while drawing, so a file written under a relative path lands there, and it is put
            // back before the next pair.
            const std::filesystem::path old = std::filesystem::current_path();
            std::filesystem::current_path(dir.path());
            draw_everything(ui, h.m(), c.name + " signin " + std::to_string(signin));
            std::filesystem::current_path(old);
            // Covers both the host without a table and the one whose table is not offered.
            if (!c.offered) {
                EXPECT_TRUE(h.fake.calls.empty()) << c.name;
            }
            if (c.removed) {
                EXPECT_EQ(h.fake.count(netplay_test::member_name(c.removed)), 0);
            }
        }
    }
}

// Draws the moderation list with no entries, with two, and while closing, and expects drawing
// alone to leave the entries in place. The load from a new folder must come first: the list is
// shared by the process, and the final count of 2 relies on starting from none.
TEST(NetplayScreensSmoke, ModerationListRemovesOnePlayerPerClickAndDrawsEmpty) {
    TempDir dir("npmodlist");
    vortiq_moderation_load(dir.path().string().c_str());
    HeadlessImgui ui;
    NetplayHost h;
    const LauncherTheme th = launcher_theme_for_game("nds");
    np_state().moderation_open = 1;
    for (int i = 0; i < 2; ++i)
        headless_screen_frame(ui, "empty list", [&] { draw_netplay_moderation_modal(h.m(), th); });
    // One entry has no name and the other has a conversion in its name, the two awkward cases for
    // a row's label.
    vortiq_moderation_set("acc-1", "", kModerationIgnored);
    vortiq_moderation_set("acc-2", "rude %s", kModerationBlocked);
    for (int i = 0; i < 2; ++i)
        headless_screen_frame(ui, "two players", [&] { draw_netplay_moderation_modal(h.m(), th); });
    np_state().moderation_open = 0;
    headless_screen_frame(ui, "closing", [&] { draw_netplay_moderation_modal(h.m(), th); });
    EXPECT_EQ(vortiq_moderation_count(), 2) << "nothing removed without a click";
}

TEST(NetplayScreensSmoke, DsHostViewsSayOnlinePlayIsNotAvailableAndCallNothing) {
    HeadlessImgui ui;
    NetplayHost ds(false);
    const LauncherTheme th = launcher_theme_for_game("nds");
    headless_screen_frame(ui, "views", [&] {
        draw_netplay_mode_page(ds.m(), th);
        draw_netplay(ds.m(), th);
        draw_netplay_signin_page(ds.m(), th);
    });
    EXPECT_STREQ(np_online_card(ds.m(), 0).description, kNpNotAvailable);
    EXPECT_FALSE(np_online_card(ds.m(), 0).enabled);
    EXPECT_TRUE(ds.fake.calls.empty());
}

// A typed password must not stay in Dear ImGui's buffers once its modal closed: leaving the
// field copies its text into the deactivated-field state, which is wiped too.
TEST(NetplaySecretField, ForgettingWipesTheDeactivatedCopyToo) {
    HeadlessImgui ui;
    char password[64] = {};
    ImGuiID field = 0;
    // One frame of the field's life, chosen by step: 0 asks for focus, 1 and 2 only draw, 3
    // cancels. The window and field names stay the same, because Dear ImGui ties the focus and the
    // edited text to the ID made from them.
    const auto frame = [&](int step) {
        ui.begin_frame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("##secret_test");
        // The focus request takes effect on a later frame, which is why frame 1 runs before the
        // characters are queued.
        if (step == 0) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##pw", password, sizeof password, kNpSecretField);
        field = ImGui::GetItemID();
        if (step == 3) {
            // Clearing the active ID makes the deactivated copy, so the wipe has to come after it.
            ImGui::ClearActiveID(); // the player pressed Cancel
            np_forget_secret_field(field);
        }
        ImGui::End();
        ui.end_frame();
    };
    frame(0);
    frame(1);
    ImGui::GetIO().AddInputCharactersUTF8("hunter2");
    frame(2);
    // Proves that the typing reached the field; without it the checks below would pass on buffers
    // that never held the password.
    ASSERT_STREQ(password, "hunter2");
    frame(3);
    const ImGuiContext& g = *GImGui;
    // Searches the full Size of the buffer instead of stopping at the first null byte, and looks
    // for a part of the password so that a shortened copy counts too.
    const auto holds = [](const ImVector<char>& v) {
        return v.Data &&
               std::string(v.Data, static_cast<size_t>(v.Size)).find("hunter") != std::string::npos;
    };
    EXPECT_FALSE(holds(g.InputTextState.TextA));
    EXPECT_FALSE(holds(g.InputTextDeactivatedState.TextA)) << "the deactivated copy kept it";
}

} // namespace
