#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/MKKernel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "start/screen/LightStart.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;
using ui::UiDriver;

constexpr double kStart = 1'800'000'000;

// Where a view is drawn now, mid-animation included.
double drawnX(UiDriver& d, const std::string& id) {
    for (const auto& e : d.layout())
        if (e["id"] == id) return e["frame"][0].get<double>();
    return -1;
}

TEST(LightStartLayout, ThresholdsFollowTheWidth) {
    // width, icon rail, side column, card columns
    const std::vector<std::tuple<double, bool, bool, int>> rows = {
        {800, true, false, 2},     {871, true, false, 2},     {872, true, false, 4},    {1099, true, false, 4},
        {1100, false, false, 4},   {1239, false, false, 4},   {1240, false, true, 2},   {1347, false, true, 2},
        {1348, false, true, 4},    {1600, false, true, 4},
    };
    for (auto [width, icon, side, columns] : rows) {
        auto layout = LightStart::layoutFor(width);
        EXPECT_EQ(layout.iconRail, icon) << width;
        EXPECT_EQ(layout.sideColumn, side) << width;
        EXPECT_EQ(layout.cardColumns, columns) << width;
        EXPECT_EQ(layout.railWidth(), icon ? 72 : 248) << width;
    }
}

struct LightStartTest : ::testing::Test {
    test::ScratchFolder scratch;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::shared_ptr<RecentDocuments> recents = std::make_shared<RecentDocuments>(*defaults);
    std::vector<std::string> calls;
    std::optional<std::string> version = std::string("1.4.2");

    StartScreen screen() {
        StartScreen s;
        s.appearance = MorvoTheme::Appearance::light;
        s.recents = recents;
        auto log = [this](std::string line) { return [this, line] { calls.push_back(line); }; };
        s.onNewProject = log("onNewProject");
        s.onNewPart = log("onNewPart");
        s.onNewPlan = log("onNewPlan");
        s.onNewElectrical = log("onNewElectrical");
        s.onNewBoard = log("onNewBoard");
        s.onOpen = log("onOpen");
        s.onWhatsNew = log("onWhatsNew");
        s.onGuide = log("onGuide");
        s.onGuides = log("onGuides");
        s.onOpenRecent = [this](const RecentDocuments::Entry& e) { calls.push_back("onOpenRecent " + e.name); };
        s.onOpenDraft = [this](const Drafts::Draft& d) { calls.push_back("onOpenDraft " + d.name); };
        s.onDiscardDraft = [this](const Drafts::Draft& d) { calls.push_back("onDiscardDraft " + d.name); };
        return s;
    }
    std::unique_ptr<UiDriver> drive(StartScreen s, double width = 1440) {
        auto v = version;
        auto d = std::make_unique<UiDriver>([s, v] { return s.view().environment(versionTextKey, v); },
                                            ui::Size{width, 900}, kStart);
        // The page learns its width from the first layout and shows it on the
        // next; the arm keeps moving, so nothing ever settles.
        d->advance(0.05);
        return d;
    }
    void note(const std::string& name) {
        const fs::path path = scratch / name;
        writeFileAtomically(path, "{}");
        recents->noteOpened(path);
    }
    // The distinct left edges of the workspace cards: one per grid column.
    static size_t cardColumns(UiDriver& d) {
        std::set<double> xs;
        for (const char* t : {"light.card.Part", "light.card.Floor plan", "light.card.Electrical",
                              "light.card.Circuit board"})
            xs.insert(d.frameOf(t)->x);
        return xs.size();
    }
};

TEST_F(LightStartTest, NarrowPageHasTheIconRailAndTheInlineRow) {
    auto d = drive(screen(), 1000);
    EXPECT_EQ(d->frameOf("light.railFrame")->width, 72);
    EXPECT_FALSE(d->find("light.side"));
    EXPECT_EQ(cardColumns(*d), 4u);
    ASSERT_TRUE(d->find("light.inline"));
    EXPECT_TRUE(d->find("Read the release notes"));
    EXPECT_TRUE(d->find("Your first part"));
    // The inline row ends the main column, below the examples.
    EXPECT_GT(d->frameOf("light.inline")->y, d->frameOf("light.examples")->maxY());
    // The icon rail leaves out the wordmark, the projects and the credits.
    EXPECT_FALSE(d->find("Morvo"));
    EXPECT_FALSE(d->find(StartScreen::creditsText()));
    EXPECT_EQ(d->find("light.newPart") ? d->frameOf("light.newPart")->width : 0, 38);
}

TEST_F(LightStartTest, WideningBringsTheSideColumnInAnimated) {
    auto d = drive(screen(), 1200);
    EXPECT_EQ(d->frameOf("light.railFrame")->width, 248);
    EXPECT_EQ(cardColumns(*d), 4u);
    EXPECT_TRUE(d->find(StartScreen::creditsText()));
    ASSERT_TRUE(d->run("resize 1300 900", nullptr));
    d->advance(0.11);
    ASSERT_TRUE(d->find("light.side"));
    const double midway = drawnX(*d, "light.side");
    d->advance(0.5);
    const double end = drawnX(*d, "light.side");
    EXPECT_EQ(end, 1300 - 300);
    EXPECT_GT(midway, end);
    EXPECT_LT(midway, 1300);
    EXPECT_FALSE(d->find("light.inline"));
    EXPECT_EQ(cardColumns(*d), 2u);
}

