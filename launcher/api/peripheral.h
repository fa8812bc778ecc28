/* VortiqLauncherC* peripheral records: the host's peripheral rows (devices that plug into a
   console port, such as a storage device with a raw image) and a controller the host fixes to
   one port. The host owns the rows and the fixed controller for the life of the window; the
   model writes only a row's configuration, ready flag and texts, and the controller's two
   pointed-to values. Texts are NUL-terminated UTF-8, cut to fit. */
#pragma once
#include <cstddef>
#include <cstdint>

struct VortiqLauncherCPeripheralKind {
    const char* label;
    int32_t needs_image;
};

struct VortiqLauncherCPeripheralConfig {
    int32_t kind; /* index into the row's kinds */
    int32_t read_only;
    char image_path[1024];
};

struct VortiqLauncherCPeripheral {
    const char* label; /* null: "Device" */
    const VortiqLauncherCPeripheralKind* kinds;
    int32_t kind_count;
    VortiqLauncherCPeripheralConfig config; /* the applied configuration */
    int32_t ready;                          /* non-zero once a configuration was applied */
    char status[160];
    char message[256]; /* why the last change was refused */
};

/* Filled by the fixed controller's test callback into a zeroed record. */
struct VortiqLauncherCMicTestStatus {
    int32_t running;
    float level; /* 0..1 */
    char message[512];
    char note[128];
};

struct VortiqLauncherCFixedController {
    int32_t port;
    const char* title;
    const char* note;
    const char* description;
    const char* picture_path;
    const char* choice_heading;
    const char* const* choice_labels;
    int32_t choice_count;
    int32_t* current_choice;
    void* user_data;
    /* operation 0 polls, 1 starts, 2 stops the microphone test */
    void (*test)(void* user, int32_t operation, int32_t choice, VortiqLauncherCMicTestStatus* out);
    int32_t* mic_boost_db; /* 0..30 */
};

static_assert(sizeof(VortiqLauncherCPeripheralKind) == 16);
static_assert(sizeof(VortiqLauncherCPeripheralConfig) == 1032);
static_assert(offsetof(VortiqLauncherCPeripheral, config) == 20);
static_assert(offsetof(VortiqLauncherCPeripheral, ready) == 1052);
static_assert(offsetof(VortiqLauncherCPeripheral, message) == 1216);
static_assert(offsetof(VortiqLauncherCMicTestStatus, message) == 8);
static_assert(sizeof(VortiqLauncherCMicTestStatus) == 648);
static_assert(offsetof(VortiqLauncherCFixedController, choice_count) == 56);
static_assert(offsetof(VortiqLauncherCFixedController, test) == 80);
