// The demo's form scenes run as a user runs them: the settings sheet and the
// form of every control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "ui/window/tests/DemoRun.h"

namespace fs = std::filesystem;
using morvo::demotest::run;
using morvo::demotest::entry;
using morvo::demotest::at;
using morvo::demotest::Scratch;

TEST(FormDemo, SettingsSheetSnappingReturnAndLiveWrites) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    std::string events = s.file("e", "click Snapping\n");
    ASSERT_EQ(run("settings --trace --layout '" + layout + "' --events '" + events + "'", out), 0);
    auto sheet = entry(layout, "settings");
    ASSERT_FALSE(sheet.is_null());
    EXPECT_EQ(sheet["frame"][2], 460);
    EXPECT_EQ(sheet["frame"][3], 640);
    for (const char* toggle : {"Snap to grid", "Polar tracking"}) {
        auto e = entry(layout, toggle);
        EXPECT_EQ(e["enabled"], false) << toggle;
    }
    EXPECT_EQ(entry(layout, "Snap to grid")["value"], "off");
    EXPECT_EQ(entry(layout, "Polar tracking")["value"], "on");

    events = s.file("e2", "key Return\n");
    ASSERT_EQ(run("settings --trace --layout '" + layout + "' --events '" + events + "'", out), 0);
    EXPECT_EQ(morvo::readFile(out), "onClose\n");

    events = s.file("e3", "click Units\nclick Metres\nclick Quality\nclick Coarse\n");
    ASSERT_EQ(run("settings --trace --defaults '{\"morvoAppearance\":\"purple\"}' --layout '" + layout +
                      "' --events '" + events + "'",
                  out),
              0);
    EXPECT_EQ(entry(layout, "Appearance")["value"], "Dark");
    EXPECT_EQ(entry(layout, "unitsExample")["text"], "1200 mm reads 1.2 m");
    EXPECT_EQ(morvo::readFile(out), "unit metres\ndefault exportDeflection 0.2\n");

    EXPECT_NE(run("settings --unit furlongs --layout '" + layout + "'"), 0);
}

TEST(FormDemo, ControlsDisabledSegmentSliderEndAndMenuPicker) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    ASSERT_EQ(run("controls --layout '" + layout + "'"), 0);
    auto slider = entry(layout, "slider");
    ASSERT_FALSE(slider.is_null());
    double x = slider["frame"][0].get<double>() + slider["frame"][2].get<double>() / 4;
    double y = slider["frame"][1].get<double>() + slider["frame"][3].get<double>() / 2;
    std::string drag = "drag " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " 40,0 400,0\n";
    std::string events = s.file("e", "click Side\n" + drag + "click Material\n");
    ASSERT_EQ(run("controls --trace --layout '" + layout + "' --events '" + events + "'", out), 0);
    std::string printed = morvo::readFile(out);
    EXPECT_EQ(printed.find("view "), std::string::npos) << printed;  // the disabled segment did nothing
    EXPECT_NE(printed.find("angle 40\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(printed.rfind("angle")), "angle 40\n");
    auto steel = entry(layout, "Steel");
    ASSERT_FALSE(steel.is_null());  // the menu is open
    EXPECT_EQ(steel["text"], "✓");  // with its current item checked
    EXPECT_NE(entry(layout, "Oak")["text"], "✓");

    events = s.file("e2", "click Material\nclick Oak\n");
    ASSERT_EQ(run("controls --trace --layout '" + layout + "' --events '" + events + "'", out), 0);
    EXPECT_EQ(morvo::readFile(out), "material oak\n");
    EXPECT_EQ(entry(layout, "Material")["value"], "Oak");
}
