#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/json/Json.h"
#include "ui/window/tests/DemoRun.h"

namespace fs = std::filesystem;
using morvo::demotest::at;

namespace {
int demo(const std::string& args, const std::string& out = "/dev/null") { return morvo::demotest::run(args, out); }
using Folder = morvo::demotest::Scratch;
morvo::Json entries(const std::string& layout) { return morvo::readJson(morvo::readFile(layout)); }

morvo::Json first(const std::string& layout, const std::string& key) { return morvo::demotest::entry(layout, key); }
}  // namespace

TEST(CollectionScenes, CardsShowThePlaceholderTakeClicksAndKeepTheirHeight) {
    Folder f;
    std::string layout = f.file("l.json"), out = f.file("out.txt");
    ASSERT_EQ(demo("cards --no-image --trace --layout '" + layout + "' --events '" + f.file("e", "click Part 3\n") +
                       "'",
                   out),
              0);
    EXPECT_EQ(morvo::readFile(out), "action Part 3\n");
    int cubes = 0;
    for (const auto& e : entries(layout)) cubes += e["id"] == "cube";
    EXPECT_EQ(cubes, 6);
    double height = at(first(layout, "Part 1"), 3);
    std::string longTitle(300, 'W');
    ASSERT_EQ(demo("cards --no-image --title " + longTitle + " --layout '" + layout + "'"), 0);
    EXPECT_EQ(at(first(layout, longTitle), 3), height);
}

TEST(CollectionScenes, HoveredCardsScaleKeepTheirSizeOrRise) {
    Folder f;
    std::string layout = f.file("l.json"), hover = f.file("e", "hover Part 1\n");
    struct Case {
        std::string options, at;
    } cases[] = {{"", "0.15"}, {"--light", "0.15"}, {"--light --lift", "0.22"}};
    for (const auto& c : cases) {
        ASSERT_EQ(demo("cards " + c.options + " --layout '" + layout + "'"), 0);
        auto rest = first(layout, "picture");
        ASSERT_EQ(demo("cards " + c.options + " --layout '" + layout + "' --events '" + hover + "' --at " + c.at), 0);
        auto hovered = first(layout, "picture");
        if (c.options.empty()) {
            EXPECT_NEAR(hovered["scale"].get<double>(), 1.02, 0.001);
        } else if (c.options == "--light") {
            EXPECT_EQ(hovered["frame"], rest["frame"]);
        } else {
            EXPECT_NEAR(at(hovered, 1), at(rest, 1) - 3, 1e-6);
        }
    }
}

TEST(CollectionScenes, AHoveredCardsShadowFadesDownward) {
    Folder f;
    std::string layout = f.file("l.json"), png = f.file("c.png"), hover = f.file("e", "hover Part 1\n");
    ASSERT_EQ(demo("cards --count 1 --layout '" + layout + "' --png '" + png + "' --events '" + hover + "'"), 0);
    auto card = first(layout, "Part 1");
    auto img = morvo::gfx::Image::readPng(png);
    ASSERT_TRUE(img);
    // Twice the points: the image is drawn at scale 2.
    int x = int(2 * (at(card, 0) + at(card, 2) / 2));
    // Hovered, the card is drawn at 1.02 about its centre.
    double bottom = at(card, 1) + at(card, 3) / 2 * (1 + 1.02);
    auto shade = [&](double below) { return img->pixel(x, int(2 * (bottom + below))); };
    auto background = img->pixel(4, img->height() - 4);
    EXPECT_LT(shade(2).red + shade(2).green + shade(2).blue, shade(10).red + shade(10).green + shade(10).blue);
    EXPECT_EQ(shade(30), background);
}

TEST(CollectionScenes, AdaptiveGridFitsItsColumnsToTheWidth) {
    Folder f;
    std::string layout = f.file("l.json");
    struct Case {
        int width, columns, rows;
        double columnWidth;
    } cases[] = {{1000, 4, 2, 241}, {500, 2, 3, 244}};
    for (const auto& c : cases) {
        ASSERT_EQ(demo("grid --columns adaptive --min 240 --spacing 12 --count 6 --width " + std::to_string(c.width) +
                       " --layout '" + layout + "'"),
                  0);
        std::vector<double> xs, ys;
        for (int i = 1; i <= 6; ++i) {
            auto cell = first(layout, "cell " + std::to_string(i));
            EXPECT_EQ(at(cell, 2), c.columnWidth);
            if (std::find(xs.begin(), xs.end(), at(cell, 0)) == xs.end()) xs.push_back(at(cell, 0));
            if (std::find(ys.begin(), ys.end(), at(cell, 1)) == ys.end()) ys.push_back(at(cell, 1));
        }
        EXPECT_EQ(int(xs.size()), c.columns) << c.width;
        EXPECT_EQ(int(ys.size()), c.rows) << c.width;
    }
    EXPECT_EQ(demo("grid --columns none --min 240 --spacing 12 --count 6 --layout '" + layout + "'"), 1);
}

TEST(CollectionScenes, FitsShowsTheFirstChildThatFitsAndListsScrollToARow) {
    Folder f;
    std::string layout = f.file("l.json");
    struct Case {
        const char* height;
        const char* shown;
    } cases[] = {{"100", "child 1"}, {"60", "child 2"}, {"10", "child 2"}};
    for (const auto& c : cases) {
        ASSERT_EQ(demo(std::string("fits --height ") + c.height + " --child-heights 80,40 --layout '" + layout + "'"),
                  0);
        EXPECT_FALSE(first(layout, c.shown).is_null()) << c.height;
        EXPECT_TRUE(first(layout, std::string(c.shown) == "child 1" ? "child 2" : "child 1").is_null()) << c.height;
    }
    ASSERT_EQ(demo("list --count 10000 --layout '" + layout + "' --events '" + f.file("e", "scroll-to 5000\n") + "'"),
              0);
    EXPECT_FALSE(first(layout, "row 5000").is_null());
    EXPECT_TRUE(first(layout, "row 0").is_null());
    EXPECT_LT(entries(layout).size(), 200u);
    EXPECT_EQ(demo("list --count 10 --layout '" + layout + "' --events '" + f.file("e2", "scroll-to 10\n") + "'"), 1);
}
