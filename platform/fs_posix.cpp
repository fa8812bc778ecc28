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

// Every byte or an error (errno set).
static bool write_all(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes, flushes and closes fd, the file called name; on failure that file is removed when
// remove says so.
static bool finish_file(int fd, const std::string& name, std::string_view data, std::string* why,
                        bool remove) {
    if (!write_all(fd, data)) {
        std::string reason = std::strerror(errno);
        close(fd);
        if (remove) unlink(name.c_str());
        return fail(why, "cannot write " + name + ": " + reason);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        std::string reason = std::strerror(errno);
        if (remove) unlink(name.c_str());
        return fail(why, "cannot flush " + name + ": " + reason);
    }
    return true;
}

// Writes and flushes the temporary file; on failure nothing is left behind, and *refused
// (when given) says whether the folder refused the file. With like, the file takes that
// file's owner where the process may give it, and its mode.
static bool write_temp(const std::string& path, std::string_view data, mode_t mode,
                       const struct stat* like, std::string* tmp_out, std::string* why,
                       bool* refused = nullptr) {
    std::string tmp = temp_name(path);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : mode);
    if (fd < 0) {
        if (refused) *refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return fail(why, "cannot create " + tmp + ": " + std::strerror(errno));
    }
    if (like) {
        // The owner first: a change of owner may clear the set-id bits the mode then restores.
        // Where the process may not give the file away it stays the writer's, as a new one.
        if (fchown(fd, like->st_uid, like->st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), like->st_gid);
        if (fchmod(fd, like->st_mode & 07777) != 0) {
            std::string reason = std::strerror(errno);
            close(fd);
            unlink(tmp.c_str());
            return fail(why, "cannot set the mode of " + tmp + ": " + reason);
        }
    }
    if (!finish_file(fd, tmp, data, why, true)) return false;
    *tmp_out = tmp;
    return true;
}

// The file a chain of symbolic links ends at (path itself when it is no link), so a replace
// writes the file the links point to and the links stay. Only the final name is followed,
// as open would.
static std::string link_target(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string to(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(p.c_str(), to.data(), to.size());
        if (n <= 0 || size_t(n) >= to.size()) return p;
        to.resize(size_t(n));
        size_t slash = p.find_last_of('/');
        p = to.front() == '/' || slash == std::string::npos ? to : p.substr(0, slash + 1) + to;
    }
    return p;
}

// Where the folder refuses a temporary file but the file itself may be written, the file is
// rewritten in place: not in one step, but the change is saved. Only a plain file qualifies;
// the old text is overwritten before the rest is cut, so no reader ever sees an empty file.
static bool write_in_place(const std::string& path, std::string_view data, std::string* why) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !write_all(fd, data) ||
        ftruncate(fd, off_t(data.size())) != 0) {
        std::string reason = std::strerror(errno);
        close(fd);
        return fail(why, "cannot write " + path + ": " + reason);
    }
    return finish_file(fd, path, {}, why, false);
}

bool plat_file_write_atomic(const std::string& path, std::string_view data, std::string* why) {
    const std::string target = link_target(path);
    struct stat old {};
    const bool had = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::string tmp;
    bool refused = false;
    if (!write_temp(target, data, 0644, had ? &old : nullptr, &tmp, why, &refused))
        return had && refused && write_in_place(target, data, why);
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        unlink(tmp.c_str());
        return fail(why, "cannot replace " + path + ": " + reason);
    }
    return true;
}

bool plat_file_write_new(const std::string& path, std::string_view data, std::string* why) {
#ifdef __linux__
    // The whole file appears in one step and nothing there is ever replaced, without the hard
    // links that vfat and exFAT do not have.
    std::string tmp;
    if (!write_temp(path, data, 0600, nullptr, &tmp, why)) return false;
    if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int err = errno;
    unlink(tmp.c_str());
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
        return fail(why, "cannot create " + path + ": " + std::strerror(err));
#endif
    // Where a rename cannot be told not to replace, the file is created in place, exclusively.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(why, "cannot create " + path + ": " + std::strerror(errno));
    return finish_file(fd, path, data, why, true);
}

bool plat_file_move_over(const std::string& from, const std::string& path, std::string* why) {
    if (rename(from.c_str(), path.c_str()) != 0)
        return fail(why, "cannot replace " + path + ": " + std::strerror(errno));
    return true;
}

bool plat_file_write_unflushed(const std::string& path, std::string_view data, std::string* why) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(why, "cannot create " + path + ": " + std::strerror(errno));
    const bool wrote = write_all(fd, data);
    std::string reason = wrote ? "" : std::strerror(errno);
    if (close(fd) != 0 && wrote) reason = std::strerror(errno);
    if (!reason.empty()) return fail(why, "cannot write " + path + ": " + reason);
    return true;
}

#ifndef __linux__
// fsync(fd) of path opened read-only (enough for a flush on every POSIX system we run on).
static bool flush_path(const std::string& path, int flags, std::string* why) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return fail(why, "cannot open " + path + ": " + std::strerror(errno));
    const bool ok = fsync(fd) == 0;
    std::string reason = ok ? "" : std::strerror(errno);
    close(fd);
    if (!ok) return fail(why, "cannot flush " + path + ": " + reason);
    return true;
}
#endif

bool plat_file_flush_all(const std::vector<std::string>& files,
                         const std::vector<std::string>& folders, std::string* why) {
#ifdef __linux__
    // An fsync costs a flush of the disk's cache even when the file's data is already written,
    // so thousands of them cost seconds. Instead: start every file's write-back, then one
    // syncfs per file system, which waits for all of it, folders included, and flushes once.
    std::vector<std::pair<dev_t, int>> systems;
    bool ok = true;
    auto visit = [&](const std::string& p, int flags) {
        int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC | flags);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            ok = fail(why, "cannot open " + p + ": " + std::strerror(errno));
            if (fd >= 0) close(fd);
            return;
        }
        if (!flags) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        bool known = false;
        for (auto& s : systems) known = known || s.first == st.st_dev;
        if (known)
            close(fd);
        else
            systems.emplace_back(st.st_dev, fd); // kept open for its syncfs
    };
    for (const std::string& f : files)
        if (ok) visit(f, 0);
    for (const std::string& d : folders)
        if (ok) visit(d, O_DIRECTORY);
    for (auto& s : systems) {
        if (ok && syncfs(s.second) != 0)
            ok = fail(why, std::string("cannot flush the file system: ") + std::strerror(errno));
        close(s.second);
    }
    return ok;
#else
    for (const std::string& f : files)
        if (!flush_path(f, 0, why)) return false;
    for (const std::string& d : folders)
        if (!flush_path(d, O_DIRECTORY, why)) return false;
    return true;
#endif
}
