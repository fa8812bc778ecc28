// Pick requests, the in-window browser's decisions and the media requests, over fake services
// that record what the screens ask of the system.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "launcher/api/config.h"
#include "launcher/api/settings.h"
#include "launcher/model/model.h"
#include "launcher/ui/media/media.h"

namespace {
// The service functions below take no context argument, so they reach this object through g_fake.
// begins and the last_ fields record what was asked; the other fields script the replies.
struct Fake {
    int available = 1;
    // The tests use 1 for a dialog that started, 0 for a refusal because one is already waiting,
    // and -1 for a dialog that could not start.
    int begin_result = 1;
    int begins = 0;
    int last_mode = -1;
    std::string last_start;
    // A null start path is stored in last_start as an empty string, so this flag is what tells a
    // null from an empty path.
    bool start_given = false;
    size_t last_count = 0;
    // Keys are written with '/'. A path that is not listed reads as missing, so a test has to list
    // a folder as well as the files in it.
    std::map<std::string, PathKind> paths;
    std::map<std::string, std::string> env;
    std::string cwd = "/cwd";
};
// Set in SetUp and cleared at the end of TearDown. The f_ functions dereference it without a
// check, so none of them may run outside that span.
Fake* g_fake = nullptr;

int f_available() { return g_fake->available; }
int f_begin(int mode, const char*, const std::vector<std::string>& patterns, const char*,
            const char* start) {
    ++g_fake->begins;
    g_fake->last_mode = mode;
    g_fake->last_count = patterns.size();
    g_fake->start_given = start != nullptr;
    g_fake->last_start = start ? start : "";
    return g_fake->begin_result;
}
// Windows joins with '\'; the fake tree is written with '/'.
std::string slashed(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}
// The path is normalised before the lookup, because a path joined on Windows would otherwise miss
// its key in the tree and read as missing.
PathKind f_kind(const std::string& p) {
    auto it = g_fake->paths.find(slashed(p));
    return it == g_fake->paths.end() ? PathKind::missing : it->second;
}
// An unset variable returns false and leaves *v as it was, which keeps it apart from a variable
// that is set to an empty string.
bool f_env(const char* name, std::string* v) {
    auto it = g_fake->env.find(name);
    if (it == g_fake->env.end()) return false;
    *v = it->second;
    return true;
}
std::string f_cwd() { return g_fake->cwd; }

class Picks : public ::testing::Test {
protected:
    // The failure mark and the waiting request live outside the fixture, so both are cleared here.
    // Without that, a mark or request left by one test would change the result of the next.
    void SetUp() override {
        g_fake = &fake;
        // The current folder is where the browser's start chain ends, so it exists in each test
        // from the start.
        fake.paths["/cwd"] = PathKind::folder;
        MediaServices s{};
        s.desktop_available = f_available;
        s.desktop_begin = f_begin;
        s.path_kind = f_kind;
        s.env = f_env;
        s.current_dir = f_cwd;
        media_set_services(&s);
        ui_pick_set_desktop_failed(false);
        ui_pick_teardown();
    }
    void TearDown() override {
        // Waiting requests go first, then the services, then the model. g_fake is cleared last,
        // since any service function still called on the way would dereference it.
        ui_pick_teardown();
        media_set_services(nullptr);
        if (model_) launcher_model_release(model_.get());
        g_fake = nullptr;
    }
    // Built on first use, so tests that pass a null model set none up; later calls in the same
    // test return the same model. TearDown releases it when it exists.
    LauncherModel* model() {
        if (!model_) {
            model_ = std::make_unique<LauncherModel>();
            config_.title = "Vantaris";
            config_.platform_label = "NINTENDO DS";
            config_.console_id = "nds";
            launcher_model_init(model_.get(), &settings_, &config_, "");
        }
        return model_.get();
    }
    // The callback holds raw pointers to the test's locals, which are gone by the time TearDown
    // runs. That works because ui_pick_teardown drops a waiting request without calling it. A null
    // answer is written as "(null)", so a cancel differs from a callback that did not run, which
    // leaves got empty.
    PickRequest counting(int mode, int* calls, std::string* got) {
        PickRequest r;
        r.mode = mode;
        r.on_done = [calls, got](const char* p) {
            ++*calls;
            *got = p ? p : "(null)";
        };
        return r;
    }
    Fake fake;
    VortiqLauncherCSettings settings_{};
    VortiqLauncherCConfig config_{};
    std::unique_ptr<LauncherModel> model_;
};

TEST_F(Picks, DesktopAnswerReachesTheCallbackOnce) {
    int calls = 0;
    std::string got;
    ui_pick(nullptr, counting(kPickOpen, &calls, &got));
    EXPECT_EQ(fake.begins, 1);
    EXPECT_EQ(fake.last_count, 0u);
    EXPECT_TRUE(ui_pick_desktop_pending());
    // The first answer uses the request up. The second finds nothing waiting, so the count stays
    // at 1 and got keeps the first path.
    ui_pick_desktop_answer(nullptr, 1, "/g/Vantaris.nds");
    ui_pick_desktop_answer(nullptr, 1, "/g/again.nds");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, "/g/Vantaris.nds");

