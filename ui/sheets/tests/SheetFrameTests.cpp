#include <gtest/gtest.h>

#include "model/testing/Builders.h"
#include "ui/sheets/ExtrudeSheet.h"
#include "ui/sheets/SheetFrame.h"

using namespace morvo;
using Kind = LengthReadout::Kind;

TEST(SheetFrame, LengthReadOutsFollowTheDocumentUnit) {
    struct Case {
        const char* text;
        LengthUnit unit;
        LengthReadout expected;
    };
    const Case cases[] = {
        {"1 1/2", LengthUnit::inches, {Kind::value, "= 38.1 mm"}},
        {"   ", LengthUnit::inches, {Kind::blank, " "}},
        {"", LengthUnit::millimetres, {Kind::blank, " "}},
        {"abc", LengthUnit::inches, {Kind::unreadable, "Cannot read that as a length"}},
        {"20", LengthUnit::millimetres, {Kind::value, "= 20 mm"}},
        {"2 cm", LengthUnit::inches, {Kind::value, "= 20 mm"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lengthReadout(c.text, c.unit), c.expected) << c.text;
}

TEST(SheetFrame, SeededMillimetresReadBackAsTheSameLengthInAnyUnit) {
    for (LengthUnit unit : LengthUnit::allCases()) {
        const std::string text = seededLengthText(10, unit);
        EXPECT_EQ(lengthReadout(text, unit).text, "= 10 mm") << LengthUnit::rawValue(unit) << " " << text;
    }
    EXPECT_EQ(seededLengthText(10, LengthUnit::millimetres), "10");
}

TEST(SheetFrame, AnglesArePlainNumbersWithNothingAround) {
    EXPECT_EQ(readPlainNumber("3"), 3);
    EXPECT_EQ(readPlainNumber("-2.5"), -2.5);
    EXPECT_FALSE(readPlainNumber(" 3"));
    EXPECT_FALSE(readPlainNumber("3\u00B0"));
    EXPECT_FALSE(readPlainNumber(""));
    EXPECT_FALSE(readPlainNumber("w/2"));
}

TEST(SheetFrame, EditingSheetsSayEditAndApply) {
    EXPECT_EQ(sheetHeaderTitle("PATTERN", true), "PATTERN \u2014 EDIT");
    EXPECT_EQ(sheetHeaderTitle("PATTERN", false), "PATTERN");
    EXPECT_EQ(applyButtonTitle("Pattern", true), "Apply");
    EXPECT_EQ(applyButtonTitle("Pattern", false), "Pattern");
}

TEST(SheetFrame, AFreshExtrudeSheetInAnInchDocumentReadsTheLastDepthAsMillimetres) {
    auto doc = test::syncDocument();
    doc->lengthUnit.set("inches");
    ASSERT_EQ(doc->tools.lastExtrudeDepth.get(), 10);
    ExtrudeSheet sheet(doc, ui::Binding<bool>::constant(true), nullptr);
    sheet.seed();
    EXPECT_EQ(lengthReadout(sheet.depthText, documentUnit(*doc)).text, "= 10 mm");
    ASSERT_TRUE(sheet.signedDepth());
    EXPECT_NEAR(*sheet.signedDepth(), 10, 1e-9);
    // Changing the unit while open keeps the text and changes what it means.
    sheet.depthText = "1 1/2";
    EXPECT_NEAR(*sheet.signedDepth(), 38.1, 1e-9);
    doc->lengthUnit.set("millimetres");
    EXPECT_NEAR(*sheet.signedDepth(), 1.5, 1e-9);
    // Letters that name no length leave Apply disabled.
    sheet.depthText = "abc";
    EXPECT_FALSE(sheet.signedDepth());
    EXPECT_FALSE(sheet.canApply());
}
