// The player screens' pictures, handed over by the frame loop once it has loaded them.
#include "launcher/ui/input/input.h"

namespace {
InputPictures& pictures() {
    static InputPictures state{};
    return state;
}
} // namespace

void input_set_pictures(const InputPictures& p) { pictures() = p; }

const InputPictures& input_pictures() { return pictures(); }
