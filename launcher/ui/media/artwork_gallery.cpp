// The cover gallery of disc games: the pictures in the artwork folder named after the loaded
// disc's serial, read and decoded once per serial within a pixel budget, one shown at a time
// with arrows, a counter and a large view.
#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"

namespace {
// Counts pixels, not bytes. Two pictures of 4096 x 4096 (16777216 each) fill it exactly and are
// both kept, because only a sum above the budget is refused.
constexpr uint64_t kPixelBudget = 33554432;

// paths keeps every file found, while textures has only those that loaded and fitted, so an index
// into one does not match the other. The key is the serial they were read for.
struct Gallery {
    std::string key;
    std::vector<std::string> paths;
    std::vector<LauncherTexture> textures;
    unsigned index = 0;
    bool open = false;
};
Gallery& G() {
    static Gallery g;
    return g;
}

// Textures are freed through the media services before the vector is cleared, as clearing alone
// would lose their handles. The key is stored even if nothing loads, so a disc without pictures is
// not scanned again on each frame.
void rebuild(Gallery& g, const LauncherModel* m, const std::string& serial) {
    const MediaServices& sv = media_services();
    for (LauncherTexture& t : g.textures) sv.texture_free(&t);
    g.textures.clear();
    g.paths.clear();
    g.index = 0;
    g.open = false;
    g.key = serial;
    std::string folder =
        m->host.artwork_dir && *m->host.artwork_dir ? m->host.artwork_dir : sv.artwork_root();
    g.paths = sv.artwork_scan(folder, serial);
    uint64_t pixels = 0;
    for (const std::string& p : g.paths) {
        LauncherTexture t = sv.texture_load(p.c_str());
        // An id of 0 marks a picture that did not load; it takes nothing from the budget.
        if (!t.id) continue;
        uint64_t n = static_cast<uint64_t>(t.width) * static_cast<uint64_t>(t.height);
        // A picture past the budget is dropped; a smaller one later may still fit.
        if (pixels + n > kPixelBudget) {
            sv.texture_free(&t);
            continue;
        }
        pixels += n;
        g.textures.push_back(t);
    }
}

// Uses the smaller of the two ratios to keep the proportions, and enlarges small pictures too. A
// 600 x 800 picture in 300 x 300 gets min(0.375, 0.5) and becomes 225 x 300. An empty picture or
// area gives a zero size.
ImVec2 fit(const LauncherTexture& t, float w, float h) {
    if (t.width <= 0 || t.height <= 0 || w <= 0 || h <= 0) return ImVec2(0, 0);
    float s = std::min(h / static_cast<float>(t.height), w / static_cast<float>(t.width));
    return ImVec2(static_cast<float>(t.width) * s, static_cast<float>(t.height) * s);
}

ImTextureRef ref(const LauncherTexture& t) { return ImTextureRef(static_cast<ImTextureID>(t.id)); }
} // namespace

// Counts the pictures of the last rebuild only; box art shown in their place is not included.
int artwork_gallery_image_count() { return static_cast<int>(G().textures.size()); }

void draw_artwork_gallery(LauncherModel* m, float h, float w) {
    Gallery& g = G();
    std::string serial = m ? m->discs.verification.serial : "";
    if (serial != g.key) rebuild(g, m, serial);
    LauncherTexture boxart = media_services().boxart();
    // A copy, so that the box art joins this frame's list only. Put into g.textures it would be
    // freed by the next rebuild, though the gallery does not own it.
    std::vector<LauncherTexture> shown = g.textures;
    if (shown.empty() && boxart.id) shown.push_back(boxart);
    if (shown.empty()) {
        hero_boxart_centered(LauncherTexture{}, h, w);
        ImGui::TextDisabled("%s", launcher_i18n_text("No readable cover images in this folder."));
        return;
    }
    unsigned count = static_cast<unsigned>(shown.size());
    // The list can shrink to the single box art while index still points further along.
    if (g.index >= count) g.index = 0;
    ImVec2 p = ImGui::GetCursorScreenPos();
    float fh = ImGui::GetFrameHeight();
    // Room for an arrow on each side: with w 400 and a frame height of 20, the gap is 24 and the
    // picture gets 352.
    float gap = count > 1 ? fh + 4 : 0;
    float area = std::max(1.0f, w - 2 * gap);
    const LauncherTexture& cur = shown[g.index];
    ImVec2 size = fit(cur, area, h);
    ImGui::SetCursorScreenPos(ImVec2(p.x + gap + (area - size.x) * 0.5f, p.y));
    ImGui::Image(ref(cur), size);
    // Back to the picture's corner, so the invisible button lies over it and takes the click. Its
    // size is kept at 1 or more because ImGui does not accept a zero-sized one.
    ImGui::SetCursorScreenPos(ImVec2(p.x + gap + (area - size.x) * 0.5f, p.y));
    if (ImGui::InvisibleButton("##enlarge_cover",
                               ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)))) {
        ImGui::OpenPopup("Cover gallery");
        g.open = true;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_i18n_text("Click to enlarge"));
    if (count > 1) {
        ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + h * 0.5f));
        // Adding count first keeps the unsigned index from wrapping below zero: at 0 of 3, (0 + 3
        // - 1) % 3 gives 2, the last picture.
        if (ImGui::ArrowButton("##cover_previous", ImGuiDir_Left))
            g.index = (g.index + count - 1) % count;
        ImGui::SetCursorScreenPos(ImVec2(p.x + w - fh, p.y + h * 0.5f));
        if (ImGui::ArrowButton("##cover_next", ImGuiDir_Right)) g.index = (g.index + 1) % count;
    }
    // The arrows left the cursor at mid-height, so it is set below the picture again; the empty
    // item makes the layout take in that position.
    ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + std::max(size.y, 1.0f)));
    ImGui::Dummy(ImVec2(0, 0));
    if (count > 1) ImGui::TextDisabled("%u / %u", g.index + 1, count);

    const ImGuiIO& io = ImGui::GetIO();
    // Applied only when the popup appears, so a size the player drags it to holds while it stays
    // open.
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.8f, io.DisplaySize.y * 0.85f),
                             ImGuiCond_Appearing);
    if (ImGui::BeginPopupModal("Cover gallery", &g.open, ImGuiWindowFlags_NoSavedSettings)) {
        ImVec2 avail = ImGui::GetContentRegionAvail();
        // Leaves height under the picture for the Close button.
        float room = std::max(1.0f, avail.y - 2 * fh - ImGui::GetStyle().ItemSpacing.y);
        ImVec2 big = fit(cur, avail.x, room);
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail.x - big.x) * 0.5f);
        ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Image(ref(cur), big);
        ImGui::SetCursorScreenPos(at);
        ImGui::InvisibleButton("##large_cover",
                               ImVec2(std::max(big.x, 1.0f), std::max(big.y, 1.0f)));
        if (plain_button(launcher_i18n_text("Close"))) {
            g.open = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

// The gallery's textures go with the window's GL context.
void artwork_gallery_release() {
    // Must run while the GL context still exists. The reset also empties the key, so the next draw
    // with a serial loads its pictures again.
    Gallery& g = G();
    for (LauncherTexture& t : g.textures) media_services().texture_free(&t);
    g = Gallery{};
}
