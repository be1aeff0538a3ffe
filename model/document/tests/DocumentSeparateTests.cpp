#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;
using test::makeFeature;

// Two 10 mm squares side by side in sketch 1, extruded by feature 2.
std::shared_ptr<Document> twoSquares() {
    auto doc = test::blockDocument(5, {{0, 0, 10, 10}, {20, 0, 30, 10}});
    return doc;
}

std::vector<Kind> kinds(const Document& doc) {
    std::vector<Kind> out;
    for (const Feature& f : doc.part().features.get()) out.push_back(f.kind);
    return out;
}

TEST(SplitSketchByRegions, TwoRectanglesGetASketchEachAndATieBetweenThemIsDropped) {
    auto doc = twoSquares();
    auto sketch = doc->sketchWithId(1);
    ASSERT_TRUE(sketch);
    // A distance from a corner of the first square to one of the second.
    const auto corners = sketch->points.get();
    SketchConstraint across;
    across.id = sketch->allocateId();
    across.kind = MKConstraintKind::distance;
    across.value = 20;
    across.pointA = corners[0].id;
    across.pointB = corners[4].id;
    sketch->constraints.edit([&](auto& list) { list.push_back(across); });
    const auto constraintsBefore = sketch->constraints->size();
    const auto nextId = sketch->nextId.get();

    const auto regions = sketch->regions();
    ASSERT_EQ(regions.size(), 2u);
    std::vector<Feature> pieces{doc->part().features.get()[1], doc->part().features.get()[1].duplicated(9)};
    pieces[0].regionSeeds = {{5, 5}};
    pieces[1].regionSeeds = {{25, 5}};
    const auto removed = doc->splitSketchByRegions(*sketch, regions, pieces);
    ASSERT_EQ(removed, 1);

    ASSERT_EQ(doc->part().sketches->size(), 2u);
    auto other = doc->part().sketches->back();
    for (const auto& s : {sketch, other}) {
        EXPECT_EQ(s->points->size(), 4u);
        EXPECT_EQ(s->lines->size(), 4u);
        EXPECT_EQ(s->nextId.get(), nextId);
        for (const auto& c : s->constraints.get()) EXPECT_NE(c.id, across.id);
    }
    // Each square kept its own rules: everything but the tie.
    EXPECT_EQ(sketch->constraints->size() + other->constraints->size(), constraintsBefore - 1);
    EXPECT_EQ(pieces[1].sketchId, static_cast<int>(other->id));
    EXPECT_TRUE(pieces[0].regionSeeds.empty());
    EXPECT_TRUE(pieces[1].regionSeeds.empty());
}

TEST(SplitSketchByRegions, RefusesWhenOneSetOfCurvesSpansTwoRegions) {
    auto doc = test::syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    // Two squares sharing a side: one connected set of curves, two regions.
    sketch->addRectangle({0, 0}, {10, 10});
    const auto a = sketch->pointId({10, 0}).value(), b = sketch->pointId({10, 10}).value();
    const auto c = sketch->addPoint(20, 0), d = sketch->addPoint(20, 10);
    sketch->addLine(a, c);
    sketch->addLine(c, d);
    sketch->addLine(d, b);
    const auto regions = sketch->regions();
    ASSERT_EQ(regions.size(), 2u);
    const auto points = sketch->points.get();
    std::vector<Feature> pieces(2);
    EXPECT_FALSE(doc->splitSketchByRegions(*sketch, regions, pieces));
    EXPECT_EQ(sketch->points.get(), points);
    EXPECT_EQ(doc->part().sketches->size(), 1u);
}

