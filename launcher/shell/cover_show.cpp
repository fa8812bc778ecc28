// The downloaded cover as the box-art texture; the file is decoded only after it passed the
// picture check, so a damaged or hostile download never reaches the decoder.
#include <string>

#include "launcher/model/model.h"
#include "launcher/services/cover.h"
#include "launcher/shell/textures.h"

namespace {

struct CoverShown {
    std::string path;
    LauncherTexture boxart{};
};

CoverShown& cover_shown() {
    static CoverShown c;
    return c;
}

} // namespace

void cover_show(const LauncherModel* model) {
    CoverShown& c = cover_shown();
    const char* dir = launcher_model_user_dir(model);
    c.path = dir && *dir ? std::string(dir) + "launcher-cover.jpg" : std::string();
    if (c.path.empty() || !launcher_cover_check_file(c.path.c_str(), nullptr, nullptr)) return;
    LauncherTexture t = launcher_texture_load(c.path.c_str());
    if (!t.id) return;
    launcher_texture_free(&c.boxart);
    c.boxart = t;
}

const LauncherTexture& cover_texture() { return cover_shown().boxart; }
const char* cover_path() { return cover_shown().path.c_str(); }
void cover_free() { launcher_texture_free(&cover_shown().boxart); }
