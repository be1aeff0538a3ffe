#include "model/sketch/SketchAnnotations.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace morvo;
using test::addRule;

namespace {

using K = MKConstraintKind;
using Dimension = SketchAnnotation::Dimension;

void expectPoint(std::optional<Point2D> at, Point2D expected) {
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, expected.x, 1e-9);
    EXPECT_NEAR(at->y, expected.y, 1e-9);
}

std::optional<SketchAnnotation> annotationFor(const Sketch& sketch, std::int64_t constraintId,
                                              LengthTextUnit unit = LengthTextUnit::millimetres) {
    for (const auto& a : annotations(sketch, unit))
        if (a.id == constraintId) return a;
    return std::nullopt;
}

}  // namespace

TEST(DimensionOffset, DefaultStepsAwayFromTheMiddle) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(100, 0);
    const auto d = addRule(sketch, K::distance, 100, a, b);
    // Alone on the sketch: the centroid is the midpoint, so side +1; step 12.
    EXPECT_DOUBLE_EQ(*sketch.dimensionOffset(sketch.constraints.get().back()), 12);

    // Points above the line pull the centroid up: the label goes below.
    sketch.addPoint(0, 40);
    sketch.addPoint(100, 40);
    EXPECT_NEAR(*sketch.dimensionOffset(sketch.constraints.get().back()), -std::hypot(100, 40) * 0.12, 1e-12);

    // Clamped to 4 … 25 mm by the sketch's size.
    Sketch tiny(2, SketchPlane{});
    const auto t1 = tiny.addPoint(0, 0), t2 = tiny.addPoint(5, 0);
    addRule(tiny, K::distance, 5, t1, t2);
    EXPECT_DOUBLE_EQ(*tiny.dimensionOffset(tiny.constraints.get().back()), 4);
    Sketch large(3, SketchPlane{});
    const auto l1 = large.addPoint(0, 0), l2 = large.addPoint(1000, 0);
    addRule(large, K::distance, 1000, l1, l2);
    EXPECT_DOUBLE_EQ(*large.dimensionOffset(large.constraints.get().back()), 25);
    (void)d;
}

TEST(DimensionOffset, CollinearDimensionsStackAndPlacedOnesStayPut) {
    Sketch sketch(1, SketchPlane{});
    const auto p0 = sketch.addPoint(0, 0), p1 = sketch.addPoint(50, 0), p2 = sketch.addPoint(100, 0);
    const auto q0 = sketch.addPoint(0, 30), q1 = sketch.addPoint(50, 30);
    const auto first = addRule(sketch, K::distance, 50, p0, p1);
    const auto second = addRule(sketch, K::distance, 50, p1, p2);
    const auto parallel = addRule(sketch, K::distance, 50, q1, q0);  // runs back: same side, other line
    auto offset = [&](std::int64_t id) {
        for (const auto& c : sketch.constraints.get())
            if (c.id == id) return sketch.dimensionOffset(c);
        return std::optional<double>{};
    };
    const double step = std::hypot(100, 30) * 0.12;
    EXPECT_NEAR(*offset(first), -step, 1e-9);
    EXPECT_NEAR(*offset(second), -2 * step, 1e-9);
    EXPECT_NEAR(*offset(parallel), -step, 1e-9);

    sketch.setDimensionOffset(first, 7);
    EXPECT_DOUBLE_EQ(*offset(first), 7);
    EXPECT_NEAR(*offset(second), -step, 1e-9);
    sketch.setDimensionOffset(second, 0);
    EXPECT_DOUBLE_EQ(*offset(second), 0);
    sketch.setDimensionOffset(12345, 3);  // names nothing: nothing changes

    // No offset for a dimension of no length, of another kind, or missing points.
    const auto same = sketch.addPoint(0, 0);
    EXPECT_FALSE(offset(addRule(sketch, K::distance, 0, p0, same)).has_value());
    EXPECT_FALSE(offset(addRule(sketch, K::horizontal, 0, p0, p1)).has_value());
    EXPECT_FALSE(offset(addRule(sketch, K::distance, 5, p0, 999)).has_value());
}

