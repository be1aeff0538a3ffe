// The feature context menu over documents whose history is set by hand: the
// entries each kind offers, their marks and enabled states, and what the
// chosen entries change.
#include "ui/tree/FeatureMenu.h"

#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/print/PrinterProfile.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using K = Feature::Kind;
using ui::Menu;
using ui::MenuItem;

// The titles in order, a divider as "—" and a checked item with "[x]".
std::vector<std::string> titles(const Menu& menu) {
    std::vector<std::string> out;
    for (const MenuItem& item : menu) {
        if (item.kind == MenuItem::Kind::separator) {
            out.push_back("—");
            continue;
        }
        out.push_back((item.checked ? "[x] " : "") + item.title);
    }
    return out;
}

const MenuItem* itemTitled(const Menu& menu, const std::string& title) {
    for (const MenuItem& item : menu)
        if (item.title == title) return &item;
    return nullptr;
}

void choose(const Menu& menu, const std::string& title) {
    const MenuItem* item = itemTitled(menu, title);
    ASSERT_TRUE(item) << title;
    ui::runMenuAction(*item);
}

struct MenuFixture : ::testing::Test {
    std::shared_ptr<Document> doc = test::syncDocument();
    std::vector<std::pair<int, std::string>> renames;

    void history(std::vector<Feature> features) { doc->part().features.set(std::move(features)); }
    Menu menuFor(int id) {
        const auto& features = doc->part().features.get();
        for (std::size_t i = 0; i < features.size(); ++i)
            if (features[i].id == id)
                return featureMenu(doc, features[i], int(i),
                                   [this](int f, const std::string& name) { renames.emplace_back(f, name); });
        ADD_FAILURE() << "no feature " << id;
        return {};
    }
};

TEST_F(MenuFixture, EachKindOffersItsEntriesBetweenTheCommonOnes) {
    Feature loft = test::makeFeature(6, K::loft);
    loft.loftSectionIds = {3};
    loft.loftIsRuled = true;
    history({test::makeFeature(1, K::extrude), test::holeFeature(2, "M3", HoleStyle::counterbore),
             test::holeFeature(3, "M3", HoleStyle::countersink), test::makeFeature(4, K::pattern),
             test::makeFeature(5, K::camContour), loft, test::makeFeature(7, K::loft)});
    const std::vector<std::string> common = {"Roll Back to Here", "Suppress", "—", "Delete"};
    auto with = [&](std::vector<std::string> head) {
        head.insert(head.end(), common.begin(), common.end());
        return head;
    };
    EXPECT_EQ(titles(menuFor(1)), with({"Move Up", "Move Down", "—", "Rename…"}));
    EXPECT_EQ(titles(menuFor(2)),
              with({"Teardrop, for Printing", "Bridge the Counterbore, for Printing", "—", "Move Up", "Move Down", "—",
                    "Rename…", "—", "Change Size", "Change Style", "—"}));
    EXPECT_EQ(titles(menuFor(3)), with({"Teardrop, for Printing", "—", "Move Up", "Move Down", "—", "Rename…", "—",
                                        "Change Size", "Change Style", "—"}));
    EXPECT_EQ(titles(menuFor(4)), with({"Move Up", "Move Down", "—", "Edit Pattern…", "Rename…"}));
    // No toolpath: no simulation.
    EXPECT_EQ(titles(menuFor(5)), with({"Edit…", "—", "Move Up", "Move Down", "—", "Rename…"}));
    EXPECT_EQ(titles(menuFor(6)),
              with({"Move Up", "Move Down", "—", "Rename…", "—", "Make Smooth (one skin through every section)", "—"}));
    // A loft without sections offers no skin choice.
    EXPECT_EQ(titles(menuFor(7)), with({"Move Up", "Move Down", "—", "Rename…"}));
    EXPECT_EQ(menuFor(4).back().role, MenuItem::Role::destructive);
}

TEST_F(MenuFixture, PresetSizesMarkOnlyTheCurrentLength) {
    history({test::makeFeature(1, K::fillet, std::nullopt, 2), test::makeFeature(2, K::chamfer, std::nullopt, 2.5)});
    const Menu filletMenu = menuFor(1), chamferMenu = menuFor(2);
    const MenuItem* radius = itemTitled(filletMenu, "Change Radius");
    ASSERT_TRUE(radius);
    EXPECT_EQ(titles(radius->items), (std::vector<std::string>{"0.5 mm", "1 mm", "1.5 mm", "2 mm ✓", "3 mm", "4 mm",
                                                               "5 mm", "6 mm", "8 mm", "10 mm", "—", "Type a Value…"}));
    const MenuItem* distance = itemTitled(chamferMenu, "Change Distance");
    ASSERT_TRUE(distance);
    for (const MenuItem& item : distance->items) EXPECT_EQ(item.title.find("✓"), std::string::npos) << item.title;
}

