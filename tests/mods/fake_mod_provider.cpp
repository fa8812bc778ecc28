/*
 * Stands in for a mod provider by filling a C table of callbacks that answer from vectors in a
 * FakeModProvider. The table's user_data leads each callback back to that object, where the call
 * is logged, usually through call(), which can also make a chosen call fail. A test fills the
 * vectors itself or with fill_catalog(), hands out the table or a reduced copy of it, and then
 * inspects the log. Reduced copies carry the same user_data, so they share one log and one state,
 * and the object must outlive them and stay at its address.
 */
#include "tests/mods/fake_mod_provider.h"

#include <cstring>

#include "platform/text_copy.h"

namespace mods_test {
namespace {

// The constructor stores the object's own address as user_data, so this cast gets back exactly the
// type that was put in.
FakeModProvider* self(void* ud) { return static_cast<FakeModProvider*>(ud); }
// A std::string must not be built from a null pointer. The marker also lets the log tell a null
// argument from an empty one.
std::string s(const char* t) { return t ? t : "(null)"; }

// Returns 1 and copies the element out, or returns 0 and leaves *out untouched when the index is
// negative or past the end. With three elements, indexes 0 to 2 succeed.
template <typename T, typename V>
int copy_at(const std::vector<V>& list, int index, T* out) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
    *out = list[static_cast<size_t>(index)];
    return 1;
}

int package_count(void* ud) {
    // The verdict of call() is dropped here, as in the other counting callbacks: a scripted
    // failure is still counted but does not change the number returned.
    self(ud)->call("package_count");
    return static_cast<int>(self(ud)->packages.size());
}
int package_get(void* ud, int i, VortiqLauncherCModPackage* out) {
    FakeModProvider* f = self(ud);
    // Here a scripted failure does count, and it gives the same 0 as a bad index. The index is
    // part of the log entry, as in "package_get 0".
    if (!f->call("package_get", std::to_string(i))) return 0;
    if (i < 0 || static_cast<size_t>(i) >= f->packages.size()) return 0;
    *out = f->packages[static_cast<size_t>(i)].package;
    return 1;
}
int package_option_get(void* ud, const char* pkg, int i, VortiqLauncherCModOption* out) {
    FakeModProvider* f = self(ud);
    // The log holds the package but not the index, so reading several options leaves identical
    // entries.
    f->call("package_option_get", s(pkg));
    FakePackage* p = f->find_package(pkg);
    return p ? copy_at(p->options, i, out) : 0;
}
int package_choice_get(void* ud, const char* pkg, const char* option, int i,
                       VortiqLauncherCModChoice* out) {
    FakeModProvider* f = self(ud);
    f->call("package_choice_get", s(pkg) + "|" + s(option));
    FakePackage* p = f->find_package(pkg);
    if (!p) return 0;
    // choices runs parallel to options: choices[k] belongs to options[k]. It may be shorter than
    // options, and an option beyond its end has no choices and gives 0.
    for (size_t k = 0; k < p->options.size(); ++k)
        if (std::strcmp(p->options[k].id, option) == 0 && k < p->choices.size())
            return copy_at(p->choices[k], i, out);
    return 0;
}
int package_version_count(void* ud, const char* pkg) {
    FakeModProvider* f = self(ud);
    f->call("package_version_count", s(pkg));
    FakePackage* p = f->find_package(pkg);
    return p ? static_cast<int>(p->versions.size()) : 0;
}
int package_version_get(void* ud, const char* pkg, int i, VortiqLauncherCModVersion* out) {
    FakeModProvider* f = self(ud);
    f->call("package_version_get", s(pkg));
    FakePackage* p = f->find_package(pkg);
    return p ? copy_at(p->versions, i, out) : 0;
}
// This and the package callbacks below, down to package_set_option, only log. They return 1 unless
// scripted to fail, and the packages vector stays as it was, so a later read shows the old state.
int install(void* ud, const char* path) { return self(ud)->call("install", s(path)); }
int package_remove(void* ud, const char* pkg, const char* version) {
    return self(ud)->call("package_remove", s(pkg) + "|" + s(version));
}
int package_enable(void* ud, const char* pkg, int on) {
    return self(ud)->call("package_enable", s(pkg) + "|" + std::to_string(on));
}
int package_select_version(void* ud, const char* pkg, const char* version) {
    return self(ud)->call("package_select_version", s(pkg) + "|" + s(version));
}
int package_set_option(void* ud, const char* pkg, const char* option, const char* value) {
    return self(ud)->call("package_set_option", s(pkg) + "|" + s(option) + "|" + s(value));
}
int commit(void* ud, const char* path) { return self(ud)->call("commit", s(path)); }
const char* last_error(void* ud) {
    // Pushed straight onto the log, so reading the error neither raises the per-name counter nor
    // can be made to fail. The returned pointer belongs to the error string and is good until that
    // string changes.
    self(ud)->calls.push_back("last_error");
    return self(ud)->error.c_str();
}
int feature_count(void* ud) {
    self(ud)->call("feature_count");
    return static_cast<int>(self(ud)->features.size());
}
int feature_get(void* ud, int i, VortiqLauncherCModFeature* out) {
    FakeModProvider* f = self(ud);
    // As with package_get, both a scripted failure and a bad index give 0 and leave *out alone.
    if (!f->call("feature_get", std::to_string(i))) return 0;
    if (i < 0 || static_cast<size_t>(i) >= f->features.size()) return 0;
    *out = f->features[static_cast<size_t>(i)].feature;
    return 1;
}
int option_get(void* ud, const char* pkg, const char* feat, int i, VortiqLauncherCModOption* out) {
    FakeModProvider* f = self(ud);
    f->call("option_get", s(pkg) + "|" + s(feat));
    FakeFeature* x = f->find(pkg, feat);
    return x ? copy_at(x->options, i, out) : 0;
}
int choice_get(void* ud, const char* pkg, const char* feat, const char* option, int i,
               VortiqLauncherCModChoice* out) {
    FakeModProvider* f = self(ud);
    f->call("choice_get", s(pkg) + "|" + s(feat) + "|" + s(option));
    FakeFeature* x = f->find(pkg, feat);
    if (!x) return 0;
    // Uses the same pairing by position as package_choice_get, but within one feature.
    for (size_t k = 0; k < x->options.size(); ++k)
        if (std::strcmp(x->options[k].id, option) == 0 && k < x->choices.size())
            return copy_at(x->choices[k], i, out);
    return 0;
}
int feature_enable(void* ud, const char* pkg, const char* feat, int on) {
    FakeModProvider* f = self(ud);
    // A scripted failure is logged and returns before the state changes. On success the next
    // feature_get shows the new value; an unknown feature changes nothing and still returns 1.
    if (!f->call("feature_enable", s(pkg) + "|" + s(feat) + "|" + std::to_string(on))) return 0;
    if (FakeFeature* x = f->find(pkg, feat)) x->feature.enabled = on;
    return 1;
}
int option_set(void* ud, const char* pkg, const char* feat, const char* option, const char* v) {
    FakeModProvider* f = self(ud);
    if (!f->call("option_set", s(pkg) + "|" + s(feat) + "|" + s(option) + "|" + s(v))) return 0;
    // The text is stored without checking it against the option's kind, range or choices, so a
    // test can read back what the caller sent. Options with another id keep their value.
    if (FakeFeature* x = f->find(pkg, feat))
        for (VortiqLauncherCModOption& o : x->options)
            if (std::strcmp(o.id, option) == 0) plat_text_copy(o.value, v);
    return 1;
}
int diagnostic_count(void* ud, const char* pkg, const char* feat) {
    FakeModProvider* f = self(ud);
    f->call("diagnostic_count", s(pkg) + "|" + s(feat));
    // An unknown feature counts as having no diagnostics.
    FakeFeature* x = f->find(pkg, feat);
    return x ? static_cast<int>(x->diagnostics.size()) : 0;
}
int diagnostic_get(void* ud, const char* pkg, const char* feat, int i,
                   VortiqLauncherCModDiagnostic* out) {
    FakeModProvider* f = self(ud);
    f->call("diagnostic_get", s(pkg) + "|" + s(feat));
    FakeFeature* x = f->find(pkg, feat);
    return x ? copy_at(x->diagnostics, i, out) : 0;
}
int match_commit(void* ud, const char* path) { return self(ud)->call("match_commit", s(path)); }
int resource_count(void* ud, const char* pkg, const char* feat) {
    FakeModProvider* f = self(ud);
    f->call("resource_count", s(pkg) + "|" + s(feat));
    FakeFeature* x = f->find(pkg, feat);
    return x ? static_cast<int>(x->resources.size()) : 0;
}
int resource_get(void* ud, const char* pkg, const char* feat, int i,
                 VortiqLauncherCModResource* out) {
    FakeModProvider* f = self(ud);
    f->call("resource_get", s(pkg) + "|" + s(feat));
    FakeFeature* x = f->find(pkg, feat);
    return x ? copy_at(x->resources, i, out) : 0;
}
int resource_set(void* ud, const char* pkg, const char* feat, const char* id, const char* path) {
    FakeModProvider* f = self(ud);
    if (!f->call("resource_set", s(pkg) + "|" + s(feat) + "|" + s(id) + "|" + s(path))) return 0;
    // The path is stored without looking at the disk, and resource_get returns it from then on. An
    // unknown feature or id still yields 1.
    if (FakeFeature* x = f->find(pkg, feat))
        for (VortiqLauncherCModResource& r : x->resources)
            if (std::strcmp(r.id, id) == 0) plat_text_copy(r.path, path);
    return 1;
}
int unloadable_count(void* ud) {
    self(ud)->call("unloadable_count");
    return static_cast<int>(self(ud)->unloadable.size());
}
int unloadable_get(void* ud, int i, VortiqLauncherCModDiagnostic* out) {
    self(ud)->call("unloadable_get");
    return copy_at(self(ud)->unloadable, i, out);
}
int prepare_status(void* ud, const char* path) { return self(ud)->call("prepare_status", s(path)); }
// The number is the same on each call, even after feature_enable or option_set has changed the
// features.
uint64_t catalog_revision(void* ud) {
    self(ud)->call("catalog_revision");
    return 7;
}
int set_quick(void* ud, const char* pkg, const char* feat, int on) {
    return self(ud)->call("set_quick", s(pkg) + "|" + s(feat) + "|" + std::to_string(on));
}
// The report callback and its pointer are left unnamed and are never called, so a caller gets a
// result but no progress. The same holds for prepare_with_progress.
int commit_with_progress(void* ud, const char* path, VortiqLauncherCModReportFn, void*) {
    return self(ud)->call("commit_with_progress", s(path));
}
// The log keeps the package, feature and resource id. The two further strings, the progress
// callback and the text buffer are ignored, and nothing is written to the buffer.
int import_resource(void* ud, const char* pkg, const char* feat, const char* id, const char*,
                    const char*, VortiqLauncherCModImportProgressFn, void*, char*, int) {
    return self(ud)->call("import_resource", s(pkg) + "|" + s(feat) + "|" + s(id));
}
int prepare_with_progress(void* ud, const char* path, VortiqLauncherCModReportFn, void*) {
    return self(ud)->call("prepare_with_progress", s(path));
}
int preset_count(void* ud) {
    self(ud)->call("preset_count");
    return static_cast<int>(self(ud)->presets.size());
}
int preset_get(void* ud, int i, VortiqLauncherCModPreset* out) {
    self(ud)->call("preset_get");
    return copy_at(self(ud)->presets, i, out);
}
// An empty current_preset is reported as null, not as "". Like last_error, this goes straight into
// the log and cannot be scripted to fail.
const char* preset_current(void* ud) {
    self(ud)->calls.push_back("preset_current");
    return self(ud)->current_preset.empty() ? nullptr : self(ud)->current_preset.c_str();
}
// Applying only logs the id: the settings are not touched and preset_current keeps its earlier
// answer.
int preset_apply(void* ud, const char* id, VortiqLauncherCSettings*) {
    return self(ud)->call("preset_apply", s(id));
}

// Records a table member's name, byte offset and size. That is what without() needs to blank any
// member in the same way, whether it is a function pointer, a string pointer or a number.
#define MEMBER(m) \
    { #m, offsetof(VortiqLauncherCModProvider, m), sizeof(VortiqLauncherCModProvider::m) }
// Holds the data members package_extension, package_description, hide_concealed and prepare_ahead
// besides the callbacks. user_data is left out, so a loop over this list with without() never cuts
// the table off from its object. A new table member needs an entry here as well as in the
// constructor.
const std::vector<ProviderMember> kMembers = {
    MEMBER(package_count),
    MEMBER(package_get),
    MEMBER(package_option_get),
    MEMBER(package_choice_get),
    MEMBER(package_version_count),
    MEMBER(package_version_get),
    MEMBER(install),
    MEMBER(package_remove),
    MEMBER(package_enable),
    MEMBER(package_select_version),
    MEMBER(package_set_option),
    MEMBER(commit),
    MEMBER(last_error),
    MEMBER(feature_count),
    MEMBER(feature_get),
    MEMBER(option_get),
    MEMBER(choice_get),
    MEMBER(feature_enable),
    MEMBER(option_set),
    MEMBER(diagnostic_count),
    MEMBER(diagnostic_get),
    MEMBER(package_extension),
    MEMBER(package_description),
    MEMBER(match_commit),
    MEMBER(resource_count),
    MEMBER(resource_get),
    MEMBER(resource_set),
    MEMBER(unloadable_count),
    MEMBER(unloadable_get),
    MEMBER(hide_concealed),
    MEMBER(prepare_ahead),
    MEMBER(prepare_status),
    MEMBER(catalog_revision),
    MEMBER(set_quick),
    MEMBER(commit_with_progress),
    MEMBER(import_resource),
    MEMBER(prepare_with_progress),
    MEMBER(preset_count),
    MEMBER(preset_get),
    MEMBER(preset_current),
    MEMBER(preset_apply),
};
#undef MEMBER

// Starts from a zeroed struct, so the minimum is 0 and flags are off unless the caller sets them.
// Value and default are the same text, which means the option starts out unchanged.
VortiqLauncherCModOption option(const char* id, const char* label, int kind, const char* value,
                                const char* group = "") {
    VortiqLauncherCModOption o{};
    plat_text_copy(o.id, id);
    plat_text_copy(o.label, label);
    plat_text_copy(o.value, value);
    plat_text_copy(o.default_value, value);
    plat_text_copy(o.group, group);
    plat_text_copy(o.description, "What this option does.");
    o.kind = kind;
    o.maximum = 100;
    return o;
}

// The description contains %s and %n, so text that is wrongly used as a printf format shows up at
// once. Package name and version are fixed whatever id is passed, and need not agree with the
// packages list.
VortiqLauncherCModFeature feature(const char* package, const char* id, const char* name,
                                  const char* category) {
    VortiqLauncherCModFeature f{};
    plat_text_copy(f.package_id, package);
    plat_text_copy(f.id, id);
    plat_text_copy(f.name, name);
    plat_text_copy(f.category, category);
    plat_text_copy(f.package_name, "Vantaris Extras");
    plat_text_copy(f.version, "1.2.0");
    plat_text_copy(f.description, "A feature with %s and %n in its text.");
    return f;
}

} // namespace

// The id doubles as the label, and the file patterns are set for folder kinds as well.
VortiqLauncherCModResource make_resource(const char* id, const char* kind, int required,
                                         const char* path) {
    VortiqLauncherCModResource r{};
    plat_text_copy(r.id, id);
    plat_text_copy(r.label, id);
    plat_text_copy(r.kind, kind);
    plat_text_copy(r.path, path);
    plat_text_copy(r.file_patterns, "*.nds,*.NDS,*");
    r.required = required;
    return r;
}

// Sets the two ids that find() compares; the rest keeps the defaults of FakeFeature.
FakeFeature make_feature(const char* package_id, const char* feature_id) {
    FakeFeature f;
    plat_text_copy(f.feature.package_id, package_id);
    plat_text_copy(f.feature.id, feature_id);
    return f;
}

const std::vector<ProviderMember>& provider_members() { return kMembers; }

FakeModProvider::FakeModProvider() {
    // A reference to the member, so the assignments below fill the object's own table and not a
    // copy.
    VortiqLauncherCModProvider& t = table;
    t.user_data = this;
    t.package_count = package_count;
    t.package_get = package_get;
    t.package_option_get = package_option_get;
    t.package_choice_get = package_choice_get;
    t.package_version_count = package_version_count;
    t.package_version_get = package_version_get;
    t.install = install;
    t.package_remove = package_remove;
    t.package_enable = package_enable;
    t.package_select_version = package_select_version;
    t.package_set_option = package_set_option;
    t.commit = commit;
    t.last_error = last_error;
    t.feature_count = feature_count;
    t.feature_get = feature_get;
    t.option_get = option_get;
    t.choice_get = choice_get;
    t.feature_enable = feature_enable;
    t.option_set = option_set;
    t.diagnostic_count = diagnostic_count;
    t.diagnostic_get = diagnostic_get;
    t.package_extension = ".vmod";
    t.package_description = "Vantaris mod package (.vmod)";
    t.match_commit = match_commit;
    t.resource_count = resource_count;
    t.resource_get = resource_get;
    t.resource_set = resource_set;
    t.unloadable_count = unloadable_count;
    t.unloadable_get = unloadable_get;
    // With this on, the concealed feature from fill_catalog() has something to act on. This and
    // the next member are plain numbers, not callbacks.
    t.hide_concealed = 1;
    t.prepare_ahead = 0;
    t.prepare_status = prepare_status;
    t.catalog_revision = catalog_revision;
    t.set_quick = set_quick;
    t.commit_with_progress = commit_with_progress;
    t.import_resource = import_resource;
    t.prepare_with_progress = prepare_with_progress;
    t.preset_count = preset_count;
    t.preset_get = preset_get;
    t.preset_current = preset_current;
    t.preset_apply = preset_apply;
}

// Builds a smaller table from a zeroed one: installing, committing, features with their options,
// diagnostics and resources. Members not copied stay null or 0, among them the package list, the
// presets and the progress variants. Its calls land in the same log as those of the full table.
VortiqLauncherCModProvider FakeModProvider::ds_table() const {
    VortiqLauncherCModProvider t{};
    t.user_data = table.user_data;
    t.install = table.install;
    t.commit = table.commit;
    t.last_error = table.last_error;
    t.feature_count = table.feature_count;
    t.feature_get = table.feature_get;
    t.option_get = table.option_get;
    t.choice_get = table.choice_get;
    t.feature_enable = table.feature_enable;
    t.option_set = table.option_set;
    t.diagnostic_count = table.diagnostic_count;
    t.diagnostic_get = table.diagnostic_get;
    t.package_extension = table.package_extension;
    t.package_description = table.package_description;
    t.match_commit = table.match_commit;
    t.resource_count = table.resource_count;
    t.resource_get = table.resource_get;
    t.resource_set = table.resource_set;
    return t;
}

VortiqLauncherCModProvider FakeModProvider::without(const ProviderMember& member) const {
    VortiqLauncherCModProvider t = table;
    // Clearing the member's bytes gives a null pointer or a 0, depending on its type. This happens
    // in the copy, so the object's own table stays complete.
    std::memset(reinterpret_cast<char*>(&t) + member.offset, 0, member.size);
    return t;
}

// Counts log entries that are the bare name or the name followed by a space. The space matters:
// count("commit") takes "commit /a" but not "commit_with_progress /a".
int FakeModProvider::count(const std::string& member) const {
    int n = 0;
    for (const std::string& c : calls)
        if (c == member || c.rfind(member + " ", 0) == 0) ++n;
    return n;
}

// Logs first and decides afterwards, so failed calls appear in the log too. Calls are counted per
// name from 1, whatever their arguments: with fail_at["install"] = 2 the first call returns true,
// the second false and the third true again.
bool FakeModProvider::call(const std::string& member, const std::string& args) {
    calls.push_back(args.empty() ? member : member + " " + args);
    int n = ++seen[member];
    auto it = fail_at.find(member);
    return it == fail_at.end() || it->second != n;
}

// A null id is compared as "", and the first match wins. The pointer refers into the features
// vector, so adding or removing features may invalidate it.
FakeFeature* FakeModProvider::find(const char* package_id, const char* feature_id) {
    for (FakeFeature& f : features)
        if (std::strcmp(f.feature.package_id, package_id ? package_id : "") == 0 &&
            std::strcmp(f.feature.id, feature_id ? feature_id : "") == 0)
            return &f;
    return nullptr;
}

// Follows the same rules as find(), with the pointer going into the packages vector.
FakePackage* FakeModProvider::find_package(const char* package_id) {
    for (FakePackage& p : packages)
        if (std::strcmp(p.package.id, package_id ? package_id : "") == 0) return &p;
    return nullptr;
}

// Appends to features, packages and unloadable, but replaces the presets. A second call would
// therefore leave duplicates, of which find() and find_package() return the first. Many texts
// contain %s so that careless formatting shows.
void FakeModProvider::fill_catalog() {
    FakeFeature controls;
    controls.feature = feature("vantaris.builtin", "zenko-controls", "Camera Controls", "Controls");
    controls.feature.has_camera_bindings = 1;
    controls.feature.enabled = 1;
    controls.feature.quick_mods = 1;
    plat_text_copy(controls.feature.author, "Ana and Bo");
    // The links come in the opposite order to the names in the author text, so they must be paired
    // by name and not by position. Together with source_url below they bring three schemes: https,
    // javascript and file.
    plat_text_copy(controls.feature.author_links[0].name, "Bo");
    plat_text_copy(controls.feature.author_links[0].url, "https://bo.example/");
    plat_text_copy(controls.feature.author_links[1].name, "Ana");
    plat_text_copy(controls.feature.author_links[1].url, "javascript:alert(1)");
    controls.feature.author_link_count = 2;
    plat_text_copy(controls.feature.source_url, "file:///etc/passwd");
    controls.options.push_back(option("invert", "Invert %s %n", VORTIQ_MOD_OPTION_BOOL, "true"));
    VortiqLauncherCModOption speed = option("speed", "Speed", VORTIQ_MOD_OPTION_CHOICE, "fast");
    speed.choice_count = 2;
    controls.options.push_back(speed);
    VortiqLauncherCModOption step = option("step", "Step", VORTIQ_MOD_OPTION_INT, "37", "Tuning");
    // With a minimum of 0 and steps of 10, the value 37 lies between two steps, 30 and 40.
    step.step = 10;
    controls.options.push_back(step);
    VortiqLauncherCModOption scaled =
        option("gain", "Gain", VORTIQ_MOD_OPTION_INT, "123", "Tuning");
    scaled.slider = 1;
    scaled.display_scale = 100;
    // Raised from the helper's 100, which would put the value 123 out of range.
    scaled.maximum = 1000;
    controls.options.push_back(scaled);
    VortiqLauncherCModOption slide = option("range", "Range", VORTIQ_MOD_OPTION_INT, "x", "Tuning");
    slide.slider = 1;
    // The range spans the whole 64-bit type, so maximum minus minimum is 2^64 - 1 and does not fit
    // a signed 64-bit number. The value "x" is not a number either.
    slide.minimum = INT64_MIN;
    slide.maximum = INT64_MAX;
    controls.options.push_back(slide);
    controls.options.push_back(option("path", "Texture file", VORTIQ_MOD_OPTION_TEXT, "a.png"));
    VortiqLauncherCModOption key =
        option("bind", "Look", VORTIQ_MOD_OPTION_KEY, "key:4,none,mouse:1");
    key.wheel_allowed = 1;
    controls.options.push_back(key);
    VortiqLauncherCModOption fixed = option("fixed", "Fixed", VORTIQ_MOD_OPTION_INT, "5");
    fixed.disabled = 1;
    controls.options.push_back(fixed);
    // Done once the eight options are in place, so that each has a slot at its own index. Slot 1
    // below belongs to "speed"; inserting an option before it would shift the pairing.
    controls.choices.resize(controls.options.size());
    VortiqLauncherCModChoice slow{}, fast{};
    plat_text_copy(slow.value, "slow");
    plat_text_copy(slow.label, "Slow");
    // "fast" gets no label, unlike "slow", and it is the value that "speed" currently holds.
    plat_text_copy(fast.value, "fast");
    controls.choices[1] = {slow, fast};
    // Must be set before the push_back below, which copies the feature; later changes to controls
    // would not reach the list.
    controls.feature.option_count = static_cast<int32_t>(controls.options.size());
    // One resource for each of four kinds. "dump" and "cache" are required and have no path yet,
    // while the optional "pack" already has one.
    controls.resources.push_back(make_resource("dump", "file", 1, ""));
    controls.resources.push_back(make_resource("pack", "folder", 0, "/tmp"));
    controls.resources.push_back(make_resource("either", "file-or-directory", 0, ""));
    controls.resources.push_back(make_resource("cache", "managed", 1, ""));
    features.push_back(controls);

    FakeFeature exp;
    exp.feature = feature("vantaris.extras", "fog", "Fog", "Advanced");
    exp.feature.tier = 1;
    exp.feature.has_diagnostics = 1;
    plat_text_copy(exp.feature.status, "Needs %s the base game");
    VortiqLauncherCModDiagnostic d{};
    d.severity = 2;
    plat_text_copy(d.key, "dump");
    plat_text_copy(d.message, "Requirement %s not met");
    // The other party named here is the first feature above, so the cross-reference can be
    // resolved within this catalogue.
    plat_text_copy(d.other_package_id, "vantaris.builtin");
    plat_text_copy(d.other_feature_id, "zenko-controls");
    exp.diagnostics.push_back(d);
    features.push_back(exp);

    // Both have an empty category and leave their remaining fields at the helper's values.
    FakeFeature inputs, osd;
    inputs.feature = feature("vantaris.extras", "inputs", "Inputs", "");
    osd.feature = feature("vantaris.extras", "osd", "On-screen display", "");
    features.push_back(inputs);
    features.push_back(osd);

    FakeFeature hidden;
    hidden.feature = feature("vantaris.extras", "secret", "Secret", "");
    // It still counts in feature_count and can be fetched with feature_get; leaving it out of view
    // is up to whoever reads the table.
    hidden.feature.concealed = 1;
    features.push_back(hidden);

    FakeFeature dev;
    dev.feature = feature("vantaris.builtin", "debug-server", "A debug server", "Controls");
    // It has a higher tier than the others but shares the category "Controls" with the first
    // feature, so category alone does not separate them.
    dev.feature.tier = 2;
    dev.feature.enabled = 1;
    features.push_back(dev);

    FakeFeature runtime;
    // No entry in packages has this id, so find_package() returns null for it.
    runtime.feature = feature("psx.runtime.settings", "general", "Runtime", "");
    runtime.feature.enabled = 1;
    features.push_back(runtime);

    FakePackage extras;
    plat_text_copy(extras.package.id, "vantaris.extras");
    plat_text_copy(extras.package.name, "Vantaris Extras %s");
    plat_text_copy(extras.package.version, "1.2.0");
    plat_text_copy(extras.package.license, "MIT");
    plat_text_copy(extras.package.source_url, "https://extras.example/");
    plat_text_copy(extras.package.problem, "Needs a newer runtime");
    extras.package.has_problem = 1;
    extras.package.removable = 1;
    // Written by hand and must equal the number of options pushed below.
    extras.package.option_count = 2;
    VortiqLauncherCModVersion v1{}, v2{};
    plat_text_copy(v1.version, "1.1.0");
    plat_text_copy(v2.version, "1.2.0");
    // The current version is the second in the list and equals the package's own version, so
    // taking index 0 would pick 1.1.0.
    v2.current = 1;
    extras.versions = {v1, v2};
    extras.options.push_back(option("loud", "Loud", VORTIQ_MOD_OPTION_BOOL, "false", "Audio"));
    // The value "odd" is not among the choices, which hold just "slow", so the current value has
    // no matching entry.
    VortiqLauncherCModOption mode = option("mode", "Mode", VORTIQ_MOD_OPTION_CHOICE, "odd");
    mode.choice_count = 1;
    extras.options.push_back(mode);
    // Slot 0 stays empty for "loud", a switch, so that slot 1 lines up with "mode".
    extras.choices.resize(2);
    extras.choices[1] = {slow};
    packages.push_back(extras);
    // The plain counterpart to extras: no versions, options or problem are filled in.
    FakePackage builtin;
    plat_text_copy(builtin.package.id, "vantaris.builtin");
    plat_text_copy(builtin.package.name, "Built-in");
    plat_text_copy(builtin.package.version, "1.0.0");
    packages.push_back(builtin);

    // Belongs to no package: the package ids stay empty and the key holds a file path instead.
    VortiqLauncherCModDiagnostic broken{};
    plat_text_copy(broken.message, "manifest.toml: missing %s id");
    plat_text_copy(broken.key, "mods/broken.vmod");
    unloadable.push_back(broken);

    // The second preset has no description and is the current one, so the current preset is not
    // simply the first.
    VortiqLauncherCModPreset a{}, b{};
    plat_text_copy(a.id, "faithful");
    plat_text_copy(a.label, "Faithful");
    plat_text_copy(a.description, "As it was %s");
    plat_text_copy(b.id, "best");
    plat_text_copy(b.label, "Best");
    presets = {a, b};
    current_preset = "best";
}

} // namespace mods_test
