/*
 * Checks the first-run setup wizard and the setup progress modal from two sides. The helpers that
 * choose texts, hints and blockers are called directly and compared with exact strings, while the
 * modals are drawn headless and judged by whether their popup window is active. Drawing tests fill
 * a model by hand or build it from a host configuration, then pass it to Frame::draw, which runs
 * several ImGui frames on one context. The last test installs fake host callbacks that count their
 * calls in g_smoke, so the counters have to be reset before the model is built and read again
 * before drawing.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <cstring>
#include <memory>
#include <string>

#include "launcher/api/bios.h"
#include "launcher/api/media.h"
#include "launcher/model/model.h"
#include "launcher/ui/media/media.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/home/home.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/screen_frame_fixture.h"

namespace {

// An empty word is found in any text that has characters but not in an empty one, and a null text
// contains nothing. Only ASCII letters are folded: the two bytes of an accented letter have to
// match exactly, so its capital form is not found.
TEST(SetupWizard, PlatformWordsIgnoreCase) {
    struct Case {
        const char* text;
        const char* word;
        bool found;
    };
    const Case cases[] = {
        {"Sony PlayStation", "PLAYSTATION", true},
        {"gba", "GBA", true},
        {"NINTENDO DS", "GBA", false},
        {"abc", "", true},
        {"", "", false},
        {nullptr, "PSX", false},
        {"caf\xc3\xa9", "CAF\xc3\xa9", true},
        {"caf\xc3\xa9", "CAF\xc3\x89", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup_plat_contains_ci(c.text, c.word), c.found) << (c.text ? c.text : "null");
    // The family is picked by words inside the label in any case, and a label with none of them,
    // or no label, falls to other.
    EXPECT_EQ(setup_family("the playstation console"), SetupFamily::playstation);
    EXPECT_EQ(setup_family("gba"), SetupFamily::gba);
    EXPECT_EQ(setup_family("Super Nintendo"), SetupFamily::snes);
    EXPECT_EQ(setup_family(nullptr), SetupFamily::other);
    EXPECT_EQ(setup_family("NINTENDO DS"), SetupFamily::other);
}

TEST(SetupWizard, SetupRequiredTextsByFamily) {
    // The Super Nintendo text names no BIOS even with true as the second argument, and it brings
    // its own noun, so a null noun does no harm.
    EXPECT_EQ(setup_required_text(SetupFamily::snes, true, "Quest", nullptr),
              "Quest needs a playable Super Nintendo ROM before you can launch. Pick your file "
              "below (you must legally own this dump).");
    // An empty title is replaced by "this game", which keeps the sentence whole.
    EXPECT_EQ(setup_required_text(SetupFamily::playstation, true, "", "disc"),
              "this game needs a disc to launch. You must legally own the dumps.");
    EXPECT_EQ(setup_required_text(SetupFamily::playstation, false, "Quest", "disc"),
              "Quest needs a playable disc before you can launch. Pick your file below (you "
              "must legally own this dump).");
    EXPECT_EQ(setup_required_text(SetupFamily::other, true, "Quest", "ROM"),
              "Quest needs a BIOS image and a playable ROM before you can launch. Pick both "
              "below (you must legally own these dumps).");
}

// Fits while the text is at most 20 bytes, counting the ellipsis as one.
bool fits20(const std::string& s) {
    size_t n = 0;
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are skipped, so what is counted is
    // characters: the two bytes C3 A9 add 1, and so do the three of the ellipsis.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n <= 20;
}

TEST(SetupWizard, ProgressLineIsCutToTwoLinesOnACharacter) {
    EXPECT_EQ(setup_fit_two_lines("short", fits20), "short");
    // 26 letters do not fit. The longest beginning that leaves room for the ellipsis has 19
    // letters, a to s, which makes 20 with it.
    EXPECT_EQ(setup_fit_two_lines("abcdefghijklmnopqrstuvwxyz", fits20),
              "abcdefghijklmnopqrs\xE2\x80\xA6");
    // A cut never lands inside a multi-byte character.
    const std::string s = "abcdefghijklmnopqr\xc3\xa9\xc3\xa9\xc3\xa9";
    // 18 letters and three accented ones make 21 characters, one too many. Keeping one accented
    // letter gives 18 + 1 + 1 = 20, and both of its bytes stay together.
    const std::string cut = setup_fit_two_lines(s, fits20);
    EXPECT_EQ(cut, "abcdefghijklmnopqr\xc3\xa9\xE2\x80\xA6");
    // The match depends on case: capital WARNING and both spellings of "do not" used here count,
    // while a lower-case "warning" does not.
    EXPECT_TRUE(setup_progress_is_warning("WARNING: low disk"));
    EXPECT_TRUE(setup_progress_is_warning("Building. Do not close the launcher"));
    EXPECT_TRUE(setup_progress_is_warning("DO NOT unplug"));
    EXPECT_FALSE(setup_progress_is_warning("warning, lower case"));
    EXPECT_FALSE(setup_progress_is_warning(nullptr));
}

struct Frame {
    HeadlessImgui ui;
    LauncherTheme theme{};
    // Returns whether the named popup is showing after the last of three frames. The ImGui context
    // belongs to the struct, so a second call goes on from the popups the first one left, and a
    // test can watch a modal close.
    bool draw(LauncherModel* m, const char* popup) {
        bool open = false;
        // ImGui may need more than one frame to open, size or close a popup, so only the state
        // after the third one counts.
        for (int i = 0; i < 3; ++i) {
            ui.begin_frame();
            ImGui::Begin("root");
            draw_setup_wizard_modal(m, theme, kNoPictures);
            // Asked inside the root window because popup levels are relative to the window being
            // built. With AnyPopupId the name is ignored and any popup open at this level counts,
            // so the name is checked after the loop.
            open = ImGui::IsPopupOpen(popup, ImGuiPopupFlags_AnyPopupId);
            ImGui::End();
            ui.end_frame();
        }
        // ImGui remembers a window after it has closed, so finding it by name is not enough;
        // Active tells whether it was drawn in the last frame.
        return open && ImGui::FindWindowByName(popup) && ImGui::FindWindowByName(popup)->Active;
    }
};

TEST(SetupWizard, DsHostShowsOnlyTheProgressModal) {
    auto m = std::make_unique<LauncherModel>();
    m->host.title = "Vantaris";
    m->bios.setup_open = 1; // the host does not offer setup, so this never opens the wizard
    Frame f;
    EXPECT_FALSE(f.draw(m.get(), "First-run setup"));
    EXPECT_FALSE(f.draw(m.get(), "Setup progress"));
    // A running job is enough to bring up the progress modal, even on a host without setup.
    m->jobs.prep_running = 1;
    m->jobs.prep_progress = -1.0f;
    std::snprintf(m->jobs.prep_status, sizeof m->jobs.prep_status, "%s",
                  std::string(600, 'x').c_str()); // far longer than two lines
    EXPECT_TRUE(f.draw(m.get(), "Setup progress"));
}

TEST(SetupWizard, OfferedSetupOpensTheWizardAndQuitEnds) {
    // The wizard has to open both with and without a BIOS section.
    for (int uses_bios = 0; uses_bios < 2; ++uses_bios) {
        auto m = std::make_unique<LauncherModel>();
        m->host.first_run_setup = 1;
        m->host.uses_bios = uses_bios;
        m->host.platform_label = "SUPER NINTENDO";
        m->bios.setup_open = 1;
        m->bios.setup_step = 1;
        Frame f;
        EXPECT_TRUE(f.draw(m.get(), "First-run setup")) << uses_bios;
        EXPECT_EQ(m->exit_action, 0);
        // Clearing the flag is all it takes: the next frames close the popup that is still open in
        // the same context.
        m->bios.setup_open = 0;
        EXPECT_FALSE(f.draw(m.get(), "First-run setup"));
    }
    EXPECT_EQ(setup_wizard_shows(nullptr), false);
}

// Each step removes the reason just reported, so the next one in the order comes up. At the first
// call the BIOS is unchecked too, and while the job runs it still is, yet the earlier reason wins
// both times.
TEST(SetupWizard, ConfirmHintsInOrder) {
    auto m = std::make_unique<LauncherModel>();
    m->host.media_noun = "disc";
    m->host.uses_bios = 1;
    EXPECT_EQ(setup_confirm_hint(m.get()), "Select a disc first");
    m->game.present = 1;
    std::snprintf(m->game.path, sizeof m->game.path, "game.cue");
    m->jobs.prep_running = 1;
    EXPECT_EQ(setup_confirm_hint(m.get()), "Wait for the current job to finish");
    m->jobs.prep_running = 0;
    EXPECT_EQ(setup_confirm_hint(m.get()), "BIOS check required");
    m->bios.ok = 1;
    EXPECT_EQ(setup_confirm_hint(m.get()), "");
}

TEST(SetupWizard, PreparationTextsAndTrackImages) {
    struct Ext {
        const char* path;
        const char* ext;
    };
    // The extension comes back as it was written, although it is matched in any case. It has to be
    // the whole ending of the file name: a dot in a directory name or a longer ending such as
    // .bins gives an empty result.
    const Ext exts[] = {{"/games/Disc.BIN", ".BIN"},
                        {"a/b.img", ".img"},
                        {"a/b.cue", ""},
                        {"a.bin/track", ""},
                        {"noext", ""},
                        {nullptr, ""},
                        {"x.bins", ""}};
    for (const Ext& e : exts)
        EXPECT_EQ(setup_track_image_extension(e.path), e.ext) << (e.path ? e.path : "null");

    auto m = std::make_unique<LauncherModel>();
    m->host.platform_label = "PlayStation";
    EXPECT_EQ(setup_prepare_caption(m.get()), "Prepare disc\xE2\x80\xA6");
    m->host.platform_label = "NINTENDO DS";
    EXPECT_EQ(setup_prepare_caption(m.get()), "Convert raw dump\xE2\x80\xA6");
    m->host.setup_generate_offered = 1;
    EXPECT_EQ(setup_prepare_caption(m.get()), "Convert raw dump\xE2\x80\xA6"); // no callback
    // Nothing here calls it; the caption changes because the pointer is no longer null.
    m->host.rebuild_fn = [](const char*, char*, size_t, char*, size_t, VortiqLauncherCProgressFn,
                            void*) { return 1; };
    EXPECT_EQ(setup_prepare_caption(m.get()), "Generate & rebuild\xE2\x80\xA6");
    // The host's own button text goes before every caption chosen by platform or by callback.
    m->host.setup_step_button = "Build it";
    EXPECT_EQ(setup_prepare_caption(m.get()), "Build it");

    // The medium-based button names the BIOS first, then the medium.
    m->host.media_noun = "disc";
    // The host does not use a BIOS yet, so the medium is the first thing asked for. Setting
    // uses_bios below puts the BIOS in front of it.
    EXPECT_EQ(setup_prepare_blocker(m.get()), "Select a verified disc first");
    m->host.uses_bios = 1;
    EXPECT_EQ(setup_prepare_blocker(m.get()), "Select a PlayStation BIOS first");
    m->bios.ok = 1;
    m->game.present = 1;
    std::snprintf(m->game.path, sizeof m->game.path, "g.cue");
    std::snprintf(m->game.size_text, sizeof m->game.size_text, "--"); // unreadable
    // A present game with a path is not enough; as long as the size text is "--" the disc does not
    // count as verified.
    EXPECT_EQ(setup_prepare_blocker(m.get()), "Select a verified disc first");
    std::snprintf(m->game.size_text, sizeof m->game.size_text, "1 MB");
    EXPECT_EQ(setup_prepare_blocker(m.get()), "");
}

TEST(SetupWizard, ToolsVersionLineAndArchive) {
    auto m = std::make_unique<LauncherModel>();
    // With no installed version the whole line is empty. Once there is one, the latest version
    // reads as a dash until an update is known.
    EXPECT_EQ(setup_tools_version_line(m.get()), "");
    std::snprintf(m->jobs.toolchain_version, sizeof m->jobs.toolchain_version, "v1.2");
    EXPECT_EQ(setup_tools_version_line(m.get()), "Installed: v1.2   Latest: \xE2\x80\x94");
    m->jobs.toolchain_ready = m->jobs.toolchain_update_available = 1;
    std::snprintf(m->jobs.toolchain_update_version, sizeof m->jobs.toolchain_update_version,
                  "v1.3");
    EXPECT_EQ(setup_tools_version_line(m.get()), "Installed: v1.2   Latest: v1.3");

    std::snprintf(m->jobs.prep_error, sizeof m->jobs.prep_error, "Select a zip");
    setup_take_toolchain_archive(m.get(), nullptr); // cancelled: nothing changes
    EXPECT_STREQ(m->jobs.prep_error, "Select a zip");
    // A path that does not fit is refused whole: the stored path stays empty and the error is
    // replaced. A cut path would name a different file.
    const std::string long_path(700, 'z');
    setup_take_toolchain_archive(m.get(), long_path.c_str());
    EXPECT_STREQ(m->jobs.toolchain_archive_path, "");
    EXPECT_STREQ(m->jobs.prep_error, "That toolchain zip path is too long to use.");
    // Accepting an archive stores the path and clears the error left by the earlier attempt.
    setup_take_toolchain_archive(m.get(), "/dl/cmake-clang-v1-x64.zip");
    EXPECT_STREQ(m->jobs.toolchain_archive_path, "/dl/cmake-clang-v1-x64.zip");
    EXPECT_STREQ(m->jobs.prep_error, "");
}

// A host that offers setup with the build tools, a BIOS and a game file, fully drawn.
struct WizardHost {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // Sets the model's fields directly, without launcher_model_init, so a test starts from exactly
    // these values and zeroes. Step 1 is the wizard's main page.
    WizardHost() {
        m->host.first_run_setup = 1;
        m->host.host_only_persist = 1;
        m->host.title = "Quest";
        m->host.platform_label = "PlayStation";
        m->host.media_noun = "disc";
        m->host.uses_bios = 1;
        m->bios.setup_open = 1;
        m->bios.setup_step = 1;
    }
    // Fills the three fields by which the helpers recognise a usable game: present, a path and a
    // size text other than "--". No such file has to exist.
    void choose_game() {
        m->game.present = 1;
        std::snprintf(m->game.path, sizeof m->game.path, "/games/quest.cue");
        std::snprintf(m->game.size_text, sizeof m->game.size_text, "600 MB");
    }
};

TEST(SetupWizard, BackReturnsToTheToolsPage) {
    WizardHost h;
    h.m->host.toolchain_offered = 1;
    // Offering the tools does not bring up their page by itself while the wizard stands at step 1.
    EXPECT_FALSE(setup_tools_page_shows(h.m.get()));
    h.m->jobs.toolchain_update_skipped = 1;
    std::snprintf(h.m->jobs.prep_status, sizeof h.m->jobs.prep_status, "Keeping current toolchain");
    // Going back also undoes the choice to keep the current tools and clears the status line that
    // choice left.
    setup_back_to_tools(h.m.get());
    EXPECT_TRUE(setup_tools_page_shows(h.m.get()));
    EXPECT_EQ(h.m->jobs.toolchain_update_skipped, 0);
    EXPECT_STREQ(h.m->jobs.prep_status, "");
    Frame f;
    EXPECT_TRUE(f.draw(h.m.get(), "First-run setup"));
}

TEST(SetupWizard, RequiredPreparationFinishesByItself) {
    WizardHost h;
    h.m->host.setup_media_offered = 1;
    h.m->bios.ok = 1;
    h.choose_game();
    // The BIOS and the game are both in order, so the preparation is the only thing the wizard
    // still waits for.
    EXPECT_TRUE(setup_waits_for_prepare(h.m.get()));
    Frame f;
    EXPECT_TRUE(f.draw(h.m.get(), "First-run setup")); // not prepared: only Quit leads on
    EXPECT_EQ(h.m->bios.setup_open, 1);
    h.m->jobs.media_prepared = 1;
    h.m->exit_action = 3; // a rebuilt program is starting: never finish then
    // The result is not used: what matters is that setup_open survives the frames although the
    // preparation is done.
    f.draw(h.m.get(), "First-run setup");
    EXPECT_EQ(h.m->bios.setup_open, 1);
    h.m->exit_action = 0;
    // Finishing happens while drawing: one of the three frames clears setup_open and the popup is
    // gone by the last.
    EXPECT_FALSE(f.draw(h.m.get(), "First-run setup"));
    EXPECT_EQ(h.m->bios.setup_open, 0);
}

TEST(SetupWizard, GameCubeKeepsTheConfirmButtonAfterPreparing) {
    // Static, so it outlives the model that points to it. Only the id is set, and that alone
    // selects the behaviour tested here.
    static LauncherSystemProfile gc{};
    gc.id = "gamecube";
    WizardHost h;
    h.m->profile = &gc;
    h.m->host.setup_media_offered = 1;
    EXPECT_TRUE(setup_waits_for_prepare(h.m.get()));
    h.m->jobs.media_prepared = 1;
    // Once prepared, the wizard no longer waits, so confirming is left to the button. The disc
    // host in the test before this one closes without it.
    EXPECT_FALSE(setup_waits_for_prepare(h.m.get()));
}

TEST(SetupWizard, DiscSetFindsSiblings) {
    static const VortiqLauncherCDisc discs[2] = {};
    WizardHost h;
    h.m->discs.list = discs;
    h.m->discs.count = 2;
    // Both list entries are zeroed and no game is chosen, so there is nothing to find, and the
    // call reports that in the status line.
    setup_find_other_discs(h.m.get());
    EXPECT_STREQ(h.m->jobs.prep_status,
                 "No sibling disc images found next to the one you picked -- browse for them.");
    Frame f;
    EXPECT_TRUE(f.draw(h.m.get(), "First-run setup"));
}

TEST(SetupWizard, BiosTextsByFamily) {
    EXPECT_STREQ(setup_bios_texts(SetupFamily::playstation, true).empty_text, "OpenBIOS");
    EXPECT_STREQ(setup_bios_texts(SetupFamily::playstation, false).heading, "1. PlayStation BIOS");
    EXPECT_STREQ(setup_bios_texts(SetupFamily::gba, false).picker_title,
                 "Select GBA BIOS (gba_bios.bin)");
    EXPECT_STREQ(setup_bios_texts(SetupFamily::other, true).heading, "1. BIOS");
    // A null first argument reads as "this game", as an empty title does in the setup texts.
    EXPECT_EQ(setup_rebuild_text(nullptr, false),
              "this game was built against a different BIOS. Keep your selection below and "
              "choose Generate & rebuild to compile this one in (you need a disc image for "
              "that).");
    WizardHost h;
    // With a usable built-in BIOS the confirm text offers to keep OpenBIOS beside choosing a file.
    h.m->bios.builtin_usable = 1;
    EXPECT_EQ(setup_confirm_text(h.m.get()),
              "This build is already generated. Select a PlayStation BIOS (or keep OpenBIOS) "
              "and a Redump-style .cue with sibling .bin tracks so Quest can launch. Your "
              "previous disc/BIOS picks were cleared from settings.");
}

TEST(SetupWizard, InWizardBrowserReplacesThePage) {
    WizardHost h;
    PickRequest r;
    r.title = "Select PlayStation BIOS";
    r.in_wizard = true;
    bool cancelled = false;
    // Captures a local by reference, so the request has to be finished before this test returns. A
    // null path is how the picker reports a cancel.
    r.on_done = [&cancelled](const char* path) { cancelled = path == nullptr; };
    open_builtin_picker(h.m.get(), std::move(r));
    Frame f;
    EXPECT_TRUE(f.draw(h.m.get(), "First-run setup"));
    // The browser and the page share one window, so its width tells which is drawn: about 720 for
    // the browser and about 640 for the page, with one pixel of slack.
    EXPECT_GE(ImGui::FindWindowByName("First-run setup")->Size.x, 719.0f);
    builtin_picker_finish(nullptr);
    EXPECT_TRUE(cancelled);
    // Drawn again before the width is read, since the window takes its new size only while frames
    // run.
    EXPECT_TRUE(f.draw(h.m.get(), "First-run setup"));
    EXPECT_LE(ImGui::FindWindowByName("First-run setup")->Size.x, 641.0f);
    // The picker's state belongs to no model, so it is torn down here and does not reach the next
    // test.
    ui_pick_teardown();
}

// The wizard over host configurations, on a model built from each: no setup (the DS host),
// every setup entry present, and each entry removed in turn. The fake entries count their
// calls; drawing the pages calls none of the jobs' work and never crashes, whatever is missing.
struct SmokeCalls {
    int tools_check = 0, tools = 0, bios = 0, prepare = 0, rebuild = 0, bios_prepare = 0;
};
SmokeCalls g_smoke;
// The comma raises the counter first and then yields the return value. The check returns 0; the
// jobs return 1.
int32_t smoke_tools_check() { return ++g_smoke.tools_check, 0; }
int32_t smoke_tools(int32_t, const char*, char*, size_t, VortiqLauncherCProgressFn, void*) {
    return ++g_smoke.tools, 1;
}
// Reports every file as a valid BIOS without opening it.
int32_t smoke_bios(const char*, VortiqLauncherCBiosVerify* out) {
    ++g_smoke.bios;
    out->ok = 1;
    return 1;
}
// Has the same signature as the rebuild callback, but a function of its own, so each job has a
// separate counter.
int32_t smoke_job(const char*, char*, size_t, char*, size_t, VortiqLauncherCProgressFn, void*) {
    return ++g_smoke.prepare, 1;
}
int32_t smoke_rebuild(const char*, char*, size_t, char*, size_t, VortiqLauncherCProgressFn, void*) {
    return ++g_smoke.rebuild, 1;
}
int32_t smoke_bios_prepare(const char*, char*, size_t, VortiqLauncherCProgressFn, void*) {
    return ++g_smoke.bios_prepare, 1;
}

TEST(SetupWizard, SmokeOverHostConfigurations) {
    // Static storage lets the lambda below use the array without capturing it, and the
    // configurations can point to it for the whole test. The paths lead nowhere, so no disc is
    // found on disk.
    static const VortiqLauncherCDisc discs[2] = {{1, "Disc 1", "/nowhere/game (Disc 1).cue"},
                                                 {2, "Disc 2", "/nowhere/game (Disc 2).cue"}};
    auto full = [] {
        VortiqLauncherCConfig c{};
        c.title = "Quest";
        c.platform_label = "PlayStation";
        c.console_id = "psx";
        c.media_noun = "disc";
        c.host_only_persist = 1;
        c.first_run_setup = 1;
        c.setup_always = 1;
        c.uses_bios = 1;
        c.bios_verify = smoke_bios;
        c.toolchain_offered = 1;
        c.toolchain_check_fn = smoke_tools_check;
        c.toolchain_fn = smoke_tools;
        c.setup_media_offered = 1;
        c.disc_prepare_progress_fn = smoke_job;
        c.rebuild_fn = smoke_rebuild;
        c.setup_generate_offered = 1;
        c.bios_prepare_fn = smoke_bios_prepare;
        c.disc_list = discs;
        c.disc_count = 2;
        return c;
    };
    struct Config {
        const char* name;
        // Edits a fresh copy of the full configuration, so one row never affects another. The
        // first row wipes the copy, which also takes away the setup offer. The row without discs
        // nulls the list but leaves the count at 2, so the list pointer has to be checked too.
        void (*edit)(VortiqLauncherCConfig*);
    };
    const Config configs[] = {
        {"ds host", [](VortiqLauncherCConfig* c) { *c = VortiqLauncherCConfig{}; }},
        {"everything", [](VortiqLauncherCConfig*) {}},
        {"no bios check", [](VortiqLauncherCConfig* c) { c->bios_verify = nullptr; }},
        {"no tools check", [](VortiqLauncherCConfig* c) { c->toolchain_check_fn = nullptr; }},
        {"no tools job", [](VortiqLauncherCConfig* c) { c->toolchain_fn = nullptr; }},
        {"no tools step", [](VortiqLauncherCConfig* c) { c->toolchain_offered = 0; }},
        {"no disc job", [](VortiqLauncherCConfig* c) { c->disc_prepare_progress_fn = nullptr; }},
        {"no rebuild", [](VortiqLauncherCConfig* c) { c->rebuild_fn = nullptr; }},
        {"no bios prepare", [](VortiqLauncherCConfig* c) { c->bios_prepare_fn = nullptr; }},
        {"no discs", [](VortiqLauncherCConfig* c) { c->disc_list = nullptr; }},
        {"no required preparation", [](VortiqLauncherCConfig* c) { c->setup_media_offered = 0; }},
        {"no bios", [](VortiqLauncherCConfig* c) { c->uses_bios = 0; }},
    };
    for (const Config& cfg : configs) {
        VortiqLauncherCConfig c = full();
        cfg.edit(&c);
        // Reset before init, because building the model may itself call the checks.
        g_smoke = SmokeCalls{};
        auto m = std::make_unique<LauncherModel>();
        launcher_model_init(m.get(), nullptr, &c, nullptr);
        // The baseline after init. Drawing must not raise these two, whatever init added to them.
        const int checks = g_smoke.tools_check, bios = g_smoke.bios;
        Frame f;
        // Taken from the edited configuration: false for the wiped row and true for the others,
        // since no other edit touches the setup offer.
        const bool offered = c.first_run_setup != 0;
        EXPECT_EQ(f.draw(m.get(), "First-run setup"), offered) << cfg.name;
        m->bios.setup_step = 1; // the main page too
        EXPECT_EQ(f.draw(m.get(), "First-run setup"), offered) << cfg.name;
        m->bios.needs_regen = 1; // and the rebuild header and footer
        // Gives the rebuild page a chosen BIOS to talk about; its path leads nowhere, and drawing
        // must not verify it either.
        std::snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "/nowhere/bios.bin");
        EXPECT_EQ(f.draw(m.get(), "First-run setup"), offered) << cfg.name;
        // Three draws of three frames each have run by now, nine frames without one more check.
        EXPECT_EQ(g_smoke.tools_check, checks) << cfg.name;
        EXPECT_EQ(g_smoke.bios, bios) << cfg.name;
        // The jobs are compared with zero and not with a baseline, so init must not start one
        // either.
        EXPECT_EQ(g_smoke.tools + g_smoke.prepare + g_smoke.rebuild + g_smoke.bios_prepare, 0)
            << cfg.name;
        // The unique_ptr only frees the memory, so what init set up is released by hand. The loop
        // uses EXPECT and not ASSERT, so a failed row still gets here.
        launcher_model_release(m.get());
    }
}

} // namespace
