#include "model/cam/StockCutting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "model/cam/ContourToolpath.h"
#include "model/cam/PocketToolpath.h"

namespace morvo {
namespace {

using Kind = Toolpath::Move::Kind;
constexpr double kPi = std::numbers::pi;

ToolDiameterLookup sixMillimetreTool() {
    return [](int id) -> std::optional<double> {
        if (id == 1) return 6.0;
        return std::nullopt;
    };
}

ProfileLoop square(double x0, double y0, double x1, double y1) {
    return {profileLine(x0, y0, x1, y0), profileLine(x1, y0, x1, y1), profileLine(x1, y1, x0, y1),
            profileLine(x0, y1, x0, y0)};
}

Toolpath move(MKVec3 from, MKVec3 to, Kind kind, int operation = 7) {
    Toolpath path;
    path.toolId = 1;
    path.operationId = operation;
    path.start = from;
    Toolpath::Move m;
    m.kind = kind;
    m.to = to;
    if (kind != Kind::rapid) m.feed = 100;
    path.moves = {m};
    return path;
}

TEST(SweptSolids, UnknownToolsAndUnsimulatedToolpathsLeaveTheStockUntouched) {
    auto plunge = move({0, 0, 20}, {0, 0, 5}, Kind::feed);
    auto unsimulated = plunge;
    unsimulated.notSimulated = true;
    auto unknown = plunge;
    unknown.toolId = 99;
    EXPECT_TRUE(sweptSolids({unsimulated, unknown}, sixMillimetreTool()).empty());
    auto stock = cutStockBox({-10, -10, 0}, {10, 10, 10}, {unsimulated, unknown}, sixMillimetreTool());
    EXPECT_NEAR(MKKernel::volumeOf(stock), 4000, 1e-6);
    // A diameter on the toolpath needs no lookup.
    unknown.toolDiameter = 4;
    auto cut = cutStockBox({-10, -10, 0}, {10, 10, 10}, {unknown}, sixMillimetreTool());
    EXPECT_NEAR(MKKernel::volumeOf(cut), 4000 - kPi * 4 * 5, 0.05);
}

TEST(SweptSolids, StraightFeedsWithoutAFrameAtTheMovesOwnDiameter) {
    auto drill = move({0, 0, 20}, {0, 0, 5}, Kind::feed);
    drill.moves.front().diameter = 2;
    auto second = drill.moves.front();
    second.kind = Kind::rapid;
    second.to = {5, 0, 20};
    drill.moves.push_back(second);
    auto third = drill.moves.front();
    third.to = {5, 0, 8};
    third.diameter.reset();
    drill.moves.push_back(third);
    auto solids = sweptSolids({drill}, sixMillimetreTool());
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_NEAR(MKKernel::volumeOf(solids[0]), kPi * 1 * 15, 0.05);
    EXPECT_NEAR(MKKernel::volumeOf(solids[1]), kPi * 9 * 12, 0.05);
}

PocketToolpathInput rectanglePocket() {
    PocketToolpathInput in;
    in.toolId = 1;
    in.featureId = 3;
    in.toolRadius = 3;
    in.stepover = 2.4;
    in.height = 10;
    in.stepdown = 4;
    in.feed = 1000;
    in.plunge = 200;
    in.safe = 5;
    in.profile = [](double kerf) -> std::optional<CutProfile> {
        double w = 20 + kerf / 2, h = 15 + kerf / 2;
        if (w <= 1e-9 || h <= 1e-9) return std::nullopt;
        CutProfile profile;
        profile.loops = {square(-w, -h, w, h)};
        return profile;
    };
    return in;
}

TEST(SweptSolids, PocketRegionsArePrismsFromEachLevelDown) {
    auto pocket = pocketToolpath(rectanglePocket());
    ASSERT_EQ(pocket.regions.size(), 3u);  // 6, 2, 0
    auto solids = sweptSolids({pocket}, sixMillimetreTool());
    ASSERT_EQ(solids.size(), 3u);
    // The swept outline: the 40 × 30 floor with corners rounded to the cutter.
    const double area = 40 * 30 - (4 - kPi) * 9;
    const double thickness[] = {4, 4, 2};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(MKKernel::volumeOf(solids[i]), area * thickness[i], 1);
    auto cut = cutStockBox({-30, -25, -5}, {30, 25, 10}, {pocket}, sixMillimetreTool());
    EXPECT_NEAR(MKKernel::volumeOf(cut), 60 * 50 * 15 - area * 10, 2);
}

TEST(SweptSolids, ContourBandsKeepTheTabBlocksBelowTheTabTops) {
    ContourToolpathInput in;
    in.profile.loops = {square(-23, -18, 23, 18)};  // tool centre outside a 40 × 30 part
    in.toolId = 1;
    in.toolRadius = 3;
    in.depth = 6;
    in.stepdown = 3;
    in.feed = 800;
    in.plunge = 200;
    in.safe = 5;
    in.tabCount = 2;
    in.tabWidth = 4;
    in.tabHeight = 2;
    auto tabbed = contourToolpath(in);
    ASSERT_FALSE(tabbed.tabs.empty());
    auto plain = tabbed;
    plain.tabs.clear();
    auto withTabs = sweptSolids({tabbed}, sixMillimetreTool());
    auto without = sweptSolids({plain}, sixMillimetreTool());
    ASSERT_EQ(withTabs.size(), without.size());
    double lost = 0;
    for (std::size_t i = 0; i < withTabs.size(); ++i) {
        double a = MKKernel::volumeOf(withTabs[i]), b = MKKernel::volumeOf(without[i]);
        EXPECT_LE(a, b + 1e-6);
        lost += b - a;
    }
    EXPECT_GT(lost, 2 * 2 * 4.0);  // at least the tab blocks' footprint under the cutter
}

TEST(SweptSolids, AChamferIsTheOuterRingAndEachHolesCone) {
    Toolpath chamfer;
    chamfer.toolId = 1;
    Toolpath::ChamferSweep sweep;
    sweep.bottom.loops = {square(-5, -5, 5, 5), square(-1, -1, 1, 1)};
    sweep.bottom.plane.originZ = 10;
    sweep.top = sweep.bottom;
    sweep.top.loops = {square(-4, -4, 4, 4), square(-1.5, -1.5, 1.5, 1.5)};
    sweep.depth = 1;
    chamfer.chamfer = sweep;
    auto solids = sweptSolids({chamfer}, sixMillimetreTool());
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_NEAR(MKKernel::volumeOf(solids[0]), 100 - (100 + 64 + 80) / 3.0, 0.01);
    EXPECT_NEAR(MKKernel::volumeOf(solids[1]), (4 + 9 + 6) / 3.0, 0.01);
}

TEST(RestOfStock, PiecesOnThePartRemainPiecesCutLooseFallAway) {
    auto part = MKKernel::boxFromX(10, 10, 0, 30, 30, 10);
    auto stock = MKKernel::boxFromX(0, 0, 0, 40, 40, 10);
    auto whole = restOfStock(stock, part);
    EXPECT_NEAR(whole.remaining, (1600 - 400) * 10, 1e-3);
    EXPECT_EQ(whole.free, 0);
    ASSERT_NE(whole.rest, nullptr);

    auto trench = MKKernel::cutAll({part}, MKKernel::boxFromX(8, 8, 0, 32, 32, 10), "t");
    auto trenched = MKKernel::cutAll({trench}, stock, "t");
    auto loose = restOfStock(trenched, part);
    EXPECT_NEAR(loose.free, (1600 - 24 * 24) * 10, 1e-3);
    EXPECT_EQ(loose.remaining, 0);
    EXPECT_EQ(loose.rest, nullptr);

    auto failed = restOfStock(nullptr, part);
    EXPECT_EQ(failed.rest, nullptr);
    EXPECT_EQ(failed.remaining + failed.free, 0);
}

TEST(CutStock, ABoxWithoutSizeThrowsTheKernelsSentence) {
    try {
        cutStockBox({0, 0, 0}, {0, 10, 10}, {}, sixMillimetreTool());
        FAIL() << "a flat box cut";
    } catch (const StockCutError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

TEST(CheckJob, NoOperationsCountsTheStockOutsideThePartAsRemaining) {
    auto part = MKKernel::boxFromX(10, 10, 0, 30, 30, 10);
    auto check = checkJob(part, {}, {0, 0, 0}, {40, 40, 12}, sixMillimetreTool());
    EXPECT_EQ(check.gouge, 0);
    EXPECT_NEAR(check.remaining, 1600 * 12 - 4000, 1e-3);
    EXPECT_EQ(check.free, 0);
    EXPECT_TRUE(check.rapidCollisions.empty());
    EXPECT_TRUE(check.gougeByOperation.empty());
}

TEST(CheckJob, GougesPerOperationAndRapidsThroughStock) {
    auto part = MKKernel::boxFromX(10, 10, 0, 30, 30, 10);
    const MKVec3 min{0, 0, 0}, max{40, 40, 10};
    // A plunge into the part's corner gouges it; one outside does not.
    auto gouging = move({10, 10, 15}, {10, 10, 7}, Kind::feed, 4);
    auto clean = move({5, 5, 15}, {5, 5, 7}, Kind::feed, 5);
    auto check = checkJob(part, {clean, gouging}, min, max, sixMillimetreTool());
    EXPECT_NEAR(check.gouge, kPi * 9 / 4 * 3, 0.1);
    ASSERT_EQ(check.gougeByOperation.size(), 1u);
    EXPECT_EQ(check.gougeByOperation.count(4), 1u);

    struct Case {
        double height;
        std::size_t collisions;
    };
    for (auto c : {Case{5, 1}, Case{15, 0}}) {
        auto rapid = move({2, 20, c.height}, {38, 20, c.height}, Kind::rapid, 6);
        auto result = checkJob(part, {rapid}, min, max, sixMillimetreTool());
        ASSERT_EQ(result.rapidCollisions.size(), c.collisions) << c.height;
        for (const auto& collision : result.rapidCollisions) EXPECT_EQ(collision.operationId, 6);
        EXPECT_EQ(result.gouge, 0);
    }
}

TEST(CheckJob, AnEdgeChamferAloneIsNoGouge) {
    auto part = MKKernel::boxFromX(-5, -5, 0, 5, 5, 10);
    Toolpath chamfer;
    chamfer.toolId = 1;
    Toolpath::ChamferSweep sweep;
    sweep.bottom.loops = {square(-5, -5, 5, 5)};
    sweep.bottom.plane.originZ = 10;
    sweep.top = sweep.bottom;
    sweep.top.loops = {square(-4, -4, 4, 4)};
    sweep.depth = 1;
    chamfer.chamfer = sweep;
    auto check = checkJob(part, {chamfer}, {-10, -10, 0}, {10, 10, 10}, sixMillimetreTool());
    EXPECT_EQ(check.gouge, 0);
    EXPECT_TRUE(check.gougeByOperation.empty());
}

}  // namespace
}  // namespace morvo
