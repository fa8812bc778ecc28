// The six fixture banks: bank record, dispatch rows, validation records, closure and link
// cells, as the runtime would read them after loading each bank.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>

#include "tests/shards/probe_fixture.h"

namespace {

// One row of expectations for a fixture bank. The numbers in functions go into symbol names and
// need not be consecutive; rows is the sum of the counts, and cells is the number of call targets
// with a link cell.
struct BankCase {
    const char* page;
    std::vector<BankDescription::Function> functions; // number, start, count
    uint32_t rows;
    uint32_t cells;
};

// Rows must equal the summed counts: for 02110000 that is 1 + 4 + 37 = 42. Its function numbers
// run 0, 1, 3, so a function's number and its position in the list can differ, and the tests below
// use one or the other on purpose.
const BankCase kBanks[] = {
    {"02046000", {{0, 0x02046C1C, 14}}, 14, 0},
    {"02049000", {{0, 0x02049160, 109}}, 109, 15},
    {"02102000", {{0, 0x02102D20, 27}}, 27, 1},
    {"02105000", {{0, 0x021056DC, 1}, {1, 0x021056F0, 6}}, 7, 1},
    {"02110000", {{0, 0x02110B14, 1}, {1, 0x02110B34, 4}, {3, 0x02110B70, 37}}, 42, 2},
    {"0213c000", {{0, 0x0213C15C, 11}}, 11, 0},
};

// The null test comes first because strlen needs a real string. Uppercase digits fail the match,
// so 0213C000 would be rejected where 0213c000 passes.
bool lower_hex(const char* s, size_t n) {
    return s && std::strlen(s) == n && std::regex_match(s, std::regex("[0-9a-f]+"));
}

class BankTables : public ::testing::TestWithParam<BankCase> {
protected:
    // The runtime is reset before the bank is loaded. A failed ASSERT in SetUp makes gtest skip
    // the test body, so the tests can use bank_ without checking it.
    void SetUp() override {
        trt_reset();
        bank_ = load_fixture(GetParam().page);
        ASSERT_TRUE(bank_);
    }
    // Stem shared by the bank's symbols; the page keeps the lowercase spelling of the table.
    std::string name() const { return std::string("nds_live_arm9_") + GetParam().page; }
    std::unique_ptr<LoadedBank> bank_;
};

TEST_P(BankTables, RecordCarriesVersionsTextsAndBoundAddresses) {
    LiveBankInfo* info = bank_->info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->record_version, 6u);
    EXPECT_EQ(info->codegen_version, 3u);
    EXPECT_EQ(bank_->codegen_version(), 3);
    EXPECT_STREQ(info->bank_name, name().c_str());
    EXPECT_TRUE(lower_hex(info->content_digest, 20)) << info->content_digest;
    EXPECT_TRUE(lower_hex(info->expected_rom_sha1, 40));
    EXPECT_STREQ(info->expected_rom_sha1, SHARD_ROM_SHA1);
    EXPECT_TRUE(lower_hex(bank_->generation_id(), 40)) << bank_->generation_id();
    EXPECT_EQ(info->const_a, 0u);
    EXPECT_EQ(info->const_b, 0u);
    EXPECT_EQ(info->const_c, 0xFFFF0000u);
    EXPECT_EQ(info->pad0, 0u);
    EXPECT_EQ(info->pad1, 0u);
    // Compared as an integer because the symbol map holds plain addresses; equality shows that the
    // record points at the bank's own table and not at a copy.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info->dispatch),
              bank_->symbols.at("g_dispatch_" + name()));
    EXPECT_EQ(info->dispatch_count, GetParam().rows);
    // The bound pointers must be the addresses of this process's globals, which shows that the
    // bank was linked against the test runtime.
    EXPECT_EQ(info->bound_cpu, &g_cpu);
    EXPECT_EQ(info->bound_main, &g_busf_main);
    EXPECT_EQ(info->bound_itcm, &g_busf_itcm);
    EXPECT_EQ(info->bound_cycles, &g_runtime_cycles);
}

TEST_P(BankTables, SecondCallReturnsTheSameUnchangedRecord) {
    LiveBankInfo* first = bank_->info();
    // The copy is taken before the second call, so a field rewritten by that call shows up in the
    // memcmp. Only the record itself is compared, not the arrays it points to.
    LiveBankInfo copy = *first;
    LiveBankInfo* second = bank_->info();
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(&copy, second, sizeof copy), 0);
}

TEST_P(BankTables, DispatchRowsSortedOnePerInstructionWithGapsBetweenFunctions) {
    const LiveBankInfo* info = bank_->info();
    const auto& fns = GetParam().functions;
    ASSERT_EQ(info->dispatch_count, GetParam().rows);
    // Runs on across functions: it is the index of the next unread row, so at the top of each pass
    // it stands on the first row of function f.
    uint32_t row = 0;
    for (size_t f = 0; f < fns.size(); f++) {
        const LiveDispatchEntry& first = info->dispatch[row];
        std::string vname = "g_validation_" + name() + "__" + std::to_string(fns[f].number);
        ASSERT_TRUE(bank_->symbols.count(vname)) << vname;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first.validation), bank_->symbols.at(vname));
        char fname[96];
        // The address is in uppercase hex while the page in the stem is lowercase, as in
        // nds_live_arm9_0213c000_afunc_0213C15C.
        std::snprintf(fname, sizeof fname, "%s_afunc_%08X", name().c_str(), fns[f].start);
        ASSERT_TRUE(bank_->symbols.count(fname)) << fname;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first.host), bank_->symbols.at(fname));
        for (uint32_t k = 0; k < fns[f].count; k++, row++) {
            const LiveDispatchEntry& e = info->dispatch[row];
            // Rows step by one ARM instruction of 4 bytes: the six rows from 0x021056F0 end at
            // 0x02105704.
            EXPECT_EQ(e.guest_address, fns[f].start + 4 * k);
            EXPECT_EQ(e.zero, 0u);
            EXPECT_EQ(e.host, first.host) << "row " << row;
            EXPECT_EQ(e.validation, first.validation) << "row " << row;
        }
        if (f + 1 < fns.size()) {
            // Strictly greater, so adjacent functions fail. In 02105000 the first function ends at
            // 0x021056E0 and the next starts at 0x021056F0.
            EXPECT_GT(fns[f + 1].start, fns[f].start + 4 * fns[f].count) << "no gap after function";
            // The inner loop has already moved row to the next function's first entry, and the
            // enclosing condition keeps that index inside the table.
            EXPECT_NE(info->dispatch[row].host, first.host);
        }
    }
    // Strict order over the whole table rules out duplicate addresses as well as unsorted ones.
    for (uint32_t i = 1; i < info->dispatch_count; i++)
        EXPECT_LT(info->dispatch[i - 1].guest_address, info->dispatch[i].guest_address);
}

