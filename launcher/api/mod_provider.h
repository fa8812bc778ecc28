/* VortiqLauncherCMod*: the host's mod provider table and the fixed-size catalog records it
   fills. Results of int members: 1 (or any non-zero value) success, 0 failure or no such item;
   after a failure `last_error` says why. The host owns the table for the life of the process;
   the library only borrows it. The caller owns every record, zero-fills it before a get and
   forces its texts to end in a terminator afterwards; a get that answers 0 may have written
   nothing. Texts are zero-terminated UTF-8, cut to the array size minus one at a whole
   character. An empty (null) member means "not supported" and hides its feature. */
#pragma once
#include <cstddef>
#include <cstdint>

/* Binary interface between the launcher library and a host's mod system: the host fills one table
   of function pointers, and the library calls through it to list, change and commit mods. Lists
   are read by index: a count, from a count member or from a field of a record already read, bounds
   the index given to the matching get, which fills one flat record without pointers. The ids in
   that record are then the arguments of the setters and of the nested gets. The asserts at the end
   pin offsets and sizes, because the two sides have to agree on every byte. */
struct VortiqLauncherCSettings;

/* A part of the author line that gets a link. `name` is searched for in the `author` text of the
   record that holds it, so it must be spelled as it is there: with the author "Team A, Team B" and
   the name "Team B", the link covers only the second team. */
struct VortiqLauncherCModAuthorLink {
    char name[64]; /* text to find in the author line */
    char url[256];
};

/* One feature inside a package. It is addressed by the pair `package_id` and `id`, which
   feature_enable, option_get and the other per-feature members take, so `id` alone does not name
   it. The package's version and name are repeated here, so a feature can be shown without a
   package_get. */
struct VortiqLauncherCModFeature {
    char id[96];
    char package_id[96];
    char version[32];
    char package_name[128];
    char name[128];
    char author[96];
    /* Only the first `author_link_count` entries are filled; a zero-filled record therefore has no
       links. */
    VortiqLauncherCModAuthorLink author_links[8];
    int32_t author_link_count; /* 0 to 8 */
    char description[512];
    char source_name[128]; /* empty: the view says "Project page" */
    char source_url[256];
    char category[96]; /* empty: the "General" group */
    char status[256];
    int32_t enabled;
    /* The table has no member that counts options, so the bound for the index of option_get comes
       from here. */
    int32_t option_count;
    int32_t has_diagnostics; /* status holds a validation message */
    int32_t has_camera_bindings;
    int32_t concealed;
    int32_t tier; /* 0 stable, 1 experimental, 2 developer */
    int32_t quick_mods;
    int32_t forces_vsync_off;
};

/* These numbers are stored in `kind` of a record that crosses to the host, so each must keep its
   meaning: add new kinds at the end and do not renumber. BOOL is 0, which makes it the kind of a
   zero-filled record whose `kind` was not written. */
enum {
    VORTIQ_MOD_OPTION_BOOL = 0,
    VORTIQ_MOD_OPTION_CHOICE = 1,
    VORTIQ_MOD_OPTION_INT = 2,
    VORTIQ_MOD_OPTION_TEXT = 3,
    VORTIQ_MOD_OPTION_KEY = 4,
};

/* One setting, filled by package_option_get for a package and by option_get for a feature. `value`
   and `default_value` are text whatever the kind, and the setters take text too, so an INT value
   has to be converted on the way in and out although its limits are real integers. */
struct VortiqLauncherCModOption {
    char id[96];
    char label[128];
    char description[512];
    char group[96];
    char value[128];
    char default_value[128];
    int32_t kind; /* VORTIQ_MOD_OPTION_* */
    int64_t minimum;
    int64_t maximum;
    int64_t step;
    /* The choices are not in this record. The count bounds the index of choice_get, or of
       package_choice_get when the option belongs to the package itself. */
    int32_t choice_count;
    int32_t disabled; /* shown but read-only; presets leave it alone */
    int32_t slider;
    int32_t wheel_allowed;
    /* Changes only what is shown: with a scale of 100, a stored 250 is shown as 2.5. 0 and 1 leave
       the number as it is, so the zero-filled default means no scaling. */
    int64_t display_scale; /* 2 or more: shown divided by this */
};

/* `value` is the text an option takes when this choice is picked and `label` is the text for
   display. Both `value` arrays, here and in the option, have 128 bytes, so a choice fits into the
   option without being cut. */
struct VortiqLauncherCModChoice {
    char value[128];
    char label[128];
};

/* A file or folder that a feature works with. It belongs to a feature, never to a package alone:
   the count, the get, the set and the import all take both ids. */
