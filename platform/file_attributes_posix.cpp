/*
 * Maps the file type from lstat to attribute bits; lstat, unlike stat, describes a final link
 * itself rather than its target.
 */
#include "platform/file_attributes.h"

#include <sys/stat.h>

uint32_t plat_file_attributes_os(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    if (S_ISLNK(st.st_mode)) return plat_attr_exists | plat_attr_link;
    if (S_ISDIR(st.st_mode)) return plat_attr_exists | plat_attr_folder;
    if (S_ISREG(st.st_mode)) return plat_attr_exists;
    return plat_attr_exists | plat_attr_device;
}
