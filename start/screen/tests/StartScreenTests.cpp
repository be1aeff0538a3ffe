#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kernel/MKKernel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/testing/UiDriver.h"
#include "start/screen/StartScreen.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;
using ui::UiDriver;
using ui::View;
using Kind = StartScreen::SampleKind;

constexpr double kStart = 1'800'000'000;

// The labels of `key`'s view and everything inside it, in drawing order.
std::vector<std::string> labelsIn(UiDriver& d, const std::string& key) {
    std::vector<std::string> out;
    std::function<void(const ui::Node&)> walk = [&](const ui::Node& n) {
        if (!n.accessibilityLabel.empty()) out.push_back(n.accessibilityLabel);
        for (const auto& c : n.children) walk(*c);
    };
    if (ui::Node* n = d.find(key)) walk(*n);
    return out;
}

struct StartScreenTest : ::testing::Test {
    test::ScratchFolder scratch;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::shared_ptr<RecentDocuments> recents = std::make_shared<RecentDocuments>(*defaults);
    std::vector<std::string> calls;
    std::vector<fs::path> revealed;

    StartScreen screen() {
        StartScreen s;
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
        s.onOpenProject = [this](const RecentProjects::Entry& e) { calls.push_back("onOpenProject " + e.name); };
        s.onForgetProject = [this](const RecentProjects::Entry& e) { calls.push_back("onForgetProject " + e.name); };
        s.onOpenRecent = [this](const RecentDocuments::Entry& e) { calls.push_back("onOpenRecent " + e.name); };
        s.onSample = [this](Kind k) { calls.push_back("onSample " + std::string(StartScreen::rawValue(k))); };
        s.onOpenDraft = [this](const Drafts::Draft& d) { calls.push_back("onOpenDraft " + d.name); };
        s.onDiscardDraft = [this](const Drafts::Draft& d) { calls.push_back("onDiscardDraft " + d.name); };
        return s;
    }
    std::unique_ptr<UiDriver> drive(StartScreen s, ui::Size size = {1440, 900}) {
        return std::make_unique<UiDriver>(
            [this, s] {
                return s.view()
                    .environment(revealFileKey, RevealFile([this](const fs::path& p) { revealed.push_back(p); }))
                    .environment(versionTextKey, std::optional<std::string>("1.4.2"));
            },
            size, kStart);
    }
    void note(const std::string& name) {
        const fs::path path = scratch / name;
        writeFileAtomically(path, "{}");
        recents->noteOpened(path);
    }
};

TEST(SampleKind, RawTextsTitlesAndOrder) {
    const std::vector<std::tuple<Kind, const char*, const char*, const char*>> rows = {
        {Kind::plate, "plate", "Plate with Holes", "Sketch, holes, extrude"},
        {Kind::bracket, "bracket", "Bracket", "Join and cut across three sketches"},
        {Kind::slot, "slot", "Rounded Slot", "Arcs in a closed profile"},
        {Kind::roundedPlate, "roundedPlate", "Rounded Plate", "Sketch fillets and construction geometry"},
        {Kind::faceBoss, "faceBoss", "Boss on a Face", "A sketch anchored to a model face"},
        {Kind::pulley, "pulley", "Revolved Pulley", "A revolved profile"},
    };
    ASSERT_EQ(StartScreen::allSampleKinds().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto [kind, raw, title, detail] = rows[i];
        EXPECT_EQ(StartScreen::allSampleKinds()[i], kind);
        EXPECT_EQ(StartScreen::rawValue(kind), raw);
        EXPECT_EQ(StartScreen::sampleKindFromRaw(raw), kind);
        EXPECT_EQ(StartScreen::cardTitle(kind), title);
        EXPECT_EQ(StartScreen::cardDetail(kind), detail);
    }
    for (const char* other : {"Plate", "rounded_plate", "", "pulley ", "roundedplate"})
        EXPECT_FALSE(StartScreen::sampleKindFromRaw(other)) << other;
}

