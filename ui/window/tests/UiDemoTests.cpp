#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/image/Image.h"

namespace fs = std::filesystem;

namespace {
int run(const std::string& args) {
    std::string cmd = std::string("'") + UI_DEMO_PATH + "' " + args + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(UiDemo, WritesTheTitleBarPngAtScaleTwo) {
    fs::path dir = fs::temp_directory_path() / ("morvo_ui_demo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* args;
        int width;
    } cases[] = {
        {"--width 1440", 2880},
        {"--width 200", 480},  // never narrower than 240 points
        {"--dark", 2880},
    };
    for (const auto& c : cases) {
        fs::path png = dir / "t.png";
        fs::remove(png);
        ASSERT_EQ(run("titlebar --png '" + png.string() + "' " + c.args), 0) << c.args;
        auto img = morvo::gfx::Image::readPng(png.string());
        ASSERT_TRUE(img) << c.args;
        EXPECT_EQ(img->width(), c.width) << c.args;
        EXPECT_EQ(img->height(), 88) << c.args;
    }
    EXPECT_EQ(run("titlebar --png '" + (dir / "no/such/folder/t.png").string() + "'"), 1);
    EXPECT_EQ(run("titlebar --width -5 --png '" + (dir / "x.png").string() + "'"), 1);
    EXPECT_EQ(run("nothing"), 2);
    fs::remove_all(dir);
}
