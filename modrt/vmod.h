/* vmod_*: the mod package runtime. Results: 1 success, 0 failure or no such item (vmod_error()
   says why after a failed changing call); counts are 64-bit sizes; texts are zero-terminated
   UTF-8. A null handle answers 0 and stores nothing. Records the runtime hands out point into
   the handle's own storage and stay valid until its next changing call; the caller copies what
   it keeps. Out records and buffers are written only on success. Every entry catches whatever
   is thrown inside it and turns it into the last-error text. */
#pragma once
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vmod_runtime vmod_runtime;
typedef void (*vmod_callback)(void);

/* Handle and errors. */
vmod_runtime* vmod_create(void);
void vmod_destroy(vmod_runtime* rt);
const char* vmod_error(vmod_runtime* rt); /* "Null mod context" for a null handle */

/* Trusted plugins, registered before vmod_initialize. A null or empty exclusive name registers
   a plain activation plugin. Refusals answer 0 without a message. */
int32_t vmod_register_plugin(vmod_runtime* rt, const char* plugin_id, const char* exclusive_name,
                             vmod_callback activate);

/* Binds the handle to a mods folder (null: "mods"), a game code and the expected SHA-256 of the
   game file (64 lower-case hex digits); scans the catalog, reads state.toml and validates. */
int32_t vmod_initialize(vmod_runtime* rt, const char* mods_root, const char* game_id,
                        const char* rom_sha256);

/* Installs a .vmod archive into the catalog and selects the installed version. */
int32_t vmod_install(vmod_runtime* rt, const char* archive_path);

/* Catalog queries. */
typedef struct vmod_feature {
    const char* package_id;
    const char* feature_id;
    const char* name;
    const char* description;
    int32_t enabled;
} vmod_feature;

typedef struct vmod_feature_details {
    const char* package_name;
    const char* package_version;
    const char* package_author;
    const char* group;
    const char* channel;
    uint64_t option_count;
    uint64_t resource_count;
} vmod_feature_details;

enum { VMOD_OPTION_BOOLEAN = 0, VMOD_OPTION_CHOICE = 1, VMOD_OPTION_INTEGER = 2 };

typedef struct vmod_option {
    const char* id;
    const char* label;
    const char* description;
    const char* group;
    int32_t type;
    const char* value;
    const char* default_value;
    int64_t minimum;
    int64_t maximum;
    int64_t step;
    uint64_t choice_count;
} vmod_option;

typedef struct vmod_choice {
    const char* value;
    const char* label;
} vmod_choice;

typedef struct vmod_resource {
    const char* id;
    const char* label;
    const char* description;
    const char* format;
    const char* sha256;
    const char* file_patterns;
    const char* file_description;
    const char* path;
    int64_t size;
    int32_t required;
} vmod_resource;

typedef struct vmod_diagnostic {
    const char* package_id;
    const char* feature_id;
    const char* other_package_id;
    const char* other_feature_id;
    const char* key;
    const char* message;
} vmod_diagnostic;

uint64_t vmod_feature_count(vmod_runtime* rt);
int32_t vmod_feature_at(vmod_runtime* rt, uint64_t index, vmod_feature* out);
int32_t vmod_feature_details_get(vmod_runtime* rt, const char* package_id, const char* feature_id,
                                 vmod_feature_details* out);
int32_t vmod_option_at(vmod_runtime* rt, const char* package_id, const char* feature_id,
                       uint64_t index, vmod_option* out);
int32_t vmod_choice_at(vmod_runtime* rt, const char* package_id, const char* feature_id,
                       const char* option_id, uint64_t index, vmod_choice* out);
int32_t vmod_resource_at(vmod_runtime* rt, const char* package_id, const char* feature_id,
                         uint64_t index, vmod_resource* out);
uint64_t vmod_diagnostic_count(vmod_runtime* rt);
int32_t vmod_diagnostic_at(vmod_runtime* rt, uint64_t index, vmod_diagnostic* out);

/* Selection changes; enable and option changes re-validate, a resource path waits for the
   next validation. */
int32_t vmod_enable(vmod_runtime* rt, const char* package_id, const char* feature_id,
                    int32_t enabled);
int32_t vmod_option_set(vmod_runtime* rt, const char* package_id, const char* feature_id,
                        const char* option_id, const char* value);
int32_t vmod_resource_set(vmod_runtime* rt, const char* package_id, const char* feature_id,
                          const char* resource_id, const char* path);

