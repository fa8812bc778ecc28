// ref_*: a plain interpreter of the guest instruction subset the banks translate, with the
// same per-instruction sequence and cycle model, written apart from the generator so that
// each checks the other. It works on the test runtime's globals and calls its imports in the
// order translated code must. An instruction it does not know throws std::runtime_error.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shards/live_bank.h"

struct RefFunction {
    uint32_t start = 0;
    uint32_t count = 0;
};

struct RefBank {
    uint32_t page = 0;
    std::vector<RefFunction> functions;
    std::set<uint32_t> slices;               // marked back-edges
    std::map<uint32_t, LiveLinkCell*> cells; // call site -> the loaded bank's cell
    std::vector<uint8_t> bytes;              // the page's guest bytes
};

// Behaves as a call of the bank's translated function number fn with g_cpu r15 as set.
void ref_call(const RefBank& bank, size_t fn);

// Marks every backward branch inside its function, as the generator's "slice backward" does.
void ref_mark_backward_slices(RefBank& bank);
