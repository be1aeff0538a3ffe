#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

using test::box;
using test::rectLoop;
using test::sortedNames;
using test::xyPlane;

TEST(ShapeQueries, FacePlanesPointOutOfTheMaterial) {
    const MKShapeRef b = box(0, 0, 10, 10, 10, "b");
    // The start cap's own surface normal points up into the box.
    for (const auto& [name, z] : std::vector<std::pair<std::string, double>>{{"b|start", -1}, {"b|end", 1}}) {
        const std::optional<MKFacePlane> plane = b->planeForFaceNamed(name);
        ASSERT_TRUE(plane) << name;
        EXPECT_NEAR(plane->plane().normalZ, z, 1e-12) << name;
        double nx, ny, nz;
        ASSERT_TRUE(b->normalOfFaceId(b->faceIdForName(name), &nx, &ny, &nz));
        EXPECT_NEAR(nz, z, 1e-12);
    }
    EXPECT_FALSE(b->planeForFaceNamed("nothing"));

    const MKShapeRef disc = MKKernel::extrudeLoops({test::circleLoop(0, 0, 5)}, xyPlane(), 2, false, "c");
    EXPECT_FALSE(disc->planeForFaceNamed("c|s|L0S0"));
    EXPECT_FALSE(disc->normalOfFaceId(disc->faceIdForName("c|s|L0S0"), nullptr, nullptr, nullptr));
}

TEST(ShapeQueries, FaceMeasuresAndPoints) {
    const MKShapeRef b = box(0, 0, 20, 10, 5, "b");
    const std::int64_t top = b->faceIdForName("b|end");
    EXPECT_NEAR(b->areaOfFaceId(top), 200, 1e-9);
    EXPECT_EQ(b->areaOfFaceId(99), 0);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(b->centerOfFaceId(top, &x, &y, &z));
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(z, 5, 1e-9);
    double lo[3], hi[3];
    ASSERT_TRUE(b->boundsOfFaceId(top, lo, hi));
    EXPECT_NEAR(hi[0], 20, 1e-9);
    EXPECT_NEAR(lo[2], 5, 1e-9);
    x = y = z = -1;
    EXPECT_TRUE(b->pointOnFaceId(top, &x, &y, &z));
    EXPECT_NEAR(z, 5, 1e-9);
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 20);
    x = -7;
    EXPECT_FALSE(b->pointOnFaceId(0, &x, &y, &z));
    EXPECT_EQ(x, -7);

    EXPECT_TRUE(b->containsPointX(10, 5, 2.5));
    EXPECT_FALSE(b->containsPointX(10, 5, 5));  // on a face
    EXPECT_FALSE(b->containsPointX(30, 5, 2.5));
}

TEST(ShapeQueries, CylindersKnowWhetherTheyAreHoleWalls) {
    const MKShapeRef disc = MKKernel::extrudeLoops({test::circleLoop(3, 4, 5)}, xyPlane(), 2, false, "c");
    double radius = 0, length = 0;
    bool inside = true;
    ASSERT_TRUE(disc->cylinderOfFaceNamed("c|s|L0S0", &radius, &length, &inside));
    EXPECT_NEAR(radius, 5, 1e-9);
    EXPECT_NEAR(length, 2, 1e-9);
    EXPECT_FALSE(inside);
    double point[3], direction[3];
    ASSERT_TRUE(disc->axisOfFaceNamed("c|s|L0S0", point, direction));
    EXPECT_NEAR(point[0], 3, 1e-9);
    EXPECT_NEAR(point[1], 4, 1e-9);
    EXPECT_NEAR(std::abs(direction[2]), 1, 1e-12);
    EXPECT_FALSE(disc->cylinderOfFaceNamed("c|end", nullptr, nullptr, nullptr));

    const MKShapeRef plate =
        MKKernel::extrudeLoops({rectLoop(-10, -10, 10, 10), test::circleLoop(0, 0, 3)}, xyPlane(), 2, false, "p");
    ASSERT_TRUE(plate->cylinderOfFaceNamed("p|s|L1S0", &radius, nullptr, &inside));
    EXPECT_NEAR(radius, 3, 1e-9);
    EXPECT_TRUE(inside);
}

