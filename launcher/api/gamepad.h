/* LauncherGamepad: one connected gamepad as one poll of the launcher's gamepad service reports
   it. The frame loop keeps up to eight of these each frame; screens and the model read them.
   Texts are NUL-terminated UTF-8, cut to fit; a record that a poll fills is zeroed first. */
#pragma once
#include <stdint.h>

#define LAUNCHER_MAX_GAMEPADS 8

struct LauncherGamepad {
    uint32_t instance_id; /* SDL joystick instance id while the pad stays connected */
    char name[64];        /* "Gamepad" when SDL gives none */
    char guid[40];        /* 32 lower-case hex digits, or empty */
    int32_t has_gyro;     /* 1 when this poll read a gyro sample */
    float gyro_z;         /* rotation rate about the sensor's z axis; 0 without a sample */
    char identity[65];    /* 64 lower-case hex digits naming the physical pad, or empty */
    char path[1025];      /* SDL's device path of the open pad; empty when none or too long */
};
