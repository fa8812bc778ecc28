// launcher_model_* disc slots of a multi-disc game: queries, the selected slot that follows
// the chosen game file, a slot's chosen image, sibling discs found by name, and the texts of
// the disc verdict. Queries answer 0, -1 or "" for a null model, no slots or a bad index, and
// changes then do nothing. Returned texts live in the model.
#pragma once
#include <cstddef>

struct LauncherModel;

int launcher_model_disc_count(const LauncherModel* m);
int launcher_model_disc_selected(const LauncherModel* m);
int launcher_model_disc_number(const LauncherModel* m, int index);
const char* launcher_model_disc_label(LauncherModel* m, int index);
const char* launcher_model_disc_path(const LauncherModel* m, int index);
const char* launcher_model_disc_suggested_name(const LauncherModel* m, int index);
int launcher_model_disc_ready(const LauncherModel* m, int index);
int launcher_model_discs_ready_count(const LauncherModel* m);
void launcher_model_select_disc(LauncherModel* m, int index);
// A path ending in ".sbi" is paired with the slot's image through the host instead.
void launcher_model_set_disc_path(LauncherModel* m, int index, const char* path);
// Fills slots that are not ready from the first ready disc's name; the number filled.
int launcher_model_autofill_sibling_discs(LauncherModel* m);
int launcher_model_disc_serial_ok(const LauncherModel* m);
int launcher_model_disc_serial_refused(const LauncherModel* m);
// The note under the disc verdict, written into buffer (cut to size) and returned; *serial_note
// (when given) says whether it is the serial-check note.
const char* launcher_model_disc_note(const LauncherModel* m, char* buffer, size_t size,
                                     int* serial_note);
// True on two consecutive calls for each new serial note, then false until it changes.
int launcher_model_disc_note_reveal(LauncherModel* m);
int launcher_model_netplay_disc_ok(const LauncherModel* m);
// The scroll change that brings top - margin .. bottom + margin into the view.
float launcher_model_scroll_into_view(float top, float bottom, float view_top, float view_bottom,
                                      float margin);
