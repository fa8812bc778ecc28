// Game storage: memory-card image slots, host memory cards through a fake service, transfer
// paks, the audio device and the battery save's import and clear.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/ps1_memory_card.h"
#include "model_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using model_test::read_text;
using model_test::TempDirTest;
namespace fs = std::filesystem;

void put(const fs::path& p, const std::string& bytes) {
    model_test::write_file(p, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Base fixture of the tests here. The model is given the addresses of config and settings, so both
// are members that live as long as the test. Derived fixtures add data the model may point to as
// well, and their members are destroyed before these; that is harmless because TearDown releases
// the model before any destructor runs.
class Saves : public TempDirTest {
protected:
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    // Call it after config and settings are complete, since initialisation acts on them at once.
    // The label is kept as a pointer, not copied into config, so pass a string literal or
    // something else that outlives the model.
    void build(const char* label) {
        config.platform_label = label;
        launcher_model_init(m.get(), &settings, &config, nullptr);
    }
    void TearDown() override {
        launcher_model_release(m.get());
        // The pak options are set without naming a model, so they would carry over into the next
        // test. The null table also drops the pointer to the local array that
        // PakKindsFromTheHostsTable registers, which no longer exists once that test's body has
        // ended.
        vortiq_launcher_set_n64_pak_options(1, nullptr);
        TempDirTest::TearDown();
    }
    // The string is returned by value, so at(...).c_str() is valid only until the end of the
    // statement it stands in. A path that config keeps must be stored first, as BatterySave does
    // with target.
    std::string at(const char* name) const { return (work() / name).string(); }
};

// --- Memory-card images ---------------------------------------------------------------

int read_card(const char* path, LauncherMemcardInfo* out) {
    // A name containing "bad" plays an image that cannot be read. The function then returns 0 with
    // *out left as it came, so the model has to go by the result.
    if (std::strstr(path, "bad")) return 0;
    out->formatted = 1;
    // The blocks become bits of the mask the model reports: 1 + 4 + 16384 = 16389. Gaps between
    // them show that the positions are kept and not just the number of used blocks.
    out->used[0] = out->used[2] = out->used[14] = 1;
    return 1;
}

// Only slot 1 has a path when the model is built, so the inspector's answer must show up there and
// slot 0 must stay uninspected although an inspector exists.
TEST_F(Saves, CardsAreInspectedAtStartAndWhenChosen) {
    config.memcard_info = read_card;
    std::strcpy(settings.memcard_path[1], "cards/two.mcd");
    build("PLAYSTATION");
    EXPECT_EQ(launcher_model_memcard_inspected(m.get(), 1), 1);
    EXPECT_EQ(launcher_model_memcard_blocks_used(m.get(), 1), (1u << 0) | (1u << 2) | (1u << 14));
    EXPECT_EQ(m->cards.valid[1], 1);
    EXPECT_EQ(launcher_model_memcard_inspected(m.get(), 0), 0);
    // The second card fails its inspection. Both the flag and the mask must fall back to 0, or the
    // slot would go on showing the blocks of the card chosen before.
    launcher_model_set_memcard_path(m.get(), 1, "bad.mcd");
    EXPECT_EQ(launcher_model_memcard_inspected(m.get(), 1), 0);
    EXPECT_EQ(launcher_model_memcard_blocks_used(m.get(), 1), 0);
}

TEST_F(Saves, CardWithoutAnInspectorIsNotInspectedAndClaimsNoBlocks) {
    build("PLAYSTATION");
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(launcher_model_memcard_blocks_used(m.get(), slot), 0);
        EXPECT_EQ(launcher_model_memcard_inspected(m.get(), slot), 0);
    }
    // A card can be made without an inspector: the model writes a full-size image, marks the slot
    // as fresh and stores the path. The block mask still reads 0 afterwards, because nothing has
    // read the new image.
    launcher_model_new_memcard(m.get(), 0, at("new.mcd").c_str());
    EXPECT_EQ(fs::file_size(work() / "new.mcd"), kMemcardImageSize);
    EXPECT_EQ(m->cards.fresh[0], 1);
    EXPECT_STREQ(m->settings.memcard_path[0], at("new.mcd").c_str());
    EXPECT_EQ(launcher_model_memcard_blocks_used(m.get(), 0), 0);
}

TEST_F(Saves, NewCardNeverOverwritesAFile) {
    put(work() / "old.mcd", "keep");
    build("PLAYSTATION");
    launcher_model_new_memcard(m.get(), 0, at("old.mcd").c_str());
    EXPECT_EQ(read_text(work() / "old.mcd"), "keep");
    // The refused path is not stored either. The slot stays empty instead of pointing at a
    // four-byte file that the model did not make.
    EXPECT_STREQ(m->settings.memcard_path[0], "");
}

// "New" after the player confirmed an overwrite in a chooser: the card is never written over
// the file, and the slot says why; a name typed without an extension is a ".mcd" card.
TEST_F(Saves, NewCardSaysWhyItMadeNoCard) {
    struct Case {
        const char* typed;
        bool made;
        const char* slot_file; // the slot's file afterwards ("" none)
        const char* status;    // start of the slot's status ("" none)
    };
    // The extension is added before the check for an existing file, so "old" collides with old.mcd
    // just as the full name does. "sub" becomes sub.mcd, which is a folder here and counts as
    // existing too. In the last row the parent folder is missing; it is not created, and the write
    // fails with its own message.
    const Case cases[] = {
        {"fresh.mcd", true, "fresh.mcd", ""},
        {"NAMED", true, "NAMED.mcd", ""},
        {"old.mcd", false, "", "old.mcd already exists"},
        {"old", false, "", "old.mcd already exists"},
        {"sub", false, "", "sub.mcd already exists"},
        {"gone/x.mcd", false, "", "Could not write a new memory card at "},
    };
    build("PLAYSTATION");
    int row = 0;
    for (const Case& c : cases) {
        const fs::path dir = work() / std::to_string(row++); // a fresh folder for each row
        fs::create_directories(dir / "sub.mcd");
        put(dir / "old.mcd", "keep");
        // Emptying the slot first makes the later check meaningful: after a refusal the path must
        // be "", which a path left from the row before would hide.
        launcher_model_set_memcard_path(m.get(), 0, "");
        launcher_model_new_memcard(m.get(), 0, (dir / c.typed).string().c_str());
        EXPECT_EQ(read_text(dir / "old.mcd"), "keep") << c.typed;
        EXPECT_EQ(std::string(m->settings.memcard_path[0]),
                  c.made ? (dir / c.slot_file).string() : "")
            << c.typed;
        const std::string status = m->cards.memcard_status[0];
        // A piece of the text is enough here, because the last row's message goes on with a path
        // that depends on the temporary folder. A row without a status demands that the slot's
        // text be completely empty.
        if (c.status[0]) {
            EXPECT_NE(status.find(c.status), std::string::npos) << c.typed << ": " << status;
        } else {
            EXPECT_EQ(status, "") << c.typed;
        }
    }
}

// Shortening 600 characters to fit would give the path of some other file, so the setter must
// leave the earlier value alone.
TEST_F(Saves, CardPathTooLongIsRefusedNotCut) {
    build("PLAYSTATION");
    std::string longer(600, 'a');
    launcher_model_set_memcard_path(m.get(), 0, "kept.mcd");
    launcher_model_set_memcard_path(m.get(), 0, longer.c_str());
    EXPECT_STREQ(m->settings.memcard_path[0], "kept.mcd");
}

// A chosen path of 512 bytes or more does not fit its setting: it is refused whole with the
// setters' one message, and what was chosen before stays.
TEST_F(Saves, PathsThatDoNotFitAreRefusedWithAMessage) {
    config.shader_offered = 1;
    config.hdpack_offered = 1;
    config.msu1_offered = 1;
    build("PLAYSTATION");
    // Pairs a setter with a way to read its setting back, so one loop can hold five setters to the
    // same rule. Lambdas without captures convert to these plain function pointers; where a setter
    // needs a slot number, the lambda supplies it.
    struct Case {
        const char* name;
        void (*set)(LauncherModel*, const char*);
        const char* (*get)(const LauncherModel*);
    };
    const Case cases[] = {
        {"memory card",
         [](LauncherModel* m, const char* p) { launcher_model_set_memcard_path(m, 0, p); },
         [](const LauncherModel* m) -> const char* { return m->settings.memcard_path[0]; }},
        {"new memory card",
         [](LauncherModel* m, const char* p) { launcher_model_new_memcard(m, 1, p); },
         [](const LauncherModel* m) -> const char* { return m->settings.memcard_path[1]; }},
        {"HD pack folder", launcher_model_set_hdpack_dir,
         [](const LauncherModel* m) -> const char* { return m->settings.hdpack_dir; }},
        {"MSU-1 folder", launcher_model_set_msu1_dir,
         [](const LauncherModel* m) -> const char* { return m->settings.msu1_dir; }},
        {"shader preset", launcher_model_set_shader_path,
         [](const LauncherModel* m) -> const char* { return m->settings.shader; }},
    };
    // The two lengths sit on either side of the limit: 511 characters and the terminator fill 512
    // bytes exactly, while 512 characters would need 513.
    const std::string fits(511, 'f'), over(512, 'o');
    for (const Case& c : cases) {
        // The name is built from the first three letters, for example "new.kept". It lies in the
        // work folder because the new-card setter really writes a file there, and its extension
        // keeps that setter from adding ".mcd", so the stored path equals the one passed in.
        const std::string kept = at((std::string(c.name).substr(0, 3) + ".kept").c_str());
        c.set(m.get(), kept.c_str());
        // Stops the test if the good path did not arrive, since the comparison after the refusal
        // would then prove nothing.
        ASSERT_STREQ(c.get(m.get()), kept.c_str()) << c.name;
        // The error text is shared by the setters. Clearing it shows that the message comes from
        // this row's call and not from the row before.
        m->jobs.prep_error[0] = '\0';
        c.set(m.get(), over.c_str());
        EXPECT_STREQ(c.get(m.get()), kept.c_str()) << c.name;
        EXPECT_STREQ(m->jobs.prep_error, "That file path is too long to use.") << c.name;
    }
    m->jobs.prep_error[0] = '\0';
    // The longest path that fits is stored whole and raises no message, so the limit is not one
    // byte too strict.
    launcher_model_set_hdpack_dir(m.get(), fits.c_str());
    EXPECT_EQ(m->settings.hdpack_dir, fits);
    EXPECT_STREQ(m->jobs.prep_error, "");
}

TEST_F(Saves, CardTabs) {
    config.memcard_slot_count = 1;
    build("PLAYSTATION");
    // The count from config wins over the 2 passed in.
    EXPECT_EQ(launcher_model_memcard_slot_count(m.get(), 2), 1);
    EXPECT_EQ(launcher_model_card_tabs(m.get()), m->profile->tabs ? 1 : 0);
    // Storing and reading limit the tab separately: 5 is stored as 1, yet with a single slot the
    // tab in use is reported as 0. Read the tab through the function, not from the field.
    launcher_model_set_card_tab(m.get(), 5);
    EXPECT_EQ(m->cards.tab, 1);
    EXPECT_EQ(launcher_model_card_tab(m.get()), 0);
}

// --- Host memory cards ----------------------------------------------------------------

struct FakeCards {
    // Log of the calls in the order they arrive, with slot and path, so a test can check the
    // sequence as well as the results.
    std::vector<std::string> calls;
    // Results the service functions return: 0 accepts, and the tests use 1 to refuse. They are
    // read at call time, so a test may change them after the model is built.
    int32_t select_rc = 0, create_rc = 0, prepare_rc = 0, import_rc = 0;
    // Text handed back as the host's explanation. While it is empty, the model has to supply a
    // message of its own.
    const char* reason = "";
    int32_t ready = 1;
    // More blocks used than the card has, on purpose: the model must limit 80 to 59.
    int32_t blocks = 59, used = 80;
    // The table points back at this object through user_data, so a FakeCards must stay where it
    // was constructed. A copy's table would still log into the original.
    VortiqLauncherCHostCardService table{};

    static FakeCards* of(void* user) { return static_cast<FakeCards*>(user); }
    static int32_t select(void* u, int32_t slot, const char* path, char* status, size_t n) {
        of(u)->calls.push_back("select " + std::to_string(slot) + " " + path);
        std::snprintf(status, n, "%s", of(u)->reason);
        return of(u)->select_rc;
    }
    static int32_t create(void* u, int32_t slot, const char* path, char* status, size_t n) {
        of(u)->calls.push_back("create " + std::to_string(slot) + " " + path);
        std::snprintf(status, n, "%s", of(u)->reason);
        return of(u)->create_rc;
    }
    static int32_t inspect(void* u, int32_t slot, const char* path, LauncherHostCardInfo* out) {
        of(u)->calls.push_back("inspect " + std::to_string(slot) + " " + path);
        // A ready card answers 7, not 1, to show that the model turns any such value into a plain
        // 1 before storing it.
        out->ready = of(u)->ready ? 7 : 0;
        out->block_count = of(u)->blocks;
        out->blocks_used = of(u)->used;
        // The model has to end this text itself before anyone reads it as a string.
        std::memset(out->message, 'm', sizeof out->message); // no terminator
        return 0;
    }
    // The host picks the path and returns it through out. It is filled in whatever prepare_rc
    // says, so the return code alone tells whether the path may be used. The import function below
    // works the same way.
    static int32_t prepare(void* u, int32_t slot, char* out, size_t out_n, char* status, size_t n) {
        of(u)->calls.push_back("prepare " + std::to_string(slot));
        std::snprintf(out, out_n, "default%d.raw", slot);
        std::snprintf(status, n, "%s", of(u)->reason);
        return of(u)->prepare_rc;
    }
    static int32_t import(void* u, int32_t slot, const char* src, char* out, size_t out_n,
                          char* status, size_t n) {
        of(u)->calls.push_back("import " + std::to_string(slot) + " " + src);
        std::snprintf(out, out_n, "imported%d.raw", slot);
        std::snprintf(status, n, "%s", of(u)->reason);
        return of(u)->import_rc;
    }

    FakeCards() {
        table.present = 1;
        // The model works with two slots, or with one as in ConfiguredCardIsInspectedAtStart. With
        // 3 it offers no host cards at all, see WithoutTheServiceNothingIsOffered.
        table.slot_count = 2;
        table.user_data = this;
        table.select = select;
        table.create = create;
        table.inspect = inspect;
        table.prepare_default = prepare;
        table.import = import;
    }
};

class HostCards : public Saves {
protected:
    FakeCards cards;
    // Set the fields of cards first. Building already calls prepare, select and inspect for the
    // slots, and those calls see the values of that moment. Changes made afterwards affect later
    // calls only.
    void build_cube() {
        config.host_card_service = &cards.table;
        build("NINTENDO GAMECUBE");
    }
};

TEST_F(HostCards, EmptySlotsGetADefaultCardAtStart) {
    build_cube();
    // A slot is finished before the next begins: the host names a path, that path is selected, and
    // the same path is then inspected.
    const std::vector<std::string> expected = {
        "prepare 0", "select 0 default0.raw", "inspect 0 default0.raw",
        "prepare 1", "select 1 default1.raw", "inspect 1 default1.raw"};
    EXPECT_EQ(cards.calls, expected);
    EXPECT_STREQ(m->settings.memcard_path[1], "default1.raw");
    EXPECT_EQ(m->cards.host_card_inspected[0], 1);
    EXPECT_EQ(m->cards.host_card_info[0].ready, 1);
    EXPECT_EQ(m->cards.host_card_info[0].blocks_used, 59); // clamped to the block count
    // The fake sent a message without an end, so a length of 159 shows that the model put a
    // terminator at index 159.
    EXPECT_EQ(std::strlen(m->cards.host_card_info[0].message), 159u);
    // -1 means that no slot stands in the way of starting the game.
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m.get()), -1);
}

