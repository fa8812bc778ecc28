// Every picture the window loads is in the ready-to-run folder, decodes, has the size its box
// is drawn at twice over (so scale 2 stays sharp) and carries alpha, so no colour key is guessed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "launcher/model/profiles.h"
#include "launcher/services/emoji.h"
#include "launcher/services/images.h"

namespace {

const std::string kImg = std::string(VTR_DIST) + "/assets/img/";

struct Size {
    int w, h;
};

// The boxes the drawing code fits each kind into, doubled.
Size expected_size(const std::string& name) {
    if (name.rfind("pad", 0) == 0) return {264, 172};      // player card box 132 x 86
    if (name == "brand_mark.tga") return {88, 66};         // 44 x 33 without a profile mark
    if (name.rfind("brand_", 0) == 0) return {96, 64};     // 32 high, at most 130 wide
    if (name.rfind("wordmark_", 0) == 0) return {480, 40}; // 240 x 20
    if (name.rfind("cart_", 0) == 0) return {136, 156};    // 120 x 78 box of the pak card
    if (name.rfind("verdict_", 0) == 0) return {48, 48};   // 1.35 lines high
    if (name == "memcard.tga") return {195, 216};          // 108 high, 37:41
    if (name == "boxart.tga") return {440, 480};           // loading window's 220 x 240
    if (name == "icon.png") return {128, 128};             // the window icon
    return {0, 0};
}

std::set<std::string> picture_names() {
    std::set<std::string> names = {"boxart.tga",       "brand_mark.tga",  "verdict_ok.tga",
                                   "verdict_warn.tga", "verdict_bad.tga", "verdict_none.tga",
                                   "memcard.tga",      "pad.tga",         "icon.png",
                                   "cart_empty.tga",   "cart_red.tga",    "cart_blue.tga",
                                   "cart_yellow.tga",  "cart_green.tga"};
    for (int i = 0; i < launcher_profile_count(); ++i) {
        const LauncherSystemProfile* p = launcher_profile_at(i);
        for (const char* n :
             {p->pad_art, p->pad_art_analog, p->pad_art_digital, p->brand_art, p->wordmark_art})
            if (n && *n) names.insert(n);
    }
    return names;
}

std::vector<unsigned char> head_of(const std::string& path) {
    std::vector<unsigned char> head(18, 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    return head;
}

bool ends_with(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

} // namespace

TEST(PictureFiles, EveryNamedPictureShipsDecodableAtItsSizeWithAlpha) {
    const std::set<std::string> names = picture_names();
    ASSERT_TRUE(names.count("pad_nds.tga") && names.count("brand_nds.tga") &&
                names.count("wordmark_n64.tga"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = kImg + name;
        const std::vector<unsigned char> head = head_of(path);
        ASSERT_EQ(head.size(), 18u) << "missing or short: " << path;
        // The jpeg pad is the one picture without alpha of its own: the pad loader keys it.
        const bool keyed = ends_with(name, ".jpg");
        if (ends_with(name, ".tga")) {
            EXPECT_EQ(head[16], 32) << "not a 32-bit TGA";
            EXPECT_EQ(head[17] & 0x0F, 8) << "no alpha bits";
        } else if (ends_with(name, ".png")) {
            EXPECT_EQ(head[0], 0x89);
        }
        int w = 0, h = 0;
        uint8_t* px = launcher_image_decode_file(path.c_str(), 4096,
                                                 keyed ? 24 : kLauncherNoColorKey, &w, &h);
        ASSERT_NE(px, nullptr) << "does not decode";
        const Size want = expected_size(name);
        EXPECT_EQ(w, want.w);
        EXPECT_EQ(h, want.h);
        int clear = 0, solid = 0;
        for (int64_t i = 0; i < int64_t{w} * h; ++i) {
            clear += px[i * 4 + 3] == 0;
            solid += px[i * 4 + 3] == 255;
        }
        // The box art is a full cover; every other picture is a shape on a clear ground.
        if (name != "boxart.tga") {
            EXPECT_GT(clear, w * h / 20) << "no transparent ground";
        }
        EXPECT_GT(solid, w * h / 20) << "nothing opaque drawn";
        launcher_image_free(px);
    }
}

TEST(PictureFiles, FlagSheetHoldsFlagsByRegionLetters) {
    ASSERT_EQ(vortiq_emoji_flags_load((kImg + "flags.png").c_str()), 1);
    struct Case {
        char a, b;
        int present;
    };
    const Case cases[] = {{'D', 'E', 1}, {'J', 'P', 1}, {'B', 'R', 1}, {'U', 'S', 1},
                          {'Z', 'Z', 0}, {'A', 'A', 0}, {'Q', 'Q', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(vortiq_emoji_flags_has(c.a, c.b), c.present) << c.a << c.b;
    VortiqEmojiImage img{};
    ASSERT_EQ(vortiq_emoji_flags_render('D', 'E', 22, &img), 1);
    EXPECT_EQ(img.height, 22);
    EXPECT_EQ(img.width, 32); // 16 x 11 cells keep their shape
    // The red band in the middle, the gold one below it.
    const uint8_t* red = img.pixels + (11 * img.width + 16) * 4;
    const uint8_t* gold = img.pixels + (16 * img.width + 16) * 4;
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 120);
    EXPECT_GT(gold[0], 200);
    EXPECT_GT(gold[1], 180);
    vortiq_emoji_free(&img);
    FILE* licence = std::fopen((kImg + "licences/famfamfam-flag-png.copyright").c_str(), "rb");
    EXPECT_NE(licence, nullptr) << "flag licence not shipped";
    if (licence) std::fclose(licence);
}
