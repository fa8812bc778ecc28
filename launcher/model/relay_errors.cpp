// The netplay table's match-start refusal codes, as texts a player can act on.
#include <cstring>

#include "launcher/model/model.h"

// The code is compared exactly, letter case included, with four known refusal codes, and the first
// match returns its text. A null, empty or unrecognised code gives null, so a caller must be ready
// for no text. The results are string literals: they last for the whole run and must not be freed.
const char* launcher_model_relay_error_text(const char* code, bool flag) {
    if (!code || !*code) return nullptr;
    if (std::strcmp(code, "ice_not_connected") == 0)
        return "Couldn't start: not every player has a connection to the host yet. Wait for each "
               "seat to show connected, remove anyone stuck, and press Play again. Spectators "
               "can't join a match carried by the host.";
    if (std::strcmp(code, "host_relay_unproven") == 0)
        return "Couldn't start through the host: a guest hasn't proven it can reach you. Wait for "
               "every seat to show connected, then press Play again.";
    if (std::strcmp(code, "host_relay_spectators") == 0)
        return "A match carried by the host can't include spectators. Remove them and press Play "
               "again.";
    // The flag matters for this code alone. True blames a guest that has no connection yet; false
    // blames an unreachable port or a missing public endpoint.
    if (std::strcmp(code, "relay_unavailable") == 0)
        return flag ? "Couldn't start through the host. A guest has no connection to you yet. "
                      "Wait for each seat to show connected and remove any spectators."
                    : "Couldn't start through the host. A guest can't reach your port, or no "
                      "public endpoint was found. Check port forwarding/UPnP and remove any "
                      "spectators.";
    return nullptr;
}
