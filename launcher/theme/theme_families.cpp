// The built-in theme of each console family and the choice of a family by console key.
#include <cstring>

#include "launcher/theme/theme.h"

namespace {

// Each value is the row of kPalettes that holds the family's colours, so the two must keep the
// same order. kFamilyCount stays last because it sizes the table. A family added here without its
// own row there would get zeros: every colour black and fully transparent.
enum Family {
    kDefault,
    kGamecube,
    kSaturn,
    kVb,
    kPsp,
    kPs2,
    kCdi,
    kDreamcast,
    kPs,
    kGba,
    kGbc,
    kGb,
    kGe,
    kNds,
    kN64,
    kNes,
    kFamilyCount
};

// The palette without good and warn, which every family shares, in this order: background,
// background2, panel, panel_hovered, control, control_hovered, border, accent, accent_dim,
// accent_text, accent2, text, text_muted, focus_ring.
struct FamilyPalette {
    // Entries 0 to 12 have the same positions as in the overrides mask, but focus_ring is entry 13
    // here and bit 15 there, because good and warn take 13 and 14. An index into this array is
    // therefore not a mask bit.
    VezColor c[14];
};

// Panels are opaque except in four rows: gamecube (alpha 0.74), psp (0.72), ps2 (0.94) and
// dreamcast (0.91). Those are the same four families to which family_theme gives a background_kind
// other than 0, so changing one side calls for a look at the other.
const FamilyPalette kPalettes[kFamilyCount] = {
    // default
    {{
        {0.039f, 0.051f, 0.086f, 1.0f},
        {0.071f, 0.09f, 0.145f, 1.0f},
        {0.078f, 0.102f, 0.157f, 1.0f},
        {0.125f, 0.165f, 0.243f, 1.0f},
        {0.106f, 0.137f, 0.208f, 1.0f},
        {0.145f, 0.188f, 0.278f, 1.0f},
        {0.169f, 0.208f, 0.314f, 1.0f},
        {0.604f, 0.361f, 1.0f, 1.0f},
        {0.431f, 0.247f, 0.812f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.604f, 0.361f, 1.0f, 1.0f},
        {0.925f, 0.933f, 0.965f, 1.0f},
        {0.529f, 0.565f, 0.659f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // gamecube
    {{
        {0.039f, 0.028f, 0.083f, 1.0f},
        {0.111f, 0.071f, 0.205f, 1.0f},
        {0.074f, 0.057f, 0.13f, 0.74f},
        {0.137f, 0.103f, 0.23f, 0.94f},
        {0.145f, 0.105f, 0.244f, 0.92f},
        {0.222f, 0.163f, 0.342f, 0.95f},
        {0.56f, 0.46f, 0.78f, 0.31f},
        {0.71f, 0.63f, 1.0f, 1.0f},
        {0.42f, 0.33f, 0.75f, 1.0f},
        {0.07f, 0.04f, 0.14f, 1.0f},
        {0.47f, 0.77f, 0.85f, 1.0f},
        {0.925f, 0.933f, 0.965f, 1.0f},
        {0.529f, 0.565f, 0.659f, 1.0f},
        {0.71f, 0.63f, 1.0f, 1.0f},
    }},
    // saturn
    {{
        {0.031f, 0.051f, 0.106f, 1.0f},
        {0.077f, 0.111f, 0.218f, 1.0f},
        {0.068f, 0.092f, 0.166f, 1.0f},
        {0.116f, 0.151f, 0.254f, 1.0f},
        {0.095f, 0.126f, 0.208f, 1.0f},
        {0.145f, 0.191f, 0.306f, 1.0f},
        {0.202f, 0.262f, 0.407f, 1.0f},
        {0.396f, 0.702f, 1.0f, 1.0f},
        {0.22f, 0.482f, 0.871f, 1.0f},
        {0.02f, 0.07f, 0.145f, 1.0f},
        {0.745f, 0.663f, 1.0f, 1.0f},
        {0.925f, 0.949f, 0.984f, 1.0f},
        {0.612f, 0.67f, 0.788f, 1.0f},
        {0.745f, 0.663f, 1.0f, 1.0f},
    }},
    // vb
    {{
        {0.025f, 0.02f, 0.024f, 1.0f},
        {0.075f, 0.027f, 0.035f, 1.0f},
        {0.08f, 0.067f, 0.075f, 1.0f},
        {0.145f, 0.098f, 0.11f, 1.0f},
        {0.137f, 0.11f, 0.122f, 1.0f},
        {0.204f, 0.137f, 0.153f, 1.0f},
        {0.29f, 0.153f, 0.173f, 1.0f},
        {0.918f, 0.114f, 0.153f, 1.0f},
        {0.584f, 0.059f, 0.086f, 1.0f},
        {1.0f, 0.965f, 0.969f, 1.0f},
        {1.0f, 0.267f, 0.294f, 1.0f},
        {0.957f, 0.929f, 0.937f, 1.0f},
        {0.663f, 0.588f, 0.608f, 1.0f},
        {1.0f, 0.443f, 0.471f, 1.0f},
    }},
    // psp
    {{
        {0.025f, 0.045f, 0.085f, 1.0f},
        {0.11f, 0.2f, 0.3f, 1.0f},
        {0.12f, 0.19f, 0.27f, 0.72f},
        {0.19f, 0.28f, 0.37f, 0.85f},
        {0.2f, 0.28f, 0.36f, 0.82f},
        {0.27f, 0.37f, 0.46f, 0.95f},
        {0.65f, 0.82f, 0.95f, 0.28f},
        {0.72f, 0.9f, 1.0f, 1.0f},
        {0.32f, 0.6f, 0.77f, 1.0f},
        {0.035f, 0.08f, 0.12f, 1.0f},
        {0.72f, 0.9f, 1.0f, 1.0f},
        {0.925f, 0.933f, 0.965f, 1.0f},
        {0.529f, 0.565f, 0.659f, 1.0f},
        {0.65f, 0.92f, 1.0f, 1.0f},
    }},
    // ps2
    {{
        {0.012f, 0.028f, 0.075f, 1.0f},
        {0.025f, 0.09f, 0.21f, 1.0f},
        {0.025f, 0.055f, 0.115f, 0.94f},
        {0.04f, 0.09f, 0.18f, 0.97f},
        {0.055f, 0.105f, 0.19f, 1.0f},
        {0.08f, 0.16f, 0.29f, 1.0f},
        {0.16f, 0.3f, 0.49f, 0.72f},
        {0.26f, 0.58f, 1.0f, 1.0f},
        {0.12f, 0.32f, 0.7f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.18f, 0.49f, 1.0f, 1.0f},
        {0.94f, 0.96f, 1.0f, 1.0f},
        {0.66f, 0.76f, 0.9f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // cdi
    {{
        {0.025f, 0.043f, 0.059f, 1.0f},
        {0.043f, 0.086f, 0.106f, 1.0f},
        {0.055f, 0.098f, 0.122f, 1.0f},
        {0.075f, 0.149f, 0.176f, 1.0f},
        {0.075f, 0.133f, 0.157f, 1.0f},
        {0.102f, 0.192f, 0.22f, 1.0f},
        {0.153f, 0.267f, 0.298f, 1.0f},
        {0.29f, 0.855f, 0.784f, 1.0f},
        {0.161f, 0.647f, 0.592f, 1.0f},
        {0.02f, 0.082f, 0.086f, 1.0f},
        {0.941f, 0.757f, 0.388f, 1.0f},
        {0.937f, 0.957f, 0.949f, 1.0f},
        {0.58f, 0.694f, 0.706f, 1.0f},
        {0.941f, 0.757f, 0.388f, 1.0f},
    }},
    // dreamcast
    {{
        {0.055f, 0.064f, 0.08f, 1.0f},
        {0.145f, 0.155f, 0.18f, 1.0f},
        {0.115f, 0.13f, 0.155f, 0.91f},
        {0.19f, 0.21f, 0.245f, 0.96f},
        {0.195f, 0.215f, 0.25f, 0.95f},
        {0.265f, 0.285f, 0.325f, 1.0f},
        {0.52f, 0.555f, 0.61f, 0.43f},
        {1.0f, 0.365f, 0.145f, 1.0f},
        {0.9f, 0.29f, 0.08f, 1.0f},
        {0.075f, 0.025f, 0.015f, 1.0f},
        {1.0f, 0.69f, 0.48f, 1.0f},
        {0.96f, 0.965f, 0.98f, 1.0f},
        {0.68f, 0.72f, 0.785f, 1.0f},
        {0.5f, 0.8f, 1.0f, 1.0f},
    }},
    // ps
    {{
        {0.039f, 0.047f, 0.078f, 1.0f},
        {0.063f, 0.078f, 0.122f, 1.0f},
        {0.071f, 0.094f, 0.149f, 1.0f},
        {0.11f, 0.153f, 0.251f, 1.0f},
        {0.086f, 0.114f, 0.18f, 1.0f},
        {0.129f, 0.176f, 0.271f, 1.0f},
        {0.157f, 0.196f, 0.282f, 1.0f},
        {0.18f, 0.49f, 1.0f, 1.0f},
        {0.102f, 0.353f, 0.839f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.18f, 0.49f, 1.0f, 1.0f},
        {0.91f, 0.925f, 0.961f, 1.0f},
        {0.494f, 0.541f, 0.639f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // gba
    {{
        {0.047f, 0.043f, 0.09f, 1.0f},
        {0.082f, 0.075f, 0.145f, 1.0f},
        {0.094f, 0.086f, 0.165f, 1.0f},
        {0.145f, 0.133f, 0.247f, 1.0f},
        {0.118f, 0.11f, 0.2f, 1.0f},
        {0.161f, 0.149f, 0.271f, 1.0f},
        {0.204f, 0.188f, 0.325f, 1.0f},
        {0.463f, 0.427f, 0.945f, 1.0f},
        {0.325f, 0.29f, 0.741f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.463f, 0.427f, 0.945f, 1.0f},
        {0.922f, 0.918f, 0.957f, 1.0f},
        {0.525f, 0.51f, 0.647f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // gbc
    {{
        {0.055f, 0.039f, 0.063f, 1.0f},
        {0.09f, 0.063f, 0.102f, 1.0f},
        {0.102f, 0.071f, 0.114f, 1.0f},
        {0.157f, 0.106f, 0.176f, 1.0f},
        {0.129f, 0.09f, 0.145f, 1.0f},
        {0.18f, 0.125f, 0.204f, 1.0f},
        {0.235f, 0.161f, 0.263f, 1.0f},
        {0.859f, 0.239f, 0.616f, 1.0f},
        {0.643f, 0.157f, 0.451f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.604f, 0.361f, 1.0f, 1.0f},
        {0.937f, 0.918f, 0.945f, 1.0f},
        {0.596f, 0.541f, 0.62f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // gb
    {{
        {0.043f, 0.055f, 0.031f, 1.0f},
        {0.071f, 0.09f, 0.051f, 1.0f},
        {0.082f, 0.102f, 0.059f, 1.0f},
        {0.122f, 0.153f, 0.086f, 1.0f},
        {0.098f, 0.125f, 0.071f, 1.0f},
        {0.141f, 0.176f, 0.098f, 1.0f},
        {0.18f, 0.22f, 0.125f, 1.0f},
        {0.545f, 0.675f, 0.059f, 1.0f},
        {0.376f, 0.51f, 0.098f, 1.0f},
        {0.043f, 0.055f, 0.031f, 1.0f},
        {0.604f, 0.361f, 1.0f, 1.0f},
        {0.914f, 0.929f, 0.878f, 1.0f},
        {0.545f, 0.573f, 0.475f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // ge
    {{
        {0.035f, 0.047f, 0.075f, 1.0f},
        {0.059f, 0.082f, 0.129f, 1.0f},
        {0.067f, 0.094f, 0.149f, 1.0f},
        {0.106f, 0.153f, 0.235f, 1.0f},
        {0.082f, 0.114f, 0.176f, 1.0f},
        {0.122f, 0.173f, 0.263f, 1.0f},
        {0.149f, 0.204f, 0.298f, 1.0f},
        {0.09f, 0.635f, 0.902f, 1.0f},
        {0.055f, 0.451f, 0.702f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.09f, 0.635f, 0.902f, 1.0f},
        {0.914f, 0.929f, 0.961f, 1.0f},
        {0.498f, 0.545f, 0.643f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // nds
    {{
        {0.035f, 0.043f, 0.055f, 1.0f},
        {0.059f, 0.071f, 0.086f, 1.0f},
        {0.075f, 0.086f, 0.102f, 1.0f},
        {0.114f, 0.133f, 0.157f, 1.0f},
        {0.094f, 0.11f, 0.129f, 1.0f},
        {0.133f, 0.165f, 0.192f, 1.0f},
        {0.204f, 0.235f, 0.267f, 1.0f},
        {0.078f, 0.788f, 0.886f, 1.0f},
        {0.047f, 0.553f, 0.667f, 1.0f},
        {0.02f, 0.043f, 0.055f, 1.0f},
        {0.329f, 0.573f, 0.929f, 1.0f},
        {0.925f, 0.941f, 0.957f, 1.0f},
        {0.557f, 0.596f, 0.639f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // n64
    {{
        {0.075f, 0.078f, 0.086f, 1.0f},
        {0.106f, 0.11f, 0.122f, 1.0f},
        {0.098f, 0.102f, 0.114f, 1.0f},
        {0.145f, 0.153f, 0.169f, 1.0f},
        {0.125f, 0.129f, 0.145f, 1.0f},
        {0.176f, 0.184f, 0.204f, 1.0f},
        {0.204f, 0.212f, 0.235f, 1.0f},
        {0.878f, 0.227f, 0.184f, 1.0f},
        {0.686f, 0.145f, 0.114f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.204f, 0.451f, 0.878f, 1.0f},
        {0.929f, 0.933f, 0.945f, 1.0f},
        {0.541f, 0.557f, 0.596f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
    // nes
    {{
        {0.051f, 0.055f, 0.063f, 1.0f},
        {0.086f, 0.094f, 0.106f, 1.0f},
        {0.098f, 0.106f, 0.118f, 1.0f},
        {0.149f, 0.161f, 0.18f, 1.0f},
        {0.125f, 0.137f, 0.153f, 1.0f},
        {0.173f, 0.188f, 0.212f, 1.0f},
        {0.2f, 0.216f, 0.239f, 1.0f},
        {0.898f, 0.196f, 0.153f, 1.0f},
        {0.659f, 0.118f, 0.09f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.898f, 0.196f, 0.153f, 1.0f},
        {0.925f, 0.925f, 0.933f, 1.0f},
        {0.541f, 0.557f, 0.588f, 1.0f},
        {0.22f, 0.882f, 0.902f, 1.0f},
    }},
};

// Shared by the families but still open to recolouring: good is bit 13 and warn is bit 14 of an
// overrides mask.
constexpr VezColor kGood = {0.275f, 0.89f, 0.608f, 1.0f};
constexpr VezColor kWarn = {0.961f, 0.698f, 0.235f, 1.0f};
// Black at 18 percent alpha; blended over a channel of 1.0 it leaves 0.82. It is not a palette
// colour, so no override reaches it.
constexpr VezColor kScanline = {0.0f, 0.0f, 0.0f, 0.18f};

// Changes ASCII letters only and ignores the locale: 'P' is 80, and 80 - 65 + 97 gives 112, which
// is 'p'. Other bytes come back as they are.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `key` begins with `prefix` (lower case), ignoring the letter case of the key.
bool starts_with_nocase(const char* key, const char* prefix) {
    // Only the key is lowered, so a capital letter in the prefix could never match. With prefix
    // "ps", the key "PSX" matches after two steps, while "p" fails when its terminator is compared
    // with 's'.
    for (; *prefix; ++key, ++prefix)
        if (lower(*key) != *prefix) return false; // also stops at the key's terminator
    return true;
}

// The prefix match comes first because it proves the key has at least as many characters as the
// word, which keeps the index within the key or on its terminator. "PSP" equals "psp"; "psp2"
// passes the prefix test and then fails on the '2'.
bool equals_nocase(const char* key, const char* word) {
    return starts_with_nocase(key, word) && key[std::strlen(word)] == '\0';
}

// The first match wins, so the order of the tests is part of the result: whole names stand ahead
// of the shorter prefixes that would also take them. The strcmp tests need the exact letter case;
// the nocase helpers do not.
Family family_of(const char* key) {
    // Must come first, since strcmp and the helpers below read through the pointer.
    if (!key) return kDefault;
    if (std::strcmp(key, "gamecube") == 0) return kGamecube;
    if (std::strcmp(key, "saturn") == 0) return kSaturn;
    if (equals_nocase(key, "vb")) return kVb;
    if (equals_nocase(key, "psp")) return kPsp;
    if (std::strcmp(key, "ps2") == 0) return kPs2;
    if (equals_nocase(key, "cdi")) return kCdi;
    if (std::strcmp(key, "dreamcast") == 0 || std::strcmp(key, "DREAMCAST") == 0 ||
        std::strcmp(key, "dc") == 0)
        return kDreamcast;
    // Takes whatever else begins with "ps", such as "ps1" or "psx". The psp and ps2 tests have to
    // stay above it, or both keys would end here as kPs.
    if (starts_with_nocase(key, "ps")) return kPs;
    if (starts_with_nocase(key, "gb")) {
        // The prefix has matched two characters, so key[2] is at worst the terminator. "gba" gives
        // kGba and "GBC" gives kGbc; plain "gb", or any other third character, falls through to
        // kGb.
        if (lower(key[2]) == 'a') return kGba;
        if (lower(key[2]) == 'c') return kGbc;
        return kGb;
    }
    // Cannot take "gamecube", whose second letter differs, so its place relative to that test does
    // not matter.
    if (starts_with_nocase(key, "ge")) return kGe;
    if (starts_with_nocase(key, "nds")) return kNds;
    // The && chain stops at the first mismatch, so a short key is never read past its terminator.
    // Characters after "n64" are ignored, as with the prefix tests. The nds, n64 and nes tests
    // differ in their second character and could stand in any order.
    if ((key[0] == 'n' || key[0] == 'N') && key[1] == '6' && key[2] == '4') return kN64;
    // Matches at the start of the key only: "snes" begins with 's', fails here and gets the
    // default family.
    if (starts_with_nocase(key, "nes")) return kNes;
    // An empty key also arrives here, because it fails every test above.
    return kDefault;
}

// Builds a complete theme without overrides. Colours come from the family's row and the shared
// constants; of the remaining fields, only rounding_panel, background_kind and scanlines depend on
// the family.
LauncherTheme family_theme(Family f) {
    // Requires f to be below kFamilyCount; family_of returns only values that have a row.
    const VezColor* p = kPalettes[f].c;
    // Starts from zeros, so a field added to LauncherTheme but not set below reads as 0 in every
    // family rather than holding an undefined value.
    LauncherTheme t{};
    t.background = p[0];
    t.background2 = p[1];
    t.panel = p[2];
    t.panel_hovered = p[3];
    t.control = p[4];
    t.control_hovered = p[5];
    t.border = p[6];
    t.accent = p[7];
    t.accent_dim = p[8];
    t.accent_text = p[9];
    t.accent2 = p[10];
    t.text = p[11];
    t.text_muted = p[12];
    // These two do not come from the row, which is why the row index moves from 12 for text_muted
    // straight to 13 for focus_ring.
    t.good = kGood;
    t.warn = kWarn;
    t.focus_ring = p[13];
    t.scanline_color = kScanline;
    t.spacing_xs = 4;
    t.spacing_sm = 8;
    t.spacing_md = 16;
    t.spacing_lg = 24;
    t.rounding_control = 6;
    // psp and dreamcast get 16 and the rest 14; controls keep a rounding of 6 in every family.
    t.rounding_panel = (f == kPsp || f == kDreamcast) ? 16 : 14;
    t.row_height = 44;
    t.font_size = 18;
    t.control_height = 34;
    t.font_size_small = 13;
    t.outline_width = 2.5f;
    // gamecube and psp share kind 2, ps2 has 1 and dreamcast has 3. The other twelve families take
    // the default branch, and so would a newly added one, without any compiler warning about a
    // missing case.
    switch (f) {
    case kGamecube:
    case kPsp: t.background_kind = 2; break;
    case kPs2: t.background_kind = 1; break;
    case kDreamcast: t.background_kind = 3; break;
    default: t.background_kind = 0; break;
    }
    // Only default, ge and nes turn the overlay on. scanline_color is filled in for the others
    // too, so this flag, not the colour, tells whether to draw it.
    t.scanlines = (f == kDefault || f == kGe || f == kNes) ? 1 : 0;
    return t;
}

} // namespace

// The family theme is built first and the overrides go on top, so an overridden colour is the same
// for every console. With accent overridden, "ps2" and "nes" share that accent but keep their own
// backgrounds. Until overrides are loaded the mask is 0 and the family theme comes back unchanged.
LauncherTheme launcher_theme_for_game(const char* console_key) {
    LauncherTheme t = family_theme(family_of(console_key));
    launcher_theme_apply_game_overrides(&t);
    return t;
}

void launcher_theme_for_game(LauncherTheme* out, const char* console_key) {
    // A null out skips building the theme altogether; otherwise the whole record is replaced, so
    // nothing the caller had set in it remains.
    if (out) *out = launcher_theme_for_game(console_key);
}