struct VortiqLauncherCModResource {
    char id[96];
    char label[128];
    char description[512];
    char path[1024]; /* selected path, empty when none */
    char status[256];
    char file_patterns[128]; /* comma-separated, such as "*.nds" */
    char file_description[128];
    /* Two separate flags: 1 here with 0 in `satisfied` is the state in which the user still has to
       supply something. */
    int32_t required;
    int32_t satisfied;
    /* Compared as text, unlike the integer kind of an option, so the spelling must match exactly,
       hyphens included. */
    char kind[64]; /* "file", "directory", "folder", "file-or-directory" or "managed" */
    int32_t importable;
};

/* One message, used both for a feature's diagnostics and for the entries of unloadable_get. The
   two `other_` ids name a second feature by the same kind of pair that addresses a feature record. */
struct VortiqLauncherCModDiagnostic {
    int32_t severity; /* 2 is shown as a warning */
    char key[192];
    char message[512];
    char other_package_id[96];
    char other_feature_id[96];
};

/* The unit that is installed and removed. Its options are separate from those of its features:
   `option_count` here goes with package_option_get. The record describes one version; the list of
   versions comes from package_version_get. */
struct VortiqLauncherCModPackage {
    char id[96];
    char version[32];
    char name[128];
    char author[96];
    VortiqLauncherCModAuthorLink author_links[8];
    int32_t author_link_count;
    char description[512];
    char license[64];
    char source_name[128];
    char source_url[256];
    char problem[256];
    int32_t enabled;
    int32_t option_count;
    int32_t removable;
    int32_t has_problem;
};

struct VortiqLauncherCModVersion {
    char version[32];
    int32_t current;
};

struct VortiqLauncherCModPreset {
    char id[64];
    char label[96];
    char description[512];
};

/* Progress report of the commit and preparation jobs: returns 1 to go on, 0 once canceled. */
typedef int (*VortiqLauncherCModReportFn)(void* job, float fraction, const char* message);
/* Progress of a resource import, run on the model's worker. */
typedef void (*VortiqLauncherCModImportProgressFn)(void* job, float fraction, const char* text);

