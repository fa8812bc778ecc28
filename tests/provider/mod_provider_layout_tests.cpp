// A host built apart from the library fills the table by position: a slot written into cell n
// of a raw 41-cell table must be the member the library calls for cell n.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/api/mod_provider.h"

namespace {

// Checks the binary layout of the launcher's C structs in three ways. The first test compares
// member offsets with their cell numbers, the second writes pointers and flags into a raw array,
// copies it over the struct and uses the members by name, and the third compares record sizes with
// fixed byte counts. The expected numbers are written out by hand, so moving or inserting a member
// of the table makes a check fail until they are changed too.
struct CellCase {
    const char* member;
    size_t cell;
    size_t offset;
};

// The same token becomes both the label and the offsetof argument, so a failure message cannot
// name the wrong member.
#define CELL(m, n) \
    { #m, n, offsetof(VortiqLauncherCModProvider, m) }

TEST(ModProviderLayout, MembersSitInTheirCells) {
    const CellCase cases[] = {
        CELL(user_data, 0),
        CELL(package_count, 1),
        CELL(package_get, 2),
        CELL(package_option_get, 3),
        CELL(package_choice_get, 4),
        CELL(package_version_count, 5),
        CELL(package_version_get, 6),
        CELL(install, 7),
        CELL(package_remove, 8),
        CELL(package_enable, 9),
        CELL(package_select_version, 10),
        CELL(package_set_option, 11),
        CELL(commit, 12),
        CELL(last_error, 13),
        CELL(feature_count, 14),
        CELL(feature_get, 15),
        CELL(option_get, 16),
        CELL(choice_get, 17),
        CELL(feature_enable, 18),
        CELL(option_set, 19),
        CELL(diagnostic_count, 20),
        CELL(diagnostic_get, 21),
        CELL(package_extension, 22),
        CELL(package_description, 23),
        CELL(match_commit, 24),
        CELL(resource_count, 25),
        CELL(resource_get, 26),
        CELL(resource_set, 27),
        CELL(unloadable_count, 28),
        CELL(unloadable_get, 29),
        CELL(hide_concealed, 30),
        CELL(prepare_status, 31),
        CELL(catalog_revision, 32),
        CELL(set_quick, 33),
        CELL(commit_with_progress, 34),
        CELL(import_resource, 35),
        CELL(prepare_with_progress, 36),
        CELL(preset_count, 37),
        CELL(preset_get, 38),
        CELL(preset_current, 39),
        CELL(preset_apply, 40),
    };
    // A cell is 8 bytes, the size of a pointer on a 64-bit target: commit in cell 12 must start at
    // byte 96.
    for (const auto& c : cases) EXPECT_EQ(c.offset, c.cell * 8) << c.member;
    // Two 32-bit flags share cell 30: hide_concealed starts at byte 240 and prepare_ahead at 244,
    // which is no multiple of 8 and so fits no CELL row.
    EXPECT_EQ(offsetof(VortiqLauncherCModProvider, prepare_ahead), 30u * 8 + 4);
    EXPECT_EQ(sizeof(VortiqLauncherCModProvider), 41u * 8);
}

#undef CELL

int marked_commit(void*, const char*) { return 42; }

TEST(ModProviderLayout, SlotWrittenByPositionIsCalledByName) {
    void* cells[41] = {};
    int (*fn)(void*, const char*) = marked_commit;
    // memcpy moves the pointer's bytes without a cast between function and object pointers, which
    // C++ supports only conditionally.
    std::memcpy(&cells[12], &fn, sizeof fn);
    std::memcpy(&cells[24], &fn, sizeof fn);
    const char* ext = ".vmod";
    std::memcpy(&cells[22], &ext, sizeof ext);
    int32_t flags[2] = {1, 0};
    std::memcpy(&cells[30], flags, sizeof flags);

    VortiqLauncherCModProvider p;
    static_assert(sizeof p == sizeof cells);
    std::memcpy(&p, cells, sizeof p);
    ASSERT_NE(p.commit, nullptr);
    EXPECT_EQ(p.commit(nullptr, ""), 42);
    EXPECT_EQ(p.match_commit(nullptr, ""), 42);
    EXPECT_STREQ(p.package_extension, ".vmod");
    EXPECT_EQ(p.hide_concealed, 1);
    EXPECT_EQ(p.prepare_ahead, 0);
    EXPECT_EQ(p.install, nullptr);
}

struct SizeCase {
    const char* record;
    size_t size;
    size_t expected;
};

TEST(ModCatalogLayout, RecordSizesMatchTheFieldWidths) {
    // A size also limits alignment: 4420 is not a multiple of 8, so the feature record can hold no
    // member aligned to 8 bytes, such as a 64-bit pointer.
    const SizeCase cases[] = {
        {"feature", sizeof(VortiqLauncherCModFeature), 4420},
        {"option", sizeof(VortiqLauncherCModOption), 1144},
        {"choice", sizeof(VortiqLauncherCModChoice), 256},
        {"resource", sizeof(VortiqLauncherCModResource), 2348},
        {"diagnostic", sizeof(VortiqLauncherCModDiagnostic), 900},
        {"package", sizeof(VortiqLauncherCModPackage), 4148},
        {"author link", sizeof(VortiqLauncherCModAuthorLink), 320},
        {"version", sizeof(VortiqLauncherCModVersion), 36},
        {"preset", sizeof(VortiqLauncherCModPreset), 672},
    };
    for (const auto& c : cases) EXPECT_EQ(c.size, c.expected) << c.record;
}

} // namespace
