// The PlayStation cover button over the gallery and the status strip of its last download. The
// download runs in the shell's cover service; the panel starts it, polls it once a frame and
// shows each outcome's sentence for eight seconds.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/api/media.h"
#include "launcher/model/model.h"
#include "launcher/services/cover.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

using media_draw::tr;

namespace {
// Draws a square button over a game's picture that starts a cover download, and a text strip along
// the bottom that tells how it went. draw_cover_button runs the whole cycle every frame: strip,
// poll, finished result, button state from cover_button and, on a click, the serials from
// cover_serials and the start of the job. What has to last between frames, namely the tool check,
// the strip's text and the target path, sits in the one static CoverPanel that C() returns.
constexpr float kButton = 30;
constexpr double kLineSeconds = 8;

struct CoverPanel {
    int tool = -1; // asked once: -1 not yet, 0 no, 1 yes
    char line[200] = {};
    // In seconds on the ImGui::GetTime clock. The text stays in line afterwards and is just no
    // longer drawn.
    double line_until = 0;
    std::string path;
};
CoverPanel& C() {
    static CoverPanel c;
    return c;
}

void say(CoverPanel& c, int outcome) {
    std::snprintf(c.line, sizeof c.line, "%s", tr(launcher_cover_state_text(outcome)));
    c.line_until = ImGui::GetTime() + kLineSeconds;
}

void draw_strip(const CoverPanel& c, const LauncherTheme& th, float left, float bottom, float w) {
    if (!c.line[0] || ImGui::GetTime() > c.line_until) return;
    // The wrap width leaves 6 pixels on each side, and the 10 added to the height below leave 5
    // above and under the text.
    const ImVec2 size = ImGui::CalcTextSize(c.line, nullptr, false, w - 12);
    const ImVec2 a(left, bottom - size.y - 10), b(left + w, bottom);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(a, b, vez_u32(th.panel, 0.92f), 4);
    dl->AddRect(a, b, vez_u32(th.border), 4, 0, 1);
    // A null font and size 0 make ImGui use the current font and size, the ones CalcTextSize
    // measured with.
    dl->AddText(nullptr, 0, ImVec2(a.x + 6, a.y + 5), vez_u32(th.text), c.line, nullptr, w - 12);
}

void draw_face(const CoverButton& b, const LauncherTheme& th, ImVec2 at, bool hovered) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + kButton, at.y + kButton);
    dl->AddRectFilled(at, end, vez_u32(hovered ? th.control_hovered : th.control),
                      th.rounding_control);
    dl->AddRect(at, end, vez_u32(th.border), th.rounding_control, 0, 1);
    const ImU32 ink = !b.enabled ? vez_u32(th.text_muted, 0.45f)
                      : hovered  ? vez_u32(th.accent)
                                 : vez_u32(th.text);
    // 15 is half of kButton, so x and y are the centre. The strokes are fixed offsets from it, an
    // arrow pointing down into an open tray, and do not scale with kButton.
    const float x = at.x + 15, y = at.y + 15;
    const ImVec2 lines[][2] = {
        {{x, y - 8}, {x, y + 3}},         {{x - 5, y - 2}, {x, y + 3.5f}},
        {{x + 5, y - 2}, {x, y + 3.5f}},  {{x - 8, y + 4}, {x - 8, y + 8}},
        {{x - 8, y + 8}, {x + 8, y + 8}}, {{x + 8, y + 8}, {x + 8, y + 4}},
    };
    for (const auto& l : lines) dl->AddLine(l[0], l[1], ink, 2);
}
} // namespace

CoverButton cover_button(const LauncherModel* m, bool have_art, int tool, int job_state) {
    CoverButton b{};
    b.shown = launcher_cover_fetch_offered(m->host.cover_id, have_art ? 1 : 0) != 0;
    const char* dir = launcher_model_user_dir(m);
    const bool dir_known = dir && dir[0];
    b.enabled = b.shown && tool == 1 && dir_known && job_state != 1;
    // With both the folder and the tool missing, the tooltip names the folder.
    b.tooltip = !dir_known  ? "The game folder is not known, so a cover cannot be saved."
                : tool != 1 ? launcher_cover_state_text(kCoverNoTool)
                            : "Downloads this game's cover and saves it in the\ngame folder "
                              "(launcher-cover.jpg).";
    return b;
}

// Fills out with up to two serials and returns how many. With the third disc of a set selected,
// its serial comes first and the first disc's second; if the loaded disc has no serial, the first
// disc's takes entry 0.
int cover_serials(const LauncherModel* m, char out[2][16]) {
    int n = 0;
    const char* loaded = m->discs.verification.serial;
    if (loaded[0]) std::snprintf(out[n++], 16, "%s", loaded);
    if (launcher_model_disc_count(m) > 1 && launcher_model_disc_selected(m) != 0 &&
        m->host.disc_verify_fn) {
        // The first disc's serial is the one cover sources file a set under.
        VortiqLauncherCDiscVerify first{};
        const char* path = launcher_model_disc_path(m, 0);
        if (path && m->host.disc_verify_fn(path, &first) && first.serial[0]) {
            first.serial[sizeof first.serial - 1] = '\0';
            std::snprintf(out[n++], 16, "%s", first.serial);
        }
    }
    return n;
}

void draw_cover_button(LauncherModel* m, const LauncherTheme& th, ImVec2 picture, float w,
                       bool have_art) {
    CoverPanel& c = C();
    const MediaServices& sv = media_services();
    // Reads the rectangle of the last item drawn, so it must run before the button below becomes
    // that item, and the caller must have just drawn the picture.
    draw_strip(c, th, picture.x, ImGui::GetItemRectMax().y, w);
    if (c.tool < 0) c.tool = sv.cover_tool_available() ? 1 : 0;
    const int state = sv.cover_job_poll();
    if (sv.cover_job_take_finished()) {
        if (state == kCoverSaved) sv.cover_show(m);
        say(c, state);
    }
    const char* dir = launcher_model_user_dir(m);
    // Nothing is put between the two parts, so the folder has to end in a separator. Once set, the
    // path is kept.
    if (c.path.empty() && dir && dir[0]) c.path = std::string(dir) + "launcher-cover.jpg";
    const CoverButton b = cover_button(m, have_art, c.tool, state);
    if (!b.shown) return;
    // The button is laid over the picture, so the cursor is put back at the end to leave the
    // caller's layout where it was.
    const ImVec2 back = ImGui::GetCursorScreenPos();
    const ImVec2 at(picture.x + w - kButton, picture.y);
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(!b.enabled);
    const bool clicked = ImGui::InvisibleButton("##cover_fetch", ImVec2(kButton, kButton),
                                                ImGuiButtonFlags_EnableNav);
    ImGui::EndDisabled();
    // Hovering counts on a disabled button too, so the tooltip can say why it is disabled.
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    draw_face(b, th, at, hovered && b.enabled);
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled | ImGuiHoveredFlags_DelayShort))
        ImGui::SetTooltip("%s", tr(b.tooltip));
    if (clicked && b.enabled) {
        char serials[2][16] = {};
        const int n = cover_serials(m, serials);
        const char* list[2] = {serials[0], serials[1]};
        // Without a serial no job is started and the strip says so.
        if (n == 0)
            say(c, kCoverNoSerial);
        else if (sv.cover_job_start(m->host.cover_id, list, n, c.path.c_str()))
            say(c, kCoverFetching);
    }
    ImGui::SetCursorScreenPos(back);
}
