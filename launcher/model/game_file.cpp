// Choosing the game file, identifying it against the host's accepted digests, and the texts
// that explain the verdict.
#include "launcher/model/game_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "digest/hex.h"
#include "launcher/model/helpers.h"
#include "launcher/model/media_digest.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"

namespace {

// Text supplied by the host may be null or empty, and both count as not given.
bool has_text(const char* s) { return s && *s; }

// The length test comes first, so a string shorter than the suffix never has a pointer formed
// before its start.
bool ends_with_ci(const char* s, const char* suffix) {
    size_t n = std::strlen(s), k = std::strlen(suffix);
    return n >= k && lps_streq_ci(s + n - k, suffix);
}

const char* title_of(const LauncherModel* m) {
    return has_text(m->host.title) ? m->host.title : "This game";
}

// Both slash styles count as separators on every platform, so "C:\games\a.bin" and "/games/a.bin"
// both give "a.bin". The result points into the argument and lives only as long as it does; a path
// ending in a separator gives "".
const char* last_component(const char* path) {
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') last = p + 1;
    return last;
}

// The archive kind the data starts with, or null.
const char* archive_kind(const uint8_t* d, size_t size) {
    // A ZIP can open with a local file header (3, 4), with the end record when it holds no entries
    // (5, 6), or with a spanning marker (7, 8). Checking only the first pair would miss the other
    // two.
    if (size >= 4 && d[0] == 'P' && d[1] == 'K' &&
        ((d[2] == 3 && d[3] == 4) || (d[2] == 5 && d[3] == 6) || (d[2] == 7 && d[3] == 8)))
        return "ZIP";
    // Both signatures are six bytes long, so the size must be checked before memcmp reads that
    // far.
    if (size > 5) {
        static const uint8_t seven_zip[6] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};
        static const uint8_t rar[6] = {'R', 'a', 'r', '!', 0x1A, 0x07};
        if (std::memcmp(d, seven_zip, 6) == 0) return "7-Zip";
        if (std::memcmp(d, rar, 6) == 0) return "RAR";
    }
    if (size >= 2 && d[0] == 0x1F && d[1] == 0x8B) return "gzip";
    return nullptr;
}

// A record matches when it gives at least one digest and every digest it gives is the file's.
bool record_matches(const LauncherModel* m, const VortiqLauncherCRomDigest& r) {
    // Stays false for a record without digests, which would otherwise match every file because
    // nothing contradicts it.
    bool any = false;
    // The two arrays are parallel: entry i of one is compared with entry i of the other. The
    // computed texts must already be in the model, so lm_identify_rom fills them before it asks
    // about records.
    const char* given[3] = {r.sha256, r.sha1, r.crc32};
    const char* computed[3] = {m->game.sha256_hex, m->game.sha1_hex, m->game.crc32_hex};
    for (int i = 0; i < 3; ++i) {
        if (!has_text(given[i])) continue;
        any = true;
        if (!lps_streq_ci(given[i], computed[i])) return false;
    }
    return any;
}

bool any_record_accepted(const LauncherModel* m) {
    for (int i = 0; i < m->host.rom_digest_count; ++i)
        if (m->host.rom_digest_list[i].accepted) return true;
    return false;
}

// One Mbit is 131072 bytes, so a file of 4194304 bytes reads "4.00 MB (32 Mbit)". The Mbit figure
// is an integer division and drops any remainder.
void format_size(LauncherModel* m, uint64_t size) {
    std::snprintf(m->game.size_text, sizeof m->game.size_text, "%.2f MB (%llu Mbit)",
                  static_cast<double>(size) / (1024.0 * 1024.0),
                  static_cast<unsigned long long>(size / 131072));
}

void set_unreadable(LauncherModel* m, const char* report) {
    // Only an undecided verdict is replaced, so this cannot overwrite an identification already
    // made. launcher_model_set_rom resets the verdict to kRomNone before it reads a file.
    if (m->game.verdict != kRomNone) return;
    m->game.verdict = kRomUnreadable;
    safe_copy(m->game.report, sizeof m->game.report, report);
}

} // namespace

