#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonModelGroups.h"

using namespace morvo;
using Mode = Document::Mode;

namespace {

struct Groups {
    explicit Groups(std::shared_ptr<Document> document = test::syncDocument(),
                    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light)
        : doc(std::move(document)), ribbon(doc, [this](const std::string& t) { toasts.push_back(t); }, appearance,
                                           nullptr, defaults.get()) {}
    std::vector<std::string> toasts;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::shared_ptr<Document> doc;
    Ribbon ribbon;
};

// A document whose selection distance is the stand-in's gap.
std::shared_ptr<Document> gapDocument(std::shared_ptr<std::optional<double>> gap) {
    DocumentServices services;
    services.part.selectionDistance = [gap](Document&) { return *gap; };
    auto doc = Document::make(nullptr, std::move(services));
    doc->rebuildState.rebuildsSynchronously.set(true);
    return doc;
}

// The installed Set Distance panel for the length of a test.
struct DrivePanel {
    DrivePanel() {
        installRibbonSheet(RibbonFlag::showingDrive,
                           [](Ribbon& r, ui::Binding<bool> shown) { return setDistancePanel(r, shown); });
    }
    ~DrivePanel() { installRibbonSheet(RibbonFlag::showingDrive, nullptr); }
};

// A section view over a part spanning z 0…40 (x and y 0…10), counting its redraws.
struct SectionStandIn {
    int refreshes = 0;
    SectionStandIn() {
        installSectionViews({[](Document& d) {
                                 return d.view.sectionAxis.get() == SectionAxis::z ? std::make_pair(0.0, 40.0)
                                                                                   : std::make_pair(0.0, 10.0);
                             },
                             [this](Document&) { ++refreshes; }});
    }
    ~SectionStandIn() { installSectionViews({}); }
};

const ui::MenuItem& entry(const ui::Menu& menu, const std::string& title) {
    for (const auto& item : menu)
        if (item.title == title) return item;
    static ui::MenuItem none;
    ADD_FAILURE() << "no entry " << title;
    return none;
}

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.kind == ui::MenuItem::Kind::separator ? "—" : item.title);
    return out;
}

}  // namespace

TEST(RibbonSectionGroup, APlaneCutsThroughTheMiddleOfItsRange) {
    SectionStandIn section;
    Groups g(test::blockDocument(40));
    Document& doc = *g.doc;
    ASSERT_TRUE(sectionMenuEnabled(doc));
    using V = std::vector<std::string>;
    EXPECT_EQ(titles(sectionMenu(g.ribbon)), (V{"No Section", "—", "YZ (cut along X)", "XZ (cut along Y)", "XY (cut along Z)"}));

    ui::runMenuAction(entry(sectionMenu(g.ribbon), "XY (cut along Z)"));
    EXPECT_EQ(doc.view.sectionAxis.get(), SectionAxis::z);
    EXPECT_DOUBLE_EQ(doc.view.sectionOffset.get(), 20);
    EXPECT_EQ(sectionSliderRange(doc), std::make_pair(0.0, 40.0));
    EXPECT_EQ(section.refreshes, 2);
    // Sliding moves it; picking the same plane brings it back to the middle.
    setSectionOffset(doc, 35);
    EXPECT_DOUBLE_EQ(doc.view.sectionOffset.get(), 35);
    ui::runMenuAction(entry(sectionMenu(g.ribbon), "XY (cut along Z)"));
    EXPECT_DOUBLE_EQ(doc.view.sectionOffset.get(), 20);

    // Flip Side only while a section is on; twice leaves the side as it was.
    EXPECT_EQ(titles(sectionMenu(g.ribbon)).back(), "Flip Side");
    ui::runMenuAction(entry(sectionMenu(g.ribbon), "Flip Side"));
    EXPECT_TRUE(doc.view.sectionFlipped.get());
    ui::runMenuAction(entry(sectionMenu(g.ribbon), "Flip Side"));
    EXPECT_FALSE(doc.view.sectionFlipped.get());

    ui::runMenuAction(entry(sectionMenu(g.ribbon), "No Section"));
    EXPECT_FALSE(doc.view.sectionAxis->has_value());
    EXPECT_NE(titles(sectionMenu(g.ribbon)).back(), "Flip Side");
    // With none on, No Section still redraws.
    const int before = section.refreshes;
    ui::runMenuAction(entry(sectionMenu(g.ribbon), "No Section"));
    EXPECT_EQ(section.refreshes, before + 1);
}

TEST(RibbonSectionGroup, TheMenuWaitsForAShapeAndTheSectionView) {
    Groups g(test::blockDocument(5));
    EXPECT_FALSE(sectionMenuEnabled(*g.doc));
    EXPECT_EQ(sectionSliderRange(*g.doc), std::make_pair(-1.0, 1.0));
    EXPECT_EQ(sectionViewsMissing(), "Section views are not available in this build yet");
    SectionStandIn section;
    EXPECT_TRUE(sectionMenuEnabled(*g.doc));
    Groups empty;
    EXPECT_FALSE(sectionMenuEnabled(*empty.doc));
}