TEST_F(HostCards, ConfiguredCardIsInspectedAtStart) {
    std::strcpy(settings.memcard_path[0], "mine.raw");
    // With one slot the log holds nothing but slot 0's calls. A path from the settings is only
    // inspected; it is neither prepared nor selected again.
    cards.table.slot_count = 1;
    build_cube();
    EXPECT_EQ(cards.calls, std::vector<std::string>{"inspect 0 mine.raw"});
}

TEST_F(HostCards, SelectRefusals) {
    build_cube();
    // Set after the build, so the default cards were accepted and there is an old path to keep.
    cards.select_rc = 1;
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 0, "x.raw", 0), 0);
    // The host refused without giving a reason, so the model's own sentence appears. Once the host
    // gives one, further down, its text is shown unchanged.
    EXPECT_STREQ(m->cards.host_card_status[0], "The host rejected this memory card.");
    EXPECT_STREQ(m->settings.memcard_path[0], "default0.raw");
    cards.reason = "Card is locked";
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 0, "x.raw", 0), 0);
    EXPECT_STREQ(m->cards.host_card_status[0], "Card is locked");
    // 512 characters leave no room for the terminator. The message lands in slot 1's status, as
    // the texts are kept for each slot.
    std::string longer(512, 'p');
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 1, longer.c_str(), 0), 0);
    EXPECT_STREQ(m->cards.host_card_status[1], "The memory-card path is too long.");
    // Slots count from 0, so 2 is one past the end; the call is refused.
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 2, "x.raw", 0), 0);
}

