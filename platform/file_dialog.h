// plat_file_dialog: the system's own modal open and save dialogs, where the system has them
// (Windows). Results: 1 a file was chosen (*chosen holds it), 0 not (plat_file_dialog_error
// then gives 0 for a cancel or the dialog's error code); elsewhere always 0 with error 0xFFFF,
// and callers use the launcher's other pickers.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PlatFileDialog {
    bool save = false;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters; // description, patterns
    std::string default_ext;
    uint32_t flags = 0;      // the system dialog's option bits
    std::string folder;      // where it opens; empty for the system's choice
    std::string file;        // the proposed name
    size_t capacity = 32768; // characters the chosen name may have, terminator included
};

int plat_file_dialog(const PlatFileDialog& dialog, std::string* chosen);
uint32_t plat_file_dialog_error();
