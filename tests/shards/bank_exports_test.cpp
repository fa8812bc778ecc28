// What a built bank shows the dynamic linker: three exports, imports bound at load, and a
// generator that refuses what it does not translate.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "tests/shards/bank_loader.h"

namespace {

// The guest pages of the fixture banks, written as in the file names, so lower case and without a
// prefix.
const char* const kPages[] = {"02046000", "02049000", "02102000",
                              "02105000", "02110000", "0213c000"};

// Builds the path from the fixture folder fixed at build time. The page text must match the file
// name exactly.
std::string fixture_so(const std::string& page) {
    return std::string(SHARD_FIXTURE_DIR) + "/nds_live_arm9_" + page + ".so";
}

TEST(BankExports, ExportExactlyTheThreeNames) {
    for (const char* page : kPages) {
        std::string out;
        // nm prints three columns for a defined symbol: address, kind and name. The loop below
        // reads them as words, whatever the spacing.
        ASSERT_EQ(run_command("nm -D --defined-only '" + fixture_so(page) + "'", &out), 0) << out;
        std::set<std::string> names;
        std::istringstream lines(out);
        std::string addr, kind, name;
        while (lines >> addr >> kind >> name) names.insert(name);
        // Comparing whole sets catches an extra export as well as a missing one. A helper function
        // left visible in a bank would fail here.
        EXPECT_EQ(names, (std::set<std::string>{"nds_live_bank_info", "nds_live_codegen_version",
                                                "nds_live_generation_id"}))
            << page;
    }
}

// What every fixture bank's code uses: the instruction sequence and cycle model, BX lr, word
// loads (a pop or a literal pool), a store, and the fast paths with their notifications.
const std::set<std::string> kEveryBank = {"arm9_refill_cycles",
                                          "bus_read_u32_slow",
                                          "g_arm9_code_class_shift",
                                          "g_arm9_code_pub_gen",
                                          "g_arm9_itcm_code_limit",
                                          "g_bus_master_write_timestamp",
                                          "g_busf_dtcm",
                                          "g_busf_dtcm_base",
                                          "g_busf_dtcm_limit",
                                          "g_busf_itcm",
                                          "g_busf_itcm_limit",
                                          "g_busf_main",
                                          "g_busf_wram_hi",
                                          "g_busf_wram_lo",
                                          "g_cp15_class_ready",
                                          "g_cp15_dcache_page",
                                          "g_cp15_timing_generation",
                                          "g_cpu",
                                          "g_insn_count",
                                          "g_insn_hook_armed",
                                          "g_last_code_pc",
                                          "g_last_data_addr",
                                          "g_memt_dtcm_base",
                                          "g_memt_dtcm_size",
                                          "g_memt_itcm_limit",
                                          "g_nds_fast_limit",
                                          "g_nds_unwinding",
                                          "g_runtime_cycles",
                                          "g_runtime_deep_trace",
                                          "g_runtime_live_transfer_trace",
                                          "runtime_before_ram_write",
                                          "runtime_call_should_return",
                                          "runtime_code_cycles",
                                          "runtime_dispatch_bad_entry",
                                          "runtime_dispatch_with_exchange",
                                          "runtime_insn_slow",
                                          "runtime_live_transfer_slow",
                                          "runtime_mem_cycles_slow",
                                          "runtime_note_code_write_pages",
                                          "runtime_note_live_write",
                                          "runtime_should_yield_slow",
                                          "runtime_tick_slow",
                                          "runtime_trace_event_slow"};

// These groups hold names that come into a bank together, because one kind of instruction needs
// them all.
const std::set<std::string> kFlags = {"arm_set_nzc_logic", "arm_set_nzcv_sub"};
const std::set<std::string> kCalls = {"runtime_call_cancel_return", "runtime_call_push_return",
                                      "runtime_link_call"};

// Flags, calls, multiplies, and loads and stores of every size.
const std::vector<std::set<std::string>> kAllButASlicePoint = {
    kFlags,
    kCalls,
    {"runtime_mul_cycles"},
    {"bus_read_u8_slow", "bus_write_u8_slow"},
    {"bus_read_u16_slow", "bus_write_u16_slow"},
    {"bus_write_u32_slow"}};

// What a page is expected to import is the union of kEveryBank and its own groups, so the order of
// the groups does not matter.
struct ImportCase {
    const char* page;
    std::vector<std::set<std::string>> more; // beyond kEveryBank, by what the code does
};

// With 43 shared names, the sums are 49 for 02046000, 54 for 02049000, 02102000 and 02110000, and
// 47 for 02105000 and 0213c000. A change in the code of a page that uses a new kind of instruction
// has to be entered here.
const ImportCase kImports[] = {
    {"02046000",
     {kFlags,
      {"bus_read_u8_slow", "bus_write_u8_slow"},
      {"bus_write_u32_slow"},
      {"runtime_slice_yield"}}},
    {"02049000", kAllButASlicePoint},
    {"02102000", kAllButASlicePoint},
    {"02105000", {kCalls, {"bus_write_u32_slow"}}},
    {"02110000",
     {kFlags,
      kCalls,
      {"runtime_mul_cycles"},
      {"runtime_slice_yield"},
      {"bus_read_u8_slow"},
      {"bus_read_u16_slow", "bus_write_u16_slow"},
      {"bus_write_u32_slow"}}},
    {"0213c000", {kFlags, {"bus_read_u8_slow", "bus_write_u8_slow"}}},
};

TEST(BankExports, ImportExactlyWhatTheirCodeUses) {
    // The names the runtime offers, read from the definition file so that the test follows the
    // same list.
    std::set<std::string> runtime;
    {
        std::ifstream def(std::string(SHARD_SOURCE_DIR) + "/gamehost.def");
        std::string line;
        while (std::getline(def, line)) {
            std::istringstream w(line);
            std::string name;
            // Names stand on lines indented by two spaces; other lines are headings or blank. Just
            // the first word counts, so anything after a name is ignored.
            if (line.rfind("  ", 0) == 0 && (w >> name)) runtime.insert(name);
        }
    }
    // Stops the test if the file could not be opened or was read wrongly. 55 is also the 43 shared
    // names plus the 12 that appear in the groups above.
    ASSERT_EQ(runtime.size(), 55u);
    for (const ImportCase& c : kImports) {
        std::set<std::string> want = kEveryBank;
        for (const auto& part : c.more) want.insert(part.begin(), part.end());
        std::string out;
        ASSERT_EQ(run_command("nm -D --undefined-only '" + fixture_so(c.page) + "'", &out), 0);
        std::istringstream lines(out);
        std::string line;
        std::set<std::string> imports;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            // Undefined symbols have no address, so nm prints two columns here, the kind and the
            // name.
            std::string kind, name;
            w >> kind >> name;
            if (kind == "w") continue; // weak start-up hooks of the C library
            if (name.rfind("__asan_", 0) == 0 || name.rfind("__ubsan_", 0) == 0)
                continue; // sanitizer builds
#if defined(__SANITIZE_ADDRESS__)
            // Instrumented code zeroes and copies through the C library, which ASan intercepts.
            if (name == "memset" || name == "memcpy" || name == "memmove") continue;
#endif
            // Tells a name that the runtime does not offer apart from a table that is out of date,
            // which the set comparison below reports.
            EXPECT_TRUE(runtime.count(name)) << c.page << " imports " << name;
            imports.insert(name);
        }
        EXPECT_EQ(imports, want) << c.page;
        // These bounds check the table above, not the bank: its sums run from 47 to 54.
        EXPECT_GE(want.size(), 41u) << c.page;
        EXPECT_LE(want.size(), 54u) << c.page;
    }
}

