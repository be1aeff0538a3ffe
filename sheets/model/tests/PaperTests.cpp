#include "sheets/model/Paper.h"

#include <gtest/gtest.h>

#include "sheets/model/SheetSettings.h"

namespace morvo {
namespace {

TEST(Paper, SizesNamesAndSteps) {
    EXPECT_EQ(millimetres(PaperSize::ansiB), (PaperExtent{431.8, 279.4}));
    EXPECT_EQ(millimetres(PaperSize::a3), (PaperExtent{420, 297}));
    EXPECT_EQ(millimetres(PaperSize::archE), (PaperExtent{1219.2, 914.4}));
    EXPECT_EQ(shortName(PaperSize::archD), "ARCH D");
    EXPECT_EQ(letter(PaperSize::archD), "D");
    EXPECT_EQ(title(PaperSize::archD), "ARCH D (36 × 24 in)");
    EXPECT_EQ(title(PaperSize::ansiA), "ANSI A (11 × 8.5 in)");
    for (auto text : {shortName(PaperSize::a1), letter(PaperSize::a1), title(PaperSize::a1)}) EXPECT_EQ(text, "A1");

    // Stepping up never leaves a family.
    const std::vector<std::vector<PaperSize>> families = {
        {PaperSize::ansiA, PaperSize::ansiB, PaperSize::ansiC, PaperSize::ansiD, PaperSize::ansiE},
        {PaperSize::archA, PaperSize::archB, PaperSize::archC, PaperSize::archD, PaperSize::archE},
        {PaperSize::a4, PaperSize::a3, PaperSize::a2, PaperSize::a1, PaperSize::a0}};
    for (const auto& family : families) {
        std::vector<PaperSize> walked{family.front()};
        for (auto next = nextLarger(family.front()); next; next = nextLarger(*next)) walked.push_back(*next);
        EXPECT_EQ(walked, family);
    }
    EXPECT_EQ(sheetEnumCases<PaperSize>().size(), 15u);
    for (PaperSize size : sheetEnumCases<PaperSize>()) {
        const auto extent = millimetres(size);
        EXPECT_GT(extent.width, extent.height) << sheetEnumName(size);
    }
}

TEST(Paper, NamesReadExactlyAndStylesShowTheirDisplayNames) {
    EXPECT_EQ(sheetEnumFromName<PaperSize>("a4"), PaperSize::a4);
    EXPECT_EQ(sheetEnumFromName<PaperSize>("A4"), std::nullopt);
    EXPECT_EQ(sheetEnumFromName<PaperOrientation>("Portrait"), std::nullopt);
    EXPECT_EQ(sheetEnumFromName<WallFill>("grey"), WallFill::grey);
    EXPECT_EQ(sheetEnumFromName<WallFill>("Grey"), std::nullopt);
    EXPECT_EQ(displayName(PaperStyle::minimal), "Modern Minimal");
    EXPECT_EQ(displayName(PaperStyle::blueprint), "Classic Blueprint");
    EXPECT_EQ(displayName(PaperStyle::blueprintLine), "Blueprint — Line");
    EXPECT_EQ(displayName(PaperStyle::vellum), "Ink on Vellum");
}

TEST(SheetSettings, DefaultsAreTheNewSetsValues) {
    const SheetStyle style;
    EXPECT_EQ(style.name, "ASME Y14");
    EXPECT_EQ(style.thickPen, 0.6);
    EXPECT_EQ(style.thinPen, 0.3);
    EXPECT_EQ(style.hatchPitch, 3);
    EXPECT_EQ(style.hatchAngleDegrees, 45);
    EXPECT_EQ(style.phantomDash, (std::vector<double>{20, 1.5, 3, 1.5, 3, 1.5}));
    EXPECT_EQ(style.dimensionFirstOffset, 10);
    EXPECT_EQ(style.dimensionStack, 8);
    EXPECT_EQ(SheetUnits{}, (SheetUnits{false, 2, 1}));
    const TitleBlockTemplate block;
    ASSERT_EQ(block.fields.size(), 16u);
    EXPECT_EQ(block.fields[1], (TitleBlockTemplate::Field{"title", "TITLE", "UNTITLED"}));
    EXPECT_EQ(block.fields[4], (TitleBlockTemplate::Field{"rev", "REV", "A"}));
    EXPECT_EQ(block.fields[15], (TitleBlockTemplate::Field{"notes", "NOTES", std::nullopt}));
    EXPECT_EQ(block.field("dwgNo")->label, "DWG NO");
    EXPECT_EQ(block.field("nothing"), nullptr);
    EXPECT_TRUE(block.thirdAngle);
}

TEST(SheetSettings, JsonIsStrictAndExact) {
    const TitleBlockTemplate block;
    const Json json = block.toJson();
    // The note goes out byte for byte, two spaces between the groups.
    EXPECT_EQ(json["toleranceNote"].get<std::string>(),
              "UNLESS OTHERWISE SPECIFIED: DIMENSIONS ARE IN MILLIMETERS. TOLERANCES: .X \u00b10.5  .XX \u00b10.25  "
              ".XXX \u00b10.13  ANGULAR \u00b10.5\u00b0");
    EXPECT_FALSE(json["fields"][0].contains("placeholder"));
    EXPECT_EQ(json["fields"][1]["placeholder"], "UNTITLED");
    EXPECT_EQ(TitleBlockTemplate::fromJson(readJson(writeJson(json))), block);

    Json empty = json;
    empty["fields"] = Json::array();
    EXPECT_TRUE(TitleBlockTemplate::fromJson(empty).fields.empty());

    SheetStyle odd;
    odd.thickPen = -1;
    odd.hiddenDash.clear();
    EXPECT_EQ(SheetStyle::fromJson(odd.toJson()), odd);  // values are not checked on read
    Json style = SheetStyle{}.toJson();
    style.erase("textGap");
    EXPECT_THROW(SheetStyle::fromJson(style), JsonError);
    Json units = SheetUnits{}.toJson();
    units["precision"] = "2";
    EXPECT_THROW(SheetUnits::fromJson(units), JsonError);
}

}  // namespace
}  // namespace morvo
