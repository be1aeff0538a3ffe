#include <gtest/gtest.h>

#include <limits>

#include "kernel/MKKernel.h"
#include "model/cam/ToolLibrary.h"
#include "model/cam/Toolpath.h"
#include "model/document/tests/CamTestSupport.h"
#include "model/part/PartModel.h"
#include "model/document/DocumentReplay.h"
#include "model/replay/BuildReplay.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using namespace test;
using Kind = Feature::Kind;

// A tool of the shared library (the tests' own data folder) whose aluminium
// numbers are its cutting data without a setup; added once by name.
int libraryTool(const std::string& name, double diameter, CAMTool::Kind kind = CAMTool::Kind::endmill) {
    ToolLibrary& library = ToolLibrary::shared();
    for (const CAMTool& tool : library.allTools())
        if (tool.name == name) return tool.id;
    CAMTool tool;
    tool.name = name;
    tool.kind = kind;
    tool.diameter = diameter;
    tool.flutes = 2;
    tool.length = 20;
    tool.rpm = 10000;
    tool.feed = 800;
    tool.plunge = 300;
    tool.feeds = std::map<std::string, CAMFeeds>{{"aluminium", CAMFeeds{10000, 800, 300, std::nullopt, std::nullopt}}};
    EXPECT_EQ(library.add(tool), std::nullopt);
    return library.allTools().back().id;
}

Feature operation(int id, Kind kind, std::optional<CAMParameters> settings, std::vector<std::string> faces = {}) {
    Feature f;
    f.id = id;
    f.kind = kind;
    f.cam = std::move(settings);
    f.faceNames = std::move(faces);
    return f;
}

CAMParameters withTool(int toolId) {
    CAMParameters s;
    s.toolId = toolId;
    return s;
}

class CamSteps : public ::testing::Test {
protected:
    void SetUp() override {
        doc = camBlock();
        top = topFace(*doc);
        ASSERT_FALSE(top.empty());
    }

    template <class T>
    T stepOf(const Feature& f) {
        auto kind = doc->stepKind(f);
        if (!kind || !std::holds_alternative<T>(*kind)) {
            ADD_FAILURE() << "not the expected step";
            return {};
        }
        return std::get<T>(*kind);
    }

    // Appends the operations and rebuilds at once.
    void addAndBuild(std::vector<Feature> features) {
        doc->part().features.edit([&](std::vector<Feature>& list) {
            for (auto& f : features) list.push_back(std::move(f));
        });
        doc->rebuild(true);
    }

    std::string errorOf(int id) {
        const auto& errors = doc->machining.toolpathErrors.get();
        auto found = errors.find(id);
        return found == errors.end() ? std::string("(none)") : found->second;
    }

    std::shared_ptr<Document> doc;
    std::string top;
};

TEST_F(CamSteps, AContourWithOnlyItsToolTakesEveryDefault) {
    const int tool = libraryTool("6 mm endmill at 800 and 300", 6);
    const auto c = stepOf<ReplayStep::CamContour>(operation(10, Kind::camContour, withTool(tool), {top}));
    EXPECT_EQ(c.featureId, 10);
    EXPECT_EQ(c.faceName, top);
    EXPECT_EQ(c.toolRadius, 3);
    EXPECT_EQ(c.depth, 0);
    EXPECT_EQ(c.stepdown, 3);
    EXPECT_EQ(c.feed, 800);
    EXPECT_EQ(c.plunge, 300);
    EXPECT_TRUE(c.climb);
    EXPECT_EQ(c.finishFeed, 800);
    EXPECT_EQ(c.tabCount, 0);
    EXPECT_EQ(c.tabWidth, 6);
    EXPECT_EQ(c.tabHeight, 2);
    EXPECT_EQ(c.loops, "both");
    EXPECT_EQ(c.tip, 1);
    // No stock: the safe height is the clearance alone.
    EXPECT_EQ(c.safe, 5);

    // Without a face, a record, a tool id or a known tool nothing is built.
    EXPECT_FALSE(doc->stepKind(operation(10, Kind::camContour, withTool(tool))));
    EXPECT_FALSE(doc->stepKind(operation(10, Kind::camContour, std::nullopt, {top})));
    EXPECT_FALSE(doc->stepKind(operation(10, Kind::camContour, CAMParameters{}, {top})));
    EXPECT_FALSE(doc->stepKind(operation(10, Kind::camContour, withTool(9999), {top})));
}