/* Member order is fixed: hosts fill it by position. */
struct VortiqLauncherCModProvider {
    /* First argument of every function in the table, so the host can find its own object without a
       global variable. */
    void* user_data;
    /* The count members return a number, so a 0 from them means an empty list and need not be a
       failure. */
    int (*package_count)(void* ud);
    int (*package_get)(void* ud, int index, VortiqLauncherCModPackage* out);
    int (*package_option_get)(void* ud, const char* package_id, int index,
                              VortiqLauncherCModOption* out);
    int (*package_choice_get)(void* ud, const char* package_id, const char* option_id, int index,
                              VortiqLauncherCModChoice* out);
    int (*package_version_count)(void* ud, const char* package_id);
    int (*package_version_get)(void* ud, const char* package_id, int index,
                               VortiqLauncherCModVersion* out);
    /* The result says only whether it worked, so the id of the new package has to be found by
       reading the catalog again. */
    int (*install)(void* ud, const char* archive_path);
    int (*package_remove)(void* ud, const char* package_id, const char* version);
    int (*package_enable)(void* ud, const char* package_id, int on);
    int (*package_select_version)(void* ud, const char* package_id, const char* version);
    int (*package_set_option)(void* ud, const char* package_id, const char* option_id,
                              const char* value);
    /* Gets no list of mods, only the game path, so the selection must already have reached the
       host through the enable and set members. */
    int (*commit)(void* ud, const char* game_path);
    const char* (*last_error)(void* ud);
    int (*feature_count)(void* ud);
    int (*feature_get)(void* ud, int index, VortiqLauncherCModFeature* out);
    /* Fills the same record as package_option_get, but the key has one more part: the option is
       looked up within its feature, so two features can use the same option id. */
    int (*option_get)(void* ud, const char* package_id, const char* feature_id, int index,
                      VortiqLauncherCModOption* out);
    int (*choice_get)(void* ud, const char* package_id, const char* feature_id,
                      const char* option_id, int index, VortiqLauncherCModChoice* out);
    int (*feature_enable)(void* ud, const char* package_id, const char* feature_id, int on);
    int (*option_set)(void* ud, const char* package_id, const char* feature_id,
                      const char* option_id, const char* value);
    int (*diagnostic_count)(void* ud, const char* package_id, const char* feature_id);
    int (*diagnostic_get)(void* ud, const char* package_id, const char* feature_id, int index,
                          VortiqLauncherCModDiagnostic* out);
    const char* package_extension;   /* with the dot; empty means ".psxbundle" */
    const char* package_description; /* label of the install picker's filter */
    int (*match_commit)(void* ud, const char* game_path);
    int (*resource_count)(void* ud, const char* package_id, const char* feature_id);
    int (*resource_get)(void* ud, const char* package_id, const char* feature_id, int index,
                        VortiqLauncherCModResource* out);
    int (*resource_set)(void* ud, const char* package_id, const char* feature_id,
                        const char* resource_id, const char* path);
    int (*unloadable_count)(void* ud);
    int (*unloadable_get)(void* ud, int index, VortiqLauncherCModDiagnostic* out);
    /* Two 32-bit flags share one pointer-sized cell: they lie at bytes 240 and 244, and
       prepare_status follows at 248. Making either of them 64-bit would push every later member on
       by one cell. */
    int32_t hide_concealed;
    int32_t prepare_ahead;
    /* 1 ready, 0 work needed, anything else an error in last_error */
    int (*prepare_status)(void* ud, const char* game_path);
    uint64_t (*catalog_revision)(void* ud);
    int (*set_quick)(void* ud, const char* package_id, const char* feature_id, int on);
    /* A commit that can report and be canceled. `job` means nothing to the host and goes back
       unchanged as the first argument of `report`. The host must look at the result of each
       `report` call, because the 0 it returns is how a cancel arrives. */
    int (*commit_with_progress)(void* ud, const char* game_path, VortiqLauncherCModReportFn report,
                                void* job);
    /* Runs on the model's worker thread, not the interface thread: it must be safe to run
       while the interface calls the other members, and must not touch the launcher model. */
    int (*import_resource)(void* ud, const char* package_id, const char* feature_id,
                           const char* resource_id, const char* source_path, const char* game_path,
                           VortiqLauncherCModImportProgressFn progress, void* progress_job,
                           char* message, int message_capacity);
    /* Reports and cancels in the same way as commit_with_progress. Here 0 is a failure, while the
       0 of prepare_status only says that there is work to do. */
    int (*prepare_with_progress)(void* ud, const char* game_path, VortiqLauncherCModReportFn report,
                                 void* job);
    /* Any other count, such as 0, -1 or 65, reads as no presets at all, so a host with 65 gets
       none of them shown, not the first 64. */
    int (*preset_count)(void* ud); /* only 1 to 64 means presets */
    int (*preset_get)(void* ud, int index, VortiqLauncherCModPreset* out);
    /* The pointer is held across calls to preset_get, so the host must not build this text in a
       buffer that those calls reuse. */
    const char* (*preset_current)(void* ud); /* stays valid while the presets are read */
    /* The settings pointer is writable, so a preset may change launcher settings as well as mods.
       Values read from the record before the call may be out of date after it. */
    int (*preset_apply)(void* ud, const char* preset_id, VortiqLauncherCSettings* settings);
};

/* The layout is an interface with hosts built apart from the library: pin it. */
#define VTR_MOD_CELL(n) ((n) * sizeof(void*))
/* With 4-byte pointers the two flags would fill two cells, not one, and prepare_status would land
   in cell 32 in place of 31. The cell numbers below hold only for 8-byte pointers. */
