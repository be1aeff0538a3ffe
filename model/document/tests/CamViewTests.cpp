#include <gtest/gtest.h>

#include "model/cam/Toolpath.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using namespace test;

Toolpath::Move moveTo(Toolpath::Move::Kind kind, MKVec3 to) {
    Toolpath::Move m;
    m.kind = kind;
    m.to = to;
    if (kind != Toolpath::Move::Kind::rapid) m.feed = 500;
    return m;
}

// A rapid along y = 0, then a cut along y = cutY, both at height z.
Toolpath rapidThenCut(int id, double cutY, double z = 0) {
    Toolpath path;
    path.operationId = id;
    path.start = {0, 0, z};
    path.moves = {moveTo(Toolpath::Move::Kind::rapid, {100, 0, z}), moveTo(Toolpath::Move::Kind::rapid, {0, cutY, z}),
                  moveTo(Toolpath::Move::Kind::feed, {100, cutY, z})};
    return path;
}

// World x and y over 100 fill the view; w is 1, or the height z when `depthIsW`.
std::array<float, 16> flatView(bool depthIsW = false) {
    std::array<float, 16> m{};
    m[0] = 0.01f;
    m[5] = 0.01f;
    if (depthIsW)
        m[11] = 1;
    else
        m[15] = 1;
    return m;
}

constexpr std::array<double, 2> kView{200, 200};

TEST(OperationAt, PicksTheNearestCuttingMoveNeverARapid) {
    auto doc = syncDocument();
    doc->machining.toolpaths.set({{3, rapidThenCut(3, 50)}, {7, rapidThenCut(7, 46)}});
    // In view points the rapid lies along y = 100 and the cuts along y = 50 and 54.
    EXPECT_EQ(doc->operationAt({150, 52}, kView, flatView(), 6), std::nullopt);  // outside manufacturing
    doc->setMode(Document::Mode::manufacture);
    EXPECT_EQ(doc->operationAt({150, 98}, kView, flatView(), 6), std::nullopt);
    EXPECT_EQ(doc->operationAt({150, 49}, kView, flatView(), 6), 3);
    EXPECT_EQ(doc->operationAt({150, 55}, kView, flatView(), 6), 7);
    EXPECT_EQ(doc->operationAt({150, 52}, kView, flatView(), 6), 3);  // equal distances: the first met
    EXPECT_EQ(doc->operationAt({150, 70}, kView, flatView(), 6), std::nullopt);
    // Past a segment's end the distance is to that end.
    EXPECT_EQ(doc->operationAt({104, 50}, kView, flatView(), 6), 3);
    EXPECT_EQ(doc->operationAt({93, 50}, kView, flatView(), 6), std::nullopt);
}

TEST(OperationAt, SegmentsAtOrBehindTheEyeAreNeverPicked) {
    auto doc = syncDocument();
    doc->setMode(Document::Mode::manufacture);
    doc->machining.toolpaths.set({{4, rapidThenCut(4, 50, -1)}});
    EXPECT_EQ(doc->operationAt({150, 50}, kView, flatView(true), 6), std::nullopt);
    doc->machining.toolpaths.set({{4, rapidThenCut(4, 50, 1)}});
    EXPECT_EQ(doc->operationAt({150, 50}, kView, flatView(true), 6), 4);
}

TEST(FeatureProblem, AFailureHidesEveryOtherMessageAndTheListSaysTheSame) {
    auto doc = syncDocument();
    doc->part().features.edit([](std::vector<Feature>& list) {
        for (int id : {1, 2, 3, 4, 5}) list.push_back(makeFeature(id, Feature::Kind::camContour));
    });
    doc->messages.failedFeatures.set({{1, "the face is gone"}});
    doc->messages.featureWarnings.set({{1, "thin floor"}, {5, "thin floor"}});
    doc->messages.unbuiltFeatures.set({{2, "Builds nothing"}});
    doc->machining.camWarnings.set({{2, "gouges"}, {3, "gouges"}});
    doc->machining.toolpathErrors.set({{3, "Nothing to cut yet"}, {4, "Nothing to cut yet"}});
    const std::vector<std::pair<int, std::string>> expected{
        {1, "Failed — the face is gone"}, {2, "Builds nothing"}, {3, "gouges"}, {4, "Nothing to cut yet"},
        {5, "thin floor"}};
    EXPECT_EQ(doc->featureIssues(), expected);
    for (const auto& [id, text] : expected)
        EXPECT_EQ(doc->featureProblem(makeFeature(id, Feature::Kind::camContour)), std::pair(id, text));
    EXPECT_EQ(doc->featureProblem(makeFeature(6, Feature::Kind::camContour)), std::nullopt);
}

TEST(CamViewSetters, OnlyARealChangeRedrawsTheOverlayOrRecutsTheStock) {
    DocumentServices services;
    int overlays = 0, recuts = 0;
    services.window.updateOverlay = [&](Document&) { ++overlays; };
    services.machining.updateSimulationStock = [&](Document&) { ++recuts; };
    auto doc = Document::make(nullptr, std::move(services));
    doc->selection.selectedOperation.set(4);
    doc->selection.selectedOperation.set(4);
    EXPECT_EQ(overlays, 1);
    doc->machining.simulationMinutes.set(2.5);
    doc->machining.simulationMinutes.set(2.5);
    EXPECT_EQ(recuts, 1);

    // The selection is shown only while its toolpath exists.
    EXPECT_EQ(doc->shownSelectedOperation(), std::nullopt);
    doc->machining.toolpaths.set({{4, rapidThenCut(4, 50)}});
    EXPECT_EQ(doc->shownSelectedOperation(), 4);
}

}  // namespace
}  // namespace morvo
