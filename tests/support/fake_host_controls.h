// A host input-controls table of the tests: get answers `current`, set takes what it is offered
// while `accept` holds, folder_changed answers `game`; every call is recorded by name. Three
// folder rows edit the table's own buffers. register_table() makes it the launcher's table until
// the fake goes away.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/api/host_controls.h"

// Stands in for the host behind a table of callbacks that carries this object as its user data.
// Each callback finds the object through self, notes its name in calls and then reads or changes
// the state that a test can set beforehand. Registering hands out the address of table, so the
// object must stay in place until its destructor withdraws it.
struct FakeHostControls {
    VortiqLauncherCHostControls table{};
    VortiqLauncherCHostInput current{};
    bool accept = true;
    std::string game;
    std::vector<std::string> calls;
    std::vector<int> changed_rows;
    char paths[3][64] = {"/games/one", "", "/games/three"};
    // Each row points at its own buffer in paths, and the 64 has to match the size declared there,
    // terminator included.
    VortiqLauncherCHostSystemRow rows[3] = {
        {"Game folder", "Where the game files are.", paths[0], 64, 0},
        {"Save folder", nullptr, paths[1], 64, 1},
        {"Mods folder", "Unpacked mods.", paths[2], 64, 0},
    };

    FakeHostControls() {
        table.user_data = this;
        table.title = "GAME FILES";
        table.help = "The host keeps its files in these folders.";
        table.note = "The host reads this controller directly.";
        table.rows = rows;
        table.row_count = 3;
        table.folder_changed = [](void* u, int32_t row) -> const char* {
            FakeHostControls& f = self(u);
            f.calls.push_back("folder_changed");
            f.changed_rows.push_back(row);
            // The pointer goes into game, so it holds until the test changes that string.
            return f.game.c_str();
        };
        table.get = [](void* u, VortiqLauncherCHostInput* out) {
            FakeHostControls& f = self(u);
            f.calls.push_back("get");
            *out = f.current;
        };
        table.set = [](void* u, const VortiqLauncherCHostInput* in) -> int32_t {
            FakeHostControls& f = self(u);
            f.calls.push_back("set");
            // A refused set leaves current alone, so the next get still answers with the earlier
            // input.
            if (f.accept) f.current = *in;
            return f.accept ? 1 : 0;
        };
        current.kind = 1; // the keyboard
    }
    ~FakeHostControls() {
        // A fake that was never registered must not clear the table that another one put in place.
        if (registered) vortiq_launcher_set_host_controls(nullptr);
    }
    // A copy's table would still point at the rows and user data of the first object.
    FakeHostControls(const FakeHostControls&) = delete;
    FakeHostControls& operator=(const FakeHostControls&) = delete;

    void register_table() {
        vortiq_launcher_set_host_controls(&table);
        registered = true;
    }
    int count(const char* name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    // Sets the input directly, without a set entry in calls. Clearing current first keeps fields
    // of an earlier choice from lingering, and texts too long for their field are cut.
    void choose(int32_t kind, const char* guid, const char* path, const char* name) {
        current = {};
        current.kind = kind;
        std::snprintf(current.guid, sizeof current.guid, "%s", guid);
        std::snprintf(current.device_path, sizeof current.device_path, "%s", path);
        std::snprintf(current.display_name, sizeof current.display_name, "%s", name);
    }

private:
    bool registered = false;
    static FakeHostControls& self(void* u) { return *static_cast<FakeHostControls*>(u); }
};
