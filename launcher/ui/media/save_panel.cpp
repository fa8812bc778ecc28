// The dashboard's "save" panel: what the console keeps its progress in. Battery-save consoles
// get the save row, PlayStation consoles two memory-card slots (side by side or as tabs, with
// the Quick Mods card when the host offers it), host-card consoles the host's slots.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/api/storage.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/card_manager.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"
#include "launcher/ui/mods/mods.h"

namespace {

using media_draw::tr;

// Widest a tile gets, in pixels; memcard_grid goes below it just when not even one full tile fits.
constexpr float kTile = 300;
constexpr float kQuickModsH = 250;
constexpr float kPictureW = 97.46f; // the card's 37:41 shape at 108 high
constexpr float kPictureH = 108;

// The tile layout's fill mode for this frame (set by the dashboard through the hint).
bool s_fill = false;

// Without a profile this is 0, which draw_save_panel treats like a battery-save console: it falls
// through to the save row.
int save_kind(const LauncherModel* m) { return m->profile ? m->profile->save_kind : 0; }
bool running(const LauncherModel* m) { return m->host.game_running != 0; }
bool enabled(const LauncherModel* m, int slot) { return m->settings.memcard_enabled[slot] != 0; }

const VortiqLauncherCHostCardService* host_cards(const LauncherModel* m) {
    return static_cast<const VortiqLauncherCHostCardService*>(m->host.host_card_service);
}

// Shared by Browse and New so both dialogs filter for the same card image extensions.
std::vector<std::string> card_patterns() { return {"*.mcd", "*.mcr", "*.mc"}; }

// Height is fixed and width follows the texture's own proportions: a 74 by 82 texture at 108 high
// is 97.46 wide. Without a texture, w by h is left blank so the text beside it keeps its place; w
// has no other use.
void picture(float w, float h, const LauncherTexture& card) {
    if (card.id && card.height > 0) {
        float pw = h * static_cast<float>(card.width) / static_cast<float>(card.height);
        ImGui::Image(ImTextureRef(static_cast<ImTextureID>(card.id)), ImVec2(pw, h));
    } else {
        ImGui::Dummy(ImVec2(w, h));
    }
}

// The checkbox flips a local copy; the setting itself changes through the model's toggle, and the
// next frame reads it back. Greyed while the game runs, like the Browse and New buttons.
void enabled_box(LauncherModel* m, int slot) {
    bool on = enabled(m, slot);
    ImGui::BeginDisabled(running(m));
    if (ImGui::Checkbox(tr("Enabled"), &on)) launcher_model_toggle_memcard(m, slot);
    ImGui::EndDisabled();
}

void used_line(const LauncherModel* m, const LauncherTheme& th, int slot) {
    media_draw::text(th.text_muted, memcard_used_text(m, slot, false).c_str());
}

// Cut to 39 characters so a long file name leaves room for what follows it; the accent colour
// marks an enabled slot.
void card_name(const LauncherModel* m, const LauncherTheme& th, int slot) {
    std::string name = memcard_card_name(m->settings.memcard_path[slot], slot, 39);
    media_draw::text(enabled(m, slot) ? th.accent : th.text_muted, name.c_str());
}

// The wide layout of one tab: the picture, then the switch, name, count, strip and buttons.
void wide_slot(LauncherModel* m, const LauncherTheme& th, int slot,
               const ScreenPictures& pictures) {
    const ImVec2 start = ImGui::GetCursorPos();
    picture(kPictureW, kPictureH, pictures.memcard);
    // Remembered before the right-hand group is drawn, so the end of the function can keep later
    // content from rising beside the picture.
    const float bottom = start.y + kPictureH;
    ImGui::SameLine(0, 18);
    ImGui::BeginGroup();
    enabled_box(m, slot);
    ImGui::SameLine(0, 16);
    card_name(m, th, slot);
    ImGui::SameLine(0, 12);
    used_line(m, th, slot);
    ImGui::Dummy(ImVec2(0, 4));
    {
        // Fades a disabled slot to 40% of the current alpha, multiplying rather than replacing so
        // a fade already set by a caller still counts. The inner braces keep it to the strip and
        // buttons; the switch above stays at full strength. It is only a look: the buttons still
        // work on a disabled slot.
        ThemeScope dim;
        dim.var(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * (enabled(m, slot) ? 1.0f : 0.4f));
        memcard_block_strip(th, launcher_model_memcard_blocks_used(m, slot));
        ImGui::Dummy(ImVec2(0, 6));
        memcard_browse_new(m, th, slot, 150);
    }
    ImGui::EndGroup();
    if (ImGui::GetCursorPosY() < bottom) ImGui::SetCursorPosY(bottom);
}

// The inner child carries the border and the contents, the outer one holds the tile's place in the
// grid. Both need their own EndChild, whatever BeginChild returned. The two ids come from the
// caller because the grid and the tab layout each draw this tile under their own names.
void quick_mods_tile(LauncherModel* m, const LauncherTheme& th, float w, const char* outer,
                     const char* inner) {
    begin_container(outer, ImVec2(w, kQuickModsH), 0, 0);
    ImGui::BeginChild(inner, ImVec2(w, kQuickModsH), ImGuiChildFlags_Borders);
    draw_quick_mods(m, th);
    ImGui::EndChild();
    ImGui::EndChild();
}

// Lays the card slots, then the optional Quick Mods tile, left to right in rows. It sets s_fill
// for the draw_memcard_slot calls below and must clear it on each way out, since the tab layout
// calls the same method and expects the normal layout.
void memcard_grid_draw(LauncherModel* m, const LauncherTheme& th, bool fill,
                       const ScreenPictures& pictures) {
    // One slot is asked for only when the profile says exactly 1; no profile or another value asks
    // for 2.
    const int slots =
        launcher_model_memcard_slot_count(m, m->profile && m->profile->card_slots == 1 ? 1 : 2);
    const bool quick = m->host.quick_mods_offered != 0;
    const int n = slots + (quick ? 1 : 0);
    // Filling needs more than 180 pixels of height left; below that the tiles size themselves to
    // their contents.
    s_fill = fill && ImGui::GetContentRegionAvail().y > 180;
    if (n <= 0) {
        s_fill = false;
        return;
    }
    const float gap = th.spacing_sm;
    // With 620 pixels, a gap of 12 and 3 tiles, (620 + 12) / 312 gives 2 columns, so the third
    // tile starts a second row.
    const MemcardGrid g = memcard_grid(ImGui::GetContentRegionAvail().x, gap, n);
    const float fill_h = ImGui::GetContentRegionAvail().y;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // A tile that starts a row gets a vertical spacer and no SameLine, which lets it fall
            // to the next line; the others join the line of the tile before.
            if (i % g.columns == 0)
                ImGui::Dummy(ImVec2(0, gap));
            else
                ImGui::SameLine(0, gap);
        }
        char outer[16], inner[16];
        // Child windows are told apart by id, so each tile index gets its own pair, such as mcc0
        // and mcp0.
        std::snprintf(outer, sizeof outer, "mcc%d", i);
        std::snprintf(inner, sizeof inner, "mcp%d", i);
        // Slots take indexes 0 to slots - 1, so this index exists just when the Quick Mods tile
        // was counted into n.
        if (i == slots) {
            quick_mods_tile(m, th, g.tile_width, outer, inner);
            continue;
        }
        if (s_fill) {
            // A filling tile has a fixed height and no scrollbar, because draw_memcard_slot sizes
            // the picture and spacer to the height it finds. The other branch passes height 0 and
            // lets the child grow with its contents.
            begin_container(outer, ImVec2(g.tile_width, fill_h), 0, 0);
            ImGui::BeginChild(inner, ImVec2(g.tile_width, fill_h), ImGuiChildFlags_Borders,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        } else {
            begin_container(outer, g.tile_width);
            ImGui::BeginChild(inner, ImVec2(g.tile_width, 0),
                              ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
        }
        draw_memcard_slot(m, th, i, pictures);
        ImGui::EndChild();
        ImGui::EndChild();
    }
    s_fill = false;
}

// The card tabs through the launcher's tab strip; a changed selection goes to the model.
void tab_row(LauncherModel* m, const LauncherTheme& th, const char* id, const CardTabRow& row) {
    // These pointers borrow from the strings in row, which the caller keeps alive during the call.
    // With one tab the second label is just an empty string.
    const char* labels[2] = {row.labels[0].c_str(), row.labels[1].c_str()};
    const int current = launcher_model_card_tab(m);
    const int chosen =
        vui_tab_rows(id, row.count, current, labels, row.with_flags ? row.flags : nullptr,
                     ImGui::GetContentRegionAvail().x, dash_tabs_look(th), row.count, 0,
                     row.with_icons ? row.icons : nullptr);
    // Told only on a change, so drawing the strip does not write the selection back each frame.
    if (chosen != current) launcher_model_set_card_tab(m, chosen);
}

// Draws one slot at a time under a tab strip, with the Quick Mods tile below it at full width
// rather than as another tab.
void memcard_tabs_draw(LauncherModel* m, const LauncherTheme& th, const ScreenPictures& pictures) {
    const CardTabRow row = memcard_tab_row(m);
    const int tabs = row.count;
    tab_row(m, th, "card_tabs", row);
    // Read again after the strip is drawn, so a click shows the new slot in the same frame. The
    // clamp covers a stored tab beyond the current count; row.count is at least 1, so its upper
    // bound is never negative.
    const int slot = std::clamp(launcher_model_card_tab(m), 0, tabs - 1);
    begin_container("mc_tab", ImVec2(0, 0), ImGuiChildFlags_AutoResizeY, 0);
    ImGui::BeginChild("mcp", ImVec2(0, 0), ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    // From 480 pixels the controls sit beside the picture; narrower panels use the tile layout,
    // with s_fill false because only the grid sets it.
    if (ImGui::GetContentRegionAvail().x >= 480)
        wide_slot(m, th, slot, pictures);
    else
        draw_memcard_slot(m, th, slot, pictures);
    ImGui::EndChild();
    ImGui::EndChild();
    if (m->host.quick_mods_offered) {
        ImGui::Dummy(ImVec2(0, th.spacing_sm));
        quick_mods_tile(m, th, ImGui::GetContentRegionAvail().x, "mc_quick", "mcq");
    }
}

// Null means there is no host description for the slot: no service, no slot table, or an index
// outside the model's count. Callers then fall back to their own texts.
const VortiqLauncherCHostCardSlot* host_slot(const LauncherModel* m, int slot) {
    const VortiqLauncherCHostCardService* s = host_cards(m);
    if (!s || !s->slots || slot < 0 || slot >= launcher_model_host_card_slot_count(m))
        return nullptr;
    return &s->slots[slot];
}

void host_cards_draw(LauncherModel* m, const LauncherTheme& th) {
    const int count = launcher_model_host_card_slot_count(m);
    if (count <= 0) return;
    // Tabs need both the model and the profile to ask for them; otherwise the slots are stacked
    // with a gap between them.
    if (!launcher_model_card_tabs(m) || !m->profile || !m->profile->tabs) {
        for (int slot = 0; slot < count; ++slot) {
            // The child names below repeat for each slot, so the pushed index is what keeps their
            // ids apart.
            ImGui::PushID(slot);
            if (slot > 0) ImGui::Dummy(ImVec2(0, th.spacing_sm));
            begin_container("host_mc_slot", ImVec2(0, 0), ImGuiChildFlags_AutoResizeY, 0);
            ImGui::BeginChild("host_mc", ImVec2(0, 0),
                              ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
            draw_host_card_slot(m, th, slot);
            ImGui::EndChild();
            ImGui::EndChild();
            ImGui::PopID();
        }
        return;
    }
    const CardTabRow row = host_card_tab_row(m);
    tab_row(m, th, "host_card_tabs", row);
    const int slot = std::clamp(launcher_model_card_tab(m), 0, row.count - 1);
    begin_container("host_mc_tab", ImVec2(0, 0), ImGuiChildFlags_AutoResizeY, 0);
    ImGui::BeginChild("host_mc", ImVec2(0, 0),
                      ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    draw_host_card_slot(m, th, slot);
    ImGui::EndChild();
    ImGui::EndChild();
}

} // namespace

// Counts how many 300-pixel tiles fit and shrinks the tile only when fewer than two do. With avail
// 250 and gap 12, 262 / 312 gives no full tile, so the width becomes 250 with 1 column. With avail
// 924 and 2 tiles, three would fit but columns stops at 2.
MemcardGrid memcard_grid(float avail, float gap, int tiles) {
    MemcardGrid g{kTile, 1};
    // Also keeps the clamp below valid, as its upper bound is the tile count and must not be under
    // 1.
    if (tiles < 1) return g;
    int fit = std::max(1, static_cast<int>((avail + gap) / (gap + kTile)));
    if (fit <= 1) g.tile_width = std::min(avail, kTile);
    // Keeps the width positive when no room is left, so the division below has a usable divisor
    // and the result is still one column.
    if (g.tile_width <= 0) g.tile_width = 1;
    g.columns = std::clamp(static_cast<int>((avail + gap) / (gap + g.tile_width)), 1, tiles);
    return g;
}

// Counts bits 0 to 14, one per block; bit 15 is ignored, so 0x8007 gives 3.
int memcard_used_count(uint16_t mask) {
    int n = 0;
    for (int i = 0; i < 15; ++i) n += (mask >> i) & 1;
    return n;
}

// The tab form returns an empty string for an uninspected card, which memcard_tab_row reads as
// "leave the count out"; the panel form says so in words. Three used blocks give "3/15" on a tab
// and "3 / 15" in the panel. A slot outside 0 and 1 gives an empty string.
std::string memcard_used_text(const LauncherModel* m, int slot, bool tab) {
    if (!m || slot < 0 || slot > 1) return "";
    // A slot with no path counts as known, so it shows a count instead of "not inspected".
    const bool known = launcher_model_memcard_inspected(m, slot) || m->cards.fresh[slot] ||
                       !m->settings.memcard_path[slot][0];
    if (!known) return tab ? "" : tr("not inspected");
    char used[24];
    std::snprintf(used, sizeof used, tab ? "%d/15" : "%d / 15",
                  memcard_used_count(launcher_model_memcard_blocks_used(m, slot)));
    return used;
}

// Fifteen squares with fourteen 4-pixel gaps need 56 pixels beyond the squares. A width of 206
// gives 10 per square; 356 would give 20 and is capped at 18. Under 56 the result is negative, and
// the strip then draws nothing.
float memcard_block_side(float avail) { return std::min((avail - 56) / 15, 18.0f); }

// Falls back to a numbered name, "Memory Card 1" for slot 0, when the path is null or has no file
// name. The result is cut at max_chars characters with no ellipsis.
std::string memcard_card_name(const char* path, int slot, size_t max_chars) {
    std::string_view name = picker_file_name(path ? path : "");
    std::string out;
    if (name.empty()) {
        char fallback[48];
        std::snprintf(fallback, sizeof fallback, "%s %d", tr("Memory Card"), slot + 1);
        out = fallback;
    } else {
        out = picker_display_text(name);
    }
    // Whole characters only: count lead bytes.
    size_t chars = 0, i = 0;
    for (; i < out.size(); ++i) {
        // Continuation bytes of a UTF-8 character are passed over, so the loop can stop only at
        // the start of a character. For "éab" and a limit of 2 it stops at byte 3, and the resize
        // keeps "éa".
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
        if (chars == max_chars) break;
        ++chars;
    }
    out.resize(i);
    return out;
}

CardTabRow memcard_tab_row(const LauncherModel* m) {
    CardTabRow row{};
    if (!m) return row;
    // One or two tabs even if the model reports 0, so tab_row, which has two label pointers, and
    // the callers' clamps work on a valid count.
    row.count = std::clamp(launcher_model_card_tabs(m), 1, 2);
    row.with_flags = true;
    for (int i = 0; i < row.count; ++i) {
        const std::string used = memcard_used_text(m, i, true);
        char label[48];
        // Gives "Card 1 · 3/15", or just "Card 1" when the count is empty; printf ignores the
        // extra argument of the shorter format. The escaped bytes are the middle dot in UTF-8.
        std::snprintf(label, sizeof label, used.empty() ? "%s %d" : "%s %d \xC2\xB7 %s", tr("Card"),
                      i + 1, used.c_str());
        row.labels[i] = label;
        row.flags[i] = enabled(m, i);
    }
    return row;
}

// A host with an enable switch gets on/off flags on its tabs; one without gets the icon value 1
// instead. The count is added after a slot has been inspected and reports a positive block count.
// A title too long for the label buffer is cut, and the count at its end goes first.
CardTabRow host_card_tab_row(const LauncherModel* m) {
    CardTabRow row{};
    if (!m) return row;
    row.count = std::clamp(launcher_model_host_card_slot_count(m), 1, 2);
    const bool has_switch = launcher_model_host_card_has_switch(m) != 0;
    row.with_flags = has_switch;
    row.with_icons = true;
    for (int i = 0; i < row.count; ++i) {
        const std::string base = host_card_slot_text(m, i).title;
        const LauncherHostCardInfo& info = m->cards.host_card_info[i];
        char label[96];
        if (m->cards.host_card_inspected[i] && info.block_count > 0)
            std::snprintf(label, sizeof label, "%s \xC2\xB7 %d/%d", base.c_str(), info.blocks_used,
                          info.block_count);
        else
            std::snprintf(label, sizeof label, "%s", base.c_str());
        row.labels[i] = label;
        row.icons[i] = has_switch ? 0 : 1;
        row.flags[i] = has_switch && launcher_model_host_card_enabled(m, i) != 0;
    }
    return row;
}

// Copies the host's strings and fills gaps with defaults, treating an empty string like a null
// one. It works with a null model too: the title is then "Card" plus the slot number and the
// pattern list stays empty.
HostCardSlotText host_card_slot_text(const LauncherModel* m, int slot) {
    HostCardSlotText t;
    const VortiqLauncherCHostCardSlot* d = m ? host_slot(m, slot) : nullptr;
    if (d && d->name && d->name[0]) {
        t.title = d->name;
    } else {
        char title[32];
        std::snprintf(title, sizeof title, "%s %d", tr("Card"), slot + 1);
        t.title = title;
    }
    t.empty_text = d && d->empty_text && d->empty_text[0] ? d->empty_text : tr("No card");
    if (!d) return t;
    // A null pattern table ends the loop at once; null or empty entries are skipped so none
    // reaches the file dialog.
    for (int i = 0; d->patterns && i < d->pattern_count; ++i)
        if (d->patterns[i] && d->patterns[i][0]) t.patterns.push_back(d->patterns[i]);
    if (d->filter_label) t.filter_label = d->filter_label;
    return t;
}

// Tells whether the panel has anything to show. Kind 1 depends on the host giving a save path,
// kind 2 always counts, and kind 3 needs at least one host slot; other kinds and a missing profile
// give false.
bool avail_save(const LauncherModel* m) {
    if (!m || !m->profile) return false;
    switch (m->profile->save_kind) {
    case 1: return save_row_offered(m);
    case 2: return true;
    case 3: return launcher_model_host_card_slot_count(m) > 0;
    default: return false;
    }
}

// The null checks belong here because draw_save_panel reads the model and theme without testing
// them.
void panel_save_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame) {
    if (m && theme) draw_save_panel(m, *theme, {}, frame.pictures);
}

// Host-card consoles leave before the card manager button, so they never show it. Of the rest,
// kind 2 draws memory cards and anything else ends at the save row.
void draw_save_panel(LauncherModel* m, const LauncherTheme& th, PanelBox box,
                     const ScreenPictures& pictures) {
    const int kind = save_kind(m);
    if (kind == 3) {
        host_cards_draw(m, th);
        return;
    }
    if (card_manager_ui::service_table(m)) {
        const bool running = m->host.game_running != 0;
        ImGui::BeginDisabled(running);
        if (plain_button("Open Memory Card Manager")) card_manager_ui::open_manager(m);
        ImGui::EndDisabled();
        // ImGui reports a disabled item as not hovered unless asked, and this button is disabled
        // exactly when the tooltip matters.
        if (running && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("Close the game before editing memory cards.");
        ImGui::Spacing();
    }
    if (kind == 2) {
        if (m->profile && m->profile->tabs && launcher_model_card_tabs(m))
            memcard_tabs_draw(m, th, pictures);
        else
            memcard_grid_draw(m, th, box.fill, pictures);
        return;
    }
    if (ImGui::BeginChild("save", ImVec2(0, 0),
                          ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY)) {
        eyebrow_tracked(tr("SAVES"));
        draw_save_row(m, th);
    }
    ImGui::EndChild();
}

// Places each part by explicit window-local position, picture left and text right, then strip and
// buttons below at full width. Callers differ only in the room they give and in s_fill.
void draw_memcard_slot(LauncherModel* m, const LauncherTheme& th, int slot,
                       const ScreenPictures& pictures) {
    if (!m || slot < 0 || slot > 1) return;
    ImGui::PushID(slot);
    float pw = kPictureW, ph = kPictureH;
    if (s_fill) {
        const ImVec2 room = ImGui::GetContentRegionAvail();
        // The picture takes at most half the width, turned into a height by the 41:37 ratio, and
        // leaves 110 pixels of height for the rest. A 300 by 300 room gives min(166.2, 190), so
        // about 166 high and 150 wide. Heights stay between 92 and 200.
        float side = std::min(room.x * 0.5f * 1.1081082f, room.y - 110);
        if (side < 92) {
            pw = 83.02f;
            ph = 92;
        } else {
            side = std::min(side, 200.0f);
            pw = side * 0.902439f;
            ph = side;
        }
    }
    const ImVec2 origin = ImGui::GetCursorPos();
    picture(pw, ph, pictures.memcard);
    const float x = origin.x + pw + 14;
    ImGui::SetCursorPos(ImVec2(x, origin.y));
    enabled_box(m, slot);
    ImGui::SetCursorPos(ImVec2(x, origin.y + ImGui::GetFrameHeight() + 10));
    card_name(m, th, slot);
    ImGui::SetCursorPos(ImVec2(x, ImGui::GetCursorPosY() + 6));
    used_line(m, th, slot);
    // Continues below whichever ends lower, the text column or the picture plus 14 pixels.
    ImGui::SetCursorPos(ImVec2(origin.x, std::max(ImGui::GetCursorPosY(), origin.y + ph + 14)));
    ThemeScope dim;
    dim.var(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * (enabled(m, slot) ? 1.0f : 0.4f));
    memcard_block_strip(th, launcher_model_memcard_blocks_used(m, slot));
    // In fill mode the spacer takes the free height minus the 32-pixel button row, which pushes
    // the buttons to the bottom: 120 pixels left gives a spacer of 88. It never shrinks below 16.
    ImGui::Dummy(ImVec2(0, s_fill ? std::max(16.0f, ImGui::GetContentRegionAvail().y - 32) : 16));
    memcard_browse_new(m, th, slot, (ImGui::GetContentRegionAvail().x - th.spacing_sm) / 2);
    ImGui::PopID();
}

// The slot is used as an array index unchecked, so callers pass 0 or 1. A desktop dialog can
// answer many frames later, so the callbacks hold the model pointer and a copy of the slot; the
// model must outlive the request. A null path means the player cancelled, and nothing changes.
void memcard_browse_new(LauncherModel* m, const LauncherTheme& th, int slot, float width) {
    if (!m) return;
    ImGui::BeginDisabled(running(m));
    if (plain_button(tr("Browse"), ImVec2(width, 32)))
        ui_pick_file(m, "Select memory card image", card_patterns(),
                     "PS1 memory card (.mcd .mcr .mc)", [m, slot](const char* p) {
                         if (p) launcher_model_set_memcard_path(m, slot, p);
                     });
    ImGui::SameLine(0, th.spacing_sm);
    if (plain_button(tr("New"), ImVec2(width, 32)))
        ui_pick_save_file(
            m, "Create new memory card", card_patterns(), "PS1 memory card (.mcd)",
            [m, slot](const char* p) {
                if (p) launcher_model_new_memcard(m, slot, p);
            },
            "mcd");
    ImGui::EndDisabled();
    if (m->cards.memcard_status[slot][0])
        media_draw::text(th.warn, m->cards.memcard_status[slot], true);
}

// A host with a switch gets a checkbox and can be dimmed; one without gets an Eject button
// instead, and its slot is never dimmed.
void draw_host_card_slot(LauncherModel* m, const LauncherTheme& th, int slot) {
    if (!m || slot < 0 || slot >= launcher_model_host_card_slot_count(m)) return;
    const VortiqLauncherCHostCardService* s = host_cards(m);
    ImGui::PushID(slot);
    const HostCardSlotText text = host_card_slot_text(m, slot);
    const std::string& title = text.title;
    const bool has_switch = launcher_model_host_card_has_switch(m) != 0;
    const LauncherHostCardInfo& info = m->cards.host_card_info[slot];
    const bool inspected = m->cards.host_card_inspected[slot] != 0;
    char counter[32] = {};
    // Left empty until the card is inspected and has blocks, which hides the counter.
    if (inspected && info.block_count > 0)
        std::snprintf(counter, sizeof counter, "%d / %d", info.blocks_used, info.block_count);
    bool on = true;
    if (has_switch) {
        eyebrow_tracked(title.c_str());
        on = launcher_model_host_card_enabled(m, slot) != 0;
        bool box = on;
        ImGui::BeginDisabled(running(m));
        if (ImGui::Checkbox(tr("Enabled"), &box)) launcher_model_toggle_host_card(m, slot);
        ImGui::EndDisabled();
    } else {
        ImGui::TextUnformatted(title.c_str());
    }
    if (counter[0]) {
        ImGui::SameLine(0, 12);
        media_draw::text(th.text_muted, counter);
    }
    ThemeScope dim;
    dim.var(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * (on ? 1.0f : 0.4f));
    const char* path = m->settings.memcard_path[slot];
    if (path[0]) {
        // The limit of 511 shows nearly any name whole, as this line wraps rather than sharing its
        // row.
        media_draw::text(th.text, memcard_card_name(path, slot, 511).c_str(), true);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path);
    } else {
        media_draw::text(th.text, text.empty_text.c_str(), true);
    }
    if (inspected) {
        // Guards the division in the bar as well as hiding a bar with nothing to measure.
        if (info.block_count > 0) {
            ThemeScope bar;
            bar.color(ImGuiCol_PlotHistogram, th.accent);
            ImGui::ProgressBar(
                static_cast<float>(info.blocks_used) / static_cast<float>(info.block_count),
                ImVec2(-1, 18), "");
        }
        media_draw::text(info.ready ? th.text_muted : th.warn, info.message, true);
    }
    ImGui::BeginDisabled(running(m));
    // The picker copies the title, patterns and label into its request, so these locals may go
    // away while the dialog is open.
    if (plain_button(tr("Browse")))
        ui_pick_file(m, title.c_str(), text.patterns, text.filter_label.c_str(),
                     [m, slot](const char* p) {
                         if (p) launcher_model_import_card_path(m, slot, p);
                     });
    // New appears only when the host service supplies a create function; its callback passes 1
    // where Eject passes 0.
    if (s && s->create) {
        ImGui::SameLine(0, th.spacing_sm);
        if (plain_button(tr("New")))
            ui_pick_save_file(m, title.c_str(), text.patterns, text.filter_label.c_str(),
                              [m, slot](const char* p) {
                                  if (p) launcher_model_select_card_path(m, slot, p, 1);
                              });
    }
    if (!has_switch) {
        ImGui::SameLine(0, th.spacing_sm);
        // Disabled scopes nest: Eject is greyed without a path, and stays greyed during a game
        // even with one.
        ImGui::BeginDisabled(!path[0]);
        if (plain_button(tr("Eject"))) launcher_model_select_card_path(m, slot, "", 0);
        ImGui::EndDisabled();
    }
    ImGui::EndDisabled();
    if (running(m)) media_draw::text(th.text, "Close the game before changing memory cards.", true);
    if (m->cards.host_card_status[slot][0])
        media_draw::text(th.warn, m->cards.host_card_status[slot], true);
    ImGui::PopID();
}

// Draws bit 0 as the leftmost square. Colours given to a draw list do not pick up the style alpha
// by themselves, so it is passed in; without it the callers' dimming would miss the strip.
void memcard_block_strip(const LauncherTheme& th, uint16_t mask) {
    const float d = memcard_block_side(ImGui::GetContentRegionAvail().x);
    if (d <= 0) return;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float alpha = ImGui::GetStyle().Alpha;
    for (int i = 0; i < 15; ++i) {
        ImVec2 a(at.x + static_cast<float>(i) * (d + 4), at.y);
        ImVec2 b(a.x + d, a.y + d);
        dl->AddRectFilled(a, b, vez_u32((mask >> i) & 1 ? th.accent : th.control, alpha), 3);
        dl->AddRect(a, b, vez_u32(th.border, alpha), 3, 0, 1);
    }
    // Draw-list shapes do not move the layout cursor, so this reserves their space: 15 squares
    // plus 56 pixels of gaps, 326 wide at 18 per square.
    ImGui::Dummy(ImVec2(15 * d + 56, d));
}