TEST(RibbonSectionGroup, TheSliderShowsOnlyWhileASectionIsOn) {
    SectionStandIn section;
    Groups g(test::blockDocument(40));
    ui::UiDriver driver([&g] { return sectionGroup(g.ribbon); }, ui::Size{400, 80});
    driver.window().update();
    EXPECT_FALSE(driver.find("Section offset"));
    ui::runMenuAction(entry(sectionMenu(g.ribbon), "XY (cut along Z)"));
    driver.window().update();
    ASSERT_TRUE(driver.find("Section offset"));
    EXPECT_DOUBLE_EQ(driver.find("Section offset")->frame.size().width, 120);
}

TEST(RibbonMeasureGroup, TheTogglesToastByAppearance) {
    Groups dark(test::syncDocument(), MorvoTheme::Appearance::dark);
    measureAction(dark.ribbon);
    EXPECT_TRUE(dark.doc->view.showsFaceDimensions.get());
    measureAction(dark.ribbon);
    EXPECT_FALSE(dark.doc->view.showsFaceDimensions.get());
    EXPECT_EQ(dark.toasts, (std::vector<std::string>{
                               "Measure on — the part's size; click faces and edges for theirs · I toggles",
                               "Measure off"}));

    // The light appearance leaves it to the measure card where one is installed.
    installMeasureCard([](Ribbon&) { return ui::Text("card"); });
    Groups light;
    measureAction(light.ribbon);
    installMeasureCard(nullptr);
    EXPECT_TRUE(light.doc->view.showsFaceDimensions.get());
    EXPECT_TRUE(light.toasts.empty());
    // Without a card the light appearance reports as the dark one does.
    measureAction(light.ribbon);
    EXPECT_EQ(light.toasts, std::vector<std::string>{"Measure off"});

    Groups empty;
    printCheckAction(empty.ribbon);
    EXPECT_TRUE(empty.doc->printing.showsPrintCheck.get());
    printCheckAction(empty.ribbon);
    EXPECT_FALSE(empty.doc->printing.showsPrintCheck.get());
    EXPECT_EQ(empty.toasts,
              (std::vector<std::string>{"Print check on — build a part to check", "Print check off"}));
}

TEST(RibbonMeasureGroup, PrintRunSwitchesOnlyWhenThePrintTabIsOffered) {
    Groups empty;
    printRunAction(empty.ribbon);
    EXPECT_EQ(empty.doc->mode(), Mode::modeling);
    Groups block(test::blockDocument(5));
    printRunAction(block.ribbon);
    EXPECT_EQ(block.doc->mode(), Mode::printing);
}

TEST(RibbonMeasureGroup, EnablementOfSetDistancePinAndClear) {
    auto gap = std::make_shared<std::optional<double>>();
    Groups g(gapDocument(gap));
    MeasureEnablement e = measureEnablement(*g.doc);
    EXPECT_FALSE(e.setDistance || e.pin || e.clear || e.printRun || e.strength);
    *gap = 12.0;
    EXPECT_TRUE(measureEnablement(*g.doc).setDistance);

    Groups block(test::blockDocument(5));
    Document& doc = *block.doc;
    e = measureEnablement(doc);
    EXPECT_TRUE(e.printRun && e.strength);
    pinAction(block.ribbon);
    EXPECT_EQ(block.toasts.back(), "Select a face or edge to measure");
    for (const std::string& name : doc.shape()->faceNamesById())
        if (!name.empty() && doc.shape()->planeForFaceNamed(name)) {
            doc.selection.selectedFaceNames.set({name});
            break;
        }
    ASSERT_TRUE(measureEnablement(doc).pin);
    pinAction(block.ribbon);
    EXPECT_EQ(block.toasts.back(), "Measurement pinned — it stays until cleared");
    EXPECT_TRUE(measureEnablement(doc).clear);
    doc.clearPinnedMeasurements();
    EXPECT_FALSE(measureEnablement(doc).clear);
}

TEST(RibbonSetDistance, TheReadoutReadsLengthsWithUnitMarks) {
    struct Case {
        const char* text;
        const char* readout;
    };
    for (const Case c : {Case{"", ""}, Case{"1 in", "= 25.4 mm"}, Case{"1/2", "= 12.7 mm"}, Case{"12.5", "= 12.5 mm"},
                         Case{"abc", kCannotReadLength}, Case{"0", "= 0 mm"}})
        EXPECT_EQ(drivingReadout(c.text), c.readout) << c.text;
}

