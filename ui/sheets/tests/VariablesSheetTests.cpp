#include <gtest/gtest.h>

#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/sheets/VariablesSheet.h"

using namespace morvo;

namespace {
// The text of the field inside the view found by `key`.
std::optional<std::string> fieldText(ui::UiDriver& d, const std::string& key) {
    std::function<std::optional<std::string>(const ui::Node&)> search = [&](const ui::Node& node) {
        if (auto text = ui::fieldTextOf(node)) return text;
        for (const auto& child : node.children)
            if (auto text = search(*child)) return text;
        return std::optional<std::string>();
    };
    const ui::Node* found = d.find(key);
    return found ? search(*found) : std::nullopt;
}
}  // namespace
using Row = VariablesSheet::Row;

TEST(VariablesSheet, AddingTrimsTheNameAndUpdatesAnExistingOneInPlace) {
    auto doc = test::syncDocument();
    VariablesSheet sheet(doc);
    const std::size_t before = doc->history.undoStack->size();
    EXPECT_FALSE(sheet.canAdd());
    sheet.newName = " \t";
    EXPECT_FALSE(sheet.canAdd());
    sheet.addVariable();
    EXPECT_TRUE(sheet.variableRows().empty());

    sheet.newName = " w ";
    sheet.addVariable();
    EXPECT_EQ(sheet.newName, "");
    EXPECT_EQ(sheet.newValue, 10);
    sheet.newName = "h";
    sheet.addVariable();
    sheet.newName = "w";
    sheet.newValue = 12;
    sheet.addVariable();
    EXPECT_EQ(sheet.variableRows(), (std::vector<Row>{{"w", 12}, {"h", 10}}));
    EXPECT_EQ(doc->history.undoStack->size(), before + 3);

    // Removing is one undo step; undo puts it back where it was.
    sheet.remove("w");
    EXPECT_EQ(sheet.variableRows(), (std::vector<Row>{{"h", 10}}));
    doc->undo();
    EXPECT_EQ(sheet.variableRows(), (std::vector<Row>{{"w", 12}, {"h", 10}}));
    sheet.commitValue("h", 2.5);
    EXPECT_EQ(sheet.variableRows().back(), (Row{"h", 2.5}));
}

TEST(VariablesSheet, FeaturesAreListedUnderTheirExpressionNames) {
    auto doc = test::syncDocument();
    VariablesSheet sheet(doc);
    EXPECT_TRUE(sheet.featureRows().empty());
    doc->part().features.set({test::makeFeature(2, Feature::Kind::extrude, 1, 2.5),
                              test::makeFeature(12, Feature::Kind::mirrorBody),
                              test::makeFeature(7, Feature::Kind::camSetup, std::nullopt, 10)});
    EXPECT_EQ(sheet.featureRows(), (std::vector<Row>{{"Extrude2", 2.5}, {"MirrorBody12", 0}, {"CamSetup7", 10}}));
}

TEST(VariablesSheet, DrawnTheFeatureSectionShowsOnlyWithFeatures) {
    auto doc = test::syncDocument();
    ui::UiDriver d([&] { return VariablesSheet::view(doc); }, {400, 600});
    d.window().update();
    EXPECT_EQ(d.frameOf("variablesSheet")->width, kVariablesSheetWidth);
    EXPECT_FALSE(d.find("FEATURES \u2014 usable in any expression"));
    EXPECT_FALSE(d.isEnabled("Add variable"));

    std::string error;
    ASSERT_TRUE(d.run("click new name", &error)) << error;
    ASSERT_TRUE(d.run("type \" w \"", &error)) << error;
    d.window().update();
    ASSERT_TRUE(d.run("click Add variable", &error)) << error;
    d.window().update();
    EXPECT_EQ(doc->part().variables->size(), 1u);
    EXPECT_TRUE(d.find("value w"));
    EXPECT_EQ(fieldText(d, "new name"), "");

    doc->part().features.set({test::makeFeature(2, Feature::Kind::extrude, 1, 10)});
    d.window().update();
    EXPECT_TRUE(d.find("FEATURES \u2014 usable in any expression"));
    ASSERT_TRUE(d.run("click Remove w", &error)) << error;
    d.window().update();
    EXPECT_TRUE(doc->part().variables->empty());
}
