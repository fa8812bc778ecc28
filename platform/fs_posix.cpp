#include "platform/fs.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// A short name in the target's folder, so a target name near the length limit still works.
static std::string temp_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + ".vtr-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

// Writes and flushes the temporary file; on failure nothing is left behind.
static bool write_temp(const std::string& path, std::string_view data, std::string* tmp_out,
                       std::string* why) {
    std::string tmp = temp_name(path);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(why, "cannot create " + tmp + ": " + std::strerror(errno));
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string reason = std::strerror(errno);
            close(fd);
            unlink(tmp.c_str());
            return fail(why, "cannot write " + tmp + ": " + reason);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        std::string reason = std::strerror(errno);
        unlink(tmp.c_str());
        return fail(why, "cannot flush " + tmp + ": " + reason);
    }
    *tmp_out = tmp;
    return true;
}

bool plat_file_write_atomic(const std::string& path, std::string_view data, std::string* why) {
    std::string tmp;
    if (!write_temp(path, data, &tmp, why)) return false;
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        unlink(tmp.c_str());
        return fail(why, "cannot replace " + path + ": " + reason);
    }
    return true;
}

bool plat_file_write_new(const std::string& path, std::string_view data, std::string* why) {
    std::string tmp;
    if (!write_temp(path, data, &tmp, why)) return false;
    // link() refuses an existing name, so a file that appeared meanwhile is never replaced.
    int rc = link(tmp.c_str(), path.c_str());
    std::string reason = rc != 0 ? std::strerror(errno) : "";
    unlink(tmp.c_str());
    if (rc != 0) return fail(why, "cannot create " + path + ": " + reason);
    return true;
}

bool plat_file_move_over(const std::string& from, const std::string& path, std::string* why) {
    if (rename(from.c_str(), path.c_str()) != 0)
        return fail(why, "cannot replace " + path + ": " + std::strerror(errno));
    return true;
}

PlatFileKind plat_file_kind(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return PlatFileKind::missing;
    if (S_ISLNK(st.st_mode)) return PlatFileKind::link;
    if (S_ISREG(st.st_mode)) return PlatFileKind::file;
    if (S_ISDIR(st.st_mode)) return PlatFileKind::folder;
    return PlatFileKind::other;
}
