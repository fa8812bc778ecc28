// The Memory Card Manager driven headless over a fake card service: opening, every command
// and its request, the revision checks, the guarded steps and prompts, the dialog queue, the
// mirror conversion, the text fit, and the window drawn over service tables with members
// missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/settings.h"
#include "launcher/model/model.h"
#include "launcher/shell/card_dialog.h"
#include "launcher/ui/media/card_manager.h"
#include "launcher/ui/media/media.h"
#include "platform/env.h"
#include "platform/utf.h"
#include "tests/support/fake_card_service.h"
#include "tests/support/headless_imgui.h"

namespace cm = card_manager_ui;
using Path = std::filesystem::path;

namespace {

// Every test starts from the same three fake cards: a.mcd with ALPHA and BRAVO, b.mcd with CHARLIE
// and an empty c.mcd. Slot 0 points at a.mcd, slot 1 at b.mcd, and c.mcd is in no slot. The
// manager's own state is global, so TearDown has to shut it down or one test would leak into the
// next.
class CardManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the manager can be opened, because the service table reaches the fake through
        // this static pointer rather than through an argument.
        FakeCards::current = &fake_;
        fake_.files = {{"/cards/a.mcd", {"ALPHA", "BRAVO"}},
                       {"/cards/b.mcd", {"CHARLIE"}},
                       {"/cards/c.mcd", {}}};
        api_ = fake_api();
        std::snprintf(settings_.memcard_path[0], sizeof settings_.memcard_path[0], "%s",
                      "/cards/a.mcd");
        std::snprintf(settings_.memcard_path[1], sizeof settings_.memcard_path[1], "%s",
                      "/cards/b.mcd");
        config_.console_id = "psx";
        // The config holds a pointer to the fixture's table, not a copy, so a test may edit api_
        // after this point and the next open_manager sees the change.
        config_.memcard_manager_service = &api_;
        launcher_model_init(&model_, &settings_, &config_, "");
    }
    void TearDown() override {
        // The order matters: shutdown calls the service's destroy, which the fake logs, so the
        // fake must still be current and the model still alive when it runs.
        cm::shutdown();
        launcher_model_release(&model_);
        FakeCards::current = nullptr;
    }
    // Answers the queued dialog request with file ("" for a cancel).
    void answer(const std::string& file) {
        // take_picker removes the request from the queue and picker_answer then runs its callback
        // under the current generation. A failed ASSERT here ends only this helper, not the test
        // that called it.
        cm::Picker p;
        ASSERT_TRUE(cm::take_picker(&p));
        cm::picker_answer(cm::generation(), p.callback, Path(file), "");
    }
    std::vector<int> ops() const {
        std::vector<int> out;
        for (const auto& c : fake_.calls) out.push_back(c.op);
        return out;
    }
    // Returns the live mirror, so tests write selected directly, where a user would click a save
    // in the window.
    cardview::View& card(int slot) { return cm::state().cards[size_t(slot)]; }

    FakeCards fake_;
    VortiqCardApi api_{};
    VortiqLauncherCSettings settings_{};
    VortiqLauncherCConfig config_{};
    LauncherModel model_{};
};

// Opening creates the service first, then sends one open request per configured slot, which gives
// exactly two calls. The fake's saves take one block each, so ALPHA and BRAVO fill blocks 0 and 1
// of the 15 and leave 13 free. Nothing is selected until the user picks a save.
TEST_F(CardManager, OpeningReadsBothCardsIntoTheMirrors) {
    cm::open_manager(&model_);
    ASSERT_TRUE(cm::state().open);
    EXPECT_EQ(fake_.log.front(), "create");
    ASSERT_EQ(fake_.calls.size(), 2u);
    EXPECT_EQ(fake_.calls[0].path, "/cards/a.mcd");
    EXPECT_EQ(fake_.calls[1].path, "/cards/b.mcd");
    EXPECT_EQ(fake_.calls[1].slot, 1);
    ASSERT_EQ(card(0).card.saves.size(), 2u);
    EXPECT_EQ(card(0).card.saves[1].title, "BRAVO");
    EXPECT_EQ(card(0).card.free_blocks, 13);
    EXPECT_TRUE(card(0).card.used[1]);
    EXPECT_FALSE(card(0).card.used[2]);
    EXPECT_EQ(card(1).selected, -1);
    EXPECT_TRUE(card(1).writable);
    EXPECT_FALSE(card(1).read_only);
}

// One bad card must not keep the window from opening: slot 0 keeps the refused path and the
// service's message, while slot 1 loads normally. The path is changed in model_.settings because
// SetUp has already initialised the model from settings_.
TEST_F(CardManager, OpeningWhenTheServiceRefusesOneCardShowsItUnavailable) {
    std::snprintf(model_.settings.memcard_path[0], sizeof model_.settings.memcard_path[0], "%s",
                  "/bad.mcd");
    cm::open_manager(&model_);
    EXPECT_TRUE(cm::state().open);
    EXPECT_EQ(cm::state().notice, "Not a card: /bad.mcd");
    EXPECT_EQ(card(0).unavailable, "Not a card: /bad.mcd");
    EXPECT_EQ(card(0).path, Path("/bad.mcd"));
    EXPECT_TRUE(card(1).loaded);
}

