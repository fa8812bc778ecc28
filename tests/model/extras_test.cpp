// Custom content imports and reviews, presets, console extras and the game password record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "model_fixture.h"

namespace {

using model_test::read_text;
using model_test::TempDirTest;
namespace fs = std::filesystem;

// The record starts zeroed, so a question has kind 0 and no choices unless the caller says
// otherwise. The default answer is the same for each question, and ReviewSubmitAndCancel later
// looks for it in the submitted text.
LauncherContentReviewItem review_item(const char* id, int32_t kind = 0, int32_t choices = 0) {
    LauncherContentReviewItem item{};
    std::snprintf(item.id, sizeof item.id, "%s", id);
    std::strcpy(item.default_answer, "My Pack");
    item.kind = kind;
    item.choice_count = choices;
    return item;
}

struct Importer {
    VortiqLauncherCCustomContent table{};
    LauncherContentStatus next{};
    // Results of the matching callbacks. A test sets one to 0 to make just that step fail.
    int32_t import_ok = 1, submit_ok = 1, cancel_ok = 1, folder_ok = 1, remove_ok = 1;
    // The host's reason for a failure. Null or an empty text makes the model fall back on its own
    // wording.
    const char* error = nullptr;
    // Callbacks that log here join their arguments into one text, so a test can check the exact
    // values that reached the host, or that none did.
    std::vector<std::string> calls;
    std::vector<LauncherContentReviewItem> review = {review_item("name")};
    int32_t review_n = -1; // the count the importer gives; -1: the list's own

