// The queue of modal requests, pruned once per Dear ImGui frame: Dear ImGui keeps one popup per
// level, so two modals that each open themselves would replace each other every frame.
#include "launcher/ui/common/modal_owner.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
struct Request {
    std::string title;
    int last_frame;
};
struct ModalOwner {
    int frame = -1;
    std::vector<Request> queue;
};
ModalOwner& owner() {
    static ModalOwner o;
    return o;
}

void prune(ModalOwner& o) {
    const int now = ImGui::GetFrameCount();
    if (o.frame == now) return;
    o.frame = now;
    std::erase_if(o.queue, [now](const Request& r) { return r.last_frame < now - 1; });
}
} // namespace

bool ui_modal_turn(const char* title) {
    if (!title) return false;
    ModalOwner& o = owner();
    prune(o);
    auto it = std::find_if(o.queue.begin(), o.queue.end(),
                           [title](const Request& r) { return r.title == title; });
    if (it == o.queue.end()) {
        o.queue.push_back({title, o.frame});
        return o.queue.size() == 1;
    }
    it->last_frame = o.frame;
    return it == o.queue.begin();
}

bool ui_modal_ask(const char* title, bool may_open) {
    if (!ui_modal_turn(title)) return false;
    if (may_open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    return true;
}

void ui_modal_done(const char* title) {
    if (!title) return;
    std::erase_if(owner().queue, [title](const Request& r) { return r.title == title; });
}

void ui_modal_reset() { owner() = ModalOwner{}; }
