/*
 * Shows the modal common dialog by filling an OPENFILENAMEW from the portable request. The
 * converted strings are kept in locals because the structure only points at them, so they must
 * outlive the call.
 */
#include "platform/file_dialog.h"
#include "platform/win32_text.h"

#include <windows.h>
#include <commdlg.h>

int plat_file_dialog(const PlatFileDialog& d, std::string* chosen) {
    std::wstring filter;
    for (const auto& [label, patterns] : d.filters) {
        filter += plat_wide(label);
        filter.push_back(L'\0');
        filter += plat_wide(patterns);
        filter.push_back(L'\0');
    }
    // Each label and pattern ends in its own null, and this extra one ends the whole list.
    filter.push_back(L'\0');
    std::wstring buffer(d.capacity, L'\0');
    const std::wstring file = plat_wide(d.file);
    // The proposed name goes in only if room remains for the terminator: with capacity 260, 259
    // characters fit, while 260 leave the field empty.
    if (file.size() < d.capacity) buffer.replace(0, file.size(), file);
    const std::wstring folder = plat_wide(d.folder), title = plat_wide(d.title),
                       ext = plat_wide(d.default_ext);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = DWORD(buffer.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = d.flags;
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    const BOOL ok = d.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok) return 0;
    *chosen = plat_narrow(std::wstring_view(buffer.c_str()));
    return 1;
}

uint32_t plat_file_dialog_error() { return uint32_t(CommDlgExtendedError()); }
