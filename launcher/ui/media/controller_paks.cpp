// Controller paks: the pak-kind combo of the player screens, the Transfer Pak card with its
// cartridge and battery save, and the dashboard panel "tpak" that lays the cards out when the
// host hides the player cards. With the host's cartridge library the cartridge comes from the
// library; a cartridge is dropped only when the library has answered and does not hold it.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "launcher/api/cartridge.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

using media_draw::tr;

// Draws a card per controller port and edits the pak kind, cartridge and battery save the model
// holds for it. panel_tpak_draw collects the ports set to kind 1, sizes them with tpak_grid and
// calls draw_pak_card, which finds the kind in kPakKinds and runs its body. For the Transfer Pak
// that is pak_body_transfer: without a library it browses for a file, with one it asks
// tpak_library_match first and lets the answer decide what is dropped, shown and offered. The
// tpak_ functions only compute text and state and draw nothing.
constexpr int kMaxCards = 4;
constexpr float kCardMin = 300;
constexpr const char* kCartLabel = "Game Boy cartridge (.gb .gbc)";

// body draws what comes below the card's heading; a null body leaves the heading alone.
struct PakKind {
    int id;
    const char* label;
    void (*body)(LauncherModel*, const LauncherTheme&, int, const ScreenPictures&);
};
// pak_kind_label spells these labels a second time, so a new kind has to be added in both places.
const PakKind kPakKinds[] = {
    {0, "None", nullptr},
    {1, "Transfer Pak", pak_body_transfer},
    {2, "Rumble Pak", nullptr},
};

// A table without a get function counts as no library, so a non-null result can have get called
// unchecked.
const VortiqLauncherCCartridgeLibrary* library(const LauncherModel* m) {
    auto* lib = static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
    return lib && lib->get ? lib : nullptr;
}

// rom_of and save_of index the per-port settings unchecked, so a port must have passed this test
// before it reaches them.
bool valid_port(int port) { return port >= 0 && port < kMaxCards; }
const char* rom_of(const LauncherModel* m, int port) { return m->settings.tpak_rom[port]; }
const char* save_of(const LauncherModel* m, int port) { return m->settings.tpak_save[port]; }

// The host's check refused the cartridge or the save: its status numbers and text.
bool info_refused(const LauncherModel* m, int port) {
    const LauncherTpakInfo& i = m->cards.tpak_info[port];
    return m->cards.tpak_info_valid[port] && (i.rom_refused || i.save_refused);
}

std::vector<std::string> cart_patterns() { return {"*.gb", "*.gbc"}; }

// Kind 1 is set after the clear, so the port ends as a Transfer Pak without a cartridge whatever
// the clear does to the kind.
void drop_cartridge(LauncherModel* m, int port) {
    launcher_model_clear_tpak(m, port);
    launcher_model_set_n64_pak_kind(m, port, 1);
}

// The buffers are array references, so sizeof below yields 96 and 4096 and not the size of a
// pointer, and a buffer of another size does not compile.
bool slot_get(const VortiqLauncherCCartridgeLibrary* lib, int index, char (&name)[96],
              char (&path)[4096], int32_t* verified) {
    name[0] = path[0] = '\0';
    *verified = 0;
    if (!lib->get(lib->user_data, index, name, sizeof name, path, sizeof path, verified))
        return false;
    name[sizeof name - 1] = '\0';
    path[sizeof path - 1] = '\0';
    return true;
}

// Without a texture an empty box 78 high is still laid out, which holds the place of the picture
// above the text.
void image_box(LauncherTexture t, float w) {
    if (t.id)
        image_fit_centered(t, 120, 78, w);
    else
        ImGui::Dummy(ImVec2(w, 78));
}

void elided(const VezColor& c, const char* s, float w) {
    char out[512];
    elide_left(s, w, out, sizeof out);
    media_draw::text(c, out);
}