    ui_pick(nullptr, counting(kPickSave, &calls, &got));
    // Answer 0 is a cancel: the callback still runs, with null, and the failure mark stays clear.
    ui_pick_desktop_answer(nullptr, 0, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got, "(null)");
    EXPECT_FALSE(ui_pick_desktop_failed());
}

TEST_F(Picks, OnlyTheFolderDialogGetsTheStartPath) {
    PickRequest r;
    r.mode = kPickFolder;
    r.start_path = "/start";
    ui_pick(nullptr, std::move(r));
    EXPECT_EQ(fake.last_start, "/start");
    // Drops the folder request, which was not answered, so the next one does not count as a second
    // request while one waits.
    ui_pick_teardown();
    PickRequest f;
    f.start_path = "/start/game.nds";
    ui_pick(nullptr, std::move(f));
    // The flag is checked and not last_start, because a null start and an empty one both leave
    // last_start empty.
    EXPECT_FALSE(fake.start_given);
}

TEST_F(Picks, SecondRequestWhileOneWaitsIsDroppedAndTeardownCallsNobody) {
    int first = 0, second = 0;
    std::string got;
    ui_pick(nullptr, counting(kPickOpen, &first, &got));
    fake.begin_result = 0; // the shell says one is already waiting
    ui_pick(nullptr, counting(kPickOpen, &second, &got));
    // A refusal with 0 is not a failure. The browser stays closed here, while -1 would open it.
    EXPECT_FALSE(builtin_picker().open);
    ui_pick_teardown();
    // An answer can arrive after its window is gone. The counts only grow, so a sum of zero shows
    // that neither the waiting request nor the refused one was called.
    ui_pick_desktop_answer(nullptr, 1, "/late.nds");
    EXPECT_EQ(first + second, 0);
}

TEST_F(Picks, FailedDialogFallsBackToTheBrowserAndTheNextTriesTheDesktopAgain) {
    int calls = 0;
    std::string got;
    // With -1 the same ui_pick call both sets the failure mark and opens the browser with the
    // request.
    fake.begin_result = -1;
    ui_pick(nullptr, counting(kPickOpen, &calls, &got));
    EXPECT_TRUE(ui_pick_desktop_failed());
    EXPECT_TRUE(builtin_picker().open);
    // The mark does not keep later requests away from the desktop: this second request brings
    // begins to 2.
    fake.begin_result = 1;
    ui_pick(nullptr, counting(kPickOpen, &calls, &got));
    EXPECT_EQ(fake.begins, 2);
    // A dialog that fails after it started hands its request to the browser as well.
    ui_pick_desktop_answer(nullptr, -1, nullptr);
    EXPECT_TRUE(builtin_picker().open);
    builtin_picker_finish(nullptr);
    // Both requests share this counter, so 1 shows that one of them was called back and the other
    // was dropped without a call.
    EXPECT_EQ(calls, 1);
}

TEST_F(Picks, FailureMarkClearsOnceALaterDesktopDialogRuns) {
    int calls = 0;
    std::string got;
    // A chosen file (1) and a cancel (0) both prove that the dialog ran, so either answer has to
    // clear the mark.
    for (int answer : {1, 0}) {
        // Set again on each pass, because the answer of the pass before has cleared it.
        ui_pick_set_desktop_failed(true);
        ui_pick(nullptr, counting(kPickOpen, &calls, &got));
        EXPECT_TRUE(ui_pick_desktop_failed()); // started, not yet answered
        ui_pick_desktop_answer(nullptr, answer, answer == 1 ? "/g/a.nds" : nullptr);
        EXPECT_FALSE(ui_pick_desktop_failed()) << answer;
    }
}

