/* nds_live_*: what a live-shard code bank exports and the records it hands the game runtime.
   A bank exports exactly nds_live_bank_info, nds_live_codegen_version and
   nds_live_generation_id; none of them can fail. The bank owns every record and text it
   points to for as long as it is loaded; all of them are constant except the bank record
   (refilled with the same values on every call) and the link cells (the runtime's once
   loaded). Layouts are fixed for 64-bit little-endian targets. */
#ifndef VTR_SHARDS_LIVE_BANK_H
#define VTR_SHARDS_LIVE_BANK_H

#include "shards/live_runtime.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LIVE_BANK_RECORD_VERSION = 6,
    LIVE_CODEGEN_VERSION = 3,
    LIVE_PAGE_SIZE = 4096,
};

/* One closure entry: a function of the bank with a copy of its guest code. */
typedef struct LiveCodeRange {
    uint32_t start;
    uint32_t length; /* bytes */
    const uint8_t* bytes;
} LiveCodeRange;

/* One per translated function. */
typedef struct LiveValidation {
    uint32_t start;
    uint32_t length; /* bytes, 4 per instruction */
    const uint8_t* bytes;
    const LiveCodeRange* closure; /* the bank's one closure array */
    uint64_t closure_count;
} LiveValidation;

/* One row per translated guest instruction, sorted by guest address. */
typedef struct LiveDispatchEntry {
    uint32_t guest_address;
    uint32_t zero;
    void (*host)(void);
    const LiveValidation* validation;
} LiveDispatchEntry;

/* One writable cell per direct call site; word 3 holds the call's target, the rest is the
   runtime's. The bank only passes its address to runtime_link_call. */
struct LiveLinkCell {
    uint32_t word[8];
};

typedef struct LiveBankInfo {
    uint32_t record_version;       /* 6 */
    uint32_t codegen_version;      /* 3 */
    const char* bank_name;         /* nds_live_arm9_<page> */
    const char* content_digest;    /* 20 lower-case hex digits */
    const char* expected_rom_sha1; /* 40 lower-case hex digits */
    uint32_t const_a;              /* 0 */
    uint32_t const_b;              /* 0 */
    uint32_t const_c;              /* 0xFFFF0000 */
    uint32_t pad0;
    const LiveDispatchEntry* dispatch;
    uint32_t dispatch_count;
    uint32_t pad1;
    LiveGuestCpu* bound_cpu;
    BusFastRegion* bound_main;
    BusFastRegion* bound_itcm;
    uint64_t* bound_cycles;
} LiveBankInfo;

LiveBankInfo* nds_live_bank_info(void);
int nds_live_codegen_version(void);
const char* nds_live_generation_id(void);

typedef LiveBankInfo* (*LiveBankInfoFn)(void);
typedef int (*LiveCodegenVersionFn)(void);
typedef const char* (*LiveGenerationIdFn)(void);

#ifdef __cplusplus
}
#endif

LIVE_STATIC_ASSERT(sizeof(void*) == 8, "banks are built for 64-bit targets only");
LIVE_STATIC_ASSERT(sizeof(LiveCodeRange) == 16, "closure entry is 16 bytes");
LIVE_STATIC_ASSERT(offsetof(LiveCodeRange, bytes) == 8, "closure bytes at 8");
LIVE_STATIC_ASSERT(sizeof(LiveValidation) == 32, "validation record is 32 bytes");
LIVE_STATIC_ASSERT(offsetof(LiveValidation, bytes) == 8, "validation bytes at 8");
LIVE_STATIC_ASSERT(offsetof(LiveValidation, closure) == 16, "closure at 16");
LIVE_STATIC_ASSERT(offsetof(LiveValidation, closure_count) == 24, "closure count at 24");
LIVE_STATIC_ASSERT(sizeof(LiveDispatchEntry) == 24, "dispatch row is 24 bytes");
LIVE_STATIC_ASSERT(offsetof(LiveDispatchEntry, host) == 8, "host function at 8");
LIVE_STATIC_ASSERT(offsetof(LiveDispatchEntry, validation) == 16, "validation at 16");
LIVE_STATIC_ASSERT(sizeof(LiveLinkCell) == 32, "link cell is eight words");
LIVE_STATIC_ASSERT(sizeof(LiveBankInfo) == 96, "bank record is 96 bytes");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, codegen_version) == 4, "generator version at 4");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, bank_name) == 8, "bank name at 8");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, content_digest) == 16, "content digest at 16");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, expected_rom_sha1) == 24, "ROM digest at 24");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, const_a) == 32, "constant words at 32");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, const_c) == 40, "third constant word at 40");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, dispatch) == 48, "dispatch table at 48");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, dispatch_count) == 56, "dispatch count at 56");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, bound_cpu) == 64, "bound register file at 64");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, bound_main) == 72, "bound main RAM at 72");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, bound_itcm) == 80, "bound ITCM at 80");
LIVE_STATIC_ASSERT(offsetof(LiveBankInfo, bound_cycles) == 88, "bound cycle counter at 88");

#endif
