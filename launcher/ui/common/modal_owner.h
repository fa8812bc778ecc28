// ui_modal_*: the one owner of the screens' modal popups. A screen asks for its modal every frame
// it wants it up; at most one asking modal is shown at a time, the one that asked first (modals
// first asked in the same frame keep the order they were asked in, which is the order the
// screens draw them). A modal that stops asking for a frame loses its place; one that waits
// keeps it. Keyed by the popup's title; interface thread only.
#pragma once

// Asks for title's modal this frame; true when it is its turn to be shown.
bool ui_modal_turn(const char* title);
// The same, and on its turn opens the popup unless it is open or may_open is false (a picker
// above it, say); true when the caller is to begin the popup.
bool ui_modal_ask(const char* title, bool may_open = true);
// The modal closed this frame: the next one in line may show from the next frame on.
void ui_modal_done(const char* title);
// Forgets every request (tests, a new run).
void ui_modal_reset();
