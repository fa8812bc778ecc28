// Selections and catalog queries: version choice, the enabled rule, option values and
// resource paths.
#include "modrt/runtime_state.h"
#include "modrt_test_support.h"

using namespace VortiqMod;
using namespace modrt_test;

namespace {

// The order matters, because tests address options by index: flag is 0, speed 1 and mode 2. With
// min 0, max 10 and step 5, speed accepts 0, 5 and 10.
const std::string kOptions =
    "[[option]]\nfeature = \"main\"\nid = \"flag\"\nlabel = \"Flag\"\n"
    "[[option]]\nfeature = \"main\"\nid = \"speed\"\nlabel = \"Speed\"\ntype = \"integer\"\nmin = "
    "0\nmax = 10\nstep = 5\ndefault = 0\n"
    "[[option]]\nfeature = \"main\"\nid = \"mode\"\nlabel = \"Mode\"\ntype = \"choice\"\ndefault = "
    "\"fast\"\n"
    "[[option.choice]]\nvalue = \"fast\"\nlabel = \"Fast\"\n[[option.choice]]\nvalue = "
    "\"slow\"\nlabel = \"Slow\"\n"
    "[[resource]]\nfeature = \"main\"\nid = \"bank\"\nlabel = \"Bank\"\nrequired = false\n";

class Selections : public TempDir {};

// Compared as bytes, "1.9.0" ranks above "1.10.0", since '9' is greater than '1' at the third
// character, although 10 is the larger number.
TEST_F(Selections, PicksVersionsInByteOrderAndPinsTheFirstLookup) {
    install("pkg", "1.9.0",
            manifest("pkg", "1.9.0", "[[feature]]\nid = \"nine\"\nname = \"Nine\"\n"));
    install("pkg", "1.10.0",
            manifest("pkg", "1.10.0", "[[feature]]\nid = \"ten\"\nname = \"Ten\"\n"));
    ASSERT_EQ(open(), 1) << error();
    // Each version has main and one feature of its own. Only the chosen version is listed, so the
    // count is 2 and not 4.
    ASSERT_EQ(vmod_feature_count(rt_), 2u);
    vmod_feature f{};
    ASSERT_EQ(vmod_feature_at(rt_, 1, &f), 1);
    EXPECT_STREQ(f.feature_id, "nine");
    // at() throws for a missing key, so this also shows that the selection entry exists by now and
    // names the chosen version.
    EXPECT_EQ(runtime_of(rt_)->selections.at("pkg").version, "1.9.0");
    vmod_feature_details d{};
    ASSERT_EQ(vmod_feature_details_get(rt_, "pkg", "nine", &d), 1);
    EXPECT_STREQ(d.package_version, "1.9.0");
    // The feature exists on disk, but in the version that was not chosen.
    EXPECT_EQ(vmod_feature_details_get(rt_, "pkg", "ten", &d), 0);
    EXPECT_EQ(vmod_feature_at(rt_, 2, &f), 0);
    EXPECT_EQ(vmod_feature_at(rt_, 0, nullptr), 0);
}

TEST_F(Selections, FallsBackFromAnUninstalledChosenVersion) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0"));
    install("pkg", "2.0.0", manifest("pkg", "2.0.0"));
    // Has to be written before open(), which reads the saved state. It names a version that is not
    // installed.
    write_file(mods_ / "state.toml", "[[package]]\nid = \"pkg\"\nversion = \"3.0.0\"\n");
    ASSERT_EQ(open(), 1) << error();
    vmod_feature_details d{};
    ASSERT_EQ(vmod_feature_details_get(rt_, "pkg", "main", &d), 1);
    EXPECT_STREQ(d.package_version, "2.0.0");
    vmod_feature f{};
    ASSERT_EQ(vmod_feature_at(rt_, 0, &f), 1);
    // The fallback to 2.0.0 serves lookups only; the stored choice stays 3.0.0 and is not
    // overwritten.
    EXPECT_EQ(runtime_of(rt_)->selections.at("pkg").version, "3.0.0");
}