// The test program takes the runtime's place for the banks, so it must define the whole list.
// Otherwise a bank could fail to load here for a reason that has nothing to do with its code.
TEST(BankExports, TestRuntimeDefinesEveryGamehostExport) {
    std::ifstream def(std::string(SHARD_SOURCE_DIR) + "/gamehost.def");
    std::string line;
    size_t names = 0;
    while (std::getline(def, line)) {
        std::istringstream w(line);
        std::string name;
        if (line.rfind("  ", 0) != 0 || !(w >> name)) continue;
        // RTLD_DEFAULT searches the program and its loaded libraries by their dynamic symbols, so
        // a function that is linked in but not exported counts as missing.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
        names++;
    }
    // Without this count, a definition file that cannot be opened would let the test pass with no
    // name checked.
    EXPECT_EQ(names, 55u);
}

TEST(BankExports, BankDoesNotLoadIntoARuntimeLackingOneImport) {
    std::string out;
    int status =
        run_command(std::string("'") + MISSING_HOST + "' '" + fixture_so("02049000") + "'", &out);
    // A failing status alone could also come from a wrong path, so the output must name the import
    // that was lacking.
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find("runtime_tick_slow"), std::string::npos) << out;
}

// word is a whole ARM instruction, and message is a piece of the text that the generator prints
// when it refuses it.
struct RefusalCase {
    const char* what;
    uint32_t word;
    const char* message;
};