TEST_F(StartScreenTest, SectionsFollowTheRecordAndTheHeaderKeepsItsSpacing) {
    auto bare = drive(screen());
    const auto labels = labelsIn(*bare, "start.column");
    auto has = [&](const std::string& l) { return std::find(labels.begin(), labels.end(), l) != labels.end(); };
    EXPECT_TRUE(has("START"));
    EXPECT_TRUE(has("EXAMPLES"));
    EXPECT_FALSE(has("DRAFTS"));
    EXPECT_FALSE(has("PROJECTS"));
    EXPECT_FALSE(has("RECENT"));
    EXPECT_TRUE(has("OpenCascade " + MKKernel::occtVersion() + " · millimetres"));
    EXPECT_EQ(bare->frameOf("START")->y - bare->frameOf("start.header")->maxY(), 30);
    // Five workspace cards, then the six examples.
    for (const char* title : {"Part", "Architecture", "Electrical", "Board", "First part", "Plate with Holes",
                              "Bracket", "Rounded Slot", "Rounded Plate", "Boss on a Face", "Revolved Pulley"})
        EXPECT_TRUE(bare->find(title)) << title;

    auto s = screen();
    s.drafts = {{scratch / "Untitled.morvodoc", "d1", "Untitled", std::chrono::sys_seconds{std::chrono::seconds{
                                                                    static_cast<long long>(kStart) - 86400}},
                 std::string("/old/Plate.morvo")}};
    auto drafted = drive(s);
    EXPECT_EQ(drafted->frameOf("DRAFTS")->y - drafted->frameOf("start.header")->maxY(), 14);
    EXPECT_LT(drafted->frameOf("DRAFTS")->y, drafted->frameOf("START")->y);
    EXPECT_TRUE(drafted->find("Untitled (0.7 file)"));
    EXPECT_TRUE(drafted->find("Draft, saved yesterday — kept until you name it or discard it"));
    // No picture in the draft: the clock symbol stands in.
    EXPECT_TRUE(drafted->find("doc.badge.clock"));
    ASSERT_TRUE(drafted->click("Discard"));
    ASSERT_TRUE(drafted->click("Open"));
    EXPECT_EQ(calls, (std::vector<std::string>{"onDiscardDraft Untitled", "onOpenDraft Untitled"}));
}

TEST_F(StartScreenTest, ADraftShowsItsPictureWhenOneReadsElseTheClock) {
    const fs::path package = scratch / "d1.morvodoc";
    fs::create_directories(package);
    auto s = screen();
    s.drafts = {{package, "d1", "Untitled", {}, std::nullopt}};
    writeFileAtomically(package / "thumbnail.png", "not a picture");
    auto broken = drive(s);
    EXPECT_TRUE(broken->find("doc.badge.clock"));
    EXPECT_TRUE(broken->find("Untitled"));
    EXPECT_FALSE(broken->find("Untitled (0.7 file)"));
    auto picture = gfx::Image::make(112, 80, 2);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->writePng((package / "thumbnail.png").string()));
    auto shown = drive(s);
    EXPECT_TRUE(shown->find("draft.picture"));
    EXPECT_FALSE(shown->find("doc.badge.clock"));
}

