/*
 * Translates the Win32 attribute word, which describes a link itself, into the portable bits.
 */
#include "platform/file_attributes.h"

#include <windows.h>

#include "platform/win32_text.h"

uint32_t plat_file_attributes_os(const std::string& path) {
    const DWORD a = GetFileAttributesW(plat_wide(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return 0;
    uint32_t out = plat_attr_exists;
    // The bits add up rather than exclude each other: a junction gets 1 + 4 + 2 = 7.
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) out |= plat_attr_link;
    if (a & FILE_ATTRIBUTE_DIRECTORY) out |= plat_attr_folder;
    if (a & FILE_ATTRIBUTE_DEVICE) out |= plat_attr_device;
    return out;
}