// The cases use real encodings: 0xE0910002 is adds r0, r1, r2 and 0xE8BD8010 is pop {r4, pc}. The
// pop expects the same message as the plain load, since both write r15 from memory.
const RefusalCase kRefusals[] = {
    {"software interrupt", 0xEF000011, "coprocessor instruction or software interrupt"},
    {"flag-setting addition", 0xE0910002, "flag-setting ADD"},
    {"load into r15", 0xE59DF004, "load into r15"},
    {"pop into r15", 0xE8BD8010, "load into r15"},
    {"status register read", 0xE10F0000, "status-register transfer"},
    {"data processing into r15", 0xE1A0F000, "data processing that writes r15"},
    {"register-specified shift", 0xE1A00211, "register-specified shift"},
    {"increment-after store multiple", 0xE8A00006, "block transfer other than"},
    {"Thumb call", 0xFA000000, "unconditional-space instruction"},
    {"signed halfword load", 0xE1D000F0, "signed or doubleword"},
    {"long multiply", 0xE0810392, "long multiply or swap"},
};

// Adds no state of its own. It exists so that the table can be passed in as parameters.
class GeneratorRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Runs the generator on dir/bank.bank and dir/page.bin, writing into dir/out.
static int run_generator(const std::filesystem::path& dir, std::string* out) {
    // The single quotes keep a path that contains spaces in one argument. The command's output
    // goes to out and its status is returned, so callers can check both.
    return run_command(std::string("'") + SHARD_PYTHON + "' '" + SHARD_GEN + "' --desc '" +
                           (dir / "bank.bank").string() + "' --bytes '" +
                           (dir / "page.bin").string() + "' --rom-sha1 " + std::string(40, 'a') +
                           " --out '" + (dir / "out").string() + "'",
                       out);
}

static void write_page(const std::filesystem::path& dir, const std::vector<uint8_t>& page) {
    // The stream closes when the function returns, so the bytes are on disk before a caller starts
    // the generator.
    std::ofstream p(dir / "page.bin", std::ios::binary);
    p.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
}

