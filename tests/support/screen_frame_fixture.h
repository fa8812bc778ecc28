// A frame with no pictures loaded and no pads connected, for screens drawn outside the shell.
#pragma once
#include "launcher/ui/common/screen_frame.h"

inline const ScreenPictures kNoPictures{};
inline const ScreenFrame kNoFrame{kNoPictures, {}};