// Each case spoils one precondition of open_manager. The window has to stay closed with no request
// sent, and only a failed create leaves a notice; the other refusals are silent.
TEST_F(CardManager, OpeningIsRefusedWithoutAUsableService) {
    struct Case {
        const char* name;
        void (*change)(VortiqCardApi*, VortiqLauncherCConfig*);
        const char* notice;
    };
    const Case cases[] = {
        {"no table",
         [](VortiqCardApi*, VortiqLauncherCConfig* c) { c->memcard_manager_service = nullptr; },
         ""},
        {"version 2", [](VortiqCardApi* a, VortiqLauncherCConfig*) { a->version = 2; }, ""},
        {"game running", [](VortiqCardApi*, VortiqLauncherCConfig* c) { c->game_running = 1; }, ""},
        {"create fails",
         [](VortiqCardApi* a, VortiqLauncherCConfig*) {
             a->create = [] { return static_cast<void*>(nullptr); };
         },
         "Cannot create card service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy of the table and config, so one case cannot spoil the
        // next.
        VortiqCardApi api = fake_api();
        VortiqLauncherCConfig config = config_;
        config.memcard_manager_service = &api;
        c.change(&api, &config);
        LauncherModel model{};
        launcher_model_init(&model, &settings_, &config, "");
        cm::open_manager(&model);
        EXPECT_FALSE(cm::state().open);
        EXPECT_EQ(cm::state().notice, c.notice);
        EXPECT_TRUE(fake_.calls.empty());
        // Shut down inside the loop, before the model, the config and the table it was opened with
        // go out of scope.
        cm::shutdown();
        launcher_model_release(&model);
    }
    // With no service behind it, a direct command throws CardError, so a caller cannot mistake a
    // request that was never sent for one that worked.
    EXPECT_THROW(cm::command(VORTIQ_CARD_SAVE, 0, 0, 0, Path(), true, cm::kCurrent), cm::CardError);
}

TEST_F(CardManager, CopyByButtonAndByDropSendTheSourceRevision) {
    cm::open_manager(&model_);
    card(0).selected = 1;
    // Read before the copy so that the request is compared with the revision the user was looking
    // at. The copy changes the target's draft, and the revision sent is that of the source.
    const uint64_t source_revision = card(0).revision;
    cm::copy_selected(&model_, 0);
    // All checks through this reference come before the drops below, which add calls and could
    // move the element it names.
    const FakeCards::Call& c = fake_.calls.back();
    EXPECT_EQ(c.op, VORTIQ_CARD_COPY_SAVE);
    EXPECT_EQ(c.slot, 0);
    EXPECT_EQ(c.target, 1);
    EXPECT_EQ(c.index, 1u);
    EXPECT_EQ(c.revision, source_revision);
    EXPECT_EQ(c.confirmed, 0);
    EXPECT_EQ(c.path, "");
    EXPECT_EQ(cm::state().notice,
              "Save copied to the other card draft. Use Save Card to write it.");
    ASSERT_EQ(card(1).card.saves.size(), 2u);
    EXPECT_TRUE(card(1).dirty);

    // A drop carries the revision of the moment the drag started: a changed draft refuses it.
    cm::drop_save(1, 0, card(1).revision - 1, 0);
    EXPECT_EQ(cm::state().notice, "Stale copy");
    // The arguments are source slot, save index, source revision and target slot. With the current
    // revision CHARLIE goes from card 1 to card 0, which then holds ALPHA, BRAVO and CHARLIE.
    cm::drop_save(1, 0, card(1).revision, 0);
    EXPECT_EQ(card(0).card.saves.size(), 3u);
}

TEST_F(CardManager, CopyToACardNotOpenAsksForItThenCopies) {
    // With its file gone, slot 1 fails to load when the manager opens, which leaves the copy
    // without a target.
    fake_.files.erase("/cards/b.mcd");
    cm::open_manager(&model_);
    ASSERT_FALSE(card(1).loaded);
    card(0).selected = 0;
    cm::copy_selected(&model_, 0);
    ASSERT_TRUE(cm::state().picker.pending);
    EXPECT_EQ(cm::state().picker.kind, cardpicker::Kind::OpenCard);
    const size_t before = fake_.calls.size();
    answer(""); // a cancel drops the copy
    EXPECT_EQ(fake_.calls.size(), before);

    // The cancelled copy left nothing behind, so the button has to be pressed again. This time the
    // answer yields two requests in a fixed order: open c.mcd in slot 1, then copy into it. The
    // reverse order would have no draft to copy into.
    cm::copy_selected(&model_, 0);
    answer("/cards/c.mcd");
    ASSERT_EQ(ops().size(), before + 2);
    EXPECT_EQ(fake_.calls[before].op, VORTIQ_CARD_OPEN);
    EXPECT_EQ(fake_.calls[before].slot, 1);
    EXPECT_EQ(fake_.calls[before + 1].op, VORTIQ_CARD_COPY_SAVE);
    ASSERT_EQ(card(1).card.saves.size(), 1u);
    EXPECT_EQ(card(1).card.saves[0].title, "ALPHA");
}

// A prompt remembers the revision it was opened with, and confirming it compares that with the
// draft as it is now. On a mismatch the manager refuses by itself: the call count does not move,
// so the service never sees the request.
TEST_F(CardManager, SaveAndDeletePromptsCheckTheRevisionTheyOpenedWith) {
    cm::open_manager(&model_);
    card(1).selected = 0;
    cm::copy_selected(&model_, 1); // card 0 now dirty
    cm::save_card(0);
    ASSERT_TRUE(cm::state().save_prompt.show);
    cm::save_prompt_save();
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_SAVE);
    EXPECT_EQ(fake_.calls.back().confirmed, 1);
    EXPECT_EQ(cm::state().notice, "Memory Card 1 saved. Backups verified.");
    EXPECT_FALSE(cm::state().save_prompt.show);
    // The file now holds ALPHA, BRAVO and the copied CHARLIE. Before the confirmed save the copy
    // existed only in the draft.
    EXPECT_EQ(fake_.files["/cards/a.mcd"].size(), 3u);

    // Opens a second prompt on card 0 and then changes both cards. The first copy touches card 1
    // only; the second goes into card 0 and is what makes the prompt's revision out of date.
    cm::save_card(0);
    card(0).selected = 0;
    cm::copy_selected(&model_, 0); // card 1 changes, card 0 does not
    card(1).selected = 0;
    cm::copy_selected(&model_, 1); // card 0 changes after the prompt opened
    const size_t calls = fake_.calls.size();
    cm::save_prompt_save();
    EXPECT_EQ(fake_.calls.size(), calls);
    EXPECT_EQ(cm::state().notice,
              "Draft changed after confirmation was opened; review and save again.");

    card(0).selected = 1;
    cm::delete_selected(0);
    ASSERT_TRUE(cm::state().delete_prompt.show);
    EXPECT_EQ(cm::state().delete_prompt.title, "BRAVO");
    // Copying into card 0 again changes its revision while the delete prompt is up. BRAVO is still
    // at index 1, yet the deletion is refused, because the check is on the revision and not on
    // whether the same save is still there.
    card(1).selected = 0;
    cm::copy_selected(&model_, 1);
    cm::delete_prompt_delete();
    EXPECT_EQ(cm::state().notice, "Save selection changed; select it again");
    EXPECT_FALSE(cm::state().delete_prompt.show);

    // No new selection is needed here: index 1 is still valid after the copy, so the mirror kept
    // it. The new prompt takes the current revision, and the deletion goes through.
    cm::delete_selected(0);
    cm::delete_prompt_delete();
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_DELETE_SAVE);
    EXPECT_EQ(fake_.calls.back().index, 1u);
    EXPECT_EQ(cm::state().notice, "Save removed from the draft. Use Save Card to write changes.");
}