const char* launcher_model_media_noun(const LauncherModel* m) {
    return m && has_text(m->host.media_noun) ? m->host.media_noun : "ROM";
}

// Gives {null, 0, null} when there is no model, no profile or no pattern, so a positive count
// comes with a non-null list. The pointers belong to the profile.
LauncherFilePatterns launcher_model_game_file_patterns(const LauncherModel* m) {
    const LauncherSystemProfile* p = m ? m->profile : nullptr;
    if (!p || !p->file_patterns || p->file_pattern_count < 1) return {nullptr, 0, nullptr};
    return {p->file_patterns, p->file_pattern_count, p->file_type_label};
}

// Disc images are not hashed here; the host's disc verifier (or the profile's) judges them.
void lm_run_disc_verify(LauncherModel* m) {
    // A reference into the model, cleared at once, so a verdict on the previous disc does not
    // remain when no game is present.
    VortiqLauncherCDiscVerify& d = m->discs.verification;
    std::memset(&d, 0, sizeof d);
    if (!m->game.present) return;
    if (m->host.disc_verify_fn) {
        // The host fills a local copy, which reaches the model only when the callback returns
        // non-zero. A callback that fails halfway leaves nothing behind.
        VortiqLauncherCDiscVerify v{};
        if (m->host.disc_verify_fn(m->game.path, &v)) {
            // The callback may fill a text field to its last byte, so each one is terminated here
            // before anything reads it as a string.
            v.serial[sizeof v.serial - 1] = '\0';
            v.region[sizeof v.region - 1] = '\0';
            v.region_ok = v.region_ok ? 1 : 0;
            v.image_hash[sizeof v.image_hash - 1] = '\0';
            v.note[sizeof v.note - 1] = '\0';
            v.expected_serial[sizeof v.expected_serial - 1] = '\0';
            d = v;
            // The verdict is stored first, then the host's wish to close the launcher becomes an
            // exit request with the quit action.
            if (v.end_launcher) {
                m->exit_request = 1;
                set_exit_action(m, ExitAction::quit);
            }
            return;
        }
    }
    // Reached when the host has no verifier or its verifier returned zero. The profile's verifier
    // writes straight into the model, which is why the record is cleared again below if it
    // declines.
    if (m->profile && m->profile->verify_fn && m->profile->verify_fn(m, &d)) return;
    // Without a verdict from anyone the chosen image is taken as the supported disc.
    std::memset(&d, 0, sizeof d);
    safe_copy(d.serial, sizeof d.serial, "VQZX-31870");
    safe_copy(d.region, sizeof d.region, has_text(m->host.region) ? m->host.region : "NTSC-U");
    d.region_ok = 1;
    d.verdict = 1;
}

