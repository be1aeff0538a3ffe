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

TEST(Fonts, SignsTheInterfaceFacesLackFallBackToTheSymbolFaces) {
    registerAppFonts();
    auto& reg = FontRegistry::shared();
    auto missing = reg.missingFiles();
    auto fams = reg.families();
    for (const FallbackFace& face : symbolFallbackFaces()) {
        EXPECT_EQ(std::find(missing.begin(), missing.end(), face.file), missing.end()) << face.file;
        EXPECT_NE(std::find(fams.begin(), fams.end(), face.family), fams.end()) << face.family;
    }
    const std::string signs = "× · — ⌀ ▸ ⌥ ⌘ ⇧ ↩ ⌖ ⌒ ⌴ “ ”";
    for (const char* family : {"Inter", "JetBrains Mono"})
        for (FontWeight weight : {FontWeight::regular, FontWeight::semibold})
            EXPECT_EQ(TextLayout(signs, TextStyle{{family, 13, weight}}).unknownGlyphCount(), 0) << family;
    // A character no face has still lays out, and is counted.
    EXPECT_EQ(TextLayout("a字b", TextStyle{{"Inter", 13}}).unknownGlyphCount(), 1);
}

TEST(Fonts, AFileThatCannotBeRegisteredIsReported) {
    EXPECT_FALSE(FontRegistry::shared().registerFile("/no/such/face-for-the-report.ttf"));
    auto missing = FontRegistry::shared().missingFiles();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "/no/such/face-for-the-report.ttf"), missing.end());
}

TEST(TextLayout, AttributedRunsKeepTheirOwnFontsAndWrapWithExtraLineSpacing) {
    FontSpec inter{"Inter", 13, FontWeight::regular};
    FontSpec boldMono{"JetBrains Mono", 13, FontWeight::bold};
    double plain = TextLayout("Width 12", TextStyle{inter}).size().width;
    AttributedText mixed{{{"Width ", inter, Color{255, 0, 0, 1}}, {"12", boldMono}}};
    TextLayout mixedLayout(mixed);
    EXPECT_EQ(mixed.plainText(), "Width 12");
    EXPECT_EQ(mixedLayout.shownText(), "Width 12");
    // The digits in the bold monospaced face are wider than Inter's.
    EXPECT_GT(mixedLayout.size().width, plain + 1);

    AttributedText twoLines{{{"first\nsecond", inter}}};
    TextLayout tight(twoLines);
    twoLines.lineSpacing = 6;
    TextLayout spaced(twoLines);
    EXPECT_EQ(tight.lineCount(), 2);
    EXPECT_NEAR(spaced.size().height, tight.size().height + 6, 0.05);

    AttributedText sentence{{{"one two three four five six", inter}}};
    TextLayout wrapped(sentence, 60.0);
    EXPECT_GT(wrapped.lineCount(), 1);
    EXPECT_LE(wrapped.size().width, 60.0 + 1e-6);
}

TEST(TextLayout, CaretsHitsAndRangesFollowTheLines) {
    using namespace morvo::gfx;
    TextLayout l(AttributedText{{TextRun{"ab\ncd", {"Inter", 13}}}});
    Rect first = l.caretRect(0), second = l.caretRect(3);
    EXPECT_EQ(first.x, 0);
    EXPECT_GT(second.y, first.y);  // after the break: the next line
    EXPECT_GT(first.height, 10);
    EXPECT_EQ(l.indexAt({500, first.y + 2}), 2u);   // past the end of a line: before its break
    EXPECT_EQ(l.indexAt({-5, second.y + 2}), 3u);   // before the start of the second line
    EXPECT_EQ(l.indexAt({500, 500}), 5u);           // below everything: the end
    double a = l.caretRect(1).x;
    EXPECT_EQ(l.indexAt({a * 0.8, first.y + 2}), 1u);  // the nearer edge of a letter
    auto ranges = l.rangeRects(1, 4);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_NEAR(ranges[0].x, a, 0.01);
    EXPECT_EQ(ranges[1].x, 0);
    EXPECT_TRUE(l.rangeRects(2, 2).empty());
}
