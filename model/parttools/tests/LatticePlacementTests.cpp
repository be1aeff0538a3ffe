#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/parttools/LatticePlacement.h"

using namespace morvo;

namespace {

const double kH = std::sqrt(3.0) / 2;  // row spacing per pitch
// The top face of a box made by boxFromX.
const std::string kTop = "stock|?5";

Polygon rectangle(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

}  // namespace

TEST(LatticeGrid, RowsAlternateAndKeepTheirDistanceFromEdgesAndHoles) {
    auto nodes = latticeGrid({rectangle(0, 0, 40, 40)}, 10, 5, {0, 0});
    ASSERT_FALSE(nodes.empty());
    for (Point2D p : nodes) {
        EXPECT_GE(p.x, 5 - 1e-6);
        EXPECT_LE(p.x, 35 + 1e-6);
        // Rows sit h apart about the middle; odd rows are shifted half a pitch.
        const double row = (p.y - 20) / (10 * kH);
        EXPECT_NEAR(row, std::round(row), 1e-9);
        const bool odd = long(std::round(row)) % 2 != 0;
        EXPECT_NEAR(std::fmod(p.x - 20 + 100, 10), odd ? 5 : 0, 1e-9);
    }
    // Nodes exactly at the inset from the outer edge stay: the odd rows reach x = 5 and 35.
    auto atX = [&](double x) { return std::any_of(nodes.begin(), nodes.end(), [x](Point2D p) { return p.x == x; }); };
    EXPECT_TRUE(atX(5));
    EXPECT_TRUE(atX(35));

    // A hole whose edge is exactly the inset from (20, 20) keeps it; one closer drops it.
    auto exact = latticeGrid({rectangle(0, 0, 40, 40), rectangle(23, 17, 25, 23)}, 10, 3, {0, 0});
    EXPECT_NE(std::find(exact.begin(), exact.end(), Point2D{20, 20}), exact.end());
    auto closer = latticeGrid({rectangle(0, 0, 40, 40), rectangle(22.9, 17, 25, 23)}, 10, 3, {0, 0});
    EXPECT_EQ(std::find(closer.begin(), closer.end(), Point2D{20, 20}), closer.end());
    // Nothing without a pitch or an outer loop.
    EXPECT_TRUE(latticeGrid({rectangle(0, 0, 40, 40)}, 1e-7, 1, {0, 0}).empty());
    EXPECT_TRUE(latticeGrid({}, 10, 1, {0, 0}).empty());
}

TEST(LatticeGrid, SupportedNodesNeedAllThreeTriangleCentres) {
    const Point2D node{10, 10};
    auto corners = latticeTriangle(node, 6);
    EXPECT_NEAR(corners[0].x, 13, 1e-12);
    EXPECT_NEAR(corners[2].y, 10 - 6 / std::sqrt(3.0), 1e-12);
    const std::vector<Point2D> all(corners.begin(), corners.end());
    EXPECT_EQ(latticeSupportedNodes({node}, all, 6).size(), 1u);
    EXPECT_TRUE(latticeSupportedNodes({node}, {corners[0], corners[1]}, 6).empty());
}

TEST(LatticeLayout, DepthsByStyleAndRefusals) {
    auto plate = MKKernel::boxFromX(0, 0, 0, 60, 40, 4);
    auto perforated = latticeLayout(plate, kTop, LatticeStyle::perforated, 8, 3, 2, 0);
    ASSERT_TRUE(perforated);
    ASSERT_FALSE(perforated->centres.empty());
    ASSERT_EQ(perforated->depths.size(), perforated->centres.size());
    for (double d : perforated->depths) EXPECT_NEAR(d, 4.2, 1e-6);
    for (const auto& c : perforated->centres) EXPECT_NEAR(c[2], 4, 1e-9);
    EXPECT_NEAR(perforated->normal[2], 1, 1e-12);

    auto honeycomb = latticeLayout(plate, kTop, LatticeStyle::honeycomb, 8, 3, 2, 3);
    ASSERT_TRUE(honeycomb);
    EXPECT_EQ(honeycomb->depths, std::vector<double>(honeycomb->centres.size(), 3.0));

    auto dimples = latticeLayout(plate, kTop, LatticeStyle::dimples, 8, 3, 2, 0);
    ASSERT_TRUE(dimples);
    EXPECT_TRUE(dimples->depths.empty());
    EXPECT_TRUE(dimples->farPoints.empty());

    // Lattice: every kept node has its three triangle centres behind the face.
    auto lattice = latticeLayout(plate, kTop, LatticeStyle::lattice, 8, 3, 1, 0);
    ASSERT_TRUE(lattice);
    EXPECT_FALSE(lattice->farPoints.empty());
    for (const auto& far : lattice->farPoints) EXPECT_NEAR(far[2], 0, 1e-6);

    EXPECT_FALSE(latticeLayout(plate, kTop, LatticeStyle::dimples, 0, 3, 2, 0));
    EXPECT_FALSE(latticeLayout(plate, kTop, LatticeStyle::dimples, 8, 0, 2, 0));
    EXPECT_FALSE(latticeLayout(plate, "gone", LatticeStyle::dimples, 8, 3, 2, 0));
    // A face too small for the inset gives a layout without centres.
    auto small = latticeLayout(plate, kTop, LatticeStyle::dimples, 8, 50, 2, 0);
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->centres.empty());
}