static_assert(sizeof(void*) == 8, "the provider table is laid out for 64-bit targets");
static_assert(offsetof(VortiqLauncherCModProvider, user_data) == VTR_MOD_CELL(0));
static_assert(offsetof(VortiqLauncherCModProvider, install) == VTR_MOD_CELL(7));
static_assert(offsetof(VortiqLauncherCModProvider, package_set_option) == VTR_MOD_CELL(11));
static_assert(offsetof(VortiqLauncherCModProvider, commit) == VTR_MOD_CELL(12));
static_assert(offsetof(VortiqLauncherCModProvider, last_error) == VTR_MOD_CELL(13));
static_assert(offsetof(VortiqLauncherCModProvider, feature_count) == VTR_MOD_CELL(14));
static_assert(offsetof(VortiqLauncherCModProvider, feature_get) == VTR_MOD_CELL(15));
static_assert(offsetof(VortiqLauncherCModProvider, option_get) == VTR_MOD_CELL(16));
static_assert(offsetof(VortiqLauncherCModProvider, choice_get) == VTR_MOD_CELL(17));
static_assert(offsetof(VortiqLauncherCModProvider, feature_enable) == VTR_MOD_CELL(18));
static_assert(offsetof(VortiqLauncherCModProvider, option_set) == VTR_MOD_CELL(19));
static_assert(offsetof(VortiqLauncherCModProvider, diagnostic_count) == VTR_MOD_CELL(20));
static_assert(offsetof(VortiqLauncherCModProvider, diagnostic_get) == VTR_MOD_CELL(21));
static_assert(offsetof(VortiqLauncherCModProvider, package_extension) == VTR_MOD_CELL(22));
static_assert(offsetof(VortiqLauncherCModProvider, package_description) == VTR_MOD_CELL(23));
static_assert(offsetof(VortiqLauncherCModProvider, match_commit) == VTR_MOD_CELL(24));
static_assert(offsetof(VortiqLauncherCModProvider, resource_count) == VTR_MOD_CELL(25));
static_assert(offsetof(VortiqLauncherCModProvider, resource_get) == VTR_MOD_CELL(26));
static_assert(offsetof(VortiqLauncherCModProvider, resource_set) == VTR_MOD_CELL(27));
static_assert(offsetof(VortiqLauncherCModProvider, unloadable_get) == VTR_MOD_CELL(29));
static_assert(offsetof(VortiqLauncherCModProvider, hide_concealed) == VTR_MOD_CELL(30));
static_assert(offsetof(VortiqLauncherCModProvider, prepare_ahead) == VTR_MOD_CELL(30) + 4);
static_assert(offsetof(VortiqLauncherCModProvider, prepare_status) == VTR_MOD_CELL(31));
static_assert(offsetof(VortiqLauncherCModProvider, import_resource) == VTR_MOD_CELL(35));
static_assert(offsetof(VortiqLauncherCModProvider, preset_count) == VTR_MOD_CELL(37));
static_assert(offsetof(VortiqLauncherCModProvider, preset_get) == VTR_MOD_CELL(38));
static_assert(offsetof(VortiqLauncherCModProvider, preset_current) == VTR_MOD_CELL(39));
static_assert(offsetof(VortiqLauncherCModProvider, preset_apply) == VTR_MOD_CELL(40));
/* 41 cells are 328 bytes. This guards the end of the table: a member added after preset_apply
   would pass all the offset checks above and fail only here. */
static_assert(sizeof(VortiqLauncherCModProvider) == VTR_MOD_CELL(41));
#undef VTR_MOD_CELL

static_assert(sizeof(VortiqLauncherCModAuthorLink) == 320);

/* The record holds only char arrays and 4-byte integers, so it has no padding and each offset is
   the sum of the sizes before it: 96 for `id`, then 96 + 96 = 192 for `version`. */
static_assert(offsetof(VortiqLauncherCModFeature, package_id) == 96);
static_assert(offsetof(VortiqLauncherCModFeature, version) == 192);
static_assert(offsetof(VortiqLauncherCModFeature, package_name) == 224);
static_assert(offsetof(VortiqLauncherCModFeature, name) == 352);
static_assert(offsetof(VortiqLauncherCModFeature, author) == 480);
static_assert(offsetof(VortiqLauncherCModFeature, author_links) == 576);
/* 576 + 8 * 320 = 3136, so changing the number of links, or the size of one, moves every field
   after them. */
static_assert(offsetof(VortiqLauncherCModFeature, author_link_count) == 3136);
static_assert(offsetof(VortiqLauncherCModFeature, description) == 3140);
static_assert(offsetof(VortiqLauncherCModFeature, source_name) == 3652);
static_assert(offsetof(VortiqLauncherCModFeature, source_url) == 3780);
static_assert(offsetof(VortiqLauncherCModFeature, category) == 4036);
static_assert(offsetof(VortiqLauncherCModFeature, status) == 4132);
static_assert(offsetof(VortiqLauncherCModFeature, enabled) == 4388);
static_assert(offsetof(VortiqLauncherCModFeature, option_count) == 4392);
static_assert(offsetof(VortiqLauncherCModFeature, has_diagnostics) == 4396);
static_assert(offsetof(VortiqLauncherCModFeature, has_camera_bindings) == 4400);
static_assert(offsetof(VortiqLauncherCModFeature, concealed) == 4404);
static_assert(offsetof(VortiqLauncherCModFeature, tier) == 4408);
static_assert(offsetof(VortiqLauncherCModFeature, quick_mods) == 4412);
static_assert(offsetof(VortiqLauncherCModFeature, forces_vsync_off) == 4416);
static_assert(sizeof(VortiqLauncherCModFeature) == 4420);