namespace {

// Keeps the selected disc slot and the saved disc number in step with the chosen file. It looks
// for a slot with the same path key, then for a single slot with the same file stem, and if
// neither exists puts the path into the selected slot.
void follow_disc_slot(LauncherModel* m) {
    if (m->discs.count <= 0) return;
    // The selection indexes the slot arrays below, so an out-of-range value goes back to slot 0
    // first.
    if (m->discs.selected < 0 || m->discs.selected >= m->discs.count) m->discs.selected = 0;
    if (m->game.present) {
        char want[512], key[512];
        int found = -1;
        if (lm_path_key(m->game.path, want)) {
            for (int i = 0; i < m->discs.count && found < 0; ++i)
                if (lm_path_key(lm_disc_effective_path(m, i), key) && std::strcmp(key, want) == 0)
                    found = i;
        }
        // A file that was moved keeps its stem, so the stem can still find its slot. It counts
        // only when exactly one slot has it: if two slots share a stem, the match is ambiguous and
        // is dropped.
        if (found < 0) {
            char stem[128], other[128];
            lm_path_stem(m->game.path, stem);
            int matches = 0, last = -1;
            for (int i = 0; i < m->discs.count; ++i) {
                lm_path_stem(lm_disc_effective_path(m, i), other);
                if (stem[0] && std::strcmp(stem, other) == 0) {
                    ++matches;
                    last = i;
                }
            }
            if (matches == 1) found = last;
        }
        // A found slot is only selected and keeps its own path. Otherwise the chosen file becomes
        // the selected slot's override, which lm_disc_effective_path prefers over the host's path.
        if (found >= 0)
            m->discs.selected = found;
        else
            safe_copy(m->discs.paths[m->discs.selected], sizeof m->discs.paths[0], m->game.path);
    }
    // The setting counts from 1. A slot whose host number is below 1, or that has no list entry to
    // ask, uses its position, so index 2 becomes disc 3.
    int number = m->discs.list ? m->discs.list[m->discs.selected].number : 0;
    m->settings.disc_number = number >= 1 ? number : m->discs.selected + 1;
}

// Reads a cartridge dump (through the host when it reads files itself) and identifies it.
void identify_file(LauncherModel* m, const char* path) {
    // A host reader replaces direct file access entirely: if it fails, the file is reported
    // unreadable and is not tried again from disk.
    if (m->host.rom_read_fn) {
        uint8_t* data = nullptr;
        size_t size = 0;
        char message[1024] = {};
        int ok =
            m->host.rom_read_fn(m->host.rom_read_user, path, &data, &size, message, sizeof message);
        message[sizeof message - 1] = '\0';
        // Success without data, or with zero bytes, is treated as a failure too, since
        // lm_identify_rom needs bytes to examine. The host's own message is preferred when it
        // wrote one.
        if (!ok || !data || size == 0) {
            set_unreadable(m, message[0] ? message : "This file could not be read.");
            if (data && m->host.rom_release_fn) m->host.rom_release_fn(m->host.rom_read_user, data);
            return;
        }
        format_size(m, size);
        lm_identify_rom(m, data, size);
        m->host.rom_release_fn(m->host.rom_read_user, data);
        return;
    }
    // Tested apart from the read so that a missing file gets its own explanation.
    if (!lm_file_readable(path)) {
        set_unreadable(m, "This file could not be opened. It may have been moved or deleted.");
        return;
    }
    std::string data;
    if (!lm_read_file(path, &data)) {
        set_unreadable(m, "This file could not be read.");
        return;
    }
    if (data.empty()) {
        set_unreadable(m, "This file is empty.");
        return;
    }
    format_size(m, data.size());
    lm_identify_rom(m, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

} // namespace

// True when the host gives any way to recognize the right file: a CRC32, a digest list or an
// accepted record. Records that are not accepted only name other files, so they do not count.
int lm_host_expects_digest(const LauncherModel* m) {
    if (!m) return 0;
    return m->host.has_rom_crc32 || m->host.rom_sha256_count || m->host.rom_sha1_count ||
           any_record_accepted(m);
}

// The path chosen for the slot wins over the one the host listed. Never null: a bad slot, a
// missing list or a slot without a path gives "".
const char* lm_disc_effective_path(const LauncherModel* m, int slot) {
    if (!m || !m->discs.list || slot < 0 || slot >= m->discs.count) return "";
    if (m->discs.paths[slot][0]) return m->discs.paths[slot];
    return m->discs.list[slot].path ? m->discs.list[slot].path : "";
}

// Opens nothing itself but asks about each slot's file on every call, so the count follows files
// that appear or vanish.
int lm_discs_ready_count(const LauncherModel* m) {
    int ready = 0;
    for (int i = 0; m && i < m->discs.count; ++i)
        if (lm_file_readable(lm_disc_effective_path(m, i))) ++ready;
    return ready;
}

// Computes the digests, compares them with what the host gave, then sets the verdict and the
// report. It does not clear match_name, so launcher_model_set_rom must reset the game fields
// first.
void lm_identify_rom(LauncherModel* m, const uint8_t* data, size_t size) {
    const uint8_t* hashed = data;
    uint64_t hashed_size = size;
    // A 3ds file is hashed as it stands. So is anything of 16 bytes or less, since skipping a
    // 16-byte header would leave nothing to hash.
    bool whole = launcher_model_profile_is(m, "3ds") || size <= 16;
    if (!whole) {
        // The iNES header is not part of the cartridge data, so digests are taken without its 16
        // bytes and do not depend on header differences.
        if (size >= 4 && data[0] == 'N' && data[1] == 'E' && data[2] == 'S' && data[3] == 0x1A) {
            hashed += 16;
            // Dumps come in whole KiB, so 512 bytes left over mean a copier header. A file of
            // 524800 bytes is 512 * 1024 + 512, and only the last 524288 bytes are hashed.
            hashed_size -= 16;
        } else if (size % 1024 == 512) {
            hashed += 512;
            hashed_size -= 512;
        }
    }

    uint8_t sha256[32], sha1[20];
    uint32_t crc = vortiqui_crc32_compute(hashed, hashed_size);
    vortiqui_sha256_compute(hashed, hashed_size, sha256);
    vortiqui_sha1_compute(hashed, hashed_size, sha1);
    dg_hex_chars(sha256, 32, m->game.sha256_hex);
    vortiqui_sha1_hex(sha1, m->game.sha1_hex);
    std::snprintf(m->game.crc32_hex, sizeof m->game.crc32_hex, "%08X", crc);

    const VortiqLauncherCConfig& h = m->host;
    // Each of the three match flags also stays 0 when the host gave no digest of that kind, so a 0
    // alone does not mean a mismatch.
    m->game.crc32_match = h.has_rom_crc32 && crc == h.rom_crc32;
    m->game.sha256_match = 0;
    for (uint64_t i = 0; i < h.rom_sha256_count; ++i)
        if (std::memcmp(h.rom_sha256_list[i], sha256, 32) == 0) m->game.sha256_match = 1;
    m->game.sha1_match = 0;
    for (uint64_t i = 0; i < h.rom_sha1_count; ++i)
        if (has_text(h.rom_sha1_list[i]) && lps_streq_ci(h.rom_sha1_list[i], m->game.sha1_hex))
            m->game.sha1_match = 1;

    // An accepted record ends the search. Until one turns up, the first matching record that is
    // not accepted is kept, so the report can name the wrong file.
    const VortiqLauncherCRomDigest* matched = nullptr;
    for (int i = 0; i < h.rom_digest_count; ++i) {
        const VortiqLauncherCRomDigest& r = h.rom_digest_list[i];
        if (!record_matches(m, r)) continue;
        if (r.accepted) {
            matched = &r;
            break;
        }
        if (!matched) matched = &r;
    }
    // The name is kept for accepted and other records alike, so the full report can say what a
    // wrong file is.
    if (matched) safe_copy(m->game.match_name, sizeof m->game.match_name, matched->name);

    // Each kind of digest the host gives must agree, while one hit is enough within a list. With a
    // CRC32 and two SHA-1 values, a file matching the CRC32 but neither SHA-1 does not hold.
    bool gives_kinds = h.has_rom_crc32 || h.rom_sha256_count || h.rom_sha1_count;
    bool hold = gives_kinds && (!h.has_rom_crc32 || m->game.crc32_match) &&
                (!h.rom_sha256_count || m->game.sha256_match) &&
                (!h.rom_sha1_count || m->game.sha1_match);
    // Looks at the raw start of the file, not at the hashed part, because the header skip could
    // hide the signature.
    const char* archive = archive_kind(data, size);

    // A recognized record decides first, then the host's plain digests. The archive check comes
    // last, so a file whose digests match is verified even if it begins like an archive.
    if (matched) {
        if (hold || matched->accepted)
            m->game.verdict = kRomVerified;
        else
            m->game.verdict = lm_host_expects_digest(m) ? kRomWrong : kRomNotVerified;
    } else if (hold) {
        m->game.verdict = kRomVerified;
    } else if (!gives_kinds) {
        // With no plain digests and no accepted record there is nothing to compare with, so the
        // file is "not verified" rather than "unknown".
        m->game.verdict =
            archive ? kRomArchive : (any_record_accepted(m) ? kRomUnknown : kRomNotVerified);
    } else {
        m->game.verdict = archive ? kRomArchive : kRomUnknown;
    }

    // Verified and not verified files keep an empty report; the other verdicts set here explain
    // themselves.
    m->game.report[0] = '\0';
    char need[640];
    lm_rom_requirement(m, need, sizeof need);
    char* out = m->game.report;
    size_t cap = sizeof m->game.report;
    if (m->game.verdict == kRomWrong) {
        lm_appendf(out, cap, "This is %s. %s needs %s.",
                   has_text(matched->name) ? matched->name : "a different ROM", title_of(m), need);
        if (has_text(matched->note)) lm_appendf(out, cap, " %s", matched->note);
    } else if (m->game.verdict == kRomUnknown) {
        // The host gets the whole file, header included. Its answer is terminated before the first
        // character is tested, and an empty answer falls back to the general text.
        char known[256] = {};
        if (h.rom_known_fn && h.rom_known_fn(h.rom_known_user, data, size, known, sizeof known) &&
            (known[sizeof known - 1] = '\0', known[0]))
            lm_appendf(out, cap, "This file matches no known dump. %s %s needs %s.", known,
                       title_of(m), need);
        else
            lm_appendf(out, cap,
                       "This file matches no known dump: it may be another revision or region, a "
                       "hack, a translation or a bad dump. %s needs %s.",
                       title_of(m), need);
    } else if (m->game.verdict == kRomArchive) {
        lm_appendf(out, cap,
                   "This is a %s archive, not a %s. Extract it first, then select the %s file that "
                   "was inside.",
                   archive, launcher_model_media_noun(m), launcher_model_media_noun(m));
    }
    if ((m->game.verdict == kRomWrong || m->game.verdict == kRomUnknown) &&
        has_text(h.rom_hint_text))
        lm_appendf(out, cap, " %s", h.rom_hint_text);
}

// Builds the phrase that follows "needs" in the reports, such as "Alpha (SHA-1 ...) or Beta (CRC32
// ...)". It stays empty when the host names no digest and no accepted record.
void lm_rom_requirement(const LauncherModel* m, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    if (!m) return;
    const VortiqLauncherCConfig& h = m->host;
    bool first = true;
    for (int i = 0; i < h.rom_digest_count; ++i) {
        const VortiqLauncherCRomDigest& r = h.rom_digest_list[i];
        if (!r.accepted) continue;
        lm_appendf(buffer, size, "%s%s", first ? "" : " or ",
                   has_text(r.name) ? r.name : "the supported ROM");
        first = false;
        // One digest per record is enough to identify it, and the strongest one given is shown.
        if (has_text(r.sha256))
            lm_appendf(buffer, size, " (SHA-256 %s)", r.sha256);
        else if (has_text(r.sha1))
            lm_appendf(buffer, size, " (SHA-1 %s)", r.sha1);
        else if (has_text(r.crc32))
            lm_appendf(buffer, size, " (CRC32 %s)", r.crc32);
    }
    // Accepted records carry names, so the plain digests are described only when there were none.
    if (!first) return;
    if (h.rom_sha256_count) {
        // 32 bytes make 64 hex digits, plus the terminator. Only the first listed digest is shown,
        // even when the list has more.
        char hex[65];
        dg_hex_chars(h.rom_sha256_list[0], 32, hex);
        lm_appendf(buffer, size, "the ROM it was built from (SHA-256 %s)", hex);
    } else if (h.rom_sha1_count) {
        lm_appendf(buffer, size, "the ROM it was built from (SHA-1 %s)",
                   h.rom_sha1_list[0] ? h.rom_sha1_list[0] : "");
    } else if (h.has_rom_crc32) {
        lm_appendf(buffer, size, "the ROM it was built from (CRC32 %08X)", h.rom_crc32);
    }
}

// The single entry for choosing, clearing or re-identifying the game file. It resets everything
// known about the old file, identifies the new one, then updates the disc slot, the disc verdict,
// the host and the BIOS status, in that order because later steps read what earlier ones set. A
// null or empty path clears the choice.
void launcher_model_set_rom(LauncherModel* m, const char* chosen) {
    if (!m) return;
    // With a fixed choice only the current path is let through, which still allows the same file
    // to be identified again.
    if (m->game.choice_fixed && (!chosen || std::strcmp(chosen, m->game.path) != 0)) return;
    // A path that does not fit is refused whole rather than cut and then opened.
    if (!lm_path_fits(m, chosen, sizeof m->game.path)) return;
    // The caller may pass the model's own path to identify it again.
    std::string held = chosen ? chosen : "";
    const char* path = chosen ? held.c_str() : nullptr;

    // An SBI file accompanies a disc image and is never the game itself. It is offered to the host
    // together with the present game, and the image the host answers with is then chosen through
    // this same method.
    if (path && ends_with_ci(path, ".sbi")) {
        m->jobs.prep_error[0] = '\0';
        if (m->game.present && m->host.sbi_offered) {
            char image[512] = {};
            std::string rom = m->game.path;
            if (m->host.sbi_offered(rom.c_str(), path, image, sizeof image, m->jobs.prep_error,
                                    sizeof m->jobs.prep_error)) {
                image[sizeof image - 1] = '\0';
                // An answer that is itself a subchannel file would only come back here.
                if (ends_with_ci(image, ".sbi"))
                    safe_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                              "The disc image for that SBI file could not be found.");
                else
                    launcher_model_set_rom(m, image);
            }
            m->jobs.prep_error[sizeof m->jobs.prep_error - 1] = '\0';
        } else {
            safe_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                      "Select a supported disc first, then select its matching SBI file.");
        }
        return;
    }

