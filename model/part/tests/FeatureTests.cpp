#include "model/part/Feature.h"

#include <gtest/gtest.h>

using namespace morvo;
using Kind = Feature::Kind;

namespace {

Feature make(Kind kind, double value = 0, MKBooleanOp op = MKBooleanOp::none) {
    Feature f;
    f.kind = kind;
    f.value = value;
    f.op = op;
    return f;
}

}  // namespace

TEST(Feature, StoredNamesRoundTrip) {
    for (int i = 0; i < Feature::kindCount; ++i) {
        auto kind = static_cast<Kind>(i);
        EXPECT_EQ(featureKindNamed(storedName(kind)), kind);
    }
    EXPECT_EQ(storedName(Kind::mirrorBody), "mirrorBody");
    EXPECT_EQ(storedName(Kind::camSurface), "camSurface");
    EXPECT_FALSE(featureKindNamed("Extrude"));
    EXPECT_EQ(endConditionNamed("throughAllBoth"), Feature::EndCondition::throughAllBoth);
    EXPECT_FALSE(endConditionNamed("sideways"));
    EXPECT_EQ(holeStyleNamed("heatSet"), HoleStyle::heatSet);
    EXPECT_EQ(label(Feature::EndCondition::throughAllBoth), "Through All — Both");
    EXPECT_TRUE(needsFace(Feature::EndCondition::offsetFromSurface));
    EXPECT_FALSE(needsFace(Feature::EndCondition::upToNext));
    EXPECT_EQ(needsFaceMessage(Feature::EndCondition::upToFace),
              "Up to Face needs a face to stop at — pick one in the viewport first");
}

TEST(Feature, EqualityCopiesAndDefaults) {
    Feature a = make(Kind::camPocket);
    a.cam = Json{{"depth", 3.0}};
    Feature b = a;
    EXPECT_EQ(a, b);
    b.cam = Json{{"depth", 4.0}};
    EXPECT_NE(a, b);  // a CAM setting alone makes them differ
    Feature copy = a.duplicated(9);
    EXPECT_EQ(copy.id, 9);
    copy.id = a.id;
    EXPECT_EQ(copy, a);
    Feature fresh;
    EXPECT_TRUE(fresh.loftIsRuled);
    EXPECT_EQ(fresh.moveAxis, 2);
    EXPECT_EQ(fresh.textHeight, 8);
    EXPECT_EQ(fresh.gearPressureAngle, 20);
}

TEST(Feature, PlaneAndAxisLabels) {
    Feature f = make(Kind::mirrorBody, 5);
    EXPECT_EQ(f.mirrorPlaneLabel(), "XY +5");
    f.moveAxis = 7;
    f.value = 0;
    EXPECT_EQ(f.mirrorPlaneLabel(), "XY");
    f.moveAxis = -3;
    EXPECT_EQ(f.mirrorPlaneLabel(), "YZ");
    EXPECT_EQ(f.axisLabel(), "X");
    f.faceNames = {"F3|end"};
    f.value = 4;
    EXPECT_EQ(f.mirrorPlaneLabel(), "the face F3|end");
}

