/*
 * Fills one struct of textures from the asset folder for a window and releases them again. Loading
 * clears the struct first, then picks a file for each slot from the host's settings, the system
 * profile or a built-in name; a slot without a picture keeps its zero texture. Pad art takes a
 * longer path, where the file's header decides whether its background colour must be made
 * transparent. Because loading overwrites the handles without freeing them, a filled struct has to
 * be freed before it is loaded again.
 */
#include "launcher/shell/pictures.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/api/peripheral.h"
#include "launcher/model/model.h"
#include "launcher/shell/assets.h"
#include "platform/utf.h"

namespace {
// The position here is the index in screen.cart, so the order matters to whatever picks a
// cartridge by number.
const char* const kCartFiles[5] = {"cart_empty.tga", "cart_red.tga", "cart_blue.tga",
                                   "cart_yellow.tga", "cart_green.tga"};

bool has(const char* s) { return s && *s; }

LauncherTexture load(const std::string& name) {
    return launcher_texture_load(asset(name.c_str()).c_str());
}

LauncherTexture load_img(const char* file) { return load(std::string("assets/img/") + file); }

// Reads just the header before choosing a loader. A path that cannot be converted or a file that
// cannot be opened leaves got at 0, which selects the keyed loader.
LauncherTexture load_pad(const std::string& name) {
    std::string path = asset(name.c_str());
    unsigned char head[18] = {};
    size_t got = 0;
    std::filesystem::path p;
    if (plat_path_checked(path, &p)) {
        std::ifstream in(p, std::ios::binary);
        in.read(reinterpret_cast<char*>(head), sizeof head);
        got = static_cast<size_t>(in.gcount());
    }
    return launcher_pad_picture_needs_key(head, got)
               ? launcher_texture_load_colorkey(path.c_str(), 24)
               : launcher_texture_load(path.c_str());
}
} // namespace

bool launcher_pad_picture_needs_key(const unsigned char* head, size_t size) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first, so the signature compare and the read of byte 16 stay inside
    // the buffer. In a TGA header byte 16 is the pixel depth: 24 answers true, 32 carries alpha
    // and answers false.
    if (!head || size < 18) return true;
    return std::memcmp(head, png, sizeof png) != 0 && head[16] != 32;
}

void launcher_pictures_load(LauncherPictures* p, const LauncherModel* m) {
    *p = LauncherPictures{};
    const LauncherSystemProfile* prof = m ? m->profile : nullptr;
    const char* boxart = m ? m->host.boxart_asset : nullptr;
    p->boxart = has(boxart) ? load(boxart) : load_img("boxart.tga");
    const VortiqLauncherCFixedController* fixed = m ? m->host.fixed_controller : nullptr;
    if (fixed && has(fixed->picture_path)) p->screen.fixed_controller = load(fixed->picture_path);
    const char* pad = prof ? prof->pad_art : "pad.tga";
    // No profile or a null name means the default pad, while an empty name means no pad picture at
    // all.
    if (!prof || !pad) pad = "pad.tga";
    if (*pad) p->screen.pad = load_pad(std::string("assets/img/") + pad);
    if (prof && has(prof->pad_art_analog)) p->screen.pad_analog = load_img(prof->pad_art_analog);
    if (prof && has(prof->pad_art_digital)) p->screen.pad_digital = load_img(prof->pad_art_digital);
    // The game's own brand picture wins. Only when it fails to load does the profile's name count,
    // again with null for the default and empty for none.
    p->brand = load_img("brand_game.tga");
    if (!p->brand.id) {
        const char* brand = prof ? prof->brand_art : nullptr;
        if (!brand) brand = "brand_mark.tga";
        if (*brand) p->brand = load_img(brand);
    }
    if (prof && has(prof->wordmark_art)) p->wordmark = load_img(prof->wordmark_art);
    // Without pak ports the five cartridge slots stay zero textures.
    if (m && m->host.pak_port_count > 0)
        for (int i = 0; i < 5; ++i) p->screen.cart[i] = load_img(kCartFiles[i]);
    p->screen.verdict_ok = load_img("verdict_ok.tga");
    p->screen.verdict_warn = load_img("verdict_warn.tga");
    p->screen.verdict_bad = load_img("verdict_bad.tga");
    p->screen.verdict_none = load_img("verdict_none.tga");
    p->screen.memcard = load_img("memcard.tga");
}

void launcher_pictures_free(LauncherPictures* p) {
    // A texture slot added to the load must be added here too, or it leaks with each window; the
    // cartridges are an array and get their own loop.
    LauncherTexture* all[] = {&p->boxart,
                              &p->screen.fixed_controller,
                              &p->screen.pad,
                              &p->screen.pad_analog,
                              &p->screen.pad_digital,
                              &p->brand,
                              &p->wordmark,
                              &p->screen.verdict_ok,
                              &p->screen.verdict_warn,
                              &p->screen.verdict_bad,
                              &p->screen.verdict_none,
                              &p->screen.memcard};
    for (LauncherTexture* t : all) launcher_texture_free(t);
    for (LauncherTexture& t : p->screen.cart) launcher_texture_free(&t);
}
