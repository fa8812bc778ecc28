/* VortiqLauncherCNetplay*: the host's netplay table and the records that pass through it.
   Results: integers are 32-bit; a get member answers non-zero when it filled its record, and
   the other integer results are documented per member. The host owns the table for the life
   of the process; the library only borrows it. A null member is never called: the feature
   behind it reads as not available. Output records are zero-filled by the caller and filled
   by the host, texts NUL-terminated UTF-8 cut to fit; nothing is written on failure beyond
   what the host chose to fill. Returned texts stay valid until the next call into the table. */
#pragma once
#include <cstddef>
#include <cstdint>

/* Connects the launcher to a host's online play through one table of function pointers and the
   fixed-size records it fills. Lists such as lobbies, members and chat lines are read as a count
   followed by gets by index, and actions take the ids, seats or plan indexes found that way. A
   match goes from create_room or join_room through start_match to match_take, which hands over the
   negotiated record. Every slot of the table is one pointer wide, and the asserts at the end pin
   slot positions and record sizes. */
struct VortiqLauncherCSettings;

/* `id` is what join_room takes; `name` is for display. For a LAN room over IPv4 the id needs at
   most 4 characters of prefix, 15 of address, a colon and 5 of port, 25 in all, which fits the 40
   bytes. */
struct VortiqLauncherCNetplayLobby {
    char id[40]; /* "lan:" + address:port names a LAN or Direct IP room */
    char name[160];
    int32_t players;
    int32_t max_players;
    int32_t locked;
    /* 0 is a real latency, so a host that does not know it must write a negative number; leaving
       the zero-filled field alone would report 0 ms. */
    int32_t latency_ms; /* negative: unknown */
    int32_t kind;       /* 1: two-console room */
    /* Room for three bytes of text and the terminator. */
    char country[4];
    int32_t spectators_allowed;
    int32_t spectator_max;
    int32_t spectator_count;
    int32_t latency_estimated;
};

struct VortiqLauncherCNetplayMember {
    /* 0 is the first player's seat, so the zero-filled default is a seat and not "no seat": the
       host must write a negative number for a member without one. The same numbering is used by
       kick, move_member and request_swap. */
    int32_t seat; /* global seat index; negative: not seated */
    char name[64];
    char id[40];
    int32_t ready;
    int32_t host;
    int32_t rtt_ms; /* negative: unknown */
    int32_t local;
    int32_t bios_known;
    int32_t has_bios_dump;
    int32_t uses_openbios;
    int32_t spectator;
    int32_t can_bring_card;
    int32_t has_slot1_card;
    int32_t offers_card;
    char country[4];
    /* Tells a real 0 in the two counts below from one that was merely left over from the zero
       fill. */
    int32_t mod_status_known;
    int32_t missing_mods;
    int32_t missing_files;
    /* Holds at most 247 bytes of text, so a long list ends early and its last item may be
       incomplete. */
    char needed_files[248]; /* ';'-separated "package/feature" items */
    int64_t reserved;
};

/* The negotiated match: the settings record's netplay block, copied whole. The library reads
   only the first two fields and the input delay; the rest is the host's. */
struct VortiqLauncherCNetplayMatch {
    int32_t enabled;
    int32_t local_slot;
    int32_t input_delay;
    /* Copy these bytes along unchanged. The three integers before them take 12 bytes and 12 + 236
       = 248, so a new named field has to be taken out of this array to keep the size. */
    uint8_t host_data[236];
};

struct VortiqLauncherCNetplayAddress {
    char address[64];
    char label[64];
};

/* Serves both the room chat and the server chat. `message_id` is the text that report_message
   takes to name a line. */
struct VortiqLauncherCNetplayChatLine {
    char sender[64];
    char message_id[40];
    char sender_id[40];
    char text[256];
    int32_t own;
    int32_t system;
    int32_t sequence;
};

struct VortiqLauncherCNetplayOnlinePlayer {
    char name[64];
    char id[40];
    char country[4];
    char where[64];
    int32_t in_lobby;
    int32_t hosting;
    int32_t is_local;
};

struct VortiqLauncherCNetplayQueue {
    char id[48];
    char name[64];
    char description[128];
    char release[52];
};

