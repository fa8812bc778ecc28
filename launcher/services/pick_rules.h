// picker_*: the rules every file chooser of the launcher shares, desktop dialog or in-window
// browser: the "Showing" text built from a pattern list, the extension re-check after a
// desktop dialog, the browser's name matching and its listing order, and a safe display form
// of file names that are not UTF-8. Pure functions over texts; no file is touched.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// One listed entry of a folder: its full path (as the file system gave it), the name as shown
// (valid UTF-8) and whether it is a folder.
struct PickerEntry {
    std::string path;
    std::string label;
    bool folder = false;
};

// What a chooser picks, and what is at a path.
enum : int { kPickOpen = 0, kPickSave = 1, kPickFolder = 2 };
enum class PathKind { missing, file, folder, other };

// A folder's entries as the browser shows them. ready is false while the service still reads
// the folder; denied when it may not be read (it lists as empty); failed when it cannot be
// opened for another reason.
struct FolderListing {
    std::vector<PickerEntry> entries;
    bool ready = false, denied = false, failed = false;
};

// The patterns' list text: ".nds, .srl" (a leading "*" before a dot dropped, other patterns
// whole, case-insensitive duplicates and empty entries left out), "Any file" when nothing is
// listed, " (other filenames also shown)" appended when "*" or "*.*" is among them.
std::string picker_filter_list(const std::vector<std::string>& patterns);
// The label and the list as "label (list)", or the list alone without a label.
std::string picker_filter_text(const std::string& label, const std::vector<std::string>& patterns);

// One filter of a desktop dialog: its label and its extensions as the dialog layer takes them
// ("nds;srl", without "*."), or "*" alone for any file.
struct PickerDialogFilter {
    std::string name;
    std::string pattern;
};
// The dialog's filters for the patterns: the extension patterns under name, then an any-file
// filter of its own ("*" cannot share a list with extensions) when "*" or "*.*" is among them,
// under name when it stands alone, else "Any file". Whole-name patterns and extensions with
// characters the dialog layer refuses are left to the re-check. Empty without usable patterns.
std::vector<PickerDialogFilter> picker_dialog_filters(const std::string& name,
                                                      const std::vector<std::string>& patterns);

// The desktop dialog's re-check: true when no patterns are given, when "*" or "*.*" is among
// them, or when an extension pattern ("*.ext") equals the file's extension from its last dot,
// ignoring case. Whole-name patterns never accept.
bool picker_extension_accepted(std::string_view path, const std::vector<std::string>& patterns);
// "This file type is not supported here.\nChoose a file with one of these extensions: ..."
std::string picker_refusal_text(const std::vector<std::string>& patterns);

// The browser's match of a path's file name (ASCII case ignored): every name without patterns;
// "", "*" and "*.*" match everything, "*rest" a name ending in rest, anything else the whole
// name.
bool picker_matches(std::string_view path, const std::vector<std::string>& patterns);

// The listing order: folders first, then by name with ASCII capitals folded, bytewise, a prefix
// first.
bool picker_entry_less(const PickerEntry& a, const PickerEntry& b);

// The file name part of a path: after the last '/' (or '\' on Windows paths too).
std::string_view picker_file_name(std::string_view path);

// text with every byte sequence that is not UTF-8 replaced by U+FFFD, so a name in another
// encoding still shows and never breaks the font layer.
std::string picker_display_text(std::string_view text);
