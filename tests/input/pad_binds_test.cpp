// The input.ini engine over its four console layouts: fresh files, reading, healing, rewrites
// that keep foreign lines, pad profiles and their limits.
#include "launcher/input/pad_binds.h"

#include <gtest/gtest.h>

#include <string>

#include "launcher/input/pad_layouts.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the pad-mapping engine against an input.ini in a temporary folder and compares both its
// answers and the rewritten file. init reads the file into a store kept per layout; set, remember,
// rename, reset and delete change that store and write the file again, so a second init shows what
// was really saved. A null GUID addresses the shared mapping, a GUID that pad's own section. The
// console wrappers and the functions taking a layout work on the same stores, which is why label()
// can check either.
class PadBinds : public testing::Test {
protected:
    TempDir dir{"pads"};
    std::string path = (dir / "input.ini").string();
    std::string label(const VuiPadBindsLayout& layout, const char* guid, int input) {
        char out[48];
        vui_pad_binds_label(&layout, path.c_str(), guid, input, out, sizeof out);
        return out;
    }
    std::string file() const { return read_file(path); }
};

constexpr const char* kGuid = "030000005e0400008e02000010010000";

TEST_F(PadBinds, FreshFileHoldsTheHeaderAndTheDefaults) {
    struct Case {
        const VuiPadBindsLayout* layout;
        const char* starts;
        const char* holds;
    };
    const Case cases[] = {
        {&kPsxPadLayout, "; PSXVortiq input mapping.",
         "[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n[mapping]\nup        = "
         "dpup\n"},
        {&kSnesPadLayout, "; snesvortiq input mapping.", "[mapping]\nup          = dpup\n"},
        {&kN64PadLayout, "; n64tide input mapping.", "z           = lefttrigger+\n"},
        {&kVuiGbaPadLayout, "[mapping]\nup          = dpup\n", "select_alt  = none\n\n"},
    };
    for (const Case& c : cases) {
        // All four layouts share one path, so the file has to go before each init for it to count
        // as fresh.
        std::filesystem::remove(path);
        vui_pad_binds_init(c.layout, path.c_str());
        const std::string text = file();
        EXPECT_TRUE(text.starts_with(c.starts)) << text;
        EXPECT_NE(text.find(c.holds), std::string::npos) << text;
        EXPECT_EQ(text.find("\n[gamepads]\n"), std::string::npos);
    }
}

// Section and key names match without regard to case, the first of several names on a mapping line
// counts, and none and disabled both mean unbound. Deadzones are held to 0 to 100: 150 becomes 100
// and -5 becomes 0.
TEST_F(PadBinds, ReadsMappingLinesAndKeepsForeignLinesWhole) {
    const std::string long_comment = "; " + std::string(400, 'x');
    write_file(path, "; mine\n[controller]\r\ndevice = 1\n\n" + long_comment +
                         "\n[mapping]\nUP = A, dpup\ndown=NONE\nleft = disabled\nbogus = x\n"
                         "[MAPPING." +
                         std::string("ABCDEF") +
                         "]\ndeadzone = 150\nname = Pad\nright = leftx+\n"
                         "[mapping.other]\ndeadzone = -5\n[tail]\nkeep = 1\n");
    vui_snes_pad_binds_init(path.c_str());
    EXPECT_EQ(label(kSnesPadLayout, nullptr, 0), "a");
    EXPECT_EQ(label(kSnesPadLayout, nullptr, 1), "(unbound)");
    EXPECT_EQ(label(kSnesPadLayout, nullptr, 2), "(unbound)");
    EXPECT_EQ(label(kSnesPadLayout, "abcdef", 3), "leftx+");
    EXPECT_EQ(vui_snes_pad_binds_deadzone(path.c_str(), "abcdef"), 100);
    EXPECT_EQ(vui_snes_pad_binds_deadzone(path.c_str(), "other"), 0);
    char name[64];
    vui_snes_pad_binds_name(path.c_str(), "abcdef", name, sizeof name);
    EXPECT_STREQ(name, "Pad");

    // This change rewrites the file. The arguments after the input are the kind (1 button, 2
    // axis), the number and the sign.
    vui_snes_pad_binds_set(path.c_str(), "abcdef", 4, 1, 0, 0);
    const std::string text = file();
    // Lines outside the engine's own sections survive even at 400 characters, though blank lines
    // and carriage returns do not.
    EXPECT_TRUE(text.starts_with("; mine\n[controller]\ndevice = 1\n" + long_comment + "\n"))
        << text;
    EXPECT_NE(text.find("[tail]\nkeep = 1\n"), std::string::npos);
    EXPECT_NE(text.find("[mapping]\nup          = a\ndown        = none\n"), std::string::npos);
    EXPECT_NE(text.find("[mapping.abcdef]\ndeadzone    = 100\nname_custom = 0\n"),
              std::string::npos);
    // The pad's name has moved out of its mapping section into this one.
    EXPECT_NE(text.find("[gamepads]\nabcdef = Pad\n"), std::string::npos);
    // An unknown key inside a mapping section does not count as a foreign line and is dropped.
    EXPECT_EQ(text.find("bogus"), std::string::npos);
    EXPECT_EQ(text.find("MAPPING"), std::string::npos);
}