TEST_P(BankTables, ValidationRecordsAndClosureHoldTheGuestBytes) {
    const LiveBankInfo* info = bank_->info();
    const auto& fns = GetParam().functions;
    const auto& page = bank_->ref.bytes;
    const LiveCodeRange* closure = nullptr;
    uint32_t row = 0;
    for (size_t f = 0; f < fns.size(); f++) {
        // Read before row is advanced, so this is the record of the function's first row.
        const LiveValidation* v = info->dispatch[row].validation;
        row += fns[f].count;
        EXPECT_EQ(v->start, fns[f].start);
        EXPECT_EQ(v->length, 4 * fns[f].count);
        // Offset of the function in the page image: 0x02110B70 in page 0x02110000 gives 0xB70.
        uint32_t off = fns[f].start - bank_->ref.page;
        EXPECT_EQ(std::memcmp(v->bytes, page.data() + off, v->length), 0);
        // The closure spans the functions of the whole bank, so even a one-instruction function's
        // record lists its siblings.
        EXPECT_EQ(v->closure_count, fns.size());
        if (!closure) closure = v->closure;
        EXPECT_EQ(v->closure, closure) << "every record shares one closure";
        // The trailing underscore belongs to the symbol name.
        std::string closure_name = "g_validation_closure_" + name() + "_";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(v->closure), bank_->symbols.at(closure_name));
    }
    ASSERT_NE(closure, nullptr);
    for (size_t i = 0; i < fns.size(); i++) {
        EXPECT_EQ(closure[i].start, fns[i].start);
        EXPECT_EQ(closure[i].length, 4 * fns[i].count);
        uint32_t off = fns[i].start - bank_->ref.page;
        EXPECT_EQ(std::memcmp(closure[i].bytes, page.data() + off, closure[i].length), 0);
        // Here the suffix is the position in the closure, not the function number: function 3 of
        // 02110000 is the third entry, so its symbol ends in __2_bytes.
        std::string bytes_name =
            "g_validation_closure_" + name() + "__" + std::to_string(i) + "_bytes";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(closure[i].bytes), bank_->symbols.at(bytes_name));
    }
}

TEST_P(BankTables, LinkCellsHoldTheirTargetsInWordThree) {
    EXPECT_EQ(bank_->ref.cells.size(), GetParam().cells);
    std::set<uint32_t> targets;
    for (const auto& [site, cell] : bank_->ref.cells) {
        uint32_t off = site - bank_->ref.page;
        const auto& b = bank_->ref.bytes;
        // Little-endian assembly. The top byte is widened to unsigned first so that shifting it by
        // 24 cannot reach the sign bit of an int.
        uint32_t w =
            b[off] | b[off + 1] << 8 | b[off + 2] << 16 | static_cast<uint32_t>(b[off + 3]) << 24;
        ASSERT_EQ((w >> 24) & 0x0F, 0x0Bu) << "cell at a site that is not a BL";
        // Shifting left by 8 drops the condition and opcode, and the arithmetic shift right by 6
        // sign-extends the 24-bit field and multiplies it by 4. A field of 0xFFFFFE gives -8,
        // which cancels the + 8 and targets the site itself.
        uint32_t target = site + 8 + static_cast<uint32_t>(static_cast<int32_t>(w << 8) >> 6);
        for (int i = 0; i < 8; i++) EXPECT_EQ(cell->word[i], i == 3 ? target : 0u) << "word " << i;
        targets.insert(target);
    }
    // The set merges equal targets, so a matching size means that no two cells lead to the same
    // address.
    EXPECT_EQ(targets.size(), GetParam().cells) << "each cell has its own target";
}

// The page becomes part of the test name, which must be unique and may hold only letters, digits
// and underscores here.
INSTANTIATE_TEST_SUITE_P(SixPages, BankTables, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string("bank_") + info.param.page; });

TEST(BankTablesAcrossBanks, GenerationIdsAndContentDigestsDifferPerBank) {
    std::set<std::string> ids, digests, rom;
    for (const BankCase& c : kBanks) {
        auto bank = load_fixture(c.page);
        ASSERT_TRUE(bank);
        // The sets hold std::string copies because the bank is released at the end of each pass.
        ids.insert(bank->generation_id());
        digests.insert(bank->info()->content_digest);
        rom.insert(bank->info()->expected_rom_sha1);
    }
    EXPECT_EQ(ids.size(), std::size(kBanks));
    EXPECT_EQ(digests.size(), std::size(kBanks));
    // One entry after six inserts: the banks agree on the ROM digest while their own ids differ.
    EXPECT_EQ(rom.size(), 1u);
}

} // namespace
