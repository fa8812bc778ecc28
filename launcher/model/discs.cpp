// Disc slots: labels, numbers, readiness, selection, a slot's image (or its SBI pairing), the
// sibling discs found by exchanging the disc number in a file name, and the disc verdict texts.
#include "launcher/model/discs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/game_file.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"
#include "platform/text_copy.h"

namespace {

// Maps each disc slot to a file and reports what the verification record says about the current
// disc. Choosing a slot, or storing a path for the selected one, passes that slot's effective path
// on as the game file. Filling in sibling discs takes one readable slot as a template and stores
// what it finds through the same path setter. The note functions only read the verdict and put it
// into words. These words must stay in lower case, because the comparison lowers only the file
// name's side.
constexpr const char* kWords[] = {"disc", "cd"};

// The index check the other functions rely on; number_of indexes the list without checking.
bool valid(const LauncherModel* m, int i) {
    return m && m->discs.list && i >= 0 && i < m->discs.count;
}

int number_of(const LauncherModel* m, int i) {
    int32_t n = m->discs.list[i].number;
    // Slots without a positive number are numbered by position: index 2 with number 0 is disc 3.
    return n > 0 ? n : i + 1;
}

bool ready(const LauncherModel* m, int i) { return lm_file_readable(lm_disc_effective_path(m, i)); }

bool is_sbi(const char* path) {
    size_t n = std::strlen(path);
    return n >= 4 && path[n - 4] == '.' && lm_ascii_lower(path[n - 3]) == 's' &&
           lm_ascii_lower(path[n - 2]) == 'b' && lm_ascii_lower(path[n - 1]) == 'i';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The template with every "<word><sep><from>" (word in any case, not followed by a digit)
// changed to the same word and separator followed by to; false when nothing matched or the
// result would not fit a path field.
bool exchange_number(const std::string& tmpl, const char* word, const char* sep, int from, int to,
                     std::string* out) {
    // For the word "disc", a space and a change from 1 to 2, "Game (Disc 1).cue" becomes "Game
    // (Disc 2).cue". Every match is changed, so a folder carrying the same number follows along.
    std::string needle = std::string(word) + sep + std::to_string(from);
    size_t word_len = std::strlen(word), head = word_len + std::strlen(sep);
    std::string result;
    int replaced = 0;
    for (size_t i = 0; i < tmpl.size();) {
        bool match = i + needle.size() <= tmpl.size();
        for (size_t k = 0; match && k < needle.size(); ++k)
            match =
                k < word_len ? lm_ascii_lower(tmpl[i + k]) == needle[k] : tmpl[i + k] == needle[k];
        // Keeps "Disc 12" from being read as disc 1 followed by a 2.
        if (match && i + needle.size() < tmpl.size() && is_digit(tmpl[i + needle.size()]))
            match = false;
        if (match) {
            // Copies the word and separator from the template and not from the needle, which keeps
            // the original upper and lower case.
            result.append(tmpl, i, head);
            result += std::to_string(to);
            i += needle.size();
            ++replaced;
        } else {
            result += tmpl[i++];
        }
    }
    // 511 characters and the terminator fill a 512-byte path buffer.
    if (!replaced || result.size() > 511) return false;
    *out = result;
    return true;
}

// The serial-check note; false when neither serial is known.
bool serial_note(const LauncherModel* m, char* buffer, size_t size) {
    const VortiqLauncherCDiscVerify& v = m->discs.verification;
    if (v.serial[0] && v.expected_serial[0])
        std::snprintf(buffer, size, "This disc is %s. This build needs %s.", v.serial,
                      v.expected_serial);
    else if (v.serial[0])
        std::snprintf(buffer, size, "This disc is %s. This build is made for another disc.",
                      v.serial);
    else if (v.expected_serial[0])
        std::snprintf(buffer, size, "No serial was found on this disc. This build needs %s.",
                      v.expected_serial);
    else
        return false;
    return true;
}

} // namespace

int launcher_model_disc_count(const LauncherModel* m) { return m ? m->discs.count : 0; }

int launcher_model_disc_selected(const LauncherModel* m) {
    if (!m || m->discs.count <= 0) return -1;
    int32_t s = m->discs.selected;
    // A stale selection is clamped: 5 with three discs gives 2, and a negative one gives 0. Only
    // an empty list gives -1.
    return s < 0 ? 0 : (s >= m->discs.count ? m->discs.count - 1 : s);
}

int launcher_model_disc_number(const LauncherModel* m, int index) {
    return valid(m, index) ? number_of(m, index) : 0;
}

const char* launcher_model_disc_label(LauncherModel* m, int index) {
    if (!valid(m, index)) return "";
    const char* label = m->discs.list[index].label;
    if (label && *label) return label;
    // The generated label lives in the model, one buffer per slot, so the returned pointer
    // outlives the call and labels of different slots do not overwrite each other. This is why the
    // model is not const here.
    char* out = m->discs.labels[index];
    std::snprintf(out, sizeof m->discs.labels[index], "Disc %d", number_of(m, index));
    return out;
}

const char* launcher_model_disc_path(const LauncherModel* m, int index) {
    return lm_disc_effective_path(m, index);
}

// Returns the part after the last slash or backslash, as a pointer into the disc list's own path.
// It uses the listed path, not the effective one.
const char* launcher_model_disc_suggested_name(const LauncherModel* m, int index) {
    if (!valid(m, index) || !m->discs.list[index].path) return "";
    const char* path = m->discs.list[index].path;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

int launcher_model_disc_ready(const LauncherModel* m, int index) {
    return valid(m, index) && ready(m, index);
}

int launcher_model_discs_ready_count(const LauncherModel* m) { return lm_discs_ready_count(m); }

void launcher_model_select_disc(LauncherModel* m, int index) {
    // Selecting the current disc again does nothing, so its game file is not set a second time.
    if (!valid(m, index) || index == m->discs.selected) return;
    m->discs.selected = index;
    lm_start_disc_changed(m, number_of(m, index));
    // Copied into a string so the text does not depend on model memory while set_rom changes the
    // model.
    std::string path = lm_disc_effective_path(m, index);
    launcher_model_set_rom(m, path.c_str());
}

// Stores a path for one slot. An SBI file is not stored itself: the host pairs it with the slot's
// current image and returns the path to use instead. Any failure returns before the slot is
// written, so its previous path stays.
void launcher_model_set_disc_path(LauncherModel* m, int index, const char* path) {
    if (!valid(m, index)) return;
    std::string chosen = path ? path : "";
    if (is_sbi(chosen.c_str())) {
        std::string image = lm_disc_effective_path(m, index);
        if (image.empty() || !m->host.sbi_offered) {
            plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                           "Select a supported disc first, then select its matching SBI file.");
            return;
        }
        m->jobs.prep_error[0] = '\0';
        // Starts zeroed, and its last byte is set again after the call, so the result is
        // terminated whatever the host writes.
        char out[512] = {};
        int ok = m->host.sbi_offered(image.c_str(), chosen.c_str(), out, sizeof out,
                                     m->jobs.prep_error, sizeof m->jobs.prep_error);
        m->jobs.prep_error[sizeof m->jobs.prep_error - 1] = '\0';
        if (!ok) return;
        out[sizeof out - 1] = '\0';
        chosen = out;
    }
    // A path that does not fit is refused whole rather than cut and then opened.
    if (!lm_path_fits(m, chosen.c_str(), sizeof m->discs.paths[index])) return;
    plat_text_copy(m->discs.paths[index], sizeof m->discs.paths[index], chosen.c_str());
    // Only the selected slot affects the running choice; other slots just remember their path.
    if (index == m->discs.selected) {
        std::string effective = lm_disc_effective_path(m, index);
        launcher_model_set_rom(m, effective.c_str());
    }
}

int launcher_model_autofill_sibling_discs(LauncherModel* m) {
    if (!m || m->discs.count < 2 || !m->discs.list) return 0;
    int ref = -1;
    // The first readable slot becomes the template whose file name is rewritten for the others.
    for (int i = 0; i < m->discs.count && ref < 0; ++i)
        if (ready(m, i)) ref = i;
    if (ref < 0) return 0;
    std::string tmpl = lm_disc_effective_path(m, ref);
    int n = number_of(m, ref), filled = 0;
    for (int i = 0; i < m->discs.count; ++i) {
        // Slots already readable keep their file, and one with the template's own number is
        // skipped because the exchange would only find the template again.
        if (i == ref || ready(m, i) || number_of(m, i) == n) continue;
        bool done = false;
        for (const char* word : kWords) {
            // For disc 2 this tries "disc 2", "disc2", "cd 2" and "cd2" in turn and keeps the
            // first file that can be read.
            for (const char* sep : {" ", ""}) {
                std::string candidate;
                if (done || !exchange_number(tmpl, word, sep, n, number_of(m, i), &candidate))
                    continue;
                if (!lm_file_readable(candidate.c_str())) continue;
                launcher_model_set_disc_path(m, i, candidate.c_str());
                ++filled;
                done = true;
            }
        }
    }
    return filled;
}

int launcher_model_disc_serial_ok(const LauncherModel* m) {
    // Fails only on a check result of 2, so a known serial passes with any other result.
    return m && m->discs.verification.serial[0] && m->discs.verification.serial_check != 2;
}

int launcher_model_disc_serial_refused(const LauncherModel* m) {
    return m && m->game.present && m->discs.verification.verdict == 3 &&
           m->discs.verification.serial_check == 2;
}

const char* launcher_model_disc_note(const LauncherModel* m, char* buffer, size_t size,
                                     int* serial_flag) {
    if (serial_flag) *serial_flag = 0;
    if (!buffer || size == 0) return "";
    buffer[0] = '\0';
    if (!m || !m->game.present) return buffer;
    const VortiqLauncherCDiscVerify& v = m->discs.verification;
    // The serial note comes first and is the only one that raises the flag. With neither serial
    // known, serial_note returns false and the track note gets its chance.
    if (v.serial_check == 2 && serial_note(m, buffer, size)) {
        if (serial_flag) *serial_flag = 1;
    } else if (m->host_facts.netplay_on && v.note[0] && v.tracks_ok == 0) {
        plat_text_copy(buffer, size, v.note);
    }
    return buffer;
}

// Returns 1 on the call that first sees a new note and on the one after it, then 0 until the text
// changes. When the note goes away the remembered text is cleared, so the same note is revealed
// again if it returns.
int launcher_model_disc_note_reveal(LauncherModel* m) {
    if (!m) return 0;
    char note[256];
    if (!m->game.present || m->discs.verification.serial_check != 2 ||
        !serial_note(m, note, sizeof note)) {
        m->discs.note_revealed[0] = '\0';
        m->discs.note_frames = 0;
        return 0;
    }
    if (std::strcmp(note, m->discs.note_revealed) != 0) {
        plat_text_copy(m->discs.note_revealed, sizeof m->discs.note_revealed, note);
        m->discs.note_frames = 1;
        return 1;
    }
    if (m->discs.note_frames < 1) return 0;
    --m->discs.note_frames;
    return 1;
}

int launcher_model_netplay_disc_ok(const LauncherModel* m) {
    if (!m || !m->host_facts.netplay_on) return 0;
    // Consoles without discs have nothing to verify, so netplay being on is enough.
    if (!launcher_model_disc_console(m)) return 1;
    const VortiqLauncherCDiscVerify& v = m->discs.verification;
    return m->game.present && v.verdict == 1 && v.tracks_ok != 0 && v.image_hash[0];
}

// Returns how far to scroll so that the item and its margin become visible, negative meaning up.
// With a view of 0 to 100 and a margin of 10, an item from 90 to 130 gives 40, and one from -30 to
// 20 gives -40.
float launcher_model_scroll_into_view(float top, float bottom, float view_top, float view_bottom,
                                      float margin) {
    float t = top - margin, b = bottom + margin;
    if (b > view_bottom) {
        float d = t - view_top;
        if (d <= 0) return 0;
        // Takes the smaller move so the item's top is not pushed out of view: an item from 20 to
        // 300 in that same view moves by 10, not 210.
        return b - view_bottom < d ? b - view_bottom : d;
    }
    return t < view_top ? t - view_top : 0;
}
