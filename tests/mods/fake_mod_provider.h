// A mod provider for the Mods view's tests: a small catalog in plain vectors behind every
// member of the table, each call recorded by name, and failures a test can arm per member.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "launcher/api/mod_provider.h"

namespace mods_test {

struct FakeFeature {
    VortiqLauncherCModFeature feature{};
    std::vector<VortiqLauncherCModOption> options;
    std::vector<std::vector<VortiqLauncherCModChoice>> choices; // per option
    std::vector<VortiqLauncherCModResource> resources;
    std::vector<VortiqLauncherCModDiagnostic> diagnostics;
};

struct FakePackage {
    VortiqLauncherCModPackage package{};
    std::vector<VortiqLauncherCModVersion> versions;
    std::vector<VortiqLauncherCModOption> options;
    std::vector<std::vector<VortiqLauncherCModChoice>> choices;
};

// A feature of a package with nothing else set, and a file slot (label = id, patterns
// "*.nds,*.NDS,*").
FakeFeature make_feature(const char* package_id, const char* feature_id);
VortiqLauncherCModResource make_resource(const char* id, const char* kind, int required,
                                         const char* path = "");

// One member of the table by name, with where it sits.
struct ProviderMember {
    const char* name;
    size_t offset;
    size_t size;
};
// Every member after user_data, in table order.
const std::vector<ProviderMember>& provider_members();

class FakeModProvider {
public:
    FakeModProvider();
    // The table with every member set.
    VortiqLauncherCModProvider table{};
    // The members the DS host fills, the rest left empty.
    VortiqLauncherCModProvider ds_table() const;
    // A copy of the full table with one member zeroed.
    VortiqLauncherCModProvider without(const ProviderMember& member) const;

    std::vector<FakeFeature> features;
    std::vector<FakePackage> packages;
    std::vector<VortiqLauncherCModDiagnostic> unloadable;
    std::vector<VortiqLauncherCModPreset> presets;
    std::string current_preset;
    std::string error = "provider said no";

    // Every call by member name, in order, with its text arguments joined by '|'.
    std::vector<std::string> calls;
    int count(const std::string& member) const;
    // The n-th call (from 1) of a member that fails; 0 never.
    std::map<std::string, int> fail_at;
    std::map<std::string, int> seen;

    // The standard catalog: built-in and package features with options of every kind, file
    // slots, validation findings, two packages (one with two versions), a load failure and
    // two presets.
    void fill_catalog();

    bool call(const std::string& member, const std::string& args = "");
    FakeFeature* find(const char* package_id, const char* feature_id);
    FakePackage* find_package(const char* package_id);
};

} // namespace mods_test