// Finishes the pick for a slot the host had not verified. Both a null path and a file that
// set_cartridge turns down drop the cartridge the port had before; the path becomes the port's ROM
// only after the host accepts it for this slot.
void locate_done(LauncherModel* m, int port, int slot, const char* path) {
    if (!path) {
        drop_cartridge(m, port);
        return;
    }
    const VortiqLauncherCCartridgeLibrary* lib = library(m);
    if (lib && lib->set_cartridge && lib->set_cartridge(lib->user_data, slot, path)) {
        launcher_model_set_tpak_rom(m, port, path);
        return;
    }
    // The drop comes before the message is written, so nothing it resets on the port can take the
    // message with it.
    drop_cartridge(m, port);
    const char* why = lib && lib->status ? lib->status(lib->user_data) : nullptr;
    std::snprintf(m->cards.tpak_message[port], sizeof m->cards.tpak_message[port], "%s",
                  why && *why ? why : "That file is not this cartridge.");
}

// Needs a library: lib is used without a null test, and pak_body_transfer gets here only after
// library(m) returned one.
void cartridge_combo(LauncherModel* m, int port, float w, const TpakLibraryAnswer& answer,
                     const std::string& title) {
    const VortiqLauncherCCartridgeLibrary* lib = library(m);
    std::string preview = answer.match == TpakMatch::recognised ? title : "No Cartridge";
    // An unknown cartridge is still stored on the port, so its file name is shown instead of "No
    // Cartridge".
    if (answer.match == TpakMatch::unknown)
        preview = std::string(picker_file_name(rom_of(m, port)));
    ImGui::SetNextItemWidth(w);
    if (!ImGui::BeginCombo("##cartridge", preview.c_str())) return;
    if (ImGui::Selectable("No Cartridge", answer.match != TpakMatch::recognised))
        drop_cartridge(m, port);
    for (int i = 0; i < lib->count; ++i) {
        char name[96], path[4096];
        int32_t verified = 0;
        if (!slot_get(lib, i, name, path, &verified)) continue;
        ImGui::PushID(i);
        bool on = answer.match == TpakMatch::recognised && answer.slot == i;
        if (ImGui::Selectable(name, on)) {
            // A verified slot already has a path to use at once. For any other the player has to
            // find the file, and the slot index travels with the callback so locate_done can offer
            // the file to that slot.
            if (verified) {
                launcher_model_set_tpak_rom(m, port, path);
            } else {
                // "Locate " takes 7 characters and a name at most 95, so 128 bytes hold the
                // heading whole.
                char heading[128];
                std::snprintf(heading, sizeof heading, "Locate %s", name);
                ui_pick_file(m, heading, cart_patterns(), kCartLabel,
                             [m, port, i](const char* p) { locate_done(m, port, i, p); });
            }
        }
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

void battery_save(LauncherModel* m, const LauncherTheme& th, int port, float w, float bw) {
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted(tr("Battery save"));
    const char* save = save_of(m, port);
    if (save[0]) {
        elided(th.text_muted, std::string(picker_file_name(save)).c_str(), w);
        // The readable flag is consulted only when the host sets tpak_offered, the same condition
        // tpak_cartridge_usable puts on the ROM's flag.
        if (m->host.tpak_offered && !m->cards.tpak_save_readable[port])
            media_draw::text(th.warn, tr("Battery save file unavailable"));
    } else {
        media_draw::text(th.text_muted, tr("No save selected"));
    }
    // One warning at most is drawn here: a message stored for the port hides the host's refusal
    // text.
    if (m->cards.tpak_message[port][0])
        media_draw::text_at(th.warn, m->cards.tpak_message[port], w);
    else if (info_refused(m, port))
        media_draw::text_at(th.warn, m->cards.tpak_info[port].message, w);
    // The cartridge part of the card has its own "Browse" and "Clear", so this scope keeps the two
    // pairs' ids apart.
    ImGui::PushID("battery-save");
    // A save can be picked only once the cartridge is usable, while Clear below depends on nothing
    // but a save being set.
    ImGui::BeginDisabled(!tpak_cartridge_usable(m, port));
    if (plain_button(tr("Browse"), ImVec2(bw, 32)))
        ui_pick_file(m, "Select battery save", {"*.sav", "*.srm"},
                     "Game Boy battery save (.sav .srm)", [m, port](const char* p) {
                         if (p) launcher_model_set_tpak_save(m, port, p);
                     });
    ImGui::EndDisabled();
    ImGui::SameLine(0, th.spacing_sm);
    ImGui::BeginDisabled(!save[0]);
    // An empty path is how "no save" is stored; the save[0] tests above read it that way.
    if (plain_button(tr("Clear"), ImVec2(bw, 32))) launcher_model_set_tpak_save(m, port, "");
    ImGui::EndDisabled();
    ImGui::PopID();
}

} // namespace

// Fits as many columns of at least kCardMin as the width allows, never more than there are cards.
// One gap is added to avail because n columns need only n - 1 gaps: avail 924 with gap 12 gives
// 936 / 312 = 3 columns of (924 - 24) / 3 = 300, while avail 920 gives 2 columns of 454. A width
// below one card gives 0, which the clamp raises to 1.
TpakGrid tpak_grid(float avail, float gap, int cards) {
    TpakGrid g{1, avail};
    // Has to return before the clamp, whose upper bound must not be below its lower bound of 1.
    if (cards < 1) return g;
    int columns = static_cast<int>((avail + gap) / (kCardMin + gap));
    g.columns = std::clamp(columns, 1, cards);
    g.card_width =
        (avail - static_cast<float>(g.columns - 1) * gap) / static_cast<float>(g.columns);
    if (g.card_width < 1) g.card_width = avail;
    return g;
}

std::vector<int> pak_kind_rows(int options) {
    std::vector<int> rows;
    // Bit id - 1 of options offers a kind, and None is listed regardless: options 2 gives rows 0
    // and 2, options 3 gives 0, 1 and 2. Testing id 0 first also avoids a shift by -1.
    for (const PakKind& k : kPakKinds)
        if (k.id == 0 || (options & (1 << (k.id - 1)))) rows.push_back(k.id);
    return rows;
}

const char* pak_kind_label(int kind) {
    return kind == 1 ? "Transfer Pak" : kind == 2 ? "Rumble Pak" : "None";
}

// If the host does not set tpak_offered, its readable flag is ignored and a stored path is enough.
bool tpak_cartridge_usable(const LauncherModel* m, int port) {
    if (!m || !valid_port(port) || !rom_of(m, port)[0]) return false;
    return !m->host.tpak_offered || m->cards.tpak_rom_readable[port];
}

TpakCartridgeText tpak_cartridge_text(const LauncherTpakCartridge& c) {
    // The field's last byte is its terminator's: a host that filled it whole is cut before it.
    auto field = [](const char* text, size_t size) {
        return picker_display_text(std::string_view(text, strnlen(text, size - 1)));
    };
    // Taken from the array itself, so the bound follows when pictures are added; an index outside
    // it becomes picture 0.
    const int kinds = static_cast<int>(std::size(ScreenPictures{}.cart));
    return {field(c.title, sizeof c.title), field(c.header, sizeof c.header),
            field(c.id, sizeof c.id), c.picture >= 0 && c.picture < kinds ? c.picture : 0};
}

// The ID appears only behind a header: with no header the line is empty even when the ID is known.
std::string tpak_header_line(const TpakCartridgeText& c) {
    if (c.header.empty()) return {};
    if (c.id.empty()) return c.header;
    return c.header + "  \xC2\xB7  ID " + c.id;
}

// Until the host's info for the port is valid, all texts are empty. An empty title therefore tells
// callers that the cartridge has not been named.
TpakCartridgeText tpak_cartridge(const LauncherModel* m, int port) {
    if (!m || !valid_port(port) || !m->cards.tpak_info_valid[port]) return {{}, {}, {}, 0};
    return tpak_cartridge_text(m->cards.tpak_info[port].cartridge);
}

std::string tpak_title(const LauncherModel* m, int port) { return tpak_cartridge(m, port).title; }

// Falls back from the host's title to the ROM's file name, so a cartridge not yet named still has
// a line to show.
std::string tpak_cartridge_line(const LauncherModel* m, int port) {
    std::string title = tpak_title(m, port);
    if (!title.empty()) return title;
    if (!m || !valid_port(port)) return {};
    return std::string(picker_file_name(rom_of(m, port)));
}

// Answers none without a stored ROM, recognised with the slot index on a match, absent when every
// slot answered and none fits, and unknown in between. pak_body_transfer drops the cartridge on
// absent, so any doubt has to end as unknown.
TpakLibraryAnswer tpak_library_match(const LauncherModel* m, int port) {
    TpakLibraryAnswer a{TpakMatch::none, -1};
    if (!m || !valid_port(port) || !rom_of(m, port)[0]) return a;
    const VortiqLauncherCCartridgeLibrary* lib = library(m);
    std::string title = tpak_title(m, port);
    // Without the host's word on the cartridge (a title, no refusal) nothing can be matched.
    a.match = TpakMatch::unknown;
    if (!lib || title.empty() || info_refused(m, port) || !tpak_cartridge_usable(m, port)) return a;
    // A library that is busy or lists nothing has not answered yet.
    if (lib->count <= 0 || (lib->busy && lib->busy(lib->user_data))) return a;
    bool all_answered = true;
    for (int i = 0; i < lib->count; ++i) {
        char name[96], path[4096];
        int32_t verified = 0;
        if (!slot_get(lib, i, name, path, &verified)) {
            // The slot that failed might be the one sought, so it rules out absent but not a match
            // further on.
            all_answered = false;
            continue;
        }
        // Compares only as many characters as the title has, so a title "RACER" matches a slot
        // named "RACER (EU)". The first slot that fits wins.
        if (std::strncmp(name, title.c_str(), title.size()) == 0) return {TpakMatch::recognised, i};
    }
    if (all_answered) a.match = TpakMatch::absent;
    return a;
}

void pak_kind_picker(LauncherModel* m, int port, float width) {
    if (!m) return;
    ImGui::PushID("pak");
    int current = launcher_model_n64_pak_kind(m, port);
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##pakkind", tr(pak_kind_label(current)))) {
        int options = launcher_model_n64_pak_options(m);
        for (int id : pak_kind_rows(options)) {
            if (ImGui::Selectable(tr(pak_kind_label(id)), id == current))
                launcher_model_set_n64_pak_kind(m, port, id);
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
}

// True when at least one port is set to the Transfer Pak, the condition under which
// panel_tpak_draw has a card to draw, and the host asks for the peripherals panel.
bool avail_tpak(const LauncherModel* m) {
    if (!m || !m->host.peripherals_panel) return false;
    int ports = launcher_model_pak_ports(m);
    for (int p = 0; p < ports; ++p)
        if (launcher_model_n64_pak_kind(m, p) == 1) return true;
    return false;
}

void panel_tpak_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame) {
    if (!m || !theme) return;
    int ports[kMaxCards];
    int n = 0;
    int count = launcher_model_pak_ports(m);
    // The bound on n keeps the writes inside ports even if the model reports more ports than
    // kMaxCards.
    for (int p = 0; p < count && n < kMaxCards; ++p)
        if (launcher_model_n64_pak_kind(m, p) == 1) ports[n++] = p;
    if (n == 0) return;
    TpakGrid g = tpak_grid(ImGui::GetContentRegionAvail().x, theme->spacing_md, n);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // With 2 columns, card 1 joins card 0 on its line, card 2 starts a new row below a
            // spacer and card 3 joins it.
            if (i % g.columns == 0)
                ImGui::Dummy(ImVec2(0, theme->spacing_md));
            else
                ImGui::SameLine(0, theme->spacing_md);
        }
        draw_pak_card(m, *theme, ports[i], g.card_width, frame.pictures);
    }
}