TEST(RibbonSetDistance, TheButtonSeedsThePanelWithTheGap) {
    DrivePanel panel;
    auto gap = std::make_shared<std::optional<double>>();
    Groups g(gapDocument(gap));
    setDistanceAction(g.ribbon);
    EXPECT_EQ(g.toasts, std::vector<std::string>{"Select two faces first"});
    EXPECT_FALSE(g.ribbon.isShowing(RibbonFlag::showingDrive));
    for (auto [distance, text] : {std::pair{12.0, "12"}, std::pair{12.5, "12.5"}}) {
        *gap = distance;
        setDistanceAction(g.ribbon);
        EXPECT_EQ(g.ribbon.drivingText, text);
        EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingDrive));
    }
}

TEST(RibbonSetDistance, SetHandsTheLengthToTheDocumentAfterClosing) {
    DrivePanel panel;
    auto gap = std::make_shared<std::optional<double>>(12.0);
    Groups g(gapDocument(gap));
    // Unreadable: nothing reaches the document and the panel stays.
    g.ribbon.setShowing(RibbonFlag::showingDrive, true);
    g.ribbon.drivingText = "abc";
    applyDrivingText(g.ribbon);
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingDrive));
    EXPECT_TRUE(g.toasts.empty());
    // The document's refusals arrive as toasts once the panel has closed.
    for (auto [text, answer] : {std::pair{"0", "A distance has to be positive"},
                                std::pair{"12", "Already that distance"},
                                std::pair{"1/2", "Driving works between two faces"}}) {
        g.ribbon.setShowing(RibbonFlag::showingDrive, true);
        g.ribbon.drivingText = text;
        applyDrivingText(g.ribbon);
        EXPECT_FALSE(g.ribbon.isShowing(RibbonFlag::showingDrive)) << text;
        EXPECT_EQ(g.toasts.back(), answer);
    }
}

TEST(RibbonSetDistance, SetDrivesTheGapBetweenTwoFaces) {
    Groups g(test::blockDocument(10));
    Document& doc = *g.doc;
    // The two caps of the block, 10 apart.
    std::vector<std::string> caps;
    for (const std::string& name : doc.shape()->faceNamesById()) {
        auto plane = name.empty() ? std::nullopt : doc.shape()->planeForFaceNamed(name);
        if (plane && std::fabs(std::fabs(plane->plane().normalZ) - 1) < 1e-9) caps.push_back(name);
    }
    ASSERT_EQ(caps.size(), 2u);
    doc.selection.selectedFaceNames.set(caps);
    ASSERT_TRUE(measureEnablement(doc).setDistance);
    setDistanceAction(g.ribbon);
    EXPECT_EQ(g.ribbon.drivingText, "10");
    g.ribbon.drivingText = "1/2";
    applyDrivingText(g.ribbon);
    EXPECT_EQ(g.toasts.back(), "Set to 12.7 mm");
    doc.selection.selectedFaceNames.set(caps);
    ASSERT_TRUE(doc.selectionDistance());
    EXPECT_NEAR(*doc.selectionDistance(), 12.7, 1e-6);
}

TEST(RibbonSetDistance, ThePanelDisablesSetAndReturnWhileTheTextDoesNotRead) {
    DrivePanel panel;
    auto gap = std::make_shared<std::optional<double>>(12.0);
    Groups g(gapDocument(gap));
    g.ribbon.setShowing(RibbonFlag::showingDrive, true);
    ui::Binding<bool> presented = g.ribbon.flagBinding(RibbonFlag::showingDrive);
    g.ribbon.drivingText = "";
    ui::UiDriver driver([&g, presented] { return setDistancePanel(g.ribbon, presented); }, ui::Size{400, 300});
    driver.window().update();
    // Empty: no readout, Set disabled.
    EXPECT_FALSE(driver.find("Set Distance readout"));
    EXPECT_FALSE(driver.isEnabled("Set"));
    ASSERT_TRUE(driver.click("Set Distance text"));
    driver.type("abc");
    driver.window().update();
    EXPECT_EQ(g.ribbon.drivingText, "abc");
    EXPECT_TRUE(driver.find("Set Distance readout"));
    EXPECT_FALSE(driver.isEnabled("Set"));
    driver.press(ui::Key::returnKey);
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingDrive));
    EXPECT_TRUE(g.toasts.empty());
    // Readable: Set is enabled and Return applies it.
    for (int i = 0; i < 3; ++i) driver.press(ui::Key::backspace);
    driver.type("0");
    driver.window().update();
    EXPECT_EQ(g.ribbon.drivingText, "0");
    EXPECT_TRUE(driver.isEnabled("Set"));
    driver.press(ui::Key::returnKey);
    EXPECT_FALSE(g.ribbon.isShowing(RibbonFlag::showingDrive));
    EXPECT_EQ(g.toasts, std::vector<std::string>{"A distance has to be positive"});
    EXPECT_DOUBLE_EQ(driver.frameOf("Set Distance panel")->size().width, kSetDistancePanelWidth);
}
