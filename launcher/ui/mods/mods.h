// The Mods view: option rows of every kind, the features pane with its detail, files and
// validation, the installed-packages pane, presets, load failures and the Quick Mods card.
//
// Screens read the model and change it only through launcher_model_* operations; every mod
// call goes through the host's provider taken from the model (host.mod_provider), each member
// tested before it is called, a missing one hiding what needs it. Every failed mod call ends
// in the model's Mods status line through mod_note_error. Texts from packages are drawn as
// text, never used as formats. What the screens need of the system (pickers, the URL opener,
// key names) comes through ModsServices, which the shell fills and tests replace. Interface
// thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "launcher/theme/theme.h"

struct LauncherModel;

using ModPickDone = std::function<void(const char* path)>; // null path: canceled

struct ModsServices {
    // File and folder pickers; null when the build has none (the buttons say so, disabled).
    void (*pick_file)(LauncherModel* m, const char* title, std::vector<std::string> patterns,
                      const char* filter_label, ModPickDone done);
    void (*pick_folder)(LauncherModel* m, const char* title, ModPickDone done);
    // True while the in-window browser holds a request: file buttons wait.
    bool (*picker_busy)();
    // Hands an address to the system; false with the opener's reason (may stay empty).
    bool (*open_url)(const char* url, std::string* error);
    // A folder path as a verified file: address (launcher_directory_url by default).
    bool (*folder_url)(const char* path, std::string* url, std::string* error);
    // The name of a keyboard scancode, or null / empty when it has none.
    const char* (*scancode_name)(int scancode);
    // Whether the launcher window has keyboard focus (a binding capture ends without it).
    bool (*window_focused)();
    // The PlayStation System card's BIOS row (the media area's named-file or generic row);
    // null draws none.
    void (*system_file_row)(LauncherModel* m, const LauncherTheme& theme);
    // The System card's folder rows of a host's input-controls table; null draws none.
    void (*host_system)(LauncherModel* m);
    // The Input card's launcher switches (multitap, virtual stylus); null draws none.
    void (*input_controls)(LauncherModel* m, const LauncherTheme& theme);
};
// Installs the services (copied); null installs the inert set: no pickers, no opener.
void mods_set_services(const ModsServices* services);
const ModsServices& mods_services();

// The view's own state between frames: the search text (shared by both panes), the selected
// catalog and package indexes and the pane (0 features, 1 installed packages).
struct ModsViewState {
    char search[96] = {};
    int selected_feature = 0;
    int selected_package = 0;
    int pane = 0;
};
ModsViewState& mods_view_state();
// Back to the start state and no option edits in progress; the frame loop calls it at start.
void mods_view_reset();

// The composed Mods view (view 4): presets, load failures, then the features or packages pane.
void draw_mods_view_body(LauncherModel* m, const LauncherTheme& theme);

// Sections of the Mods view.
void draw_mod_presets(LauncherModel* m, const LauncherTheme& theme);
void draw_mod_catalog_diagnostics(LauncherModel* m, const LauncherTheme& theme);
void draw_mod_features(LauncherModel* m, const LauncherTheme& theme);
void draw_mod_packages(LauncherModel* m, const LauncherTheme& theme);
void draw_quick_mods(LauncherModel* m, const LauncherTheme& theme);

// One option row; the same row serves the Mods view, the packages pane and the settings pages.
void draw_mod_feature_option(LauncherModel* m, const VortiqLauncherCModFeature& feature,
                             const VortiqLauncherCModOption& option);
// The label, and the width of the editor that follows.
void mod_option_control(const char* label);
// The editors: each writes into value[128] and reports a change.
bool draw_mod_integer_option(const VortiqLauncherCModOption& option, char* value,
                             bool audio_slider);
bool draw_mod_text_option(LauncherModel* m, const char* package_id, const char* feature_id,
                          const VortiqLauncherCModOption& option, char* value);
bool draw_mod_binding_option(const VortiqLauncherCModOption& option, char* value);
void vui_mod_text_browse(const VortiqLauncherCModProvider* p, const char* package_id,
                         const char* feature_id, const char* option_id, const char* title,
                         LauncherModel* m, const char* pending_value);

// The error note: the provider's last-error text, or "The mod operation failed.", into the
// model's Mods status line.
void mod_note_error(LauncherModel* m);
// Switches one feature; after an enable, prompts for its missing required files. False (with
// the error note) when the switch was refused.
bool change_mod_feature(LauncherModel* m, const VortiqLauncherCModFeature& feature, bool on);
// The author line with its links ("by: " and the text; nothing for an empty author).
void draw_linkified_mod_author(const char* author, const VortiqLauncherCModAuthorLink* links,
                               int link_count, const LauncherTheme& theme);
// "Disable all": switches off every listed, enabled feature outside the settings packages;
// when one switch fails, those already switched go back on in reverse order.
void mod_disable_all(LauncherModel* m);
// A link caption that opens url; an address that is not http or https shows as plain text
// with the address in its tooltip.
void draw_mod_link(const char* caption, const char* url, const LauncherTheme& theme);

// Files of a feature.
bool mod_resource_is_directory(const VortiqLauncherCModResource& resource);
using ModResourceDone = std::function<void(const char* path, bool stored)>;
void pick_mod_feature_resource(LauncherModel* m, const char* package_id, const char* feature_id,
                               const VortiqLauncherCModResource& resource, ModResourceDone done);
void prompt_missing_mod_resources(LauncherModel* m, const char* package_id, const char* feature_id,
                                  int first_index);
void draw_mod_feature_files(LauncherModel* m, const VortiqLauncherCModFeature& feature,
                            const LauncherTheme& theme);

// Folder links: a folder path as a verified absolute folder and its file: address. Both
// outputs are emptied first; false with the reason when the folder cannot be opened.
bool launcher_directory_url(const char* path, std::string* url, std::string* error);
// The address of a path, percent-encoded; drive and network paths follow the Windows rules in
// the Windows build, while on Linux a backslash is an ordinary name character.
std::string launcher_directory_path_url(const std::string& path);