    // Messages and disc notes belong to the previous choice and go before the new one is examined.
    m->jobs.prep_error[0] = '\0';
    m->discs.note_revealed[0] = '\0';
    m->discs.note_frames = 0;
    // Must be worked out before game.path is overwritten below; afterwards every path would look
    // like the same one.
    bool refused_same = m->bios.setup_disc_refused && path && std::strcmp(path, m->game.path) == 0;

    if (!path || !*path) {
        m->game.present = 0;
        m->game.path[0] = '\0';
    } else {
        m->game.present = 1;
        safe_copy(m->game.path, sizeof m->game.path, path);
    }

    // The identification steps rely on this reset: set_unreadable acts only on kRomNone, and
    // lm_identify_rom writes match_name only on a match. Clearing patch_cache_path makes the
    // effective path follow the new file instead of an old patched copy.
    m->game.sha1_hex[0] = '\0';
    m->game.patch_cache_path[0] = '\0';
    m->game.patch_output_sha1[0] = '\0';
    safe_copy(m->game.name, sizeof m->game.name,
              m->game.present ? last_component(m->game.path) : "(none)");
    m->game.size_text[0] = '\0';
    m->game.crc32_match = m->game.sha256_match = m->game.sha1_match = 0;
    m->game.verdict = kRomNone;
    m->game.sha256_hex[0] = '\0';
    m->game.crc32_hex[0] = '\0';
    m->game.match_name[0] = '\0';
    m->game.report[0] = '\0';

