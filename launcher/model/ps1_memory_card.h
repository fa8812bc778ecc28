// vortiqui_memcard_*: a blank, formatted PlayStation memory card image (128 KiB: block 0 holds
// the header, 15 free directory frames, an empty broken-sector list and the write-test frame;
// blocks 1 to 15 are 0xFF). Results: 0 success, -1 failure (no text). A file that already
// exists is never written; on any failure nothing is left at the path.
#pragma once
#include <cstdint>

constexpr uint64_t kMemcardImageSize = 131072;

int32_t vortiqui_memcard_format_file(const char* path);