TEST_F(HostCards, CreateAndImportGoThroughTheHost) {
    build_cube();
    // Drops the calls made while building, so that index 0 below is the create call.
    cards.calls.clear();
    // The final argument 1 asks for a new card, which leads to the host's create function instead
    // of select.
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 1, "fresh.raw", 1), 1);
    EXPECT_EQ(cards.calls[0], "create 1 fresh.raw");
    EXPECT_EQ(launcher_model_import_card_path(m.get(), 1, "other.gci"), 1);
    // The slot takes the path the host returned for the imported card, not the path of the source
    // file.
    EXPECT_STREQ(m->settings.memcard_path[1], "imported1.raw");
    // A new card needs a path. With an empty one the request is turned down and the slot says so.
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 1, "", 1), 0);
    EXPECT_STREQ(m->cards.host_card_status[1], "Creating memory cards is unavailable.");
    cards.import_rc = 1;
    EXPECT_EQ(launcher_model_import_card_path(m.get(), 1, "broken.gci"), 0);
    EXPECT_STREQ(m->settings.memcard_path[1], "imported1.raw");
}

TEST_F(HostCards, RunningGameLocksTheCardsAndNothingBlocks) {
    config.game_running = 1;
    // The card is not ready, which would block the start if no game were running;
    // CardThatIsNotReadyBlocksPlay shows that side. With a game running the result is -1.
    cards.ready = 0;
    std::strcpy(settings.memcard_path[0], "mine.raw");
    build_cube();
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 0, "x.raw", 0), 0);
    EXPECT_STREQ(m->cards.host_card_status[0], "Close the game before changing memory cards.");
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m.get()), -1);
}