TEST_F(CardManager, RefreshOfADirtyCardWaitsForThePrompt) {
    cm::open_manager(&model_);
    cm::refresh(1); // clean: at once
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_OPEN);
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardNone);

    card(0).selected = 0;
    cm::copy_selected(&model_, 0);
    // The count taken here shows that a refresh of a dirty card sends nothing while its prompt is
    // up. After the discard exactly two calls follow, at positions calls and calls + 1.
    const size_t calls = fake_.calls.size();
    cm::refresh(1);
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardRefresh);
    EXPECT_EQ(fake_.calls.size(), calls);
    cm::keep_editing();
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardNone);
    EXPECT_TRUE(card(1).dirty);

    cm::refresh(1);
    // Discarding resumes the held refresh. The draft is dropped first and the card opened
    // afterwards, so the reopened card comes up clean.
    cm::discard_changes();
    ASSERT_EQ(ops().size(), calls + 2);
    EXPECT_EQ(fake_.calls[calls].op, VORTIQ_CARD_DISCARD);
    EXPECT_EQ(fake_.calls[calls + 1].op, VORTIQ_CARD_OPEN);
    EXPECT_FALSE(card(1).dirty);
}

// Opening goes through the guard even when the card is clean and no prompt is needed. If the
// service refuses the file, the guard stays at kGuardOpen instead of falling back to kGuardNone,
// and the slot still shows the card it had.
TEST_F(CardManager, AFailedOpenOfACleanCardKeepsTheStepHeld) {
    cm::open_manager(&model_);
    cm::open_card(1);
    answer("/cards/missing.mcd");
    EXPECT_EQ(cm::state().notice, "Not a card: /cards/missing.mcd");
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardOpen);
    EXPECT_TRUE(card(1).loaded); // the previous mirror stays
    EXPECT_EQ(card(1).path, Path("/cards/b.mcd"));
}

