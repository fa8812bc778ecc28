// The records that cross the launcher library's interface keep the layout hosts are built
// against; every public header also compiles beside the others.
#include <gtest/gtest.h>

#include <cstddef>

#include "launcher/api/bios.h"
#include "launcher/api/config.h"
#include "launcher/api/content.h"
#include "launcher/api/media.h"
#include "launcher/api/netplay.h"
#include "launcher/api/peripheral.h"
#include "launcher/api/settings.h"

namespace {

// Pins the binary layout of the interface structs by comparing what the compiler reports through
// offsetof and sizeof with numbers written down here. Two tables hold the expectations: one gives
// the netplay callbacks a slot number each, the other gives single fields of several records a
// byte offset. The tests walk these tables at run time and name a moved member in the failure
// text. Sizes are checked as well, since offsets alone would miss a member appended at the end.
struct Slot {
    const char* name;
    size_t offset;
    int number; // position after user_data, from 1
};

// Takes both the printed name and the offset from one member token, so the two cannot disagree.
// The slot number is typed by hand, because a number derived from the struct would move along with
// the fault it should reveal.
#define SLOT(member, n) \
    { #member, offsetof(VortiqLauncherCNetplayCallbacks, member), n }
// The rows stand in declaration order, reserved slots included: a reserved slot still takes up a
// pointer, and dropping one would shift each callback behind it. For example, connect is slot 3,
// so with 8-byte pointers it has to sit at byte 24. A new callback belongs after slot 125 or in
// place of a reserved one if existing offsets are to stay.
const Slot kNetplaySlots[] = {
    SLOT(server_url, 1),
    SLOT(set_server_url, 2),
    SLOT(connect, 3),
    SLOT(connected, 4),
    SLOT(pump, 5),
    SLOT(set_player_name, 6),
    SLOT(default_player_name, 7),
    SLOT(refresh_lobbies, 8),
    SLOT(lobby_count, 9),
    SLOT(lobby_get, 10),
    SLOT(local_address, 11),
    SLOT(public_address, 12),
    SLOT(create_room, 13),
    SLOT(join_room, 14),
    SLOT(leave_room, 15),
    SLOT(in_room, 16),
    SLOT(local_is_host, 17),
    SLOT(member_count, 18),
    SLOT(member_get, 19),
    SLOT(move_member, 20),
    SLOT(reserved1, 21),
    SLOT(reserved2, 22),
    SLOT(set_mods_ready, 23),
    SLOT(start_match, 24),
    SLOT(match_ready, 25),
    SLOT(match_consume, 26),
    SLOT(match_take, 27),
    SLOT(local_address_get, 28),
    SLOT(kick, 29),
    SLOT(last_error_code, 30),
    SLOT(clear_error, 31),
    SLOT(input_delay, 32),
    SLOT(set_input_delay, 33),
    SLOT(online_hint_a, 34),
    SLOT(reserved3, 35),
    SLOT(room_size, 36),
    SLOT(online_hint_b, 37),
    SLOT(reserved4, 38),
    SLOT(rollback_enabled, 39),
    SLOT(set_rollback_enabled, 40),
    SLOT(input_prediction, 41),
    SLOT(set_input_prediction, 42),
    SLOT(multitap_analog, 43),
    SLOT(set_multitap_analog, 44),
    SLOT(connecting, 45),
    SLOT(reserved5, 46),
    SLOT(reserved6, 47),
    SLOT(reserved7, 48),
    SLOT(reserved8, 49),
    SLOT(download_cancel, 50),
    SLOT(download_percent, 51),
    SLOT(download_error, 52),
    SLOT(room_kinds_supported, 53),
    SLOT(room_kind, 54),
    SLOT(set_room_kind, 55),
    SLOT(lobby_mods_changed, 56),
    SLOT(mod_plan_count, 57),
    SLOT(mod_plan_get, 58),
    SLOT(mods_missing_count, 59),
    SLOT(download_all, 60),
    SLOT(downloads_supported, 61),
    SLOT(download_one, 62),
    SLOT(download_entry_percent, 63),
    SLOT(move_to_seat, 64),
    SLOT(request_swap, 65),
    SLOT(swap_request_get, 66),
    SLOT(answer_swap, 67),
    SLOT(swap_status, 68),
    SLOT(clear_swap_status, 69),
    SLOT(spectators_allowed, 70),
    SLOT(set_spectators_allowed, 71),
    SLOT(spectators_enabled, 72),
    SLOT(spectator_count, 73),
    SLOT(reserved9, 74),
    SLOT(reserved10, 75),
    SLOT(spectator_seat_base, 76),
    SLOT(set_guest_memory_card, 77),
    SLOT(guest_memory_cards_allowed, 78),
    SLOT(set_guest_memory_cards_allowed, 79),
    SLOT(chat_send, 80),
    SLOT(chat_count, 81),
    SLOT(chat_get, 82),
    SLOT(host_may_spectate, 83),
    SLOT(online_player_count, 84),
    SLOT(online_player_get, 85),
    SLOT(server_chat_send, 86),
    SLOT(server_chat_count, 87),
    SLOT(server_chat_get, 88),
    SLOT(check_name, 89),
    SLOT(signin_available, 90),
    SLOT(signin_start, 91),
    SLOT(signin_state, 92),
    SLOT(account_name, 93),
    SLOT(account_handle, 94),
    SLOT(signin_error, 95),
    SLOT(sign_out, 96),
    SLOT(check_account_name, 97),
    SLOT(report_message, 98),
    SLOT(set_block_list, 99),
    SLOT(set_browse_mode, 100),
    SLOT(automatch_available, 101),
    SLOT(automatch_queue_count, 102),
    SLOT(automatch_queue_get, 103),
    SLOT(automatch_join, 104),
    SLOT(automatch_leave, 105),
    SLOT(automatch_state, 106),
    SLOT(automatch_queue_seconds, 107),
    SLOT(automatch_waiting_count, 108),
    SLOT(automatch_offer_get, 109),
    SLOT(automatch_answer, 110),
    SLOT(matchmaking_message, 111),
    SLOT(connection_type_count, 112),
    SLOT(connection_type_get, 113),
    SLOT(connection_type, 114),
    SLOT(set_connection_type, 115),
    SLOT(room_max_players, 116),
    SLOT(default_rollback, 117),
    SLOT(accept_launch_record, 118),
    SLOT(reserved11, 119),
    SLOT(network_option_a, 120),
    SLOT(relay_info, 121),
    SLOT(set_local_ready, 122),
    SLOT(forced_relay, 123),
    SLOT(network_option_b, 124),
    SLOT(connection_type_label, 125),
};
#undef SLOT

// Slot 0 is user_data, so slot n starts at n pointer sizes. The running counter checks the table
// itself: a skipped, repeated or swapped number fails there, while the offset comparison checks
// the struct. EXPECT lets the loop go on, so one run lists all the members that moved.
TEST(NetplayTable, EveryMemberSitsAtItsNumberedSlot) {
    EXPECT_EQ(offsetof(VortiqLauncherCNetplayCallbacks, user_data), 0u);
    int expected = 1;
    for (const Slot& s : kNetplaySlots) {
        EXPECT_EQ(s.number, expected) << s.name;
        EXPECT_EQ(s.offset, static_cast<size_t>(s.number) * sizeof(void*)) << s.name;
        ++expected;
    }
    // The counter ends one past the last row, so 126 means 125 rows. With user_data that makes 126
    // pointers, and the size check then leaves no room for an unlisted member or for padding.
    EXPECT_EQ(expected, 126);
    EXPECT_EQ(sizeof(VortiqLauncherCNetplayCallbacks), 126 * sizeof(void*));
}

// The match record and the netplay_launch block of the settings must have the same size, so that
// one can fill the other exactly.
TEST(NetplayTable, MatchRecordFillsTheSettingsHandOffBlock) {
    // The operand of sizeof is not evaluated, so the null pointer is never followed; it merely
    // gives access to the member's type without a settings object.
    EXPECT_EQ(sizeof(VortiqLauncherCNetplayMatch),
              sizeof(static_cast<VortiqLauncherCSettings*>(nullptr)->netplay_launch));
    EXPECT_EQ(offsetof(VortiqLauncherCNetplayMatch, enabled), 0u);
    EXPECT_EQ(offsetof(VortiqLauncherCNetplayMatch, local_slot), 4u);
}

// One expectation about one field; both numbers are bytes from the start of the record.
struct Field {
    const char* name;
    size_t offset;
    size_t expected;
};

// Joins type and member into one label, such as "LauncherContentStatus.detail", because several
// records share field names like note.
#define AT(type, member, where) \
    { #type "." #member, offsetof(type, member), where }
// Distances between rows also fix the room a field has. In the disc record, region runs from 16 to
// 24, which is 8 bytes, and image_hash from 40 to 105, which is 65. Callback tables are given in
// pointer sizes, so poll, the seventh slot after user_data, sits at 56 when pointers take 8 bytes.
const Field kFields[] = {
    AT(VortiqLauncherCBiosVerify, ok, 0),
    AT(VortiqLauncherCBiosVerify, fatal, 4),
    AT(VortiqLauncherCBiosVerify, message, 8),
    AT(VortiqLauncherCBiosVerify, needs_regen, 168),
    AT(VortiqLauncherCBiosVerify, not_required, 172),
    AT(VortiqLauncherCRomDigest, name, 0),
    AT(VortiqLauncherCRomDigest, sha256, 8),
    AT(VortiqLauncherCRomDigest, sha1, 16),
    AT(VortiqLauncherCRomDigest, crc32, 24),
    AT(VortiqLauncherCRomDigest, accepted, 32),
    AT(VortiqLauncherCRomDigest, note, 40),
    AT(VortiqLauncherCDiscVerify, serial, 0),
    AT(VortiqLauncherCDiscVerify, region, 16),
    AT(VortiqLauncherCDiscVerify, region_ok, 24),
    AT(VortiqLauncherCDiscVerify, verdict, 28),
    AT(VortiqLauncherCDiscVerify, image_hash, 40),
    AT(VortiqLauncherCDiscVerify, note, 105),
    AT(VortiqLauncherCDiscVerify, expected_serial, 280),
    AT(VortiqLauncherCPeripheralConfig, kind, 0),
    AT(VortiqLauncherCPeripheralConfig, image_path, 8),
    AT(LauncherContentStatus, state, 0),
    AT(LauncherContentStatus, progress, 4),
    AT(LauncherContentStatus, headline, 8),
    AT(LauncherContentStatus, detail, 264),
    AT(VortiqLauncherCCustomContent, user_data, 0),
    AT(VortiqLauncherCCustomContent, poll, 7 * sizeof(void*)),
    AT(VortiqLauncherCCustomContent, review_cancel, 14 * sizeof(void*)),
    AT(VortiqLauncherCNetplayMember, needed_files, 168),
    AT(VortiqLauncherCNetplayChatLine, text, 144),
};
#undef AT

TEST(InterfaceRecords, FieldsSitWhereHostsExpectThem) {
    for (const Field& f : kFields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

// A host that allocates a record itself, or an array of them, relies on the full size, trailing
// padding included. In an array the size is also the stride: the third 48-byte digest starts at
// byte 96.
TEST(InterfaceRecords, SizesHostsAllocate) {
    EXPECT_EQ(sizeof(VortiqLauncherCBiosVerify), 176u);
    EXPECT_EQ(sizeof(VortiqLauncherCRomDigest), 48u);
    EXPECT_EQ(sizeof(VortiqLauncherCDiscVerify), 376u);
    EXPECT_EQ(sizeof(LauncherContentEntry), 3272u);
    EXPECT_EQ(sizeof(LauncherContentOption), 512u);
    EXPECT_EQ(sizeof(VortiqLauncherCPeripheralKind), 16u);
}

} // namespace