void draw_pak_card(LauncherModel* m, const LauncherTheme& theme, int port, float width,
                   const ScreenPictures& pictures) {
    if (!m || !valid_port(port)) return;
    char id[16];
    std::snprintf(id, sizeof id, "pk%d", port);
    begin_container(id, width);
    std::snprintf(id, sizeof id, "pak%d", port);
    ImGui::BeginChild(id, ImVec2(width, 0), ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    ImGui::PushID(port);
    int kind = launcher_model_n64_pak_kind(m, port);
    char heading[96];
    std::snprintf(heading, sizeof heading, "%s %d - %s", tr("PLAYER"), port + 1,
                  tr(pak_kind_label(kind)));
    // Only ASCII letters are raised. The bytes of multi-byte UTF-8 characters fall outside 'a' to
    // 'z', so translated text stays intact.
    for (char* c = heading; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    eyebrow_tracked(heading);
    for (const PakKind& k : kPakKinds)
        if (k.id == kind && k.body) k.body(m, theme, port, pictures);
    ImGui::PopID();
    ImGui::EndChild();
    // The second EndChild closes the child that begin_container opened around the card.
    ImGui::EndChild();
}

void pak_body_transfer(LauncherModel* m, const LauncherTheme& th, int port,
                       const ScreenPictures& pictures) {
    if (!m || !valid_port(port)) return;
    const float w = std::min(ImGui::GetContentRegionAvail().x, 340.0f);
    // Two buttons and the gap between them fill the width: w 340 with a spacing of 8 gives 166
    // each.
    const float bw = (w - th.spacing_sm) / 2;
    const bool usable = tpak_cartridge_usable(m, port);
    const char* rom = rom_of(m, port);
    const TpakCartridgeText cart = tpak_cartridge(m, port);
    const std::string header = tpak_header_line(cart);
    if (!library(m)) {
        image_box(pictures.cart[cart.picture], w);
        std::string line = tpak_cartridge_line(m, port);
        elided(usable ? th.text : th.text_muted, line.empty() ? tr("No cartridge") : line.c_str(),
               w);
        if (!header.empty()) elided(th.text_muted, header.c_str(), w);
        if (rom[0] && !usable) media_draw::text(th.text_muted, tr("Cartridge file unavailable"));
        ImGui::PushID("cartridge");
        if (plain_button(tr("Browse"), ImVec2(bw, 32)))
            ui_pick_file(m, "Select Game Boy cartridge", cart_patterns(), kCartLabel,
                         [m, port](const char* p) {
                             if (p) launcher_model_set_tpak_rom(m, port, p);
                         });
        ImGui::SameLine(0, th.spacing_sm);
        // Clear stays available when only a save is left on the port, so that it can be removed
        // too.
        ImGui::BeginDisabled(!rom[0] && !save_of(m, port)[0]);
        if (plain_button(tr("Clear"), ImVec2(bw, 32))) drop_cartridge(m, port);
        ImGui::EndDisabled();
        ImGui::PopID();
        battery_save(m, th, port, w, bw);
        return;
    }
    TpakLibraryAnswer answer = tpak_library_match(m, port);
    // After the drop the answer is turned into none, so the rest of the frame draws an empty port.
    // usable, cart and header still describe the dropped cartridge, but the none branch returns
    // before using them.
    if (answer.match == TpakMatch::absent) {
        drop_cartridge(m, port);
        answer = {TpakMatch::none, -1};
    }
    std::string title = tpak_title(m, port);
    // The combo may change the port, yet the lines below keep to the answer taken before it; a new
    // choice is matched on the next frame.
    cartridge_combo(m, port, w, answer, title);
    // With no cartridge the battery save controls are left out. The port's message is drawn here
    // instead, which is where a refusal from locate_done shows up after its drop.
    if (answer.match == TpakMatch::none) {
        image_box(pictures.cart[0], w);
        media_draw::text_at(
            th.warn, m->cards.tpak_message[port][0] ? m->cards.tpak_message[port] : nullptr, w);
        return;
    }
    // The cartridge's own picture is used only once the library recognises it; an unknown one gets
    // picture 0.
    image_box(pictures.cart[answer.match == TpakMatch::recognised ? cart.picture : 0], w);
    if (answer.match == TpakMatch::unknown)
        elided(th.text_muted, tpak_cartridge_line(m, port).c_str(), w);
    else if (!header.empty())
        elided(th.text_muted, header.c_str(), w);
    if (!usable) media_draw::text(th.text_muted, tr("Cartridge file unavailable"));
    battery_save(m, th, port, w, bw);
}
