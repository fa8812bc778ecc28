// card_manager_ui::*: the Memory Card Manager, one per process: the mirrors of the two cards
// the host's card service holds as drafts, the one queued card file dialog, the status line,
// the guarded steps that never drop unsaved draft changes silently (opening another card,
// reading a card again, closing, leaving the launcher), the three prompts, and its window.
//
// Every player action becomes one request to the service; command throws CardError with the
// service's message, and the actions put that message in notice instead. The manager never
// reads or writes a card file itself. Interface thread only.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "launcher/api/card_service.h"
#include "launcher/ui/media/card_picker.h"
#include "launcher/ui/media/card_view.h"

struct LauncherModel;

namespace card_manager_ui {

using Path = std::filesystem::path;
using PathCallback = std::function<void(const Path&)>;

struct CardError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum GuardKind : int32_t {
    kGuardNone = 0,
    kGuardOpen = 1,
    kGuardRefresh = 2,
    kGuardClose = 3,
    kGuardQuit = 4
};

struct Picker {
    bool pending = false;
    bool waiting = false; // handed to a picker that answers in a later frame
    cardpicker::Kind kind = cardpicker::Kind::OpenCard;
    Path start;
    PathCallback callback;
};

struct Guard {
    int32_t kind = kGuardNone;
    int32_t slot = 0;
    Path path;
    std::function<void()> continuation;
    bool prompt_shown = false;
};

struct SavePrompt {
    bool show = false, shown = false;
    int32_t slot = 0;
    uint64_t revision = 0;
    Path target; // empty: the card's own file
};

struct DeletePrompt {
    bool show = false, shown = false;
    int32_t slot = 0;
    uint64_t index = 0;
    uint64_t revision = 0;
    std::string file_name, title;
};

struct State {
    const VortiqCardApi* api = nullptr;
    void* service = nullptr;
    std::array<cardview::View, 2> cards;
    bool open = false;
    bool details = false;
    int32_t details_slot = 0;
    bool exit_ready = false;
    std::string notice;
    Picker picker;
    Guard guard;
    SavePrompt save_prompt;
    DeletePrompt delete_prompt;
};
State& state();

constexpr uint64_t kCurrent = ~uint64_t(0); // the slot's last reported revision

// The host's table when it is one the manager can use (version 1), else null.
const VortiqCardApi* service_table(const LauncherModel* model);

void command(VortiqCardOp op, int slot, uint64_t index, int target_slot, const Path& path,
             bool confirmed, uint64_t revision);
void open_manager(LauncherModel* model);
void pick(cardpicker::Kind kind, Path start, PathCallback callback);
void continue_guard();
bool save_now(int slot, const Path& target);
bool any_dirty();

// Player actions (the window's buttons call these).
void copy_selected(LauncherModel* model, int slot);
void request_export(int slot);
void open_card(int slot);
void refresh(int slot);
void save_card(int slot);
void save_card_as(int slot);
void import_save(int slot);
void delete_selected(int slot);
void close_requested();
void drop_save(int source_slot, uint64_t index, uint64_t revision, int target_slot);
void set_backup_folder(int index, const Path& folder);
PathCallback request_open(int slot, std::function<void()> continuation);
PathCallback request_import(int slot);
PathCallback request_save(int slot);

// The prompts' buttons.
void save_prompt_cancel();
void save_prompt_save();
void delete_prompt_cancel();
void delete_prompt_delete();
void keep_editing();
void discard_changes();
void save_and_continue();
bool save_and_continue_enabled();
void save_as_and_continue();

// The frame loop's hand-offs: a quit asked for while a draft is dirty (false: let it go),
// the queued dialog request taken out, and its answer (now, or in a later frame: an answer
// given for a manager shut down since, whose generation differs, is dropped uncalled).
bool hold_quit();
bool take_picker(Picker* out);
uint64_t generation();
void picker_answer(uint64_t from, const PathCallback& callback, const Path& chosen,
                   const std::string& error);

void shutdown();

// The window, its card panes, the three prompts and the text fit.
void draw(LauncherModel* model);
void pane(LauncherModel* model, int slot, float width, float height);
void dialogs();
std::string fit(std::string text, float width);
// How many rows the pane's five action buttons take at width (labels' widths given).
int action_rows(const float* button_widths, int count, float width, float spacing);

// The drag payload of a save, checked by size before use.
struct DragSave {
    int32_t slot;
    uint64_t index;
    uint64_t revision;
};
static_assert(sizeof(DragSave) == 24);
constexpr const char* kDragType = "PS1_CARD_SAVE";

} // namespace card_manager_ui
