#include <gtest/gtest.h>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {
View box(double w, double h, const char* id) { return ColorFill({200, 0, 0, 1}).frame(w, h).testId(id); }

void expectFrame(UiDriver& d, const char* id, Rect want) {
    auto f = d.frameOf(id);
    ASSERT_TRUE(f) << id;
    EXPECT_NEAR(f->x, want.x, 1e-6) << id;
    EXPECT_NEAR(f->y, want.y, 1e-6) << id;
    EXPECT_NEAR(f->width, want.width, 1e-6) << id;
    EXPECT_NEAR(f->height, want.height, 1e-6) << id;
}
}  // namespace

TEST(Layout, HStackPlacesChildrenWithSpacingAndCrossAlignment) {
    UiDriver d(
        [] {
            return HStack({box(10, 20, "a"), box(30, 10, "b")}, 5, VAlign::top).frame(100, 40, Alignment::leading());
        },
        {100, 40});
    expectFrame(d, "a", {0, 10, 10, 20});
    expectFrame(d, "b", {15, 10, 30, 10});
}

TEST(Layout, PriorityChildIsCentredBetweenTwoFlexibleSides) {
    // The title bar's row: natural-width side groups in flexible frames and a
    // middle piece with first claim on the width.
    auto row = [](double nameWidth) {
        return [nameWidth] {
            return HStack({box(330, 30, "lead").frame({.maxWidth = infinity, .alignment = Alignment::leading()}),
                           HStack({box(20, 20, "icon"), Text(std::string(size_t(nameWidth), 'm'),
                                                             {.truncation = morvo::gfx::Truncation::middle})
                                                            .testId("name")},
                                  8)
                               .testId("chip")
                               .layoutPriority(1),
                           box(300, 30, "trail").frame({.maxWidth = infinity, .alignment = Alignment::trailing()})},
                          0);
        };
    };
    {
        UiDriver d(row(5), {1440, 44});
        auto chip = d.frameOf("chip");
        EXPECT_NEAR(chip->midX(), 720, 0.5);
        expectFrame(d, "lead", {0, 7, 330, 30});
        expectFrame(d, "trail", {1140, 7, 300, 30});
    }
    {
        UiDriver d(row(200), {1000, 44});
        expectFrame(d, "lead", {0, 7, 330, 30});
        expectFrame(d, "trail", {700, 7, 300, 30});
        auto name = d.frameOf("name");
        EXPECT_NEAR(name->maxX(), 700, 1e-6);  // the name takes what is left
        EXPECT_LT(name->width, 1000);
    }
}

TEST(Layout, FlexibleFramesFollowTheClampRule) {
    UiDriver d(
        [] {
            return HStack({Text("ab").frame({.minWidth = 90}).testId("min"),
                           box(10, 10, "inner")
                               .frame({.maxWidth = infinity, .alignment = Alignment::trailing()})
                               .testId("max")},
                          0)
                .frame(400, 20);
        },
        {400, 20});
    EXPECT_NEAR(d.frameOf("min")->width, 90, 1e-6);
    expectFrame(d, "max", {90, 5, 310, 10});  // no height limits: the child's height
    expectFrame(d, "inner", {390, 5, 10, 10});
}

TEST(Layout, SpacerPaddingBackgroundOverlayAndFixedSize) {
    UiDriver d(
        [] {
            return HStack({box(10, 10, "a"), Spacer(0), box(10, 10, "b").padding(Insets{0, 4, 0, 6}).testId("padded"),
                           Text("A rather long caption")
                               .fixedSize()
                               .testId("fixed")
                               .background(ColorFill({0, 0, 255, 1}).testId("back"))
                               .overlay(box(4, 4, "dot"), Alignment::trailing())},
                          0)
                .frame(300, 20);
        },
        {300, 20});
    auto fixed = d.frameOf("fixed");
    EXPECT_GT(fixed->width, 100);  // never shortened
    EXPECT_EQ(d.frameOf("back"), fixed);
    EXPECT_NEAR(d.frameOf("dot")->maxX(), fixed->maxX(), 1e-6);
    EXPECT_NEAR(d.frameOf("padded")->width, 20, 1e-6);
    EXPECT_NEAR(d.frameOf("b")->x, d.frameOf("padded")->x + 4, 1e-6);
    EXPECT_NEAR(d.frameOf("padded")->maxX(), fixed->x, 1e-6);  // the spacer took the rest
    expectFrame(d, "a", {0, 5, 10, 10});
}

TEST(Layout, ZStackTakesTheUnionAndAligns) {
    UiDriver d(
        [] {
            return ZStack({box(40, 10, "wide"), box(10, 30, "tall")}, {HAlign::leading, VAlign::bottom}).testId("z");
        },
        {100, 100});
    expectFrame(d, "z", {30, 35, 40, 30});
    expectFrame(d, "wide", {30, 55, 40, 10});
    expectFrame(d, "tall", {30, 35, 10, 30});
}