    // Disc images get only their size here and no digest, so their game verdict stays kRomNone.
    bool disc_like = launcher_model_disc_console(m) || launcher_model_profile_is(m, "ps2");
    if (m->game.present && disc_like) {
        uint64_t size = 0;
        if (lm_file_size(m->game.path, &size)) format_size(m, size);
    } else if (m->game.present) {
        identify_file(m, m->game.path);
    }
    // Still empty when no file is chosen or its size could not be learned.
    if (!m->game.size_text[0]) safe_copy(m->game.size_text, sizeof m->game.size_text, "--");

    follow_disc_slot(m);

    if (launcher_model_disc_console(m)) lm_run_disc_verify(m);
    // The refusal mark survives only if the same disc was chosen again and the fresh verification
    // still gives verdict 3, so this must follow lm_run_disc_verify.
    m->bios.setup_disc_refused = refused_same && m->discs.verification.verdict == 3;

    if (m->host.rom_accept_fn) {
        // The host receives a path only for a verified file; in each other case it is called with
        // null, which also covers a choice that was cleared.
        if (m->game.present && m->game.verdict == kRomVerified) {
            if (!m->host.rom_accept_fn(m->game.path)) {
                // Set directly because set_unreadable would leave a verified verdict alone. The
                // null call then follows, as for any file that is not verified.
                m->game.verdict = kRomUnreadable;
                safe_copy(m->game.report, sizeof m->game.report,
                          "The selected file could not be read again.");
                m->host.rom_accept_fn(nullptr);
            }
        } else {
            m->host.rom_accept_fn(nullptr);
        }
    }