TEST_F(HostCards, CardThatIsNotReadyBlocksPlay) {
    cards.ready = 0;
    build_cube();
    // Neither slot is ready here, and the lower number is the one reported.
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m.get()), 0);
}

TEST_F(HostCards, FailedDefaultCardCountsAsInspected) {
    // The fake's ready field is still 1, so it is the failed preparation alone that blocks slot 0.
    // Marking the slot as inspected lets its message be shown as a result.
    cards.prepare_rc = 1;
    build_cube();
    EXPECT_EQ(m->cards.host_card_inspected[0], 1);
    EXPECT_STREQ(m->cards.host_card_info[0].message,
                 "The default memory card could not be prepared.");
    EXPECT_EQ(launcher_model_host_card_blocking_slot(m.get()), 0);
}

TEST_F(HostCards, SwitchedOffSlotIsLeftAloneUntilSwitchedOn) {
    cards.table.switchable = 1;
    // -1 is the stored form of "off". It counts here because the table says that slots are
    // switchable.
    settings.memcard_enabled[1] = -1;
    build_cube();
    EXPECT_EQ(launcher_model_host_card_enabled(m.get(), 1), 0);
    EXPECT_EQ(m->cards.host_card_inspected[1], 0);
    cards.calls.clear();
    // Switching the slot on catches up on what was skipped at the start: it has no path yet, so a
    // default card is prepared first.
    launcher_model_toggle_host_card(m.get(), 1);
    EXPECT_EQ(launcher_model_host_card_enabled(m.get(), 1), 1);
    EXPECT_EQ(cards.calls.front(), "prepare 1");
}

