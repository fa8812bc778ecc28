/*
 * Turns loosely typed input, such as stored ids, key and pad codes, typed names, numbers and path
 * texts, into values the host can use, and puts messages in front of the player. A refusal comes
 * back as false, an empty text or the word "None", so the caller picks its own fallback. Key codes
 * are looked up in a fixed table, which stylus_key_name wraps with a range test and a default. The
 * one piece of changeable state is the replacement message box: host_set_message_box writes it and
 * host_message_box reads it at each call, both through one shared accessor.
 */
#include "host/host_util.h"

#include <cstring>

#include "platform/env.h"
#include "platform/msgbox.h"
#include "platform/utf.h"

// The order must agree with renderer_type_to_settings_index, since the position here is the index
// that function answers. The ids are also the texts is_renderer_choice accepts and launch_runner
// puts into NDS_3D_RENDERER, so they cannot be reworded like the labels can: the id "compute"
// carries the label "OpenGL". A new row needs the array size in the header, the index function and
// the id check changed along with it.
const RendererChoice kRendererChoices[2] = {{"auto", "Auto"}, {"compute", "OpenGL"}};

// Compares with "auto" alone, so every other text lands on 1, even "Auto" with a capital, and so
// does null. Null is tested first because strcmp may not be given a null pointer. The answer
// therefore always fits the two entries of kRendererChoices.
int32_t renderer_type_to_settings_index(const char* id) {
    return (id && std::strcmp(id, "auto") == 0) ? 0 : 1;
}

// The comparison is exact and case-sensitive, so "Auto" and an empty text are refused.
// launch_runner relies on this to replace any other stored id with "auto" before it reaches the
// game's environment.
bool is_renderer_choice(const std::string& id) { return id == "auto" || id == "compute"; }

// Accepts 1 to 10 bytes of ASCII letters, digits and the listed punctuation, with no blank at
// either end. The length is counted in bytes, but each accepted character is a single byte, so for
// an accepted name it is the character count too. "A B" passes; " AB" fails on its first character
// and "ABCDEFGHIJK" on its 11 bytes. build_command_args asks this before it adds the --player-name
// option.
bool valid_player_name(const std::string& name) {
    // The blank at the start of the list is what allows spaces inside a name. Double quotes,
    // backslashes and percent signs are not listed and are therefore refused.
    static const char kPunctuation[] = " -_.,!?'()[]{}+=@#&*:;/";
    // The empty test has to come before the next line, because front and back may not be called on
    // an empty string.
    if (name.empty() || name.size() > 10) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    // Reading the bytes as unsigned keeps those of a multi-byte UTF-8 character at 128 or above.
    // They match neither the ranges nor the punctuation list, so an accented letter is refused at
    // its first byte.
    for (unsigned char c : name) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // strchr counts the terminating zero as part of the string it searches, so a zero byte
        // inside the name would be found there and accepted. The test for c == 0 refuses it before
        // the search.
        if (!alnum && (c == 0 || !std::strchr(kPunctuation, c))) return false;
    }
    return true;
}

// Callers cannot tell an unset variable from one set to an empty text. The launch code depends on
// that: it treats both as "not given" by testing for an empty string.
std::string env_value(const char* name) {
    std::string value;
    // Whatever the call may have left in value is dropped when it answers false.
    if (!plat_env_get(name, &value)) return {};
    return value;
}