    // The offer depends on the CRC32 match itself, so a file verified only by other digests does
    // not raise it. Once answered, it is not raised again by choosing a file.
    m->game.msu1_offer_pending = m->host.msu1_offered && has_text(m->host.msu1_patch_path) &&
                                 m->game.present && m->game.crc32_match &&
                                 !m->game.msu1_offer_answered;

    if (m->host.uses_bios && m->host.bios_status_fn) launcher_model_refresh_bios_status(m);
}

const char* launcher_model_rom_path(const LauncherModel* m) { return m ? m->game.path : ""; }

// A patched copy, when there is one, stands in for the chosen file. launcher_model_rom_path keeps
// giving the original.
const char* launcher_model_effective_rom_path(const LauncherModel* m) {
    if (!m) return "";
    return m->game.patch_cache_path[0] ? m->game.patch_cache_path : m->game.path;
}

int launcher_model_rom_verified(const LauncherModel* m) {
    return m && m->game.present && m->game.verdict == kRomVerified;
}

int launcher_model_rom_has_fingerprint(const LauncherModel* m) { return lm_host_expects_digest(m); }

void launcher_model_rom_headline(const LauncherModel* m, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    if (!m) return;
    const char* n = launcher_model_media_noun(m);
    switch (m->game.verdict) {
    case kRomVerified: std::snprintf(buffer, size, "%s verified", n); break;
    case kRomNotVerified: std::snprintf(buffer, size, "%s not verified", n); break;
    case kRomWrong: std::snprintf(buffer, size, "Wrong %s", n); break;
    case kRomUnknown: std::snprintf(buffer, size, "%s not recognized", n); break;
    case kRomArchive: std::snprintf(buffer, size, "Archive, not a %s", n); break;
    case kRomUnreadable: std::snprintf(buffer, size, "%s unreadable", n); break;
    default:
        std::snprintf(buffer, size, m->game.present ? "%s not recognized" : "No %s loaded", n);
        break;
    }
}