TEST_F(HostCards, WithoutTheServiceNothingIsOffered) {
    // The service is present but claims three slots. The model then treats the whole service as
    // unavailable instead of using the first two.
    cards.table.slot_count = 3;
    build_cube();
    EXPECT_EQ(launcher_model_host_card_slot_count(m.get()), 0);
    EXPECT_EQ(launcher_model_select_card_path(m.get(), 0, "x.raw", 0), 0);
    EXPECT_STREQ(m->cards.host_card_status[0], "Host memory-card paths are unavailable.");
}

// --- Transfer paks --------------------------------------------------------------------

int check_tpak(const char* rom, const char* save, LauncherTpakInfo* out) {
    out->rom_refused = std::strstr(rom, "refused") != nullptr;
    // A pak may have no save, so the pointer is tested before strstr, which must not be given
    // null.
    out->save_refused = save && std::strstr(save, "refused") != nullptr;
    // The message is written for accepted ROMs as well; refusal is carried by the flags alone. A
    // name with "quiet" gives no text, which makes the model fall back on its own.
    if (std::strstr(rom, "quiet") == nullptr) std::strcpy(out->message, "Not a Game Boy ROM.");
    // 1 says that the check took place, not that the files are acceptable.
    return 1;
}

TEST_F(Saves, RefusedTransferPakRomKeepsTheOldOne) {
    put(work() / "good.gb", "ROM");
    config.tpak_offered = 1;
    config.pak_port_count = 4;
    config.tpak_check_fn = check_tpak;
    // Four ports exist but one player is set, so a single port is offered.
    config.players = 1;
    build("NINTENDO 64");
    ASSERT_EQ(launcher_model_pak_ports(m.get()), 1);
    launcher_model_set_tpak_rom(m.get(), 0, at("good.gb").c_str());
    EXPECT_EQ(m->settings.tpak_enabled[0], 1);
    EXPECT_EQ(m->cards.tpak_rom_readable[0], 1);
    EXPECT_EQ(m->cards.tpak_info_valid[0], 1);
    // The file does not exist, but the checker refuses it by name. The message changes while the
    // good ROM stays in the setting.
    launcher_model_set_tpak_rom(m.get(), 0, "refused.gb");
    EXPECT_STREQ(m->cards.tpak_message[0], "Not a Game Boy ROM.");
    EXPECT_STREQ(m->settings.tpak_rom[0], at("good.gb").c_str());
    launcher_model_set_tpak_rom(m.get(), 0, "refused-quiet.gb");
    EXPECT_STREQ(m->cards.tpak_message[0], "This file cannot be used here.");
    // Refused files never reached the settings, so the pak is still usable and blocks nothing.
    EXPECT_EQ(launcher_model_tpak_blocking_port(m.get()), -1);
    // Unlike a refused ROM, this save passes the checker and is stored. Port 0 then blocks because
    // the file cannot be read, until the pak is cleared.
    launcher_model_set_tpak_save(m.get(), 0, "missing.sav");
    EXPECT_EQ(launcher_model_tpak_blocking_port(m.get()), 0); // the save is not readable
    launcher_model_clear_tpak(m.get(), 0);
    EXPECT_EQ(launcher_model_tpak_blocking_port(m.get()), -1);
}