TEST_F(StartScreenTest, UpgradeLinkOnlyForAnOlderFlatFileAndAGivenAction) {
    struct Case {
        std::vector<std::string> files;
        bool action;
        bool link;
    };
    const std::vector<Case> cases = {
        {{"a.morvodoc", "b.MORVO"}, true, false},
        {{"a.morvodoc", "c.morvo"}, true, true},
        {{"c.morvo"}, false, false},
    };
    for (const auto& c : cases) {
        defaults = makeMemoryUserDefaults();
        recents = std::make_shared<RecentDocuments>(*defaults);
        for (const auto& f : c.files) note(f);
        auto s = screen();
        if (c.action) s.onUpgradeRecents = [this] { calls.push_back("onUpgradeRecents"); };
        auto d = drive(s);
        EXPECT_TRUE(d->find("RECENT"));
        EXPECT_EQ(bool(d->find("Upgrade old files to packages…")), c.link) << c.files.back();
        if (c.link) {
            EXPECT_EQ(d->find("Upgrade old files to packages…")->help,
                      "Writes a .morvodoc beside each older .morvo in a folder you choose; the originals are left as "
                      "they are");
            calls.clear();
            d->click("Upgrade old files to packages…");
            EXPECT_EQ(calls, std::vector<std::string>{"onUpgradeRecents"});
        }
    }
}

TEST_F(StartScreenTest, HeaderActionsVersionAndResume) {
    auto d = drive(screen());
    auto actions = labelsIn(*d, "start.actions");
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front(), "Open…");
    EXPECT_EQ(d->find("New Project")->help, "A folder that holds the documents of one job");
    EXPECT_TRUE(d->find("1.4.2"));
    EXPECT_EQ(d->find("1.4.2")->help, "What's new in this version");
    d->click("1.4.2");
    d->click("What's new");
    for (const char* action : {"Open…", "New Project", "New Plan", "New Part"}) d->click(action);
    EXPECT_EQ(calls, (std::vector<std::string>{"onWhatsNew", "onWhatsNew", "onOpen", "onNewProject", "onNewPlan",
                                               "onNewPart"}));

    auto s = screen();
    s.onResume = [this] { calls.push_back("onResume"); };
    s.resumeTitle = "Bracket";
    auto resumed = drive(s);
    EXPECT_EQ(labelsIn(*resumed, "start.actions").front(), "Continue Bracket");
    EXPECT_LT(resumed->frameOf("Continue Bracket")->width, 200);
    calls.clear();
    resumed->click("Continue Bracket");
    EXPECT_EQ(calls, std::vector<std::string>{"onResume"});

    // A long title keeps the button within its label's limit.
    s.resumeTitle = std::string(200, 'W') + " end";
    auto long_ = drive(s);
    EXPECT_LE(long_->frameOf("Continue " + s.resumeTitle)->width, 240 + 2 * 16 + 0.5);

    // A version text that does not parse shows 0.0.0.
    UiDriver banana([s] { return s.view().environment(versionTextKey, std::optional<std::string>("banana")); },
                    {1440, 900}, kStart);
    EXPECT_TRUE(banana.find("0.0.0"));
}

TEST_F(StartScreenTest, WorkspaceCardsChipsBadgeAndActions) {
    auto s = screen();
    s.guideIsNew = true;
    auto d = drive(s);
    auto part = labelsIn(*d, "Part");
    EXPECT_EQ(std::vector<std::string>(part.begin() + 1, part.end()),
              (std::vector<std::string>{"Sketch", "Model", "Drawing", "Manufacture", "Print"}))
        << ::testing::PrintToString(part);
    // The badge stands at the top trailing corner of the guide's card.
    ui::Rect card = *d->frameOf("First part");
    ui::Rect badge = *d->frameOf("START HERE");
    EXPECT_NEAR(badge.maxX(), card.maxX() - 24, 0.5);
    EXPECT_NEAR(badge.y, card.y + 24, 0.5);
    // A click on the empty lower right of a card is a click on the card.
    ui::Rect board = *d->frameOf("Board");
    d->clickAt({board.maxX() - 10, board.maxY() - 10});
    d->click("First part");
    EXPECT_EQ(calls, (std::vector<std::string>{"onNewBoard", "onGuide"}));

    auto plain = drive(screen());
    EXPECT_FALSE(plain->find("START HERE"));
}

