// The screens' pictures, handed over by the frame loop once it has loaded them.
#include "launcher/ui/common/screen_frame.h"

namespace {
ScreenPictures& pictures() {
    static ScreenPictures state{};
    return state;
}
} // namespace

void screen_set_pictures(const ScreenPictures& p) { pictures() = p; }

const ScreenPictures& screen_pictures() { return pictures(); }