static_assert(offsetof(VortiqLauncherCModOption, label) == 96);
static_assert(offsetof(VortiqLauncherCModOption, description) == 224);
static_assert(offsetof(VortiqLauncherCModOption, group) == 736);
static_assert(offsetof(VortiqLauncherCModOption, value) == 832);
static_assert(offsetof(VortiqLauncherCModOption, default_value) == 960);
static_assert(offsetof(VortiqLauncherCModOption, kind) == 1088);
/* `kind` ends at 1092, but an int64_t has to start at a multiple of 8, so 4 bytes of padding come
   before it. This is the only gap in the record. */
static_assert(offsetof(VortiqLauncherCModOption, minimum) == 1096);
static_assert(offsetof(VortiqLauncherCModOption, maximum) == 1104);
static_assert(offsetof(VortiqLauncherCModOption, step) == 1112);
static_assert(offsetof(VortiqLauncherCModOption, choice_count) == 1120);
static_assert(offsetof(VortiqLauncherCModOption, disabled) == 1124);
static_assert(offsetof(VortiqLauncherCModOption, slider) == 1128);
static_assert(offsetof(VortiqLauncherCModOption, wheel_allowed) == 1132);
/* The four 32-bit fields from 1120 on end at a multiple of 8, so no padding is needed here. A
   fifth one would move this field by 8 bytes, not 4. */
static_assert(offsetof(VortiqLauncherCModOption, display_scale) == 1136);
static_assert(sizeof(VortiqLauncherCModOption) == 1144);

static_assert(sizeof(VortiqLauncherCModChoice) == 256);

static_assert(offsetof(VortiqLauncherCModResource, label) == 96);
static_assert(offsetof(VortiqLauncherCModResource, description) == 224);
static_assert(offsetof(VortiqLauncherCModResource, path) == 736);
static_assert(offsetof(VortiqLauncherCModResource, status) == 1760);
static_assert(offsetof(VortiqLauncherCModResource, file_patterns) == 2016);
static_assert(offsetof(VortiqLauncherCModResource, file_description) == 2144);
static_assert(offsetof(VortiqLauncherCModResource, required) == 2272);
static_assert(offsetof(VortiqLauncherCModResource, satisfied) == 2276);
static_assert(offsetof(VortiqLauncherCModResource, kind) == 2280);
static_assert(offsetof(VortiqLauncherCModResource, importable) == 2344);
static_assert(sizeof(VortiqLauncherCModResource) == 2348);

/* `severity` comes first, so the texts start at 4: 4 + 192 = 196 for `message`, and 196 + 512 =
   708 for the first of the other ids. */
static_assert(offsetof(VortiqLauncherCModDiagnostic, key) == 4);
static_assert(offsetof(VortiqLauncherCModDiagnostic, message) == 196);
static_assert(offsetof(VortiqLauncherCModDiagnostic, other_package_id) == 708);
static_assert(offsetof(VortiqLauncherCModDiagnostic, other_feature_id) == 804);
static_assert(sizeof(VortiqLauncherCModDiagnostic) == 900);

static_assert(offsetof(VortiqLauncherCModPackage, version) == 96);
static_assert(offsetof(VortiqLauncherCModPackage, name) == 128);
static_assert(offsetof(VortiqLauncherCModPackage, author) == 256);
static_assert(offsetof(VortiqLauncherCModPackage, author_links) == 352);
/* The same block of links as in the feature record, here starting at 352: 352 + 2560 = 2912. */
static_assert(offsetof(VortiqLauncherCModPackage, author_link_count) == 2912);
static_assert(offsetof(VortiqLauncherCModPackage, description) == 2916);
static_assert(offsetof(VortiqLauncherCModPackage, license) == 3428);
static_assert(offsetof(VortiqLauncherCModPackage, source_name) == 3492);
static_assert(offsetof(VortiqLauncherCModPackage, source_url) == 3620);
static_assert(offsetof(VortiqLauncherCModPackage, problem) == 3876);
static_assert(offsetof(VortiqLauncherCModPackage, enabled) == 4132);
static_assert(offsetof(VortiqLauncherCModPackage, option_count) == 4136);
static_assert(offsetof(VortiqLauncherCModPackage, removable) == 4140);
static_assert(offsetof(VortiqLauncherCModPackage, has_problem) == 4144);
static_assert(sizeof(VortiqLauncherCModPackage) == 4148);

static_assert(offsetof(VortiqLauncherCModVersion, current) == 32);
static_assert(sizeof(VortiqLauncherCModVersion) == 36);

static_assert(offsetof(VortiqLauncherCModPreset, label) == 64);
static_assert(offsetof(VortiqLauncherCModPreset, description) == 160);
/* 64 + 96 + 512, all text, so there is nothing to align. */
static_assert(sizeof(VortiqLauncherCModPreset) == 672);