TEST_F(StartScreenTest, RecentCardsOpenRevealAndLeaveTheListThroughItsEntries) {
    note("a.morvodoc");
    note("b.morvodoc");
    auto d = drive(screen());
    ASSERT_TRUE(d->find("a"));
    d->click("a");
    EXPECT_EQ(calls, std::vector<std::string>{"onOpenRecent a"});
    ASSERT_TRUE(d->rightClick("a"));
    ASSERT_TRUE(d->click("Show in File Manager"));
    d->advance(0.1);
    EXPECT_EQ(revealed, std::vector<fs::path>{scratch / "a.morvodoc"});
    ASSERT_TRUE(d->rightClick("a"));
    ASSERT_TRUE(d->click("Remove from Recents"));
    d->advance(0.1);
    EXPECT_FALSE(d->find("a"));
    EXPECT_TRUE(d->find("b"));
    EXPECT_EQ(calls.size(), 1u);

    RecentDocuments::Entry entry;
    entry.openedAt = RecentDate{std::chrono::seconds{static_cast<long long>(kStart) - 3 * 86400}};
    const std::chrono::sys_seconds now{std::chrono::seconds{static_cast<long long>(kStart)}};
    EXPECT_EQ(StartScreen::recentDetail(entry, now), "3 days ago");
    entry.needsPermission = true;
    EXPECT_EQ(StartScreen::recentDetail(entry, now), "3 days ago · click to open — it will ask");
}

TEST_F(StartScreenTest, ProjectCardsOpenForgetRevealAndWarnOfMissingFiles) {
    auto s = screen();
    s.projects = {{"/p/oak", "Oak Cottage", "/p/oak", "Empty project", {}},
                  {"/p/mill", "Mill", "/p/mill", "3 documents · 1 missing", {}}};
    auto d = drive(s);
    ASSERT_TRUE(d->find("PROJECTS"));
    EXPECT_EQ(d->find("Oak Cottage")->help, "/p/oak\nDrop a part here to put it in the project");
    auto inkOf = [&](const std::string& summary) { return *ui::drawnInkOf(*d->find(summary)); };
    EXPECT_EQ(inkOf("3 documents · 1 missing"), MorvoTheme::hueInk(MorvoTheme::Hue::orange, MorvoTheme::Appearance::dark));
    EXPECT_NE(inkOf("Empty project"), inkOf("3 documents · 1 missing"));
    d->click("Mill");
    ASSERT_TRUE(d->rightClick("Oak Cottage"));
    ASSERT_TRUE(d->click("Show in File Manager"));
    d->advance(0.1);
    ASSERT_TRUE(d->rightClick("Oak Cottage"));
    ASSERT_TRUE(d->click("Remove from Projects"));
    d->advance(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"onOpenProject Mill", "onForgetProject Oak Cottage"}));
    EXPECT_EQ(revealed, std::vector<fs::path>{"/p/oak"});
}

TEST_F(StartScreenTest, TheProofRunLaysThePageOutUnscrolledAndLightShowsTheLightPage) {
    auto s = screen();
    s.projects = {{"/p/oak", "Oak Cottage", "/p/oak", "Empty project", {}}};
    EXPECT_TRUE(drive(s)->findKind("ScrollView"));
    ui::RunFlags proof;
    proof.uiProof = true;
    ui::RunFlags::setCurrent(proof);
    {
        UiDriver d([s] { return s.view().fixedSize(false, true); }, {1440, 660}, kStart);
        EXPECT_FALSE(d.findKind("ScrollView"));
        double height = d.frameOf("start.column")->height;
        EXPECT_GT(height, 660);
        EXPECT_LT(height, 6000);
    }
    ui::RunFlags::setCurrent(ui::RunFlags{});

    EXPECT_FALSE(drive(s)->find("light.railFrame"));
    s.appearance = MorvoTheme::Appearance::light;
    auto light = drive(s);
    EXPECT_TRUE(light->find("light.railFrame"));
    EXPECT_TRUE(light->find("Start something"));
}

}  // namespace
}  // namespace morvo