TEST(Layout, TextShortensOnlyWhenNarrowerThanItsNaturalWidth) {
    UiDriver d(
        [] { return HStack({Text("Bracket for the north wall").testId("t")}).frame(60, 20, Alignment::leading()); },
        {60, 20});
    EXPECT_NEAR(d.frameOf("t")->width, 60, 1e-6);
}

TEST(Layout, SpacersTakeWhatTheOtherChildrenLeave) {
    // A caption wider than half the row still shows whole beside a spacer.
    UiDriver d(
        [] {
            return HStack({Text("Search commands").testId("t"), Spacer(0).testId("s"), box(40, 16, "cap")}, 8)
                .frame(180, 30);
        },
        {180, 30});
    double natural = morvo::gfx::TextLayout("Search commands", {}).size().width;
    ASSERT_GT(natural, 90);
    EXPECT_NEAR(d.frameOf("t")->width, natural, 1e-6);
    EXPECT_NEAR(d.frameOf("cap")->maxX(), 180, 1e-6);
}

TEST(Layout, VStackStacksDownwardsWithItsAlignment) {
    UiDriver d(
        [] {
            return VStack({box(10, 20, "a"), Spacer(4), box(30, 10, "b")}, 2, HAlign::trailing)
                .frame(100, 100)
                .testId("f");
        },
        {100, 100});
    // The stack is as wide as its widest child, centred in the frame.
    expectFrame(d, "a", {55, 0, 10, 20});
    expectFrame(d, "b", {35, 90, 30, 10});
}

TEST(BaselineHStack, TextsOfDifferentSizesShareTheirFirstBaseline) {
    UiDriver d(
        [] {
            return BaselineHStack({Text("Width").testId("small").font(10),
                                   Text("12").testId("big").font(24),
                                   VStack({Text("mm").testId("two lines").font(13), Text("second").font(13)}, 2),
                                   ColorFill({0, 0, 0, 1}).frame(8, 8).testId("box")},
                                  4);
        },
        {300, 100});
    d.window().update();
    double small = *firstTextBaseline(*d.find("small")), big = *firstTextBaseline(*d.find("big"));
    double lines = *firstTextBaseline(*d.find("two lines"));
    EXPECT_NEAR(small, big, 1e-6);
    EXPECT_NEAR(lines, big, 1e-6);
    // Without text a child stands on the baseline.
    EXPECT_NEAR(d.frameOf("box")->maxY(), big, 1e-6);
    // The smaller text sits lower than its own top would put it in a top-aligned row.
    EXPECT_GT(d.frameOf("small")->y, d.frameOf("big")->y);
}

TEST(BaselineHStack, ASymbolIsCentredOnTheCapitalsOfTheTextBesideIt) {
    UiDriver d(
        [] {
            return BaselineHStack({Symbol("cube").testId("symbol"), Text("Extrude").testId("text")}, 4).font(20);
        },
        {300, 100});
    d.window().update();
    auto symbol = *d.frameOf("symbol");
    double baseline = *firstTextBaseline(*d.find("text"));
    EXPECT_NEAR(symbol.midY(), baseline - 0.727 * 20 / 2, 1e-6);
    EXPECT_NEAR(symbol.height, 24, 1e-9);  // the font's size times the symbol factor
}

TEST(RichText, RunsKeepTheirFontsAndWrapWhenNarrow) {
    morvo::gfx::FontSpec inter{"Inter", 13, FontWeight::regular};
    morvo::gfx::AttributedText text{{{"Depth ", inter}, {"12 mm", {"JetBrains Mono", 13, FontWeight::bold}, Color{255, 0, 0, 1}}}};
    UiDriver wide([&] { return RichText(text).testId("rich").fixedSize(); }, {300, 100});
    auto natural = *wide.frameOf("rich");
    EXPECT_EQ(textOf(*wide.find("rich")), "Depth 12 mm");
    UiDriver narrow([&] { return RichText(text).testId("rich").frame(natural.width * 0.6, std::nullopt); }, {300, 100});
    auto wrapped = *narrow.frameOf("rich");
    EXPECT_LE(wrapped.width, natural.width * 0.6 + 1e-6);
    EXPECT_GT(wrapped.height, natural.height * 1.5);
    auto img = wide.render(1);
    ASSERT_TRUE(img);
    int red = 0;
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) {
            Color c = img->pixel(x, y);
            red += c.alpha > 0.5 && c.red > 200 && c.green < 80;
        }
    EXPECT_GT(red, 10);
}