TEST_F(Picks, WithoutDesktopDialogsEveryModeGoesToTheBrowser) {
    // When no dialog is available, desktop_begin is not asked at all. begins stays 0, and going
    // straight to the browser is not counted as a failure.
    fake.available = 0;
    for (int mode : {kPickOpen, kPickSave, kPickFolder}) {
        PickRequest r;
        r.mode = mode;
        // The browser is still open from the mode before, so the mode check below also shows that
        // the new request has replaced the old one.
        ui_pick(nullptr, std::move(r));
        EXPECT_TRUE(builtin_picker().open);
        EXPECT_EQ(builtin_picker().mode, mode);
    }
    EXPECT_EQ(fake.begins, 0);
    EXPECT_FALSE(ui_pick_desktop_failed());
}

TEST_F(Picks, BrowserStartChain) {
    fake.paths["/roms"] = PathKind::folder;
    fake.paths["/roms/Vantaris.nds"] = PathKind::file;
    fake.paths["/home/p"] = PathKind::folder;
    fake.paths["/apps"] = PathKind::folder;
    // A null appimage or home leaves that variable unset. folder and selected are what the browser
    // should show once it has opened.
    struct Case {
        const char* name;
        int mode;
        const char* start;
        const char* appimage;
        const char* home;
        const char* folder;
        const char* selected;
    };
    // The order is a usable start path, the AppImage's folder, HOME, then the current folder.
    // "/gone" is missing, so "/apps/x.AppImage" gives "/apps" although HOME is set too. Save mode
    // keeps a file that does not exist yet if its folder does: "/roms/ALPHA.mcs" stays selected,
    // while "/gone/ALPHA.mcs" falls back to HOME and loses its name.
    const Case cases[] = {
        {"start file", kPickOpen, "/roms/Vantaris.nds", nullptr, "/home/p", "/roms",
         "/roms/Vantaris.nds"},
        {"folder mode leaves the file out", kPickFolder, "/roms/Vantaris.nds", nullptr, nullptr,
         "/roms", ""},
        {"missing start, appimage", kPickOpen, "/gone", "/apps/x.AppImage", "/home/p", "/apps", ""},
        {"save: a proposed new file in an existing folder", kPickSave, "/roms/ALPHA.mcs", nullptr,
         "/home/p", "/roms", "/roms/ALPHA.mcs"},
        {"save: a proposal in a missing folder", kPickSave, "/gone/ALPHA.mcs", nullptr, "/home/p",
         "/home/p", ""},
        {"home", kPickOpen, "", nullptr, "/home/p", "/home/p", ""},
        {"home that is no folder", kPickOpen, "", nullptr, "/nowhere", "/cwd", ""},
        {"nothing", kPickOpen, "", nullptr, nullptr, "/cwd", ""},
    };
    for (const Case& c : cases) {
        // Without this, a variable set by an earlier row would decide the folder of a later one.
        fake.env.clear();
        if (c.appimage) fake.env["VORTIQ_APPIMAGE_PATH"] = c.appimage;
        if (c.home) fake.env["HOME"] = c.home;
        PickRequest r;
        r.mode = c.mode;
        r.start_path = c.start;
        // Opened directly and not through ui_pick, so the desktop is not asked and the start path
        // counts in each mode.
        open_builtin_picker(nullptr, std::move(r));
        EXPECT_STREQ(builtin_picker().folder, c.folder) << c.name;
        EXPECT_STREQ(builtin_picker().selected, c.selected) << c.name;
    }
}

