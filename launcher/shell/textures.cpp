/*
 * Turns image files or a caller's pixels into GL textures. Both file loaders pass through
 * load_impl, which decodes the file into memory, uploads the pixels through
 * launcher_texture_from_rgba and frees them. Failure at either stage gives the same all-zero
 * record, which launcher_texture_free ignores.
 */
#include "launcher/shell/textures.h"

#include <SDL3/SDL_opengl.h>

#include "launcher/services/images.h"

namespace {

LauncherTexture load_impl(const char* path, int tolerance) {
    // Preset: with no current context the query writes nothing and the load is refused.
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    int w = 0, h = 0;
    uint8_t* pixels = launcher_image_decode_file(path, max_side, tolerance, &w, &h);
    if (!pixels) return {};
    const LauncherTexture t = launcher_texture_from_rgba(pixels, w, h);
    // Freed whether or not the upload worked; glTexImage2D has read the pixels by the time it
    // returns.
    launcher_image_free(pixels);
    return t;
}

} // namespace

LauncherTexture launcher_texture_load(const char* path) {
    return load_impl(path, kLauncherNoColorKey);
}

LauncherTexture launcher_texture_load_colorkey(const char* path, int tolerance) {
    return load_impl(path, tolerance < 0 ? 0 : tolerance);
}

LauncherTexture launcher_texture_from_rgba(const uint8_t* pixels, int width, int height) {
    if (!pixels || width < 1 || height < 1) return {};
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id == 0) return {};
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Leaves texture 0 bound, not the texture that was bound before the call.
    glBindTexture(GL_TEXTURE_2D, 0);
    return {id, width, height};
}

void launcher_texture_free(LauncherTexture* texture) {
    if (!texture || texture->id == 0) return;
    const GLuint id = texture->id;
    glDeleteTextures(1, &id);
    // Makes a second free of this record do nothing; copies of the record still hold the deleted
    // name.
    texture->id = 0;
}