// Puts the headline, file, digests, requirement and explanation into one text, leaving out lines
// that have nothing to say. Returns the length actually held in the buffer.
size_t launcher_model_rom_report(const LauncherModel* m, char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!m) return 0;
    char headline[64];
    launcher_model_rom_headline(m, headline, sizeof headline);
    lm_appendf(buffer, size, "%s: %s\n", m->host.title ? m->host.title : "", headline);
    lm_appendf(buffer, size, "File: %s\n", m->game.path[0] ? m->game.path : "(none)");
    // lm_identify_rom fills the three digests together, so the SHA-256 text stands for all of
    // them. It is empty for disc images and unreadable files.
    if (m->game.sha256_hex[0]) {
        lm_appendf(buffer, size, "SHA-256: %s\n", m->game.sha256_hex);
        lm_appendf(buffer, size, "SHA-1: %s\n", m->game.sha1_hex);
        lm_appendf(buffer, size, "CRC32: %s\n", m->game.crc32_hex);
    }
    if (m->game.match_name[0]) lm_appendf(buffer, size, "Identified as: %s\n", m->game.match_name);
    char need[640];
    lm_rom_requirement(m, need, sizeof need);
    if (need[0]) lm_appendf(buffer, size, "Required: %s\n", need);
    if (m->game.report[0]) lm_appendf(buffer, size, "%s\n", m->game.report);
    return std::strlen(buffer);
}

bool launcher_model_set_system_keys_path(LauncherModel* m, const char* path) {
    if (!m || !path || !m->host.system_keys_path) return false;
    // A cut path would name another file.
    const size_t n = std::strlen(path);
    // The terminator needs a place too, so a buffer of 512 takes at most 511 characters. The
    // host's buffer is left untouched on refusal.
    if (n >= m->host.system_keys_path_size) return false;
    std::memcpy(m->host.system_keys_path, path, n + 1);
    return true;
}