TEST_F(PadBinds, HealsADirectionHoldingAnothersDefault) {
    // down has no line here, so it takes dpdown by default and up would share that button. up goes
    // back to its own default and the file is corrected.
    write_file(path, "[mapping]\nup = dpdown\nls_up = lefty-\n");
    vui_psx_pad_binds_init(path.c_str());
    EXPECT_EQ(label(kPsxPadLayout, nullptr, 0), "dpup");
    EXPECT_NE(file().find("up        = dpup\n"), std::string::npos);

    // With down mapped elsewhere, up on dpdown is a real choice and stays.
    write_file(path, "[mapping]\nup = dpdown\ndown = a\nls_up = lefty-\n");
    vui_psx_pad_binds_init(path.c_str());
    EXPECT_EQ(label(kPsxPadLayout, nullptr, 0), "dpdown");
}

TEST_F(PadBinds, OlderPsxLayoutGainsTheStickInputs) {
    // Inputs missing from the file get their defaults, and init writes them out at once without
    // waiting for a change.
    write_file(path, "[mapping]\nup = dpup\n");
    vui_psx_pad_binds_init(path.c_str());
    const std::string text = file();
    EXPECT_NE(text.find("ls_up     = lefty-\n"), std::string::npos);
    EXPECT_NE(text.find("rs_right  = rightx+\n"), std::string::npos);
}