TEST(LatticeLayout, ATinyPitchAnswersNoLayoutAtOnce) {
    auto plate = MKKernel::boxFromX(0, 0, 0, 60, 40, 4);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(latticeLayout(plate, kTop, LatticeStyle::perforated, 1e-5, 1e-5, 0, 0));
    EXPECT_TRUE(latticeGrid({rectangle(0, 0, 60, 40)}, 1e-5, 0.5, {0, 0}).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(LatticeLayout, PreviewOutlinesPerStyle) {
    const std::array<double, 3> u{1, 0, 0}, v{0, 1, 0};
    auto hex = latticeCutPolygons(LatticeStyle::honeycomb, {{0, 0, 0}}, 2, u, v);
    ASSERT_EQ(hex.size(), 12u);
    // The first vertex is at 30°, so the u axis meets a flat d / 2 from the centre.
    EXPECT_NEAR(hex[0][0], std::cos(M_PI / 6) * 2 / std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(hex[0][0], 1, 1e-6);
    EXPECT_EQ(latticeCutPolygons(LatticeStyle::dimples, {{0, 0, 0}, {5, 0, 0}}, 2, u, v).size(), 96u);
}

TEST(LatticeSuggestions, PitchAndDiameterFollowTheFace) {
    auto [pitch, diameter] = suggestedLatticePitch(LatticeStyle::dimples, std::nullopt, 100, 60, 2);
    EXPECT_DOUBLE_EQ(pitch, 7.19);
    EXPECT_DOUBLE_EQ(diameter, 6.11);

    EXPECT_DOUBLE_EQ(suggestedLatticeDiameter(LatticeStyle::dimples, 2.0, 10), 3.6);
    EXPECT_DOUBLE_EQ(suggestedLatticeDiameter(LatticeStyle::lattice, std::nullopt, 10), 9);
    EXPECT_DOUBLE_EQ(suggestedLatticeDiameter(LatticeStyle::perforated, 2.0, 10), 5);

    auto plate = MKKernel::boxFromX(0, 0, 0, 100, 60, 4);
    EXPECT_EQ(latticeFaceSize(kTop, plate), std::make_pair(100.0, 60.0));
    EXPECT_NEAR(*latticeFaceThickness(kTop, plate), 4, 1e-6);
    EXPECT_FALSE(latticeFaceThickness("gone", plate));
    auto suggestion = latticeSuggestion(kTop, plate, LatticeStyle::perforated, 2);
    ASSERT_TRUE(suggestion);
    EXPECT_GT(suggestion->pitch, 1);
    EXPECT_TRUE(latticeLayout(plate, kTop, LatticeStyle::perforated, suggestion->pitch, suggestion->diameter, 2, 0)
                    ->centres.size() > 0);
    EXPECT_FALSE(latticeSuggestion("gone", plate, LatticeStyle::perforated, 2));
}
