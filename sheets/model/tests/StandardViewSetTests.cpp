#include <gtest/gtest.h>

#include "sheets/model/StandardViewSet.h"

namespace morvo {
namespace {

Sheet sheetOn(PaperSize paper) { return SheetSet::init(paper).sheets.front(); }

TEST(StandardViewSetFit, TheWideGapIsNotTriedNarrowerAndTheBlockIsCentred) {
    // ANSI A keeps no inner margin: the area is the border less the title
    // block's 63, 263.4 × 140.9. At 10:1 the block would fit only with the
    // narrow gap, which is never tried once the wide one applies.
    const StandardViewExtents extents{{12, 5.8}, {12, 5.8}, {12, 5.8}, {12, 5.8}};
    const auto layout = StandardViewSet::fit(sheetOn(PaperSize::ansiA), extents);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->scale, 5);
    EXPECT_EQ(layout->paper, PaperSize::ansiA);
    EXPECT_EQ(layout->areaMin, (Vec2{10, 69}));
    EXPECT_NEAR(layout->areaMax.x, 273.4, 1e-9);
    EXPECT_NEAR(layout->areaMax.y, 209.9, 1e-9);
    EXPECT_NEAR(layout->blockMax.x - layout->blockMin.x, 120 + 25, 1e-9);
    EXPECT_NEAR(layout->blockMax.y - layout->blockMin.y, 58 + 25, 1e-9);
    EXPECT_NEAR(layout->front.x, layout->blockMin.x + 30, 1e-9);
    EXPECT_NEAR(layout->right.x, layout->blockMin.x + 60 + 25 + 30, 1e-9);
    EXPECT_NEAR(layout->top.y, layout->blockMin.y + 29 + 25 + 14.5, 1e-9);

    // Other papers keep 6 mm inside the border.
    const PageRect b = StandardViewSet::drawableArea(sheetOn(PaperSize::ansiB), PaperSize::ansiB);
    const PageRect border = sheetOn(PaperSize::ansiB).borderRect();
    EXPECT_EQ(b.min, (Vec2{border.min.x + 6, border.min.y + 6 + 63}));
    EXPECT_EQ(b.max, (Vec2{border.max.x - 6, border.max.y - 6}));
}

TEST(StandardViewSetFit, GrowsWithinTheFamilyAndGivesUpAtItsEnd) {
    const StandardViewExtents tall{{100, 7000}, {100, 7000}, {100, 7000}, {100, 7000}};
    const auto grown = StandardViewSet::fit(sheetOn(PaperSize::archA), tall);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->scale, 0.01);
    EXPECT_GT(static_cast<int>(grown->paper), static_cast<int>(PaperSize::archA));
    EXPECT_LE(static_cast<int>(grown->paper), static_cast<int>(PaperSize::archE));

    const StandardViewExtents huge{{1e6, 1e6}, {1e6, 1e6}, {1e6, 1e6}, {1e6, 1e6}};
    EXPECT_FALSE(StandardViewSet::fit(sheetOn(PaperSize::a4), huge));
    EXPECT_FALSE(StandardViewSet::fit(sheetOn(PaperSize::ansiE), huge));
}

}  // namespace
}  // namespace morvo
