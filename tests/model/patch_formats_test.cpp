// IPS, IPS32 and BPS patching: each format's main path, every refusal, and the edges of record
// and action parsing. Patches are built by the writers in patch_writer.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/model/patch_formats.h"
#include "tests/model/patch_writer.h"

using namespace patch_test;

namespace {

using ApplyFn = int (*)(const uint8_t*, uint64_t, const uint8_t*, uint64_t, uint8_t**, uint64_t*);

// Applies small handmade patches to an eight-letter source and compares the result, or the
// refusal, with what each table row expects. A row goes through run, which calls one entry point
// and records the result, the output and whether the out arguments were touched. The IPS and BPS
// tables are each run twice, through the general entry and through the format's own, so both paths
// must agree. Refusals carry a second promise that is checked throughout: the caller's pointer and
// size keep their old values.
struct Outcome {
    int result = -1;
    Bytes output;
    bool untouched = false; // out arguments left as they were
};

// Presets the out arguments to recognisable values, the address of a local byte and 12345, so that
// a write during a refused call shows. An empty source is passed as null with size 0, which the
// functions must accept.
Outcome run(ApplyFn fn, const Bytes& source, const Bytes& patch) {
    uint8_t sentinel = 0;
    uint8_t* out = &sentinel;
    uint64_t out_size = 12345;
    Outcome o;
    o.result = fn(source.empty() ? nullptr : source.data(), source.size(), patch.data(),
                  patch.size(), &out, &out_size);
    o.untouched = out == &sentinel && out_size == 12345;
    // The buffer belongs to the caller after success and is released with free. After a refusal
    // the pointer should still be the local byte's address, so it must not be freed. Even an empty
    // output has to come with a non-null buffer.
    if (o.result == 1) {
        EXPECT_NE(out, nullptr);
        o.output.assign(out, out + out_size);
        std::free(out);
    }
    return o;
}

const Bytes kSource = text("ABCDEFGH");

// Takes its bytes by value, so appending leaves the caller's copy alone.
Bytes with_zeros(Bytes b, size_t count) {
    b.insert(b.end(), count, 0);
    return b;
}

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the expected result of a far record: the source, zeros up to size, then d written at the
// given offset. Size must be at least the eight source bytes, and d must fit; with size 0x01000011
// and offset 0x01000010, one byte lands in the last place.
Bytes big_output(size_t size, size_t at, const Bytes& d) {
    Bytes out = with_zeros(kSource, size - kSource.size());
    std::copy(d.begin(), d.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

// For a refused row, expected is left empty and is not looked at.
struct Case {
    const char* name;
    Bytes source;
    Bytes patch;
    bool ok;
    Bytes expected;
};

void check_cases(ApplyFn fn, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(fn, c.source, c.patch);
        if (c.ok) {
            // On failure this returns from check_cases and skips the remaining rows of that call;
            // the trace names the row.
            ASSERT_EQ(o.result, 1);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing outputs that can exceed
            // 16 MiB; the size is given instead.
            EXPECT_TRUE(o.output == c.expected) << "output of " << o.output.size() << " bytes";
        } else {
            EXPECT_EQ(o.result, 0);
            EXPECT_TRUE(o.untouched);
        }
    }
}

// Detection needs the complete magic, five bytes for the IPS kinds and four for BPS. A prefix such
// as "PATC" stays unknown, and so does a null pointer even with a size of 10.
TEST(PatchFormats, DetectsFormatByMagic) {
    struct Row {
        const char* name;
        Bytes patch;
        int kind;
    };
    const Row rows[] = {
        {"PATCH", text("PATCH"), kPatchIps},         {"IPS32", text("IPS32EEOF"), kPatchIps32},
        {"BPS1", text("BPS1"), kPatchBps},           {"short PATC", text("PATC"), kPatchUnknown},
        {"short IPS3", text("IPS3"), kPatchUnknown}, {"short BPS", text("BPS"), kPatchUnknown},
        {"other", text("UPS1xxxx"), kPatchUnknown},  {"empty", {}, kPatchUnknown},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ips_detect_format(r.patch.data(), r.patch.size()), r.kind) << r.name;
    EXPECT_EQ(ips_detect_format(nullptr, 10), kPatchUnknown);
}

TEST(PatchFormats, AppliesIpsRecords) {
    // The bytes 45 4F 46 could be the offset 0x454F46 followed by a one-byte record, but they also
    // spell EOF. The parser takes them as the end, so 'x' is not applied and the source comes back
    // unchanged.
    const Bytes run_eof = Ips().raw({0x45, 0x4f, 0x46, 0x00, 0x01, 'x'}).end();
    // The same clash with the four-byte offsets of IPS32, whose end marker is EEOF.
    const Bytes run_eeof = Ips(true).raw({0x45, 0x45, 0x4f, 0x46, 0x00, 0x01, 'x'}).end();
    // Records apply in file order and may grow the output. A byte at offset 10 of an 8-byte source
    // gives 11 bytes with zeros at 8 and 9, and a run of length 0 at offset 12 still grows it to
    // 12. A missing end marker is tolerated when fewer bytes than a marker remain, but a record
    // that has begun must be complete. The shortest patch is magic plus marker: 8 bytes for IPS, 9
    // for IPS32. An end offset above kPatchOutputLimit is refused.
    const std::vector<Case> cases = {
        {"PATCH then EOF copies the source", kSource, Ips().end(), true, kSource},
        {"data record overwrites", kSource, Ips().data(2, text("xy")).end(), true,
         text("ABxyEFGH")},
        {"record past the end pads with zeros", kSource, Ips().data(10, text("Z")).end(), true,
         cat(with_zeros(kSource, 2), text("Z"))},
        {"run record fills", kSource, Ips().run(1, 3, 'r').end(), true, text("ArrrEFGH")},
        {"run record grows the output", kSource, Ips().run(6, 4, 'q').end(), true,
         text("ABCDEFqqqq")},
        {"zero-length run pads up to its offset", kSource, Ips().run(12, 0, 'r').end(), true,
         with_zeros(kSource, 4)},
        {"later record rewrites an earlier one", kSource,
         Ips().data(0, text("11")).data(1, text("2")).end(), true, text("12CDEFGH")},
        {"complete last record without EOF", kSource, Ips().data(0, text("z")).bytes, true,
         text("zBCDEFGH")},
        {"fewer bytes than a marker after a record end the patch", kSource,
         Ips().data(0, text("z")).raw({0x00, 0x01}).bytes, true, text("zBCDEFGH")},
        {"bytes after EOF are ignored and nothing is cut", kSource, cat(Ips().end(), text("junk")),
         true, kSource},
        {"EOF inside record data is data", kSource, Ips().data(0, text("EOF!")).end(), true,
         text("EOF!EFGH")},
        {"offset spelling EOF ends the patch", kSource, run_eof, true, kSource},
        {"empty source built from records alone",
         {},
         Ips().data(4, text("hi")).run(0, 2, 'z').end(),
         true,
         cat(text("zz"), cat(Bytes{0, 0}, text("hi")))},
        {"empty source without records stays empty", {}, Ips().end(), true, {}},
        {"IPS32 data record", kSource, Ips(true).data(3, text("w")).end(), true, text("ABCwEFGH")},
        {"IPS32 run record", kSource, Ips(true).run(0, 2, '-').end(), true, text("--CDEFGH")},
        {"IPS32 offset spelling EEOF ends the patch", kSource, run_eeof, true, kSource},
        {"IPS32 record past 16 MiB", kSource, Ips(true).data(0x01000010, text("!")).end(), true,
         big_output(0x01000011, 0x01000010, text("!"))},
        {"IPS record ending past 16 MiB", kSource, Ips().data(0xFFFFFF, text("ab")).end(), true,
         big_output(0x01000001, 0xFFFFFF, text("ab"))},

        {"record cut inside its size",
         kSource,
         Ips().raw({0x00, 0x00, 0x01, 0x00}).bytes,
         false,
         {}},
        {"record cut inside its data",
         kSource,
         Ips().raw({0x00, 0x00, 0x01, 0x00, 0x04, 'a', 'b'}).bytes,
         false,
         {}},
        {"run record cut inside its fields",
         kSource,
         Ips().raw({0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03}).bytes,
         false,
         {}},
        {"IPS32 record cut inside its data",
         kSource,
         Ips(true).raw({0, 0, 0, 1, 0x00, 0x04, 'a'}).bytes,
         false,
         {}},
        {"PATCH shorter than its end marker", kSource, text("PATCHEO"), false, {}},
        {"IPS32 shorter than its end marker", kSource, text("IPS32EEO"), false, {}},
        {"IPS32 ended by a 3-byte marker is too short", kSource, text("IPS32EOF"), false, {}},
        {"patch of 4 bytes", kSource, text("PATC"), false, {}},
        {"unknown magic", kSource, text("PATCXEOF"), false, {}},
        {"IPS32 record beyond the output limit",
         kSource,
         Ips(true).data(kPatchOutputLimit, text("x")).end(),
         false,
         {}},
        {"IPS32 run crossing the output limit",
         kSource,
         Ips(true).run(kPatchOutputLimit - 1, 2, 'x').end(),
         false,
         {}},
    };
    check_cases(rom_patch_apply, cases);
    check_cases(ips_apply, cases);
}

TEST(PatchFormats, AppliesBpsActions) {
    // The actions build this in steps. AB is read from the source, xyz from the patch, and FGH
    // copied from source offset 5, which leaves the source cursor at 8. Moving it by -8 copies AB
    // again. The target cursor starts at 0, moves to 2 and copies xyzFG, which leaves it at 7.
    // Moving it by 7 gives 14, the last byte written, so that G repeats four times and the output
    // reaches 19 bytes.
    const Bytes all = text("ABxyzFGHABxyzFGGGGG");
    const Bytes main_patch = Bps(8, all.size())
                                 .source_read(2)
                                 .target_read(text("xyz"))
                                 .source_copy(3, 5)
                                 .source_copy(2, -8)
                                 .target_copy(5, 2)
                                 .target_copy(4, 7) // starts at the last byte written: repeats it
                                 .finish(kSource, all);
    // Changes the final byte, which belongs to the patch's own checksum, while the body stays
    // intact.
    Bytes flipped_crc = main_patch;
    flipped_crc.back() ^= 1;
    Bytes flipped_body = main_patch;
    flipped_body[10] ^= 1;

    // The header is written by hand because the writer's constructor emits well-formed numbers.
    // Each number holds seven bits per byte, and the high bit marks its last byte.
    Bytes eleven = text("BPS1");
    put_number(eleven, 8);
    put_number(eleven, 8);
    eleven.insert(eleven.end(), 10, 0x00); // metadata size in 11 bytes
    eleven.push_back(0x80);
    Bps eleven_patch(0, 0);
    // Replaces the header the constructor made. The footer is added later by finish over the
    // altered body, so the refusal has to come from parsing the number and not from a stale
    // checksum.
    eleven_patch.body = eleven;
    eleven_patch.source_read(8);

    Bytes huge = text("BPS1");
    put_number(huge, 8);
    put_number(huge, 8);
    huge.insert(huge.end(), 9, 0x7f); // ten bytes whose value passes 2^64
    huge.push_back(0xff);
    Bps huge_patch(0, 0);
    huge_patch.body = huge;
    huge_patch.source_read(8);

    // A BPS patch takes at least 19 bytes: 4 for the magic, 3 for the shortest numbers and 12 for
    // the footer. Spreading the source size over two bytes reaches that length although the
    // metadata size is absent, so a length check alone would let it through.
    Bytes bare = text("BPS1");
    bare.push_back(0x00); // source size 128 in two bytes, target size 0, then the footer
    bare.push_back(0x80);
    bare.push_back(0x80);
    Bps bare_patch(0, 0);
    bare_patch.body = bare;

    // Claims 100 bytes of metadata where a single action precedes the footer.
    Bytes long_meta = text("BPS1");
    put_number(long_meta, 8);
    put_number(long_meta, 8);
    put_number(long_meta, 100);
    Bps long_meta_patch(0, 0);
    long_meta_patch.body = long_meta;
    long_meta_patch.source_read(8);

    Bps short_read(8, 4);
    // An action number keeps the kind in its low two bits and the length minus one above them.
    // This one is 3 * 4 + 1 = 13, a target read of 4 bytes, but two bytes follow, so the read
    // would run into the footer.
    put_number(short_read.body, (4 - 1) << 2 | 1);
    short_read.raw(text("ab"));

    const Bytes target4 = text("ABAB");
    // A target copy goes byte by byte and may overlap its own output: after AB, copying 6 bytes
    // from offset 0 gives ABABABAB. Its cursor must stay below the output position, so at position
    // 2 a copy from 2 is refused while one from 0 works. Source copies must stay inside the
    // source; 4 bytes from offset 6 would end at 10 of 8. The actions must fill the target exactly
    // and end right at the footer, and all three checksums must match.
    const std::vector<Case> cases = {
        {"every action kind with an overlapping copy", kSource, main_patch, true, all},
        {"metadata is skipped", kSource,
         Bps(8, 8, text("<meta/>")).source_read(8).finish(kSource, kSource), true, kSource},
        {"target copy repeating a pattern", kSource,
         Bps(8, 8).source_read(2).target_copy(6, 0).finish(kSource, text("ABABABAB")), true,
         text("ABABABAB")},
        {"empty target without actions", kSource, Bps(8, 0).finish(kSource, {}), true, {}},
        {"empty source and empty target", {}, Bps(0, 0).finish({}, {}), true, {}},
        {"target built from patch bytes alone",
         {},
         Bps(0, 3).target_read(text("new")).finish({}, text("new")),
         true,
         text("new")},

        {"source CRC mismatch",
         kSource,
         Bps(8, 8).source_read(8).finish_with(crc_of(kSource) ^ 1, crc_of(kSource)),
         false,
         {}},
        {"target CRC mismatch",
         kSource,
         Bps(8, 8).source_read(8).finish_with(crc_of(kSource), crc_of(kSource) ^ 1),
         false,
         {}},
        {"patch CRC mismatch in the footer", kSource, flipped_crc, false, {}},
        {"patch CRC mismatch in the body", kSource, flipped_body, false, {}},
        {"source size field differs from the source",
         kSource,
         Bps(9, 8).source_read(8).finish(kSource, kSource),
         false,
         {}},
        {"source read past the source end",
         kSource,
         Bps(8, 10).source_read(10).finish(kSource, kSource),
         false,
         {}},
        {"target read running into the footer",
         kSource,
         short_read.finish(kSource, target4),
         false,
         {}},
        {"source copy past the source end",
         kSource,
         Bps(8, 4).source_copy(4, 6).finish(kSource, target4),
         false,
         {}},
        {"source copy to a negative cursor",
         kSource,
         Bps(8, 2).source_copy(2, -1).finish(kSource, target4),
         false,
         {}},
        {"target copy before anything is written",
         kSource,
         Bps(8, 2).target_copy(2, 0).finish(kSource, target4),
         false,
         {}},
        {"target copy reaching the output position",
         kSource,
         Bps(8, 4).source_read(2).target_copy(2, 2).finish(kSource, target4),
         false,
         {}},
        {"target copy to a negative cursor",
         kSource,
         Bps(8, 4).source_read(2).target_copy(2, -1).finish(kSource, target4),
         false,
         {}},
        {"action longer than the rest of the target",
         kSource,
         Bps(8, 4).source_read(5).finish(kSource, target4),
         false,
         {}},
        {"actions stopping short of the footer",
         kSource,
         Bps(8, 8).source_read(8).raw({0x80}).finish(kSource, kSource),
         false,
         {}},
        {"number of 11 bytes", kSource, eleven_patch.finish(kSource, kSource), false, {}},
        {"10-byte number above 64 bits", kSource, huge_patch.finish(kSource, kSource), false, {}},
        {"nothing after the sizes before the footer",
         kSource,
         bare_patch.finish(kSource, {}),
         false,
         {}},
        {"metadata running into the footer",
         kSource,
         long_meta_patch.finish(kSource, kSource),
         false,
         {}},
        {"target size above the output limit",
         kSource,
         Bps(8, kPatchOutputLimit + 1).source_read(8).finish(kSource, kSource),
         false,
         {}},
        {"patch of 18 bytes", kSource, cat(text("BPS1"), Bytes(14, 0x80)), false, {}},
    };
    check_cases(rom_patch_apply, cases);
    check_cases(bps_apply, cases);
}

// The format-specific functions turn down a patch with the other magic, and the general one picks
// the right parser for both.
TEST(PatchFormats, EachEntryRefusesTheOtherFormat) {
    const Bytes ips = Ips().data(0, text("z")).end();
    const Bytes bps = Bps(8, 8).source_read(8).finish(kSource, kSource);
    EXPECT_EQ(run(bps_apply, kSource, ips).result, 0);
    EXPECT_EQ(run(ips_apply, kSource, bps).result, 0);
    EXPECT_EQ(run(rom_patch_apply, kSource, ips).result, 1);
    EXPECT_EQ(run(rom_patch_apply, kSource, bps).result, 1);
}

// Tries both patches on all three functions, including pairs already refused for their format, so
// the outcome must be 0 whichever check comes first.
TEST(PatchFormats, RefusesMissingArguments) {
    const Bytes ips = Ips().data(0, text("z")).end();
    const Bytes bps = Bps(8, 8).source_read(8).finish(kSource, kSource);
    for (ApplyFn fn : {rom_patch_apply, ips_apply, bps_apply}) {
        for (const Bytes* patch : {&ips, &bps}) {
            uint8_t* out = nullptr;
            uint64_t size = 0;
            EXPECT_EQ(
                fn(kSource.data(), kSource.size(), patch->data(), patch->size(), nullptr, &size),
                0);
            EXPECT_EQ(
                fn(kSource.data(), kSource.size(), patch->data(), patch->size(), &out, nullptr), 0);
            // A null source is refused because its size is not 0; with size 0 it stands for an
            // empty source, as run passes it.
            EXPECT_EQ(fn(nullptr, kSource.size(), patch->data(), patch->size(), &out, &size), 0);
            EXPECT_EQ(fn(kSource.data(), kSource.size(), nullptr, patch->size(), &out, &size), 0);
            // Checked after all four calls, so an output written by an earlier one shows here too.
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(size, 0u);
        }
    }
}

} // namespace
