#include "model/document/DocumentReplay.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kernel/MKKernel.h"
#include "model/document/tests/BuildTestSupport.h"

namespace morvo {

using test::BuildFixture;
using test::makeFeature;
using test::tags;
using Kind = Feature::Kind;
using Tags = std::vector<std::string>;

namespace {

struct BuildReplay : BuildFixture {
    // Sketch 1 with a 20 × 10 rectangle, its sketch row (id 1) and an extrude (id 2).
    void sketchAndExtrude(double depth = 5) {
        addRectangleSketch(1, 0, 0, 20, 10);
        add(makeFeature(1, Kind::sketch, 1));
        add(makeFeature(2, Kind::extrude, 1, depth));
    }
    // Sketch 3 with free points for holes, drilled by hole id 4.
    void holeSketch(std::vector<std::pair<double, double>> points,
                    SketchPlane plane = SketchPlane::datum(SketchPlane::Base::xy, 0)) {
        auto sketch = addSketch(3, plane);
        for (auto [x, y] : points) sketch->addPoint(x, y);
        Feature hole = makeFeature(4, Kind::hole, 3, 6);
        hole.holeSize = "M3";
        hole.holeStyle = HoleStyle::clearance;
        add(hole);
    }
    Feature pattern(int id, int source, int count) {
        Feature p = makeFeature(id, Kind::pattern);
        p.patternSource = source;
        p.patternCount = count;
        return p;
    }
    std::string keyOf(const std::vector<ReplayStep>& steps, const std::string& tag) {
        for (const auto& s : steps)
            if (s.tag == tag) return s.cacheKey;
        ADD_FAILURE() << "no step " << tag;
        return {};
    }
};

std::vector<std::array<double, 2>> holePoints(const ReplayStep& step) {
    const auto& bytes = std::get<ReplayStep::Hole>(step.kind).points;
    auto points = unpackRecords<MKPoint2>(bytes);
    std::vector<std::array<double, 2>> out;
    for (auto p : points) out.push_back({p.u, p.v});
    return out;
}

void expectPoints(const std::vector<std::array<double, 2>>& actual,
                  const std::vector<std::array<double, 2>>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i][0], expected[i][0], 1e-9) << i;
        EXPECT_NEAR(actual[i][1], expected[i][1], 1e-9) << i;
    }
}

}  // namespace

TEST_F(BuildReplay, ASketchAndItsExtrudeGiveTaggedStepsWithRunningKeys) {
    sketchAndExtrude();
    auto steps = build();
    ASSERT_EQ(tags(steps), (Tags{"F1", "F2"}));
    const auto& features = doc->part().features.get();
    const std::string k1 = doc->featureKey(features[0]), k2 = doc->featureKey(features[1]);
    EXPECT_EQ(steps[0].cacheKey, "|" + k1);
    EXPECT_EQ(steps[1].cacheKey, "|" + k1 + "|" + k2);
    EXPECT_EQ(steps[0].label, "Sketch 1 · Top (XY)");
    EXPECT_EQ(steps[1].label, "Extrude 5");
    EXPECT_TRUE(std::holds_alternative<ReplayStep::DefineSketch>(steps[0].kind));
    const auto& extrude = std::get<ReplayStep::Extrude>(steps[1].kind);
    ASSERT_EQ(extrude.loops.size(), 1u);
    EXPECT_EQ(extrude.loops[0].size(), 4u * 80u);
    EXPECT_EQ(extrude.op, MKBooleanOp::none);  // the first solid stands as a body
    EXPECT_TRUE(doc->planHasBodyBefore.get());
    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());

    // A new depth changes only the extrude's key.
    edit(2, [](Feature& f) { f.value = 7; });
    auto deeper = build();
    EXPECT_EQ(deeper[0].cacheKey, steps[0].cacheKey);
    EXPECT_NE(deeper[1].cacheKey, steps[1].cacheKey);

    // A moved sketch point changes both: the row and the extrude read the sketch.
    auto sketch = doc->sketchWithId(1);
    sketch->setPoint(sketch->points.get()[2].id, {25, 10});
    auto moved = build();
    EXPECT_NE(moved[0].cacheKey, deeper[0].cacheKey);
    EXPECT_NE(moved[1].cacheKey, deeper[1].cacheKey);
}

