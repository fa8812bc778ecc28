// plat_emoji_*: the system's colour emoji font. Windows draws with DirectWrite ("Segoe UI
// Emoji") through Direct2D into an imaging bitmap; elsewhere there is no back end.
// Results: true with the picture, false otherwise (outputs untouched).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The sequence drawn at pixel_height as premultiplied BGRA, rows from the top, no padding;
// each side 1..1024.
bool plat_emoji_render_bgra(std::string_view utf8, int pixel_height, int* width, int* height,
                            std::vector<uint8_t>* bgra);
// The back end's name when it can draw at all: "directwrite", or "none".
const char* plat_emoji_backend_name();
