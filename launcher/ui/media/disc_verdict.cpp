// The disc selector (which disc of a multi-disc set boots) and the verdict block under a disc
// game's cover: a centred headline with its icon, the checklist of the disc check and the
// refusal note, which the frame scrolls into view once each time a new one comes up.
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

// The note's span on screen when it asked to be scrolled into view this frame.
struct NoteReveal {
    // Set by note() and cleared by disc_note_take_reveal(), so each request is handed out once.
    // The span is in screen coordinates.
    bool pending = false;
    float top = 0, bottom = 0;
};
// There is a single slot: a second request before the first is taken replaces it.
NoteReveal s_note_reveal;

using media_draw::tr;

constexpr VezColor kRefusal = {0.945f, 0.322f, 0.322f, 1.0f};
constexpr const char* kDash = "\xE2\x80\x94"; // —

bool chosen(const LauncherModel* m) { return m->game.present != 0; }
// The disc check found the image it expects.
bool image_matches(const LauncherModel* m) {
    // Verdict 1 is a full pass and 2 a pass with warnings; both mean the image matched. 3 and
    // other values do not.
    int v = m->discs.verification.verdict;
    return v == 1 || v == 2;
}
// Needs both a region text and its ok flag; an empty text counts as unknown whatever the flag
// says.
bool region_known(const LauncherModel* m) {
    return m->discs.verification.region[0] && m->discs.verification.region_ok;
}

const VezColor& tone_colour(VerdictTone t, const LauncherTheme& th) {
    switch (t) {
    case VerdictTone::good: return th.good;
    case VerdictTone::warn: return th.warn;
    case VerdictTone::refusal: return kRefusal;
    default: return th.text_muted;
    }
}

// Draws only the combo itself. A negative selection shows a blank preview, and null labels are
// drawn as empty text.
void selector_combo(LauncherModel* m, float width) {
    const int count = launcher_model_disc_count(m);
    const int selected = launcher_model_disc_selected(m);
    const char* preview = selected >= 0 ? launcher_model_disc_label(m, selected) : "";
    ImGui::SetNextItemWidth(width);
    if (!ImGui::BeginCombo("##disc_selection", preview ? preview : "")) return;
    for (int i = 0; i < count; ++i) {
        // The index keeps the ImGui ids distinct when two discs have the same label or none.
        ImGui::PushID(i);
        const char* label = launcher_model_disc_label(m, i);
        // Picking the disc that is already selected does nothing, so the model is not asked to
        // select it again.
        if (ImGui::Selectable(label ? label : "", i == selected) && i != selected)
            launcher_model_select_disc(m, i);
        if (i == selected) ImGui::SetItemDefaultFocus();
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

// Centres the icon and text as one unit, which is why both widths are worked out before anything
// is drawn.
void headline(const LauncherModel* m, const LauncherTheme& th, float width,
              const ScreenPictures& pictures) {
    const VerdictHeadline h = verdict_headline(chosen(m), m->discs.verification.verdict);
    const char* text = tr(h.text);
    const float lh = ImGui::GetTextLineHeight();
    const float icon = lh * 1.35f;
    const LauncherTexture& pic = verdict_picture(h.icon, pictures);
    // Zero means there is no usable picture; a square slot of the icon's height is then used for
    // the layout instead.
    const float pic_w = verdict_picture_width(pic, icon);
    const bool loaded = pic_w > 0;
    const float icon_w = loaded ? pic_w : icon;
    const float total = icon_w + 6 + ImGui::CalcTextSize(text).x;
    const float x0 = ImGui::GetCursorPosX();
    // With a width of 300 and a total of 180 the line moves right by 60. A headline wider than the
    // column would give a negative shift, so it starts at the left edge.
    ImGui::SetCursorPosX(x0 + std::max(0.0f, (width - total) / 2));
    // Read after the cursor has moved, because the draw list works in screen coordinates and the
    // empty box must land on the centred spot.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const VezColor cross = tone_colour(h.tone, th);
    const VerdictArt art = verdict_art(chosen(m), h.icon, loaded);
    switch (art) {
    case VerdictArt::picture:
        ImGui::Image(ImTextureRef(static_cast<ImTextureID>(pic.id)), ImVec2(icon_w, icon));
        break;
    case VerdictArt::check: state_mark(true, th, nullptr); break;
    case VerdictArt::cross: state_mark(false, th, &cross); break;
    case VerdictArt::empty:
        // A draw list shape takes up no layout space; the Dummy after it claims the square so that
        // SameLine puts the text beside it.
        ImGui::GetWindowDrawList()->AddRect(at, ImVec2(at.x + icon, at.y + icon),
                                            vez_u32(th.text_muted), 2);
        ImGui::Dummy(ImVec2(icon, icon));
        break;
    }
    ImGui::SameLine(0, 6);
    // The last argument is the height of the icon just drawn: the larger size for a picture or
    // empty box, one text line for the check and cross marks.
    media_draw::text_beside_icon(
        tone_colour(h.tone, th), text,
        art == VerdictArt::picture || art == VerdictArt::empty ? icon : lh);
    ImGui::Dummy(ImVec2(0, 8));
}

void checklist(const LauncherModel* m, const LauncherTheme& th) {
    if (!ImGui::BeginTable("verdict_checklist", 3, ImGuiTableFlags_SizingStretchProp)) return;
    // The key column fits the translated "ISO header" plus 18 for a gap, and is never narrower
    // than 96.
    const float k = std::max(96.0f, ImGui::CalcTextSize(tr("ISO header")).x + 18);
    ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, k);
    ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("m", ImGuiTableColumnFlags_WidthFixed, 28);
    for (const VerdictRow& r : verdict_rows(m)) {
        // A wrapped row is laid out by hand so its value can run over several lines. Its mark is a
        // fixed red cross, so show_mark, ok and refusal are not read here.
        if (r.wrapped) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            media_draw::text(th.text_muted, tr(r.key));
            ImGui::TableSetColumnIndex(1);
            media_draw::text(th.text, r.value.c_str(), true);
            ImGui::TableSetColumnIndex(2);
            state_mark(false, th, &kRefusal);
            continue;
        }
        kv_row(r.key, r.value.c_str(), th, r.show_mark, r.ok, r.refusal ? &kRefusal : nullptr);
    }
    ImGui::EndTable();
}