TEST(DimensionOffset, MakingADimensionDrivenSolvesAgain) {
    Sketch sketch(1, SketchPlane{});
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(30, 0);
    addRule(sketch, K::fixed, 0, a);
    addRule(sketch, K::horizontal, 0, -1, -1, sketch.addLine(a, b));
    const auto length = addRule(sketch, K::distance, 40, a, b);
    const auto clash = addRule(sketch, K::distance, 50, a, b);
    EXPECT_FALSE(sketch.solve());
    sketch.setConstraintDriven(clash, true);
    EXPECT_TRUE(sketch.solveSucceeded.get());
    EXPECT_TRUE(sketch.constraints.get().back().isDriven);
    EXPECT_NEAR(sketch.constraints.get().back().value, 40, 1e-6);  // follows the geometry now
    (void)length;
}

TEST(SketchAnnotations, LabelsAnchorsAndFlags) {
    Sketch sketch(1, SketchPlane::datum(SketchPlane::Base::xy, 0));
    const auto origin = sketch.addPoint(0, 0), end = sketch.addPoint(25, 0);
    const auto distance = addRule(sketch, K::distance, 25, origin, end);
    sketch.setDimensionOffset(distance, 5);
    const auto centre = sketch.addPoint(3, 4);
    const auto round = sketch.addCircle(centre, 10);
    const auto diameter = addRule(sketch, K::diameter, 20, -1, -1, round);
    const auto short1 = sketch.addPoint(0, 20), short2 = sketch.addPoint(7.5, 20);
    const auto small = addRule(sketch, K::distance, 7.5, short1, short2);

    auto d = annotationFor(sketch, distance);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, (SketchAnnotation::Kind{Dimension{"25.0", 25}}));
    EXPECT_EQ(d->anchor, (MKVec3{12.5, 5, 0}));
    EXPECT_FALSE(d->isDriven);
    EXPECT_EQ(d->symbolName(), "ruler");
    EXPECT_EQ(std::get<Dimension>(annotationFor(sketch, small)->kind).text, "7.50");

    auto r = annotationFor(sketch, diameter);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, (SketchAnnotation::Kind{Dimension{"R10.0", 10}}));
    EXPECT_EQ(r->anchor, (MKVec3{3, 14, 0}));

    sketch.constraints.edit([](auto& all) {
        for (auto& c : all) c.isDriven = c.kind == K::distance || c.kind == K::diameter;
    });
    sketch.failedConstraintIds.set({diameter});
    d = annotationFor(sketch, distance);
    EXPECT_EQ(std::get<Dimension>(d->kind).text, "(25.0)");
    EXPECT_TRUE(d->isDriven);
    EXPECT_FALSE(d->isFailed);
    r = annotationFor(sketch, diameter);
    EXPECT_EQ(std::get<Dimension>(r->kind).text, "(R10.0)");
    EXPECT_TRUE(r->isFailed);

    // Other units; the number never depends on the desktop's locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "run tools/setup.sh to generate de_DE.UTF-8";
    sketch.constraints.edit([](auto& all) {
        for (auto& c : all) c.isDriven = false;
    });
    const struct {
        LengthTextUnit unit;
        double value;
        const char* text;
    } units[] = {{LengthTextUnit::millimetres, 9.999, "10.00"},  // the decimals follow the value, not its text
                 {LengthTextUnit::centimetres, 25, "2.5"},
                 {LengthTextUnit::metres, 25, "0.025"},
                 {LengthTextUnit::inches, 25.4, "1"},
                 {LengthTextUnit::inches, 25, "0.984"},  // not near a sixteenth
                 {LengthTextUnit::feetInches, 25.4 * 18.5, "1' 6 1/2\""}};
    for (const auto& u : units) {
        sketch.setConstraintValue(distance, u.value);
        const auto label = std::get<Dimension>(annotationFor(sketch, distance, u.unit)->kind);
        EXPECT_EQ(label.text, u.text) << static_cast<int>(u.unit) << " " << u.value;
        EXPECT_EQ(label.value, u.value);
    }
    std::setlocale(LC_ALL, "C");
}

