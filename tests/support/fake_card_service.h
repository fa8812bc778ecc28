// A card service for tests: files map a card path to its saves (one name each), each slot
// holds a draft, and every request is recorded. With on_disk set, a card missing from files is
// read from disk (one save name per line) and a saved card is written there.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "launcher/api/card_service.h"
#include "platform/utf.h"

// Plays the card service in memory, reached through the function table that fake_api builds. A
// request enters run, which records it, answers with a refusal if one is set for its op, and
// otherwise works on the slot's draft. Edits stay in the draft until a save copies them into
// files, and a discard copies files back. view turns a draft into the records the launcher reads,
// which point into this object. A test must set current before create is called and keep the
// object alive while the table is in use.
struct FakeCards {
    struct Call {
        int op, slot, target, confirmed;
        uint64_t index, revision;
        std::string path;
    };
    // The saves are a copy of the card's entry in files, so editing a draft leaves the card alone
    // until it is saved.
    struct Draft {
        std::string path;
        bool loaded = false, dirty = false;
        uint64_t revision = 0;
        std::vector<std::string> saves;
    };
    std::map<std::string, std::vector<std::string>> files;
    bool on_disk = false;
    std::map<int, std::string> refuse; // op -> message
    Draft drafts[2];
    std::vector<Call> calls;
    std::vector<std::string> log;
    std::string backups[2];
    bool writable = true;
    // Both slots draw from this one counter, so two drafts never share a revision given out here.
    // The first open gets 11.
    uint64_t next_revision = 10;
    // The records the last view call handed out.
    VortiqCardView views[2]{};
    // Backing store for the saves pointer in views. It is kept per slot so that viewing one slot
    // leaves the other's records valid.
    std::vector<VortiqCardSave> view_saves[2];

    static inline FakeCards* current = nullptr;