TEST_F(PadBinds, SetResetAndProfiles) {
    vui_n64_pad_binds_init(path.c_str());
    // The last argument picks the half of the axis; 0 counts as the positive half, as the next
    // call shows.
    vui_n64_pad_binds_set(path.c_str(), kGuid, 12, 2, 0, -1);
    EXPECT_EQ(label(kN64PadLayout, kGuid, 12), "leftx-");
    vui_n64_pad_binds_set(path.c_str(), kGuid, 12, 2, 0, 0);
    EXPECT_EQ(label(kN64PadLayout, kGuid, 12), "leftx+");
    vui_n64_pad_binds_set(path.c_str(), kGuid, 0, 1, 1, 0);
    EXPECT_EQ(label(kN64PadLayout, kGuid, 0), "b");
    EXPECT_EQ(label(kN64PadLayout, nullptr, 0), "a"); // the shared layout never changes
    // Neither call may add a pad: the first names the pad already known, the second has an empty
    // GUID.
    vui_n64_pad_binds_set(path.c_str(), kGuid, 18, 1, 1, 0);
    vui_n64_pad_binds_set(path.c_str(), "", 0, 1, 2, 0);
    EXPECT_EQ(vui_n64_pad_binds_known_count(path.c_str()), 1);
    EXPECT_EQ(vui_n64_pad_binds_deadzone(path.c_str(), kGuid), 15);

    // The name Gamepad says nothing about the device, so it is not stored, while the deadzone of
    // 40 is.
    vui_n64_pad_binds_remember(path.c_str(), kGuid, "Gamepad", 40);
    char name[64] = "x";
    vui_n64_pad_binds_name(path.c_str(), kGuid, name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(vui_n64_pad_binds_deadzone(path.c_str(), kGuid), 40);
    char guid[40], shown[64];
    ASSERT_EQ(vui_n64_pad_binds_known_at(path.c_str(), 0, guid, sizeof guid, shown, sizeof shown),
              1);
    // With no stored name the list shows the last eight characters of the GUID.
    EXPECT_STREQ(shown, "Controller …10010000");
    vui_n64_pad_binds_rename(path.c_str(), kGuid, "Mine");
    // A custom name is not replaced by the one the device reports, and -1 leaves the deadzone at
    // 40.
    vui_n64_pad_binds_remember(path.c_str(), kGuid, "Device", -1);
    vui_n64_pad_binds_name(path.c_str(), kGuid, name, sizeof name);
    EXPECT_STREQ(name, "Mine");
    EXPECT_EQ(vui_n64_pad_binds_name_is_custom(path.c_str(), kGuid), 1);
    // A line break would split the entry in the file, so the name is refused and the old one
    // stays.
    vui_n64_pad_binds_rename(path.c_str(), kGuid, "two\nlines");
    vui_n64_pad_binds_name(path.c_str(), kGuid, name, sizeof name);
    EXPECT_STREQ(name, "Mine");

    // Reset touches the mappings alone: the custom name and the deadzone outlive it, which the
    // reload below confirms.
    vui_n64_pad_binds_reset(path.c_str(), kGuid);
    EXPECT_EQ(label(kN64PadLayout, kGuid, 12), "rightx-");
    vui_n64_pad_binds_init(path.c_str()); // everything came back from the file
    EXPECT_EQ(vui_n64_pad_binds_name_is_custom(path.c_str(), kGuid), 1);
    EXPECT_EQ(vui_n64_pad_binds_deadzone(path.c_str(), kGuid), 40);
    vui_n64_pad_binds_delete(path.c_str(), kGuid);
    EXPECT_EQ(vui_n64_pad_binds_known_count(path.c_str()), 0);
    EXPECT_EQ(vui_n64_pad_binds_deadzone(path.c_str(), kGuid), 15);
    EXPECT_EQ(file().find(kGuid), std::string::npos);
}

TEST_F(PadBinds, KnownAtShortGuidAndLabelCut) {
    vui_psx_pad_binds_init(path.c_str());
    // The GUID has fewer than eight characters, so the shown name gets no tail. A deadzone of -1
    // leaves the layout's default of 10.
    vui_psx_pad_binds_save_profile(path.c_str(), "abcde", "", 0, -1);
    char shown[64];
    ASSERT_EQ(vui_psx_pad_binds_known_at(path.c_str(), 0, nullptr, 0, shown, sizeof shown), 1);
    EXPECT_STREQ(shown, "Controller");
    EXPECT_EQ(vui_psx_pad_binds_known_at(path.c_str(), 1, nullptr, 0, shown, sizeof shown), 0);
    EXPECT_EQ(vui_psx_pad_binds_deadzone(path.c_str(), "abcde"), 10);
    char small[4];
    vui_psx_pad_binds_label(path.c_str(), nullptr, 20, small, sizeof small);
    vui_psx_pad_binds_label(path.c_str(), nullptr, 99, small, sizeof small);
    EXPECT_STREQ(small, "(un");
}

TEST_F(PadBinds, SixteenPadsAtMost) {
    vui_snes_pad_binds_init(path.c_str());
    // The seventeenth pad finds no slot and must not reach the file either, or the next read would
    // meet one too many.
    for (int i = 0; i < 17; ++i)
        vui_snes_pad_binds_save_profile(path.c_str(), ("pad" + std::to_string(i)).c_str(), "N", 0,
                                        -1);
    EXPECT_EQ(vui_snes_pad_binds_known_count(path.c_str()), 16);
    EXPECT_EQ(file().find("pad16"), std::string::npos);
    vui_snes_pad_binds_init(path.c_str());
    EXPECT_EQ(vui_snes_pad_binds_known_count(path.c_str()), 16);
}

// [gamepads] lines without a GUID take no slot and are not written back, so a real pad can
// always be remembered; a GUID holding "=" comes back whole after a rewrite.
TEST_F(PadBinds, EmptyGuidsTakeNoSlotAndAGuidWithEqualsSurvives) {
    // Twenty lines are more than the sixteen slots, so the pad remembered below would find no room
    // if they counted.
    std::string ghosts = "[gamepads]\n";
    for (int i = 0; i < 20; ++i) ghosts += " = Ghost" + std::to_string(i) + "\n";
    write_file(path, ghosts + "=Bare\n");
    vui_snes_pad_binds_init(path.c_str());
    EXPECT_EQ(vui_snes_pad_binds_known_count(path.c_str()), 0);
    // The line becomes "ab=cd = Pad X"; cutting it at its first equals sign would give the GUID
    // ab.
    vui_snes_pad_binds_remember(path.c_str(), "ab=cd", "Pad X", -1);
    vui_snes_pad_binds_remember(path.c_str(), "", "Nobody", -1);
    EXPECT_EQ(file().find("Ghost"), std::string::npos);
    EXPECT_EQ(file().find("Nobody"), std::string::npos);
    vui_snes_pad_binds_init(path.c_str());
    ASSERT_EQ(vui_snes_pad_binds_known_count(path.c_str()), 1);
    char guid[48], name[64];
    ASSERT_EQ(vui_snes_pad_binds_known_at(path.c_str(), 0, guid, sizeof guid, name, sizeof name),
              1);
    EXPECT_STREQ(guid, "ab=cd");
    EXPECT_STREQ(name, "Pad X");
}

// A section header too long for the reader still ends the section above it.
TEST_F(PadBinds, LongSectionHeaderEndsTheSectionAbove) {
    // up = b would replace a if the overlong header were simply skipped.
    write_file(path, "[mapping]\nup = a\n[" + std::string(300, 'h') + "]\nup = b\n");
    vui_snes_pad_binds_init(path.c_str());
    EXPECT_EQ(label(kSnesPadLayout, nullptr, 0), "a");
}

TEST_F(PadBinds, AnUnreadableFileIsNeverReplaced) {
    std::filesystem::create_directory(path); // exists, cannot be read as a file
    testing::internal::CaptureStderr();
    vui_psx_pad_binds_init(path.c_str());
    vui_psx_pad_binds_set(path.c_str(), kGuid, 0, 1, 0, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot read"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(label(kPsxPadLayout, kGuid, 0), "a"); // kept in memory
}

TEST_F(PadBinds, AFifthLayoutHasNoStore) {
    // The copy equals the SNES layout in content but is another object, so it needs a store of its
    // own, and the four inits below have taken them all.
    const VuiPadBindsLayout extra = kSnesPadLayout;
    vui_pad_binds_init(&kPsxPadLayout, path.c_str());
    vui_pad_binds_init(&kSnesPadLayout, path.c_str());
    vui_pad_binds_init(&kN64PadLayout, path.c_str());
    vui_pad_binds_init(&kVuiGbaPadLayout, path.c_str());
    const std::string other = (dir / "other.ini").string();
    testing::internal::CaptureStderr();
    vui_pad_binds_init(&extra, other.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no free store"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(vui_pad_binds_deadzone(&extra, other.c_str(), kGuid), 10);
}

TEST(PadBindsHelpers, SiblingPathLegacyTokensAndUiOrder) {
    struct Case {
        const char* base;
        const char* file;
        const char* want;
    };
    // Both kinds of slash end a folder, and the later one counts. A base that is null or has no
    // folder leaves the bare file name; an empty file name gives an empty path.
    const Case cases[] = {
        {"a/b\\c/keys.ini", "input.ini", "a/b\\c/input.ini"},
        {"a/b\\keys.ini", "input.ini", "a/b\\input.ini"},
        {"keybinds.ini", "input.ini", "input.ini"},
        {nullptr, "input.ini", "input.ini"},
        {"a/keys.ini", "", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        vui_pad_binds_sibling_path(c.base, c.file, out, sizeof out);
        EXPECT_STREQ(out, c.want);
    }
    EXPECT_STREQ(vui_snes_pad_binds_legacy_token("LB"), "leftshoulder");
    EXPECT_STREQ(vui_snes_pad_binds_legacy_token("dpadUp"), "dpup");
    EXPECT_EQ(vui_snes_pad_binds_legacy_token("select"), nullptr);
    EXPECT_EQ(vui_snes_pad_binds_legacy_token(std::string(24, 'a').c_str()), nullptr);
    // The screen lists these two inputs the other way round from the file, and a row past the last
    // gives -1.
    EXPECT_EQ(vui_snes_pad_binds_index_from_ui(10), 5);
    EXPECT_EQ(vui_snes_pad_binds_index_from_ui(11), 4);
    EXPECT_EQ(vui_snes_pad_binds_index_from_ui(12), -1);
}

} // namespace
