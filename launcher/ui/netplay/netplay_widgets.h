// Text helpers the netplay screens share; not part of the area's interface.
#pragma once
#include <imgui.h>

#include "launcher/theme/theme.h"

// Text as it is (never a format) in a colour; np_label translates its key first.
void np_ink(const VezColor& colour, const char* text);
void np_label(const VezColor& colour, const char* key);
// Wrapped at wrap_width from the cursor (0: the window edge).
void np_wrapped(const VezColor& colour, const char* text, float wrap_width);
// The translated text as the last item's tooltip (also when disabled), wrapped at wrap.
void np_tooltip(const char* text, float wrap = 360);
// Opens the modal (once per opening), centred when it appears and first_width wide then (0:
// its content's width); true while it is shown, and the caller ends it with np_end_modal.
bool np_begin_modal(const char* title, float first_width);
// Closes the modal in the frame that finds its flag cleared.
void np_end_modal(bool open);
// "Your display##netplay_view" over the host's display layouts, when it has more than one.
struct LauncherModel;
void np_display_combo(LauncherModel* m);
// Password fields: masked, and no undo history of what was typed.
constexpr ImGuiInputTextFlags kNpSecretField =
    ImGuiInputTextFlags_Password | ImGuiInputTextFlags_NoUndoRedo;
// Once its modal closes, the edit copies Dear ImGui keeps of a password field are zeroed.
void np_forget_secret_field(ImGuiID field);