TEST_F(CardManager, ClosingAsksAboutEachDirtyCardInTurn) {
    cm::open_manager(&model_);
    // Each copy dirties the other slot: ALPHA goes into card 1, then CHARLIE into card 0. Both
    // drafts are now unsaved, and the close has to ask twice.
    card(0).selected = 0;
    cm::copy_selected(&model_, 0);
    card(1).selected = 0;
    cm::copy_selected(&model_, 1);
    cm::close_requested();
    EXPECT_TRUE(cm::state().open);
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardClose);
    EXPECT_EQ(cm::state().guard.slot, 0);
    // Discarding card 0 does not end the close but moves the guard on to slot 1. Only when no
    // dirty card is left does the window close.
    cm::discard_changes();
    EXPECT_EQ(cm::state().guard.slot, 1);
    EXPECT_TRUE(cm::save_and_continue_enabled());
    cm::save_and_continue();
    EXPECT_FALSE(cm::state().open);
    // exit_ready belongs to a held quit. An ordinary close must leave it false, or closing the
    // manager would count as leave to exit.
    EXPECT_FALSE(cm::state().exit_ready);
    // Card 1 was saved, not discarded, so b.mcd holds CHARLIE and the copied ALPHA. Discarding
    // card 0 did not undo the copy made from it.
    EXPECT_EQ(fake_.files["/cards/b.mcd"].size(), 2u);
    // Closing keeps the service and its drafts.
    EXPECT_EQ(std::count(fake_.log.begin(), fake_.log.end(), "destroy"), 0);
}

TEST_F(CardManager, AQuitWithADirtyCardWaitsUntilThePlayerDecides) {
    // With nothing opened there is no draft to lose, so the quit is not held.
    EXPECT_FALSE(cm::hold_quit());
    cm::open_manager(&model_);
    card(0).selected = 0;
    cm::copy_selected(&model_, 0);
    // Hides the window while card 1 is still dirty. hold_quit must find the draft all the same and
    // bring the window back, since the prompt is drawn in it.
    cm::state().open = false;
    EXPECT_TRUE(cm::hold_quit());
    EXPECT_TRUE(cm::state().open);
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardQuit);
    EXPECT_EQ(cm::state().guard.slot, 1);
    cm::keep_editing();
    EXPECT_FALSE(cm::state().exit_ready);

    fake_.writable = false; // the file is read-only: only Save As can keep the draft
    cm::set_backup_folder(0, Path("/backup")); // any request reads both views again
    EXPECT_TRUE(cm::hold_quit());
    // A draft whose file cannot be written has no plain save to offer, so that button is disabled
    // and Save As remains.
    EXPECT_FALSE(cm::save_and_continue_enabled());
    cm::save_as_and_continue();
    answer("/cards/b.mcd"); // exists: refused, the step stays
    EXPECT_EQ(cm::state().notice, "Target exists");
    EXPECT_FALSE(cm::state().exit_ready);
    // The refused target left the quit guard in place, so the same step can be tried again with
    // another name. The save then goes out already confirmed, without the separate save prompt
    // that save_card_as shows.
    cm::save_as_and_continue();
    answer("/cards/new.mcd");
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_SAVE_AS);
    EXPECT_EQ(fake_.calls.back().confirmed, 1);
    EXPECT_EQ(cm::state().notice, "Memory Card 2 saved. Backups verified.");
    EXPECT_TRUE(cm::state().exit_ready);
    EXPECT_FALSE(cm::state().open);
}

// The export keeps the revision from when it was asked for, not the one in force when the file is
// chosen. Unlike the save prompt, the manager does not compare the two itself: it sends the old
// revision and shows the service's refusal.
TEST_F(CardManager, ExportSendsTheRevisionOfItsRequest) {
    cm::open_manager(&model_);
    card(0).selected = 1;
    const uint64_t asked = card(0).revision;
    cm::request_export(0);
    ASSERT_TRUE(cm::state().picker.pending);
    EXPECT_EQ(cm::state().picker.kind, cardpicker::Kind::ExportSave);
    EXPECT_EQ(cm::state().picker.start, Path("/cards/BRAVO.mcs"));
    // The request is taken by hand instead of through answer(), which leaves room to change the
    // draft between the question and its reply.
    cm::Picker p;
    ASSERT_TRUE(cm::take_picker(&p));
    card(1).selected = 0;
    cm::copy_selected(&model_, 1); // the draft changes before the file is chosen
    cm::picker_answer(cm::generation(), p.callback, Path("/out/b.mcs"), "");
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_EXPORT_SAVE);
    EXPECT_EQ(fake_.calls.back().revision, asked);
    EXPECT_EQ(fake_.calls.back().path, "/out/b.mcs");
    EXPECT_EQ(cm::state().notice, "Stale export");
}

TEST_F(CardManager, ImportAndBackupFoldersGoThroughTheService) {
    cm::open_manager(&model_);
    cm::import_save(1);
    // An import has no file name to propose, so the dialog starts in the card's folder; an export
    // proposes the save's name in that folder.
    EXPECT_EQ(cm::state().picker.start, Path("/cards"));
    answer("/saves/DELTA.mcs");
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_IMPORT_SAVE);
    EXPECT_EQ(cm::state().notice, "Save imported into the draft. Use Save Card to write changes.");
    EXPECT_EQ(card(1).card.saves.back().title, "DELTA");

    // Cleared so that the empty notice checked below shows that setting a folder reports nothing
    // on success. Index 1 is the secondary folder and index 0 the primary.
    cm::state().notice.clear();
    cm::set_backup_folder(1, Path("/backup/two"));
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_SET_BACKUP_SECONDARY);
    EXPECT_EQ(fake_.backups[1], "/backup/two");
    EXPECT_EQ(cm::state().notice, "");
    // Makes the fake refuse this one request. The service's text has to reach the notice
    // unchanged.
    fake_.refuse[VORTIQ_CARD_SET_BACKUP_PRIMARY] = "Same volume as the secondary folder";
    cm::set_backup_folder(0, Path("/backup/one"));
    EXPECT_EQ(cm::state().notice, "Same volume as the secondary folder");
}