TEST_F(Picks, ActionChecksEachMode) {
    fake.paths["/d"] = PathKind::folder;
    fake.paths["/d/Vantaris.nds"] = PathKind::file;
    fake.paths["/d/old.sav"] = PathKind::file;
    // Starts a new request in "/d". That is a folder, so no file is selected beforehand and each
    // check has to fill the selection in itself.
    auto open_in = [&](int mode, std::vector<std::string> patterns) {
        PickRequest r;
        r.mode = mode;
        r.start_path = "/d";
        r.patterns = std::move(patterns);
        r.filter_label = mode == kPickOpen ? "DS ROM" : "";
        open_builtin_picker(nullptr, std::move(r));
    };
    std::string path;
    // Open mode: a bare name is taken in the browser's folder, the type must match.
    open_in(kPickOpen, {"*.nds"});
    // Writing into the browser's buffer stands for typing a name or picking a row.
    std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "Vantaris.nds");
    ASSERT_TRUE(builtin_picker_action(&path));
    EXPECT_EQ(slashed(path), "/d/Vantaris.nds");
    // The file exists, but "*.srl" does not match it, so existing is not enough. The message is
    // put together from the filter label and the pattern's extension.
    open_in(kPickOpen, {"*.srl"});
    std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "/d/Vantaris.nds");
    EXPECT_FALSE(builtin_picker_action(&path));
    EXPECT_STREQ(builtin_picker().message, "Select an existing file matching: DS ROM (.srl)");
    // Save mode: a name is needed, its folder must exist, an existing file is armed first.
    open_in(kPickSave, {});
    EXPECT_FALSE(builtin_picker_action(&path));
    EXPECT_STREQ(builtin_picker().message, "Type a file name to save as.");
    std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "/nowhere/x.sav");
    EXPECT_FALSE(builtin_picker_action(&path));
    EXPECT_STREQ(builtin_picker().message, "That folder does not exist.");
    // The first press on an existing file returns false and arms the overwrite, which also changes
    // the button label. The second press on the same file then succeeds.
    std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "old.sav");
    EXPECT_FALSE(builtin_picker_action(&path));
    EXPECT_TRUE(builtin_picker().overwrite_armed);
    EXPECT_STREQ(builtin_picker_action_label(), "Overwrite");
    ASSERT_TRUE(builtin_picker_action(&path));
    EXPECT_EQ(slashed(path), "/d/old.sav");
    std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "new.sav");
    // Disarmed by hand, so the success below rests on new.sav not existing and not on the press
    // that armed old.sav.
    builtin_picker().overwrite_armed = false;
    ASSERT_TRUE(builtin_picker_action(&path));
    EXPECT_EQ(slashed(path), "/d/new.sav");
    // Folder mode: the current folder must exist.
    open_in(kPickFolder, {});
    ASSERT_TRUE(builtin_picker_action(&path));
    EXPECT_EQ(path, "/d");
    // The folder is checked again when the button is pressed, since it can vanish after the
    // browser has opened.
    std::snprintf(builtin_picker().folder, sizeof builtin_picker().folder, "/gone");
    EXPECT_FALSE(builtin_picker_action(&path));
    EXPECT_STREQ(builtin_picker().message, "Open an existing folder first.");
}

// The window closing with the browser open: its request goes without its callback, and the
// browser is closed for the next window.
TEST_F(Picks, TeardownDropsTheBrowsersRequestUncalled) {
    int calls = 0;
    std::string got;
    open_builtin_picker(nullptr, counting(kPickOpen, &calls, &got));
    ASSERT_TRUE(builtin_picker().open);
    ui_pick_teardown();
    EXPECT_FALSE(builtin_picker().open);
    EXPECT_FALSE(builtin_picker().on_done);
    // Finishing with no callback stored has to do nothing; the count still reads 0 afterwards.
    builtin_picker_finish("/late.nds");
    EXPECT_EQ(calls, 0);
}

TEST_F(Picks, PathsThatDoNotFitAreRefusedNotCut) {
    open_builtin_picker(nullptr, PickRequest{});
    // Copied into a string, because the browser's own buffer is what the refused write could have
    // changed.
    std::string before = builtin_picker().folder;
    // A slash and kPickerPathSize letters make kPickerPathSize + 1 characters before the
    // terminator, too many for a buffer of that size. The old folder has to survive whole.
    EXPECT_FALSE(
        builtin_picker_set(builtin_picker().folder, "/" + std::string(kPickerPathSize, 'a')));
    EXPECT_EQ(before, builtin_picker().folder);
    EXPECT_STREQ(builtin_picker().message, "The chosen path is too long.");
}