TEST_F(Saves, PakKindsFromTheHostsTable) {
    // Kind 1 is a transfer pak; the 2 in the next port is some other kind and reads as not
    // enabled.
    int32_t kinds[4] = {1, 2, 0, 0};
    vortiq_launcher_set_n64_pak_options(1, kinds);
    config.pak_port_count = 4;
    config.players = 4;
    build("NINTENDO 64");
    EXPECT_EQ(launcher_model_pak_ports(m.get()), 4);
    EXPECT_EQ(launcher_model_tpak_enabled(m.get(), 0), 1);
    EXPECT_EQ(launcher_model_tpak_enabled(m.get(), 1), 0);
    launcher_model_set_n64_pak_kind(m.get(), 2, 1);
    // The model writes through to the host's own array, so the array has to stay alive while it is
    // registered.
    EXPECT_EQ(kinds[2], 1);
    launcher_model_toggle_tpak(m.get(), 0);
    // Off is stored as -1, not 0.
    EXPECT_EQ(m->settings.tpak_enabled[0], -1);
    // With the offer withdrawn, ports and kinds read as 0 even though a table is still passed.
    vortiq_launcher_set_n64_pak_options(0, kinds);
    EXPECT_EQ(launcher_model_pak_ports(m.get()), 0);
    EXPECT_EQ(launcher_model_n64_pak_kind(m.get(), 0), 0);
}

// --- Audio device ---------------------------------------------------------------------

