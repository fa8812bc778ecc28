// Shared fixtures of the model tests: a DS host configuration built the way the host builds
// it, a temporary folder that is the current folder while a test runs, and game files made in
// code.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "launcher/api/bios.h"
#include "launcher/api/config.h"
#include "launcher/api/settings.h"
#include "launcher/model/helpers.h"
#include "launcher/model/media_digest.h"
#include "launcher/model/model.h"

namespace model_test {

// Supplies the model tests with repeatable game bytes, small file and hash helpers, a throw-away
// working folder and a complete DS host configuration. A test typically derives from the folder
// fixture, writes bytes made from a seed, hands their SHA-1 to the host object as the expected
// dump, and starts a model with its configuration. The seed alone decides the bytes, because the
// generator's sequence is fixed by the C++ standard and no distribution is involved. The folder
// fixture changes process-wide state, so its set-up and tear-down must stay paired.
inline std::vector<uint8_t> make_bytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> out(size);
    std::mt19937 rng(seed);
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// Uses the launcher's own SHA-1 code, so the text has the same form as the digests the model
// compares. The 20 digest bytes become 40 hex digits, and the buffer's last place is for the
// closing zero.
inline std::string sha1_hex_of(const uint8_t* data, size_t size) {
    uint8_t digest[20];
    char hex[41];
    vortiqui_sha1_compute(data, size, digest);
    vortiqui_sha1_hex(digest, hex);
    return hex;
}

// Replaces an existing file. Binary mode keeps bytes that look like line ends unchanged; the
// parent folder must already exist.
inline void write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads in binary so that line ends can be compared exactly. A missing file yields an empty
// string, just like an empty one.
inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls the background job like the window does after its frame loop, until it was taken.
inline void poll_until_done(LauncherModel* m) {
    // Gives up after 5000 polls with a pause of at least 1 ms between them, so roughly five
    // seconds or more. When no job runs, the loop is skipped and the function returns at once.
    for (int i = 0; i < 5000 && m->jobs.prep_running; ++i) {
        launcher_model_poll_prepare_disc(m);
        if (m->jobs.prep_running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT leaves this function alone; the calling test carries on with its next
    // statement.
    ASSERT_EQ(m->jobs.prep_running, 0) << "the job never finished";
}

// A temporary folder made current for the test; the program folder points inside it too, so
// nothing is written beside the test program.
class TempDirTest : public ::testing::Test {
protected:
    // A derived fixture calls this before its own set-up, since work() and prog() are empty of
    // meaning until the root is chosen. The old folder is saved before anything changes.
    void SetUp() override {
        old_cwd_ = std::filesystem::current_path();
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side apart.
        root_ = std::filesystem::temp_directory_path() /
                ("vtr-model-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::create_directories(root_ / "prog");
        std::filesystem::current_path(root_ / "work");
        lm_set_program_dir(prog().string().c_str());
    }
    // Undoes the set-up in reverse. The process must leave the folder before deleting it, because
    // some systems refuse to remove a current folder. The error code overload does not throw, so a
    // file still in use does not fail the test. Derived fixtures call this last.
    void TearDown() override {
        lm_set_program_dir(nullptr);
        std::filesystem::current_path(old_cwd_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path work() const { return root_ / "work"; }
    std::filesystem::path prog() const { return root_ / "prog"; }

private:
    std::filesystem::path old_cwd_;
    std::filesystem::path root_;
};

// The DS host's configuration, with the expected dump given by the test.
struct DsHost {
    std::string sha1;
    const char* sha1_list[1] = {nullptr};
    const char* renderer_labels[2] = {"Auto", "OpenGL"};
    const char* layout_labels[6] = {"Stacked",          "Separate windows", "PiP bottom left",
                                    "PiP bottom right", "PiP top right",    "PiP top left"};
    const char* shortcut_labels[2] = {"Virtual stylus (hold)", "Virtual stylus (tap)"};
    int32_t key_defaults[2] = {43, 0};
    int32_t pad_defaults[2] = {109, 1};
    VortiqLauncherCSettings defaults{};
    VortiqLauncherCConfig config{};

    // Accepts whatever path it is given, so tests don't need firmware files.
    static int bios_ok(const char*, VortiqLauncherCBiosVerify* out) {
        out->ok = 1;
        return 1;
    }

    // Takes the hash into a member first and then points the list at that member, so the text
    // lives as long as the configuration.
    explicit DsHost(std::string expected_sha1) : sha1(std::move(expected_sha1)) {
        sha1_list[0] = sha1.c_str();
        defaults.output_method = 2;
        defaults.window_scale = 3;
        defaults.widescreen = 1;
        defaults.enable_audio = 1;
        defaults.audio_freq = 32768;
        defaults.volume = 100;
        defaults.source[0] = 2;
        defaults.renderer = 1;
        defaults.supersampling = 1;
        defaults.display_layout = 1;
        // The shortcut defaults appear twice, here and in the two arrays handed to the
        // configuration, and must agree: keys 43 and 0, pads 109 and 1. The second key is not
        // assigned because the value-initialized settings already hold 0.
        defaults.host_shortcut_keys[0] = 43;
        defaults.host_shortcut_pads[0] = 109;
        defaults.host_shortcut_pads[1] = 1;

        VortiqLauncherCConfig& c = config;
        c.title = "Vantaris";
        c.region = "USA";
        c.rom_sha1_list = sha1_list;
        c.rom_sha1_count = 1;
        c.max_players = 1;
        c.platform_label = "NINTENDO DS";
        c.console_id = "nds";
        c.renderer_offered = 1;
        c.resolution_offered = 1;
        c.antialiasing_offered = 1;
        c.uses_bios = 1;
        c.media_noun = "ROM";
        c.renderer_labels = renderer_labels;
        // This and the other counts must match their arrays; the interface passes bare pointers
        // that carry no length.
        c.renderer_count = 2;
        c.bios_verify = &DsHost::bios_ok;
        c.display_layout_labels = layout_labels;
        c.display_layout_count = 6;
        c.settings_defaults = &defaults;
        c.host_owns_bindings = 1;
        c.host_shortcut_labels = shortcut_labels;
        c.host_shortcut_count = 2;
        c.identity_offered = 1;
        c.console_mac_text = "00:09:BF:12:34:56";
        c.host_shortcut_key_defaults = key_defaults;
        c.host_shortcut_pad_defaults = pad_defaults;
        c.virtual_stylus_offered = 1;
    }
    // The configuration points at the object's own strings, arrays and defaults. A copy would keep
    // pointing into the original and dangle once that is gone.
    DsHost(const DsHost&) = delete;
    DsHost& operator=(const DsHost&) = delete;
};

} // namespace model_test
