// What the netplay screens hold while the player fills them in: name and server, host and
// join addresses, input delay and prediction, the room and lobby texts and the chat draft.
#pragma once
#include <cstdint>

struct LauncherNetplayDraft {
    int32_t room_size;
    uint8_t view_entered;
    char name[64];
    char server[256];
    char lobby_title[96];
    char host_port[16];
    char host_address[64];
    char join_address[64];
    char join_port[16];
    int32_t lobby_selected;
    int32_t manual_input_delay;
    uint8_t manual_input_delay_on;
    int32_t manual_input_prediction;
    uint8_t manual_input_prediction_on;
    uint8_t rollback;
    uint8_t room_list_requested;
    char room_text[96];
    uint8_t room_text_shown;
    char lobby_chat_draft[256];
    int32_t lobby_chat_seen;
};
