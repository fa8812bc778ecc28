// The settings page of the real launcher: opened from the DS header, its display and audio rows
// at a small and a large window, and a screen layout, antialiasing and volume change made by the
// automation script and by real X input, each reaching mods.ini the same way.
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "play_road_fixture.h"

using namespace play_road;

namespace {

// Where the DS pages put what the tests press, in logical units of a 1024 x 700 window; the
// header's Settings button is pressed by its label.
struct Point {
    int x, y;
};
constexpr const char* kSettings = "press:##launcher/Settings;wait:2;";
constexpr Point kScreenLayout{361, 365}, kAntialiasing{404, 449}, kVolumeDown{842, 196};

std::string click(Point p) {
    return "click:" + std::to_string(p.x) + "," + std::to_string(p.y) + ";wait:2;";
}

std::map<std::string, std::string> ini_values(const std::string& text) {
    std::map<std::string, std::string> out;
    for (const std::string& line : lines_with(text, "")) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

class SettingsPage : public PlayRoad {
public:
    fs::path ini() const { return appdata / "VantarisVortiq" / "mods.ini"; }
    // mods.ini after one run from defaults; the file is removed for the next run.
    std::map<std::string, std::string> settings_after(const std::string& script) {
        EXPECT_EQ(run(script), 0) << out;
        return take_ini();
    }
    std::map<std::string, std::string> take_ini() {
        const std::string text = read_text_lf(ini());
        std::error_code ec;
        fs::remove(ini(), ec);
        return ini_values(text);
    }
    // The changes a press of the three controls makes, against a run that changes nothing.
    void expect_changed(const std::map<std::string, std::string>& base,
                        const std::map<std::string, std::string>& after) {
        ASSERT_FALSE(base.empty());
        EXPECT_EQ(after.at("antialiasing"), "2");
        EXPECT_EQ(base.at("volume"), "100");
        EXPECT_EQ(after.at("volume"), "90");
        EXPECT_NE(after.at("display_layout"), base.at("display_layout"));
        std::map<std::string, std::string> rest = after;
        for (const char* k : {"antialiasing", "volume", "display_layout"}) rest[k] = base.at(k);
        EXPECT_EQ(rest, base) << "only the three settings changed";
    }
};

TEST_F(SettingsPage, OpensFromTheHeaderWithTheDsRowsAtBothSizes) {
    struct Size {
        int w, h;
        bool two_columns;
    };
    const Size sizes[] = {{820, 600, false}, {1920, 1080, true}};
    for (const Size& s : sizes) {
        const std::string png = shot(("settings_" + std::to_string(s.w) + ".png").c_str());
        const std::string size = "size:" + std::to_string(s.w) + "x" + std::to_string(s.h) + ";";
        ASSERT_EQ(run(size + "wait:2;" + kSettings + "wait:2;shot:" + png + ";quit"), 0) << out;
        Picture p;
        ASSERT_TRUE(load_png(png, &p)) << out;
        ASSERT_EQ(p.w, s.w);
        // The "DISPLAY" heading's bar at the left card's top, "AUDIO"'s beside it in two columns.
        EXPECT_GT(p.count(40, 140, 60, 170, rgb(ds().accent2), 40), 10)
            << s.w << ": no display card";
        const int right_col = p.count(s.w / 2, 140, s.w / 2 + 80, 170, rgb(ds().accent2), 40);
        if (s.two_columns)
            EXPECT_GT(right_col, 10) << s.w << ": no audio card on the right";
        else
            EXPECT_EQ(right_col, 0) << s.w << ": the audio card is below, not beside";
        EXPECT_FALSE(said("not available")) << out;
    }
}

TEST_F(SettingsPage, ScriptChangesLayoutAntialiasingAndVolume) {
    const auto base = settings_after(std::string(kSize) + "wait:2;quit");
    const std::string png = shot("settings_changed.png");
    const auto after = settings_after(
        std::string(kSize) + "wait:2;" + kSettings + click(kScreenLayout) + click(kAntialiasing) +
        click(kVolumeDown) + click(kVolumeDown) + "shot:" + png + ";quit");
    expect_changed(base, after);
}

// Real X input: xdotool clicks the same controls on the launcher's own window.
class SettingsPageX : public SettingsPage {
public:
    void SetUp() override {
        VTR_NEEDS_REAL_INPUT();
        SettingsPage::SetUp();
    }
    bool clicks(uint32_t pid, const std::vector<Point>& points) {
        std::string commands;
        for (const Point& p : points) commands += window_test::x_click(p.x, p.y);
        return drive(pid, commands);
    }
};

TEST_F(SettingsPageX, RealClicksChangeModsIniAsTheScriptDoes) {
    const auto base = settings_after(std::string(kSize) + "wait:2;quit");
    // The scripted run also says where the header's Settings is, for the pointer's click.
    const auto scripted = settings_after(std::string(kSize) + "wait:2;item:##launcher/Settings;" +
                                         kSettings + click(kScreenLayout) + click(kAntialiasing) +
                                         click(kVolumeDown) + click(kVolumeDown) + "quit");
    Point settings{};
    ASSERT_TRUE(window_test::item_middle(out, "##launcher/Settings", &settings.x, &settings.y))
        << out;
    const uint32_t pid = start(std::string(kSize) + "wait:900"); // ends by itself
    ASSERT_TRUE(clicks(pid, {settings, kScreenLayout, kAntialiasing, kVolumeDown, kVolumeDown}));
    ASSERT_EQ(finish(pid), 0) << out;
    const auto real = take_ini();
    expect_changed(base, real);
    EXPECT_EQ(real, scripted);
}

} // namespace