TEST_F(CardManager, OneDialogAtATimeAndNoAnswerAfterShutdown) {
    cm::open_manager(&model_);
    cm::open_card(0);
    cm::save_card_as(1);
    EXPECT_EQ(cm::state().notice, "A file selection is already pending");
    cm::Picker p;
    ASSERT_TRUE(cm::take_picker(&p));
    // The request has already left the queue, so it is this flag that holds off a second one until
    // the answer arrives.
    cm::state().picker.waiting = true; // answered by a picker in a later frame
    cm::import_save(1);
    EXPECT_EQ(cm::state().notice, "A file selection is already pending");
    cm::picker_answer(cm::generation(), p.callback, Path(), "The dialog failed.");
    EXPECT_EQ(cm::state().notice, "The dialog failed.");

    // The failed dialog has freed the queue, so a new request is accepted.
    cm::open_card(0);
    ASSERT_TRUE(cm::take_picker(&p));
    // Kept from before the shutdown. An answer that arrives late carries this old generation, and
    // the manager must drop it rather than run its callback against a destroyed service.
    const uint64_t from = cm::generation();
    cm::shutdown();
    EXPECT_EQ(fake_.log.back(), "destroy");
    const size_t calls = fake_.calls.size();
    cm::picker_answer(from, p.callback, Path("/cards/c.mcd"), "");
    EXPECT_EQ(fake_.calls.size(), calls);
    EXPECT_EQ(cm::state().guard.kind, cm::kGuardNone);
}

TEST_F(CardManager, SaveCardAsWritesTheChosenTargetOnlyOnceConfirmed) {
    cm::open_manager(&model_);
    cm::save_card_as(0);
    ASSERT_TRUE(cm::state().picker.pending);
    EXPECT_EQ(cm::state().picker.kind, cardpicker::Kind::SaveCardAs);
    // Save As proposes the card's own path as the starting point.
    EXPECT_EQ(cm::state().picker.start, Path("/cards/a.mcd"));
    answer("/cards/copy.mcd");
    ASSERT_TRUE(cm::state().save_prompt.show);
    EXPECT_EQ(cm::state().save_prompt.target, Path("/cards/copy.mcd"));
    const size_t calls = fake_.calls.size();
    cm::save_prompt_cancel();
    EXPECT_FALSE(cm::state().save_prompt.show);
    EXPECT_EQ(fake_.calls.size(), calls);

    cm::save_card_as(0);
    answer("/cards/copy.mcd");
    // Read after the answer and before the save, as it is the revision the confirmed request has
    // to carry.
    const uint64_t revision = card(0).revision;
    cm::save_prompt_save();
    const FakeCards::Call& c = fake_.calls.back();
    EXPECT_EQ(c.op, VORTIQ_CARD_SAVE_AS);
    EXPECT_EQ(c.path, "/cards/copy.mcd");
    EXPECT_EQ(c.confirmed, 1);
    EXPECT_EQ(c.revision, revision);
    EXPECT_EQ(cm::state().notice, "Memory Card 1 saved. Backups verified.");
    EXPECT_EQ(fake_.files["/cards/copy.mcd"], (std::vector<std::string>{"ALPHA", "BRAVO"}));
    // After a Save As the slot belongs to the new file, and later saves of this card go there.
    EXPECT_EQ(card(0).path, Path("/cards/copy.mcd"));
}

// Windows names files in UTF-16 only, so a card path or a save name that is not UTF-8 names no
// file there: the manager says so, or proposes the folder alone, and never throws out of its
// window.
TEST_F(CardManager, TextThatNamesNoFileNeverThrowsOutOfTheWindow) {
    // 0x82 can only continue a UTF-8 sequence, so after the plain letters it makes the text
    // invalid.
    const std::string odd = "BA\x82\xA0"; // Shift-JIS bytes
    fake_.files["/cards/a.mcd"] = {odd};
    std::snprintf(model_.settings.memcard_path[1], sizeof model_.settings.memcard_path[1],
                  "/cards/%s.mcd", odd.c_str());
    EXPECT_NO_THROW(cm::open_manager(&model_));
    ASSERT_TRUE(cm::state().open);
    EXPECT_FALSE(card(1).loaded);
    EXPECT_FALSE(card(1).unavailable.empty());
    card(0).selected = 0;
    EXPECT_NO_THROW(cm::request_export(0));
    ASSERT_TRUE(cm::state().picker.pending);
    const Path start = cm::state().picker.start;
    // Both outcomes are allowed because they depend on the platform: the folder alone where the
    // name cannot be converted, or a file inside that folder where it can.
    EXPECT_TRUE(start == Path("/cards") || start.parent_path() == Path("/cards")) << start;
    answer("/out/save.mcs");
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_EXPORT_SAVE);
    EXPECT_EQ(cm::state().notice, "MCS exported. No card changed and no backup created.");
}

