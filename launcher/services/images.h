// launcher_image_*: pictures from PNG, JPEG and TGA files or bytes, decoded to straight RGBA8
// (rows from the top, no padding) with stb_image. Every refusal (unreadable, unknown format,
// damaged, too many pixels, larger than the caller allows) gives null and writes no output; no
// message is printed. The header is probed before anything is decoded, so a refused picture
// never allocates its pixels. Pixel blocks are the caller's, freed with launcher_image_free.
#pragma once
#include <cstddef>
#include <cstdint>

// At most this many pixels (64 MiB of RGBA) are decoded from one picture.
constexpr int64_t kLauncherImageMaxPixels = 0x1000000;
// Tolerance that means "no colour key".
constexpr int kLauncherNoColorKey = -1;

// True when a picture of w x h pixels may be decoded for a surface whose larger side may be at
// most max_side: both sides at least 1, w x h at most kLauncherImageMaxPixels (in 64 bits).
bool launcher_image_size_ok(int64_t w, int64_t h, int64_t max_side);

// Decodes bytes (or the file at a UTF-8 path) to RGBA8 after the size check; with a tolerance
// of 0 or more, every pixel within it of the first pixel's colour is made transparent.
uint8_t* launcher_image_decode_memory(const void* data, size_t size, int64_t max_side,
                                      int tolerance, int* width, int* height);
uint8_t* launcher_image_decode_file(const char* path, int64_t max_side, int tolerance, int* width,
                                    int* height);

// Sets alpha 0 on every pixel whose largest red, green or blue difference from the top-left
// pixel is at most tolerance; colours stay as they are. Nothing for a negative tolerance.
void launcher_image_color_key(uint8_t* rgba, int width, int height, int tolerance);

// The file decoded without a texture (the window icon): null for a null or empty path or any
// refusal; each non-null out receives its side on success.
uint8_t* launcher_image_load_rgba(const char* path, int* width, int* height);
void launcher_image_free(uint8_t* pixels);