/* automatch_answer carries no offer id, so an answer applies to whatever offer the host has open
   at that moment. `seconds_left` is only as fresh as the last automatch_offer_get. */
struct VortiqLauncherCNetplayMatchOffer {
    char opponent_name[64];
    char opponent_handle[64];
    char country[4];
    char queue_name[64];
    int32_t latency_ms; /* negative: unknown */
    int32_t seconds_left;
};

/* One mod of the room's plan. download_one and download_entry_percent take its index in the plan,
   not its `package_id`, so an index kept from an earlier reading may point to another entry once
   the plan has changed. */
struct VortiqLauncherCNetplayModPlanEntry {
    char package_id[96];
    char version[32];
    char title[64];
    int32_t installed;
    char status[96];
    int32_t builtin;
    int32_t reserved;
    /* The list texts use different separators: a newline here, a comma in the next field and a
       semicolon in the member record's `needed_files`. Code that splits one does not fit the
       others. */
    char host_runs[192];           /* newline-separated */
    char features_need_files[192]; /* ','-separated feature ids */
};

/* User data first, then 125 members in this fixed order. Seat numbers are global: players
   from 0, spectators from the spectator seat base on. */
struct VortiqLauncherCNetplayCallbacks {
    /* Slot 0. The numbers in the comments below count from the next member on, so they are also
       offsets in pointers: in_room is number 16 and lies at byte 128 with 8-byte pointers. */
    void* user_data;
    const char* (*server_url)(void* user); /* 1 */
    void (*set_server_url)(void* user, const char* url);
    void (*connect)(void* user);
    int32_t (*connected)(void* user);
    void (*pump)(void* user); /* 5 */
    void (*set_player_name)(void* user, const char* name);
    const char* (*default_player_name)(void* user);
    void (*refresh_lobbies)(void* user);
    int32_t (*lobby_count)(void* user);
    int32_t (*lobby_get)(void* user, int32_t index, VortiqLauncherCNetplayLobby* out); /* 10 */
    /* The text goes into the caller's buffer, so unlike a returned text it outlives the next call.
       `capacity` is the whole buffer, terminator included. */
    int32_t (*local_address)(void* user, char* out, int32_t capacity);
    int32_t (*public_address)(void* user, char* out, int32_t capacity);
    /* The settings pointer is writable here and in start_match, so the host may change the record
       during the call. */
    int32_t (*create_room)(void* user, const char* name, const char* endpoint, const char* password,
                           VortiqLauncherCSettings* settings, int32_t lan, int32_t max_players);
    int32_t (*join_room)(void* user, const char* lobby_id, const char* password,
                         const char* guest_endpoint);
    void (*leave_room)(void* user); /* 15 */
    int32_t (*in_room)(void* user);
    int32_t (*local_is_host)(void* user);
    int32_t (*member_count)(void* user);
    int32_t (*member_get)(void* user, int32_t index, VortiqLauncherCNetplayMember* out);
    int32_t (*move_member)(void* user, int32_t from_seat, int32_t to_seat); /* 20 */
    /* Unused slots still hold their position. Without these two, set_mods_ready would move from
       slot 23 to 21, and the library would call whatever the host had stored there. */
    void* reserved1;
    void* reserved2;
    void (*set_mods_ready)(void* user, int32_t ready);
    int32_t (*start_match)(void* user, VortiqLauncherCSettings* settings);
    int32_t (*match_ready)(void* user); /* 25 */
    void (*match_consume)(void* user);
    /* match_ready and match_consume carry no data; this is the call that fills the match record,
       host_data included. */
    int32_t (*match_take)(void* user, VortiqLauncherCNetplayMatch* out);
    int32_t (*local_address_get)(void* user, int32_t index, VortiqLauncherCNetplayAddress* out);
    void (*kick)(void* user, int32_t seat);
    /* Copy the text before calling clear_error, which is a further call into the table and ends
       its life. */
    const char* (*last_error_code)(void* user); /* 30 */
    void (*clear_error)(void* user);
    int32_t (*input_delay)(void* user);
    void (*set_input_delay)(void* user, int32_t frames);
    int32_t (*online_hint_a)(void* user);
    void* reserved3; /* 35 */
    int32_t (*room_size)(void* user);
    int32_t (*online_hint_b)(void* user);
    void* reserved4;
    int32_t (*rollback_enabled)(void* user);
    void (*set_rollback_enabled)(void* user, int32_t on); /* 40 */
    int32_t (*input_prediction)(void* user);
    void (*set_input_prediction)(void* user, int32_t frames);
    int32_t (*multitap_analog)(void* user);
    void (*set_multitap_analog)(void* user, int32_t on);
    int32_t (*connecting)(void* user); /* 45 */
    void* reserved5;
    void* reserved6;
    void* reserved7;
    void* reserved8;
    void (*download_cancel)(void* user); /* 50 */
    int32_t (*download_percent)(void* user);
    int32_t (*download_error)(void* user, char* out, int32_t capacity);
    int32_t (*room_kinds_supported)(void* user);
    int32_t (*room_kind)(void* user);
    void (*set_room_kind)(void* user, int32_t kind); /* 55 */
    void (*lobby_mods_changed)(void* user);
    int32_t (*mod_plan_count)(void* user);
    int32_t (*mod_plan_get)(void* user, int32_t index, VortiqLauncherCNetplayModPlanEntry* out);
    int32_t (*mods_missing_count)(void* user);
    int32_t (*download_all)(void* user); /* 60 */
    int32_t (*downloads_supported)(void* user);
    int32_t (*download_one)(void* user, int32_t plan_index);
    int32_t (*download_entry_percent)(void* user, int32_t plan_index);
    int32_t (*move_to_seat)(void* user, int32_t seat);
    /* The other player has to agree, so the result cannot be the outcome; that is read later from
       swap_status. On the other side swap_request_get gives the name and seat of the request, and
       answer_swap replies to it. */
    int32_t (*request_swap)(void* user, int32_t seat); /* 65 */
    int32_t (*swap_request_get)(void* user, char* name_out, int32_t capacity, int32_t* seat_out);
    void (*answer_swap)(void* user, int32_t accept);
    int32_t (*swap_status)(void* user);
    void (*clear_swap_status)(void* user);
    int32_t (*spectators_allowed)(void* user); /* 70 */
    void (*set_spectators_allowed)(void* user, int32_t on);
    int32_t (*spectators_enabled)(void* user);
    int32_t (*spectator_count)(void* user);
    void* reserved9;
    void* reserved10; /* 75 */
    /* Splits the global seat numbers: with a base of 8, seat 7 belongs to a player and seats 8 and
       9 to the first two spectators. */
    int32_t (*spectator_seat_base)(void* user, int32_t zero);
    void (*set_guest_memory_card)(void* user, int32_t has_card, int32_t offer);
    int32_t (*guest_memory_cards_allowed)(void* user);
    void (*set_guest_memory_cards_allowed)(void* user, int32_t on);
    int32_t (*chat_send)(void* user, const char* text); /* 80 */
    int32_t (*chat_count)(void* user);
    int32_t (*chat_get)(void* user, int32_t index, VortiqLauncherCNetplayChatLine* out);
    int32_t (*host_may_spectate)(void* user);
    int32_t (*online_player_count)(void* user);
    int32_t (*online_player_get)(void* user, int32_t index,
                                 VortiqLauncherCNetplayOnlinePlayer* out); /* 85 */
    int32_t (*server_chat_send)(void* user, const char* text);
    int32_t (*server_chat_count)(void* user);
    int32_t (*server_chat_get)(void* user, int32_t index, VortiqLauncherCNetplayChatLine* out);
    int32_t (*check_name)(void* user, const char* name);
    int32_t (*signin_available)(void* user); /* 90 */
    int32_t (*signin_start)(void* user);
    int32_t (*signin_state)(void* user);
    const char* (*account_name)(void* user);
    /* This call ends the life of the text that account_name returned, so copy the name before
       asking for the handle. */
    const char* (*account_handle)(void* user);
    const char* (*signin_error)(void* user); /* 95 */
    void (*sign_out)(void* user);
    int32_t (*check_account_name)(void* user, const char* name);
    /* `message_ids` points to `count` separate strings, so one report can cover several chat
       lines. */
    int32_t (*report_message)(void* user, const char* const* message_ids, int32_t count,
                              const char* reason_key, const char* note);
    void (*set_block_list)(void* user, const char* ids);
    void (*set_browse_mode)(void* user, int32_t mode); /* 100 */
    int32_t (*automatch_available)(void* user);
    int32_t (*automatch_queue_count)(void* user);
    int32_t (*automatch_queue_get)(void* user, int32_t index, VortiqLauncherCNetplayQueue* out);
    int32_t (*automatch_join)(void* user, const char* queue_id);
    void (*automatch_leave)(void* user); /* 105 */
    int32_t (*automatch_state)(void* user);
    int32_t (*automatch_queue_seconds)(void* user);
    int32_t (*automatch_waiting_count)(void* user);
    int32_t (*automatch_offer_get)(void* user, VortiqLauncherCNetplayMatchOffer* out);
    void (*automatch_answer)(void* user, int32_t accept); /* 110 */
    const char* (*matchmaking_message)(void* user);
    int32_t (*connection_type_count)(void* user);
    /* Index and id are different numbers. The index only walks the list; the id written through
       `id_out` is what set_connection_type takes. If index 1 yields id 4, picking that entry means
       passing 4. */
    const char* (*connection_type_get)(void* user, int32_t index, int32_t* id_out);
    int32_t (*connection_type)(void* user);
    void (*set_connection_type)(void* user, int32_t id); /* 115 */
    int32_t (*room_max_players)(void* user, int32_t lan);
    int32_t (*default_rollback)(void* user, int32_t max_players);
    int32_t (*accept_launch_record)(void* user, const char* record, char* message_out,
                                    int32_t capacity);
    void* reserved11;
    void (*network_option_a)(void* user, int32_t one); /* 120 */
    int32_t (*relay_info)(void* user, char* out, int32_t capacity);
    void (*set_local_ready)(void* user, int32_t ready);
    int32_t (*forced_relay)(void* user);
    void (*network_option_b)(void* user, int32_t one);
    const char* (*connection_type_label)(void* user); /* 125 */
};

