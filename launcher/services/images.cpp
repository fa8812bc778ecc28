// Decoding goes through stb_image's callback reader only, so paths are opened by our UTF-8
// path conversion and the same probe-then-decode steps serve files and memory alike.
#include "launcher/services/images.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/utf.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include "stb_image.h"

namespace {

// A seekable byte source behind stb_image's three callbacks.
struct Source {
    virtual ~Source() = default;
    virtual int read(char* out, int size) = 0;
    virtual void skip(int n) = 0;
    virtual bool eof() = 0;
    virtual void rewind() = 0;
};

struct MemorySource final : Source {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    MemorySource(const void* d, size_t n) : data(static_cast<const uint8_t*>(d)), size(n) {}
    int read(char* out, int n) override {
        const size_t take = std::min(static_cast<size_t>(n), size - pos);
        std::memcpy(out, data + pos, take);
        pos += take;
        return static_cast<int>(take);
    }
    void skip(int n) override {
        // stb skips backwards by negative counts; keep pos inside the buffer either way.
        const int64_t to = static_cast<int64_t>(pos) + n;
        pos = static_cast<size_t>(std::clamp<int64_t>(to, 0, static_cast<int64_t>(size)));
    }
    bool eof() override { return pos >= size; }
    void rewind() override { pos = 0; }
};

struct FileSource final : Source {
    std::ifstream in;
    explicit FileSource(const std::filesystem::path& p) : in(p, std::ios::binary) {}
    int read(char* out, int n) override {
        in.read(out, n);
        return static_cast<int>(in.gcount());
    }
    void skip(int n) override {
        in.clear();
        in.seekg(n, std::ios::cur);
    }
    bool eof() override { return in.peek() == std::char_traits<char>::eof(); }
    void rewind() override {
        in.clear();
        in.seekg(0);
    }
};

int cb_read(void* user, char* out, int size) { return static_cast<Source*>(user)->read(out, size); }
void cb_skip(void* user, int n) { static_cast<Source*>(user)->skip(n); }
int cb_eof(void* user) { return static_cast<Source*>(user)->eof() ? 1 : 0; }
const stbi_io_callbacks kCallbacks = {cb_read, cb_skip, cb_eof};

// Sequential bytes from a source, for the JPEG table and PNG chunk checks.
class ByteReader {
public:
    explicit ByteReader(Source& src) : src_(src) {}
    int get() { // -1 at the end
        if (pos_ == len_) {
            len_ = src_.read(buf_, sizeof buf_);
            pos_ = 0;
            if (len_ <= 0) {
                len_ = 0;
                return -1;
            }
        }
        return static_cast<unsigned char>(buf_[pos_++]);
    }
    bool skip(int n) {
        for (; n > 0; --n)
            if (get() < 0) return false;
        return true;
    }

private:
    Source& src_;
    char buf_[4096];
    int pos_ = 0, len_ = 0;
};

// The packaged stb_image builds a Huffman table of every code a DHT segment declares into room
// for 256, so a segment that declares more would write past it, even while only the header is
// probed. A JPEG is walked here first, marker by marker as the decoder walks it (entropy-coded
// bytes are passed over up to the next marker), and refused when any table declares more than
// 256 codes. Other pictures are left alone.
bool jpeg_tables_fit(Source& src) {
    ByteReader in(src);
    int c = in.get();
    if (c != 0xFF) return true;
    while (c == 0xFF) c = in.get();
    if (c != 0xD8) return true; // not what the decoder takes for a JPEG
    for (;;) {
        c = in.get();
        if (c < 0) return true;
        if (c != 0xFF) continue;
        while (c == 0xFF) c = in.get();
        if (c < 0 || c == 0xD9) return true;
        if (c == 0x00 || c == 0x01 || c == 0xD8 || (c >= 0xD0 && c <= 0xD7)) continue;
        const int hi = in.get(), lo = in.get();
        if (lo < 0) return true;
        int left = (hi << 8 | lo) - 2;
        if (c != 0xC4) {
            if (!in.skip(left)) return true;
            continue;
        }
        // The decoder reads a whole table header whenever any byte of the segment is left, and
        // reads zeros past the end of the data.
        while (left > 0) {
            in.get(); // table class and number
            int codes = 0;
            for (int i = 0; i < 16; ++i) codes += std::max(in.get(), 0);
            if (codes > 256) return false;
            if (!in.skip(codes)) return true;
            left -= 17 + codes;
        }
    }
}

// The packaged stb_image skips a PNG chunk by a length it holds as int, so a length past 2^31
// (which PNG forbids) walks it backwards into bytes it then reads as other chunks; and it
// copies a first IDAT chunk of no bytes into a buffer it has not made yet. A PNG is walked
// here first, chunk by chunk as the decoder walks it, and refused for either. Other pictures
// are left alone.
bool png_chunks_fit(Source& src) {
    ByteReader in(src);
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    for (unsigned char want : kSignature)
        if (in.get() != want) return true;
    bool data_seen = false;
    for (;;) {
        uint32_t length = 0, type = 0;
        for (int i = 0; i < 8; ++i) {
            const int c = in.get();
            if (c < 0) return true;
            (i < 4 ? length : type) = (i < 4 ? length : type) << 8 | static_cast<uint32_t>(c);
        }
        if (length > 0x7FFFFFFFu) return false;
        if (type == 0x49444154u) { // IDAT
            if (length == 0 && !data_seen) return false;
            data_seen = true;
        }
        if (type == 0x49454E44u) return true; // IEND
        if (!in.skip(static_cast<int>(length)) || !in.skip(4)) return true;
    }
}

uint8_t* decode(Source& src, int64_t max_side, int tolerance, int* width, int* height) {
    bool safe = jpeg_tables_fit(src);
    src.rewind();
    safe = safe && png_chunks_fit(src);
    src.rewind();
    if (!safe) return nullptr;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_callbacks(&kCallbacks, &src, &w, &h, &comp)) return nullptr;
    if (!launcher_image_size_ok(w, h, max_side)) return nullptr;
    src.rewind();
    int dw = 0, dh = 0;
    uint8_t* pixels = stbi_load_from_callbacks(&kCallbacks, &src, &dw, &dh, &comp, 4);
    if (!pixels) return nullptr;
    // The decoder reads the header again; a picture whose second reading disagrees is refused.
    if (dw != w || dh != h) {
        stbi_image_free(pixels);
        return nullptr;
    }
    launcher_image_color_key(pixels, w, h, tolerance);
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
}

} // namespace

