#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "ui/window/tests/DemoRun.h"

namespace fs = std::filesystem;
using morvo::demotest::at;

namespace {
int demo(const std::string& args, const std::string& out = "/dev/null") { return morvo::demotest::run(args, out); }
using Folder = morvo::demotest::Scratch;
morvo::Json first(const std::string& layout, const std::string& key) { return morvo::demotest::entry(layout, key); }
}  // namespace

TEST(StartScenes, DraftsComeFirstAndTheUpgradeLinkFollowsTheRecents) {
    Folder f("morvo_start_demo_");
    std::string layout = f.file("l.json"), out = f.file("out.txt");
    ASSERT_EQ(demo("start --drafts 1 --draft-source --layout '" + layout + "'", out), 0) << morvo::readFile(out);
    auto header = first(layout, "start.header"), drafts = first(layout, "DRAFTS");
    ASSERT_FALSE(header.is_null());
    ASSERT_FALSE(drafts.is_null());
    EXPECT_EQ(at(drafts, 1) - (at(header, 1) + at(header, 3)), 14);
    EXPECT_LT(at(drafts, 1), at(first(layout, "START"), 1));
    EXPECT_TRUE(first(layout, "PROJECTS").is_null());
    EXPECT_TRUE(first(layout, "RECENT").is_null());
    EXPECT_FALSE(first(layout, "Untitled (0.7 file)").is_null());

    struct Case {
        std::string options;
        bool link;
    } cases[] = {{"--recents a.morvodoc,b.MORVO", false}, {"--recents a.morvodoc,c.morvo", true},
                 {"--recents c.morvo --no-upgrade", false}};
    const std::string events = f.file("e", "click Upgrade old files to packages…\n");
    for (const auto& c : cases) {
        ASSERT_EQ(demo("start --trace " + c.options + " --layout '" + layout + "'" +
                           (c.link ? " --events '" + events + "'" : std::string()),
                       out),
                  0)
            << morvo::readFile(out);
        EXPECT_FALSE(first(layout, "RECENT").is_null()) << c.options;
        EXPECT_EQ(!first(layout, "Upgrade old files to packages…").is_null(), c.link) << c.options;
        if (c.link) {
            EXPECT_EQ(morvo::readFile(out), "onUpgradeRecents\n");
        }
    }
}

TEST(StartScenes, HeaderAndCardsHandTheirActionsToTheRecord) {
    Folder f("morvo_start_demo_");
    std::string layout = f.file("l.json"), out = f.file("out.txt");
    ASSERT_EQ(demo("start --trace --resume Bracket --app-version banana --projects 'Oak Cottage:Empty project'"
                   " --recents a.morvodoc,b.morvodoc --height 2000 --layout '" + layout + "' --events '" +
                       f.file("e", "click Continue Bracket\nclick 0.0.0\nclick What's new\nclick Board\n"
                                   "rightclick Oak Cottage\nclick Remove from Projects\nrightclick a\n"
                                   "click Remove from Recents\n") +
                       "'",
                   out),
              0)
        << morvo::readFile(out);
    EXPECT_EQ(morvo::readFile(out), "onResume\nonWhatsNew\nonWhatsNew\nonNewBoard\nonForgetProject Oak Cottage\n");
    EXPECT_TRUE(first(layout, "a").is_null());
    EXPECT_FALSE(first(layout, "b").is_null());
    // The five workspace cards in their order.
    std::vector<double> xs;
    for (const char* title : {"Part", "Architecture", "Electrical", "Board", "First part"}) {
        auto card = first(layout, title);
        ASSERT_FALSE(card.is_null()) << title;
        xs.push_back(at(card, 1) * 10000 + at(card, 0));
    }
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

TEST(StartScenes, TheProjectSheetListsItsDocumentsInManifestOrder) {
    Folder f("morvo_start_demo_");
    fs::path folder = f.dir / "Oak Cottage";
    fs::create_directories(folder);
    morvo::writeFileAtomically(folder / "Project.morvoproject",
                               R"({"version":1,"name":"Oak Cottage","documents":[)"
                               R"({"name":"Ground Floor","file":"Ground Floor.morvodoc","kind":"plan"},)"
                               R"({"name":"Hinge","file":"Hinge.morvodoc","kind":"part"}]})");
    morvo::writeFileAtomically(folder / "Ground Floor.morvodoc", "{}");
    morvo::writeFileAtomically(folder / "Hinge.morvodoc", "{}");
    std::string layout = f.file("l.json"), out = f.file("out.txt");
    ASSERT_EQ(demo("project-sheet --trace --folder '" + folder.string() + "' --layout '" + layout + "' --events '" +
                       f.file("e", "click Ground Floor\n") + "'",
                   out),
              0)
        << morvo::readFile(out);
    EXPECT_EQ(morvo::readFile(out), "onOpen " + (folder / "Ground Floor.morvodoc").string() + "\n");
    auto plan = first(layout, "square.split.bottomrightquarter"), cube = first(layout, "cube");
    ASSERT_FALSE(plan.is_null());
    ASSERT_FALSE(cube.is_null());
    EXPECT_LT(at(plan, 1), at(cube, 1));
    EXPECT_EQ(first(layout, "Hinge")["help"], (folder / "Hinge.morvodoc").string());
}