/* A slot added or dropped anywhere changes this total. A new function that takes over a reserved
   slot leaves the total and all offsets as they are. Every slot is a pointer, so the check holds
   for 4-byte pointers too. */
static_assert(sizeof(VortiqLauncherCNetplayCallbacks) == 126 * sizeof(void*),
              "user data and 125 pointer-sized members");
/* Samples spread over the table. An extra or missing slot shifts everything behind it, so the
   first assert that fails shows between which two samples to look. */
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, server_url) == 1 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, default_player_name) == 7 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, in_room) == 16 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, input_delay) == 32 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, rollback_enabled) == 39 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, download_cancel) == 50 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, chat_send) == 80 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, set_browse_mode) == 100 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, room_max_players) == 116 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, default_rollback) == 117 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCNetplayCallbacks, connection_type_label) ==
              125 * sizeof(void*));

static_assert(sizeof(VortiqLauncherCNetplayMatch) == 248, "the settings record's netplay block");
/* 40 + 160 bytes of text come first. The other ten fields, `country` among them, take 4 bytes
   each: 200 + 40 = 240. */
static_assert(offsetof(VortiqLauncherCNetplayLobby, players) == 200);
static_assert(sizeof(VortiqLauncherCNetplayLobby) == 240);
/* 4 + 64 + 40 for the seat and the texts, then fifteen 4-byte fields, make 168. The list ends at
   168 + 248 = 416, a multiple of 8, so the int64_t after it needs no padding. */
static_assert(offsetof(VortiqLauncherCNetplayMember, needed_files) == 168);
static_assert(sizeof(VortiqLauncherCNetplayMember) == 424);
static_assert(sizeof(VortiqLauncherCNetplayAddress) == 128);
static_assert(sizeof(VortiqLauncherCNetplayChatLine) == 412);
static_assert(sizeof(VortiqLauncherCNetplayOnlinePlayer) == 184);
static_assert(sizeof(VortiqLauncherCNetplayQueue) == 292);
static_assert(sizeof(VortiqLauncherCNetplayMatchOffer) == 204);
/* The texts up to `title` take 192 bytes, `installed` 4, `status` 96 and the two integers after it
   8, which makes 300. The two 192-byte lists then end the record at 684. */
static_assert(offsetof(VortiqLauncherCNetplayModPlanEntry, host_runs) == 300);
static_assert(sizeof(VortiqLauncherCNetplayModPlanEntry) == 684);
