// Screenshots of the current frame buffer for the automation script.
#include <SDL3/SDL_opengl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "launcher/shell/script.h"
#include "platform/utf.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

bool write_file(const char* path, const std::string& bytes) {
    std::filesystem::path p;
    if (!plat_path_checked(path, &p)) return false;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}
} // namespace

int launcher_capture_png(const char* path, int width, int height) {
    if (width < 1 || height < 1 || !path) return 0;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // A buffer that cannot be had fails the shot, not the program. No frame buffer is larger
    // than 2^28 pixels (16384 square).
    std::vector<unsigned char> rgba, rgb;
    try {
        if (w * h > (size_t{1} << 28)) throw std::bad_alloc();
        rgba.resize(w * h * 4);
        rgb.resize(w * h * 3);
    } catch (const std::exception&) {
        std::fprintf(stderr, "[dbg] shot FAILED -> %s\n", path);
        return 0;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; PNG rows at the top.
    for (size_t y = 0; y < h; ++y) {
        const unsigned char* src = &rgba[(h - 1 - y) * w * 4];
        unsigned char* dst = &rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    std::string png;
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) ||
        !write_file(path, png)) {
        std::fprintf(stderr, "[dbg] shot FAILED -> %s\n", path);
        return 0;
    }
    std::fprintf(stderr, "[dbg] shot -> %s (%dx%d)\n", path, width, height);
    return 1;
}
