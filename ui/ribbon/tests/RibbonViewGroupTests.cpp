#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/viewport/OrbitCamera.h"

using namespace morvo;

namespace {

struct Groups {
    explicit Groups(std::shared_ptr<Document> document = test::syncDocument()) : doc(std::move(document)) {}
    std::shared_ptr<Document> doc;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};

    void run(const ui::Menu& menu, const std::string& title) {
        for (const auto& item : menu)
            if (item.title == title) {
                ASSERT_TRUE(item.enabled) << title;
                ui::runMenuAction(item);
                return;
            }
        ADD_FAILURE() << "no entry " << title;
    }
    void setCamera(double distance) { doc->renderer().setCamera({{1, 2, 3}, distance, 0.5, 0.25}); }
};

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.kind == ui::MenuItem::Kind::separator ? "—" : item.title);
    return out;
}

bool enabled(const ui::Menu& menu, const std::string& title) {
    for (const auto& item : menu)
        if (item.title == title) return item.enabled;
    ADD_FAILURE() << "no entry " << title;
    return false;
}

}  // namespace

TEST(RibbonViewGroup, TheCameraMenuListsViewsSavedSlotsAndSaves) {
    Groups g;
    using V = std::vector<std::string>;
    EXPECT_EQ(titles(cameraMenu(g.ribbon)),
              (V{"Standard views", "Isometric", "Top", "Bottom", "Front", "Back", "Right", "Left", "Fit", "—",
                 "Saved views", "Recall 1", "Recall 2", "Recall 3", "—", "Save current as 1", "Save current as 2",
                 "Save current as 3"}));
    g.run(cameraMenu(g.ribbon), "Top");
    OrbitCamera top;
    top.showStandardView(StandardView::top);
    EXPECT_NEAR(g.doc->renderer().camera().elevation, top.elevation, 1e-6);
    EXPECT_NEAR(g.doc->renderer().camera().azimuth, top.azimuth, 1e-6);
}

TEST(RibbonViewGroup, SavingASlotTwiceKeepsOneBookmarkWithoutAnUndoStep) {
    Groups g;
    for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(enabled(cameraMenu(g.ribbon), "Recall " + std::to_string(slot)));
    g.setCamera(50);
    g.run(cameraMenu(g.ribbon), "Save current as 1");
    g.setCamera(60);
    g.run(cameraMenu(g.ribbon), "Save current as 2");
    g.setCamera(70);
    g.run(cameraMenu(g.ribbon), "Save current as 2");
    EXPECT_EQ(g.toasts.back(), "Camera saved to slot 2");
    const auto& bookmarks = g.doc->view.cameraBookmarks.get();
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0].slot, 1);
    EXPECT_DOUBLE_EQ(bookmarks[0].view.distance, 50);
    EXPECT_EQ(bookmarks[1].slot, 2);
    EXPECT_DOUBLE_EQ(bookmarks[1].view.distance, 70);
    EXPECT_TRUE(g.doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(g.doc->undoDepth(), 0u);
    EXPECT_FALSE(enabled(cameraMenu(g.ribbon), "Recall 3"));
    g.run(cameraMenu(g.ribbon), "Save current as 3");
    EXPECT_TRUE(enabled(cameraMenu(g.ribbon), "Recall 3"));

    g.setCamera(10);
    g.run(cameraMenu(g.ribbon), "Recall 2");
    EXPECT_DOUBLE_EQ(g.doc->renderer().camera().distance, 70);
    EXPECT_DOUBLE_EQ(g.doc->renderer().camera().azimuth, 0.5);
}

TEST(RibbonViewGroup, RecallingASlotEmptiedUnderTheMenuSaysSo) {
    Groups g;
    g.run(cameraMenu(g.ribbon), "Save current as 1");
    ui::Menu menu = cameraMenu(g.ribbon);
    g.doc->view.cameraBookmarks.set({});
    g.run(menu, "Recall 1");
    EXPECT_EQ(g.toasts.back(), "Nothing saved in slot 1 yet");
}

TEST(RibbonViewGroup, TheHistoryMenuListsTwelveNewestFirstAndGoesBack) {
    Groups g;
    EXPECT_EQ(titles(historyMenu(g.ribbon)), std::vector<std::string>{"Nothing to undo"});
    for (int i = 1; i <= 20; ++i) g.doc->setVariable("v" + std::to_string(i), i);
    ASSERT_EQ(g.doc->undoDepth(), 20u);
    const ui::Menu menu = historyMenu(g.ribbon);
    ASSERT_EQ(menu.size(), std::size_t(kHistoryMenuEntries));
    EXPECT_EQ(menu[0].title, g.doc->undoHistory()[0].label);
    // Entries may share a label, so they are chosen by position.
    ui::runMenuAction(menu[4]);
    EXPECT_EQ(g.doc->undoDepth(), 15u);
    EXPECT_EQ(g.toasts.back(), "Went back 5 steps");
    ui::runMenuAction(historyMenu(g.ribbon)[0]);
    EXPECT_EQ(g.toasts.back(), "Went back 1 step");
}

TEST(RibbonViewGroup, GoingBackReportsTheStepsActuallyUndone) {
    Groups g;
    for (int i = 1; i <= 3; ++i) g.doc->setVariable("v" + std::to_string(i), i);
    goBackInHistory(g.ribbon, 5);
    EXPECT_EQ(g.doc->undoDepth(), 0u);
    EXPECT_EQ(g.toasts.back(), "Went back 3 steps");
    goBackInHistory(g.ribbon, 2);
    EXPECT_EQ(g.toasts.back(), "Nothing to undo");
}

TEST(RibbonPartGroup, MaterialIsLeftOutOnPlansAndExportWaitsForAShape) {
    Groups g;
    EXPECT_TRUE(partShowsMaterial(*g.doc));
    EXPECT_FALSE(exportEnabled(*g.doc));
    g.doc->plan.set(Json::object());
    EXPECT_FALSE(partShowsMaterial(*g.doc));
    Groups block(test::blockDocument(5));
    EXPECT_TRUE(exportEnabled(*block.doc));

    ui::UiDriver driver([&g] { return partGroup(g.ribbon); }, ui::Size{600, 80});
    driver.window().update();
    EXPECT_TRUE(driver.find("Variables"));
    EXPECT_FALSE(driver.find("Material"));
    EXPECT_TRUE(driver.find("Samples"));
    EXPECT_FALSE(driver.isEnabled("Export"));
}

TEST(RibbonPartGroup, ASampleReplacesThePart) {
    Groups g;
    EXPECT_EQ(titles(samplesMenu(g.ribbon)),
              (std::vector<std::string>{"Plate with Holes", "Bracket", "Rounded Slot", "Rounded Plate",
                                        "Boss on a Face", "Revolved Pulley"}));
    g.run(samplesMenu(g.ribbon), "Bracket");
    EXPECT_FALSE(g.doc->part().features->empty());
    EXPECT_TRUE(g.doc->shape());
}
