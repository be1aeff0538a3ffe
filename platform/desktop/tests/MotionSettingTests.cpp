// The reduce-motion rule against schemas of our own, compiled for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/defaults/UserDefaults.h"
#include "platform/desktop/MotionSetting.h"
#include "platform/tests/Scratch.h"

namespace morvo {
namespace {

// A folder holding the interface schema with `key` defaulting to `value`.
void writeSchema(const test::ScratchFolder& dir, const std::string& key, bool value) {
    std::ofstream(dir / "org.gnome.desktop.interface.gschema.xml")
        << "<schemalist><schema id=\"org.gnome.desktop.interface\" path=\"/org/gnome/desktop/interface/\">"
        << "<key name=\"" << key << "\" type=\"b\"><default>" << (value ? "true" : "false")
        << "</default></key></schema></schemalist>\n";
    std::string command = "glib-compile-schemas " + dir.path.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(MotionSetting, TheDesktopKeyWinsThenTheSettingsKeyThenOff) {
    auto settings = makeMemoryUserDefaults();
    settings->set("reduceMotion", true);

    test::ScratchFolder off, on, otherKey, none;
    writeSchema(off, "enable-animations", false);
    writeSchema(on, "enable-animations", true);
    writeSchema(otherKey, "gtk-theme-animations", false);

    EXPECT_TRUE(desktopReduceMotionFrom(off.path.string(), nullptr));
    EXPECT_FALSE(desktopReduceMotionFrom(on.path.string(), settings.get()));
    // No such key, or no such schema: the settings key decides, and is off when missing.
    EXPECT_TRUE(desktopReduceMotionFrom(otherKey.path.string(), settings.get()));
    EXPECT_TRUE(desktopReduceMotionFrom(none.path.string(), settings.get()));
    EXPECT_FALSE(desktopReduceMotionFrom(none.path.string(), makeMemoryUserDefaults().get()));
    EXPECT_FALSE(desktopReduceMotionFrom(none.path.string(), nullptr));
    // A value of the wrong kind is not a setting.
    settings->set("reduceMotion", std::string("yes"));
    EXPECT_FALSE(desktopReduceMotionFrom(none.path.string(), settings.get()));
}

}  // namespace
}  // namespace morvo
