#include <gtest/gtest.h>

#include <cmath>

#include "model/parttools/TextOutlines.h"

using namespace morvo;

namespace {

struct Bounds {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
};

Bounds boundsOf(const std::vector<TextOutline>& outlines) {
    Bounds b;
    for (const auto& outline : outlines)
        for (Point2D p : outline) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

}  // namespace

TEST(TextOutlines, CapHeightOutlinesPerGlyph) {
    auto h = textOutlines("H", std::nullopt, 10);
    ASSERT_EQ(h.size(), 1u);
    const Bounds b = boundsOf(h);
    EXPECT_NEAR(b.minY, 0, 0.03);
    EXPECT_NEAR(b.maxY, 10, 0.03);
    EXPECT_GE(b.minX, 0);

    EXPECT_EQ(textOutlines("O", std::nullopt, 10).size(), 2u);
    EXPECT_TRUE(textOutlines(" ", std::nullopt, 10).empty());
    EXPECT_TRUE(textOutlines("", std::nullopt, 10).empty());
    EXPECT_TRUE(textOutlines("H", std::nullopt, 0.1).empty());
    EXPECT_LT(boundsOf(textOutlines("g", std::nullopt, 10)).minY, -1);  // a descender

    // A name this build does not know letters in the default font.
    EXPECT_EQ(textOutlines("Ag", "NoSuchFont-Bold", 5), textOutlines("Ag", std::nullopt, 5));
    EXPECT_NE(textOutlines("Ag", "Georgia-Bold", 5), textOutlines("Ag", std::nullopt, 5));
    for (const auto& outline : textOutlines("Morvo 8%", "Menlo-Bold", 3)) EXPECT_GE(outline.size(), 3u);
}

TEST(TextOutlines, PlacedTurnsAboutTheOriginThenMoves) {
    const auto plain = textOutlines("L", std::nullopt, 10);
    const auto placed = placedTextOutlines("L", std::nullopt, 10, {5, 7}, 90);
    ASSERT_EQ(plain.size(), placed.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        for (std::size_t k = 0; k < plain[i].size(); ++k) {
            // (x, y) turned by 90° is (−y, x).
            EXPECT_NEAR(placed[i][k].x, 5 - plain[i][k].y, 1e-9);
            EXPECT_NEAR(placed[i][k].y, 7 + plain[i][k].x, 1e-9);
        }
}

TEST(TextOutlines, LoopsAreClosedWithoutZeroLengthEdges) {
    for (const MKBytes& loop : placedTextLoops("O", std::nullopt, 10, {1, 2}, 30)) {
        auto records = unpackRecords<MKProfileSeg>(loop);
        ASSERT_GE(records.size(), 3u);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& a = records[i];
            const auto& b = records[(i + 1) % records.size()];
            EXPECT_EQ(a.kind, MKProfileSeg::line);
            EXPECT_GT(std::hypot(a.x2 - a.x1, a.y2 - a.y1), 1e-9);
            EXPECT_DOUBLE_EQ(a.x2, b.x1);
            EXPECT_DOUBLE_EQ(a.y2, b.y1);
        }
    }
    // An outline whose last point repeats the first gets no edge for it.
    gfx::Path square;
    square.moveTo({0, 0});
    square.lineTo({1, 0});
    square.lineTo({1, 1});
    square.lineTo({0, 0});
    square.close();
    auto outlines = pathPolylines(square, 0.01);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].size(), 4u);
}

