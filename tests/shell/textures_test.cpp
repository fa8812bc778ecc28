// Textures: every load is refused without a GL context; with a hidden window's OpenGL 3.3
// context the pixels reach the GPU as decoded, and pictures larger than it allows are refused.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/shell/textures.h"
#include "platform/utf.h"
#include "tests/support/temp_dir.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

// Loads pictures through the texture calls and judges them by the returned id and size and, where
// a context exists, by reading the pixels back from OpenGL. The plain tests run with no context
// current, while the TextureGl tests share one hidden window and context that is made current
// before each test. A refused load is recognised by a texture whose fields are all zero. Each
// texture that does load is freed by its test while the context still exists.
std::string fixture(const char* name) { return std::string(VTR_IMAGE_DATA) + "/" + name; }

// All three fields are compared because an id of 0 alone also describes a freed texture, which
// keeps its width and height.
bool zero(const LauncherTexture& t) { return t.id == 0 && t.width == 0 && t.height == 0; }

TEST(TextureNoContext, RefusesEveryLoad) {
    // The same picture loads in UploadsDecodedPixels, so the refusal here comes from the absent
    // context and not from the file.
    EXPECT_TRUE(zero(launcher_texture_load(fixture("rgba_4x3.png").c_str())));
    EXPECT_TRUE(zero(launcher_texture_load_colorkey(fixture("rgba_4x3.png").c_str(), 10)));
}

TEST(TextureNoContext, FreeIgnoresNullAndEmpty) {
    launcher_texture_free(nullptr);
    // With an id of 0 there is nothing to delete, and the size must stay as it was.
    LauncherTexture t{0, 5, 6};
    launcher_texture_free(&t);
    EXPECT_EQ(t.width, 5);
}

// One window and context for the suite: the GL driver is loaded once, so what it keeps for
// itself stays attributed to it.
class TextureGl : public ::testing::Test {
protected:
    // A failed ASSERT leaves just this function, so window_ or gl_ may stay null. SetUp checks gl_
    // again to fail each test before it makes a GL call.
    static void SetUpTestSuite() {
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        // SDL reads these attributes when the window and context are created, so they have to be
        // set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("textures", 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        gl_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(gl_, nullptr) << SDL_GetError();
    }
    // Takes things down in reverse order, context before window before SDL, and copes with a setup
    // that stopped halfway.
    static void TearDownTestSuite() {
        if (gl_) SDL_GL_DestroyContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        gl_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_NE(gl_, nullptr);
        SDL_GL_MakeCurrent(window_, gl_);
    }
    // Returns the texture's pixels as tightly packed RGBA, four bytes each, top level only. The
    // buffer is sized from t, so its width and height must match what was uploaded, or
    // glGetTexImage would write past the end.
    static std::vector<uint8_t> read_back(const LauncherTexture& t) {
        std::vector<uint8_t> px(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return px;
    }
    static inline SDL_Window* window_ = nullptr;
    static inline SDL_GLContext gl_ = nullptr;
};

TEST_F(TextureGl, UploadsDecodedPixels) {
    LauncherTexture t = launcher_texture_load(fixture("rgba_4x3.png").c_str());
    ASSERT_NE(t.id, 0u);
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.height, 3);
    const std::vector<uint8_t> px = read_back(t);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    // Premultiplying by this alpha would have brought the green above down from 255 to about 128.
    EXPECT_EQ(px[3], 128); // straight alpha, not premultiplied
    launcher_texture_free(&t);
    EXPECT_EQ(t.id, 0u);
    EXPECT_EQ(t.width, 4);
    launcher_texture_free(&t); // a second free is harmless
}

TEST_F(TextureGl, NegativeToleranceKeysExactMatchesOnly) {
    LauncherTexture t = launcher_texture_load_colorkey(fixture("magenta_5x2.tga").c_str(), -5);
    ASSERT_NE(t.id, 0u);
    const std::vector<uint8_t> px = read_back(t);
    // The picture is 5 wide, so the keyed pixels 0 and 6 are column 0 of the first row and column
    // 1 of the second. A tolerance of -5 must still clear these exact matches.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(px[4 * i + 3], (i == 0 || i == 6) ? 0 : 255) << i;
    launcher_texture_free(&t);
}

TEST_F(TextureGl, RefusesWhatTheGpuCannotHold) {
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    ASSERT_GT(max_side, 0);
    // One row one pixel wider than the GPU allows, well under the pixel limit.
    TempDir dir("textures");
    const std::string path = plat_path_utf8(dir.path()) + "/wide.png";
    std::vector<uint8_t> row(static_cast<size_t>(max_side) + 1, 0x80);
    // One grey byte per pixel makes the row stride equal to the width, max_side + 1.
    ASSERT_TRUE(stbi_write_png(path.c_str(), max_side + 1, 1, 1, row.data(), max_side + 1));
    EXPECT_TRUE(zero(launcher_texture_load(path.c_str())));

    EXPECT_TRUE(zero(launcher_texture_load(fixture("header_only_4097x4096.png").c_str())));
    EXPECT_TRUE(zero(launcher_texture_load(fixture("missing.png").c_str())));
    EXPECT_TRUE(zero(launcher_texture_load("")));
}

TEST_F(TextureGl, FromRgbaTakesTheCallersPixels) {
    const uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A null pointer, a zero width and a negative height are each refused although the context is
    // ready.
    EXPECT_TRUE(zero(launcher_texture_from_rgba(nullptr, 1, 1)));
    EXPECT_TRUE(zero(launcher_texture_from_rgba(px, 0, 2)));
    EXPECT_TRUE(zero(launcher_texture_from_rgba(px, 2, -1)));
    LauncherTexture t = launcher_texture_from_rgba(px, 2, 1);
    ASSERT_NE(t.id, 0u);
    // Eight bytes are two RGBA pixels in one row, and they must come back in the same order and
    // unchanged.
    EXPECT_EQ(read_back(t), std::vector<uint8_t>(px, px + 8));
    launcher_texture_free(&t);
}

} // namespace