    // True when the request was built from a view older than the slot's present draft, in which
    // case its index may point at a different save.
    bool stale(const VortiqCardRequest& r) const { return r.revision != drafts[r.slot].revision; }
    void changed(int slot) {
        drafts[slot].dirty = true;
        drafts[slot].revision = ++next_revision;
    }
    // Returns 0, the failure result, so that callers can return it directly. A message longer than
    // cap is cut and still terminated.
    int fail(char* out, int32_t cap, const std::string& why) {
        std::snprintf(out, size_t(cap), "%s", why.c_str());
        return 0;
    }
    int run(const VortiqCardRequest& r, char* out, int32_t cap) {
        // Recording comes before any check, so refused and stale requests are in calls as well.
        calls.push_back({r.op, r.slot, r.target_slot, r.confirmed, r.index, r.revision, r.path});
        if (refuse.count(r.op)) return fail(out, cap, refuse[r.op]);
        // The slot is used unchecked and has to be 0 or 1.
        Draft& d = drafts[r.slot];
        switch (r.op) {
        case VORTIQ_CARD_OPEN:
            if (on_disk) load(r.path);
            // load adds no entry when the file can't be read, so this one test covers both the
            // memory and the disk case.
            if (!files.count(r.path)) return fail(out, cap, std::string("Not a card: ") + r.path);
            d = Draft{r.path, true, false, ++next_revision, files[r.path]};
            return 1;
        case VORTIQ_CARD_DISCARD:
            d.saves = files[d.path];
            d.dirty = false;
            // Discarding also takes a new revision, which makes requests built on the dropped
            // edits stale.
            d.revision = ++next_revision;
            return 1;
        case VORTIQ_CARD_COPY_SAVE:
            // Revision and index are checked against the source slot. The target's revision is not
            // compared, but it changes with the added save.
            if (stale(r) || r.index >= d.saves.size()) return fail(out, cap, "Stale copy");
            drafts[r.target_slot].saves.push_back(d.saves[r.index]);
            changed(r.target_slot);
            return 1;
        case VORTIQ_CARD_DELETE_SAVE:
            if (stale(r) || r.index >= d.saves.size()) return fail(out, cap, "Stale delete");
            d.saves.erase(d.saves.begin() + long(r.index));
            changed(r.slot);
            return 1;
        case VORTIQ_CARD_IMPORT_SAVE:
            // The new save is named after the file without folder and extension: "/tmp/hero.mcs"
            // becomes "hero". The file itself is not opened.
            d.saves.push_back(plat_path(r.path).stem().string());
            changed(r.slot);
            return 1;
        // Checks just the revision; no file is written and the draft stays as it is.
        case VORTIQ_CARD_EXPORT_SAVE: return stale(r) ? fail(out, cap, "Stale export") : 1;
        case VORTIQ_CARD_SAVE:
            files[d.path] = d.saves;
            // The revision stays the same, since the saves and their indexes did not move.
            d.dirty = false;
            if (on_disk) store(d.path);
            return 1;
        case VORTIQ_CARD_SAVE_AS:
            // An existing target is refused, even when it is the draft's own path. On success the
            // draft moves to the new path and the old card keeps its last saved content.
            if (files.count(r.path)) return fail(out, cap, "Target exists");
            files[r.path] = d.saves;
            d.path = r.path;
            d.dirty = false;
            if (on_disk) store(d.path);
            return 1;
        case VORTIQ_CARD_SET_BACKUP_PRIMARY:
        case VORTIQ_CARD_SET_BACKUP_SECONDARY:
            // Turns the op into an index: primary gives 0 and secondary 1, which needs the two
            // constants to be consecutive.
            backups[r.op - VORTIQ_CARD_SET_BACKUP_PRIMARY] = r.path;
            return 1;
        default: return fail(out, cap, "Unknown operation");
        }
    }
    void load(const std::string& path) {
        std::ifstream in(plat_path(path));
        if (!in) return;
        std::vector<std::string> saves;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) saves.push_back(line);
        // What is on disk replaces an entry already held in memory, so opening again picks up
        // changes made to the file.
        files[path] = saves;
    }
    void store(const std::string& path) {
        std::ofstream out(plat_path(path), std::ios::trunc);
        for (const std::string& s : files[path]) out << s << "\n";
    }
    // Rebuilds the slot's records from its draft. The strings point into the draft and the records
    // into view_saves, so the result holds until that draft changes or the slot is viewed again.
    const VortiqCardView* view(int slot) {
        log.push_back("view " + std::to_string(slot));
        const Draft& d = drafts[slot];
        view_saves[slot].assign(d.saves.size(), VortiqCardSave{});
        for (size_t i = 0; i < d.saves.size(); ++i) {
            VortiqCardSave& s = view_saves[slot][i];
            s.file_name = d.saves[i].c_str();
            s.title = d.saves[i].c_str();
            s.block_count = 1;
            // Gives 0, 1, 2, 3 and then 0 again, so a card with four saves covers each frame
            // count, including a save without an icon.
            s.icon_frame_count = uint32_t(i % 4);
            s.icon_frames[0][0] = 0xFF0000FFu;
        }
        VortiqCardView& v = views[slot];
        v = VortiqCardView{};
        v.path = d.path.c_str();
        v.loaded = d.loaded;
        v.card_valid = 1;
        v.structure_ok = 1;
        v.writable = writable;
        v.dirty = d.dirty;
        v.free_blocks = 15 - int32_t(d.saves.size());
        // Each save takes one block, from the lowest bit up: three saves give (1 << 3) - 1 = 7,
        // with 15 - 3 = 12 blocks free.
        v.used_blocks = uint16_t((1u << d.saves.size()) - 1);
        v.revision = d.revision;
        v.save_count = d.saves.size();
        v.saves = view_saves[slot].data();
        return &v;
    }
};

inline VortiqCardApi fake_api() {
    VortiqCardApi api{};
    api.version = 1;
    // The table holds plain function pointers, so these lambdas can't capture anything. create
    // finds the fake through current, and later calls get it back as their handle.
    api.create = [] {
        FakeCards::current->log.push_back("create");
        return static_cast<void*>(FakeCards::current);
    };
    // Just notes the call. The test owns the object and can still read its logs afterwards.
    api.destroy = [](void* h) { static_cast<FakeCards*>(h)->log.push_back("destroy"); };
    api.view = [](void* h, int32_t slot) { return static_cast<FakeCards*>(h)->view(slot); };
    api.execute = [](void* h, const VortiqCardRequest* r, char* out, int32_t cap) {
        return int32_t(static_cast<FakeCards*>(h)->run(*r, out, cap));
    };
    api.backup_folder = [](void* h, int32_t index) {
        return static_cast<const char*>(static_cast<FakeCards*>(h)->backups[index].c_str());
    };
    return api;
}
