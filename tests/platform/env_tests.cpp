/*
 * Checks environment variables, the on/off switches read from them, and two choices that depend on
 * them: the dialog driver and the user's config folder. The environment is shared by the whole
 * process, so the tests that change PATH, the session bus address or APPDATA save the old value
 * first and restore it afterwards.
 */
#include "platform/env.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/dialog_driver.h"
#include "platform/paths.h"

namespace {

// Takes two snapshots, one while the variable is missing and one while it holds a value, and
// restores them in reverse order. Restoring the first has to remove the variable again, not leave
// it empty.
TEST(Env, SetGetRemoveAndRestore) {
    const char* name = "PLAT_TEST_VARIABLE";
    plat_env_set(name, nullptr);
    std::string v;
    EXPECT_FALSE(plat_env_get(name, &v));
    PlatEnvSaved unset = plat_env_save(name);
    ASSERT_TRUE(plat_env_set(name, "caf\xc3\xa9"));
    ASSERT_TRUE(plat_env_get(name, &v));
    EXPECT_EQ(v, "caf\xc3\xa9");
    PlatEnvSaved set = plat_env_save(name);
    ASSERT_TRUE(plat_env_set(name, "other"));
    plat_env_restore(set);
    ASSERT_TRUE(plat_env_get(name, &v));
    EXPECT_EQ(v, "caf\xc3\xa9");
    plat_env_restore(unset);
    EXPECT_FALSE(plat_env_get(name, &v));
}

TEST(Env, EmptyValueIsSetNotMissing) {
    const char* name = "PLAT_TEST_EMPTY";
    PlatEnvSaved saved = plat_env_save(name);
    plat_env_set("PLAT_TEST_SURELY_MISSING", nullptr);
    // Starts as something other than empty, so the last comparison shows that the lookup really
    // wrote the empty value.
    std::string v = "x";
    EXPECT_FALSE(plat_env_get("PLAT_TEST_SURELY_MISSING", &v)); // leaves a "not found" error behind
    ASSERT_TRUE(plat_env_set(name, ""));
    EXPECT_TRUE(plat_env_get(name, &v));
    EXPECT_EQ(v, "");
    plat_env_restore(saved);
}

// Each switch answers every spelling as it did before the parsers became one: a test host
// or script that sets "false" or "01" gets the same launcher.
TEST(EnvFlag, EachSwitchKeepsTheSpellingsItAcceptedBefore) {
    using S = PlatFlagSpelling;
    // One row gives the expected answer for each spelling. The value 01 is on for not_zero,
    // because it is not exactly 0, but off for leading_not_zero, which looks at the first
    // character; 10 is on for leading_one for the same reason. An empty value is on for set alone.
    struct Case {
        const char* value; // null: unset
        bool not_zero, not_zero_false, leading_not_zero, leading_one, set;
    };
    static const Case kCases[] = {
        {nullptr, false, false, false, false, false}, {"", false, false, false, false, true},
        {"0", false, false, false, false, true},      {"1", true, true, true, true, true},
        {"false", true, false, true, false, true},    {"true", true, true, true, false, true},
        {"yes", true, true, true, false, true},       {"01", true, true, false, false, true},
        {"10", true, true, true, true, true},         {"off", true, true, true, false, true},
    };
    const char* name = "PLAT_TEST_FLAG";
    for (const Case& c : kCases) {
        const char* shown = c.value ? c.value : "(unset)";
        const std::pair<S, bool> answers[] = {{S::not_zero, c.not_zero},
                                              {S::not_zero_false, c.not_zero_false},
                                              {S::leading_not_zero, c.leading_not_zero},
                                              {S::leading_one, c.leading_one},
                                              {S::set, c.set}};
        if (c.value)
            ASSERT_TRUE(plat_env_set(name, c.value));
        else
            plat_env_set(name, nullptr);
        // Each answer is asked twice, from the value directly and through the environment, so the
        // two ways cannot drift apart.
        for (const auto& [spelling, on] : answers) {
            EXPECT_EQ(plat_flag_value(c.value, spelling), on)
                << shown << " spelling " << static_cast<int>(spelling);
            EXPECT_EQ(plat_env_flag(name, false, spelling), on)
                << shown << " spelling " << static_cast<int>(spelling);
        }
    }
    // With the variable gone, the fallback passed in decides the answer.
    plat_env_set(name, nullptr);
    EXPECT_TRUE(plat_env_flag(name, true));
    EXPECT_FALSE(plat_env_flag(name, false, S::set));
}

// A session with no portal and no zenity on its path has no dialog, and the answer comes
// without starting anything; Windows always has its own.
TEST(DialogDriver, NoPortalAndNoZenityOnThePathIsNoDialog) {
    const PlatEnvSaved bus = plat_env_save("DBUS_SESSION_BUS_ADDRESS");
    const PlatEnvSaved path = plat_env_save("PATH");
    plat_env_set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    plat_env_set("PATH", "/nonexistent-folder-for-this-test");
    // Starts as a driver that neither platform expects here, so an answer that was never written
    // fails the test.
    PlatDialogDriver quick = PlatDialogDriver::zenity;
    const bool known = plat_dialog_driver_at_once(&quick);
    const PlatDialogDriver full = plat_dialog_driver();
    // Restored before the first assertion, because a failing ASSERT returns at once and would
    // leave later tests with the broken PATH.
    plat_env_restore(path);
    plat_env_restore(bus);
    ASSERT_TRUE(known);
#ifdef _WIN32
    EXPECT_EQ(quick, PlatDialogDriver::native);
#else
    EXPECT_EQ(quick, PlatDialogDriver::none);
#endif
    EXPECT_EQ(full, quick);
}

TEST(Paths, UserConfigFollowsAppdataFirst) {
    std::string tmp;
    ASSERT_TRUE(plat_temp_dir(&tmp));
    PlatEnvSaved saved = plat_env_save("APPDATA");
    plat_env_set("APPDATA", tmp.c_str());
    std::string dir;
    ASSERT_TRUE(plat_user_config_dir(&dir));
    // The folder is APPDATA itself, with nothing appended, on each platform.
    EXPECT_EQ(dir, tmp);
    plat_env_restore(saved);
    std::string self;
    ASSERT_TRUE(plat_self_path(&self));
    // Ties the test to its program: the executable's path must contain this name.
    EXPECT_NE(self.find("platform_tests"), std::string::npos);
}

} // namespace
