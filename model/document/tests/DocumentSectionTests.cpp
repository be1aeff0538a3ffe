#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/testing/Builders.h"

using namespace morvo;
using Cut = Document::SectionAxis;

namespace {

using Plane = std::optional<std::array<float, 4>>;

Plane planeOf(Document& doc) { return doc.renderer().sectionPlane(); }

const std::vector<std::array<float, 3>>& outlineOf(Document& doc) { return doc.renderer().sectionOutline; }

// A single point at height z, in a compound: a part with no extent along
// any axis.
MKShapeRef pointAt(double z) {
    const std::string brep =
        "DBRep_DrawableShape\n\nCASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 0\nTriangulations 0\n\nTShapes 2\nVe\n1e-07\n0 0 " +
        std::to_string(z) + "\n0 0\n\n0101101\n*\nCo\n\n1100000\n+2 0 *\n\n+1 0 \n";
    return MKKernel::shapeFromBREPString(brep);
}

}  // namespace

TEST(SectionView, OffsetRangeFollowsTheShapeAlongTheAxis) {
    auto doc = test::blockDocument(20);
    EXPECT_EQ(doc->sectionOffsetRange(), std::make_pair(-1.0, 1.0)) << "no axis";
    doc->view.sectionAxis.set(Cut::z);
    auto [low, high] = doc->sectionOffsetRange();
    EXPECT_NEAR(low, 0, 1e-6);
    EXPECT_NEAR(high, 20, 1e-6);
    doc->view.sectionAxis.set(Cut::x);
    std::tie(low, high) = doc->sectionOffsetRange();
    EXPECT_NEAR(low, 0, 1e-6);
    EXPECT_NEAR(high, 10, 1e-6);

    auto empty = test::syncDocument();
    empty->view.sectionAxis.set(Cut::z);
    EXPECT_EQ(empty->sectionOffsetRange(), std::make_pair(-1.0, 1.0)) << "no shape";

    auto flat = pointAt(7);
    ASSERT_TRUE(flat);
    empty->setShape(flat);
    std::tie(low, high) = empty->sectionOffsetRange();
    EXPECT_NEAR(low, 6, 1e-9);
    EXPECT_NEAR(high, 8, 1e-9);
}

TEST(SectionView, AxisOffsetAndFlipSetThePlaneAndOutline) {
    auto doc = test::blockDocument(20);
    int redraws = 0;
    doc->renderer().redraw = [&] { ++redraws; };
    doc->view.sectionOffset.set(10);
    doc->view.sectionAxis.set(Cut::z);
    EXPECT_EQ(planeOf(*doc), (Plane{{0, 0, 1, 10}}));
    const auto outline = outlineOf(*doc);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.size() % 2, 0u);
    for (const auto& point : outline) EXPECT_NEAR(point[2], 10, 1e-4);
    // The square cut of the 10 × 10 block: its four corners are on the outline.
    for (auto corner : {std::array<float, 2>{0, 0}, {10, 0}, {10, 10}, {0, 10}}) {
        EXPECT_TRUE(std::any_of(outline.begin(), outline.end(), [&](const auto& p) {
            return std::abs(p[0] - corner[0]) < 1e-3 && std::abs(p[1] - corner[1]) < 1e-3;
        })) << corner[0] << ", " << corner[1];
    }

    doc->view.sectionFlipped.set(true);
    EXPECT_EQ(planeOf(*doc), (Plane{{0, 0, -1, -10}}));
    EXPECT_FALSE(outlineOf(*doc).empty());
    for (const auto& point : outlineOf(*doc)) EXPECT_NEAR(point[2], 10, 1e-4);

    // A plane beyond the part cuts nothing.
    doc->view.sectionOffset.set(30);
    EXPECT_EQ(planeOf(*doc), (Plane{{0, 0, -1, -30}}));
    EXPECT_TRUE(outlineOf(*doc).empty());

    doc->view.sectionAxis.set(std::nullopt);
    EXPECT_FALSE(planeOf(*doc));
    EXPECT_TRUE(outlineOf(*doc).empty());
    EXPECT_GT(redraws, 0);
}

TEST(SectionView, SettingTheSameValueRefreshesWithoutTellingObservers) {
    auto doc = test::blockDocument(20);
    doc->view.sectionAxis.set(Cut::z);
    doc->view.sectionOffset.set(5);
    const auto told = doc->view.sectionOffset.notifications();
    doc->renderer().sectionOutline.clear();
    doc->view.sectionOffset.set(5);
    EXPECT_EQ(doc->view.sectionOffset.notifications(), told);
    EXPECT_FALSE(outlineOf(*doc).empty()) << "the outline was computed again";
}

TEST(SectionView, ARebuildCutsTheNewShape) {
    auto doc = test::blockDocument(20);
    doc->view.sectionAxis.set(Cut::z);
    doc->view.sectionOffset.set(25);
    EXPECT_TRUE(outlineOf(*doc).empty());
    doc->setFeatureValue(2, true, 30);
    ASSERT_TRUE(doc->shape());
    EXPECT_FALSE(outlineOf(*doc).empty()) << "the taller block reaches the plane";
}

TEST(SectionView, WithoutAShapeOnlyThePlaneIsSet) {
    auto doc = test::syncDocument();
    doc->view.sectionAxis.set(Cut::y);
    doc->view.sectionOffset.set(3);
    EXPECT_EQ(planeOf(*doc), (Plane{{0, 1, 0, 3}}));
    EXPECT_TRUE(outlineOf(*doc).empty());
}
