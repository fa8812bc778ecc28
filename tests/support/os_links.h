// Paths the platform layer reports as links (reparse points on Windows) while the object
// lives, for the link refusals where no link can be made: wine makes none. Every other path
// gets the OS's answer.
#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "platform/file_attributes.h"

class OsLinks {
public:
    OsLinks() { plat_file_attributes_set_source(&OsLinks::attributes, this); }
    ~OsLinks() { plat_file_attributes_set_source(nullptr, nullptr); }
    OsLinks(const OsLinks&) = delete;
    OsLinks& operator=(const OsLinks&) = delete;

    // The thing at path, which must exist, now reads as a link to where it is.
    void mark(const std::filesystem::path& path) { links_.insert(key(path)); }
    void clear() { links_.clear(); }

private:
    static std::string key(const std::filesystem::path& p) {
        std::u8string s = p.lexically_normal().generic_u8string();
        while (s.size() > 1 && s.back() == u8'/') s.pop_back();
        return std::string(s.begin(), s.end());
    }
    static uint32_t attributes(const std::string& path, void* self) {
        const uint32_t os = plat_file_attributes_os(path);
        const std::u8string u(path.begin(), path.end());
        if (os && static_cast<OsLinks*>(self)->links_.count(key(std::filesystem::path(u))))
            return os | plat_attr_link;
        return os;
    }
    std::set<std::string> links_;
};