TEST_F(BuildReplay, TheRollbackMarkerCutsTheHistory) {
    sketchAndExtrude();
    const std::pair<std::optional<std::int64_t>, Tags> cases[] = {
        {std::nullopt, {"F1", "F2"}}, {1, {"F1"}}, {0, {}}, {99, {"F1", "F2"}}, {-3, {}}};
    for (const auto& [index, expected] : cases) {
        doc->part().rollbackIndex.set(index);
        EXPECT_EQ(tags(build()), expected) << index.value_or(-100);
    }
}

TEST_F(BuildReplay, ASuppressedSketchRowRefusesEveryFeatureThatUsesItsSketch) {
    sketchAndExtrude();
    addRectangleSketch(5, 0, 0, 4, 4);
    addRectangleSketch(6, 0, 0, 3, 3);
    Feature row5 = makeFeature(5, Kind::sketch, 5);
    row5.suppressed = true;
    add(row5);
    Feature loft = makeFeature(7, Kind::loft, 1);
    loft.secondSketchId = 6;
    loft.loftSectionIds = {5};
    add(loft);
    Feature sweep = makeFeature(8, Kind::sweep, 6);
    sweep.secondSketchId = 5;
    add(sweep);
    add(makeFeature(9, Kind::extrude, 5, 3));

    auto steps = build();
    EXPECT_EQ(tags(steps), (Tags{"F1", "F2"}));
    EXPECT_EQ(doc->messages.unbuiltFeatures.get(),
              (std::map<int, std::string>{{7, kSketchSuppressed}, {8, kSketchSuppressed}, {9, kSketchSuppressed}}));
}

TEST_F(BuildReplay, SuppressedHeldBackAndRefusedFeaturesAddNothingToLaterKeys) {
    sketchAndExtrude();
    add(makeFeature(3, Kind::extrude, 1, 9, MKBooleanOp::join));
    const std::string plain = build().back().cacheKey;

    // The same history with a held-back fillet, a suppressed chamfer and a
    // refused hole in front of the last extrude.
    auto features = doc->part().features.get();
    Feature fillet = makeFeature(10, Kind::fillet, std::nullopt, 1);
    Feature chamfer = makeFeature(11, Kind::chamfer, std::nullopt, 1);
    chamfer.suppressed = true;
    Feature hole = makeFeature(12, Kind::hole, 1, 5);  // no size: refused
    features.insert(features.begin() + 2, {fillet, chamfer, hole});
    doc->part().features.set(features);
    doc->rebuildState.previewSuppressed.set({10});

    auto steps = build();
    EXPECT_EQ(tags(steps), (Tags{"F1", "F2", "F3"}));
    EXPECT_EQ(steps.back().cacheKey, plain);
    EXPECT_EQ(doc->messages.unbuiltFeatures.get(), (std::map<int, std::string>{{12, kNoPointsToDrill}}));
}

TEST_F(BuildReplay, APatternOfAHoleAddsItsCopiesAfterTheHole) {
    holeSketch({{1, 2}, {5, 2}});
    Feature p = pattern(9, 4, 3);
    p.patternDX = 10;
    p.patternDY = 1;
    add(p);
    auto steps = build();
    ASSERT_EQ(tags(steps), (Tags{"F4", "F9i1", "F9i2"}));
    expectPoints(holePoints(steps[0]), {{1, 2}, {5, 2}});
    expectPoints(holePoints(steps[1]), {{11, 3}, {15, 3}});
    expectPoints(holePoints(steps[2]), {{21, 4}, {25, 4}});
    EXPECT_EQ(std::get<ReplayStep::Hole>(steps[1].kind).points.size(), 32u);
    EXPECT_EQ(steps[1].label, "Pattern ×3 linear");
    const std::string patternKey = doc->featureKey(p), holeKey = doc->featureKey(doc->part().features.get()[0]);
    EXPECT_EQ(steps[1].cacheKey, steps[0].cacheKey + "|" + patternKey + "#1|" + holeKey);
    EXPECT_EQ(steps[2].cacheKey, steps[1].cacheKey + "|" + patternKey + "#2|" + holeKey);
    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());
}