TEST(SeparateRegions, GivesEachShapeItsOwnSketchWhenNothingElseReadsIt) {
    auto doc = twoSquares();
    ASSERT_EQ(doc->separableParts(2), (std::pair<int, std::string>{2, "Regions"}));
    const auto steps = doc->undoDepth();
    EXPECT_EQ(doc->separateRegions(2), "Separated 2 shapes — each has its own sketch and its own height now");
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    EXPECT_EQ(kinds(*doc), (std::vector<Kind>{Kind::sketch, Kind::extrude, Kind::sketch, Kind::extrude}));
    const auto& features = doc->part().features.get();
    EXPECT_EQ(features[1].id, 2);
    EXPECT_EQ(features[1].sketchId, 1);
    EXPECT_EQ(features[3].id, 3);  // the copy's id comes first …
    EXPECT_EQ(features[2].id, 4);  // … then its sketch row's
    EXPECT_EQ(features[3].sketchId, features[2].sketchId);
    EXPECT_EQ(features[3].op, MKBooleanOp::join);
    EXPECT_EQ(features[1].op, MKBooleanOp::none);
    ASSERT_TRUE(doc->shape());
    EXPECT_NEAR(doc->massProperties.get()->volume, 2 * 10 * 10 * 5, 1e-3);

    doc->undo();
    EXPECT_EQ(kinds(*doc), (std::vector<Kind>{Kind::sketch, Kind::extrude}));
    EXPECT_EQ(doc->part().sketches->size(), 1u);
}

TEST(SeparateRegions, ASketchThatFeedsAnotherFeatureStaysShared) {
    auto doc = twoSquares();
    doc->part().features.edit([](auto& list) { list.push_back(makeFeature(7, Kind::revolve, 1)); });
    EXPECT_EQ(doc->separateRegions(2),
              "Separated 2 regions — each has its own height now, but they still share one sketch: it feeds 1 "
              "other feature(s)");
    const auto& features = doc->part().features.get();
    ASSERT_EQ(features.size(), 4u);
    EXPECT_EQ(features[1].sketchId, 1);
    EXPECT_EQ(features[2].sketchId, 1);
    EXPECT_EQ(features[1].regionSeeds.size(), 1u);
    EXPECT_EQ(features[2].regionSeeds.size(), 1u);
    EXPECT_NE(features[1].regionSeeds, features[2].regionSeeds);
    EXPECT_EQ(doc->part().sketches->size(), 1u);
}

TEST(SeparateRegions, RefusalsLeaveNoUndoStep) {
    auto doc = twoSquares();
    doc->part().features.edit([](auto& list) {
        list.push_back(makeFeature(10, Kind::shell));
        Feature seeded = makeFeature(11, Kind::extrude, 1, 5);
        seeded.regionSeeds = {{5, 5}};
        list.push_back(seeded);
        list.push_back(makeFeature(12, Kind::extrude, 99, 5));
        list.push_back(makeFeature(13, Kind::fillet));
        Feature one = makeFeature(14, Kind::chamfer);
        one.edgeNames = {"a"};
        list.push_back(one);
        list.push_back(makeFeature(15, Kind::hole, 99));
    });
    const auto single = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    single->addRectangle({0, 0}, {5, 5});
    single->addPoint(2, 2);
    doc->exitSketch();
    doc->part().features.edit([&](auto& list) {
        list.push_back(makeFeature(16, Kind::extrude, static_cast<int>(single->id), 5));
        list.push_back(makeFeature(17, Kind::hole, static_cast<int>(single->id)));
    });
    const auto features = doc->part().features.get();
    const auto steps = doc->undoDepth();
    const std::pair<int, const char*> cases[] = {
        {404, "That feature is no longer here"},
        {10, "Only regions, holes and edges separate"},
        {11, "This one already takes just the regions it was given"},
        {12, "That feature has no sketch to read regions from"},
        {16, "This sketch is one region — there is nothing to separate"},
        {13, "This one rounds every edge — name the edges first"},
        {14, "This is one edge — there is nothing to separate"},
        {15, "That feature has no sketch to read points from"},
        {17, "This is one hole — there is nothing to separate"},
    };
    for (const auto& [id, sentence] : cases) {
        EXPECT_EQ(doc->separateRegions(id), sentence);
        EXPECT_FALSE(doc->separableParts(id)) << id;
    }
    EXPECT_EQ(doc->part().features.get(), features);
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_EQ(test::syncDocument()->separateRegions(1), "That feature is no longer here");
    EXPECT_FALSE(test::syncDocument()->selectionCanSeparate());
}