    static Importer* of(void* u) { return static_cast<Importer*>(u); }
    Importer() {
        table.user_data = this;
        table.entry_count = [](void*) -> int32_t { return 1; };
        // Filling the whole record leaves its text fields without a terminator, which is what
        // RecordsComeBackTerminated needs.
        table.entry_get = [](void*, int32_t, LauncherContentEntry* out) -> int32_t {
            std::memset(out, 'e', sizeof *out);
            return 1;
        };
        // Only index 0 exists, yet the name is written either way. The return value alone tells
        // the model whether to use the record.
        table.type_get = [](void*, int32_t i, VortiqLauncherCCustomContentType* out) -> int32_t {
            std::memset(out->name, 'n', sizeof out->name);
            return i == 0;
        };
        // Hands out whatever the test last put in next, so a state set there takes effect when the
        // model polls.
        table.poll = [](void* u, LauncherContentStatus* out) -> int32_t {
            *out = of(u)->next;
            return 1;
        };
        // Joining a null char pointer to a string is undefined, so this relies on the model
        // turning absent texts into empty ones. The null text from import() must arrive as "" and
        // give "pack|a.zip||".
        table.import = [](void* u, const char* type, const char* path, const char* game,
                          const char* text) -> int32_t {
            of(u)->calls.push_back(std::string(type) + "|" + path + "|" + game + "|" + text);
            return of(u)->import_ok;
        };
        table.open_folder = [](void* u, const char* text) -> int32_t {
            of(u)->calls.push_back(std::string("open ") + text);
            return of(u)->folder_ok;
        };
        table.last_error = [](void* u) { return of(u)->error; };
        // A review_n of 0 or more overrides the size of the list, so a test can announce more
        // questions than it holds.
        table.review_count = [](void* u) -> int32_t {
            const Importer* i = of(u);
            return i->review_n >= 0 ? i->review_n : static_cast<int32_t>(i->review.size());
        };
        // Answers 0 outside the list. With review_n at 2 and one item, index 0 loads and index 1
        // fails, which gives a partly loaded review.
        table.review_get = [](void* u, int32_t index, LauncherContentReviewItem* out) -> int32_t {
            const std::vector<LauncherContentReviewItem>& items = of(u)->review;
            if (index < 0 || static_cast<size_t>(index) >= items.size()) return 0;
            *out = items[static_cast<size_t>(index)];
            return 1;
        };
        table.review_submit = [](void* u, const LauncherContentReviewChoice* c,
                                 int32_t n) -> int32_t {
            of(u)->calls.push_back("submit " + std::to_string(n) + " " + c[0].answer);
            return of(u)->submit_ok;
        };
        table.review_cancel = [](void* u) -> int32_t { return of(u)->cancel_ok; };
        table.remove = [](void* u, const char* id) -> int32_t {
            of(u)->calls.push_back(std::string("remove ") + id);
            return of(u)->remove_ok;
        };
    }
};

// Tests fill config and settings first and then call build(). A test that wants a second model in
// the same body must release the first before it builds again, and TearDown releases the last one.
class Extras : public TempDirTest {
protected:
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // Supplies a platform label only where the test gave none. Init receives pointers to the
    // fixture's members, which are declared before the model and so are destroyed after it.
    void build() {
        if (!config.platform_label) config.platform_label = "SUPER NINTENDO";
        launcher_model_init(m.get(), &settings, &config, nullptr);
    }
    // The model is released before the base fixture tears down, the reverse of the order in which
    // they were set up.
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

class Content : public Extras {
protected:
    Importer importer;
    // The table must be in config before build() hands it to the model. The importer belongs to
    // the derived fixture and dies before the model's memory does, but TearDown has released the
    // model by then.
    void SetUp() override {
        Extras::SetUp();
        config.custom_content_types = &importer.table;
    }
    int import(const char* type, const char* path) {
        return launcher_model_custom_content_import(m.get(), type, path, nullptr);
    }
};

// The state is set only in the importer's next status and the test never polls, so import itself
// must fetch the current status before it decides. State 1 is a running import, 4 a waiting review
// and 0 idle.
TEST_F(Content, ImportIsRefusedWhileBusyOrWithoutAFile) {
    struct Case {
        int32_t state;
        const char* type;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {1, "pack", "a.zip", "Wait for the current import to finish."},
        {4, "pack", "a.zip", "Complete or cancel the content review first."},
        {0, "", "a.zip", "Choose a supported file or folder to import."},
        {0, "pack", nullptr, "Choose a supported file or folder to import."},
    };
    build();
    for (const Case& c : cases) {
        importer.next.state = c.state;
        EXPECT_EQ(import(c.type, c.path), 0) << c.message;
        EXPECT_STREQ(m->content.message, c.message);
    }
    // A refusal must come before the host is called, so nothing may have been logged for any of
    // the four cases.
    EXPECT_TRUE(importer.calls.empty());
}

TEST_F(Content, ImportStartsAndFailuresPreferTheHostsReason) {
    build();
    ASSERT_EQ(import("pack", "a.zip"), 1);
    EXPECT_EQ(importer.calls.back(), "pack|a.zip||");
    // The importer still reports state 0 here, so the running state, the progress of -1 and the
    // headline come from the model itself once the host accepts the import.
    EXPECT_EQ(m->content.status.state, 1);
    EXPECT_EQ(m->content.status.progress, -1);
    EXPECT_STREQ(m->content.status.headline, "Importing custom content...");
    EXPECT_EQ(launcher_model_custom_content_busy(m.get()), 1);

    // The importer still polls as idle, so the state of 1 set above doesn't hold back these two
    // attempts. They reach the callback and fail there, first with no reason from the host, then
    // with one.
    importer.import_ok = 0;
    EXPECT_EQ(import("pack", "b.zip"), 0);
    EXPECT_STREQ(m->content.message, "The importer could not start.");
    importer.error = "Disk full";
    EXPECT_EQ(import("pack", "b.zip"), 0);
    EXPECT_STREQ(m->content.message, "Disk full");
}

TEST_F(Content, ReviewSubmitAndCancel) {
    build();
    EXPECT_EQ(launcher_model_custom_content_review_submit(m.get()), 0); // no review yet
    // Polling a state of 4 is what loads the questions. Submitting before that is refused.
    importer.next.state = 4;
    launcher_model_custom_content_poll(m.get());
    ASSERT_EQ(m->content.review_ready, 1);
    // A refused submit must keep the loaded review, since the retry below sends the same answer
    // without polling again.
    importer.submit_ok = 0;
    EXPECT_EQ(launcher_model_custom_content_review_submit(m.get()), 0);
    EXPECT_STREQ(m->content.message, "Check the details below and try again.");
    importer.submit_ok = 1;
    EXPECT_EQ(launcher_model_custom_content_review_submit(m.get()), 1);
    EXPECT_EQ(importer.calls.back(), "submit 1 My Pack");
    // Once the host accepts the answers the model drops its questions and shows the import as
    // running again.
    EXPECT_EQ(m->content.review_items, nullptr);
    EXPECT_STREQ(m->content.status.headline, "Importing...");

    // The first review is gone after its submit, so another poll in state 4 loads a fresh one for
    // the cancel steps.
    importer.next.state = 4;
    launcher_model_custom_content_poll(m.get());
    // A refused cancel reports a message and leaves the review in place, so the second cancel can
    // succeed and return the state to 0.
    importer.cancel_ok = 0;
    EXPECT_EQ(launcher_model_custom_content_review_cancel(m.get()), 0);
    EXPECT_STREQ(m->content.message, "This import could not be cancelled. Please try again.");
    importer.cancel_ok = 1;
    EXPECT_EQ(launcher_model_custom_content_review_cancel(m.get()), 1);
    EXPECT_EQ(m->content.status.state, 0);
    EXPECT_EQ(m->content.review_ready, 0);
}

// Reports success for each index without filling the record. The review cases depend only on
// whether the answers can be listed, not on what they say.
int32_t listed_option(void*, const char*, int32_t, LauncherContentOption*) { return 1; }

// A review is all or nothing: one bad question leaves the count at 0 and submit refused, even if
// others loaded well.
TEST_F(Content, AReviewThatCannotBeLoadedWhollyIsNotOffered) {
    const char* failed = "Some import details could not be loaded. Cancel and try again.";
    struct Case {
        const char* what;
        std::vector<LauncherContentReviewItem> items;
        int32_t count; // -1: the list's own
        bool options;  // the importer lists the answers of a choice
        bool ready;
        const char* message;
    };
    // The case of 257 questions holds just one item. Its own message shows that the count is
    // checked before the items are fetched, as fetching index 1 would fail with the general
    // message instead.
    const Case cases[] = {
        {"two questions", {review_item("name"), review_item("kind", 1, 2)}, -1, true, true, ""},
        {"nothing to ask", {}, -1, false, true, ""},
        {"more than 256 questions",
         {review_item("name")},
         257,
         false,
         false,
         "Too many import details to review. Cancel and try again."},
        {"one id twice", {review_item("name"), review_item("name")}, -1, false, false, failed},
        {"no id", {review_item("")}, -1, false, false, failed},
        {"an unknown kind", {review_item("name", 2)}, -1, false, false, failed},
        {"a choice of nothing", {review_item("kind", 1, 0)}, -1, true, false, failed},
        {"a choice the importer cannot list",
         {review_item("kind", 1, 2)},
         -1,
         false,
         false,
         failed},
        {"a question the importer cannot give", {review_item("name")}, 2, false, false, failed},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        importer.review = c.items;
        importer.review_n = c.count;
        // The table is changed after build(), so the model must read it through the pointer in
        // config rather than from a copy made at init.
        importer.table.option_get = c.options ? listed_option : nullptr;
        // Clearing the message keeps one case's text from passing as the result of the next.
        m->content.message[0] = '\0';
        // A poll in state 0 ends the review of the case before, so the following state 4 counts as
        // a new review and loads the new list.
        importer.next.state = 0;
        launcher_model_custom_content_poll(m.get());
        importer.next.state = 4;
        launcher_model_custom_content_poll(m.get());
        EXPECT_EQ(m->content.review_ready, c.ready ? 1 : 0);
        EXPECT_EQ(m->content.review_count, c.ready ? static_cast<int32_t>(c.items.size()) : 0);
        EXPECT_STREQ(m->content.message, c.message);
        EXPECT_EQ(launcher_model_custom_content_review_submit(m.get()), c.ready ? 1 : 0);
    }
}

// The importer fills these fields to the last byte. A length of exactly one less than the field
// shows that the model put a terminator in the last byte and cut nothing more.
TEST_F(Content, RecordsComeBackTerminated) {
    build();
    LauncherContentEntry entry;
    ASSERT_EQ(launcher_model_custom_content_entry_get(m.get(), 0, &entry), 1);
    EXPECT_EQ(std::strlen(entry.error_detail), sizeof entry.error_detail - 1);
    EXPECT_EQ(std::strlen(entry.id), sizeof entry.id - 1);
    VortiqLauncherCCustomContentType type;
    ASSERT_TRUE(launcher_model_custom_content_type_get(m.get(), 0, &type));
    EXPECT_EQ(std::strlen(type.name), sizeof type.name - 1);
    EXPECT_FALSE(launcher_model_custom_content_type_get(m.get(), 1, &type));
    LauncherContentOption option;
    EXPECT_FALSE(launcher_model_custom_content_option_get(m.get(), nullptr, 0, &option));
}

// A null folder is passed on as an empty text, which is why the logged call ends in a space.
TEST_F(Content, OpenFolder) {
    build();
    EXPECT_EQ(launcher_model_custom_content_open_folder(m.get(), nullptr), 1);
    EXPECT_EQ(importer.calls.back(), "open ");
    importer.folder_ok = 0;
    EXPECT_EQ(launcher_model_custom_content_open_folder(m.get(), "packs"), 0);
    EXPECT_STREQ(m->content.message, "The content folder could not be opened.");
}

// A failed removal says why in the page message (the host's words first); none runs while an
// import may be writing the entry.
TEST_F(Content, RemoveReportsTheHostsReasonAndWaitsForImports) {
    struct Case {
        int32_t ok;
        const char* error;
        int32_t state;
        int want;
        const char* message;
        const char* call;
    };
    const Case cases[] = {
        {1, nullptr, 0, 1, "", "remove pack1"},
        {0, "The pack is in use.", 0, 0, "The pack is in use.", "remove pack1"},
        {0, "", 0, 0, "Could not remove this pack.", "remove pack1"},
        {1, nullptr, 1, 0, "Wait for the import to finish before removing content.", nullptr},
    };
    for (const Case& c : cases) {
        build();
        importer.calls.clear();
        importer.remove_ok = c.ok;
        importer.error = c.error;
        // The state goes into the model while the importer still polls as 0. The last case
        // therefore passes only if removal goes by the model's own status, unlike import, which
        // asks the importer first.
        m->content.status.state = c.state;
        // The old text shows that a successful removal clears the message and a failed one
        // replaces it.
        std::snprintf(m->content.message, sizeof m->content.message, "old");
        EXPECT_EQ(launcher_model_custom_content_remove(m.get(), "pack1"), c.want) << c.message;
        EXPECT_STREQ(m->content.message, c.message);
        if (c.call)
            EXPECT_EQ(importer.calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(importer.calls.empty());
        launcher_model_release(m.get());
    }
    // The loop released its last model, so a new one is needed here and for TearDown. An empty id
    // and a host without a remove callback must both give 0.
    build();
    EXPECT_EQ(launcher_model_custom_content_remove(m.get(), ""), 0);
    importer.table.remove = nullptr;
    EXPECT_EQ(launcher_model_custom_content_remove(m.get(), "pack1"), 0);
}

// Leaves the label unterminated and accepts index 0 only, so one callback serves both the
// termination check and the refused index.
int32_t music_get(void*, int32_t index, LauncherMusicChoice* out) {
    std::memset(out->label, 'l', sizeof out->label);
    return index == 0;
}

TEST_F(Extras, MusicChoicesComeFromTheHostsTable) {
    VortiqLauncherCMusicService music{};
    music.get = music_get;
    config.music_service = &music;
    build();
    LauncherMusicChoice choice;
    ASSERT_TRUE(launcher_model_music_choice_get(m.get(), 0, &choice));
    EXPECT_EQ(std::strlen(choice.label), sizeof choice.label - 1);
    EXPECT_FALSE(launcher_model_music_choice_get(m.get(), 1, &choice));
}

// --- Presets --------------------------------------------------------------------------

struct Presets {
    VortiqLauncherCModProvider provider{};
    int32_t count = 2;
    int32_t apply_ok = 1;
    const char* error = nullptr;
    std::string applied;
    static Presets* of(void* u) { return static_cast<Presets*>(u); }
    Presets() {
        provider.user_data = this;
        provider.preset_count = [](void* u) { return of(u)->count; };
        provider.preset_get = [](void*, int i, VortiqLauncherCModPreset* out) {
            std::snprintf(out->id, sizeof out->id, "preset-%d", i);
            std::memset(out->description, 'd', sizeof out->description);
            return 1;
        };
        provider.preset_current = [](void*) -> const char* { return "preset-0"; };
        // Writes the volume before returning the result. The 42 seen later in the model's settings
        // proves that the host was handed that copy to change.
        provider.preset_apply = [](void* u, const char* id, VortiqLauncherCSettings* s) {
            of(u)->applied = id;
            s->volume = 42;
            return of(u)->apply_ok;
        };
        provider.last_error = [](void* u) { return of(u)->error; };
    }
};

TEST_F(Extras, PresetsApplyByExactIdToTheSettingsCopy) {
    Presets presets;
    config.mod_provider = &presets.provider;
    build();
    EXPECT_EQ(launcher_model_preset_count(m.get()), 2);
    VortiqLauncherCModPreset p;
    ASSERT_TRUE(launcher_model_preset_get(m.get(), 1, &p));
    EXPECT_STREQ(p.id, "preset-1");
    EXPECT_EQ(std::strlen(p.description), sizeof p.description - 1);
    // "preset" is the beginning of both ids, so a prefix match would wrongly accept it.
    EXPECT_EQ(launcher_model_apply_preset(m.get(), "preset"), 0); // no exact match
    EXPECT_EQ(launcher_model_apply_preset(m.get(), "preset-1"), 1);
    EXPECT_EQ(presets.applied, "preset-1");
    EXPECT_EQ(m->settings.volume, 42);
    // The host gives no reason here, so the model's own text is expected.
    presets.apply_ok = 0;
    EXPECT_EQ(launcher_model_apply_preset(m.get(), "preset-0"), 0);
    EXPECT_STREQ(m->jobs.mod_message, "Unable to apply preset");
    // A count of 65 is treated as no presets at all rather than cut down, so even "preset-0",
    // found a moment ago, can no longer be applied.
    presets.count = 65;
    EXPECT_EQ(launcher_model_preset_count(m.get()), 0);
    EXPECT_EQ(launcher_model_apply_preset(m.get(), "preset-0"), 0);
}

// --- Console extras -------------------------------------------------------------------

TEST_F(Extras, SolarTextsAreTrimmedAndCut) {
    config.solar_offered = 1;
    build();
    launcher_model_set_solar_zip(m.get(), " \t90210\t ");
    EXPECT_STREQ(m->settings.solar_zip, "90210");
    // Twenty digits go in and the first fifteen stay.
    launcher_model_set_solar_zip(m.get(), "12345678901234567890");
    EXPECT_STREQ(m->settings.solar_zip, "123456789012345");
    // Leading spaces are removed before the cut, so all seven bytes kept are letters.
    launcher_model_set_solar_country(m.get(), "  Deutschland ");
    EXPECT_STREQ(m->settings.solar_country, "Deutsch");
    // Four two-byte characters take 8 bytes and the limit is 7. A plain cut would split the
    // fourth, so three characters, 6 bytes, remain.
    launcher_model_set_solar_country(m.get(),
                                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"); // never half a character
    EXPECT_STREQ(m->settings.solar_country, "\xc3\xa9\xc3\xa9\xc3\xa9");
    // Values out of range are moved to the nearest limit instead of being refused: 9 drops to 8,
    // and a full sun of 100 rises to 300.
    launcher_model_set_solar_manual_step(m.get(), 9);
    EXPECT_EQ(m->settings.solar_manual_step, 8);
    launcher_model_set_solar_full_sun(m.get(), 100);
    EXPECT_EQ(m->settings.solar_full_sun, 300);
}

// The zeroed config offers none of these features, so each call must leave its setting as it was.
TEST_F(Extras, OffersGateTheirSwitches) {
    build();
    launcher_model_toggle_integer_scale(m.get());
    launcher_model_toggle_hdpack(m.get());
    launcher_model_set_solar_zip(m.get(), "1");
    EXPECT_EQ(m->settings.integer_scale, 0);
    EXPECT_EQ(m->settings.hdpack, 0);
    EXPECT_STREQ(m->settings.solar_zip, "");
}

// The writer lambda below captures nothing and reports through these globals. They are not reset,
// so another test that used them would have to clear them first.
bool g_mouse = false, g_crosshair = false;
int g_writes = 0;

TEST_F(Extras, ZapperSwitchesGoToTheHostOrTheBindingStore) {
    config.zapper_offered = 1;
    config.host_owns_bindings = 1;
    build();
    // With the host owning the bindings, the choice is kept in settings. The first toggle takes 0
    // to 1 and the second gives -1, so switched off is distinct from the initial 0.
    launcher_model_toggle_zapper_mouse(m.get());
    EXPECT_EQ(m->settings.zapper_mouse, 1);
    launcher_model_toggle_zapper_mouse(m.get());
    EXPECT_EQ(m->settings.zapper_mouse, -1);

    launcher_model_release(m.get());
    config.host_owns_bindings = 0;
    build();
    // The writer is a field of the model, so it can only be replaced after build(). It receives
    // both switches on each write, so toggling the crosshair also passes the unchanged mouse
    // value.
    m->zapper_writer = [](bool mouse, bool crosshair) {
        g_mouse = mouse;
        g_crosshair = crosshair;
        ++g_writes;
    };
    launcher_model_toggle_zapper_crosshair(m.get());
    EXPECT_EQ(g_writes, 1);
    EXPECT_FALSE(g_mouse);
    EXPECT_TRUE(g_crosshair);
    EXPECT_EQ(m->settings.zapper_crosshair, 0); // the store keeps it, not the settings
}

// --- Password -------------------------------------------------------------------------

class Password : public Extras {
protected:
    // Config keeps only a pointer to this text, so it lives in the fixture and must not change
    // while a model is using it.
    std::string record;
    void build_record(int32_t offset, int32_t size) {
        record = (work() / "save.bin").string();
        config.password_record_path = record.c_str();
        config.password_record_offset = offset;
        config.password_file_size = size;
        build();
    }
};

// The cases share one model and depend on their order: a rejected text leaves the last accepted
// one showing. Spaces, tabs and line breaks are skipped, and the twelve digits are grouped again
// in fours.
TEST_F(Password, TwelveDigitsAreAcceptedAndOthersRejected) {
    build_record(0, 0);
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"1234-5678-1234", "1234-5678-1234"},
        {"1234-5678-1230", "1234-5678-1234"}, // a 0 is no digit here
        {"1234-5678-123", "1234-5678-1234"},  // eleven digits
        {"1234-5678-12345", "1234-5678-1234"},
        {"8 7 6 5\t4321\r\n8765", "8765-4321-8765"},
        {"", "8765-4321-8765"},
    };
    for (const Case& c : cases) {
        launcher_model_password_commit(m.get(), c.text);
        EXPECT_STREQ(m->password_text, c.shown) << c.text;
    }
}

TEST_F(Password, MissingFileIsCreatedPaddedAndTheRecordSitsAtItsOffset) {
    // The record takes 22 bytes, so at offset 4000 the new file must be 4022 bytes long, with
    // zeros before the record.
    build_record(4000, 0);
    launcher_model_password_commit(m.get(), "1111-2222-3333");
    std::string bytes = read_text(record);
    ASSERT_EQ(bytes.size(), 4022u);
    // The explicit length of 8 keeps the trailing zero byte in the comparison, which a plain
    // literal would lose.
    EXPECT_EQ(bytes.substr(4000, 8), std::string("KTRPASS\0", 8));
    EXPECT_EQ(bytes[4008], 1);
    EXPECT_EQ(bytes.substr(0, 4000), std::string(4000, '\0'));

    launcher_model_release(m.get());
    // Both parts use the same path, so the file must go for the second model to create it anew. A
    // record at 16 would end at byte 38, but the file is padded to 2048.
    fs::remove(record);
    build_record(16, 0);
    launcher_model_password_commit(m.get(), "1111-2222-3333");
    EXPECT_EQ(fs::file_size(record), 2048u);
}

TEST_F(Password, DamagedRecordShowsNothingAndIsReloadedAtStart) {
    build_record(0, 64);
    launcher_model_password_commit(m.get(), "1234-5678-8765");
    launcher_model_release(m.get());
    build_record(0, 64); // a new start reads the saved record
    EXPECT_STREQ(m->password_text, "1234-5678-8765");

    std::string bytes = read_text(record);
    // Byte 21 is the last of the 22 in the record. Flipping one bit there leaves the digits
    // intact, so only the check can reject it.
    bytes[21] = static_cast<char>(bytes[21] ^ 0x40); // wrong check byte
    model_test::write_file(record, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Reload must clear the text that was showing instead of keeping the last good password.
    launcher_model_password_reload(m.get());
    EXPECT_STREQ(m->password_text, "");
}

// With a text path the password is free text. Reading stops at the line break, whether or not a
// carriage return precedes it, and a commit replaces the whole file, so the trailing x disappears.
TEST_F(Password, PlainTextFileHoldsTheFirstLine) {
    std::string text = (work() / "password.txt").string();
    model_test::write_file(text, {'A', 'B', 'C', '\r', '\n', 'x'});
    config.password_text_path = text.c_str();
    build();
    EXPECT_STREQ(m->password_text, "ABC");
    launcher_model_password_commit(m.get(), "NEW-1");
    EXPECT_EQ(read_text(text), "NEW-1\n");
    EXPECT_STREQ(m->password_text, "NEW-1");
    // Only one line can be stored, so a text with a line break is refused and the file stays as it
    // was.
    launcher_model_password_commit(m.get(), "two\nlines");
    EXPECT_EQ(read_text(text), "NEW-1\n");
}

} // namespace
