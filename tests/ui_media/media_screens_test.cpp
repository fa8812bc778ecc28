// The saves, paks, peripherals, disc, patch, system, solar, custom content and cartridge
// library screens: their decisions as tables, their pick completions through the in-window
// browser, and every screen drawn headless over host configurations with fake host tables
// that record each call (the DS host, no tables, every table, each table missing one member).
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "launcher/api/cartridge.h"
#include "launcher/api/config.h"
#include "launcher/api/content.h"
#include "launcher/api/peripheral.h"
#include "launcher/api/settings.h"
#include "launcher/api/storage.h"
#include "launcher/model/extras.h"
#include "launcher/model/model.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/media/card_manager.h"
#include "launcher/ui/media/media.h"
#include "tests/support/fake_card_service.h"
#include "tests/support/fake_host_controls.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/screen_frame_fixture.h"

namespace {

// --- Decisions ------------------------------------------------------------------------------

TEST(MediaRules, TransferPakGridFitsCardsOfThreeHundred) {
    // The grid takes as many 300-wide cards as fit with their gaps, at least one and no more than
    // there are, then shares the leftover width. For 700 with a gap of 16, two columns each get
    // (700 - 16) / 2 = 342.
    struct Case {
        float avail, gap;
        int cards, columns;
        float width;
    };
    const Case cases[] = {
        {700, 16, 2, 2, 342},   // (700 + 16) / 316 = 2 columns of 342
        {700, 16, 4, 2, 342},   // still two per row
        {700, 16, 1, 1, 700},   // never more columns than cards
        {250, 16, 3, 1, 250},   // narrower than a card: one column, the whole width
        {1300, 16, 4, 4, 313},  // (1300 - 48) / 4
        {0.5f, 16, 2, 1, 0.5f}, // below 1 pixel the card takes the whole width
    };
    for (const Case& c : cases) {
        TpakGrid g = tpak_grid(c.avail, c.gap, c.cards);
        EXPECT_EQ(g.columns, c.columns) << c.avail << " " << c.cards;
        EXPECT_FLOAT_EQ(g.card_width, c.width) << c.avail << " " << c.cards;
    }
}

TEST(MediaRules, MemoryCardGridShrinksBelowOneTile) {
    struct Case {
        float avail;
        int tiles;
        float tile;
        int columns;
    };
    // The gap is 8, so each further tile needs 308 more. At 607 the second tile is one pixel
    // short. Unlike the pak cards, tiles are not widened to fill the row: 1000 with two tiles
    // still gives 300 each. They shrink only when the width is below one tile, as with 250.
    const Case cases[] = {
        {900, 2, 300, 2}, {608, 2, 300, 2}, {607, 2, 300, 1}, // 608 = two tiles and one gap
        {607, 3, 300, 1}, {250, 2, 250, 1}, {1000, 3, 300, 3}, {1000, 2, 300, 2},
    };
    for (const Case& c : cases) {
        MemcardGrid g = memcard_grid(c.avail, 8, c.tiles);
        EXPECT_FLOAT_EQ(g.tile_width, c.tile) << c.avail;
        EXPECT_EQ(g.columns, c.columns) << c.avail << " " << c.tiles;
    }
}

TEST(MediaRules, CardNamesAndBlockCounts) {
    struct Case {
        const char* path;
        int slot;
        size_t max;
        const char* name;
    };
    // Both slash styles end a folder. A path with no file name falls back to the slot number
    // counted from 1, so slot 1 reads "Memory Card 2". The limit counts characters, not bytes: the
    // last row keeps three characters that take five bytes.
    const Case cases[] = {
        {"C:\\cards\\epsxe000.mcr", 0, 39, "epsxe000.mcr"},
        {"/home/p/cards/", 1, 39, "Memory Card 2"},
        {"", 0, 39, "Memory Card 1"},
        {nullptr, 1, 39, "Memory Card 2"},
        {"/a/0123456789012345678901234567890123456789.mcd", 0, 39,
         "012345678901234567890123456789012345678"},
        {"/a/\xC3\xA9t\xC3\xA9.mcd", 0, 3, "\xC3\xA9t\xC3\xA9"}, // whole characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(memcard_card_name(c.path, c.slot, c.max), c.name) << (c.path ? c.path : "null");
    EXPECT_EQ(memcard_used_count(0x7FFF), 15);
    EXPECT_EQ(memcard_used_count(0xFFFF), 15); // bit 15 is never a block
    // One set bit is one used block: 0x0005 has bits 0 and 2 set, which makes 2.
    EXPECT_EQ(memcard_used_count(0x0005), 2);
    EXPECT_FLOAT_EQ(memcard_block_side(356), 18); // (356 - 56) / 15 = 20, capped
    // Here (206 - 56) / 15 = 10 stays under the cap of 18, so the computed side is used.
    EXPECT_FLOAT_EQ(memcard_block_side(206), 10);
}

TEST(MediaRules, VerdictHeadlines) {
    struct Case {
        bool chosen;
        int verdict;
        const char* text;
        VerdictIcon icon;
        VerdictTone tone;
    };
    // The choice is looked at before the verdict: the first row has a passing verdict of 1 but no
    // disc, and reads as nothing selected. A verdict outside the known ones, such as 9, reads like
    // 0.
    const Case cases[] = {
        {false, 1, "No disc selected", VerdictIcon::none, VerdictTone::muted},
        {true, 1, "Disc verified", VerdictIcon::ok, VerdictTone::good},
        {true, 2, "Disc verified (warnings)", VerdictIcon::warn, VerdictTone::warn},
        {true, 3, "Disc verification failed", VerdictIcon::bad, VerdictTone::refusal},
        {true, 0, "Disc not recognized", VerdictIcon::none, VerdictTone::warn},
        {true, 9, "Disc not recognized", VerdictIcon::none, VerdictTone::warn},
    };
    for (const Case& c : cases) {
        VerdictHeadline h = verdict_headline(c.chosen, c.verdict);
        EXPECT_STREQ(h.text, c.text);
        EXPECT_EQ(h.icon, c.icon) << c.text;
        EXPECT_EQ(h.tone, c.tone) << c.text;
    }
}

// A model on a profile, with what a test sets in its configuration.
struct Host {
    VortiqLauncherCSettings settings{};
    VortiqLauncherCConfig config{};
    LauncherModel model{};
    // Set by init, so that a Host which never initialised its model does not release it on
    // destruction.
    bool live = false;
    explicit Host(const char* label) {
        config.title = "Test";
        config.platform_label = label;
    }
    // The model is given the addresses of this object's settings and config. Tests therefore fill
    // those first, call init once, and keep the Host where it is; later changes go through the
    // returned model.
    LauncherModel* init(const char* game = "") {
        launcher_model_init(&model, &settings, &config, game);
        live = true;
        return &model;
    }
    ~Host() {
        if (live) launcher_model_release(&model);
    }
};

// Flattens the rows into one string so that a table can compare text, order and marks at once. A
// good serial reads "Serial=SLUS-00001 +; ".
std::string row_text(const std::vector<VerdictRow>& rows) {
    std::string s;
    for (const VerdictRow& r : rows) {
        s += r.key;
        s += "=" + r.value;
        // The mark is " +" for a passing row, " x!" for one that refuses and " x" for one that
        // merely fails. Rows without a mark add nothing, which keeps "no mark" distinct from
        // "failed".
        if (r.show_mark) s += r.ok ? " +" : (r.refusal ? " x!" : " x");
        s += "; ";
    }
    return s;
}

// A card nobody could read is not shown as an empty one; a card made in this run is known empty.
TEST(MediaRules, CardCountsOnlyForCardsThatWereInspected) {
    struct Case {
        const char* what;
        const char* path;
        bool inspected;
        bool fresh;
        uint16_t blocks;
        const char* row;
        const char* tab;
    };
    // The second and fourth rows both have zero blocks, and what tells them apart is the fresh
    // flag. Without it or an inspection the long text says so and the tab text is empty, rather
    // than both claiming 0 of 15.
    const Case cases[] = {
        {"no card", "", false, false, 0, "0 / 15", "0/15"},
        {"a card without an inspector", "/cards/one.mcd", false, false, 0, "not inspected", ""},
        {"an inspected card", "/cards/one.mcd", true, false, 0x0005, "2 / 15", "2/15"},
        {"a card made in this run", "/cards/new.mcd", false, true, 0, "0 / 15", "0/15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host h("PLAYSTATION");
        LauncherModel* m = h.init();
        // The second slot is used throughout, so an answer read from slot 0 would come out as if
        // no card were set.
        std::snprintf(m->settings.memcard_path[1], sizeof m->settings.memcard_path[1], "%s",
                      c.path);
        m->cards.counted[1] = c.inspected;
        m->cards.blocks[1] = c.blocks;
        m->cards.fresh[1] = c.fresh;
        // The last argument picks the form: false gives the spaced text for the row, true the
        // compact one for the tab.
        EXPECT_EQ(memcard_used_text(m, 1, false), c.row);
        EXPECT_EQ(memcard_used_text(m, 1, true), c.tab);
    }
    EXPECT_EQ(memcard_used_text(nullptr, 0, false), "");
}

TEST(MediaRules, VerdictRowsForBothConsoleKinds) {
    struct Case {
        const char* label; // profile
        bool chosen;
        VortiqLauncherCDiscVerify verify;
        bool netplay;
        std::string rows;
    };
    // A disc that passes, with SBI state 2 for a file that is there. The Saturn rows use the same
    // record and show just its region and image result, so the profile decides which rows appear.
    VortiqLauncherCDiscVerify good{};
    std::snprintf(good.serial, sizeof good.serial, "SLUS-00001");
    std::snprintf(good.region, sizeof good.region, "NTSC-U");
    good.region_ok = 1;
    good.verdict = 1;
    good.sbi_state = 2;
    good.track_count = 2;
    good.tracks_ok = 1;
    // A failing result with no serial and no region; SBI state 1 is the missing file. Empty text
    // is shown as a dash, and the row gets a cross once a disc is chosen.
    VortiqLauncherCDiscVerify bare{};
    bare.verdict = 3;
    bare.sbi_state = 1;
    const char* dash = "\xE2\x80\x94";
    std::string d = dash;
    // Expected when no disc is chosen. The record passed in that case is the failing one, so
    // dashes without marks prove that its stale values are not shown.
    const std::string none_serial =
        "Serial=" + d + "; Region=" + d + "; ISO header=" + d + "; SBI File=" + d + "; ";
    const Case cases[] = {
        {"PLAYSTATION", true, good, false,
         "Serial=SLUS-00001 +; Region=NTSC-U +; ISO header=OK +; SBI File=OK +; "},
        {"PLAYSTATION", false, bare, false, none_serial},
        {"PLAYSTATION", true, bare, false,
         "Serial=" + d + " x; Region=" + d + " x; ISO header=Mismatch x; SBI File=Missing x; "},
        {"SEGA SATURN", true, good, false, "Region=NTSC-U +; Disc image=Matches +; "},
        {"SEGA SATURN", false, good, false, "Region=" + d + "; Disc image=" + d + "; "},
    };
    for (const Case& c : cases) {
        Host h(c.label);
        LauncherModel* m = h.init();
        m->game.present = c.chosen;
        m->discs.verification = c.verify;
        m->host_facts.netplay_on = c.netplay;
        EXPECT_EQ(row_text(verdict_rows(m)), c.rows) << c.label << " chosen=" << c.chosen;
    }
}

// Each verdict draws its own picture when it loaded; without one a chosen disc that was not
// recognised shows the cross, not the empty square of "nothing chosen".
TEST(MediaRules, VerdictPictureChosenPerVerdict) {
    ScreenPictures pictures{};
    // Four different ids, so the id that comes back tells which picture was chosen. The sizes are
    // non-zero because a texture without a size counts as not loaded.
    pictures.verdict_ok = {11, 8, 8};
    pictures.verdict_warn = {12, 8, 8};
    pictures.verdict_bad = {13, 8, 8};
    pictures.verdict_none = {14, 8, 8};
    struct Case {
        bool chosen;
        int verdict;
        uint32_t picture;
        VerdictArt missing;
    };
    // Verdict 2 has a warning picture of its own but shares the cross when pictures are missing.
    // Verdict 7 is unknown: it takes the "none" picture, yet still the cross, because a disc was
    // chosen.
    const Case cases[] = {
        {false, 1, 14, VerdictArt::empty}, {true, 1, 11, VerdictArt::check},
        {true, 2, 12, VerdictArt::cross},  {true, 3, 13, VerdictArt::cross},
        {true, 0, 14, VerdictArt::cross},  {true, 7, 14, VerdictArt::cross},
    };
    for (const Case& c : cases) {
        // The headline supplies the icon for both later calls, so the table checks the same path
        // from verdict to icon to picture that a drawn block needs.
        const VerdictHeadline h = verdict_headline(c.chosen, c.verdict);
        EXPECT_EQ(verdict_picture(h.icon, pictures).id, c.picture) << c.chosen << " " << c.verdict;
        EXPECT_EQ(verdict_art(c.chosen, h.icon, true), VerdictArt::picture);
        EXPECT_EQ(verdict_art(c.chosen, h.icon, false), c.missing) << c.chosen << " " << c.verdict;
    }
}

// A picture that did not load (no name, or no size) takes no width, so the glyph stands in.
TEST(MediaRules, VerdictPictureWidthKeepsItsAspect) {
    struct Case {
        LauncherTexture pic;
        float width;
    };
    // The width is the height of 27 times the picture's aspect: 96 by 48 gives 27 * 96 / 48 = 54.
    // The last row has a height of 0, which has to be caught before it is divided by.
    const Case cases[] = {
        {{11, 48, 48}, 27}, {{11, 96, 48}, 54}, {{0, 48, 48}, 0},
        {{11, 0, 48}, 0},   {{11, 48, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(verdict_picture_width(c.pic, 27), c.width)
            << c.pic.id << " " << c.pic.width << "x" << c.pic.height;
}

// An SBI state outside 0..2 reads "N/A" with a cross once a disc is chosen; none without.
TEST(MediaRules, UnknownSbiStateFallsBackToNotApplicable) {
    const char* dash = "\xE2\x80\x94";
    struct Case {
        int sbi;
        bool chosen;
        std::string row;
    };
    // State 0 is a known "not applicable" and has no mark. States 5 and -1 show the same text with
    // a cross, so the mark is what separates an unknown state from a known one.
    const Case cases[] = {
        {0, true, "SBI File=N/A; "},
        {5, true, "SBI File=N/A x; "},
        {-1, true, "SBI File=N/A x; "},
        {2, true, "SBI File=OK +; "},
        {5, false, std::string("SBI File=") + dash + "; "},
    };
    for (const Case& c : cases) {
        Host h("PLAYSTATION");
        LauncherModel* m = h.init();
        m->game.present = c.chosen;
        m->discs.verification.sbi_state = c.sbi;
        std::vector<VerdictRow> rows = verdict_rows(m);
        // The next line takes the last row, where the PlayStation profile puts the SBI file;
        // back() on an empty vector would be undefined.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(row_text({rows.back()}), c.row) << c.sbi << " chosen=" << c.chosen;
    }
}

TEST(MediaRules, PatternsSplitTrimmedAndLabelsFromPaths) {
    // The commas make five pieces. Spaces and tabs are trimmed from both ends and the two pieces
    // with nothing left are dropped, so three patterns remain in their original order.
    EXPECT_EQ(content_patterns(" *.zip ,\t*.pak\t,, ,*.7z"),
              (std::vector<std::string>{"*.zip", "*.pak", "*.7z"}));
    EXPECT_TRUE(content_patterns("").empty());
    EXPECT_TRUE(content_patterns(nullptr).empty());
    EXPECT_EQ(content_patterns("*.a"), std::vector<std::string>{"*.a"});
    struct Case {
        const char* path;
        bool folder;
        const char* label;
    };
    // For a file, the last extension alone goes, so "hero.skin.zip" keeps "hero.skin"; a leading
    // dot is not an extension. A folder keeps its full name even if it ends in ".zip". The root
    // has no name and takes the fallback label.
    const Case cases[] = {
        {"/music/My Pack/", true, "My Pack"},
        {"C:\\Packs\\Skins\\", true, "Skins"},
        {"/packs/hero.skin.zip", false, "hero.skin"},
        {"/packs/.hidden", false, ".hidden"},
        {"/", true, "Custom content"},
        {"/packs/archive.zip", true, "archive.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content_import_label(c.path, c.folder), c.label) << c.path;
}

// Widths of 10 per byte: the fit is a byte count the table can read.
float ten_per_byte(const char* s, void*) { return 10.0f * static_cast<float>(std::strlen(s)); }

TEST(MediaRules, SaveNameFitsWithAnInjectedWidth) {
    const std::string ell = "\xE2\x80\xA6"; // three bytes: 30 wide
    struct Case {
        const char* name;
        float room;
        std::string shown;
    };
    // "longname.sav" is 120 wide. In 80 the ellipsis takes 30 and leaves 50, which is five bytes.
    // In 35 one letter with the ellipsis would need 40, so the ellipsis stands alone. In the last
    // row 40 remain, enough for two characters of two bytes each.
    const Case cases[] = {
        {"game.sav", 100, "game.sav"},       // fits
        {"game.sav", 80, "game.sav"},        // exactly fits
        {"longname.sav", 80, "longn" + ell}, // 5 bytes + the ellipsis = 80
        {"longname.sav", 0, "longname.sav"}, // no room: unshortened
        {"longname.sav", -5, "longname.sav"},
        {"longname.sav", 35, ell},                                      // no prefix fits
        {"\xC3\xA9\xC3\xA9\xC3\xA9.sav", 70, "\xC3\xA9\xC3\xA9" + ell}, // whole characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(save_name_fit(c.name, c.room, ten_per_byte, nullptr), c.shown)
            << c.name << " in " << c.room;
}

TEST(MediaRules, SaveNameCutAtWholeCharacters) {
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xC3\xA9"; // 200 bytes of two-byte characters
    const std::string shown = save_shown_name(("/saves/" + wide + ".srm").c_str());
    // 126 bytes are 63 whole characters. The name is made of two-byte characters throughout, so a
    // cut at an odd byte count would leave half of one and fail here.
    EXPECT_EQ(shown, wide.substr(0, 126));
    EXPECT_EQ(save_shown_name("/saves/game.srm"), "game.srm");
}

TEST(MediaRules, PeripheralAndPakRules) {
    // With the first argument false the path plays no part in the choice. With it true, a path
    // that is already set is kept and an empty one leads to the picker.
    EXPECT_EQ(peripheral_choice(false, "/a.img"), PeripheralChoice::apply);
    EXPECT_EQ(peripheral_choice(true, "/a.img"), PeripheralChoice::apply_kept_image);
    EXPECT_EQ(peripheral_choice(true, ""), PeripheralChoice::pick_image);
    struct Case {
        bool prepares;
        int kind;
        const char* status;
        bool shown;
    };
    // Empty and null texts stay hidden. The text about connecting at launch is hidden when the
    // first flag is true and shown when it is false, so the same host text can go either way. With
    // that flag set, kind 0 hides even "Ready".
    const Case cases[] = {
        {false, 0, "Ready", true},
        {false, 1, "", false},
        {true, 0, "Ready", false},
        {true, 1, "Ready", true},
        {true, 1, "SD connects at launch", false},
        {false, 1, "SD connects at launch", true},
        {true, 1, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peripheral_status_shown(c.prepares, c.kind, c.status), c.shown)
            << (c.status ? c.status : "null") << " kind " << c.kind;
    // The argument works as a set of bits: bit 0 adds row 1 and bit 1 adds row 2. Row 0 is there
    // even when no bit is set, so the list is not empty in these cases.
    EXPECT_EQ(pak_kind_rows(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(pak_kind_rows(3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(pak_kind_rows(0), (std::vector<int>{0}));
    // Zero and negative settings both count as unset and show 900; a positive value is shown as it
    // is.
    EXPECT_EQ(solar_full_sun_shown(0), 900);
    EXPECT_EQ(solar_full_sun_shown(-3), 900);
    EXPECT_EQ(solar_full_sun_shown(450), 450);
}

// Each cartridge field is read no further than its last byte, so a host that filled one whole
// (no terminator) is cut before the next field; a picture kind outside 0..4 is the plain one.
TEST(MediaRules, TransferPakFieldsAreCutAtTheirBounds) {
    struct Case {
        const char* what;
        int field; // 0 title, 1 header, 2 id
        size_t fill;
        size_t want;
    };
    const Case cases[] = {
        {"short title", 0, 10, 10},    {"title to its last byte", 0, 64, 63},
        {"short header", 1, 5, 5},     {"header to its last byte", 1, 64, 63},
        {"full-length id", 2, 19, 19}, {"id to its last byte", 2, 20, 19},
    };
    for (const Case& c : cases) {
        LauncherTpakCartridge cart{};
        char* fields[] = {cart.title, cart.header, cart.id};
        const size_t sizes[] = {sizeof cart.title, sizeof cart.header, sizeof cart.id};
        // Every field but the one under test is filled whole, so any overread shows.
        for (int f = 0; f < 3; ++f) std::memset(fields[f], 'x', sizes[f]);
        // Zeroing first gives a short fill its terminator. A fill of the whole field leaves no
        // zero inside it, and the expected text is then one byte shorter than the field: 64 gives
        // 63 and 20 gives 19.
        std::memset(fields[c.field], 0, sizes[c.field]);
        std::memset(fields[c.field], 'A', c.fill);
        const TpakCartridgeText t = tpak_cartridge_text(cart);
        const std::string* got[] = {&t.title, &t.header, &t.id};
        EXPECT_EQ(*got[c.field], std::string(c.want, 'A')) << c.what;
        // The untouched fields hold no terminator at all, so they too must come back one byte
        // short and free of the letter written to the field under test.
        for (int f = 0; f < 3; ++f) {
            if (f == c.field) continue;
            EXPECT_EQ(*got[f], std::string(sizes[f] - 1, 'x')) << c.what;
        }
    }
    const int pictures[][2] = {{0, 0}, {4, 4}, {5, 0}, {-1, 0}, {2, 2}};
    for (const auto& p : pictures) {
        LauncherTpakCartridge cart{};
        cart.picture = p[0];
        EXPECT_EQ(tpak_cartridge_text(cart).picture, p[1]) << p[0];
    }
    const char* dot = "\xC2\xB7";
    EXPECT_EQ(tpak_header_line({"T", "MBC5", "AXYE", 0}),
              std::string("MBC5  ") + dot + "  ID AXYE");
    EXPECT_EQ(tpak_header_line({"T", "MBC5", "", 0}), "MBC5");
    // The id depends on the header: without a header the line is empty, although there is an id to
    // show.
    EXPECT_EQ(tpak_header_line({"T", "", "AXYE", 0}), "");
}

TEST(MediaRules, PeripheralPathOfTheRecordsSizeIsRefused) {
    VortiqLauncherCPeripheral row{};
    VortiqLauncherCPeripheralConfig config{};
    // The path needs room for its terminator, so 1023 characters is the longest accepted one and
    // 1024 is one too many.
    std::string fits(1023, 'a'), too_long(1024, 'a');
    EXPECT_TRUE(peripheral_take_path(&row, &config, fits.c_str()));
    EXPECT_EQ(std::strlen(config.image_path), 1023u);
    EXPECT_FALSE(peripheral_take_path(&row, &config, too_long.c_str()));
    // The reason for the refusal goes into the row, not into the configuration, which keeps its
    // earlier contents.
    EXPECT_STREQ(row.message, "The image path is too long.");
    EXPECT_EQ(std::strlen(config.image_path), 1023u); // the earlier path is kept
}

TEST(MediaRules, BiosValueByProfile) {
    struct Case {
        const char* label;
        const char* path;
        bool builtin;
        const char* text;
        bool muted;
    };
    // A chosen path is shown plainly and everything else is muted. Without a path, the GBA profile
    // names its own requirement and the PlayStation profile depends on whether the built-in BIOS
    // is usable.
    const Case cases[] = {
        {"PLAYSTATION", "/bios/scph.bin", false, "/bios/scph.bin", false},
        {"GAME BOY ADVANCE", "", false, "Retail GBA BIOS required", true},
        {"PLAYSTATION", "", true, "OpenBIOS", true},
        {"PLAYSTATION", "", false, "(none selected)", true},
    };
    for (const Case& c : cases) {
        Host h(c.label);
        LauncherModel* m = h.init();
        std::snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "%s", c.path);
        m->bios.builtin_usable = c.builtin;
        BiosValue v = system_bios_value(m);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.muted, c.muted) << c.text;
    }
}

TEST(MediaRules, HostFolderRowsNeedALabelAndABufferOfTheirSize) {
    char buffer[8] = {};
    struct Case {
        const char* name;
        VortiqLauncherCHostSystemRow row;
        bool drawn;
    };
    // Sizes from 2 to 65537 are accepted, both ends included. Several rows declare far more than
    // the 8 bytes that buffer really has, so the check has to judge by the declared size and must
    // not touch the memory.
    const Case cases[] = {
        {"Smallest", {"Games", nullptr, buffer, 2, 0}, true},
        {"Largest", {"Games", nullptr, buffer, 65537, 1}, true},
        {"TooSmall", {"Games", nullptr, buffer, 1, 0}, false},
        {"TooLarge", {"Games", nullptr, buffer, 65538, 0}, false},
        {"NoLabel", {nullptr, "help", buffer, 8, 0}, false},
        {"NoBuffer", {"Games", nullptr, nullptr, 8, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(host_system_row_drawn(c.row), c.drawn) << c.name;
    // Seven characters and the terminator fill the 8 bytes exactly; the next path has one
    // character more and would lose its terminator.
    EXPECT_TRUE(host_system_path_fits("/abcdef", 8));
    EXPECT_FALSE(host_system_path_fits("/abcdefg", 8));
    EXPECT_FALSE(host_system_path_fits(nullptr, 8));
}

// --- Fake host tables that record every call -----------------------------------------------

std::vector<std::string>& calls() {
    // One log for the fake callbacks that use rec. They are lambdas without captures, because the
    // tables take plain function pointers, so they cannot reach a test's locals.
    // MediaScreens::SetUp empties it before each test.
    static std::vector<std::string> log;
    return log;
}
bool called(const char* name) {
    for (const std::string& c : calls())
        if (c == name) return true;
    return false;
}
void rec(const char* name) { calls().push_back(name); }

// What the cartridge library callbacks read and change, kept in one static object for the same
// reason as the call log. The initial values are the state that SetUp restores.
struct CartState {
    int selection = 1;
    std::string save = "/saves/red.sav";
    bool title_known = true; // the cartridge library lists the cartridge's title
};
CartState& cart() {
    static CartState s;
    return s;
}

// Builds a library in which the callbacks work and record their names. Tests change the returned
// copy, for example by replacing busy, without affecting other copies; the state behind the
// callbacks is still shared through cart().
VortiqLauncherCCartridgeLibrary full_library() {
    VortiqLauncherCCartridgeLibrary lib{};
    lib.count = 2;
    lib.get = [](void*, int32_t i, char* name, int32_t ns, char* path, int32_t ps,
                 int32_t* verified) -> int32_t {
        rec("cart.get");
        if (i == 0) {
            // The listed name carries a region in brackets, while record_tpak_check reports plain
            // "POCKET RED". Matching the two therefore has to ignore the region. With title_known
            // false a different title is listed, and the cartridge is not found.
            std::snprintf(name, static_cast<size_t>(ns), "%s",
                          cart().title_known ? "POCKET RED (USA)" : "TETRIS DX");
            std::snprintf(path, static_cast<size_t>(ps), "/lib/red.gb");
            *verified = 1;
            return 1;
        }
        if (i == 1) {
            std::snprintf(name, static_cast<size_t>(ns), "ZELDA DX");
            // The second entry has a title but neither a file nor a verified mark, so the screens
            // also meet a cartridge that has not been located yet.
            path[0] = '\0';
            *verified = 0;
            return 1;
        }
        return 0;
    };
    lib.set_cartridge = [](void*, int32_t, const char* path) -> int32_t {
        rec("cart.set_cartridge");
        return std::strstr(path, ".gb") != nullptr;
    };
    lib.selection = [](void*) -> int32_t {
        rec("cart.selection");
        return cart().selection;
    };
    lib.select = [](void*, int32_t s) {
        rec("cart.select");
        cart().selection = s;
    };
    lib.save_path = [](void*) -> const char* {
        rec("cart.save_path");
        // The pointer leads into the shared string and may no longer be valid once set_save
        // assigns another path.
        return cart().save.c_str();
    };
    lib.set_save = [](void*, const char* p) {
        rec("cart.set_save");
        cart().save = p;
    };
    lib.ready = [](void*) -> int32_t {
        rec("cart.ready");
        return 1;
    };
    lib.status = [](void*) -> const char* {
        rec("cart.status");
        return nullptr; // a null text draws nothing
    };
    lib.busy = [](void*) -> int32_t {
        rec("cart.busy");
        return 0;
    };
    lib.note = "Saves stay on this PC.";
    lib.tpak_mode = 1;
    lib.game_and_save = nullptr;
    return lib;
}

// Slot A named with its patterns (a null and an empty one among them), slot B left unnamed.
const char* const kCardPatterns[] = {"*.raw", nullptr, "", "*.gci"};
const VortiqLauncherCHostCardSlot kCardSlots[2] = {
    {"Slot A", "Insert a card in slot A", kCardPatterns, 4, "Card image (.raw .gci)"},
    {nullptr, nullptr, nullptr, 0, nullptr}};

VortiqLauncherCHostCardService full_cards() {
    VortiqLauncherCHostCardService s{};
    s.slots = kCardSlots;
    // In this table a callback returns 0 with its answer filled in, and prepare_default returns 1
    // with a status text. That is the reverse of the library and content tables, where 1 is the
    // good result.
    s.present = 1;
    s.slot_count = 2;
    s.select = [](void*, int32_t, const char*, char*, size_t) -> int32_t {
        rec("cards.select");
        return 0;
    };
    s.create = [](void*, int32_t, const char*, char*, size_t) -> int32_t {
        rec("cards.create");
        return 0;
    };
    s.switchable = 1;
    s.inspect = [](void*, int32_t, const char*, LauncherHostCardInfo* out) -> int32_t {
        rec("cards.inspect");
        out->ready = 1;
        out->block_count = 251;
        out->blocks_used = 12;
        // The doubled signs come out as "%s %n looks fine". A screen that passed this message on
        // as a format would read arguments that do not exist, so drawing it is a check in itself.
        std::snprintf(out->message, sizeof out->message, "%%s %%n looks fine");
        return 0;
    };
    s.prepare_default = [](void*, int32_t, char*, size_t, char* status, size_t n) -> int32_t {
        rec("cards.prepare_default");
        std::snprintf(status, n, "no default card");
        return 1;
    };
    s.import = [](void*, int32_t, const char*, char* out, size_t n, char*, size_t) -> int32_t {
        rec("cards.import");
        std::snprintf(out, n, "/cards/imported.raw");
        return 0;
    };
    return s;
}

// Holds what the content callbacks were given and what they answer next. The texts are copied into
// strings, so a test can read them after the model has cleared its own buffers.
struct ContentState {
    int state = 0;
    std::string imported_type, imported_path, imported_label;
    std::string removed;
    int32_t remove_ok = 1;
};
ContentState& content() {
    static ContentState s;
    return s;
}

VortiqLauncherCCustomContent full_content() {
    VortiqLauncherCCustomContent t{};
    t.page_text = "Packs %s for %n this game."; // a host text: never a format string
    t.type_count = [](void*) -> int32_t {
        rec("content.type_count");
        return 3;
    };
    // Offers three differing types: one with patterns, label and tooltip, one with nothing but an
    // id, and a folder. The second shows how the page copes when the optional texts are missing.
    t.type_get = [](void*, int32_t i, VortiqLauncherCCustomContentType* out) -> int32_t {
        rec("content.type_get");
        if (i == 0) {
            std::snprintf(out->id, sizeof out->id, "skin");
            // The untrimmed and blank pieces are deliberate input:
            // ContentPickAsksForTheNameBeforeItImports expects them to arrive at the picker as
            // "*.zip" and "*.skin".
            std::snprintf(out->patterns, sizeof out->patterns, " *.zip , ,*.skin");
            std::snprintf(out->filter_label, sizeof out->filter_label, "Skin pack");
            std::snprintf(out->tooltip, sizeof out->tooltip, "%%s tip");
        } else if (i == 1) {
            std::snprintf(out->id, sizeof out->id, "second-file-type");
        } else {
            std::snprintf(out->id, sizeof out->id, "music");
            out->folder = 1;
        }
        return 1;
    };
    t.entry_count = [](void*) -> int32_t {
        rec("content.entry_count");
        return 2;
    };
    t.entry_get = [](void*, int32_t i, LauncherContentEntry* out) -> int32_t {
        rec("content.entry_get");
        if (i == 1) return 0; // an entry that fails is left out
        std::snprintf(out->id, sizeof out->id, "pack1");
        std::snprintf(out->name, sizeof out->name, "Pack %%d");
        std::snprintf(out->tag, sizeof out->tag, "1.0");
        std::snprintf(out->description, sizeof out->description, "A pack.");
        std::snprintf(out->status, sizeof out->status, "Installed");
        out->status_warning = 1;
        std::snprintf(out->folder_hint, sizeof out->folder_hint, "/content/pack1");
        std::snprintf(out->error, sizeof out->error, "Two tracks %%s are missing");
        std::snprintf(out->error_detail, sizeof out->error_detail, "Details %%s");
        out->removable = 1;
        return 1;
    };
    t.import = [](void*, const char* type, const char* path, const char*,
                  const char* label) -> int32_t {
        rec("content.import");
        content().imported_type = type;
        content().imported_path = path;
        content().imported_label = label;
        return 1;
    };
    t.poll = [](void*, LauncherContentStatus* out) -> int32_t {
        rec("content.poll");
        out->state = content().state;
        // State 1 reports a progress of -1, so the page is given a running job whose share is not
        // known; other states report 100.
        out->progress = content().state == 1 ? -1 : 100;
        return 1;
    };
    t.open_folder = [](void*, const char*) -> int32_t {
        rec("content.open_folder");
        return 1;
    };
    t.last_error = [](void*) -> const char* {
        rec("content.last_error");
        return nullptr;
    };
    t.review_count = [](void*) -> int32_t {
        rec("content.review_count");
        return 2;
    };
    t.review_get = [](void*, int32_t i, LauncherContentReviewItem* out) -> int32_t {
        rec("content.review_get");
        // Item 0 is a kind 0 question with a usable default. Item 1 has an empty label, two
        // choices and the default "zz", which is neither "a" nor "b", so the page has to manage a
        // default that matches no option.
        std::snprintf(out->id, sizeof out->id, i == 0 ? "name" : "slot");
        std::snprintf(out->label, sizeof out->label, i == 0 ? "Name" : "");
        std::snprintf(out->help, sizeof out->help, "%%x help");
        std::snprintf(out->default_answer, sizeof out->default_answer, i == 0 ? "Hero" : "zz");
        out->kind = i;
        out->choice_count = i == 1 ? 2 : 0;
        return 1;
    };
    t.option_get = [](void*, const char*, int32_t k, LauncherContentOption* out) -> int32_t {
        rec("content.option_get");
        std::snprintf(out->value, sizeof out->value, k == 0 ? "a" : "b");
        // The second option has a value but no label, which leaves the value as the one text that
        // identifies it.
        std::snprintf(out->label, sizeof out->label, k == 0 ? "Slot A" : "");
        return 1;
    };
    t.review_submit = [](void*, const LauncherContentReviewChoice*, int32_t) -> int32_t {
        rec("content.review_submit");
        return 1;
    };
    t.review_cancel = [](void*) -> int32_t {
        rec("content.review_cancel");
        return 1;
    };
    t.remove = [](void*, const char* id) -> int32_t {
        rec("content.remove");
        content().removed = id;
        // The id is stored before the answer is given, so a refused removal can still be checked
        // for having asked about the right entry.
        return content().remove_ok;
    };
    // These ids equal those type_get gives for its second and third types, which is how
    // content_pick_title recognises them as music.
    t.music_pack_type = "second-file-type";
    t.music_folder_type = "music";
    return t;
}

const VortiqLauncherCPeripheralKind kKinds[] = {{"None", 0}, {"SD card %s", 1}};

// Records the call and accepts it. Refused image paths are expected to be stopped earlier, so
// their tests look for the absence of this entry in the log.
int32_t record_apply(void*, int32_t, const VortiqLauncherCPeripheralConfig*, char*, size_t) {
    rec("peripheral.apply");
    return 1;
}

// Reports the same cartridge whatever paths it receives, so a test controls the match through the
// library's list alone. Picture 3 lies within the accepted range of 0 to 4.
int record_tpak_check(const char*, const char*, LauncherTpakInfo* out) {
    rec("tpak.check");
    LauncherTpakCartridge& c = out->cartridge;
    std::snprintf(c.title, sizeof c.title, "POCKET RED");
    std::snprintf(c.header, sizeof c.header, "MBC3+RAM+BATTERY");
    std::snprintf(c.id, sizeof c.id, "AAAE");
    c.picture = 3;
    return 1;
}

const VortiqLauncherCDisc kDiscs[] = {{1, "Disc 1 %s", "/discs/one.cue"},
                                      {2, nullptr, "/discs/two.cue"}};

// Every table a host may hand over, filled, and a config that points at them.
struct Tables {
    VortiqLauncherCCartridgeLibrary library = full_library();
    VortiqLauncherCHostCardService cards = full_cards();
    VortiqLauncherCCustomContent content = full_content();
    VortiqLauncherCPeripheral rows[1] = {};
    FakeCards card_drafts; // the Memory Card Manager's service, recording every call
    VortiqCardApi card_api = fake_api();
    Tables() {
        // The file has the same path that the "every table" run puts into card slot 0, so the
        // manager finds two saves there when it opens.
        card_drafts.files = {{"/cards/one.raw", {"ALPHA", "BRAVO"}}};
        rows[0].label = "Slot %d";
        rows[0].kinds = kKinds;
        rows[0].kind_count = 2;
        rows[0].config.kind = 1;
        std::snprintf(rows[0].config.image_path, sizeof rows[0].config.image_path, "/sd/card.img");
        std::snprintf(rows[0].status, sizeof rows[0].status, "%%s connects at launch");
    }
    FakeHostControls host; // registered with attach
    // Points the configuration at this object's own members, so a Tables must not move and must
    // outlive the model. The tests declare it before the Host, which is then destroyed first, and
    // attach before init.
    void attach(VortiqLauncherCConfig& c) {
        host.register_table();
        // The card callbacks find their fake through this static pointer, so the last Tables
        // attached is the one that records.
        FakeCards::current = &card_drafts;
        c.memcard_manager_service = &card_api;
        c.pak_service = &library;
        c.host_card_service = &cards;
        c.custom_content_types = &content;
        c.peripheral_list = rows;
        c.peripheral_count = 1;
        c.peripheral_apply_fn = record_apply;
        c.tpak_check_fn = record_tpak_check;
        c.tpak_offered = 1;
        c.pak_port_count = 4;
        c.max_players = 4;
        c.players = 4;
        c.controller_bindings_hidden = 1;
        // Paths that lead nowhere, so the save and password rows are drawn for missing files and
        // the tests do not depend on files of the machine they run on.
        c.native_save_path = "/nonexistent/game.sav";
        c.password_text_path = "/nonexistent/password.txt";
        c.password_label = "Code %s";
        c.rom_patch_offered = 1;
        c.cover_id = "https://covers.example/{serial}.jpg";
        c.rom_patch_note = "Patches %s %n apply at Play.";
        c.solar_offered = 1;
        c.uses_bios = 1;
        c.quick_mods_offered = 1;
        c.netplay_enabled = 0;
        c.disc_prepare_fn = nullptr;
        c.disc_list = kDiscs;
        c.disc_count = 2;
    }
};

// The members a test may take away, one at a time, by name.
struct Removal {
    const char* name;
    // Applied to a complete Tables before attach, so the model meets a table that lacked the
    // member from the start.
    void (*apply)(Tables&);
};
// Builds both halves of an entry from the same two words: the name for the failure text, such as
// "library.get", and the code that resets the member. Assigning {} suits pointers and numbers
// alike, giving null or 0.
#define VTR_REMOVE(table, member)                                   \
    Removal {                                                       \
#table "." #member, [](Tables & t) { t.table.member = {}; } \
    }
const Removal kRemovals[] = {
    VTR_REMOVE(library, get),           VTR_REMOVE(library, set_cartridge),
    VTR_REMOVE(library, selection),     VTR_REMOVE(library, select),
    VTR_REMOVE(library, save_path),     VTR_REMOVE(library, set_save),
    VTR_REMOVE(library, ready),         VTR_REMOVE(library, status),
    VTR_REMOVE(library, busy),          VTR_REMOVE(library, note),
    VTR_REMOVE(library, count),         VTR_REMOVE(cards, select),
    VTR_REMOVE(cards, create),          VTR_REMOVE(cards, inspect),
    VTR_REMOVE(cards, prepare_default), VTR_REMOVE(cards, import),
    VTR_REMOVE(cards, present),         VTR_REMOVE(cards, slots),
    VTR_REMOVE(content, page_text),     VTR_REMOVE(content, type_count),
    VTR_REMOVE(content, type_get),      VTR_REMOVE(content, entry_count),
    VTR_REMOVE(content, entry_get),     VTR_REMOVE(content, import),
    VTR_REMOVE(content, poll),          VTR_REMOVE(content, open_folder),
    VTR_REMOVE(content, last_error),    VTR_REMOVE(content, review_count),
    VTR_REMOVE(content, review_get),    VTR_REMOVE(content, option_get),
    VTR_REMOVE(content, review_submit), VTR_REMOVE(content, review_cancel),
    VTR_REMOVE(host.table, rows),       VTR_REMOVE(host.table, folder_changed),
    VTR_REMOVE(host.table, title),      VTR_REMOVE(host.table, help),
    VTR_REMOVE(card_api, version),      VTR_REMOVE(card_api, create),
    VTR_REMOVE(card_api, destroy),      VTR_REMOVE(card_api, view),
    VTR_REMOVE(card_api, execute),      VTR_REMOVE(card_api, backup_folder),
};
#undef VTR_REMOVE

using Screen = std::function<void(LauncherModel*, const LauncherTheme&)>;
// Wraps each screen in one signature, so that draw_all can run them in a loop and name the one
// that failed. Screens with a size, slot or port argument are given fixed values here.
const std::pair<const char*, Screen> kScreens[] = {
    {"save panel",
     [](LauncherModel* m, const LauncherTheme& t) { panel_save_draw(m, &t, kNoFrame); }},
    {"save panel filling",
     [](LauncherModel* m, const LauncherTheme& t) {
         draw_save_panel(m, t, {true, 700}, kNoPictures);
     }},
    {"memory-card slots",
     [](LauncherModel* m, const LauncherTheme& t) {
         for (int s = 0; s < 2; ++s) draw_memcard_slot(m, t, s, kNoPictures);
     }},
    {"host-card slots",
     [](LauncherModel* m, const LauncherTheme& t) {
         for (int s = 0; s < 2; ++s) draw_host_card_slot(m, t, s);
     }},
    {"tpak panel",
     [](LauncherModel* m, const LauncherTheme& t) { panel_tpak_draw(m, &t, kNoFrame); }},
    {"pak cards",
     [](LauncherModel* m, const LauncherTheme& t) {
         // Four ports match the pak_port_count that Tables sets. Hosts without tables draw them as
         // well, so the cards also have to cope with ports that the host does not offer.
         for (int p = 0; p < 4; ++p) {
             pak_kind_picker(m, p, 200);
             draw_pak_card(m, t, p, 320, kNoPictures);
         }
     }},
    {"peripherals", [](LauncherModel* m, const LauncherTheme& t) { draw_peripherals(m, t); }},
    {"save row", [](LauncherModel* m, const LauncherTheme& t) { draw_save_row(m, t); }},
    {"game panel",
     [](LauncherModel* m, const LauncherTheme& t) {
         draw_game_panel(m, t, {false, 700}, kNoPictures);
     }},
    {"disc selector",
     [](LauncherModel* m, const LauncherTheme& t) {
         draw_disc_selector(m, t, 380, true);
         draw_disc_selector(m, t, 380, false);
     }},
    {"verdict",
     [](LauncherModel* m, const LauncherTheme& t) {
         draw_verdict_block(m, t, 380, true, true, kNoPictures);
     }},
    {"verdict and pak cards with their pictures",
     [](LauncherModel* m, const LauncherTheme& t) {
         // The other entries pass kNoPictures and get the glyphs. Here the textures have a
         // non-zero id and size, which is what makes them count as loaded, so the code that draws
         // pictures runs too.
         ScreenPictures pictures{};
         pictures.verdict_ok = pictures.verdict_warn = pictures.verdict_bad =
             pictures.verdict_none = {7, 16, 16};
         for (LauncherTexture& c : pictures.cart) c = {8, 60, 39};
         draw_verdict_block(m, t, 380, true, true, pictures);
         for (int p = 0; p < 4; ++p) draw_pak_card(m, t, p, 320, pictures);
     }},
    {"rom patch", [](LauncherModel* m, const LauncherTheme& t) { draw_rom_patch(m, t); }},
    {"system",
     [](LauncherModel* m, const LauncherTheme& t) { panel_system_draw(m, &t, kNoFrame); }},
    {"named system file",
     [](LauncherModel* m, const LauncherTheme& t) { draw_named_system_file(m, t); }},
    {"host folder rows", [](LauncherModel* m, const LauncherTheme&) { draw_host_system(m); }},
    {"solar", [](LauncherModel* m, const LauncherTheme& t) { panel_solar_draw(m, &t, kNoFrame); }},
    {"custom content", [](LauncherModel* m, const LauncherTheme& t) { draw_custom_content(m, t); }},
    {"card manager",
     [](LauncherModel* m, const LauncherTheme&) {
         // Opened anew on each frame, so opening a manager that is already open is covered as
         // well. The details flag is set after opening and before drawing, so the frame includes
         // that part.
         card_manager_ui::open_manager(m);
         card_manager_ui::state().details = true;
         card_manager_ui::draw(m);
     }},
    {"cartridge library",
     [](LauncherModel* m, const LauncherTheme&) {
         draw_cartridge_library(m, false);
         draw_cartridge_library(m, true);
     }},
};

// Draws every screen for a few frames; each must leave Dear ImGui's stacks as it found them.
void draw_all(LauncherModel* m, const std::string& config) {
    // A fresh context for each configuration, so popups or open nodes from one host cannot change
    // what the next one draws.
    HeadlessImgui ui(1100, 800);
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "nds");
    ActiveTheme active(&theme);
    for (int frame = 0; frame < 3; ++frame) {
        ui.begin_frame();
        ImGui::SetNextWindowSize(ImVec2(1000, 700));
        ImGui::Begin("##launcher");
        for (const auto& [name, draw] : kScreens) {
            // Measured around each screen rather than around the frame, so an unbalanced push is
            // blamed on the screen that made it.
            const ImguiStacks before = imgui_stacks();
            draw(m, theme);
            EXPECT_EQ(imgui_stacks(), before) << name << " in " << config;
        }
        ImGui::End();
        ui.end_frame();
    }
    // The manager's state lives outside the model and was opened on a card service that belongs to
    // the caller's Tables. Shutting it down here makes it let go of that service before the Tables
    // is destroyed.
    card_manager_ui::shutdown();
}

// Fixture for the tests that use the shared fakes. The log, the cartridge state and the content
// state are statics, so SetUp puts them back; without that, called() could report a call from an
// earlier test.
class MediaScreens : public ::testing::Test {
protected:
    void SetUp() override {
        calls().clear();
        cart() = CartState{};
        content() = ContentState{};
        media_set_services(nullptr); // no desktop dialog: requests go to the in-window browser
    }
    // Tests may end with the in-window browser still open or a request unanswered; this drops it
    // before the next one starts.
    void TearDown() override { ui_pick_teardown(); }
};

const char* const kProfiles[] = {"PLAYSTATION",      "NINTENDO GAMECUBE", "NINTENDO 64",
                                 "GAME BOY ADVANCE", "SEGA SATURN",       "NINTENDO DS"};

TEST_F(MediaScreens, DrawHeadlessOverHostConfigurations) {
    // Each profile is drawn with a bare host, with full tables and with one member missing at a
    // time. The profiles differ in which panels they use, so a missing member may matter on one of
    // them and not on another.
    for (const char* profile : kProfiles) {
        {
            Host h(profile);
            draw_all(h.init(), std::string(profile) + " without tables");
        }
        {
            Tables t;
            Host h(profile);
            t.attach(h.config);
            // Slot 0 gets the path that the fake card service knows, and the first pak port gets
            // the library's cartridge, so the screens have contents to show and not just empty
            // slots.
            std::snprintf(h.settings.memcard_path[0], 512, "/cards/one.raw");
            h.settings.memcard_enabled[0] = 1;
            std::snprintf(h.settings.tpak_rom[0], 512, "/lib/red.gb");
            h.settings.tpak_enabled[0] = 1;
            LauncherModel* m = h.init();
            m->game.present = 1;
            m->host.game_running = 0;
            draw_all(m, std::string(profile) + " with every table");
            // The manager opened on the card service and let it go when the run ended.
            ASSERT_FALSE(t.card_drafts.log.empty());
            // The first entry comes from the card manager opening and the last from the shutdown
            // at the end of draw_all. A call made after destroy would take its place as the last
            // entry and fail.
            EXPECT_EQ(t.card_drafts.log.front(), "create");
            EXPECT_EQ(t.card_drafts.log.back(), "destroy");
        }
        // No card or cartridge is set in these runs. What they check is that drawing neither calls
        // a null member nor leaves the stacks unbalanced.
        for (const Removal& r : kRemovals) {
            Tables t;
            r.apply(t);
            Host h(profile);
            t.attach(h.config);
            draw_all(h.init(), std::string(profile) + " without " + r.name);
        }
    }
    // The fake tables were reached: the screens are not drawing nothing.
    for (const char* name :
         {"cart.get", "cart.selection", "cart.save_path", "cart.busy", "cart.status",
          "cards.inspect", "content.type_get", "content.entry_get", "tpak.check"})
        EXPECT_TRUE(called(name)) << name;
    EXPECT_FALSE(called("cart.ready")); // the lobby's, not this section's
}

TEST_F(MediaScreens, DsHostShowsNoneOfThesePanels) {
    Host h("NINTENDO DS");
    h.config.console_id = "nds";
    LauncherModel* m = h.init();
    // Dashboard and settings panels are separate lists, so each id is looked up in the list where
    // the other profiles keep it. The model is passed too, because a listed panel may still be
    // unavailable on this host.
    const char* const* dash = m->profile->dashboard_panels;
    const char* const* settings = m->profile->settings_panels;
    for (const char* id : {"save", "tpak"}) EXPECT_EQ(find_composed(dash, id, m), nullptr) << id;
    for (const char* id : {"system", "solar"})
        EXPECT_EQ(find_composed(settings, id, m), nullptr) << id;
    EXPECT_FALSE(avail_save(m));
    EXPECT_FALSE(avail_tpak(m));
    EXPECT_FALSE(avail_solar(m));
}

TEST_F(MediaScreens, PanelsAreAvailableWhereTheHostSuppliesThem) {
    Tables t;
    Host psx("PLAYSTATION");
    t.attach(psx.config);
    LauncherModel* m = psx.init();
    EXPECT_NE(find_composed(m->profile->dashboard_panels, "save", m), nullptr);
    EXPECT_NE(find_composed(m->profile->settings_panels, "system", m), nullptr);
    Host gba("GAME BOY ADVANCE");
    gba.config.solar_offered = 1;
    LauncherModel* g = gba.init();
    // The panel needs both the profile and the host: this host set solar_offered, while the DS
    // host above has the panel in neither way.
    EXPECT_NE(find_composed(g->profile->settings_panels, "solar", g), nullptr);
    vortiq_launcher_set_host_controls(nullptr); // its folder rows would offer the panel
    Host bare("PLAYSTATION");
    LauncherModel* b = bare.init();
    EXPECT_EQ(find_composed(b->profile->settings_panels, "system", b), nullptr); // no BIOS use
    EXPECT_FALSE(save_row_offered(b));
    Host saves("GAME BOY ADVANCE");
    // The callback returns no path, and the row is still offered. Having the callback is enough,
    // since a path may depend on a game that is not chosen yet.
    saves.config.native_save_path_fn = [](void*, const char*) -> const char* { return nullptr; };
    EXPECT_TRUE(save_row_offered(saves.init()));
}

// The "tpak" panel stands in for the player cards; where they show, the card beside the player
// panel is the only one (the panel drew a second card for player 1 beside it).
TEST_F(MediaScreens, TransferPakPanelOnlyWhereThePlayerCardsAreHidden) {
    struct Case {
        const char* name;
        int peripherals_panel;
        int bindings_hidden;
        int tpak;
        bool avail;
    };
    // The first two rows differ in the pak alone, so hidden player cards are not enough by
    // themselves. The third hides the bindings instead and has a pak, which does not bring the
    // panel either.
    const Case cases[] = {
        {"player cards hidden, a Transfer Pak in port 1", 1, 0, 1, true},
        {"player cards hidden, no Transfer Pak", 1, 0, 0, false},
        {"only the binding list hidden", 0, 1, 1, false},
        {"player cards shown", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        Host h("NINTENDO 64");
        h.config.tpak_offered = 1;
        h.config.pak_port_count = 4;
        h.config.peripherals_panel = c.peripherals_panel;
        h.config.controller_bindings_hidden = c.bindings_hidden;
        h.settings.tpak_enabled[0] = c.tpak;
        EXPECT_EQ(avail_tpak(h.init()), c.avail) << c.name;
    }
}

// The Transfer Pak's cartridge is dropped only when the library answered without its title;
// while the library cannot tell, the cartridge and its save stay.
// Host slots read as the host names them, and fall back to their number where it names none.
TEST_F(MediaScreens, HostCardSlotsReadAsTheHostNamesThem) {
    Tables t;
    Host h("NINTENDO GAMECUBE");
    t.attach(h.config);
    LauncherModel* m = h.init();
    const HostCardSlotText a = host_card_slot_text(m, 0), b = host_card_slot_text(m, 1);
    EXPECT_EQ(a.title, "Slot A");
    EXPECT_EQ(a.empty_text, "Insert a card in slot A");
    // The host's list has four entries, one null and one empty. Both are skipped, so the picker
    // gets two patterns and no blank one.
    EXPECT_EQ(a.patterns, (std::vector<std::string>{"*.raw", "*.gci"}));
    EXPECT_EQ(a.filter_label, "Card image (.raw .gci)");
    // Slot index 1 has no name from the host, so the title uses the number counted from 1.
    EXPECT_EQ(b.title, "Card 2");
    EXPECT_EQ(b.empty_text, "No card");
    EXPECT_TRUE(b.patterns.empty());
    EXPECT_EQ(host_card_slot_text(m, 2).title, "Card 3"); // past the host's slots: no descriptor
    // The model refers to t.cards and did not copy it, so a change made after init is seen at
    // once. With no descriptors at all, slot 0 loses its name as well.
    t.cards.slots = nullptr;
    EXPECT_EQ(host_card_slot_text(m, 0).title, "Card 1");
}

// The card tabs' labels and marks: PlayStation cards show their enabled dots; host cards show
// dots only with the host's switch, no mark without one.
TEST_F(MediaScreens, CardTabsMarkWhatEachSlotCanSwitch) {
    {
        Host h("PLAYSTATION");
        LauncherModel* m = h.init();
        // Different values in the two slots, so flags that were swapped or shared would show.
        m->settings.memcard_enabled[0] = 0;
        m->settings.memcard_enabled[1] = 1;
        const CardTabRow row = memcard_tab_row(m);
        ASSERT_EQ(row.count, 2);
        EXPECT_EQ(row.labels[0], "Card 1 \xC2\xB7 0/15");
        EXPECT_TRUE(row.with_flags);
        EXPECT_FALSE(row.with_icons);
        EXPECT_FALSE(row.flags[0]);
        EXPECT_TRUE(row.flags[1]);
    }
    for (const bool switchable : {true, false}) {
        Tables t;
        t.cards.switchable = switchable;
        Host h("NINTENDO GAMECUBE");
        t.attach(h.config);
        LauncherModel* m = h.init();
        // The inspection is written straight into the model, for slot 0 alone. That is why the
        // first label has a count of 12/251 and the second, which was not inspected, is just its
        // name.
        m->cards.host_card_inspected[0] = 1;
        m->cards.host_card_info[0].block_count = 251;
        m->cards.host_card_info[0].blocks_used = 12;
        const CardTabRow row = host_card_tab_row(m);
        ASSERT_EQ(row.count, 2);
        EXPECT_EQ(row.labels[0], "Slot A \xC2\xB7 12/251");
        EXPECT_EQ(row.labels[1], "Card 2");
        EXPECT_TRUE(row.with_icons);
        EXPECT_EQ(row.with_flags, switchable);
        for (int i = 0; i < 2; ++i) {
            // With the host's switch the icon value is 0 and the flag carries the state; without
            // it the icon value is 1 and the flag is false whatever the model says. The two are
            // checked together because they must not contradict each other.
            EXPECT_EQ(row.icons[i], switchable ? 0 : 1) << i;
            EXPECT_EQ(row.flags[i], switchable && launcher_model_host_card_enabled(m, i) != 0);
        }
    }
}

TEST_F(MediaScreens, TransferPakCartridgeIsDroppedOnlyWhenDefinitelyAbsent) {
    struct Case {
        const char* name;
        bool title_known;       // the library lists the cartridge's title
        bool check_fills_title; // the host's check names the cartridge
        bool busy;              // the library is busy
        TpakMatch match;
        bool kept;
    };
    // The last two rows also use a library that does not list the title, as in the absent row.
    // What saves the cartridge there is doubt: the check gave no title, or the library was still
    // busy.
    const Case cases[] = {
        {"listed", true, true, false, TpakMatch::recognised, true},
        {"absent", false, true, false, TpakMatch::absent, false},
        {"no title yet", false, false, false, TpakMatch::unknown, true},
        {"library busy", false, true, true, TpakMatch::unknown, true},
    };
    for (const Case& c : cases) {
        // Set before anything is drawn or matched, because the library's get callback reads it at
        // the time of the call.
        cart().title_known = c.title_known;
        Tables t;
        if (c.busy) t.library.busy = [](void*) -> int32_t { return 1; };
        Host h("NINTENDO 64");
        t.attach(h.config);
        // A check that returns 0 and leaves the record alone gives no title, so there is nothing
        // to look up in the library.
        if (!c.check_fills_title)
            h.config.tpak_check_fn = [](const char*, const char*, LauncherTpakInfo*) { return 0; };
        h.config.tpak_offered = 0; // the files are not checked: a set path is usable
        LauncherModel* m = h.init();
        launcher_model_set_n64_pak_kind(m, 0, 1);
        launcher_model_set_tpak_rom(m, 0, "/lib/red.gb");
        // The save comes after the cartridge, because setting a different cartridge clears the
        // save. In the other order this path would be lost before the test began.
        launcher_model_set_tpak_save(m, 0, "/saves/red.sav");
        EXPECT_EQ(tpak_library_match(m, 0).match, c.match) << c.name;
        HeadlessImgui ui;
        LauncherTheme theme{};
        launcher_theme_for_game(&theme, "n64");
        ActiveTheme active(&theme);
        ui.begin_frame();
        ImGui::Begin("##launcher");
        // tpak_library_match only judges; the cartridge is expected to go when this body is drawn.
        // Both settings are still in place before it, and afterwards the cartridge and its save
        // are kept or dropped together.
        pak_body_transfer(m, theme, 0, kNoPictures);
        ImGui::End();
        ui.end_frame();
        EXPECT_EQ(m->settings.tpak_rom[0][0] != 0, c.kept) << c.name;
        EXPECT_EQ(m->settings.tpak_save[0][0] != 0, c.kept) << c.name;
    }
}

TEST_F(MediaScreens, TransferPakSaveIsKeptUnlessTheCartridgeChanges) {
    Tables t;
    Host h("NINTENDO 64");
    t.attach(h.config);
    h.config.tpak_offered = 1;
    LauncherModel* m = h.init();
    launcher_model_set_tpak_rom(m, 0, "/lib/red.gb");
    launcher_model_set_tpak_save(m, 0, "/saves/red.sav");
    launcher_model_set_tpak_rom(m, 0, "/lib/red.gb"); // the same cartridge again
    EXPECT_STREQ(m->settings.tpak_save[0], "/saves/red.sav");
    // A different path counts as another cartridge, so its predecessor's save is cleared rather
    // than used with it. The repeated path above did not count as a change.
    launcher_model_set_tpak_rom(m, 0, "/lib/blue.gb");
    EXPECT_STREQ(m->settings.tpak_save[0], "");
}

TEST_F(MediaScreens, PeripheralImagePickAppliesOrRefusesALongPath) {
    Tables t;
    Host h("PLAYSTATION");
    t.attach(h.config);
    LauncherModel* m = h.init();
    // A copy of the row's configuration. The picked path is meant to be applied to it, and the row
    // in the host's list receives the message if the path is refused.
    VortiqLauncherCPeripheralConfig c = m->host.peripheral_list[0].config;
    request_peripheral_image(m, 0, c);
    ASSERT_TRUE(builtin_picker().open);
    EXPECT_STREQ(builtin_picker().title, "Mount storage image");
    builtin_picker_finish(nullptr); // cancel: nothing applied
    EXPECT_FALSE(called("peripheral.apply"));
    request_peripheral_image(m, 0, c);
    // As long as the whole record, so the terminator has no room. The refusal has to come before
    // the host's apply is called, which the log confirms.
    std::string too_long(1024, 'x');
    builtin_picker_finish(too_long.c_str());
    EXPECT_FALSE(called("peripheral.apply"));
    EXPECT_STREQ(m->host.peripheral_list[0].message, "The image path is too long.");
    request_peripheral_image(m, 0, c);
    builtin_picker_finish("/sd/other.img");
    // The log held no apply before this pick, as the checks above show, so this entry can only
    // come from the last answer.
    EXPECT_TRUE(called("peripheral.apply"));
}

TEST_F(MediaScreens, HostFolderChoiceFillsTheRowWhenItFitsAndTellsTheHost) {
    Tables t;
    t.host.game = "/games/one/game.nds";
    Host h("NINTENDO DS");
    t.attach(h.config);
    LauncherModel* m = h.init();
    EXPECT_TRUE(avail_system(m)); // the DS uses no BIOS row, but the host gives folder rows
    ui_pick(m, host_system_folder_request(m, 2));
    ASSERT_TRUE(builtin_picker().open);
    EXPECT_STREQ(builtin_picker().title, "Mods folder");
    builtin_picker_finish(nullptr); // cancel
    EXPECT_STREQ(t.host.paths[2], "/games/three");
    // The longest path that fits and the first that does not: 63 characters and a terminator make
    // 64 bytes. The long one leaves the row's old path and sends the host no notice.
    const std::string fits(63, 'f'), too_long(64, 'x');
    ui_pick(m, host_system_folder_request(m, 2));
    builtin_picker_finish(too_long.c_str());
    EXPECT_STREQ(t.host.paths[2], "/games/three");
    EXPECT_EQ(t.host.count("folder_changed"), 0);
    ui_pick(m, host_system_folder_request(m, 2));
    builtin_picker_finish(fits.c_str());
    EXPECT_EQ(t.host.paths[2], fits);
    // Three requests were answered, by a cancel, a refusal and a success, and a single change is
    // reported. The host therefore hears of a row only after its buffer really changed.
    EXPECT_EQ(t.host.changed_rows, std::vector<int>{2});
    EXPECT_STREQ(launcher_model_rom_path(m), "/games/one/game.nds"); // the host's answer
    // A table taken away before the answer gets nothing.
    ui_pick(m, host_system_folder_request(m, 0));
    // The request is already open at this point. Its completion has to look for the table when the
    // answer arrives, since one remembered from the time of the request would still be written to.
    vortiq_launcher_set_host_controls(nullptr);
    builtin_picker_finish("/elsewhere");
    EXPECT_STREQ(t.host.paths[0], "/games/one");
}

TEST_F(MediaScreens, ContentPickAsksForTheNameBeforeItImports) {
    Tables t;
    Host h("PLAYSTATION");
    t.attach(h.config);
    LauncherModel* m = h.init();
    VortiqLauncherCCustomContentType type{};
    // Read through the model from the first type of the fake table, so the patterns and the label
    // in the checks below come from the host's raw text.
    ASSERT_TRUE(launcher_model_custom_content_type_get(m, 0, &type));
    content_pick(m, type);
    ASSERT_TRUE(builtin_picker().open);
    EXPECT_EQ(builtin_picker().patterns, (std::vector<std::string>{"*.zip", "*.skin"}));
    // The picker's text joins the host's label with the patterns, each without its star, so the
    // player sees the extensions.
    EXPECT_EQ(builtin_picker().filter_text, "Skin pack (.zip, .skin)");
    std::string too_long(1024, 'p');
    builtin_picker_finish(too_long.c_str());
    EXPECT_STREQ(m->content.message, "The selected path is too long to import.");
    EXPECT_FALSE(called("content.import"));
    content_pick(m, type);
    builtin_picker_finish("/packs/hero.zip");
    // The dialog proposes the file's name; nothing is imported until the player confirms.
    EXPECT_EQ(m->content.import_open, 1);
    // The proposed name is the file name without its extension, while import_source keeps the full
    // path that will be imported.
    EXPECT_STREQ(m->content.import_name, "hero");
    EXPECT_STREQ(m->content.import_source, "/packs/hero.zip");
    EXPECT_FALSE(called("content.import"));
    // A name of nothing but spaces or tabs counts as empty. The refusal leaves the dialog open, so
    // the player can correct the name without picking the file again.
    for (const char* blank : {"", "   ", " \t"}) {
        std::snprintf(m->content.import_name, sizeof m->content.import_name, "%s", blank);
        EXPECT_EQ(launcher_model_custom_import_confirm(m), 0) << "[" << blank << "]";
        EXPECT_EQ(m->content.import_open, 1);
    }
    EXPECT_FALSE(called("content.import"));
    std::snprintf(m->content.import_name, sizeof m->content.import_name, "%s", "Hero skin");
    EXPECT_EQ(launcher_model_custom_import_confirm(m), 1);
    // The fake copied these when the import was called. The label is the name that was typed, not
    // the "hero" the dialog first proposed.
    EXPECT_EQ(content().imported_type, "skin");
    EXPECT_EQ(content().imported_label, "Hero skin");
    EXPECT_EQ(m->content.import_open, 0);
}

// The dialog drawn headless: its texts, and Cancel (here the model's) closes it unimported.
TEST_F(MediaScreens, ImportDialogShowsTheNameFieldSourceAndNote) {
    Tables t;
    Host h("PLAYSTATION");
    t.attach(h.config);
    LauncherModel* m = h.init();
    ASSERT_TRUE(launcher_model_custom_import_request(m, "skin", "/packs/hero.zip", "hero"));
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "psx");
    ActiveTheme active(&theme);
    std::string shown;
    // Frame 0 opens the dialog, and frame 1 has it open and captures the text. Frame 2 begins with
    // the cancel, and on frame 3 the popup must be gone.
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) launcher_model_custom_import_cancel(m);
        ui.begin_frame();
        ImGui::Begin("##launcher");
        ImGui::LogToBuffer();
        draw_custom_import_modal(m, theme);
        // Read before LogFinish, which empties the log buffer.
        if (frame == 1) shown = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        if (frame == 1) {
            EXPECT_EQ(GImGui->OpenPopupStack.Size, 1);
        }
        if (frame == 3) {
            EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
        }
        ui.end_frame();
    }
    for (const char* text :
         {"Content name", "/packs/hero.zip",
          "This content will be checked before anything is installed.", "Import", "Cancel"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    EXPECT_FALSE(called("content.import"));
    // A source that does not fit is no request.
    EXPECT_FALSE(
        launcher_model_custom_import_request(m, "skin", std::string(1024, 'p').c_str(), "p"));
    // The refused request must not open the dialog. It was closed by the cancel above, so a value
    // of 1 here could only come from that request.
    EXPECT_EQ(m->content.import_open, 0);
}

// Music types (either id the host names) get music titles; other types keep the content ones.
TEST_F(MediaScreens, MusicTypesPickWithMusicTitles) {
    VortiqLauncherCCustomContent table = full_content();
    struct Case {
        const char* id;
        int folder;
        const char* title;
    };
    // The id decides between the music and the content titles, and the folder flag picks the
    // wording within each pair. An empty id is not a music type even though the table names some.
    const Case cases[] = {
        {"second-file-type", 0, "Import music pack"},
        {"music", 1, "Import music folder"},
        {"skin", 0, "Import custom content"},
        {"skin", 1, "Import custom content folder"},
        {"", 0, "Import custom content"},
    };
    for (const Case& c : cases) {
        VortiqLauncherCCustomContentType type{};
        std::snprintf(type.id, sizeof type.id, "%s", c.id);
        type.folder = c.folder;
        EXPECT_STREQ(content_pick_title(&table, type), c.title) << c.id;
    }
    // Once the host names no music ids, the id "music" has no special meaning and gets the
    // ordinary title. A missing table is treated the same way.
    table.music_pack_type = table.music_folder_type = nullptr;
    VortiqLauncherCCustomContentType music{};
    std::snprintf(music.id, sizeof music.id, "music");
    EXPECT_STREQ(content_pick_title(&table, music), "Import custom content");
    EXPECT_STREQ(content_pick_title(nullptr, music), "Import custom content");
}

TEST(MediaRules, ContentEntryErrorLineAndRemoveQuestion) {
    struct Case {
        const char* error;
        const char* detail;
        const char* line;
    };
    // The " (?)" tells the player that there is more to read, so it depends on the detail alone
    // and appears even when the error text is empty.
    const Case cases[] = {
        {"", "", ""},
        {"Broken pack", "", "Broken pack"},
        {"Broken pack", "track 3 missing", "Broken pack (?)"},
        {"", "track 3 missing", " (?)"},
    };
    for (const Case& c : cases) {
        LauncherContentEntry e{};
        std::snprintf(e.error, sizeof e.error, "%s", c.error);
        std::snprintf(e.error_detail, sizeof e.error_detail, "%s", c.detail);
        EXPECT_EQ(content_entry_error_line(e), c.line) << c.error << "|" << c.detail;
    }
    // The pack's name comes from the host and is joined as plain text, so a "%s" in it survives
    // unchanged.
    EXPECT_EQ(content_remove_question("Hero %s pack"), "Remove Hero %s pack?");
}

// "Remove..." asks in the "Remove content" modal; its Remove calls the host's remove with the
// entry's id and, when the host refuses, leaves the host's reason or the page's own.
TEST_F(MediaScreens, RemoveModalAsksThenCallsTheHost) {
    struct Case {
        int32_t ok;
        const char* message;
    };
    for (const Case& c : {Case{1, ""}, Case{0, "Could not remove this pack."}}) {
        Tables t;
        // A value of 0 makes the fake refuse the removal. Its last_error returns null, so there is
        // no host reason and the page's own message is expected.
        content().remove_ok = c.ok;
        content().removed.clear();
        Host h("PLAYSTATION");
        t.attach(h.config);
        LauncherModel* m = h.init();
        HeadlessImgui ui;
        LauncherTheme theme{};
        launcher_theme_for_game(&theme, "psx");
        ActiveTheme active(&theme);
        // Draws one frame, then queues a press on the named button. Dear ImGui takes such an
        // activation up in the following frame, so the effect of a press shows in later calls. The
        // result says whether the modal was open before the press.
        auto frame = [&](const char* press) {
            ui.begin_frame();
            ImGui::SetNextWindowSize(ImVec2(900, 700));
            ImGui::Begin("##launcher");
            draw_custom_content(m, theme);
            // Asked while the launcher window is current, because a popup's id is derived from the
            // window it is opened in. After End the same name would give another id.
            const bool open = ImGui::IsPopupOpen("Remove content");
            ImGui::End();
            ui.end_frame();
            if (press) {
                // A button's id is its label hashed with the window's id as the seed, so the press
                // can be aimed without knowing where the button is drawn. The modal has to have
                // been drawn once for its window to be found.
                ImGuiWindow* modal = ImGui::FindWindowByName("Remove content");
                if (modal) ImGui::ActivateItemByID(ImGui::GetIDWithSeed(press, nullptr, modal->ID));
            }
            return open;
        };
        EXPECT_FALSE(frame(nullptr));
        // The question is kept outside the model and is picked up by the next draw_custom_content,
        // which is why the frame before this call must report no modal.
        content_remove_ask("pack1", "Pack %d");
        EXPECT_TRUE(frame("Remove"));
        // The first of these frames handles the queued press and the second lets the modal finish
        // closing, before the results are read.
        frame(nullptr);
        frame(nullptr);
        EXPECT_EQ(content().removed, "pack1");
        EXPECT_FALSE(frame(nullptr)) << "the modal closes after Remove";
        EXPECT_STREQ(m->content.message, c.message);
    }
    // Cancel closes it without a call.
    Tables t;
    // The loop above left its own removal in the shared state and the log. Both are emptied, so
    // that what follows shows Cancel's effect alone.
    content().removed.clear();
    calls().clear();
    Host h("PLAYSTATION");
    t.attach(h.config);
    LauncherModel* m = h.init();
    HeadlessImgui ui;
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, "psx");
    ActiveTheme active(&theme);
    content_remove_ask("pack1", "Pack");
    for (int i = 0; i < 4; ++i) {
        ui.begin_frame();
        ImGui::Begin("##launcher");
        draw_custom_content(m, theme);
        ImGui::End();
        ui.end_frame();
        // Pressed once, after the first frame has created the modal. The remaining three frames
        // let the press arrive and would bring out a removal that was merely delayed.
        if (i == 0)
            if (ImGuiWindow* modal = ImGui::FindWindowByName("Remove content"))
                ImGui::ActivateItemByID(ImGui::GetIDWithSeed("Cancel", nullptr, modal->ID));
    }
    EXPECT_TRUE(content().removed.empty());
    EXPECT_FALSE(called("content.remove"));
}

} // namespace