TEST(SeparateEdges, OneFilletOrChamferPerEdge) {
    for (const auto& [kind, sentence] :
         {std::pair{Kind::fillet, "Separated 2 edges — each has its own radius now"},
          {Kind::chamfer, "Separated 2 edges — each has its own size now"}}) {
        auto doc = test::syncDocument();
        Feature rounded = makeFeature(5, kind, std::nullopt, 1);
        rounded.edgeNames = {"e1", "e2"};
        doc->part().features.set({rounded});
        doc->part().nextFeatureId.set(6);
        EXPECT_EQ(doc->separableParts(5), (std::pair<int, std::string>{2, "Edges"}));
        EXPECT_EQ(doc->separateRegions(5), sentence);
        const auto& features = doc->part().features.get();
        ASSERT_EQ(features.size(), 2u);
        EXPECT_EQ(features[0].id, 5);
        EXPECT_EQ(features[0].edgeNames, std::vector<std::string>{"e1"});
        EXPECT_EQ(features[1].id, 6);
        EXPECT_EQ(features[1].edgeNames, std::vector<std::string>{"e2"});
        EXPECT_EQ(features[1].value, 1);
    }
}

TEST(SeparateHoles, EachExtraPointGetsItsOwnSketchAndHole) {
    auto doc = test::syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 3));
    for (int i = 0; i < 4; ++i) sketch->addPoint(10.0 * i, 0);
    doc->exitSketch();
    doc->part().features.edit([&](auto& list) { list.push_back(test::holeFeature(2, "M3")); });
    doc->part().features.edit([](auto& list) { list.back().sketchId = 1; });
    doc->part().nextFeatureId.set(3);
    EXPECT_EQ(doc->separableParts(2), (std::pair<int, std::string>{4, "Holes"}));
    EXPECT_EQ(doc->separateRegions(2), "Separated 4 holes — each has its own size now");
    EXPECT_EQ(kinds(*doc), (std::vector<Kind>{Kind::sketch, Kind::hole, Kind::sketch, Kind::hole, Kind::sketch,
                                              Kind::hole, Kind::sketch, Kind::hole}));
    ASSERT_EQ(sketch->standalonePoints().size(), 1u);
    EXPECT_EQ(sketch->standalonePoints()[0].x, 0);
    const auto& features = doc->part().features.get();
    for (std::size_t k = 1; k < 4; ++k) {
        const auto own = doc->sketchWithId(features[2 * k].sketchId);
        ASSERT_TRUE(own);
        EXPECT_EQ(features[2 * k + 1].sketchId, static_cast<int>(own->id));
        ASSERT_EQ(own->standalonePoints().size(), 1u);
        EXPECT_EQ(own->standalonePoints()[0].x, 10.0 * static_cast<double>(k));
        EXPECT_EQ(own->plane.get(), sketch->plane.get());
        EXPECT_EQ(features[2 * k + 1].holeSize, "M3");
    }

    // A sketch that feeds another feature keeps its points.
    auto shared = test::syncDocument();
    auto points = shared->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    points->addPoint(0, 0);
    points->addPoint(5, 0);
    shared->part().features.edit([](auto& list) {
        list.push_back(test::holeFeature(2, "M3"));
        list.back().sketchId = 1;
        list.push_back(makeFeature(3, Kind::extrude, 1, 2));
    });
    EXPECT_EQ(shared->separateRegions(2),
              "That sketch feeds 1 other feature(s) — separating it would move points out from under them");
}

TEST(SelectionCanSeparate, AsksTheFeaturesBehindThePicks) {
    auto doc = twoSquares();
    doc->services().part.featuresOfSelection = [](Document&) { return std::vector<int>{2}; };
    EXPECT_TRUE(doc->selectionCanSeparate());
    doc->services().part.featuresOfSelection = [](Document&) { return std::vector<int>{1}; };
    EXPECT_FALSE(doc->selectionCanSeparate());
}

}  // namespace
}  // namespace morvo