TEST_F(Selections, DetailsAndRecords) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0", kOptions, true));
    ASSERT_EQ(open(), 1) << error();
    vmod_feature f{};
    ASSERT_EQ(vmod_feature_at(rt_, 0, &f), 1);
    EXPECT_STREQ(f.package_id, "pkg");
    EXPECT_STREQ(f.name, "Main");
    // No selection has been made, so this comes from the manifest, built here with main_default
    // true.
    EXPECT_EQ(f.enabled, 1);
    vmod_feature_details d{};
    ASSERT_EQ(vmod_feature_details_get(rt_, "pkg", "main", &d), 1);
    EXPECT_STREQ(d.package_name, "Package pkg");
    EXPECT_STREQ(d.package_author, "Someone");
    EXPECT_STREQ(d.group, "General");
    EXPECT_STREQ(d.channel, "stable");
    EXPECT_EQ(d.option_count, 3u);
    EXPECT_EQ(d.resource_count, 1u);
    vmod_option o{};
    ASSERT_EQ(vmod_option_at(rt_, "pkg", "main", 1, &o), 1);
    EXPECT_STREQ(o.id, "speed");
    EXPECT_EQ(o.type, VMOD_OPTION_INTEGER);
    EXPECT_EQ(o.step, 5);
    // Three options give the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(vmod_option_at(rt_, "pkg", "main", 3, &o), 0);
    vmod_choice c{};
    ASSERT_EQ(vmod_choice_at(rt_, "pkg", "main", "mode", 1, &c), 1);
    EXPECT_STREQ(c.label, "Slow");
    EXPECT_EQ(vmod_choice_at(rt_, "pkg", "main", "mode", 2, &c), 0);
    // The option exists but is not of the choice type, so it has no choice even at index 0.
    EXPECT_EQ(vmod_choice_at(rt_, "pkg", "main", "flag", 0, &c), 0);
    vmod_resource r{};
    ASSERT_EQ(vmod_resource_at(rt_, "pkg", "main", 0, &r), 1);
    EXPECT_STREQ(r.id, "bank");
    EXPECT_STREQ(r.path, "");
    // The manifest names no file patterns, and the record then shows "*".
    EXPECT_STREQ(r.file_patterns, "*");
    EXPECT_EQ(r.required, 0);
    EXPECT_EQ(vmod_resource_at(rt_, "pkg", "main", 1, &r), 0);
    EXPECT_EQ(vmod_resource_at(rt_, "pkg", "other", 0, &r), 0);
}

TEST_F(Selections, OptionValuesFollowTheValueRule) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0", kOptions));
    ASSERT_EQ(open(), 1) << error();
    struct Case {
        const char* option;
        const char* value;
        bool ok;
        const char* message;
    };
    // Flags are matched exactly, with case and spaces, while integers may have spaces around them.
    // For speed, 3 is within 0 to 10 but off the step of 5, 15 is on the step but above the
    // maximum, and -5 is below the minimum. Accepted rows follow refused ones, so the empty
    // message also proves that success clears the old error.
    const Case cases[] = {
        {"flag", "true", true, ""},
        {"flag", "TRUE", false, "Flag must be true or false"},
        {"flag", " true", false, "Flag must be true or false"},
        {"speed", "5", true, ""},
        {"speed", " 10 ", true, ""},
        {"speed", "3", false, "Speed is outside its allowed range"},
        {"speed", "15", false, "Speed is outside its allowed range"},
        {"speed", "-5", false, "Speed is outside its allowed range"},
        {"mode", "slow", true, ""},
        {"mode", "Slow", false, "Mode has an unknown choice"},
        {"nope", "1", false, "Unknown feature option."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vmod_option_set(rt_, "pkg", "main", c.option, c.value), c.ok ? 1 : 0)
            << c.option << "=" << c.value;
        EXPECT_EQ(error(), c.message) << c.option << "=" << c.value;
    }
    EXPECT_EQ(vmod_option_set(rt_, "gone", "main", "flag", "true"), 0);
    EXPECT_EQ(error(), "Unknown feature option.");
    // The text compared next equals the one the call before has left, so it shows that a null
    // value does not change the last error.
    EXPECT_EQ(vmod_option_set(rt_, "pkg", "main", "flag", nullptr), 0);
    EXPECT_EQ(error(), "Unknown feature option."); // a null argument stores nothing

    // Built by hand to reach the validator directly with a step of 0. A remainder by zero is
    // undefined in C++, so such a step has to end in the range message before any calculation with
    // it.
    Option zero_step;
    zero_step.type = option_integer;
    zero_step.label = "Z";
    zero_step.max = 10;
    zero_step.step = 0;
    std::string message;
    EXPECT_FALSE(validate_option_value(zero_step, "0", &message));
    EXPECT_EQ(message, "Z is outside its allowed range");
}