TEST_F(MenuFixture, HoleStylesFollowTheSizeAndItsInsert) {
    FastenerSize odd;
    odd.name = "Odd";
    odd.thread = 7.7;  // no insert for this thread
    odd.clearanceNormal = 8;
    odd.clearanceClose = 7.9;
    odd.tapDrill = 6.5;
    doc->customFastenerSizes.set({odd});
    history({test::holeFeature(1, "M3"), test::holeFeature(2, "Odd"), test::holeFeature(3, "Nowhere")});

    const Menu m3Menu = menuFor(1), oddMenu = menuFor(2), unknownMenu = menuFor(3);
    const MenuItem* m3 = itemTitled(m3Menu, "Change Style");
    ASSERT_TRUE(m3);
    ASSERT_EQ(m3->items.size(), 6u);
    EXPECT_EQ(m3->items[3].title, "Counterbore · ⌀3.4 ▸ ⌀6.5");

    const MenuItem* noInsert = itemTitled(oddMenu, "Change Style");
    ASSERT_TRUE(noInsert);
    EXPECT_EQ(noInsert->items.size(), 5u);
    EXPECT_FALSE(itemTitled(noInsert->items, "Heat-Set Insert"));

    const MenuItem* unknown = itemTitled(unknownMenu, "Change Style");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(titles(unknown->items), (std::vector<std::string>{"Clearance", "Close Fit", "Tap Drill", "Counterbore",
                                                                "Countersink", "Heat-Set Insert"}));

    // Sizes come in titled groups, the document's own first.
    const MenuItem* sizes = itemTitled(m3Menu, "Change Size");
    ASSERT_TRUE(sizes);
    ASSERT_GE(sizes->items.size(), 2u);
    EXPECT_EQ(sizes->items[0].kind, MenuItem::Kind::header);
    EXPECT_EQ(sizes->items[0].title, "This Document");
    EXPECT_EQ(sizes->items[1].title, "Odd · ⌀8");
    choose(sizes->items, "Odd · ⌀8");
    EXPECT_EQ(doc->part().features.get()[0].holeSize, "Odd");
}

TEST_F(MenuFixture, BridgingStoresThePrintersLayerHeightAndOffStoresZero) {
    history({test::holeFeature(1, "M3", HoleStyle::counterbore)});
    choose(menuFor(1), "Bridge the Counterbore, for Printing");
    EXPECT_DOUBLE_EQ(doc->part().features.get()[0].holeBridgeLayer, PrinterProfile::load().layerHeight);
    const Menu on = menuFor(1);
    EXPECT_TRUE(itemTitled(on, "Bridge the Counterbore, for Printing")->checked);
    choose(on, "Bridge the Counterbore, for Printing");
    EXPECT_EQ(doc->part().features.get()[0].holeBridgeLayer, 0);
}

TEST_F(MenuFixture, MovingIsDisabledAtTheEndsAndAboveAUserAndReportsTheMove) {
    history({test::makeFeature(1, K::sketch, 1), test::makeFeature(2, K::extrude, 1),
             test::makeFeature(3, K::sketch, 3), test::makeFeature(4, K::sketch, 4)});
    auto enabled = [&](int id, const std::string& title) {
        const Menu menu = menuFor(id);
        const MenuItem* item = itemTitled(menu, title);
        return item && item->enabled;
    };
    EXPECT_FALSE(enabled(1, "Move Up"));
    EXPECT_FALSE(enabled(1, "Move Down"));  // the extrude right below uses it
    EXPECT_FALSE(enabled(4, "Move Down"));
    ASSERT_TRUE(enabled(3, "Move Down"));
    choose(menuFor(3), "Move Down");
    EXPECT_EQ(doc->part().features.get()[3].id, 3);
    EXPECT_TRUE(doc->messages.errorMessage->value_or("").starts_with("Moved "))
        << doc->messages.errorMessage->value_or("");
}

TEST_F(MenuFixture, RenameRollbackSuppressAndDelete) {
    Feature named = test::makeFeature(2, K::extrude);
    named.name = "Base";
    history({test::makeFeature(1, K::extrude), named});
    choose(menuFor(1), "Rename…");
    choose(menuFor(2), "Rename…");
    EXPECT_EQ(renames, (std::vector<std::pair<int, std::string>>{{1, ""}, {2, "Base"}}));

    choose(menuFor(1), "Roll Back to Here");
    EXPECT_EQ(doc->part().rollbackIndex.get(), 0);
    choose(menuFor(2), "Suppress");
    EXPECT_TRUE(doc->part().features.get()[1].suppressed);
    EXPECT_TRUE(itemTitled(Menu(menuFor(2)), "Unsuppress"));
    choose(menuFor(1), "Delete");
    ASSERT_EQ(doc->part().features.get().size(), 1u);
    EXPECT_EQ(doc->part().features.get()[0].id, 2);
}

TEST_F(MenuFixture, OperationsSelectAndSimulateOnlyWithAToolpath) {
    history({test::makeFeature(1, K::camSetup), test::makeFeature(2, K::camPocket)});
    choose(menuFor(2), "Edit…");
    EXPECT_EQ(doc->selection.selectedOperation.get(), 2);
    doc->machining.toolpaths.set({{2, Toolpath{}}});
    doc->messages.errorMessage.set("old");
    choose(menuFor(2), "Simulate to Here");
    EXPECT_EQ(doc->messages.errorMessage.get(), std::nullopt);
    EXPECT_EQ(doc->messages.noteMessage.get(), "Simulating is not available in this build yet.");

    simulateThroughProvider() = [](Document&, int id) { return "Simulated through " + std::to_string(id); };
    choose(menuFor(2), "Simulate to Here");
    simulateThroughProvider() = nullptr;
    EXPECT_EQ(doc->messages.noteMessage.get(), "Simulated through 2");
}

TEST_F(MenuFixture, EditSketchNeedsTheSketchAndSheetEntriesAskForTheirSheet) {
    history({test::makeFeature(1, K::sketch, 42), test::makeFeature(2, K::gear), test::makeFeature(3, K::moveBody)});
    EXPECT_FALSE(itemTitled(Menu(menuFor(1)), "Edit Sketch"));
    choose(menuFor(2), "Edit Gear…");
    EXPECT_EQ(doc->tools.gearToEdit.get(), 2);
    choose(menuFor(3), "Edit Move…");
    EXPECT_EQ(doc->tools.moveBodyToEdit.get(), 3);
}

}  // namespace
}  // namespace morvo