// SDL3's scancode names (SDL_GetScancodeName of the SDL release this program is built with),
// indexed by code; null where SDL has no name. Codes past the table have none either.
static const char* const kScancodeNames[] = {nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "A",
                                             "B",
                                             "C",
                                             "D",
                                             "E",
                                             "F",
                                             "G",
                                             "H",
                                             "I",
                                             "J",
                                             "K",
                                             "L",
                                             "M",
                                             "N",
                                             "O",
                                             "P",
                                             "Q",
                                             "R",
                                             "S",
                                             "T",
                                             "U",
                                             "V",
                                             "W",
                                             "X",
                                             "Y",
                                             "Z",
                                             "1",
                                             "2",
                                             "3",
                                             "4",
                                             "5",
                                             "6",
                                             "7",
                                             "8",
                                             "9",
                                             "0",
                                             "Return",
                                             "Escape",
                                             "Backspace",
                                             "Tab",
                                             "Space",
                                             "-",
                                             "=",
                                             "[",
                                             "]",
                                             "\\",
                                             "#",
                                             ";",
                                             "'",
                                             "`",
                                             ",",
                                             ".",
                                             "/",
                                             "CapsLock",
                                             "F1",
                                             "F2",
                                             "F3",
                                             "F4",
                                             "F5",
                                             "F6",
                                             "F7",
                                             "F8",
                                             "F9",
                                             "F10",
                                             "F11",
                                             "F12",
                                             "PrintScreen",
                                             "ScrollLock",
                                             "Pause",
                                             "Insert",
                                             "Home",
                                             "PageUp",
                                             "Delete",
                                             "End",
                                             "PageDown",
                                             "Right",
                                             "Left",
                                             "Down",
                                             "Up",
                                             "Numlock",
                                             "Keypad /",
                                             "Keypad *",
                                             "Keypad -",
                                             "Keypad +",
                                             "Keypad Enter",
                                             "Keypad 1",
                                             "Keypad 2",
                                             "Keypad 3",
                                             "Keypad 4",
                                             "Keypad 5",
                                             "Keypad 6",
                                             "Keypad 7",
                                             "Keypad 8",
                                             "Keypad 9",
                                             "Keypad 0",
                                             "Keypad .",
                                             "NonUSBackslash",
                                             "Application",
                                             "Power",
                                             "Keypad =",
                                             "F13",
                                             "F14",
                                             "F15",
                                             "F16",
                                             "F17",
                                             "F18",
                                             "F19",
                                             "F20",
                                             "F21",
                                             "F22",
                                             "F23",
                                             "F24",
                                             "Execute",
                                             "Help",
                                             "Menu",
                                             "Select",
                                             "Stop",
                                             "Again",
                                             "Undo",
                                             "Cut",
                                             "Copy",
                                             "Paste",
                                             "Find",
                                             "Mute",
                                             "VolumeUp",
                                             "VolumeDown",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "Keypad ,",
                                             "Keypad = (AS400)",
                                             "International 1",
                                             "International 2",
                                             "International 3",
                                             "International 4",
                                             "International 5",
                                             "International 6",
                                             "International 7",
                                             "International 8",
                                             "International 9",
                                             "Language 1",
                                             "Language 2",
                                             "Language 3",
                                             "Language 4",
                                             "Language 5",
                                             "Language 6",
                                             "Language 7",
                                             "Language 8",
                                             "Language 9",
                                             "AltErase",
                                             "SysReq",
                                             "Cancel",
                                             "Clear",
                                             "Prior",
                                             "Return",
                                             "Separator",
                                             "Out",
                                             "Oper",
                                             "Clear / Again",
                                             "CrSel",
                                             "ExSel",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "Keypad 00",
                                             "Keypad 000",
                                             "ThousandsSeparator",
                                             "DecimalSeparator",
                                             "CurrencyUnit",
                                             "CurrencySubUnit",
                                             "Keypad (",
                                             "Keypad )",
                                             "Keypad {",
                                             "Keypad }",
                                             "Keypad Tab",
                                             "Keypad Backspace",
                                             "Keypad A",
                                             "Keypad B",
                                             "Keypad C",
                                             "Keypad D",
                                             "Keypad E",
                                             "Keypad F",
                                             "Keypad XOR",
                                             "Keypad ^",
                                             "Keypad %",
                                             "Keypad <",
                                             "Keypad >",
                                             "Keypad &",
                                             "Keypad &&",
                                             "Keypad |",
                                             "Keypad ||",
                                             "Keypad :",
                                             "Keypad #",
                                             "Keypad Space",
                                             "Keypad @",
                                             "Keypad !",
                                             "Keypad MemStore",
                                             "Keypad MemRecall",
                                             "Keypad MemClear",
                                             "Keypad MemAdd",
                                             "Keypad MemSubtract",
                                             "Keypad MemMultiply",
                                             "Keypad MemDivide",
                                             "Keypad +/-",
                                             "Keypad Clear",
                                             "Keypad ClearEntry",
                                             "Keypad Binary",
                                             "Keypad Octal",
                                             "Keypad Decimal",
                                             "Keypad Hexadecimal",
                                             nullptr,
                                             nullptr,
                                             "Left Ctrl",
                                             "Left Shift",
                                             "Left Alt",
                                             "Left GUI",
                                             "Right Ctrl",
                                             "Right Shift",
                                             "Right Alt",
                                             "Right GUI",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "ModeSwitch",
                                             "Sleep",
                                             "Wake",
                                             "ChannelUp",
                                             "ChannelDown",
                                             "MediaPlay",
                                             "MediaPause",
                                             "MediaRecord",
                                             "MediaFastForward",
                                             "MediaRewind",
                                             "MediaTrackNext",
                                             "MediaTrackPrevious",
                                             "MediaStop",
                                             "Eject",
                                             "MediaPlayPause",
                                             "MediaSelect",
                                             "AC New",
                                             "AC Open",
                                             "AC Close",
                                             "AC Exit",
                                             "AC Save",
                                             "AC Print",
                                             "AC Properties",
                                             "AC Search",
                                             "AC Home",
                                             "AC Back",
                                             "AC Forward",
                                             "AC Stop",
                                             "AC Refresh",
                                             "AC Bookmarks",
                                             "SoftLeft",
                                             "SoftRight",
                                             "Call",
                                             "EndCall"};