// The desktop shows one dialog at a time: a card request made while it shows another is
// refused, and the queue takes the next request once that dialog has answered.
TEST_F(CardManager, ARequestWhileTheDesktopDialogIsOpenIsRefusedNotLost) {
    // Static because the service members are plain function pointers, whose lambdas cannot
    // capture. It is reset on the next line because a static outlives one run of the test.
    static int begun;
    begun = 0;
    MediaServices desktop{};
    desktop.desktop_available = [] { return 1; };
    desktop.desktop_begin = [](int, const char*, const std::vector<std::string>&, const char*,
                               const char*) {
        if (ui_pick_desktop_pending()) return 0; // one dialog at a time, as the desktop's
        ++begun;
        return 1;
    };
    media_set_services(&desktop);
    const PlatEnvSaved saved = plat_env_save("VEZ_NO_DESKTOP_PICKER");
    plat_env_set("VEZ_NO_DESKTOP_PICKER", "1"); // keeps the system's own card dialog out
    cm::open_manager(&model_);
    ui_pick_folder(&model_, "Memory card backup folder", [](const char*) {});
    // The card request is queued without complaint, as the manager's own queue is empty. It is the
    // pump that offers it to the desktop, gets 0 back because the folder dialog is up, and turns
    // that into the notice; begun stays at 1.
    cm::open_card(1);
    launcher_card_dialog_pump(&model_);
    EXPECT_EQ(cm::state().notice, "A file selection is already pending");
    EXPECT_EQ(begun, 1);
    ui_pick_desktop_answer(&model_, 0, nullptr); // the folder dialog is cancelled

    cm::state().notice.clear();
    cm::open_card(1);
    EXPECT_EQ(cm::state().notice, "");
    launcher_card_dialog_pump(&model_);
    EXPECT_EQ(begun, 2);
    ui_pick_desktop_answer(&model_, 1, "/cards/c.mcd");
    EXPECT_EQ(fake_.calls.back().op, VORTIQ_CARD_OPEN);
    EXPECT_EQ(fake_.calls.back().path, "/cards/c.mcd");
    plat_env_restore(saved);
    ui_pick_teardown();
    // The table is a local of this test, so it is withdrawn before it goes out of scope.
    media_set_services(nullptr);
}

TEST(CardView, MirrorCopiesTheRecordAndKeepsAValidSelection) {
    VortiqCardSave saves[2]{};
    saves[0].title = "ONE";
    saves[0].icon_frame_count = 7; // more than three frames never exist
    saves[1].file_name = nullptr;
    VortiqCardView v{};
    v.path = nullptr;
    v.error = "Bad block chain";
    // 0x8005 sets bits 0, 2 and 15. Bits 0 and 2 mark the first and third blocks as used, and bit
    // 15 is ignored because a card has only blocks 0 to 14.
    v.used_blocks = 0x8005; // bit 15 is no block
    v.save_count = 2;
    v.saves = saves;
    v.revision = 4;
    cardview::View m;
    m.selected = 1;
    cardview::apply(&m, v);
    EXPECT_TRUE(m.path.empty());
    EXPECT_TRUE(m.read_only);
    EXPECT_EQ(m.card.errors, std::vector<std::string>{"Bad block chain"});
    EXPECT_TRUE(m.card.used[0]);
    EXPECT_FALSE(m.card.used[1]);
    EXPECT_TRUE(m.card.used[2]);
    EXPECT_EQ(m.card.saves[0].icon_frames.size(), 3u);
    EXPECT_EQ(m.card.saves[1].file_name, "");
    EXPECT_EQ(m.selected, 1);
    // Index 1 was valid with two saves and was kept. With one save it is out of range and falls
    // back to -1, so no command can act on a save that is gone. The errors are replaced on each
    // apply, not added to.
    v.save_count = 1;
    v.error = "";
    cardview::apply(&m, v);
    EXPECT_EQ(m.selected, -1);
    EXPECT_TRUE(m.card.errors.empty());
}