TEST_F(BuildReplay, APatternWithNothingToRepeatIsRefused) {
    holeSketch({{1, 2}});
    const std::function<void(Feature&)> cases[] = {
        [](Feature& p) { p.patternCount = 1; },
        [](Feature& p) { p.patternCount = 0; },
        [](Feature& p) { p.patternSource = 77; },
        [](Feature& p) { p.patternSource.reset(); },
    };
    for (const auto& change : cases) {
        doc->part().features.edit([](auto& all) { all.resize(1); });
        Feature p = pattern(9, 4, 3);
        change(p);
        add(p);
        EXPECT_EQ(tags(build()), Tags{"F4"});
        EXPECT_EQ(doc->messages.unbuiltFeatures.get(), (std::map<int, std::string>{{9, kNothingToRepeat}}));
    }
    // A suppressed source is gone for the pattern too.
    edit(4, [](Feature& f) { f.suppressed = true; });
    edit(9, [](Feature& f) { f.patternSource = 4; });
    EXPECT_TRUE(build().empty());
    EXPECT_EQ(doc->messages.unbuiltFeatures.get(), (std::map<int, std::string>{{9, kNothingToRepeat}}));
}

TEST_F(BuildReplay, APatternOfAFilletMakesNoStepAndNoRefusal) {
    sketchAndExtrude();
    add(makeFeature(3, Kind::fillet, std::nullopt, 1));
    add(pattern(9, 3, 3));
    EXPECT_EQ(tags(build()), (Tags{"F1", "F2", "F3"}));
    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());
}

TEST_F(BuildReplay, APatternStillRepeatsASourceHeldBackForADrag) {
    holeSketch({{1, 2}});
    Feature p = pattern(9, 4, 2);
    p.patternDX = 10;
    add(p);
    doc->rebuildState.previewSuppressed.set({4});
    EXPECT_EQ(tags(build()), Tags{"F9i1"});
}

TEST_F(BuildReplay, PatternCopiesMoveInTheSketchPlaneOrThroughTheWorld) {
    struct Case {
        const char* what;
        SketchPlane plane;
        Feature::PatternKind kind;
        double dx, dy, cx, cy, angle;
        std::array<double, 2> expected;  // where (1, 2) goes in the first copy
    };
    SketchPlane turned = SketchPlane::datum(SketchPlane::Base::xy, 0);
    turned.faceOrigin = MKVec3{0, 0, 5};
    turned.faceNormal = MKVec3{0, 0, 1};
    turned.faceUAxis = MKVec3{0, 1, 0};  // v then runs along world −x
    const SketchPlane yz = SketchPlane::datum(SketchPlane::Base::yz, 0);
    const SketchPlane xz = SketchPlane::datum(SketchPlane::Base::xz, 0);
    const Case cases[] = {
        // Along world X the plane x = 0 cannot move: the step goes along its u axis.
        {"linear on YZ", yz, Feature::PatternKind::linear, 10, 0, 0, 0, 0, {11, 2}},
        {"linear on XZ stays in plane", xz, Feature::PatternKind::linear, 10, 0, 0, 0, 0, {11, 2}},
        {"linear on a turned level face", turned, Feature::PatternKind::linear, 10, 0, 0, 0, 0, {1, -8}},
        {"circular on a turned level face", turned, Feature::PatternKind::circular, 0, 0, 0, 0, 90, {-2, 1}},
        {"circular on YZ uses plane coordinates", yz, Feature::PatternKind::circular, 0, 0, 0, 0, 90, {-2, 1}},
        {"mirrorV on YZ uses plane coordinates", yz, Feature::PatternKind::mirrorV, 0, 0, 3, 0, 0, {5, 2}},
        {"mirrorV on XZ mirrors world x", xz, Feature::PatternKind::mirrorV, 0, 0, 3, 0, 0, {5, 2}},
        {"mirrorH on a turned level face", turned, Feature::PatternKind::mirrorH, 0, 0, 0, 4, 0, {7, 2}},
    };
    for (const auto& c : cases) {
        doc = Document::make(nullptr);
        holeSketch({{1, 2}}, c.plane);
        Feature p = pattern(9, 4, 2);
        p.patternKind = c.kind;
        p.patternDX = c.dx, p.patternDY = c.dy, p.patternCX = c.cx, p.patternCY = c.cy, p.patternAngle = c.angle;
        add(p);
        auto steps = build();
        ASSERT_EQ(steps.size(), 2u) << c.what;
        SCOPED_TRACE(c.what);
        expectPoints(holePoints(steps[1]), {c.expected});
    }
}