TEST_F(Saves, AudioDeviceLabel) {
    build("NINTENDO DS");
    EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "(system default)");
    launcher_model_set_audio_device(m.get(), "Speakers");
    EXPECT_STREQ(launcher_model_audio_device_label(m.get()), "Speakers");
    // Null is accepted and stored as an empty string, the same state that gives the "(system
    // default)" label above.
    launcher_model_set_audio_device(m.get(), nullptr);
    EXPECT_STREQ(m->settings.audio_device, "");
}

// --- Battery save ---------------------------------------------------------------------

class BatterySave : public Saves {
protected:
    // A member, because config keeps only a pointer to its characters and the model reads the path
    // long after build_with has returned.
    std::string target;
    // An expected size of 0 switches the size comparison off; any other value must match the
    // source file exactly.
    void build_with(uint64_t expected) {
        target = at("game.sav");
        config.native_save_path = target.c_str();
        config.native_save_size = expected;
        build("GAME BOY ADVANCE");
    }
    // Returns what the import wrote to stderr, so a test can compare the log line as well as the
    // status. The capture starts just before the call, which keeps output from building the model
    // out of it.
    std::string import(const std::string& source) {
        testing::internal::CaptureStderr();
        launcher_model_import_sram(m.get(), source.c_str());
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(BatterySave, ImportKeepsTheOldSaveAsBackup) {
    put(work() / "game.sav", "OLD!");
    put(work() / "new.sav", "NEW!");
    build_with(4);
    std::string err = import(at("new.sav"));
    EXPECT_STREQ(m->cards.save_status, "Imported 4 native save bytes.");
    EXPECT_EQ(read_text(work() / "game.sav"), "NEW!");
    EXPECT_EQ(read_text(work() / "game.sav.bak"), "OLD!");
    // The new bytes pass through this working name on their way to game.sav; after a success it
    // must be gone.
    EXPECT_FALSE(fs::exists(work() / "game.sav.import.tmp"));
    EXPECT_EQ(err, "[launcher:save-import] imported source=\"" + at("new.sav") + "\" target=\"" +
                       target + "\" bytes=4\n");
}

// Saves are copied in pieces: one of many pieces and an odd tail comes over byte for byte,
// and so does the old one into the backup.
TEST_F(BatterySave, LargeSavesCopyByteForByte) {
    // 24593 bytes in each file, so the last piece is a short one.
    std::string old_bytes(3 * 8192 + 17, '\0'), new_bytes(old_bytes.size(), '\0');
    for (size_t i = 0; i < old_bytes.size(); ++i) {
        // The two patterns differ at every position: 13i + 1 minus 7i is 6i + 1, which is odd and
        // so never a multiple of 256. A byte left over from the wrong file therefore always shows.
        old_bytes[i] = static_cast<char>(i * 7);
        new_bytes[i] = static_cast<char>(i * 13 + 1);
    }
    put(work() / "game.sav", old_bytes);
    put(work() / "new.sav", new_bytes);
    build_with(new_bytes.size());
    import(at("new.sav"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing 24 kilobytes of binary data.
    EXPECT_TRUE(read_text(work() / "game.sav") == new_bytes);
    EXPECT_TRUE(read_text(work() / "game.sav.bak") == old_bytes);
    EXPECT_FALSE(fs::exists(work() / "game.sav.import.tmp"));
    EXPECT_FALSE(fs::exists(work() / "game.sav.bak.part"));
}

#ifndef _WIN32
// A FIFO offered as the save is refused at once: opening it would wait for a writer.
TEST_F(BatterySave, AFifoSourceIsRefusedAtOnce) {
    put(work() / "game.sav", "OLD!");
    ASSERT_EQ(mkfifo(at("fifo.sav").c_str(), 0600), 0);
    // No expected size, so the refusal cannot come from a size mismatch.
    build_with(0);
    import(at("fifo.sav"));
    EXPECT_STREQ(m->cards.save_status, "Save import rejected: the file is empty or unreadable.");
    EXPECT_EQ(read_text(work() / "game.sav"), "OLD!");
}
#endif

TEST_F(BatterySave, ImportCreatesAMissingTargetWithoutABackup) {
    put(work() / "new.sav", "NEW");
    // Three bytes are accepted because the expected size is 0.
    build_with(0);
    import(at("new.sav"));
    EXPECT_EQ(read_text(work() / "game.sav"), "NEW");
    EXPECT_FALSE(fs::exists(work() / "game.sav.bak"));
}

TEST_F(BatterySave, SizeMismatchNamesBothSizesAndTouchesNothing) {
    put(work() / "game.sav", "OLD!");
    put(work() / "big.sav", std::string(100, 'x'));
    build_with(8192);
    std::string err = import(at("big.sav"));
    EXPECT_STREQ(m->cards.save_status,
                 "Save import rejected: 100 bytes; expected 8192 native save bytes.");
    EXPECT_EQ(read_text(work() / "game.sav"), "OLD!");
    // No backup appears, which shows that the size is checked before the existing save is touched.
    EXPECT_FALSE(fs::exists(work() / "game.sav.bak"));
    EXPECT_EQ(err, "[launcher:save-import] rejected source=\"" + at("big.sav") + "\" target=\"" +
                       target + "\" bytes=100 expected=8192\n");
}

TEST_F(BatterySave, UnreadableSources) {
    build_with(8192);
    import(at("missing.sav"));
    // A missing file is reported with the size -1, so with an expected size set it ends in the
    // mismatch message.
    EXPECT_STREQ(m->cards.save_status,
                 "Save import rejected: -1 bytes; expected 8192 native save bytes.");
    // The same model is built a second time below, so the first initialisation is released here;
    // TearDown releases the second.
    launcher_model_release(m.get());
    put(work() / "empty.sav", "");
    // Without an expected size an empty file is no mismatch and gets the message for unusable
    // files.
    build_with(0);
    import(at("empty.sav"));
    EXPECT_STREQ(m->cards.save_status, "Save import rejected: the file is empty or unreadable.");
    import(target);
    // game.sav was never written in this test, so the source is recognised as the target by its
    // path, and before its content is looked at.
    EXPECT_STREQ(m->cards.save_status, "That file is already the current save.");
}

TEST_F(BatterySave, LeftoverTemporaryFileStopsTheImportAndIsKept) {
    put(work() / "game.sav", "OLD!");
    // A file already standing under the working name may belong to someone else. The import gives
    // up instead of writing over it, and afterwards the file must be unchanged.
    put(work() / "game.sav.import.tmp", "someone else's");
    put(work() / "new.sav", "NEW!");
    build_with(4);
    std::string err = import(at("new.sav"));
    EXPECT_STREQ(m->cards.save_status, "Could not import the save; the existing save was kept.");
    EXPECT_EQ(read_text(work() / "game.sav"), "OLD!");
    EXPECT_EQ(read_text(work() / "game.sav.import.tmp"), "someone else's");
    EXPECT_EQ(err, "[launcher:save-import] failed source=\"" + at("new.sav") + "\" target=\"" +
                       target + "\"\n");
}

TEST_F(BatterySave, ClearMovesTheSaveToItsBackup) {
    put(work() / "game.sav", "OLD!");
    // An earlier backup gives way to the save being cleared; only one generation is kept.
    put(work() / "game.sav.bak", "older");
    build_with(4);
    launcher_model_clear_sram(m.get());
    EXPECT_FALSE(fs::exists(work() / "game.sav"));
    EXPECT_EQ(read_text(work() / "game.sav.bak"), "OLD!");
    EXPECT_STREQ(m->cards.save_status, "Save cleared; the old one is kept as .bak.");
    // Without this rule a second clear could lose the last copy by replacing the backup with
    // nothing.
    launcher_model_clear_sram(m.get()); // nothing left to clear: the backup stays
    EXPECT_EQ(read_text(work() / "game.sav.bak"), "OLD!");
}

// The caller gets a bare pointer, so the string is static and outlives the call; the next call
// overwrites it. game must not be null: "no game" arrives as an empty string and gives the name
// "none".
const char* save_beside(void* user, const char* game) {
    static std::string path;
    path = std::string(static_cast<const char*>(user)) + "/" + (game[0] ? "named.sav" : "none");
    return path.c_str();
}

TEST_F(BatterySave, HostCanNameTheSaveFromTheGamePath) {
    config.native_save_path_fn = save_beside;
    // The field takes a non-const pointer. The cast is harmless because save_beside only reads the
    // text.
    config.native_save_user = const_cast<char*>("saves");
    build("GAME BOY ADVANCE");
    // No game has been chosen, so the callback sees an empty path.
    EXPECT_STREQ(launcher_model_native_save_path(m.get()), "saves/none");
    EXPECT_EQ(launcher_model_native_save_path(nullptr), nullptr);
}

} // namespace