TEST(ShapeQueries, EdgeGeometry) {
    const MKShapeRef disc = MKKernel::extrudeLoops({test::circleLoop(0, 0, 5)}, xyPlane(), 2, false, "c");
    const std::int64_t rim = disc->edgeIdForName("c|end^c|s|L0S0");
    ASSERT_NE(rim, 0);
    EXPECT_TRUE(disc->edgeIsClosed(rim));
    EXPECT_FALSE(disc->edgeIsStraight(rim));
    EXPECT_NEAR(disc->circleDiameterOfEdgeId(rim), 10, 1e-9);
    EXPECT_NEAR(disc->lengthOfEdgeId(rim), 10 * std::numbers::pi, 1e-9);
    double centre[3], normal[3], radius;
    ASSERT_TRUE(disc->circleOfEdgeId(rim, centre, normal, &radius));
    EXPECT_NEAR(centre[2], 2, 1e-9);
    double cx, cy, cz;
    ASSERT_TRUE(disc->circleCentreOfEdgeId(rim, &cx, &cy, &cz));
    EXPECT_NEAR(cz, 2, 1e-9);
    EXPECT_FALSE(disc->directionOfEdgeId(rim, nullptr, nullptr, nullptr));

    const MKShapeRef half = wrapShape(BRepBuilderAPI_MakeEdge(gp_Circ(gp::XOY(), 5), 0, std::numbers::pi).Edge());
    EXPECT_FALSE(half->edgeIsClosed(1));

    const MKShapeRef b = box(0, 0, 20, 10, 5, "b");
    const std::int64_t bottomFront = b->edgeIdForName("b|start^b|s|L0S0");
    ASSERT_NE(bottomFront, 0);
    double dx = 0, dy = 0, dz = 0;
    ASSERT_TRUE(b->directionOfEdgeNamed("b|start^b|s|L0S0", &dx, &dy, &dz));
    EXPECT_NEAR(std::abs(dx), 1, 1e-12);
    double x1, y1, z1, x2, y2, z2;
    ASSERT_TRUE(b->endsOfEdgeId(bottomFront, &x1, &y1, &z1, &x2, &y2, &z2));
    EXPECT_NEAR(std::abs(x2 - x1), 20, 1e-9);
    ASSERT_TRUE(b->centerOfEdgeId(bottomFront, &cx, nullptr, nullptr));
    EXPECT_NEAR(cx, 10, 1e-9);
    EXPECT_EQ(b->circleDiameterOfEdgeId(bottomFront), 0);
    EXPECT_EQ(b->lengthOfEdgeId(0), 0);
}

TEST(ShapeQueries, TopologyByIdAndTangentChains) {
    const MKShapeRef b = box(0, 0, 10, 10, 10, "b");
    EXPECT_EQ(b->edgeIdsOfFaceId(b->faceIdForName("b|end")).size(), 4u);
    EXPECT_TRUE(b->edgeIdsOfFaceId(7).empty());
    EXPECT_EQ(b->faceIdsOfLumpHoldingFaceId(3).size(), 6u);
    EXPECT_EQ(b->lumpOfEachFace(), std::vector<std::int64_t>(6, 0));
    EXPECT_EQ(b->tangentChainOfEdgeId(5), std::vector<std::int64_t>{5});
    EXPECT_TRUE(b->tangentChainOfEdgeId(13).empty());

    // Round the four vertical edges: a top edge now runs tangentially all round.
    const TopTools_IndexedMapOfShape& edges = b->impl().edgeMap();
    BRepFilletAPI_MakeFillet fillet(b->impl().shape);
    std::vector<TopoDS_Edge> vertical;
    for (int i = 1; i <= edges.Extent(); ++i) {
        double d[3];
        if (b->directionOfEdgeId(i, &d[0], &d[1], &d[2]) && std::abs(d[2]) > 0.5) {
            vertical.push_back(TopoDS::Edge(edges(i)));
            fillet.Add(2, vertical.back());
        }
    }
    ASSERT_EQ(vertical.size(), 4u);
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    const MKShapeRef rounded = nameFilletFaces(fillet, *b, vertical, "f");
    const std::int64_t top = rounded->edgeIdForName("b|end^b|s|L0S0");
    ASSERT_NE(top, 0);
    EXPECT_EQ(rounded->tangentChainOfEdgeId(top).size(), 8u);

    // Two solids in one compound: lumps 0 and 1.
    const MKShapeRef two = MKKernel::compoundOf({b, box(20, 0, 30, 10, 10, "c")});
    const std::vector<std::int64_t> lumps = two->lumpOfEachFace();
    ASSERT_EQ(lumps.size(), 12u);
    EXPECT_EQ(std::count(lumps.begin(), lumps.end(), 1), 6);
    EXPECT_EQ(two->faceIdsOfLumpHoldingFaceId(12).size(), 6u);
    EXPECT_EQ(two->lumpOfEachEdge().size(), 24u);
}

}  // namespace
}  // namespace morvo