// A name added or left out would shift every later entry to the wrong code, so the build stops
// when the length changes. Only the number of entries is checked, not their order: two swapped
// names would still pass. The last valid index is 290, "EndCall".
static_assert(sizeof kScancodeNames / sizeof kScancodeNames[0] == 291, "codes 0 to 290");

// Gives an empty text for a negative code, a code past the table and a hole inside it, so callers
// have a single case to test. Code 4 gives "A" and code 40 gives "Return". Names are not unique,
// as "Return" also stands at code 158, so a name cannot always be turned back into the code it
// came from.
static std::string scancode_name(int32_t code) {
    constexpr int32_t count = int32_t(sizeof kScancodeNames / sizeof kScancodeNames[0]);
    // The bounds must be tested before the table is read, and the null entry before the return,
    // because a std::string may not be built from a null pointer.
    if (code < 0 || code >= count || !kScancodeNames[code]) return {};
    return kScancodeNames[code];
}

// The accepted range is wider than the table. Codes 291 to 511 pass the first test, get an empty
// name from scancode_name and become "None" on the last line, just as the holes at 1 to 3 do. The
// result is never empty, so the stylus options on the game's command line always carry a value.
std::string stylus_key_name(int32_t code) {
    if (code < 1 || code > 511) return "None";
    std::string name = scancode_name(code);
    return name.empty() ? "None" : name;
}

// Pad codes count from 1, which leaves 0 to mean no button. Code 1 is "Pad A" and code 12 reads
// entry 11, "Pad Up". Code 6 lies inside the range but its entry is "None", so it reads the same
// as an unbound button.
std::string stylus_pad_name(int32_t code) {
    // The position is the code minus one, so the "None" entry has to stay: without it "Pad Start"
    // and all the names after it would move down by one code.
    static const char* const kButtons[15] = {
        "Pad A",  "Pad B",  "Pad X",  "Pad Y",  "Pad Back", "None",     "Pad Start", "Pad L3",
        "Pad R3", "Pad LB", "Pad RB", "Pad Up", "Pad Down", "Pad Left", "Pad Right"};
    if (code >= 1 && code <= 15) return kButtons[code - 1];
    // The two triggers have codes apart from the run of buttons. Neighbouring values such as 108,
    // 110 and 112 are not names and fall through to "None".
    if (code == 109) return "Pad LT";
    if (code == 111) return "Pad RT";
    return "None";
}

// Reads the text in three steps, blanks, sign and digits, and writes *out only at the very end, so
// a caller's default survives a false answer. " -12" gives -12, while "12 " and "1.5" are refused,
// since after the sign nothing but digits may follow.
bool parse_decimal(const std::string& text, int64_t* out) {
    // The blanks skipped are the space and the characters from tab to carriage return, the set
    // isspace knows in the C locale. Comparing them directly keeps the result independent of the
    // locale in use.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // At most one sign is taken, and the index moves past it inside the condition. In "--5" the
    // second dash reaches the digit loop and is refused there.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Catches texts without a digit, such as an empty one, blanks only or a lone "+". The digit
    // loop would not run for them, and they would otherwise count as 0.
    if (i == text.size()) return false;
    // The digits are gathered as a positive number and the sign is applied at the end. The range
    // is therefore symmetrical, from -INT64_MAX to INT64_MAX: the negation cannot overflow, and
    // the text of INT64_MIN is refused as too large.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        // Tests before multiplying, because signed overflow is undefined and could not be detected
        // afterwards. INT64_MAX ends in 5807: with value at 922337203685477580, a digit 7 gives
        // the limit 922337203685477580 and passes, while a digit 8 gives 922337203685477579 and is
        // refused.
        if (value > (INT64_MAX - (c - '0')) / 10) return false; // too large for any field
        value = value * 10 + (c - '0');
    }
    *out = negative ? -value : value;
    return true;
}

// Callers have to look at the answer before using the path. check_game_file reports a refused text
// as a file that cannot be opened, and launch_runner ends the launch when the save path is
// refused.
bool path_from_utf8(const std::string& text, std::filesystem::path* out) {
    return plat_path_checked(text, out);
}

// Holds the one replacement box for the whole program in a local static, null until something is
// installed. It is returned by reference so that the assignment in host_set_message_box changes
// the stored pointer itself and not a copy.
static HostMessageBox& message_box_slot() {
    static HostMessageBox box = nullptr;
    return box;
}

// Takes effect from the next host_message_box call and stays until it is set again. The type is a
// plain function pointer, so a lambda with captures cannot be installed; a sink that records
// messages has to keep them in static or global storage.
void host_set_message_box(HostMessageBox box) { message_box_slot() = box; }

// Looks at the slot on each call, so a sink can be put in or taken out between two messages. The
// sink receives the title and the text but not the icon, which matters to the platform box only.
// The refusals of launch_runner come through here as well, so a sink sees their wording.
void host_message_box(const std::string& title, const std::string& text, PlatMessageIcon icon) {
    if (message_box_slot())
        message_box_slot()(title, text);
    else
        plat_message_box(title, text, icon);
}