TEST_P(GeneratorRefusal, NamesTheAddressAndKind) {
    namespace fs = std::filesystem;
    // The process number keeps test programs that run at the same time apart. Cases within one
    // process can share the name, because each removes the folder at its end.
    fs::path dir = fs::temp_directory_path() / ("shard_gen_refusal_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes this file before the generator reads it.
        std::ofstream d(dir / "bank.bank");
        // The function has two instructions from 0x02300100, which is offset 0x100 in the page.
        // The second one is therefore at 0x02300104, the address the message must give.
        d << "page 0x02300000\nfunction 0 0x02300100 2\n";
        std::vector<uint8_t> page(4096, 0);
        const uint32_t words[2] = {0xE1A00000, GetParam().word}; // mov r0, r0; then the refused one
        // Instructions are stored low byte first, so 0xE1A00000 becomes 00 00 A0 E1.
        for (int i = 0; i < 2; i++)
            for (int b = 0; b < 4; b++)
                page[0x100 + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
        write_page(dir, page);
    }
    std::string out;
    int status = run_generator(dir, &out);
    EXPECT_NE(status, 0);
    char where[64];
    // The text is 41 characters long and fits the buffer. The word is printed as eight upper-case
    // digits, and the generator's message must have the same form.
    std::snprintf(where, sizeof where, "cannot translate 0x%08X at 0x02300104", GetParam().word);
    EXPECT_NE(out.find(where), std::string::npos) << out;
    EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "out")) << "nothing is written after a refusal";
    // The checks above are not fatal, so the folder is removed after a failed check too.
    fs::remove_all(dir);
}

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// so "flag-setting addition" becomes flag_setting_addition and the texts in the table must stay
// distinct.
INSTANTIATE_TEST_SUITE_P(Kinds, GeneratorRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

struct DescriptionCase {
    const char* what;
    // The whole text of a description file. In the case with the byte 0xFF the literal is split
    // after the escape, because the zeros that follow would otherwise be read as more digits of
    // it.
    const char* description;
    const char* message;
};

// Page contents are the same harmless instruction throughout, so the fault lies in the
// description. In the first case two instructions from 0x02300FFC would end at 0x02301004, past
// the page end at 0x02301000. Messages that begin with a number between colons give the line of
// the description at fault.
const DescriptionCase kDescriptions[] = {
    {"function leaving the page", "page 0x02300000\nfunction 0 0x02300FFC 2\n",
     "overlaps another or leaves the page"},
    {"unaligned page", "page 0x02300100\nfunction 0 0x02300100 1\n", "is not a 4 KiB guest page"},
    {"number used twice", "page 0x02300000\nfunction 0 0x02300100 1\nfunction 0 0x02300200 1\n",
     "function number 0 is used twice"},
    {"call count differs", "page 0x02300000\nfunction 0 0x02300100 2\ncalls 1\n",
     "expected 1 direct calls, found 0"},
    {"no backward branch to mark", "page 0x02300000\nfunction 0 0x02300100 2\nslice backward 1\n",
     "expected 1 backward branches to mark, found 0"},
    {"unknown line", "page 0x02300000\nfunction 0 0x02300100 2\nfrobnicate\n",
     "unknown line: frobnicate"},
    {"slice inside an instruction", "page 0x02300000\nfunction 0 0x02300100 2\nslice 0x02300102\n",
     "slice 0x02300102 is not an instruction start"},
    {"slice outside the functions", "page 0x02300000\nfunction 0 0x02300100 2\nslice 0x02300200\n",
     "slice 0x02300200 is not an instruction of the bank"},
    {"slice at a non-branch", "page 0x02300000\nfunction 0 0x02300100 2\nslice 0x02300104\n",
     "slice 0x02300104 is not a branch"},
    {"page given twice", "page 0x02300000\npage 0x02301000\nfunction 0 0x02300100 1\n",
     ":2: page given twice"},
    {"calls given twice", "page 0x02300000\nfunction 0 0x02300100 1\ncalls 0\ncalls 0\n",
     ":4: calls given twice"},
    {"functions out of order",
     "page 0x02300000\nfunction 0 0x02300200 1\nfunction 1 0x02300100 1\n",
     "function 0x02300100 is listed after a higher one"},
    {"no page line", "function 0 0x02300100 1\n", "no page line"},
    {"no instructions", "page 0x02300000\nfunction 0 0x02300100 0\n",
     "function 0x02300100 has no instructions"},
    {"negative call count", "page 0x02300000\nfunction 0 0x02300100 1\ncalls -1\n",
     "call count is negative"},
    {"count that is not a number", "page 0x02300000\nfunction 0 0x02300100 two\n",
     "instruction count is not a number: two"},
    {"not UTF-8 text",
     "page 0x0230\xff"
     "0000\nfunction 0 0x02300100 1\n",
     "not UTF-8 text"},
};

// The plain tests further down use the same suite name. That works because the parameterized cases
// are registered under Descriptions/DescriptionRefusal, so the two kinds do not meet in one suite.
class DescriptionRefusal : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionRefusal, SaysWhatIsWrongAndWritesNothing) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("shard_gen_desc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the generator starts.
    std::ofstream(dir / "bank.bank") << GetParam().description;
    {
        // A page of zeros would hold other instructions. With a translatable one everywhere, and
        // no branch or call, the counts in the messages come out as 0.
        std::vector<uint8_t> page(4096, 0);
        for (size_t i = 0; i < page.size(); i += 4) { // mov r0, r0 throughout
            page[i + 3] = 0xE1;
            page[i + 2] = 0xA0;
        }
        write_page(dir, page);
    }
    std::string out;
    int status = run_generator(dir, &out);
    EXPECT_NE(status, 0);
    // rfind with position 0 tests whether the output starts with this text.
    EXPECT_EQ(out.rfind("shard_gen: ", 0), 0u) << "one shard_gen line, no traceback: " << out;
    EXPECT_EQ(out.find("Traceback"), std::string::npos) << out;
    EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "out"));
    fs::remove_all(dir);
}

