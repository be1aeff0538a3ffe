#include "model/part/Feature.h"
#include "model/testing/Builders.h"

#include <gtest/gtest.h>

using namespace morvo;
using Kind = Feature::Kind;

using test::makeFeature;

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
    Feature a = makeFeature(0, Kind::camPocket);
    a.cam = CAMParameters::fromJson(Json{{"depth", 3.0}});
    Feature b = a;
    EXPECT_EQ(a, b);
    b.cam = CAMParameters::fromJson(Json{{"depth", 4.0}});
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
    Feature f = makeFeature(0, Kind::mirrorBody, {}, 5);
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
    auto with = [](Feature f, auto change) {
        change(f);
        return f;
    };
    struct Case {
        Feature feature;
        std::string label;
    };
    CAMParameters rawNote;
    rawNote.manualKind = "raw";
    rawNote.note = "M8";
    const std::vector<Case> cases = {
        {with(makeFeature(0, Kind::extrude, {}, 5), [](Feature& f) { f.name = ""; }), "Extrude 5"},
        {with(makeFeature(0, Kind::extrude, {}, 5), [](Feature& f) { f.name = " "; }), " "},
        {makeFeature(0, Kind::extrude, {}, -5, MKBooleanOp::join), "Extrude 5 ∪"},
        {makeFeature(0, Kind::extrude, {}, -5, MKBooleanOp::cut), "Cut 5"},
        {with(makeFeature(0, Kind::extrude, {}, 5, MKBooleanOp::cut),
              [](Feature& f) { f.endCondition = Feature::EndCondition::throughAllBoth; }),
         "Cut through both"},
        {makeFeature(0, Kind::extrude, {}, 12345), "Extrude 1.23e+04"},
        {makeFeature(0, Kind::revolve, {}, 360, MKBooleanOp::cut), "Revolve 360° −"},
        {makeFeature(0, Kind::fillet, {}, 2), "Fillet all r2"},
        {with(makeFeature(0, Kind::fillet, {}, 2), [](Feature& f) { f.edgeNames = {"a^b"}; }), "Fillet 1 edge r2"},
        {makeFeature(0, Kind::chamfer, {}, 0.5), "Chamfer 0 edges 0.5"},
        {with(makeFeature(0, Kind::hole), [](Feature& f) { f.holeSize = "M3"; }), "M3 hole"},
        {with(makeFeature(0, Kind::hole), [](Feature& f) { f.holeStyle = HoleStyle::counterbore; }), "? counterbore"},
        {with(makeFeature(0, Kind::pattern),
              [](Feature& f) {
                  f.patternKind = Feature::PatternKind::linear;
                  f.patternCount = 4;
              }),
         "Pattern ×4 linear"},
        {with(makeFeature(0, Kind::pattern),
              [](Feature& f) {
                  f.patternKind = Feature::PatternKind::mirrorH;
                  f.patternCount = 9;
              }),
         "Mirror"},
        {with(makeFeature(0, Kind::splitBody, {}, 10), [](Feature& f) { f.splitKeep = -1; }),
         "Split body at XY +10 — keep the Z− side"},
        {with(makeFeature(0, Kind::mirrorBody), [](Feature& f) { f.faceNames = {"F2|end"}; }),
         "Mirror body across the face F2|end, copy only"},
        {with(makeFeature(0, Kind::dome, {}, -3), [](Feature& f) { f.domeRadius = 10; }), "Dish 3 ⌀20"},
        {with(makeFeature(0, Kind::moveBody),
              [](Feature& f) {
                  f.moveAngle = -45;
                  f.moveAxis = 7;
              }),
         "Move body -45° about Z"},
        {with(makeFeature(0, Kind::moveBody),
              [](Feature& f) {
                  f.faceNames = {"F4|s|L0S0"};
                  f.moveX = 10;
                  f.moveY = -0.0;
                  f.moveAngle = 90;
              }),
         "Move body F4 +10, +0, +0 · +90° about Z"},
        {with(makeFeature(0, Kind::camManual), [&](Feature& f) { f.cam = rawNote; }), "NC: M8"},
        {makeFeature(0, Kind::camManual), "Note: "},
        {with(makeFeature(0, Kind::camSurface),
              [](Feature& f) {
                  f.cam = CAMParameters::fromJson(Json{{"surface", "finish"}});
                  f.faceNames = {"a"};
              }),
         "3D Finish · 1 face"},
        {with(makeFeature(0, Kind::camSurface),
              [](Feature& f) {
                  f.cam = CAMParameters::fromJson(Json{{"finishAllowance", 0.25}});
              }),
         "3D Rough, 0.25 left"},
        {with(makeFeature(0, Kind::text, {}, 0, MKBooleanOp::cut), [](Feature& f) { f.textString = "HI"; }),
         "Engrave “HI”"},
        {with(makeFeature(0, Kind::thread, {}, 0.5),
              [](Feature& f) {
                  f.threadNominal = 3;
                  f.threadInside = true;
              }),
         "M3 × 0.5 inside thread"},
        {with(makeFeature(0, Kind::channel, {}, 4),
              [](Feature& f) {
                  f.channelWidth = 3;
                  f.channelCavityWidth = 5;
              }),
         "Snap-in channel 3 opening, 5 inside × 4 deep"},
        {with(makeFeature(0, Kind::lattice, {}, 6),
              [](Feature& f) {
                  f.latticeStyle = LatticeStyle::honeycomb;
                  f.latticeDiameter = 4;
              }),
         "Honeycomb 4 across at 6 through"},
        {with(makeFeature(0, Kind::camDrill),
              [](Feature& f) {
                  f.cam = CAMParameters::fromJson(Json{{"peck", 1.0}});
                  f.holeSize = "M4";
              }),
         "Drill, pecking M4"},
        {makeFeature(0, Kind::sketch), "Sketch"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.feature.displayName(), c.label);
    EXPECT_EQ(makeFeature(0, Kind::sketch).displayName("Sketch 2 · XY"), "Sketch 2 · XY");
}

TEST(Feature, OrderProblems) {
    const std::string sketchFirst = "A sketch has to come before the feature that uses it";
    const std::string patternAfter = "A pattern has to come after the feature it repeats";

    EXPECT_FALSE(featureOrderProblem({}));
    EXPECT_FALSE(featureOrderProblem({makeFeature(1, Kind::sketch, 1), makeFeature(2, Kind::extrude, 1)}));
    EXPECT_EQ(featureOrderProblem({makeFeature(2, Kind::extrude, 1), makeFeature(1, Kind::sketch, 1)}), sketchFirst);
    EXPECT_FALSE(featureOrderProblem(
        {makeFeature(2, Kind::extrude, 5), makeFeature(1, Kind::sketch, 1)}));  // no row for sketch 5

    Feature loft = makeFeature(4, Kind::loft, 1);
    loft.secondSketchId = 2;
    loft.loftSectionIds = {3};
    EXPECT_EQ(featureOrderProblem({makeFeature(1, Kind::sketch, 1), makeFeature(2, Kind::sketch, 2), loft,
                                   makeFeature(3, Kind::sketch, 3)}),
              sketchFirst);

    Feature pattern = makeFeature(0, Kind::pattern);
    pattern.id = 7;
    pattern.patternSource = 2;
    EXPECT_EQ(featureOrderProblem({makeFeature(1, Kind::sketch, 1), pattern, makeFeature(2, Kind::extrude, 1)}),
              patternAfter);
    pattern.patternSource = 99;
    EXPECT_FALSE(featureOrderProblem({makeFeature(1, Kind::sketch, 1), pattern, makeFeature(2, Kind::extrude, 1)}));
}