// Draws the model's note, or nothing when the text is empty. A nonzero serial turns it from the
// warning colour to the refusal red.
void note(LauncherModel* m, const LauncherTheme& th, float width, bool reveal) {
    char buf[256] = {};
    int serial = 0;
    // The model is asked about a reveal only when the caller wants one, since the && stops early
    // otherwise.
    const bool revealed = reveal && launcher_model_disc_note_reveal(m);
    launcher_model_disc_note(m, buf, sizeof buf, &serial);
    if (!buf[0]) return;
    ImGui::Dummy(ImVec2(0, 4));
    // The top is taken before the text and the bottom from the item just drawn, so together they
    // span the whole note however many lines it wraps to.
    const float top = ImGui::GetCursorScreenPos().y;
    media_draw::text_at(serial ? kRefusal : th.warn, buf, width);
    if (revealed) {
        s_note_reveal = {true, top, ImGui::GetItemRectMax().y};
    }
}

} // namespace

// Returns true once per request and clears it. The outputs are written only in that case and must
// not be null then.
bool disc_note_take_reveal(float* top, float* bottom) {
    if (!s_note_reveal.pending) return false;
    *top = s_note_reveal.top;
    *bottom = s_note_reveal.bottom;
    s_note_reveal.pending = false;
    return true;
}

// The result refers into the caller's pictures and is valid only as long as they are.
const LauncherTexture& verdict_picture(VerdictIcon icon, const ScreenPictures& pictures) {
    switch (icon) {
    case VerdictIcon::ok: return pictures.verdict_ok;
    case VerdictIcon::warn: return pictures.verdict_warn;
    case VerdictIcon::bad: return pictures.verdict_bad;
    default: return pictures.verdict_none;
    }
}

// Scales the width to keep the picture's proportions: 64 by 32 at an icon height of 20 gives 40. A
// missing id or a size of zero or less gives 0, which headline() reads as not loaded.
float verdict_picture_width(const LauncherTexture& pic, float icon_h) {
    if (!pic.id || pic.width <= 0 || pic.height <= 0) return 0;
    return icon_h * float(pic.width) / float(pic.height);
}

// A loaded picture wins even when no disc is chosen. Without one, a warning also gets the cross,
// and headline() tints it with the warning tone rather than red.
VerdictArt verdict_art(bool is_chosen, VerdictIcon icon, bool picture_loaded) {
    if (picture_loaded) return VerdictArt::picture;
    if (!is_chosen) return VerdictArt::empty;
    return icon == VerdictIcon::ok ? VerdictArt::check : VerdictArt::cross;
}

// The texts are untranslated keys that headline() passes through tr(). The default case also
// covers a chosen disc whose verdict is still 0.
VerdictHeadline verdict_headline(bool is_chosen, int verdict) {
    if (!is_chosen) return {"No disc selected", VerdictIcon::none, VerdictTone::muted};
    switch (verdict) {
    case 1: return {"Disc verified", VerdictIcon::ok, VerdictTone::good};
    case 2: return {"Disc verified (warnings)", VerdictIcon::warn, VerdictTone::warn};
    case 3: return {"Disc verification failed", VerdictIcon::bad, VerdictTone::refusal};
    default: return {"Disc not recognized", VerdictIcon::none, VerdictTone::warn};
    }
}

