// vortiq_emoji_*: colour emoji for the launcher's text. A scanner finds each emoji sequence in
// UTF-8 (pictographs, keycaps, flags, skin tones, tag sequences, joiner chains), a renderer turns
// one into a straight-alpha RGBA image through the system's colour font (the platform layer's
// back end; "none" where there is none) and national flags come from a 26 x 26 sprite sheet so
// they look the same everywhere. Results: 1 success, 0 failure with an empty image. Interface
// thread only; nothing is printed.
#pragma once
#include <cstddef>
#include <cstdint>

struct VortiqEmojiImage {
    int32_t width;
    int32_t height;
    uint8_t* pixels; // width x height x 4, RGBA, rows from the top; released by vortiq_emoji_free
};

int vortiq_emoji_scan(const char* text, size_t length, size_t start, size_t* offset,
                      size_t* out_length);
int vortiq_emoji_backend_available();
const char* vortiq_emoji_backend_name();
int vortiq_emoji_render(const char* sequence, size_t length, int pixel_height,
                        VortiqEmojiImage* out);
void vortiq_emoji_free(VortiqEmojiImage* image);
// The slot of a FreeType back end: empty here and not called.
int vortiq_emoji_render_freetype(const char* sequence, size_t length, int pixel_height,
                                 VortiqEmojiImage* out);
const char* vortiq_emoji_freetype_name();

int vortiq_emoji_flags_load(const char* path);
int vortiq_emoji_flags_available();
int vortiq_emoji_flags_has(char first, char second);
int vortiq_emoji_flags_code(const char* sequence, size_t length, char* first, char* second);
int vortiq_emoji_flags_render(char first, char second, int pixel_height, VortiqEmojiImage* out);
// The sheet from RGBA pixels already decoded (the file loader's second half; tests use it).
int vortiq_emoji_flags_set(const uint8_t* rgba, int width, int height);