TEST_F(BuildReplay, ExtrudeCopiesJoinOrCutAndMirrorCopiesTurnTheirArcsTheOtherWay) {
    sketchAndExtrude();
    auto circle = addSketch(5);
    circle->addCircle(circle->addPoint(30, 5), 2);
    add(makeFeature(5, Kind::sketch, 5));
    add(makeFeature(6, Kind::extrude, 5, 4, MKBooleanOp::cut));
    Feature mirror = pattern(9, 6, 2);
    mirror.patternKind = Feature::PatternKind::mirrorV;
    mirror.patternCX = 10;
    add(mirror);
    Feature copies = pattern(10, 2, 2);
    copies.patternDX = 40;
    add(copies);

    auto steps = build();
    ASSERT_EQ(tags(steps), (Tags{"F1", "F2", "F5", "F6", "F9i1", "F10i1"}));
    const auto& cut = std::get<ReplayStep::Extrude>(steps[3].kind);
    const auto& mirrored = std::get<ReplayStep::Extrude>(steps[4].kind);
    EXPECT_EQ(mirrored.op, MKBooleanOp::cut);
    auto before = unpackRecords<MKProfileSeg>(cut.loops.at(0));
    auto after = unpackRecords<MKProfileSeg>(mirrored.loops.at(0));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i].kind, MKProfileSeg::arc);
        EXPECT_NE(before[i].counterClockwise != 0, after[i].counterClockwise != 0);
        EXPECT_NEAR(after[i].cx, 20 - before[i].cx, 1e-9);
    }
    // The first extrude stood as a new body; its copy joins.
    const auto& copy = std::get<ReplayStep::Extrude>(steps[5].kind);
    EXPECT_EQ(copy.op, MKBooleanOp::join);
    EXPECT_EQ(test::loopBounds(copy.loops.at(0)), (std::array<double, 4>{40, 0, 60, 10}));
}

TEST_F(BuildReplay, FeaturesThatBuildNothingGetTheirSentence) {
    auto open = addSketch(1);
    auto a = open->addPoint(0, 0), b = open->addPoint(10, 0), c = open->addPoint(10, 10);
    open->addLine(a, b);
    open->addLine(b, c);
    auto empty = addSketch(2);
    add(makeFeature(1, Kind::sketch, 1));
    add(makeFeature(2, Kind::extrude, 1, 5));
    add(makeFeature(3, Kind::revolve, 42, 90));
    Feature thin = makeFeature(4, Kind::extrude, 2, 5);
    thin.thinThickness = 2;
    add(thin);
    add(makeFeature(5, Kind::lattice, std::nullopt, 0));
    add(makeFeature(6, Kind::sketch, 42));
    Feature hole = makeFeature(7, Kind::hole, 1, 5);
    hole.holeSize = "No such size";
    hole.holeStyle = HoleStyle::tapped;
    add(hole);

    auto steps = build();
    EXPECT_EQ(tags(steps), Tags{"F1"});
    const auto& refusals = doc->messages.unbuiltFeatures.get();
    const std::string chain = refusals.at(2);
    EXPECT_EQ(chain.rfind(kBuildsNothingBecause, 0), 0u) << chain;
    EXPECT_EQ(chain.find("marked in red"), std::string::npos) << chain;
    EXPECT_EQ(chain, std::string(kBuildsNothingBecause) +
                         "The shape isn't closed — 2 loose ends. Join them, draw the missing side, or end them on a "
                         "construction line and it closes along it");
    EXPECT_EQ(refusals.at(3), kSketchGone);
    EXPECT_EQ(refusals.at(4), kThinNeedsOneRun);
    EXPECT_EQ(refusals.at(5), kBuildsNothing);
    EXPECT_EQ(refusals.at(6), kBuildsNothing);
    EXPECT_EQ(refusals.at(7), kNoPointsToDrill);
    EXPECT_EQ(refusals.size(), 6u);
}

