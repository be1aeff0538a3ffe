#include <gtest/gtest.h>

#include <limits>

#include "model/cam/ToolLibrary.h"
#include "model/document/tests/CamTestSupport.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using namespace test;
using Kind = Feature::Kind;

constexpr const char* kUp =
    "That face doesn't face up — a 3-axis setup cuts from above (Z+). Pick a face looking up, or turn the part so "
    "this one does";

// A 10 mm chamfer tool without a tip in the shared library (the tests' own
// data folder), added once.
int chamferTool() {
    ToolLibrary& library = ToolLibrary::shared();
    for (const CAMTool& tool : library.allTools())
        if (tool.name == "10 mm test chamfer") return tool.id;
    CAMTool tool;
    tool.name = "10 mm test chamfer";
    tool.kind = CAMTool::Kind::chamfer;
    tool.diameter = 10;
    tool.flutes = 2;
    tool.length = 8;
    tool.rpm = 10000;
    tool.feed = 600;
    tool.plunge = 200;
    EXPECT_EQ(library.add(tool), std::nullopt);
    return library.allTools().back().id;
}

const Feature& featureWithId(const Document& doc, int id) {
    for (const Feature& f : doc.part().features.get())
        if (f.id == id) return f;
    throw std::runtime_error("no feature " + std::to_string(id));
}

class CamOperations : public ::testing::Test {
protected:
    void SetUp() override {
        doc = camBlock();
        top = topFace(*doc);
        side = faceLooking(*doc, 1, 0, 0);
        ASSERT_FALSE(top.empty());
        ASSERT_FALSE(side.empty());
    }

    // The refusal leaves the history, the undo stack and the id counter alone.
    void expectRefused(const std::optional<int>& result, const std::string& sentence) {
        EXPECT_FALSE(result);
        EXPECT_EQ(doc->messages.errorMessage.get(), sentence);
        EXPECT_EQ(doc->undoDepth(), undoBefore);
        EXPECT_EQ(doc->part().features->size(), featuresBefore);
    }
    void noteState() {
        undoBefore = doc->undoDepth();
        featuresBefore = doc->part().features->size();
    }

    std::shared_ptr<Document> doc;
    std::string top, side;
    std::size_t undoBefore = 0, featuresBefore = 0;
};

