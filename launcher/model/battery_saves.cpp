// The game's battery save: where it lives, importing another save file over it and clearing
// it. Both keep the old save as "<save>.bak" first, and the import writes the new bytes to an
// exclusively made "<save>.import.tmp" that replaces the save in one step, so a failure at any
// point leaves the current save as it was.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace {

constexpr size_t kNameLimit = 600; // the temporary and backup names must stay below this
constexpr size_t kPiece = 8192;    // saves are copied in pieces, never read whole

bool exists(const std::string& path) { return plat_file_kind(path) != PlatFileKind::missing; }

// Copies the plain file from into to (truncated first) in pieces and makes it durable; the
// byte count in *copied. False on any error; to may then hold part of the bytes.
bool copy_in_pieces(const std::string& from, const std::string& to, uint64_t* copied) {
    std::filesystem::path f, t;
    std::error_code ec;
    if (!plat_path_checked(from, &f) || !plat_path_checked(to, &t) ||
        std::filesystem::status(f, ec).type() != std::filesystem::file_type::regular)
        return false;
    std::ifstream in(f, std::ios::binary);
    std::ofstream out(t, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    char piece[kPiece];
    uint64_t total = 0;
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        out.write(piece, in.gcount());
        if (!out) return false;
        total += static_cast<uint64_t>(in.gcount());
    }
    if (in.bad() || !in.eof()) return false;
    out.close();
    if (out.fail() || !plat_file_flush_all({to}, {}, nullptr)) return false;
    *copied = total;
    return true;
}

// The current save, when there is one, copied to its backup through a file of its own, so an
// old backup is replaced only by a whole one; true when nothing needed saving.
bool back_up(const std::string& target, const std::string& backup) {
    if (!exists(target)) return true;
    const std::string part = backup + ".part";
    uint64_t copied = 0;
    if (copy_in_pieces(target, part, &copied) && plat_file_move_over(part, backup, nullptr))
        return true;
    lm_remove_utf8(part.c_str());
    return false;
}

bool import_atomically(const char* source, const std::string& target, uint64_t expected) {
    std::string tmp = target + ".import.tmp";
    std::string backup = target + ".bak";
    if (tmp.size() >= kNameLimit || backup.size() >= kNameLimit) return false;
    // An import already under way (or its leftover) owns the temporary name.
    if (!plat_file_write_new(tmp, {}, nullptr)) return false;
    uint64_t copied = 0;
    // The file may have changed since it was measured.
    const bool whole = copy_in_pieces(source, tmp, &copied) && copied != 0 &&
                       (expected == 0 || copied == expected);
    if (!whole || !back_up(target, backup) || !plat_file_move_over(tmp, target, nullptr)) {
        lm_remove_utf8(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

int64_t launcher_native_save_size(const char* path) {
    uint64_t size = 0;
    if (!path || !*path || !lm_file_readable(path) || !lm_file_size(path, &size)) return -1;
    return size > static_cast<uint64_t>(INT64_MAX) ? -1 : static_cast<int64_t>(size);
}

const char* launcher_model_native_save_path(const LauncherModel* m) {
    if (!m) return nullptr;
    if (m->host.native_save_path_fn)
        return m->host.native_save_path_fn(m->host.native_save_user, m->game.path);
    return m->host.native_save_path;
}

void launcher_model_import_sram(LauncherModel* m, const char* source) {
    const char* target = launcher_model_native_save_path(m);
    if (!target || !*target || !source || !*source) return;
    if (std::string_view(source) == target) {
        safe_copy(m->cards.save_status, sizeof m->cards.save_status,
                  "That file is already the current save.");
        return;
    }
    int64_t size = launcher_native_save_size(source);
    uint64_t expected = m->host.native_save_size;
    if (size > 0 && (expected == 0 || expected == static_cast<uint64_t>(size))) {
        if (import_atomically(source, target, expected)) {
            std::snprintf(m->cards.save_status, sizeof m->cards.save_status,
                          "Imported %" PRId64 " native save bytes.", size);
            std::fprintf(stderr,
                         "[launcher:save-import] imported source=\"%s\" target=\"%s\" "
                         "bytes=%" PRId64 "\n",
                         source, target, size);
        } else {
            safe_copy(m->cards.save_status, sizeof m->cards.save_status,
                      "Could not import the save; the existing save was kept.");
            std::fprintf(stderr, "[launcher:save-import] failed source=\"%s\" target=\"%s\"\n",
                         source, target);
        }
        return;
    }
    if (expected != 0)
        std::snprintf(m->cards.save_status, sizeof m->cards.save_status,
                      "Save import rejected: %" PRId64 " bytes; expected %" PRIu64
                      " native save bytes.",
                      size, expected);
    else
        safe_copy(m->cards.save_status, sizeof m->cards.save_status,
                  "Save import rejected: the file is empty or unreadable.");
    std::fprintf(stderr,
                 "[launcher:save-import] rejected source=\"%s\" target=\"%s\" bytes=%" PRId64
                 " expected=%" PRIu64 "\n",
                 source, target, size, expected);
}

void launcher_model_clear_sram(LauncherModel* m) {
    const char* target = launcher_model_native_save_path(m);
    if (!target || !*target) return;
    std::string save = target;
    std::string backup = save + ".bak";
    if (backup.size() >= kNameLimit || !exists(save)) return;
    // Deleted only once its bytes are safe in the backup; the status line says which happened,
    // so an earlier import's line does not stay under a cleared save.
    if (back_up(save, backup) && lm_remove_utf8(target))
        safe_copy(m->cards.save_status, sizeof m->cards.save_status,
                  "Save cleared; the old one is kept as .bak.");
    else
        safe_copy(m->cards.save_status, sizeof m->cards.save_status,
                  "The save could not be cleared; it was kept.");
}