TEST_F(Picks, NewBrowserRequestDropsTheOldCallbackAndFinishRunsClosed) {
    int first = 0, second = 0;
    std::string got;
    open_builtin_picker(nullptr, counting(kPickOpen, &first, &got));
    PickRequest r = counting(kPickOpen, &second, &got);
    bool closed_in_callback = false;
    // The counting callback is copied out first, since the next statement replaces on_done with a
    // wrapper that calls it.
    auto inner = r.on_done;
    r.on_done = [&, inner](const char* p) {
        // The browser must already be closed here. If it closed after the callback, a request
        // opened from inside the callback would be closed along with it.
        closed_in_callback = !builtin_picker().open;
        inner(p);
    };
    open_builtin_picker(nullptr, std::move(r));
    builtin_picker_finish(nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(closed_in_callback);
    EXPECT_EQ(got, "(null)");
}

TEST_F(Picks, GameFileRequestStartsAtTheGameOrTheHint) {
    LauncherModel* m = model();
    // The null entry lies inside the count of 3. It has to be skipped and not end the list, so
    // "*.srl" still arrives.
    const char* pats[] = {"*.nds", nullptr, "*.srl"};
    PickRequest r = rom_pick_request(m, nullptr, pats, 3, "DS ROM", true);
    EXPECT_EQ(r.title, "Select game file");
    EXPECT_EQ(r.patterns, (std::vector<std::string>{"*.nds", "*.srl"}));
    EXPECT_TRUE(r.in_wizard);
    EXPECT_TRUE(r.start_path.empty());
    // The hint counts only when it names an existing file. Pointing it at the folder "/hint"
    // further down leaves the start path empty.
    fake.paths["/hint/disc.nds"] = PathKind::file;
    fake.paths["/hint"] = PathKind::folder;
    fake.env["VORTIQ_DISC_HINT"] = "/hint/disc.nds";
    EXPECT_EQ(rom_pick_request(m, "T", nullptr, 0, nullptr, false).start_path, "/hint/disc.nds");
    fake.env["VORTIQ_DISC_HINT"] = "/hint";
    EXPECT_TRUE(rom_pick_request(m, "T", nullptr, 0, nullptr, false).start_path.empty());
}

TEST_F(Picks, BiosSystemAndDlcRequests) {
    LauncherModel* m = model();
    PickRequest b = bios_pick_request(m, nullptr, false);
    EXPECT_EQ(b.title, "Select BIOS file");
    EXPECT_EQ(b.patterns, (std::vector<std::string>{"*.bin", "*.rom"}));
    EXPECT_EQ(b.filter_label, "BIOS image (.bin .rom)");
    const char* bios[] = {"*.bin"};
    // The host's own patterns replace the two defaults, and the label then drops its list of
    // extensions.
    m->host.bios_picker_patterns = bios;
    m->host.bios_picker_pattern_count = 1;
    EXPECT_EQ(bios_pick_request(m, "Pick", false).filter_label, "BIOS image");
    // "/bios" is not in the fake tree, so the request takes over the stored path without asking
    // whether it exists.
    std::snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "/bios");
    EXPECT_EQ(bios_pick_request(m, "Pick", false).start_path, "/bios");

    EXPECT_EQ(system_media_request(m, true).mode, kPickFolder);
    EXPECT_EQ(system_media_request(m, false).filter_label, "System backup");
    EXPECT_EQ(dlc_pick_request(m).filter_label, "DLC pack");

    // No DLC import entry, or a job running: nothing is asked.
    request_dlc_picker(m);
    EXPECT_EQ(fake.begins, 0);
    // Now the import entry exists but a job is running, which still blocks the request. Both
    // conditions have to clear before begins reaches 1.
    m->host.dlc_job_fn = [](void*, const char*, char*, size_t) -> int { return 1; };
    m->jobs.prep_running = 1;
    request_dlc_picker(m);
    EXPECT_EQ(fake.begins, 0);
    m->jobs.prep_running = 0;
    request_dlc_picker(m);
    EXPECT_EQ(fake.begins, 1);
    m->host.dlc_job_fn = nullptr;
}