TEST_F(Selections, SettingAnOptionShowsTheValueAndDoesNotEnable) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0", kOptions));
    ASSERT_EQ(open(), 1) << error();
    vmod_option o{};
    ASSERT_EQ(vmod_option_at(rt_, "pkg", "main", 1, &o), 1);
    // With nothing stored, the value shown is the manifest's default.
    EXPECT_STREQ(o.value, "0");
    ASSERT_EQ(vmod_option_set(rt_, "pkg", "main", "speed", "10"), 1);
    ASSERT_EQ(vmod_option_at(rt_, "pkg", "main", 1, &o), 1);
    EXPECT_STREQ(o.value, "10");
    // Setting a value does not touch the default, so a caller can still offer to go back to it.
    EXPECT_STREQ(o.default_value, "0");
    vmod_feature f{};
    ASSERT_EQ(vmod_feature_at(rt_, 0, &f), 1);
    // Options can be prepared while the feature is off; turning it on takes a separate
    // vmod_enable.
    EXPECT_EQ(f.enabled, 0);
}

TEST_F(Selections, EnableAndResourceSet) {
    install("pkg", "1.0.0",
            manifest("pkg", "1.0.0", kOptions + "[[feature]]\nid = \"old\"\nname = \"Old\"\n"));
    install("pkg", "2.0.0", manifest("pkg", "2.0.0", kOptions));
    ASSERT_EQ(open(), 1) << error();
    // The feature old exists in 1.0.0 only, while 2.0.0 is the version in use, so it is unknown
    // here.
    EXPECT_EQ(vmod_enable(rt_, "pkg", "old", 1), 0);
    EXPECT_EQ(error(), "Unknown package feature.");
    EXPECT_EQ(vmod_enable(rt_, "pkg", nullptr, 1), 0);
    // Any nonzero number would do for a C flag; 7 is read back as 1 below.
    ASSERT_EQ(vmod_enable(rt_, "pkg", "main", 7), 1);
    EXPECT_EQ(error(), "");
    vmod_feature f{};
    ASSERT_EQ(vmod_feature_at(rt_, 0, &f), 1);
    EXPECT_EQ(f.enabled, 1);

    EXPECT_EQ(vmod_resource_set(rt_, "pkg", "main", "nope", "/x"), 0);
    EXPECT_EQ(error(), "Unknown feature resource");
    // The path is made up, so a success here means that the setter stores the text without needing
    // the file.
    ASSERT_EQ(vmod_resource_set(rt_, "pkg", "main", "bank", "/some/file"), 1);
    EXPECT_EQ(error(), "");
    vmod_resource r{};
    ASSERT_EQ(vmod_resource_at(rt_, "pkg", "main", 0, &r), 1);
    EXPECT_STREQ(r.path, "/some/file");
    // An empty path is accepted and removes the earlier one, which is how a resource is unset.
    ASSERT_EQ(vmod_resource_set(rt_, "pkg", "main", "bank", ""), 1);
    ASSERT_EQ(vmod_resource_at(rt_, "pkg", "main", 0, &r), 1);
    EXPECT_STREQ(r.path, "");
}

TEST_F(Selections, DiagnosticQueries) {
    // The feature is on by default and asks for a plugin that this handle never registered, so
    // opening alone, without a commit, produces the diagnostic.
    install("pkg", "1.0.0",
            manifest("pkg", "1.0.0", "[[plugin]]\nfeature = \"main\"\nid = \"missing.plugin\"\n",
                     true));
    ASSERT_EQ(open(), 1) << error();
    ASSERT_EQ(vmod_diagnostic_count(rt_), 1u);
    vmod_diagnostic d{};
    ASSERT_EQ(vmod_diagnostic_at(rt_, 0, &d), 1);
    // The key joins the kind of problem and the plugin's id, so a caller can tell diagnostics
    // apart without parsing the message.
    EXPECT_STREQ(d.key, "plugin:missing.plugin");
    EXPECT_STREQ(d.message, "The executable does not provide this trusted plugin.");
    EXPECT_EQ(vmod_diagnostic_at(rt_, 1, &d), 0);
    // Index 0 is valid here, so the null record is the reason for the refusal.
    EXPECT_EQ(vmod_diagnostic_at(rt_, 0, nullptr), 0);
}

} // namespace
