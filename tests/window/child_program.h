// Starting a window test's child program: its environment set for the start only (the
// launcher's own test switches cleared unless given), its output sent to a file, its working
// folder its own. Returns the process id, 0 (with a test failure) when it did not start.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/cmdline.h"
#include "platform/env.h"
#include "platform/process.h"

namespace window_test {

// A variable and its value; a null value removes it.
using EnvVar = std::pair<const char*, const char*>;

inline uint32_t start_child(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<EnvVar>& env, const std::string& working_dir,
                            const std::string& output_path) {
    std::vector<PlatEnvSaved> saved;
    for (const char* v :
         {"VEZ_SCRIPT", "VEZ_LOADING_SCRIPT", "VEZ_SMOKE_FRAMES", "VEZ_BOOT_TIMING",
          "VEZ_FORCE_SCALE", "VEZ_TEST_HIDDEN", "VEZ_FORCE_USABLE_BOUNDS", "VEZ_NO_DESKTOP_PICKER",
          "VORTIQ_NETPLAY_LAUNCH", "PSX_LAUNCHER_BOOT_TIMING", "VEZ_NAV_ALWAYS"}) {
        saved.push_back(plat_env_save(v));
        plat_env_set(v, nullptr);
    }
    for (const auto& [name, value] : env) {
        saved.push_back(plat_env_save(name));
        plat_env_set(name, value);
    }
    PlatProcessStart s;
    s.program = program;
    s.args = {program};
    s.args.insert(s.args.end(), args.begin(), args.end());
    s.command_line = plat_cmdline_join(s.args);
    s.output_path = output_path;
    s.working_dir = working_dir;
    uint32_t pid = 0;
    std::string why;
    const bool ok = plat_process_start(s, &pid, &why);
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) plat_env_restore(*it);
    EXPECT_TRUE(ok) << why;
    return ok ? pid : 0;
}

} // namespace window_test