TEST(CardPicker, EachKindSetsUpItsDialog) {
    // Both open kinds share one set of flags and both save kinds the other. The last row passes a
    // value outside the enum, which must fall back to the Open Card dialog.
    struct Case {
        cardpicker::Kind kind;
        bool save;
        const char* title;
        const char* first_filter;
        const char* ext;
        uint32_t flags;
    };
    const Case cases[] = {
        {cardpicker::Kind::OpenCard, false, "Open Card", "PS1 memory cards", "mcd", 0x81808},
        {cardpicker::Kind::SaveCardAs, true, "Save Card As", "PS1 memory cards", "mcd", 0x8080A},
        {cardpicker::Kind::ExportSave, true, "Export PS1 save", "PS1 single saves", "mcs", 0x8080A},
        {cardpicker::Kind::ImportSave, false, "Import PS1 save", "PS1 single saves", "mcs",
         0x81808},
        {cardpicker::Kind(9), false, "Open Card", "PS1 memory cards", "mcd", 0x81808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const PlatFileDialog d = cardpicker::setup({c.kind, Path("/cards/a.mcd")}, false);
        EXPECT_EQ(d.save, c.save);
        EXPECT_EQ(d.title, c.title);
        ASSERT_EQ(d.filters.size(), 2u);
        EXPECT_EQ(d.filters[0].first, c.first_filter);
        EXPECT_EQ(d.filters[1].second, "*.*");
        EXPECT_EQ(d.default_ext, c.ext);
        EXPECT_EQ(d.flags, c.flags);
        EXPECT_EQ(d.folder, "/cards");
        EXPECT_EQ(d.file, "/cards/a.mcd");
    }
    // The second argument says whether the start path is a folder. If true, the whole path is the
    // folder and no file is proposed; if false, the path is split and /cards/a.mcd gives the
    // folder /cards.
    EXPECT_EQ(cardpicker::setup({cardpicker::Kind::OpenCard, Path("/cards")}, true).file, "");
    EXPECT_EQ(cardpicker::setup({cardpicker::Kind::OpenCard, Path("/cards")}, true).folder,
              "/cards");
    const PlatFileDialog none = cardpicker::setup({cardpicker::Kind::OpenCard, Path()}, false);
    EXPECT_EQ(none.folder, "");
    EXPECT_EQ(none.file, "");
    // A name this long cannot be proposed, so it is dropped entirely instead of being cut to some
    // other name. The folder is still used.
    const std::string long_name = "/cards/" + std::string(32768, 'a');
    const PlatFileDialog too_long =
        cardpicker::setup({cardpicker::Kind::OpenCard, Path(long_name)}, false);
    EXPECT_EQ(too_long.file, "");
    EXPECT_EQ(too_long.folder, "/cards");

    const PickRequest r = cardpicker::pick_request({cardpicker::Kind::OpenCard, Path()}, false);
    EXPECT_EQ(r.patterns, (std::vector<std::string>{"*.mcd", "*.mcr", "*.mc", "*.srm", "*"}));
    EXPECT_EQ(r.filter_label, "PS1 memory cards");
}

TEST(CardPicker, ChooseReportsChoiceCancelAndFailure) {
    // Static so that the two lambdas below can read them without a capture.
    static int result;
    static uint32_t code;
    const auto dialog = [](const PlatFileDialog&, std::string* chosen) {
        if (result) *chosen = "/cards/chosen.mcd";
        return result;
    };
    const auto error = [] { return code; };
    const cardpicker::Request req{cardpicker::Kind::ImportSave, Path("/saves/x.mcs")};
    result = 1;
    EXPECT_EQ(cardpicker::choose(req, dialog, error).path, Path("/cards/chosen.mcd"));
    result = 0;
    // A result of 0 stands for a cancel as well as a failure, and only the error code tells them
    // apart: 0 is a silent cancel, any other value becomes a message.
    code = 0;
    const cardpicker::Result cancel = cardpicker::choose(req, dialog, error);
    EXPECT_TRUE(cancel.path.empty());
    EXPECT_EQ(cancel.error, "");
    code = 12290;
    EXPECT_EQ(cardpicker::choose(req, dialog, error).error,
              "The Windows file dialog failed (code 12290). No card was changed.");
}

// The launcher's pickers answer a name typed without an extension; the desktop dialog asked
// about that name, so a file the extension makes it name is refused, not replaced.
TEST(CardPicker, SaveAnswerAddsTheExtensionAndRefusesAFileItWouldReplace) {
    struct Case {
        const char* chosen;
        bool exists; // the name with the extension exists
        const char* path;
        bool refused;
    };
    // The second and third rows differ in what the user was asked. Typing ALPHA means the dialog
    // never asked about ALPHA.mcs, so an existing one is refused; typing ALPHA.mcs means it did,
    // so the name is accepted. An extension the user typed, such as .bin, is kept.
    const Case cases[] = {
        {"/cards/ALPHA", false, "/cards/ALPHA.mcs", false},
        {"/cards/ALPHA", true, "", true},
        {"/cards/ALPHA.mcs", true, "/cards/ALPHA.mcs", false},
        {"/cards/ALPHA.bin", false, "/cards/ALPHA.bin", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        std::string error;
        // The unary plus turns each lambda into a plain function pointer, which gives both
        // branches of the conditional the same type.
        const Path got = cardpicker::save_answer(
            Path(c.chosen), "mcs",
            c.exists ? +[](const Path&) { return true; } : +[](const Path&) { return false; },
            &error);
        EXPECT_EQ(got, Path(c.path)) << c.chosen;
        EXPECT_EQ(!error.empty(), c.refused) << c.chosen << ": " << error;
    }
}

TEST(CardManagerText, FitCutsWholeCharactersAndActionRowsWrap) {
    HeadlessImgui ui;
    ui.begin_frame();
    // Widths are measured with the current font, so the limits below hold whatever its size. The
    // extra 0.5 keeps the checks away from an exact floating-point tie.
    const float dots = ImGui::CalcTextSize("...").x, a = ImGui::CalcTextSize("a").x;
    EXPECT_EQ(cm::fit("abc", 1000), "abc");
    EXPECT_EQ(cm::fit("abcdef", dots + 2 * a + 0.5f), "ab...");
    EXPECT_EQ(cm::fit("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", dots + 0.5f), "...");
    EXPECT_EQ(cm::fit("abcdef", 1), "...");
    // The euro sign is three bytes long, so a cut made by bytes could leave part of one behind.
    // The result is checked only for being valid UTF-8.
    const std::string cut = cm::fit("a\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", dots + a + 0.5f);
    EXPECT_TRUE(plat_utf8_valid(cut)) << cut;
    ui.end_frame();

    const float w[] = {50, 50, 100, 50, 50};
    struct Case {
        float width;
        int rows;
    };
    // With gaps of 8 the whole row needs 300 + 32 = 332, which fits 400. At 250 the first three
    // take 216 and a fourth would make 274, so two rows. At 200 the rows are 50+50, 100+50 and 50.
    // At 40 no button fits, yet each still gets a row of its own.
    for (const Case& c : {Case{400, 1}, Case{250, 2}, Case{200, 3}, Case{40, 5}})
        EXPECT_EQ(cm::action_rows(w, 5, c.width, 8), c.rows) << c.width;
}

// The window over service tables with one member missing each: drawn for a few frames with
// every prompt up, no member that is missing is ever called and every stack is balanced.
TEST_F(CardManager, WindowDrawsOverEveryTableWithNoMissingMemberCalled) {
    struct Case {
        const char* name;
        void (*remove)(VortiqCardApi*);
    };
    const Case cases[] = {
        {"whole", [](VortiqCardApi*) {}},
        {"no destroy", [](VortiqCardApi* a) { a->destroy = nullptr; }},
        {"no view", [](VortiqCardApi* a) { a->view = nullptr; }},
        {"no execute", [](VortiqCardApi* a) { a->execute = nullptr; }},
        {"no backup_folder", [](VortiqCardApi* a) { a->backup_folder = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is refilled in place because the model's config points at this very object.
        api_ = fake_api();
        c.remove(&api_);
        HeadlessImgui ui(1100, 760);
        cm::open_manager(&model_);
        ASSERT_TRUE(cm::state().open);
        for (int frame = 0; frame < 6; ++frame) {
            // The steps are spread over frames so that each prompt is drawn at least twice: first
            // the save prompt with the details open, then the delete and close prompts. Without
            // view nothing can fill the mirrors, so these calls must also cope with a selection
            // that names no save.
            if (frame == 2) {
                card(0).selected = 0;
                cm::save_card(0);
                cm::state().details = true;
            }
            if (frame == 4) {
                cm::save_prompt_cancel();
                cm::delete_selected(0);
                cm::copy_selected(&model_, 0);
                cm::close_requested(); // card 2 unsaved: the prompt asks
            }
            ui.begin_frame();
            cm::draw(&model_);
            ui.end_frame();
        }
        // Ends the case with no service left, so the next table is used from its create onwards.
        // It also runs the shutdown with destroy missing.
        cm::shutdown();
    }
}

// A close with a dirty card goes through "Save As and Continue" in the in-window browser, which
// takes the whole popup stack while it is up: once it is gone (cancelled, refused or chosen),
// the prompt is back and the close can complete.
TEST_F(CardManager, CloseThroughTheInWindowBrowserBringsThePromptBack) {
    struct Case {
        const char* name;
        const char* answer; // "" cancels the browser
        bool closes;        // the close completes with this answer alone
    };
    const Case cases[] = {
        {"cancelled", "", false},
        {"refused: the target exists", "/cards/b.mcd", false},
        {"saved", "/cards/new.mcd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessImgui ui(1100, 760);
        cm::open_manager(&model_);
        card(0).selected = 0;
        cm::copy_selected(&model_, 0); // card 2 is dirty
        cm::close_requested();
        const auto frame = [&](bool browser) {
            ui.begin_frame();
            if (browser) { // the shell's browser, a popup of the same level
                // Asked for again on each frame, as the shell does while its browser is up. This
                // takes the popup level that the manager's prompt was using, so the prompt is
                // closed from outside.
                ImGui::OpenPopup("Choose file");
                if (ImGui::BeginPopupModal("Choose file")) ImGui::EndPopup();
            }
            cm::draw(&model_);
            const ImGuiWindow* w = ImGui::FindWindowByName("Unsaved card changes");
            // ImGui still finds a window by name after it has stopped being drawn, so the pointer
            // alone proves nothing; Active tells whether it was submitted in this frame.
            const bool prompt = w && w->Active;
            ui.end_frame();
            return prompt;
        };
        bool prompt = false;
        for (int i = 0; i < 3; ++i) prompt = frame(false);
        ASSERT_TRUE(prompt);
        cm::save_as_and_continue();
        cm::Picker p;
        ASSERT_TRUE(cm::take_picker(&p));
        // Tells the manager that the browser is up. While it is, draw must not reopen its prompt,
        // or the two popups would keep closing each other.
        builtin_picker().open = true;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(frame(true));
        builtin_picker().open = false;
        cm::picker_answer(cm::generation(), p.callback, Path(c.answer), "");
        for (int i = 0; i < 3; ++i) prompt = frame(false);
        if (c.closes) {
            EXPECT_FALSE(cm::state().open);
            continue;
        }
        EXPECT_TRUE(prompt) << "the prompt did not come back";
        // The close is still being held after a cancel or a refusal, so discarding the draft from
        // the returned prompt has to finish it.
        cm::discard_changes();
        for (int i = 0; i < 2; ++i) frame(false);
        EXPECT_FALSE(cm::state().open) << "the close never completed";
        cm::shutdown();
    }
}

} // namespace