// A real description with a slice line that names the middle of an instruction once ended
// in a Python traceback.
TEST(DescriptionRefusal, SliceInsideAnInstructionOfARealBank) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("shard_gen_real_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ifstream real(std::string(SHARD_BANKS_DIR) + "/nds_live_arm9_02110000.bank");
        std::ofstream d(dir / "bank.bank");
        // The line is added after the whole real description, which must end with a line break for
        // it to stand alone. 0x02110B72 is two bytes past a multiple of 4, so no ARM instruction
        // starts there.
        d << real.rdbuf() << "slice 0x02110B72\n";
    }
    // The bytes belong to the real description, so the added slice line is the one thing wrong
    // with the input.
    write_page(dir, read_file(std::string(SHARD_FIXTURE_PAGES) + "/nds_live_arm9_02110000.bin"));
    std::string out;
    EXPECT_NE(run_generator(dir, &out), 0);
    // The whole output is compared, so a second line or a different path in front of the message
    // would fail.
    EXPECT_EQ(out, "shard_gen: " + (dir / "bank.bank").string() +
                       ": slice 0x02110B72 is not an instruction start\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
    fs::remove_all(dir);
}

TEST(DescriptionRefusal, OutputFolderThatIsAFileIsLeftAlone) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("shard_gen_outfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // copy_file reports an error if the target exists, so the folder has to be free of an earlier
    // bank.bank.
    fs::copy_file(std::string(SHARD_BANKS_DIR) + "/nds_live_arm9_02110000.bank", dir / "bank.bank");
    write_page(dir, read_file(std::string(SHARD_FIXTURE_PAGES) + "/nds_live_arm9_02110000.bin"));
    // A plain file now stands where the generator would create its output folder. The description
    // and the page are valid, so the run gets as far as writing.
    std::ofstream(dir / "out") << "not a folder";
    std::string out;
    EXPECT_NE(run_generator(dir, &out), 0);
    // Just the start of the message is checked, because what follows depends on the folder and the
    // system's own error text.
    EXPECT_EQ(out.rfind("shard_gen: cannot write the units into ", 0), 0u) << out;
    std::ifstream kept(dir / "out");
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    // The content must be unchanged: a generator that replaced or emptied the file would destroy
    // something that belongs to the user.
    EXPECT_EQ(text, "not a folder");
    fs::remove_all(dir);
}

// The same naming rule as for the refused instructions: "not UTF-8 text" becomes not_UTF_8_text,
// and two descriptions must not turn into the same name.
INSTANTIATE_TEST_SUITE_P(Descriptions, DescriptionRefusal, ::testing::ValuesIn(kDescriptions),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
