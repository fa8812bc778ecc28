/*
 * Turns a built shared library, its text description and its page image into one LoadedBank that
 * tests can inspect and run. load_bank drives the other helpers in a fixed order: it parses the
 * description, opens the library, resolves the exports, takes the load address from one of them,
 * and then adds that address to the values nm prints. The reference side is filled last from the
 * description and the page bytes. A failed step returns null, and dropping the partly filled
 * object closes the library if it was opened.
 */
#include "tests/shards/bank_loader.h"

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

LoadedBank::~LoadedBank() {
    if (handle) dlclose(handle);
}

// A file that cannot be opened gives an empty vector, which load_bank turns into an error through
// its size check.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
}

bool read_description(const std::string& path, BankDescription* out, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        *error = "cannot read " + path;
        return false;
    }
    BankDescription d;
    std::string line;
    while (std::getline(f, line)) {
        // Without a '#', find gives npos and substr keeps the whole line; a line that is all
        // comment becomes empty and is skipped below.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        if (key == "page") {
            std::string v;
            words >> v;
            // Base 0 lets the prefix choose the radix, so "0x10" and "16" give the same page.
            d.page = static_cast<uint32_t>(std::stoul(v, nullptr, 0));
        } else if (key == "function") {
            std::string n, s, c;
            words >> n >> s >> c;
            d.functions.push_back({static_cast<uint32_t>(std::stoul(n, nullptr, 0)),
                                   static_cast<uint32_t>(std::stoul(s, nullptr, 0)),
                                   static_cast<uint32_t>(std::stoul(c, nullptr, 0))});
        } else if (key == "slice") {
            std::string v, count;
            words >> v;
            // "slice backward 3" sets the count, while "slice 0x02300010" adds an address.
            if (v == "backward") {
                words >> count;
                d.backward_slices = std::stoi(count);
            } else {
                d.slices.push_back(static_cast<uint32_t>(std::stoul(v, nullptr, 0)));
            }
        }
    }
    *out = d;
    return true;
}

int run_command(const std::string& command, std::string* out) {
    out->clear();
    // Standard error is folded in so that load_bank can quote what nm complained about.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<LoadedBank> load_bank(const std::string& so_path, const std::string& desc_path,
                                      const std::string& page_path, std::string* error) {
    auto bank = std::make_unique<LoadedBank>();
    bank->path = so_path;
    BankDescription desc;
    if (!read_description(desc_path, &desc, error)) return nullptr;
    // RTLD_LOCAL keeps this bank's names from resolving symbols in libraries loaded later, which
    // matters when several banks export the same three names.
    bank->handle = dlopen(so_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bank->handle) {
        *error = dlerror();
        return nullptr;
    }
    bank->info = reinterpret_cast<LiveBankInfoFn>(dlsym(bank->handle, "nds_live_bank_info"));
    bank->codegen_version =
        reinterpret_cast<LiveCodegenVersionFn>(dlsym(bank->handle, "nds_live_codegen_version"));
    bank->generation_id =
        reinterpret_cast<LiveGenerationIdFn>(dlsym(bank->handle, "nds_live_generation_id"));
    Dl_info where{};
    if (!bank->info || !bank->codegen_version || !bank->generation_id ||
        !dladdr(reinterpret_cast<void*>(bank->info), &where)) {
        *error = "bank lacks an export: " + so_path;
        return nullptr;
    }
    bank->base = reinterpret_cast<uintptr_t>(where.dli_fbase);
    std::string listing;
    if (run_command("nm '" + so_path + "'", &listing) != 0) {
        *error = "nm failed: " + listing;
        return nullptr;
    }
    // Undefined symbols have no address column in nm's output, so they fail this match and stay
    // out of the map.
    static const std::regex row(R"(^([0-9a-f]+) [A-Za-z] (\S+)$)");
    // The eight digits are the key of the link cell: "_lnk_02300010_c.5" is stored under
    // 0x02300010.
    static const std::regex cell(R"(^_lnk_([0-9A-F]{8})_c(\.\d+)?$)");
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m, c;
        if (!std::regex_match(line, m, row)) continue;
        uintptr_t at = bank->base + static_cast<uintptr_t>(std::stoull(m[1], nullptr, 16));
        std::string name = m[2];
        bank->symbols[name] = at;
        if (std::regex_match(name, c, cell))
            bank->ref.cells[static_cast<uint32_t>(std::stoul(c[1], nullptr, 16))] =
                reinterpret_cast<LiveLinkCell*>(at);
    }
    bank->ref.page = desc.page;
    for (const auto& f : desc.functions) bank->ref.functions.push_back({f.start, f.count});
    bank->ref.slices.insert(desc.slices.begin(), desc.slices.end());
    bank->ref.bytes = read_file(page_path);
    if (bank->ref.bytes.size() != LIVE_PAGE_SIZE) {
        *error = "page image is not 4096 bytes: " + page_path;
        return nullptr;
    }
    // Any count from 0 up triggers the marking; -1 means the description had no such line. It runs
    // once functions, slices and bytes are all in ref.
    if (desc.backward_slices >= 0) ref_mark_backward_slices(bank->ref);
    return bank;
}

int function_at(const LoadedBank& bank, uint32_t pc) {
    const auto& fns = bank.ref.functions;
    // count is in 4-byte instructions: start 0x02300000 with count 3 accepts ...00, ...04 and
    // ...08, and refuses ...0C and any unaligned pc.
    for (size_t i = 0; i < fns.size(); i++)
        if (pc >= fns[i].start && pc < fns[i].start + 4 * fns[i].count && !(pc & 3))
            return static_cast<int>(i);
    return -1;
}

void enter_bank(const LoadedBank& bank, uint32_t pc) {
    const LiveBankInfo* info = bank.info();
    for (uint32_t i = 0; i < info->dispatch_count; i++)
        if (info->dispatch[i].guest_address == pc) {
            // The guest pc is set before the jump, so the host function starts with r[15] matching
            // its own address.
            g_cpu.r[15] = pc;
            info->dispatch[i].host();
            return;
        }
}
