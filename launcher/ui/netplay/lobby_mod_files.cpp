// The room's mods on this machine: the files the local player still has to choose, the labels
// of the file slots a list of features needs, and when the "Mod files needed" popup opens.
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/netplay/lobby.h"

namespace {
// Splits text at sep, skipping empty items.
template <typename Each>
void each_item(const char* text, char sep, Each each) {
    // Collects characters until a separator or the terminator, so the last item needs no separator
    // after it: "a;;b" gives "a" and "b". A null text behaves like an empty one and calls nothing.
    std::string item;
    for (const char* c = text ? text : "";; ++c) {
        if (*c == sep || *c == '\0') {
            if (!item.empty()) each(item);
            item.clear();
            if (*c == '\0') return;
        } else {
            item += *c;
        }
    }
}

// Gives the provider just when both file-slot members exist, so callers can treat null as "no
// slots known".
const VortiqLauncherCModProvider* files_provider(const LauncherModel* m) {
    const VortiqLauncherCModProvider* p = m ? m->host.mod_provider : nullptr;
    return p && p->resource_count && p->resource_get ? p : nullptr;
}
} // namespace

std::vector<LobbyMissingFile> lobby_local_missing_files(const LauncherModel* m,
                                                        const VortiqLauncherCNetplayCallbacks* np) {
    std::vector<LobbyMissingFile> out;
    const VortiqLauncherCModProvider* p = files_provider(m);
    if (!p || !np || !np->mod_plan_count || !np->mod_plan_get) return out;
    const int32_t plans = np->mod_plan_count(np->user_data);
    for (int32_t i = 0; i < plans; ++i) {
        VortiqLauncherCNetplayModPlanEntry e{};
        if (!np->mod_plan_get(np->user_data, i, &e)) continue;
        e.package_id[sizeof e.package_id - 1] = e.title[sizeof e.title - 1] = '\0';
        e.features_need_files[sizeof e.features_need_files - 1] = '\0';
        // A package that is not installed is passed over here, as its files can be chosen once it
        // is on this machine.
        if (!e.installed || !e.features_need_files[0]) continue;
        each_item(e.features_need_files, ',', [&](const std::string& feature) {
            const int n = mod_provider_resource_count(p, e.package_id, feature.c_str());
            for (int j = 0; j < n; ++j) {
                VortiqLauncherCModResource r{};
                if (!mod_provider_resource_get(p, e.package_id, feature.c_str(), j, &r)) continue;
                // Optional slots and slots already filled do not hold up the match.
                if (!r.required || r.satisfied) continue;
                bool seen = false;
                // Slots with the same label are listed once, under the first feature that asked
                // for them. The list is rebuilt on each call, so a second slot with that label
                // appears by itself once the first one is satisfied.
                for (const LobbyMissingFile& f : out)
                    seen = seen || std::strcmp(f.resource.label, r.label) == 0;
                if (!seen) out.push_back({e.package_id, feature, e.title, r});
            }
        });
    }
    return out;
}

// Turns "package/feature" items parted by semicolons into the readable slot labels, in order of
// first appearance and without repeats.
std::string lobby_files_labels(const LauncherModel* m, const char* list) {
    std::vector<std::string> labels;
    const VortiqLauncherCModProvider* p = files_provider(m);
    auto add = [&](const std::string& label) {
        for (const std::string& l : labels)
            if (l == label) return;
        labels.push_back(label);
    };
    each_item(list, ';', [&](const std::string& item) {
        // The first slash splits the item, so "a/b/c" is package "a" and feature "b/c". An item
        // without a slash is dropped; the return leaves the lambda, not the function.
        const size_t slash = item.find('/');
        if (slash == std::string::npos) return;
        const std::string package = item.substr(0, slash), feature = item.substr(slash + 1);
        const int n = p ? mod_provider_resource_count(p, package.c_str(), feature.c_str()) : 0;
        bool any = false;
        for (int j = 0; j < n; ++j) {
            VortiqLauncherCModResource r{};
            if (!mod_provider_resource_get(p, package.c_str(), feature.c_str(), j, &r) ||
                !r.required)
                continue;
            add(r.label);
            any = true;
        }
        // Without a provider or a required slot the feature id stands in, so the item still shows
        // up in the text.
        if (!any) add(feature);
    });
    std::string out;
    for (const std::string& l : labels) out += (out.empty() ? "" : ", ") + l;
    return out;
}

// The slot id is part of the text, so filling one file changes the signature even when its feature
// still needs others.
std::string lobby_missing_signature(const std::vector<LobbyMissingFile>& files) {
    std::string s;
    for (const LobbyMissingFile& f : files)
        s += f.package_id + "/" + f.feature_id + "/" + f.resource.id + ";";
    return s;
}

void lobby_files_open_decision(const std::string& signature, std::string* seen, bool* open) {
    if (signature.empty()) {
        // Forgetting the old signature lets the same list open the popup again if it comes back
        // later.
        seen->clear();
        *open = false;
        return;
    }
    if (signature == *seen) return;
    // Length is compared in characters: going from "a/b/c;" (6) to "a/b/c;a/b/d;" (12) opens the
    // popup, while the way back leaves it alone. The new signature is stored either way, so later
    // growth is measured from the shorter list.
    if (seen->empty() || signature.size() > seen->size()) *open = true;
    *seen = signature;
}
