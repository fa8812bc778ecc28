// The blank memory card image and the one function that writes it.
#include "launcher/model/ps1_memory_card.h"
#include "platform/fs.h"
#include <string>

namespace {

constexpr size_t kFrame = 128;

// Byte 127 of a system frame is the XOR of bytes 0 to 126.
void seal_frame(uint8_t* frame) {
    uint8_t x = 0;
    for (size_t i = 0; i < kFrame - 1; ++i) x ^= frame[i];
    frame[kFrame - 1] = x;
}

std::string blank_image() {
    std::string image(kMemcardImageSize, '\xff');
    auto* card = reinterpret_cast<uint8_t*>(image.data());
    for (size_t i = 0; i < 64 * kFrame; ++i) card[i] = 0;

    uint8_t* header = card;
    header[0] = 'M';
    header[1] = 'C';
    seal_frame(header);
    for (int f = 1; f <= 15; ++f) { // directory: every data block free, no next block
        uint8_t* dir = card + f * kFrame;
        dir[0] = 0xA0;
        dir[8] = dir[9] = 0xFF;
        seal_frame(dir);
    }
    for (int f = 16; f <= 35; ++f) { // broken-sector list: no entries
        uint8_t* bad = card + f * kFrame;
        bad[0] = bad[1] = bad[2] = bad[3] = 0xFF;
        bad[8] = bad[9] = 0xFF;
        seal_frame(bad);
    }
    for (size_t i = 0; i < kFrame; ++i) card[63 * kFrame + i] = header[i]; // write-test frame
    return image;
}

} // namespace

int32_t vortiqui_memcard_format_file(const char* path) {
    if (!path || !*path) return -1;
    // Anything already at the path (a card, a folder, a link) is left alone.
    if (plat_file_kind(path) != PlatFileKind::missing) return -1;
    return plat_file_write_new(path, blank_image(), nullptr) ? 0 : -1;
}