TEST_F(LightStartTest, FirstRailRowIsHomeOrContinue) {
    auto home = drive(screen());
    ASSERT_TRUE(home->find("Home"));
    ASSERT_TRUE(home->click("Home"));
    EXPECT_TRUE(calls.empty());

    auto s = screen();
    s.onResume = [this] { calls.push_back("onResume"); };
    s.resumeTitle = "Bracket";
    auto resume = drive(s);
    EXPECT_FALSE(resume->find("Home"));
    ASSERT_TRUE(resume->click("Continue Bracket"));
    ASSERT_TRUE(resume->click("Open…"));
    ASSERT_TRUE(resume->click("New project"));
    ASSERT_TRUE(resume->click("What's new"));
    EXPECT_EQ(calls, (std::vector<std::string>{"onResume", "onOpen", "onNewProject", "onWhatsNew"}));
}

TEST_F(LightStartTest, VersionLineAndEyebrowFallBackToZero) {
    auto good = drive(screen());
    EXPECT_TRUE(good->find("1.4.2 · Beta"));
    EXPECT_TRUE(good->find("WHAT’S NEW · 1.4.2"));
    EXPECT_EQ(good->find("light.version") ? good->find("light.version")->help : "", "What's new in this version");
    version = "banana";
    auto bad = drive(screen());
    EXPECT_TRUE(bad->find("0.0.0 · Beta"));
    EXPECT_TRUE(bad->find("WHAT’S NEW · 0.0.0"));
    EXPECT_TRUE(bad->find("OpenCascade " + MKKernel::occtVersion() + " · millimetres"));
}

TEST_F(LightStartTest, LearningCardBadgeAndItsWholeGuideRow) {
    auto plain = drive(screen());
    EXPECT_FALSE(plain->find("START HERE"));
    EXPECT_TRUE(plain->find("LEARN"));
    // The blank right-hand part of the first-guide row still opens the guide.
    auto row = *plain->frameOf("light.firstGuide");
    ASSERT_TRUE(plain->clickAt({row.maxX() - 4, row.y + row.height / 2}));
    ASSERT_TRUE(plain->click("All guides & tutorials"));
    ASSERT_TRUE(plain->click("Read the release notes"));
    EXPECT_EQ(calls, (std::vector<std::string>{"onGuide", "onGuides", "onWhatsNew"}));

    auto s = screen();
    s.guideIsNew = true;
    EXPECT_TRUE(drive(s)->find("START HERE"));
}

TEST_F(LightStartTest, WorkspaceCardsReactOverTheirWholeRectangle) {
    auto d = drive(screen());
    const std::vector<std::pair<const char*, const char*>> cards = {{"light.card.Part", "onNewPart"},
                                                                    {"light.card.Floor plan", "onNewPlan"},
                                                                    {"light.card.Electrical", "onNewElectrical"},
                                                                    {"light.card.Circuit board", "onNewBoard"}};
    std::vector<std::string> want;
    for (auto [key, action] : cards) {
        auto frame = *d->frameOf(key);
        EXPECT_GE(frame.height, 150) << key;
        ASSERT_TRUE(d->clickAt({frame.maxX() - 6, frame.maxY() - 6})) << key;
        want.push_back(action);
    }
    EXPECT_EQ(calls, want);
}

TEST_F(LightStartTest, RecentsDraftsAndTheUpgradeButton) {
    auto s = screen();
    s.onUpgradeRecents = [this] { calls.push_back("onUpgradeRecents"); };
    note("Bracket.morvodoc");
    auto packagesOnly = drive(s);
    EXPECT_TRUE(packagesOnly->find("Recent"));
    EXPECT_FALSE(packagesOnly->find("Upgrade old files to packages…"));

    note("OLD.MORVO");
    EXPECT_FALSE(drive(s)->find("Upgrade old files to packages…"));
    note("Plate.morvo");
    auto withOld = drive(s);
    ASSERT_TRUE(withOld->click("Upgrade old files to packages…"));
    EXPECT_TRUE(withOld->find("light.recents"));

    s.drafts = {{scratch / "Untitled.morvodoc", "d1", "Untitled",
                 std::chrono::sys_seconds{std::chrono::seconds{static_cast<long long>(kStart) - 86400}},
                 std::string("/old/Plate.morvo")}};
    auto drafted = drive(s);
    EXPECT_TRUE(drafted->find("Untitled (0.7 file)"));
    EXPECT_TRUE(drafted->find("Draft, saved yesterday — kept until you name it or discard it"));
    ASSERT_TRUE(drafted->click("Discard"));
    ASSERT_TRUE(drafted->click("Open"));
    EXPECT_EQ(calls, (std::vector<std::string>{"onUpgradeRecents", "onDiscardDraft Untitled", "onOpenDraft Untitled"}));

    // Without recents or drafts their sections go.
    const auto noted = recents->entries.get();
    for (const auto& e : noted) recents->forget(e);
    auto bare = drive(screen());
    EXPECT_FALSE(bare->find("light.recents"));
    EXPECT_FALSE(bare->find("light.drafts"));
    EXPECT_TRUE(bare->find("light.examples"));
}

TEST(LightStartText, RecentDetailIsNamedAndWarnsOfPermission) {
    RecentDocuments::Entry entry;
    const std::chrono::sys_seconds now{std::chrono::seconds{static_cast<long long>(kStart)}};
    entry.openedAt = now - std::chrono::hours(24);
    EXPECT_EQ(LightStart::recentDetail(entry, now), "yesterday");
    entry.needsPermission = true;
    EXPECT_EQ(LightStart::recentDetail(entry, now), "yesterday · it will ask");
}

}  // namespace
}  // namespace morvo