TEST(Feature, DisplayNames) {
    auto with = [](Feature f, auto change) { change(f); return f; };
    struct Case { Feature feature; std::string label; };
    Json rawNote = {{"manualKind", "raw"}, {"note", "M8"}};
    const std::vector<Case> cases = {
        {with(make(Kind::extrude, 5), [](Feature& f) { f.name = ""; }), "Extrude 5"},
        {with(make(Kind::extrude, 5), [](Feature& f) { f.name = " "; }), " "},
        {make(Kind::extrude, -5, MKBooleanOp::join), "Extrude 5 ∪"},
        {make(Kind::extrude, -5, MKBooleanOp::cut), "Cut 5"},
        {with(make(Kind::extrude, 5, MKBooleanOp::cut), [](Feature& f) { f.endCondition = Feature::EndCondition::throughAllBoth; }), "Cut through both"},
        {make(Kind::extrude, 12345), "Extrude 1.23e+04"},
        {make(Kind::revolve, 360, MKBooleanOp::cut), "Revolve 360° −"},
        {make(Kind::fillet, 2), "Fillet all r2"},
        {with(make(Kind::fillet, 2), [](Feature& f) { f.edgeNames = {"a^b"}; }), "Fillet 1 edge r2"},
        {make(Kind::chamfer, 0.5), "Chamfer 0 edges 0.5"},
        {with(make(Kind::hole), [](Feature& f) { f.holeSize = "M3"; }), "M3 hole"},
        {with(make(Kind::hole), [](Feature& f) { f.holeStyle = HoleStyle::counterbore; }), "? counterbore"},
        {with(make(Kind::pattern), [](Feature& f) { f.patternKind = Feature::PatternKind::linear; f.patternCount = 4; }), "Pattern ×4 linear"},
        {with(make(Kind::pattern), [](Feature& f) { f.patternKind = Feature::PatternKind::mirrorH; f.patternCount = 9; }), "Mirror"},
        {with(make(Kind::splitBody, 10), [](Feature& f) { f.splitKeep = -1; }), "Split body at XY +10 — keep the Z− side"},
        {with(make(Kind::mirrorBody), [](Feature& f) { f.faceNames = {"F2|end"}; }), "Mirror body across the face F2|end, copy only"},
        {with(make(Kind::dome, -3), [](Feature& f) { f.domeRadius = 10; }), "Dish 3 ⌀20"},
        {with(make(Kind::moveBody), [](Feature& f) { f.moveAngle = -45; f.moveAxis = 7; }), "Move body -45° about Z"},
        {with(make(Kind::moveBody), [](Feature& f) { f.faceNames = {"F4|s|L0S0"}; f.moveX = 10; f.moveY = -0.0; f.moveAngle = 90; }),
         "Move body F4 +10, +0, +0 · +90° about Z"},
        {with(make(Kind::camManual), [&](Feature& f) { f.cam = rawNote; }), "NC: M8"},
        {make(Kind::camManual), "Note: "},
        {with(make(Kind::camSurface), [](Feature& f) { f.cam = Json{{"surface", "finish"}}; f.faceNames = {"a"}; }), "3D Finish · 1 face"},
        {with(make(Kind::camSurface), [](Feature& f) { f.cam = Json{{"finishAllowance", 0.25}}; }), "3D Rough, 0.25 left"},
        {with(make(Kind::text, 0, MKBooleanOp::cut), [](Feature& f) { f.textString = "HI"; }), "Engrave “HI”"},
        {with(make(Kind::thread, 0.5), [](Feature& f) { f.threadNominal = 3; f.threadInside = true; }), "M3 × 0.5 inside thread"},
        {with(make(Kind::channel, 4), [](Feature& f) { f.channelWidth = 3; f.channelCavityWidth = 5; }), "Snap-in channel 3 opening, 5 inside × 4 deep"},
        {with(make(Kind::lattice, 6), [](Feature& f) { f.latticeStyle = LatticeStyle::honeycomb; f.latticeDiameter = 4; }), "Honeycomb 4 across at 6 through"},
        {with(make(Kind::camDrill), [](Feature& f) { f.cam = Json{{"peck", 1.0}}; f.holeSize = "M4"; }), "Drill, pecking M4"},
        {make(Kind::sketch), "Sketch"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.feature.displayName(), c.label);
    EXPECT_EQ(make(Kind::sketch).displayName("Sketch 2 · XY"), "Sketch 2 · XY");
}

TEST(Feature, OrderProblems) {
    auto sketchRow = [](int id, int sketchId) { Feature f = make(Kind::sketch); f.id = id; f.sketchId = sketchId; return f; };
    auto uses = [](int id, Kind kind, int sketchId) { Feature f = make(kind); f.id = id; f.sketchId = sketchId; return f; };
    const std::string sketchFirst = "A sketch has to come before the feature that uses it";
    const std::string patternAfter = "A pattern has to come after the feature it repeats";

    EXPECT_FALSE(featureOrderProblem({}));
    EXPECT_FALSE(featureOrderProblem({sketchRow(1, 1), uses(2, Kind::extrude, 1)}));
    EXPECT_EQ(featureOrderProblem({uses(2, Kind::extrude, 1), sketchRow(1, 1)}), sketchFirst);
    EXPECT_FALSE(featureOrderProblem({uses(2, Kind::extrude, 5), sketchRow(1, 1)}));  // no row for sketch 5

    Feature loft = uses(4, Kind::loft, 1);
    loft.secondSketchId = 2;
    loft.loftSectionIds = {3};
    EXPECT_EQ(featureOrderProblem({sketchRow(1, 1), sketchRow(2, 2), loft, sketchRow(3, 3)}), sketchFirst);

    Feature pattern = make(Kind::pattern);
    pattern.id = 7;
    pattern.patternSource = 2;
    EXPECT_EQ(featureOrderProblem({sketchRow(1, 1), pattern, uses(2, Kind::extrude, 1)}), patternAfter);
    pattern.patternSource = 99;
    EXPECT_FALSE(featureOrderProblem({sketchRow(1, 1), pattern, uses(2, Kind::extrude, 1)}));
}