TEST_F(CamSteps, StepoversFollowTheToolDiameterAndASurfaceNeedsAStock) {
    const int tool = libraryTool("4 mm endmill at 800 and 300", 4);
    EXPECT_EQ(stepOf<ReplayStep::CamPocket>(operation(10, Kind::camPocket, withTool(tool), {top})).stepover, 2);
    EXPECT_EQ(stepOf<ReplayStep::CamFace>(operation(10, Kind::camFace, withTool(tool), {top})).stepover, 2.4);

    CAMParameters finish = withTool(tool);
    finish.surface = "finish";
    EXPECT_FALSE(doc->stepKind(operation(10, Kind::camSurface, finish)));

    // The block's top is at 10; a 15 mm margin above makes the stock top 25.
    setUpMargin(*doc, {0, 0, 15});
    const auto fine = stepOf<ReplayStep::CamSurface>(operation(10, Kind::camSurface, finish));
    EXPECT_TRUE(fine.finish);
    EXPECT_NEAR(fine.stepover, 0.4, 1e-12);
    EXPECT_EQ(fine.allowance, 0);
    EXPECT_NEAR(fine.safe, 30, 1e-6);
    const auto rough = stepOf<ReplayStep::CamSurface>(operation(10, Kind::camSurface, withTool(tool)));
    EXPECT_FALSE(rough.finish);
    EXPECT_NEAR(rough.stepover, 1.6, 1e-12);
    EXPECT_EQ(rough.allowance, 0.3);
    EXPECT_NEAR(rough.stockMax[2], 25, 1e-6);

    // The pocket carries the stock box and every tool of the library.
    const auto pocket = stepOf<ReplayStep::CamPocket>(operation(10, Kind::camPocket, withTool(tool), {top}));
    ASSERT_TRUE(pocket.stock);
    EXPECT_NEAR(stockFromRecord(*pocket.stock)->max.z, 25, 1e-6);
    EXPECT_EQ(pocket.tools.size(), ToolLibrary::shared().allTools().size());
    EXPECT_EQ(pocket.safe, 5);
}

TEST_F(CamSteps, ADrillTakesItsDefaultsAndTapsNoFasterThanTheSpindle) {
    const auto plain = stepOf<ReplayStep::CamDrill>(operation(10, Kind::camDrill, std::nullopt));
    EXPECT_EQ(plain.toolId, 0);
    EXPECT_EQ(plain.feed, 150);
    EXPECT_EQ(plain.plunge, 150);
    EXPECT_EQ(plain.tapRPM, 500);
    EXPECT_FALSE(plain.peck);

    struct Case {
        std::optional<double> rpm, spindleLimit;
        double tapRPM;
    };
    for (const Case& c : {Case{30000, std::nullopt, 24000}, Case{std::nullopt, 400, 400}, Case{1200, 2000, 1200}}) {
        auto block = camBlock();
        if (c.spindleLimit)
            block->setUpStock(CAMOrigin::topFrontLeft, std::nullopt, std::nullopt, c.spindleLimit, std::nullopt, {},
                              std::nullopt, std::nullopt);
        CAMParameters s;
        s.rpm = c.rpm;
        auto kind = block->stepKind(operation(10, Kind::camDrill, s));
        ASSERT_TRUE(kind);
        EXPECT_EQ(std::get<ReplayStep::CamDrill>(*kind).tapRPM, c.tapRPM);
    }

    // A bore whose tool is missing drills instead.
    CAMParameters bore = withTool(9999);
    bore.bore = true;
    EXPECT_TRUE(std::holds_alternative<ReplayStep::CamDrill>(*doc->stepKind(operation(10, Kind::camDrill, bore))));
    bore.toolId = 1;
    const auto helical = stepOf<ReplayStep::CamBore>(operation(10, Kind::camDrill, bore));
    EXPECT_EQ(helical.toolRadius, 3);
    EXPECT_EQ(helical.stepover, 3);
}

TEST_F(CamSteps, AContourOnTheTopFaceGetsItsToolpathAndEngravingStillSaysSo) {
    setUpMargin(*doc, {2, 2, 2});
    CAMParameters contour = withTool(1);
    contour.depth = 4;
    CAMParameters engrave = withTool(2);
    engrave.depth = 0.5;
    Feature engraving = operation(12, Kind::camEngrave, engrave);
    engraving.sketchId = 1;
    addAndBuild({operation(11, Kind::camContour, contour, {top}), engraving});

    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());
    const auto& paths = doc->machining.toolpaths.get();
    ASSERT_EQ(paths.count(11), 1u);
    EXPECT_FALSE(paths.at(11).moves.empty());
    EXPECT_EQ(paths.at(11).operationId, 11);
    EXPECT_EQ(errorOf(11), "(none)");
    EXPECT_EQ(errorOf(12), kToolpathsNotBuilt);
    // The operations leave the body as it was.
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 50 * 30 * 10, 1e-6);
}

TEST_F(CamSteps, EachOperationThatCannotCutSaysWhy) {
    setUpMargin(*doc, {2, 2, 2});
    CAMParameters tap;
    tap.tap = true;
    CAMParameters bore = withTool(1);
    bore.bore = true;
    CAMParameters crowded = withTool(1);
    crowded.depth = 200;
    crowded.stepdown = 0.01;
    CAMParameters outside = withTool(1);
    Feature surface = operation(16, Kind::camSurface, outside, {top});
    addAndBuild({operation(11, Kind::camDrill, std::nullopt), operation(12, Kind::camDrill, tap),
                 operation(13, Kind::camDrill, bore), operation(14, Kind::camContour, crowded, {top}),
                 operation(15, Kind::camPocket, withTool(1), {faceLooking(*doc, 1, 0, 0)}), surface});
    EXPECT_EQ(errorOf(11), "No holes to drill — add a Hole feature first");
    EXPECT_EQ(errorOf(12), "No holes to drill — add a Hole feature first");
    EXPECT_EQ(errorOf(13), "No hole the tool fits in — bore with a smaller endmill");
    EXPECT_EQ(errorOf(14), kTooManyPassesSentence);
    EXPECT_EQ(doc->machining.toolpaths->count(14), 0u);
    EXPECT_EQ(errorOf(16), kToolpathsNotBuilt);
}