// Builds the checklist rows without drawing them. The four flags of a row are show_mark, ok,
// refusal and wrapped, in that order. Show_mark is mostly tied to a disc being chosen, so with
// none the values are dashes without marks.
std::vector<VerdictRow> verdict_rows(const LauncherModel* m) {
    std::vector<VerdictRow> rows;
    if (!m) return rows;
    const VortiqLauncherCDiscVerify& v = m->discs.verification;
    const bool a = chosen(m);
    const bool region = region_known(m);
    const bool match = image_matches(m);
    // Shows the region's name even when region_ok is unset, leaving the mark to tell that it
    // failed. The shorter layout below shows a dash in that case instead.
    const std::string region_text = a && v.region[0] ? std::string(v.region) : kDash;
    if (m->profile && m->profile->verdict_details) {
        rows.push_back({"Region", a && region ? v.region : kDash, a, region, false, false});
        rows.push_back(
            {"Disc image", a ? (match ? "Matches" : "Mismatch") : kDash, a, match, false, false});
    } else {
        // A refused serial is flagged separately from one that is merely not ok, since only the
        // refusal gives the mark the red colour.
        const bool serial_ok = launcher_model_disc_serial_ok(m) != 0;
        rows.push_back({"Serial", a && v.serial[0] ? v.serial : kDash, a, serial_ok,
                        launcher_model_disc_serial_refused(m) != 0, false});
        rows.push_back({"Region", region_text, a, region, false, false});
        rows.push_back(
            {"ISO header", a ? (match ? "OK" : "Mismatch") : kDash, a, match, false, false});
        if (launcher_model_disc_refused_by_setup(m))
            rows.push_back(
                {"Disc image", "Not the image this build was made from", true, false, true, true});
        // State 2 gives "OK" with a passing mark, 1 gives "Missing" with a failing one, and 0
        // gives "N/A" with no mark, so a disc in state 0 does not look like a failure.
        const int sbi = v.sbi_state;
        const char* sbi_text = sbi == 2 ? "OK" : sbi == 1 ? "Missing" : "N/A";
        rows.push_back({"SBI File", a ? sbi_text : kDash, a && sbi != 0, sbi == 2, false, false});
    }
    char netplay_note[256] = {};
    // The row appears only with netplay on, a disc chosen, and either a track count or a note. A
    // count of 12 shows as "12"; a note alone shows a dash, as its text is drawn elsewhere by
    // note().
    if (m->host_facts.netplay_on && a) {
        // The netplay disc check's message: the model's note text when it is not the serial one.
        const bool tracks = v.track_count > 0;
        if (tracks || v.note[0]) {
            if (tracks) std::snprintf(netplay_note, sizeof netplay_note, "%d", v.track_count);
            rows.push_back({"Tracks", tracks ? netplay_note : kDash, true,
                            launcher_model_netplay_disc_ok(m) != 0, false, false});
        }
    }
    return rows;
}

// Draws nothing for fewer than two discs or when the choice is fixed. The boxed form puts label
// and combo on one line in a panel; the other stacks them.
void draw_disc_selector(LauncherModel* m, const LauncherTheme& th, float width, bool boxed) {
    if (!m || m->game.choice_fixed || launcher_model_disc_count(m) < 2) return;
    if (!boxed) {
        media_draw::text(th.text_muted, tr("Disc Selection"));
        ImGui::Dummy(ImVec2(0, 4));
        selector_combo(m, width);
        ImGui::Dummy(ImVec2(0, 10));
        return;
    }
    ImGui::Dummy(ImVec2(0, 10));
    // Both positions are needed: the draw list takes screen coordinates, while SetCursorPos takes
    // window ones.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 start = ImGui::GetCursorPos();
    // The extra 16 is 8 of padding above and 8 below, matching the offset of 8 given to the cursor
    // further down.
    const float h = ImGui::GetFrameHeight() + 16;
    const float r = ImGui::GetStyle().ChildRounding;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The panel goes into the draw list before the label and combo, so they appear on top of it.
    dl->AddRectFilled(at, ImVec2(at.x + width, at.y + h), vez_u32(th.panel_hovered), r);
    dl->AddRect(at, ImVec2(at.x + width, at.y + h), vez_u32(th.border), r, 0, 1);
    ImGui::SetCursorPos(ImVec2(start.x + 12, start.y + 8));
    {
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tr("Disc to boot"));
    }
    ImGui::SameLine(0, 12);
    // The combo fills what the label leaves, less 12 of padding on the right. With start.x at 0, a
    // width of 400 and the cursor at 120, it gets 268; a long label cannot push it below 40.
    const float combo = start.x + width - 12 - ImGui::GetCursorPosX();
    selector_combo(m, std::max(40.0f, combo));
    // Moves below the panel, whose height the layout knows nothing of, and the Dummy then
    // registers the full width as used space.
    ImGui::SetCursorPos(ImVec2(start.x, start.y + h));
    ImGui::Dummy(ImVec2(width, 0));
}

// The order of calls is the order on screen, top to bottom. Only a null model is handled here;
// each part decides for itself whether it has something to show.
void draw_verdict_block(LauncherModel* m, const LauncherTheme& th, float width, bool with_selector,
                        bool reveal, const ScreenPictures& pictures) {
    if (!m) return;
    headline(m, th, width, pictures);
    if (with_selector) draw_disc_selector(m, th, width, false);
    checklist(m, th);
    note(m, th, width, reveal);
}
