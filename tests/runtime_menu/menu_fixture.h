// A settings store behind the menu's callbacks, recording what the menu asked of it.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime_menu/vortiq_runtime_ui.h"

// Hands the menu callbacks that read and write maps keyed by item key, and logs actions, change
// notices and open or close events for tests to compare. config() passes the store's own address
// as user data, and of() turns it back into the store inside each callback. The store therefore
// has to stay at one address for as long as a handle made from that config may call it.
struct FakeStore {
    std::map<std::string, int32_t> values; // by key; a missing key cannot be read
    std::map<std::string, std::string> texts;
    std::map<std::string, int> disabled;
    std::vector<std::string> actions;
    std::vector<int> open_events;
    int changed = 0;
    int action_result = 1;

    static FakeStore& of(void* u) { return *static_cast<FakeStore*>(u); }
    // A null item or null key becomes the empty string, so an item without a key shares its entry
    // with one whose key is empty.
    static std::string key(const VortiqRuntimeUiItem* item) {
        return item && item->key ? item->key : "";
    }

    static int get(void* u, const VortiqRuntimeUiItem* item, int32_t* out) {
        auto& s = of(u);
        auto it = s.values.find(key(item));
        if (it == s.values.end()) return 0;
        *out = it->second;
        return 1;
    }
    // Indexing creates the entry, so a key still absent afterwards proves that no write happened.
    static int set(void* u, const VortiqRuntimeUiItem* item, int32_t v) {
        of(u).values[key(item)] = v;
        return 1;
    }
    static int run(void* u, const VortiqRuntimeUiItem* item) {
        of(u).actions.push_back(key(item));
        return of(u).action_result;
    }
    // Presence in the map disables an item, whatever number is stored with it.
    static int enabled(void* u, const VortiqRuntimeUiItem* item) {
        return !of(u).disabled.count(key(item));
    }
    static void changed_cb(void* u) { of(u).changed++; }
    static void open_cb(void* u, int open) { of(u).open_events.push_back(open); }
    static int get_text(void* u, const VortiqRuntimeUiItem* item, char* buf, uint64_t cap) {
        auto& s = of(u);
        auto it = s.texts.find(key(item));
        if (it == s.texts.end()) return 0;
        std::strncpy(buf, it->second.c_str(), cap);
        return 1;
    }
    static int commit(void* u, const VortiqRuntimeUiItem* item, const char* text) {
        of(u).texts[key(item)] = text;
        return 1;
    }

    VortiqRuntimeUiConfig config(const VortiqRuntimeUiItem* items, uint64_t count) {
        VortiqRuntimeUiConfig c{};
        c.items = items;
        c.item_count = count;
        c.user_data = this;
        c.get_value = get;
        c.set_value = set;
        c.run_action = run;
        c.is_enabled = enabled;
        c.on_changed = changed_cb;
        c.on_open_changed = open_cb;
        c.get_text = get_text;
        c.commit_text = commit;
        return c;
    }
};

inline VortiqRuntimeUiItem make_item(const char* key, const char* path, uint32_t type,
                                     int32_t min = 0, int32_t max = 1, int32_t step = 1) {
    VortiqRuntimeUiItem item{};
    item.key = key;
    item.path = path;
    item.label = key;
    item.type = type;
    item.min = min;
    item.max = max;
    item.step = step;
    return item;
}

// A folder comes back as a null item with its name in the buffer; the prefix keeps an item and a
// folder of the same name apart.
inline std::string page_name(const VortiqRuntimeUi* ui, uint64_t index) {
    char name[64];
    const VortiqRuntimeUiItem* item = vortiq_runtime_ui_page_entry(ui, index, name, sizeof name);
    if (item) return std::string("item:") + (item->key ? item->key : "");
    return std::string("folder:") + name;
}