TEST_F(Picks, CancelledGameFileChangesNothing) {
    LauncherModel* m = model();
    // Copied, so the later comparison is with the old text and not with the model's storage
    // compared to itself.
    std::string before = launcher_model_rom_path(m);
    request_rom_picker(m, "Select ROM", nullptr, 0, nullptr, false);
    ui_pick_desktop_answer(m, 0, nullptr);
    EXPECT_EQ(before, launcher_model_rom_path(m));
}
// The save checks look at the file that will be written: the request's extension is added
// before the overwrite check, and an existing folder is refused as a folder.
TEST_F(Picks, SaveChecksSeeTheFileThatWillBeWritten) {
    fake.paths["/d"] = PathKind::folder;
    fake.paths["/d/ALPHA.mcs"] = PathKind::file;
    fake.paths["/d/sub"] = PathKind::folder;
    struct Case {
        const char* typed;
        const char* ext;
        bool done;
        const char* path;    // when done
        const char* message; // otherwise
    };
    // "ALPHA" becomes "ALPHA.mcs", which exists, so it warns. "BRAVO.txt" already has an extension
    // and keeps it. With no extension to add, "ALPHA" stays "/d/ALPHA", which is free. "sub" with
    // "mcs" would be the free name "sub.mcs", yet it is refused, so the name as typed is checked
    // against folders too.
    const Case cases[] = {
        {"ALPHA", "mcs", false, "", "That file already exists. Press Overwrite to replace it."},
        {"ALPHA.mcs", "mcs", false, "", "That file already exists. Press Overwrite to replace it."},
        {"BRAVO", "mcs", true, "/d/BRAVO.mcs", ""},
        {"BRAVO.txt", "mcs", true, "/d/BRAVO.txt", ""},
        {"ALPHA", "", true, "/d/ALPHA", ""},
        {"sub", "mcs", false, "", "That is a folder. Type a file name to save as."},
        {"sub", "", false, "", "That is a folder. Type a file name to save as."},
    };
    for (const Case& c : cases) {
        PickRequest r;
        r.mode = kPickSave;
        r.start_path = "/d";
        r.default_ext = c.ext;
        open_builtin_picker(nullptr, std::move(r));
        std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "%s", c.typed);
        // New for each row, so a refused press has to leave it empty to equal the row's empty
        // path.
        std::string path;
        EXPECT_EQ(builtin_picker_action(&path), c.done) << c.typed << " ." << c.ext;
        EXPECT_EQ(slashed(path), c.path) << c.typed << " ." << c.ext;
        EXPECT_STREQ(builtin_picker().message, c.message) << c.typed << " ." << c.ext;
    }
}

// Overwrite, once armed, holds only for the file it warned about: choosing another file or
// folder disarms it, so the next press warns about that one instead of replacing it.
TEST_F(Picks, OverwriteIsDisarmedByAnyOtherChoice) {
    fake.paths["/d"] = PathKind::folder;
    fake.paths["/e"] = PathKind::folder;
    fake.paths["/d/old.sav"] = PathKind::file;
    fake.paths["/d/other.sav"] = PathKind::file;
    // The same file name as in "/d", so a check that compared only the typed name would take this
    // file for the one already warned about.
    fake.paths["/e/old.sav"] = PathKind::file;
    struct Case {
        const char* name;
        const char* folder;
        const char* selected;
        const char* warned_path; // the next press warns, and arms for this path
    };
    const Case cases[] = {
        {"another row", "/d", "/d/other.sav", "/d/other.sav"},
        {"another folder", "/e", "old.sav", "/e/old.sav"},
    };
    for (const Case& c : cases) {
        PickRequest r;
        r.mode = kPickSave;
        r.start_path = "/d";
        open_builtin_picker(nullptr, std::move(r));
        std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "%s", "old.sav");
        std::string path;
        // This press arms the overwrite for "/d/old.sav", the state that the change of choice
        // below has to undo.
        ASSERT_FALSE(builtin_picker_action(&path));
        ASSERT_STREQ(builtin_picker_action_label(), "Overwrite");
        // The first case writes the same folder back and changes only the file; the second changes
        // only the folder. Each change has to disarm on its own.
        std::snprintf(builtin_picker().folder, sizeof builtin_picker().folder, "%s", c.folder);
        std::snprintf(builtin_picker().selected, sizeof builtin_picker().selected, "%s",
                      c.selected);
        // The label is asked before another press, so it has to follow the current choice and not
        // merely the fact that something was armed.
        EXPECT_STREQ(builtin_picker_action_label(), "Save here") << c.name;
        EXPECT_FALSE(builtin_picker_action(&path)) << c.name << ": replaced unasked";
        EXPECT_STREQ(builtin_picker().message,
                     "That file already exists. Press Overwrite to replace it.")
            << c.name;
        EXPECT_EQ(slashed(builtin_picker().armed_path), c.warned_path) << c.name;
        // A second press on the newly armed file goes through, so disarming costs one more warning
        // and does not block saving.
        ASSERT_TRUE(builtin_picker_action(&path)) << c.name;
        EXPECT_EQ(slashed(path), c.warned_path) << c.name;
    }
}

} // namespace