TEST_F(CamOperations, ContourRefusalsInOrderThenOneStep) {
    noteState();
    auto contour = [&](const std::string& face, int tool, double depth) {
        return doc->addContourOperation(face, tool, depth, std::nullopt, false, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    };
    expectRefused(contour("no such face", 99, 0), "Contour follows a flat face — select one first");
    expectRefused(contour(side, 99, 0), kUp);
    expectRefused(contour(top, 99, 0), "Pick a tool from the library");
    expectRefused(contour(top, 1, 0), "A contour needs a depth");

    // No setup is needed for a contour.
    const auto expectedId = static_cast<int>(doc->part().nextFeatureId.get());
    auto id = doc->addContourOperation(top, 1, 3, 1.5, false, 2, std::nullopt, std::nullopt,
                                       Document::ContourTabs{4, 6, 2}, std::nullopt, "outer");
    ASSERT_EQ(id, expectedId);
    EXPECT_EQ(doc->undoDepth(), undoBefore + 1);
    const Feature& f = featureWithId(*doc, *id);
    EXPECT_EQ(f.kind, Kind::camContour);
    EXPECT_EQ(f.faceNames, std::vector<std::string>{top});
    CAMParameters expected;
    expected.toolId = 1;
    expected.depth = 3;
    expected.stepdown = 1.5;
    expected.climb = false;
    expected.leadIn = 2;
    expected.tabCount = 4;
    expected.tabWidth = 6;
    expected.tabHeight = 2;
    expected.loops = "outer";
    EXPECT_EQ(f.cam, expected);
    EXPECT_FALSE(f.name);

    auto plain = contour(top, 2, 1);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(featureWithId(*doc, *plain).cam->tabCount);
}

TEST_F(CamOperations, PocketFacingAndManualStorage) {
    noteState();
    expectRefused(
        doc->addPocketOperation(side, 1, 2, std::nullopt, 0.4, std::nullopt, std::nullopt, std::nullopt, false, true),
        kUp);
    expectRefused(
        doc->addPocketOperation(top, 1, 0, std::nullopt, 0.4, std::nullopt, std::nullopt, std::nullopt, false, true),
        "A pocket needs a height to clear");
    expectRefused(doc->addFaceOperation(top, 1, 1, std::nullopt, 0.5), "Set up the stock first");
    expectRefused(doc->addManualOperation("comment", "hi", 0), "Set up the stock first");

    auto pocket =
        doc->addPocketOperation(top, 1, 2, std::nullopt, 0.4, std::nullopt, std::nullopt, std::nullopt, false, true);
    ASSERT_TRUE(pocket);
    EXPECT_FALSE(featureWithId(*doc, *pocket).cam->rest);
    EXPECT_EQ(featureWithId(*doc, *pocket).cam->adaptive, true);
    EXPECT_EQ(featureWithId(*doc, *pocket).cam->depth, 2);

    setUpMargin(*doc, {0, 0, 1});
    noteState();
    expectRefused(doc->addFaceOperation("gone", 1, 1, std::nullopt, 0.5),
                  "Facing runs over a flat face — select one first");
    expectRefused(doc->addFaceOperation(top, 1, 0, std::nullopt, 0.5),
                  "Facing needs a height of material above the face");
    auto facing = doc->addFaceOperation(top, 1, 1, 0.5, 0.6);
    ASSERT_TRUE(facing);
    EXPECT_EQ(featureWithId(*doc, *facing).kind, Kind::camFace);
    EXPECT_EQ(featureWithId(*doc, *facing).cam->stepover, 0.6);

    auto manual = doc->addManualOperation("dwell", "", 0);
    ASSERT_TRUE(manual);
    const Feature& m = featureWithId(*doc, *manual);
    CAMParameters onlyKind;
    onlyKind.manualKind = "dwell";
    EXPECT_EQ(m.cam, onlyKind);
    EXPECT_TRUE(m.faceNames.empty());
    auto note = doc->addManualOperation("raw", "M8", 2);
    EXPECT_EQ(featureWithId(*doc, *note).cam->note, "M8");
    EXPECT_EQ(featureWithId(*doc, *note).cam->dwell, 2);
}

TEST_F(CamOperations, ChamferReachOfAToolWithoutATip) {
    const int tool = chamferTool();
    noteState();
    expectRefused(doc->addChamferOperation(top, tool, 4), "Set up the stock first");
    setUpMargin(*doc, {0, 0, 0});
    noteState();
    expectRefused(doc->addChamferOperation(side, tool, 4), kUp);
    expectRefused(doc->addChamferOperation(top, 1, 4), "Pick a chamfer tool");
    expectRefused(doc->addChamferOperation(top, tool, 4.1), "That tool chamfers up to 4.0 mm");
    expectRefused(doc->addChamferOperation(top, tool, 0), "That tool chamfers up to 4.0 mm");
    auto id = doc->addChamferOperation(top, tool, 4);
    ASSERT_TRUE(id);
    const Feature& f = featureWithId(*doc, *id);
    EXPECT_EQ(f.kind, Kind::camContour);
    EXPECT_EQ(f.cam->chamfer, 4);
    EXPECT_EQ(f.cam->depth, 4.5);
    EXPECT_EQ(f.cam->toolId, tool);
}

TEST_F(CamOperations, AnOperationLandsAtTheRollbackMarker) {
    doc->setRollbackIndex(1);
    auto id = doc->addManualOperation("stop", "", 0);
    EXPECT_FALSE(id);  // no setup yet
    const int setup = setUpMargin(*doc, {0, 0, 0});
    id = doc->addManualOperation("stop", "", 0);
    ASSERT_TRUE(id);
    const auto& features = doc->part().features.get();
    ASSERT_EQ(features.size(), 4u);
    EXPECT_EQ(features[1].id, setup);
    EXPECT_EQ(features[2].id, *id);
    EXPECT_EQ(doc->part().rollbackIndex.get(), 3);
}

TEST_F(CamOperations, UpdatingReplacesTheWholeRecordOfAnOperationOnly) {
    auto id = doc->addContourOperation(top, 1, 3, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(id);
    noteState();
    CAMParameters settings;
    settings.toolId = 2;
    settings.depth = 5;
    doc->updateOperation(*id, settings);
    EXPECT_EQ(featureWithId(*doc, *id).cam, settings);
    EXPECT_EQ(doc->undoDepth(), undoBefore + 1);
    doc->updateOperation(2, settings);  // the extrude carries no settings
    doc->updateOperation(999, settings);
    EXPECT_EQ(doc->undoDepth(), undoBefore + 1);
    EXPECT_FALSE(featureWithId(*doc, 2).cam);
}

TEST_F(CamOperations, SteppingTheSelectedOperation) {
    EXPECT_FALSE(doc->selectAdjacentOperation(1));  // no CAM features
    const int setup = setUpMargin(*doc, {0, 0, 0});
    const int stop = *doc->addManualOperation("stop", "", 0);
    doc->updateFeature(stop, [](Feature& f) { f.suppressed = true; });  // suppressed ones count
    const int note = *doc->addManualOperation("comment", "x", 0);

    EXPECT_TRUE(doc->selectAdjacentOperation(1));
    EXPECT_EQ(doc->selection.selectedOperation.get(), setup);
    EXPECT_TRUE(doc->selectAdjacentOperation(1));
    EXPECT_EQ(doc->selection.selectedOperation.get(), stop);
    EXPECT_TRUE(doc->selectAdjacentOperation(1));
    EXPECT_FALSE(doc->selectAdjacentOperation(1));
    EXPECT_EQ(doc->selection.selectedOperation.get(), note);
    doc->selection.selectedOperation.set(std::nullopt);
    EXPECT_TRUE(doc->selectAdjacentOperation(-1));
    EXPECT_EQ(doc->selection.selectedOperation.get(), note);
    doc->selection.selectedOperation.set(2);  // the extrude is no operation
    EXPECT_TRUE(doc->selectAdjacentOperation(1));
    EXPECT_EQ(doc->selection.selectedOperation.get(), setup);
}

TEST_F(CamOperations, FaceQueries) {
    EXPECT_FALSE(doc->faceAreaBounds({}));
    EXPECT_FALSE(doc->faceAreaBounds({"gone", "also gone"}));
    auto bounds = doc->faceAreaBounds({"gone", top});
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->first[0], 0, 1e-6);
    EXPECT_NEAR(bounds->second[1], 30, 1e-6);

    EXPECT_FALSE(doc->stockDepthBelowFace(top));  // no stock yet
    setUpMargin(*doc, {0, 0, 2});
    EXPECT_NEAR(*doc->stockDepthBelowFace(top), 12, 1e-6);
    EXPECT_FALSE(doc->stockDepthBelowFace("gone"));
    EXPECT_FALSE(doc->faceCarriesBoss(top));
}

TEST(CamFaceQueries, ABossIsNotAnOpening) {
    auto boss = camBlock();
    rectangleSketch(*boss, {Corners{10, 10, 20, 20}}, 10);
    ASSERT_TRUE(boss->addExtrude(5, MKBooleanOp::join));
    boss->exitSketch();
    const std::string floor = faceLooking(*boss, 0, 0, 1, 10);
    ASSERT_FALSE(floor.empty());
    EXPECT_TRUE(boss->faceCarriesBoss(floor));

    auto holed = camBlock();
    rectangleSketch(*holed, {Corners{10, 10, 20, 20}}, 0);
    ASSERT_TRUE(holed->addExtrude(10, MKBooleanOp::cut));
    holed->exitSketch();
    const std::string top = topFace(*holed);
    ASSERT_FALSE(top.empty());
    EXPECT_FALSE(holed->faceCarriesBoss(top));
    EXPECT_FALSE(holed->faceCarriesBoss("gone"));
}

// Drilling reads Hole features placed straight into the history, each on its
// own sketch of free points.
class CamDrilling : public CamOperations {
protected:
    int addHoles(std::string size, HoleStyle style, double depth, SketchPlane plane, int count = 1) {
        const int sketchId = nextSketch++;
        auto sketch = std::make_shared<Sketch>(sketchId, plane);
        for (int i = 0; i < count; ++i) sketch->addPoint(10 + 10 * i, 15);
        doc->part().sketches.edit([&](auto& all) { all.push_back(sketch); });
        const int id = static_cast<int>(doc->part().takeFeatureId());
        FeatureRow hole = holeFeature(id, std::move(size), style);
        hole.sketchId = sketchId;
        hole.value = depth;
        doc->part().features.edit([&](auto& all) { all.push_back(hole); });
        return id;
    }
    std::vector<DrillHole> allHoles() const {
        return doc->drillableHoles(std::numeric_limits<int>::max(), std::nullopt);
    }
    static SketchPlane onTop() { return SketchPlane::datum(SketchPlane::Base::xy, 10); }

    int nextSketch = 50;
};

TEST_F(CamDrilling, BlindThroughAndFacingHoles) {
    addHoles("M6", HoleStyle::clearance, 6, onTop(), 3);
    addHoles("M6", HoleStyle::clearance, 0, onTop());  // through: needs a stock
    auto holes = allHoles();
    ASSERT_EQ(holes.size(), 3u);
    const double clearance = doc->fastenerSize("M6")->holeGeometry(HoleStyle::clearance).diameter;
    for (const DrillHole& h : holes) {
        EXPECT_EQ(h.depth, 6);
        EXPECT_EQ(h.down, (MKVec3{0, 0, -1}));
        EXPECT_EQ(h.diameter, clearance);
        EXPECT_EQ(h.retract, 5);
        EXPECT_EQ(h.stockAbove, 0);
        EXPECT_EQ(h.cboreDiameter, 0);
        EXPECT_EQ(h.size, "M6");
        EXPECT_EQ(h.pitch, 1);
        EXPECT_FALSE(h.tapped);
    }
    EXPECT_EQ(holes[1].centre, (MKVec3{20, 15, 10}));

    setUpMargin(*doc, {0, 0, 2});
    holes = allHoles();
    ASSERT_EQ(holes.size(), 4u);
    EXPECT_NEAR(holes[3].depth, 12, 1e-6);  // down to the stock's bottom, 2 below the part
    EXPECT_NEAR(holes[3].stockAbove, 2, 1e-6);
    EXPECT_NEAR(holes[3].retract, 7, 1e-6);

    addHoles("M4", HoleStyle::counterbore, 3, SketchPlane::datum(SketchPlane::Base::xz, 0));
    const DrillHole side = allHoles().back();
    EXPECT_EQ(side.down, (MKVec3{0, 1, 0}));
    const HoleGeometry cbore = doc->fastenerSize("M4")->holeGeometry(HoleStyle::counterbore);
    EXPECT_EQ(side.cboreDiameter, cbore.cboreDiameter);
    EXPECT_EQ(side.cboreDepth, cbore.cboreDepth);
    EXPECT_GT(side.cboreDiameter, 0);
}

TEST_F(CamDrilling, SizesFiltersAndHistoryOrder) {
    const int first = addHoles("M4", HoleStyle::tapped, 5, onTop());
    addHoles("M6", HoleStyle::clearance, 5, onTop());
    addHoles("M4", HoleStyle::clearance, 5, onTop());
    addHoles("M5", HoleStyle::clearance, 5, onTop());
    doc->updateFeature(static_cast<int>(doc->part().features->back().id), [](Feature& f) { f.suppressed = true; });
    EXPECT_EQ(doc->camHoleSizes(), (std::vector<std::string>{"M4", "M6"}));
    EXPECT_EQ(doc->drillableHoles(std::numeric_limits<int>::max(), "M4").size(), 2u);
    EXPECT_TRUE(doc->drillableHoles(std::numeric_limits<int>::max(), "M12").empty());
    EXPECT_TRUE(allHoles().front().tapped);
    // An operation sees only the holes made before it.
    EXPECT_EQ(doc->drillableHoles(first + 1, std::nullopt).size(), 1u);
    EXPECT_TRUE(doc->drillableHoles(first, std::nullopt).empty());
}

TEST_F(CamDrilling, DrillAndBoreVerbs) {
    noteState();
    expectRefused(doc->addDrillOperation(std::nullopt, false, false, std::nullopt), "Set up the stock first");
    expectRefused(doc->addBoreOperation(1, std::nullopt, std::nullopt, 0.4), "Set up the stock first");
    setUpMargin(*doc, {0, 0, 0});
    noteState();
    expectRefused(doc->addBoreOperation(6, std::nullopt, std::nullopt, 0.4), "Bore with an endmill");
    expectRefused(doc->addBoreOperation(4, std::nullopt, std::nullopt, 0.4), "Bore with an endmill");
    expectRefused(doc->addBoreOperation(999, std::nullopt, std::nullopt, 0.4), "Bore with an endmill");

    auto drill = doc->addDrillOperation(std::nullopt, false, false, "M12");  // no such hole: still added
    ASSERT_TRUE(drill);
    const Feature& d = featureWithId(*doc, *drill);
    EXPECT_EQ(d.kind, Kind::camDrill);
    EXPECT_EQ(d.cam, CAMParameters{});
    EXPECT_EQ(d.holeSize, "M12");
    auto pecking = doc->addDrillOperation(1.5, true, true, std::nullopt);
    EXPECT_EQ(featureWithId(*doc, *pecking).cam->peck, 1.5);
    EXPECT_EQ(featureWithId(*doc, *pecking).cam->chipBreak, true);
    EXPECT_EQ(featureWithId(*doc, *pecking).cam->tap, true);

    auto bore = doc->addBoreOperation(2, 1, "M6", 0.3);
    ASSERT_TRUE(bore);
    CAMParameters boreSettings;
    boreSettings.toolId = 2;
    boreSettings.stepdown = 1;
    boreSettings.stepover = 0.3;
    boreSettings.bore = true;
    EXPECT_EQ(featureWithId(*doc, *bore).cam, boreSettings);
    EXPECT_EQ(featureWithId(*doc, *bore).holeSize, "M6");

    noteState();
    CAMParameters peck;
    peck.peck = 2;
    doc->updateDrillOperation(*drill, peck, std::nullopt);
    EXPECT_EQ(featureWithId(*doc, *drill).cam, peck);
    EXPECT_FALSE(featureWithId(*doc, *drill).holeSize);
    EXPECT_EQ(doc->undoDepth(), undoBefore + 1);
    auto pocket =
        doc->addPocketOperation(top, 1, 2, std::nullopt, 0.4, std::nullopt, std::nullopt, std::nullopt, false, false);
    noteState();
    doc->updateDrillOperation(*pocket, peck, "M6");
    EXPECT_EQ(doc->undoDepth(), undoBefore);
    EXPECT_NE(featureWithId(*doc, *pocket).cam, peck);
}

}  // namespace
}  // namespace morvo
