#include <gtest/gtest.h>

#include <numbers>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/geom/Path.h"

using namespace morvo::gfx;

TEST(Color, HexStringsReadChannelPairs) {
    struct Case {
        const char* hex;
        Color want;
    } cases[] = {
        {"#0a84ff", {10, 132, 255, 1}},
        {"0a84ff", {10, 132, 255, 1}},
        {"#1A64D6", {26, 100, 214, 1}},
        {"#12", {18, 0, 0, 1}},       // missing pairs read as 0
        {"#zz8400", {0, 132, 0, 1}},  // a non-hex pair reads as 0
        {"", {0, 0, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Color::fromHex(c.hex), c.want) << c.hex;
    EXPECT_EQ(Color::fromHex("#28cd41").hex(), "#28cd41");
}

TEST(Path, BoundsOfBuiltShapes) {
    Rect r{10, 20, 100, 30};
    for (const Path& p : {Path::rect(r), Path::roundedRect(r, 8, true), Path::roundedRect(r, 8, false),
                          Path::capsule(r), Path::ellipse(r)}) {
        Rect b = p.bounds();
        EXPECT_NEAR(b.x, r.x, 1e-6);
        EXPECT_NEAR(b.y, r.y, 1e-6);
        EXPECT_NEAR(b.width, r.width, 1e-6);
        EXPECT_NEAR(b.height, r.height, 1e-6);
    }
    Rect c = Path::circle({0, 0}, 9).bounds();
    EXPECT_NEAR(c.width, 18, 1e-3);
}

TEST(Path, ContinuousCornerStartsEarlierAndStaysInside) {
    Rect r{0, 0, 60, 30};
    Path cont = Path::roundedRect(r, 8, true), circ = Path::roundedRect(r, 8, false);
    // The curve leaves the straight edge about 1.53 radii from the corner, not 1.
    EXPECT_NEAR(cont.elements().front().p[0].x, 8 * 1.52866483, 1e-6);
    EXPECT_NEAR(circ.elements().front().p[0].x, 8, 1e-6);
    EXPECT_FALSE(cont.contains({0.5, 0.5}));
    EXPECT_TRUE(cont.contains({30, 15}));
    EXPECT_TRUE(cont.contains({2.5, 2.5}));
    for (const auto& poly : cont.flatten())
        for (const auto& p : poly) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 60 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 30 + 1e-9);
        }
    // Too small for the continuous corner: it falls back to the circular one.
    Rect small{0, 0, 20, 20};
    EXPECT_EQ(Path::roundedRect(small, 8, true).elements().size(),
              Path::roundedRect(small, 8, false).elements().size());
}

TEST(Path, FillRulesDifferOnNestedLoops) {
    Path p = Path::rect({0, 0, 10, 10});
    p.append(Path::rect({2, 2, 6, 6}));  // same direction: a hole only under even-odd
    EXPECT_TRUE(p.contains({5, 5}, FillRule::nonZero));
    EXPECT_FALSE(p.contains({5, 5}, FillRule::evenOdd));
    EXPECT_TRUE(p.contains({1, 1}, FillRule::evenOdd));
    EXPECT_FALSE(p.contains({11, 5}));
}

TEST(Path, ElementsAreKeptAsGiven) {
    Path p;
    p.moveTo({0, 0});
    p.quadTo({5, 10}, {10, 0});
    p.cubicTo({12, 0}, {14, 2}, {14, 4});
    p.close();
    ASSERT_EQ(p.elements().size(), 4u);
    EXPECT_EQ(p.elements()[1].kind, Path::Kind::quad);
    EXPECT_EQ(p.elements()[2].kind, Path::Kind::cubic);
    Rect b = p.bounds();
    EXPECT_NEAR(b.maxY(), 5, 1e-3);  // the quad's peak is half its control height
    Path moved = p.transformed(Affine::translation(1, 2));
    EXPECT_EQ(moved.elements()[1].p[1], (Point{11, 2}));
}

TEST(Path, QuarterArcMeetsItsEnds) {
    Path p;
    p.arc({0, 0}, 10, 0, std::numbers::pi / 2);
    Rect b = p.bounds();
    EXPECT_NEAR(b.x, 0, 1e-6);
    EXPECT_NEAR(b.maxX(), 10, 1e-6);
    EXPECT_NEAR(b.maxY(), 10, 1e-6);
    const auto& last = p.elements().back();
    EXPECT_NEAR(last.p[2].x, 0, 1e-9);
    EXPECT_NEAR(last.p[2].y, 10, 1e-9);
}
