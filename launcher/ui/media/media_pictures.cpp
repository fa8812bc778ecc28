// The media screens' pictures, handed over by the frame loop once it has loaded them.
#include "launcher/ui/media/media.h"

namespace {
MediaPictures& pictures() {
    static MediaPictures state{};
    return state;
}
} // namespace

void media_set_pictures(const MediaPictures& p) { pictures() = p; }

const MediaPictures& media_pictures() { return pictures(); }