TEST(TextOutlines, CurvesFlattenInOneToEightSteps) {
    // Each path runs (0, 1) → (0, 0) and then one curve from (0, 0).
    auto stepsOf = [](void (*curve)(gfx::Path&)) {
        gfx::Path path;
        path.moveTo({0, 1});
        path.lineTo({0, 0});
        curve(path);
        return pathPolylines(path, 0.03).front().size() - 2;
    };
    EXPECT_EQ(stepsOf([](gfx::Path& p) { p.cubicTo({1, 0}, {2, 0}, {3, 0}); }), 1u);  // controls on the chord
    EXPECT_EQ(stepsOf([](gfx::Path& p) { p.cubicTo({0, 100}, {100, 100}, {100, 0}); }), 8u);
    // Deviation 1.12: ⌈√(0.56 ÷ 0.03)⌉ = 5 steps.
    EXPECT_EQ(stepsOf([](gfx::Path& p) { p.quadTo({1, 1.12}, {2, 0}); }), 5u);
    EXPECT_DOUBLE_EQ(maxChordDeviation({{1, 2}}, {0, 0}, {4, 0}), 2);
    EXPECT_DOUBLE_EQ(maxChordDeviation({{3, 4}}, {0, 0}, {0, 0}), 5);
    EXPECT_DOUBLE_EQ(maxChordDeviation({}, {0, 0}, {4, 0}), 0);
}

TEST(TextOutlines, UprightAngleReadsAlongTheWorld) {
    struct Case {
        SketchPlane plane;
        double angle;
    };
    SketchPlane facingY;
    facingY.faceOrigin = MKVec3{0, 10, 0};
    facingY.faceNormal = MKVec3{0, 1, 0};
    facingY.faceUAxis = MKVec3{1, 0, 0};
    const Case cases[] = {
        {SketchPlane::datum(SketchPlane::Base::xy, 0), 0},
        {SketchPlane::datum(SketchPlane::Base::xz, 5), 0},
        {SketchPlane::datum(SketchPlane::Base::yz, 0), 0},
        {facingY, 180},
    };
    for (const Case& c : cases) EXPECT_NEAR(uprightAngle(c.plane), c.angle, 1e-9);

    // A face looking along −x: the text's up side points along +z.
    SketchPlane facingMinusX;
    facingMinusX.faceOrigin = MKVec3{0, 0, 0};
    facingMinusX.faceNormal = MKVec3{-1, 0, 0};
    facingMinusX.faceUAxis = MKVec3{0, 0, 1};
    const double a = uprightAngle(facingMinusX) * M_PI / 180;
    const MKVec3 u = *facingMinusX.faceUAxis, v = facingMinusX.vAxis();
    // The text's up direction in the plane is the reading direction turned by 90°.
    const double upZ = -std::sin(a) * u.z + std::cos(a) * v.z;
    EXPECT_NEAR(upZ, 1, 1e-9);
}

TEST(TextOutlines, PlaceTextCentresTheGlyphBoxOnThePoint) {
    const SketchPlane plane = SketchPlane::datum(SketchPlane::Base::xy, 2);
    for (bool upright : {false, true}) {
        auto placed = placeText("HI", std::nullopt, plane, true, upright, 10, {30, 40, 2});
        const Bounds b = boundsOf(placed.outlines);
        EXPECT_NEAR((b.minX + b.maxX) / 2, 30, 1e-9);
        EXPECT_NEAR((b.minY + b.maxY) / 2, 40, 1e-9);
    }
    SketchPlane turned;
    turned.faceOrigin = MKVec3{0, 10, 0};
    turned.faceNormal = MKVec3{0, 1, 0};
    turned.faceUAxis = MKVec3{1, 0, 0};
    auto flipped = placeText("HI", std::nullopt, turned, true, true, 10, {3, 10, 4});
    EXPECT_NEAR(flipped.angle, 180, 1e-9);
    const Bounds b = boundsOf(flipped.outlines);
    EXPECT_NEAR((b.minX + b.maxX) / 2, 3, 1e-9);
    EXPECT_NEAR((b.minY + b.maxY) / 2, turned.vAxis().z * 4, 1e-9);
    // Not centred: the text origin goes on the point.
    EXPECT_EQ(placeText("H", std::nullopt, plane, false, false, 10, {30, 40, 2}).at, (Point2D{30, 40}));
}