bool launcher_image_size_ok(int64_t w, int64_t h, int64_t max_side) {
    if (w < 1 || h < 1) return false;
    if (w > kLauncherImageMaxPixels || h > kLauncherImageMaxPixels) return false;
    if (w * h > kLauncherImageMaxPixels) return false;
    return std::max(w, h) <= max_side;
}

void launcher_image_color_key(uint8_t* rgba, int width, int height, int tolerance) {
    if (!rgba || tolerance < 0 || width < 1 || height < 1) return;
    const uint8_t kr = rgba[0], kg = rgba[1], kb = rgba[2];
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* p = rgba + 4 * i;
        const int d = std::max({std::abs(p[0] - kr), std::abs(p[1] - kg), std::abs(p[2] - kb)});
        if (d <= tolerance) p[3] = 0;
    }
}

uint8_t* launcher_image_decode_memory(const void* data, size_t size, int64_t max_side,
                                      int tolerance, int* width, int* height) {
    // stb reads lengths as int; a larger buffer is no picture the launcher draws.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
    MemorySource src(data, size);
    return decode(src, max_side, tolerance, width, height);
}

uint8_t* launcher_image_decode_file(const char* path, int64_t max_side, int tolerance, int* width,
                                    int* height) {
    std::filesystem::path p;
    if (!path || !path[0] || !plat_path_checked(path, &p)) return nullptr;
    FileSource src(p);
    if (!src.in) return nullptr;
    return decode(src, max_side, tolerance, width, height);
}

uint8_t* launcher_image_load_rgba(const char* path, int* width, int* height) {
    return launcher_image_decode_file(path, kLauncherImageMaxPixels, kLauncherNoColorKey, width,
                                      height);
}

void launcher_image_free(uint8_t* pixels) { stbi_image_free(pixels); }