TEST(CamStepsWithoutABody, OperationsBeforeAnySolidHaveNothingToCut) {
    auto doc = syncDocument();
    CAMParameters s = withTool(1);
    doc->part().features.edit([&](std::vector<Feature>& list) {
        list.push_back(operation(1, Kind::camContour, s, {"F9|end"}));
        list.push_back(operation(2, Kind::camPocket, s, {"F9|end"}));
        list.push_back(operation(3, Kind::camFace, s, {"F9|end"}));
    });
    doc->rebuild(true);
    for (int id : {1, 2, 3}) EXPECT_EQ(doc->machining.toolpathErrors->at(id), "Nothing to cut yet") << id;
    EXPECT_TRUE(doc->machining.toolpaths->empty());
}

TEST(CamStepsWithoutABody, AnOperationBeforeTheFirstSolidIsNoBodyToJoin) {
    auto doc = syncDocument();
    doc->part().features.edit([](std::vector<Feature>& list) { list.push_back(operation(50, Kind::camDrill, {})); });
    rectangleSketch(*doc);
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::join)) << doc->messages.errorMessage->value_or("");
    const auto steps = buildReplay(*doc);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(std::get<ReplayStep::Extrude>(steps[2].kind).op, MKBooleanOp::none);
    ASSERT_TRUE(doc->shape());
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 500, 1e-6);
}

TEST_F(CamSteps, DrillingAndBoringFindTheHolesBeforeThem) {
    setUpMargin(*doc, {2, 2, 2});
    // Two M6 clearance holes through the block, drawn on its top.
    auto sketch = rectangleSketch(*doc, {}, 10);
    sketch->addPoint(15, 15);
    sketch->addPoint(35, 15);
    doc->exitSketch();
    Feature hole = holeFeature(20, "M6");
    hole.sketchId = static_cast<int>(sketch->id);
    CAMParameters tap;
    tap.tap = true;
    CAMParameters bore = withTool(2);
    bore.bore = true;
    addAndBuild({hole, operation(21, Kind::camDrill, std::nullopt), operation(22, Kind::camDrill, tap),
                 operation(23, Kind::camDrill, bore)});
    ASSERT_EQ(doc->machining.toolpaths->count(21), 1u) << errorOf(21);
    EXPECT_EQ(doc->machining.toolpaths->at(21).drillCuts.size(), 2u);
    EXPECT_EQ(errorOf(22), "No tapped holes to tap");
    ASSERT_EQ(doc->machining.toolpaths->count(23), 1u) << errorOf(23);
    EXPECT_FALSE(doc->machining.toolpaths->at(23).moves.empty());
}

TEST_F(CamSteps, AChamferPassRecordsTheOutlinesItRunsBetween) {
    setUpMargin(*doc, {2, 2, 2});
    CAMParameters chamfer = withTool(5);  // the built-in 90° chamfer tool
    chamfer.chamfer = 1;
    addAndBuild({operation(11, Kind::camContour, chamfer, {top})});
    ASSERT_EQ(doc->machining.toolpaths->count(11), 1u) << errorOf(11);
    const Toolpath& path = doc->machining.toolpaths->at(11);
    ASSERT_TRUE(path.chamfer);
    EXPECT_EQ(path.chamfer->depth, 1);
    const auto inner = path.chamfer->top.bounds(), outer = path.chamfer->bottom.bounds();
    ASSERT_TRUE(inner && outer);
    EXPECT_NEAR(outer->second.u - outer->first.u - (inner->second.u - inner->first.u), 2, 1e-6);
}

TEST_F(CamSteps, ARestPocketCutsOnlyWhatEarlierOperationsLeft) {
    setUpMargin(*doc, {0, 0, 3});
    CAMParameters clearing = withTool(1);
    clearing.depth = 3;
    CAMParameters rest = clearing;
    rest.rest = true;
    addAndBuild({operation(11, Kind::camPocket, rest, {top})});
    ASSERT_EQ(doc->machining.toolpaths->count(11), 1u) << errorOf(11);

    // Once a face operation has taken the whole layer off, nothing is left.
    CAMParameters facing = withTool(1);
    facing.depth = 3;
    facing.stepover = 0.3;
    doc->part().features.edit([](std::vector<Feature>& list) { list.pop_back(); });
    addAndBuild({operation(12, Kind::camFace, facing, {top}), operation(13, Kind::camPocket, rest, {top})});
    ASSERT_EQ(doc->machining.toolpaths->count(12), 1u) << errorOf(12);
    EXPECT_EQ(errorOf(13), "Nothing left to cut — the pocket is clear");
    EXPECT_EQ(doc->machining.toolpaths->count(13), 0u);
}

}  // namespace
}  // namespace morvo