TEST_F(BuildReplay, FeaturesOfSubsystemsThisBuildLacksSaySoInsteadOfBuildingNothing) {
    sketchAndExtrude();
    add(makeFeature(4, Kind::gear, 1, 5));
    Feature art = makeFeature(5, Kind::artwork, 1, 1);
    art.textString = "<svg/>";
    add(art);
    build();
    EXPECT_EQ(doc->messages.unbuiltFeatures.get(),
              (std::map<int, std::string>{{4, kGearNotBuilt}, {5, kArtworkNotBuilt}}));
}

TEST_F(BuildReplay, EngravedTextCutsItsLettersIntoThePart) {
    sketchAndExtrude();
    addSketch(3, SketchPlane::datum(SketchPlane::Base::xy, 5));
    add(makeFeature(3, Kind::sketch, 3));
    Feature text = makeFeature(4, Kind::text, 3, 1, MKBooleanOp::cut);
    text.textString = "HI";
    text.textHeight = 6;
    text.textX = 2;
    text.textY = 2;
    add(text);
    auto steps = build();
    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());
    ASSERT_EQ(tags(steps).back(), "F4");
    const auto& cut = std::get<ReplayStep::Extrude>(steps.back().kind);
    EXPECT_EQ(cut.loops.size(), 2u);  // one outline per letter
    const auto box = test::loopBounds(cut.loops[0]);
    EXPECT_NEAR(box[1], 2, 0.05);
    EXPECT_NEAR(box[3], 8, 0.05);

    doc->rebuild(true);
    ASSERT_TRUE(doc->shape());
    const double volume = MKKernel::volumeOf(doc->shape());
    EXPECT_LT(volume, 20 * 10 * 5 - 5);
    EXPECT_GT(volume, 20 * 10 * 5 - 60);

    // An outline lookup that gives nothing builds nothing, as any feature.
    doc->services().stepLookups.textOutlineLoops = [](auto&&...) { return MKLoops{}; };
    build();
    EXPECT_EQ(doc->messages.unbuiltFeatures.get().at(4), kBuildsNothing);
}

TEST_F(BuildReplay, ACamSetupRowAddsItsKeyWithoutAStep) {
    Feature setup = makeFeature(1, Kind::camSetup);
    add(setup);
    addRectangleSketch(2, 0, 0, 5, 5);
    add(makeFeature(2, Kind::extrude, 2, 3));
    auto steps = build();
    EXPECT_EQ(tags(steps), Tags{"F2"});
    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());
    EXPECT_TRUE(doc->machining.plannedWithoutStock.get());
    EXPECT_NE(steps[0].cacheKey.find(";stock none;"), std::string::npos) << steps[0].cacheKey;

    CAMParameters settings;
    settings.stockMargin = MKVec3{2, 2, 2};
    edit(1, [&](Feature& f) { f.cam = settings; });
    EXPECT_NE(build()[0].cacheKey, steps[0].cacheKey);

    // Once a solid stands, the setup's stock box enters the key.
    doc->rebuild(true);
    ASSERT_TRUE(doc->shape());
    doc->machining.plannedWithoutStock.set(false);
    auto stocked = build();
    EXPECT_FALSE(doc->machining.plannedWithoutStock.get());
    EXPECT_NE(stocked[0].cacheKey.find(";stock -2.000,-2.000,-2.000-7.000,7.000,5.000;"), std::string::npos)
        << stocked[0].cacheKey;
}

