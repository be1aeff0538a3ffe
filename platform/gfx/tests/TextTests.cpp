#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/text/TextLayout.h"

using namespace morvo::gfx;

TEST(Fonts, PrivateSetHoldsTheInterfaceAndSymbolFaces) {
    registerAppFonts();
    auto fams = FontRegistry::shared().families();
    EXPECT_NE(std::find(fams.begin(), fams.end(), "Inter"), fams.end());
    EXPECT_NE(std::find(fams.begin(), fams.end(), kSymbolFamily), fams.end());
    EXPECT_TRUE(FontRegistry::shared().hasGlyph(kSymbolFamily, 0xe9fe));
    EXPECT_TRUE(FontRegistry::shared().hasGlyph("Inter", U'⌘'));
    EXPECT_FALSE(FontRegistry::shared().registerFile("/no/such/font.ttf"));
}

TEST(TextLayout, MeasuresWeightAndTracking) {
    TextStyle plain{{"Inter", 13, FontWeight::regular}};
    TextStyle bold{{"Inter", 13, FontWeight::semibold}};
    TextStyle tracked = plain;
    tracked.tracking = 1;
    double w = TextLayout("Morvo", plain).size().width;
    EXPECT_GT(w, 20);
    EXPECT_LT(w, 60);
    EXPECT_GT(TextLayout("Morvo", bold).size().width, w);
    // Tracking goes between letters: four gaps in five letters.
    EXPECT_NEAR(TextLayout("Morvo", tracked).size().width, w + 4, 0.05);
    Size s = TextLayout("Morvo", plain).size();
    EXPECT_GT(s.height, 13);
    EXPECT_LT(s.height, 20);
    EXPECT_FALSE(TextLayout("Morvo", plain).isTruncated());
}

TEST(TextLayout, MiddleTruncationKeepsBothEnds) {
    TextStyle style{{"Inter", 12, FontWeight::semibold}, 0, Truncation::middle};
    std::string name = "Bracket for the north wall mounting plate revision seven";
    TextLayout full(name, style);
    EXPECT_EQ(full.shownText(), name);
    TextLayout cut(name, style, 120.0);
    EXPECT_TRUE(cut.isTruncated());
    EXPECT_LE(cut.size().width, 120.0 + 1e-6);
    std::string shown = cut.shownText();
    EXPECT_NE(shown.find("…"), std::string::npos);
    EXPECT_EQ(shown.substr(0, 3), "Bra");
    EXPECT_EQ(shown.substr(shown.size() - 3), "ven");
    // A width that fits changes nothing.
    TextLayout roomy(name, style, full.size().width + 1);
    EXPECT_FALSE(roomy.isTruncated());
}