/* Verifies the game file, commits the resolution and writes state.toml. */
int32_t vmod_commit(vmod_runtime* rt, const char* game_path);

/* Game side: plan binding, activation and lookups for the running plugin. Buffers receive the
   text with its terminator only when it fits. */
int32_t vmod_bind_plan(vmod_runtime* rt, const char* game_id, const char* rom_sha256,
                       const char* identity_hex);
void vmod_identity(vmod_runtime* rt, uint8_t out[32]);
int32_t vmod_activate(vmod_runtime* rt);
int32_t vmod_option_get(vmod_runtime* rt, const char* option_id, char* out, uint32_t size);
int32_t vmod_resource_get(vmod_runtime* rt, const char* resource_id, char* out, uint32_t size);
int32_t vmod_asset_get(vmod_runtime* rt, const char* name, char* out, uint32_t size);

/* Guarded byte patches: one transaction against guest memory through the caller's engine.
   Results 1 applied, 0 nothing applied, -1 rollback incomplete (stop the guest). */
typedef struct vmod_engine {
    void* ctx;
    const char* game_id;
    const char* rom_sha256;
    int32_t (*begin)(void* ctx);
    int32_t (*read)(void* ctx, const char* owner, uint64_t address, uint8_t* dst, uint64_t length);
    int32_t (*write)(void* ctx, const char* owner, uint64_t address, const uint8_t* src,
                     uint64_t length);
    int32_t (*claim_hook)(void* ctx, const char* hook_id);
    void (*end)(void* ctx, int32_t commit);
} vmod_engine;

typedef struct vmod_patch {
    const char* owner;
    uint64_t address;
    const uint8_t* expected;
    const uint8_t* replacement;
    uint64_t length;
} vmod_patch;

int32_t vmod_apply(vmod_runtime* rt, const vmod_patch* patches, uint64_t patch_count,
                   const char* const* hooks, uint64_t hook_count, const vmod_engine* engine,
                   uint8_t out_identity[32]);

/* Digests (no handle). */
typedef struct vmod_sha256_ctx {
    uint32_t state[8];
    uint64_t total;    /* bytes fed so far */
    uint64_t buffered; /* bytes waiting in block, 0 to 63 */
    uint8_t block[64];
} vmod_sha256_ctx;

void vmod_sha256_init(vmod_sha256_ctx* ctx);
void vmod_sha256_update(vmod_sha256_ctx* ctx, const void* data, uint64_t size);
void vmod_sha256_final(vmod_sha256_ctx* ctx, uint8_t out[32]);
void vmod_sha256_compute(const void* data, uint64_t size, uint8_t out[32]);
int32_t vmod_sha256_bytes(const void* data, uint64_t size, uint8_t out[32]);
uint32_t vmod_crc32_compute(const void* data, uint64_t size);

/* Functions on the calling thread's active runtime, for code running inside a vmod_ call
   (chiefly a plugin's activation callback). Called with no active runtime they answer 0 (or
   do nothing); with one, failures propagate to the enclosing vmod_ entry. */
int32_t internal_mod_runtime_initialize_c(const char* mods_root, const char* game_id,
                                          const char* rom_sha256);
int32_t internal_mod_install_archive(const char* archive_path);
int32_t internal_mod_runtime_commit_c(const char* game_path);
int32_t internal_mod_enable(const char* package_id, const char* feature_id, int32_t enabled);
int32_t internal_mod_set_option(const char* package_id, const char* feature_id,
                                const char* option_id, const char* value);
int32_t internal_mod_register_activation_plugin(const char* plugin_id, vmod_callback activate);
int32_t internal_mod_register_exclusive_plugin(const char* plugin_id, const char* exclusive_name,
                                               vmod_callback activate);
int32_t internal_mod_option(const char* option_id, char* out, uint32_t size);
int32_t internal_mod_resource(const char* resource_id, char* out, uint32_t size);
int32_t internal_mod_asset(const char* name, char* out, uint32_t size);
int32_t internal_mod_runtime_activate_plugins_c(void);
void internal_mod_runtime_deactivate(void);
void internal_mod_runtime_frame_tick_c(void);
void internal_mod_runtime_identity_c(uint8_t out[32]);
const char* internal_mod_runtime_last_error_c(void);
int32_t internal_mod_register_reset_callback(vmod_callback callback);
int32_t internal_mod_register_frame_callback(vmod_callback callback);

#ifdef __cplusplus
}
#endif