TEST_F(BuildReplay, UnbuiltFeaturesTellObserversOnlyOfAChange) {
    add(makeFeature(1, Kind::extrude, 42, 5));
    int told = 0;
    auto watch = doc->messages.unbuiltFeatures.observe([&] { ++told; });
    build();
    build();
    EXPECT_EQ(told, 1);
}

// ---- drag preview suppression

struct DragPreview : BuildFixture {
    void history(std::initializer_list<Kind> kinds) {
        int id = 1;
        for (Kind k : kinds) add(makeFeature(id++, k, std::nullopt, 1));
    }
    double saved = Document::slowPreviewThreshold;
    ~DragPreview() override { Document::slowPreviewThreshold = saved; }
};

TEST_F(DragPreview, TrailingDressUpsAreHeldBackUntilTheDragEnds) {
    history({Kind::extrude, Kind::extrude, Kind::fillet, Kind::chamfer});
    doc->suppressPreviewsForDrag(2);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), (std::set<int>{3, 4}));
    EXPECT_TRUE(doc->clearPreviewSuppression());
    EXPECT_TRUE(doc->rebuildState.previewSuppressed.get().empty());
    EXPECT_FALSE(doc->clearPreviewSuppression());
}

TEST_F(DragPreview, OnlySlowFeaturesBeforeTheTrailingRunAreHeldBack) {
    history({Kind::extrude, Kind::fillet, Kind::extrude, Kind::fillet, Kind::shell});
    doc->rebuildState.lastStepSeconds.set({{2, 0.05}, {3, 0.1}});
    doc->suppressPreviewsForDrag(1);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), (std::set<int>{3, 4, 5}));

    doc->clearPreviewSuppression();
    Document::slowPreviewThreshold = 1e9;
    doc->suppressPreviewsForDrag(1);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), (std::set<int>{4, 5}));

    doc->clearPreviewSuppression();
    Document::slowPreviewThreshold = 0;
    doc->suppressPreviewsForDrag(1);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), (std::set<int>{2, 3, 4, 5}));
}

TEST_F(DragPreview, SuppressedLastAndRolledBackFeaturesAreLeftAlone) {
    history({Kind::extrude, Kind::extrude, Kind::fillet, Kind::draft});
    edit(4, [](Feature& f) { f.suppressed = true; });
    doc->suppressPreviewsForDrag(2);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), std::set<int>{3});

    doc->clearPreviewSuppression();
    doc->suppressPreviewsForDrag(4);  // the last feature: nothing after it
    doc->suppressPreviewsForDrag(99);
    EXPECT_TRUE(doc->rebuildState.previewSuppressed.get().empty());

    edit(4, [](Feature& f) { f.suppressed = false; });
    doc->part().rollbackIndex.set(2);
    doc->rebuildState.lastStepSeconds.set({{3, 5.0}, {4, 5.0}});
    doc->suppressPreviewsForDrag(1);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), std::set<int>{});
    doc->suppressPreviewsForDrag(3);  // past the marker: not in the history
    EXPECT_TRUE(doc->rebuildState.previewSuppressed.get().empty());
    EXPECT_FALSE(doc->clearPreviewSuppression());
}

TEST_F(DragPreview, AnEmptyChoiceLeavesTheSetAsItWas) {
    history({Kind::extrude, Kind::extrude});
    doc->rebuildState.previewSuppressed.set({7});
    doc->suppressPreviewsForDrag(2);
    EXPECT_EQ(doc->rebuildState.previewSuppressed.get(), std::set<int>{7});
}

}  // namespace morvo
