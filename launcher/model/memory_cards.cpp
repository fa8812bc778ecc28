// Memory-card image slots: the chosen or newly made card of each of the two slots, its
// inspection through the host's card reader, the used-block mask the card rows draw, and the
// card tabs. A path that does not fit its slot is refused, never cut.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"
#include "launcher/model/ps1_memory_card.h"
#include "platform/fs.h"

namespace {

bool host_cards(const LauncherModel* m) { return m->profile && m->profile->save_kind == 3; }

void inspect_card(LauncherModel* m, int slot) {
    const char* path = m->settings.memcard_path[slot];
    if (!m->host.memcard_info || !path[0]) return;
    LauncherMemcardInfo info{};
    if (!m->host.memcard_info(path, &info)) return;
    uint16_t mask = 0;
    for (int i = 0; i < 15; ++i)
        if (info.used[i]) mask = static_cast<uint16_t>(mask | (1u << i));
    m->cards.blocks[slot] = mask;
    m->cards.counted[slot] = 1;
    m->cards.valid[slot] = info.formatted != 0;
}

} // namespace

void lm_inspect_memcards(LauncherModel* m) {
    inspect_card(m, 0);
    inspect_card(m, 1);
}

void launcher_model_set_memcard_path(LauncherModel* m, int slot, const char* path) {
    if (!m) return;
    if (host_cards(m)) {
        launcher_model_select_card_path(m, slot, path, 0);
        return;
    }
    if (slot < 0 || slot > 1) return;
    if (!path) path = "";
    if (!lm_path_fits(m, path, sizeof m->settings.memcard_path[slot])) return;
    m->cards.memcard_status[slot][0] = '\0';
    safe_copy(m->settings.memcard_path[slot], sizeof m->settings.memcard_path[slot], path);
    m->cards.fresh[slot] = 0;
    m->cards.counted[slot] = 0;
    m->cards.valid[slot] = 0;
    inspect_card(m, slot);
}

void launcher_model_new_memcard(LauncherModel* m, int slot, const char* path) {
    if (!m) return;
    if (host_cards(m)) {
        launcher_model_select_card_path(m, slot, path, 1);
        return;
    }
    if (slot < 0 || slot > 1 || !path || !*path) return;
    char* status = m->cards.memcard_status[slot];
    const size_t cap = sizeof m->cards.memcard_status[slot];
    // A name typed without an extension is a ".mcd" card, as the desktop dialog would make it.
    std::string file = path;
    const size_t name = file.find_last_of("/\\");
    if (file.find('.', name == std::string::npos ? 0 : name + 1) == std::string::npos)
        file += ".mcd";
    if (!lm_path_fits(m, file.c_str(), sizeof m->settings.memcard_path[slot])) {
        safe_copy(status, cap, "That file path is too long to use.");
        return;
    }
    if (plat_file_kind(file.c_str()) != PlatFileKind::missing) {
        std::snprintf(status, cap,
                      "%s already exists: a new card is never written over a file. Use Browse "
                      "to choose it, or pick another name.",
                      file.c_str());
        return;
    }
    if (vortiqui_memcard_format_file(file.c_str()) != 0) {
        std::snprintf(status, cap, "Could not write a new memory card at %s.", file.c_str());
        return;
    }
    launcher_model_set_memcard_path(m, slot, file.c_str());
    m->cards.fresh[slot] = 1;
}

uint16_t launcher_model_memcard_blocks_used(const LauncherModel* m, int slot) {
    if (!m || slot < 0 || slot > 1) return 0;
    if (m->cards.counted[slot]) return m->cards.blocks[slot];
    if (m->cards.fresh[slot] || m->host.memcard_info) return 0;
    if (m->profile && m->profile->card_blocks_fn) {
        // The profile's counter fills card_blocks when it can count the card.
        if (m->profile->card_blocks_fn(const_cast<LauncherModel*>(m), slot))
            return m->cards.blocks[slot];
    }
    // Nobody could read this card: no blocks are claimed, and the row says it was not
    // inspected rather than showing a made-up pattern.
    return 0;
}

int launcher_model_memcard_inspected(const LauncherModel* m, int slot) {
    return m && slot >= 0 && slot <= 1 && m->cards.counted[slot];
}

int launcher_model_memcard_slot_count(const LauncherModel* m, int n) {
    if (m && m->host.memcard_slot_count > 0 && n > m->host.memcard_slot_count)
        return m->host.memcard_slot_count;
    return n;
}

void launcher_model_toggle_memcard(LauncherModel* m, int slot) {
    if (m && slot >= 0 && slot <= 1)
        m->settings.memcard_enabled[slot] = m->settings.memcard_enabled[slot] ? 0 : 1;
}

int launcher_model_card_tabs(const LauncherModel* m) {
    if (!m || !m->profile || !m->profile->tabs) return 0;
    if (m->profile->save_kind == 3) {
        int n = launcher_model_host_card_slot_count(m);
        return (n == 1 || n == 2) ? n : 0;
    }
    if (m->profile->save_kind == 2) {
        int n = m->profile->card_slots == 1 ? 1 : 2;
        int cap = m->host.memcard_slot_count;
        return (cap > 0 && cap < n) ? cap : n;
    }
    return 0;
}

int launcher_model_card_tab(const LauncherModel* m) {
    int tabs = launcher_model_card_tabs(m);
    return tabs == 0 ? 0 : lm_clamp(m->cards.tab, 0, tabs - 1);
}

void launcher_model_set_card_tab(LauncherModel* m, int tab) {
    if (m) m->cards.tab = lm_clamp(tab, 0, 1);
}