TEST(SketchAnnotations, GlyphsAnglesAndLostReferences) {
    Sketch sketch(1, SketchPlane::datum(SketchPlane::Base::xz, 0));
    const auto a = sketch.addPoint(0, 0), b = sketch.addPoint(10, 0), c = sketch.addPoint(0, 10);
    const auto base = sketch.addLine(a, b), side = sketch.addLine(a, c);
    const auto level = addRule(sketch, K::horizontal, 0, -1, -1, base);
    const auto right = addRule(sketch, K::angle, 90, -1, -1, base, side);
    const auto pin = addRule(sketch, K::fixed, 0, a);
    const auto lost = addRule(sketch, K::coincident, 0, 500, 501, 502);

    const auto shown = annotations(sketch, LengthTextUnit::millimetres);
    ASSERT_EQ(shown.size(), 3u);  // the lost constraint has nothing to stand on
    EXPECT_EQ(shown[0].id, level);
    EXPECT_EQ(shown[0].kind, (SketchAnnotation::Kind{K::horizontal}));
    EXPECT_EQ(shown[0].symbolName(), "arrow.left.and.right");
    EXPECT_EQ(shown[0].anchor, sketch.plane.get().worldPoint(5, 0));
    EXPECT_EQ(shown[1].id, right);
    EXPECT_EQ(shown[1].kind, (SketchAnnotation::Kind{Dimension{"90°", 90}}));
    EXPECT_EQ(shown[1].anchor, sketch.plane.get().worldPoint(2.5, 2.5));
    EXPECT_EQ(shown[2].id, pin);
    EXPECT_EQ(shown[2].symbolName(), "pin.fill");
    EXPECT_FALSE(annotationAnchor(sketch, sketch.constraints.get().back()).has_value());
    (void)lost;

    EXPECT_EQ(angleLabelText(90), "90");
    EXPECT_EQ(angleLabelText(12.5), "12.5");
    EXPECT_EQ(angleLabelText(33.333), "33.33");
    EXPECT_EQ(angleLabelText(0.001), "0");

    const struct {
        K kind;
        const char* name;
    } glyphs[] = {{K::coincident, "smallcircle.filled.circle"},
                  {K::vertical, "arrow.up.and.down"},
                  {K::equalLength, "equal.square"},
                  {K::perpendicular, "perspective"},
                  {K::parallel, "equal"},
                  {K::pointOnLine, "smallcircle.circle"},
                  {K::lineTangent, "circle.and.line.horizontal"},
                  {K::circleTangent, "circle.and.line.horizontal"},
                  {K::symmetric, "arrow.left.and.right.righttriangle.left.righttriangle.right"},
                  {K::midpoint, "align.horizontal.center"},
                  {K::equalRadius, "circle.circle"},
                  {K::pointOnCircle, "circle.dashed.inset.filled"},
                  {K::sharedMidpoint, "square.on.square.dashed"},
                  {K::pointOnEllipse, "link"},
                  {K::ellipseMajorRadius, "link"},
                  {K::splineTangent, "link"},
                  {static_cast<K>(42), "link"}};
    for (const auto& g : glyphs) {
        SketchAnnotation glyph;
        glyph.kind = g.kind;
        EXPECT_EQ(glyph.symbolName(), g.name) << static_cast<int>(g.kind);
    }
}

TEST(SketchAnnotations, EntityAnchors) {
    Sketch sketch(1, SketchPlane{});
    const auto c = sketch.addPoint(1, 1), s = sketch.addPoint(4, 5), e = sketch.addPoint(-4, 1);
    const auto arcId = sketch.addArc(c, s, e);
    const auto circleId = sketch.addCircle(c, 2);
    const auto lineId = sketch.addLine(s, e);
    expectPoint(entityAnchor(sketch, arcId), {1, 6});
    expectPoint(entityAnchor(sketch, circleId), {1, 3});
    expectPoint(entityAnchor(sketch, lineId), {(4 + sketch.point(e)->x) / 2, (5 + sketch.point(e)->y) / 2});
    EXPECT_FALSE(entityAnchor(sketch, c).has_value());  // points have none
    EXPECT_FALSE(entityAnchor(sketch, 999).has_value());

    // A distance without an offset falls back on the measured points' middle.
    const auto rule = addRule(sketch, K::distance, 0, s, s);
    expectPoint(annotationAnchor(sketch, sketch.constraints.get().back()), {4, 5});
    // One entity anchor alone, or the middle of two.
    addRule(sketch, K::equalRadius, 0, -1, -1, arcId, circleId);
    expectPoint(annotationAnchor(sketch, sketch.constraints.get().back()), {1, 4.5});
    addRule(sketch, K::pointOnCircle, 0, s, -1, circleId);
    expectPoint(annotationAnchor(sketch, sketch.constraints.get().back()), {1, 3});
    (void)rule;
}
