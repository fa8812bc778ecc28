// Loading a built code bank into the test runtime, with what the tests need to look inside
// it: its three exports, where it was loaded, its internal symbols (from nm) and the
// description and guest bytes it was generated from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/shards/ref_interp.h"

struct BankDescription {
    uint32_t page = 0;
    struct Function {
        uint32_t number, start, count;
    };
    std::vector<Function> functions;
    std::vector<uint32_t> slices;
    int backward_slices = -1;
};

struct LoadedBank {
    std::string path;
    void* handle = nullptr;
    LiveBankInfoFn info = nullptr;
    LiveCodegenVersionFn codegen_version = nullptr;
    LiveGenerationIdFn generation_id = nullptr;
    uintptr_t base = 0;                       // load address of the library
    std::map<std::string, uintptr_t> symbols; // every symbol nm lists, as loaded addresses
    RefBank ref;                              // description, bytes and link cells
    ~LoadedBank();
};

bool read_description(const std::string& path, BankDescription* out, std::string* error);
std::vector<uint8_t> read_file(const std::string& path);

// Loads the bank at so_path (RTLD_NOW) and fills everything; null with *error on failure.
std::unique_ptr<LoadedBank> load_bank(const std::string& so_path, const std::string& desc_path,
                                      const std::string& page_path, std::string* error);

// Runs a command through the shell; returns its exit status and puts its output in *out.
int run_command(const std::string& command, std::string* out);

// The function of the bank whose dispatch rows include pc; -1 if none.
int function_at(const LoadedBank& bank, uint32_t pc);

// Calls the host function the dispatch row for pc names (the row must exist).
void enter_bank(const LoadedBank& bank, uint32_t pc);
