#include "platform/env.h"

#include <gtest/gtest.h>

#include "platform/paths.h"

namespace {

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
    std::string v = "x";
    EXPECT_FALSE(plat_env_get("PLAT_TEST_SURELY_MISSING", &v)); // leaves a "not found" error behind
    ASSERT_TRUE(plat_env_set(name, ""));
    EXPECT_TRUE(plat_env_get(name, &v));
    EXPECT_EQ(v, "");
    plat_env_restore(saved);
}

TEST(Paths, UserConfigFollowsAppdataFirst) {
    std::string tmp;
    ASSERT_TRUE(plat_temp_dir(&tmp));
    PlatEnvSaved saved = plat_env_save("APPDATA");
    plat_env_set("APPDATA", tmp.c_str());
    std::string dir;
    ASSERT_TRUE(plat_user_config_dir(&dir));
    EXPECT_EQ(dir, tmp);
    plat_env_restore(saved);
    std::string self;
    ASSERT_TRUE(plat_self_path(&self));
    EXPECT_NE(self.find("platform_tests"), std::string::npos);
}

} // namespace
