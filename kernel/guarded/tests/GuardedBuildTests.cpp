#include "kernel/guarded/GuardedBuild.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

namespace morvo {
namespace {

std::vector<TopoDS_Edge> edgesOf(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, TopAbs_EDGE, map);
    std::vector<TopoDS_Edge> edges;
    for (int i = 1; i <= map.Extent(); ++i) edges.push_back(TopoDS::Edge(map(i)));
    return edges;
}

double volumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

TEST(GuardedBuild, FilletsAndChamfersABoxUnderTheGuard) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(40, 30, 20).Shape();
    const auto edges = edgesOf(box);

    auto constant = guardedFilletBuild(box, addFilletEdgesConstant(edges, 3));
    ASSERT_NE(constant, nullptr);
    ASSERT_TRUE(constant->IsDone());
    EXPECT_LT(volumeOf(constant->Shape()), 40.0 * 30 * 20);

    // A linear radius on one edge takes off less than the larger constant one.
    auto variable = guardedFilletBuild(box, addFilletEdges({edges[0]}, true, 1, 5));
    auto large = guardedFilletBuild(box, addFilletEdges({edges[0]}, false, 5, 5));
    ASSERT_TRUE(variable && variable->IsDone() && large && large->IsDone());
    EXPECT_GT(volumeOf(variable->Shape()), volumeOf(large->Shape()));

    BRepFilletAPI_MakeChamfer chamfer(box);
    ASSERT_TRUE(runGuarded(addChamferEdges(edges, 2), chamfer));
    EXPECT_TRUE(chamfer.IsDone());
}

TEST(GuardedBuild, ExceptionsPassThroughAndLeaveTheGuardWorking) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    EXPECT_THROW(guardedFilletBuild(box, [](BRepFilletAPI_MakeFillet&) { throw Standard_Failure("bad edge"); }),
                 Standard_Failure);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(crashGuardCatchesFault());
#endif
}

TEST(GuardedBuild, FaultInTheSetUpGivesNoMaker) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns SIGSEGV";
#endif
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    EXPECT_EQ(guardedFilletBuild(box,
                                 [](BRepFilletAPI_MakeFillet&) {
                                     volatile int* volatile nowhere = nullptr;
                                     *nowhere = 1;
                                 }),
              nullptr);
    EXPECT_TRUE(guardedOffset(
                    [](BRepOffsetAPI_MakeOffset&) {
                        volatile int* volatile nowhere = nullptr;
                        *nowhere = 1;
                    },
                    1)
                    .IsNull());
}

TEST(GuardedBuild, OffsetsAPlanarFace) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(20, 10, 5).Shape();
    TopoDS_Face bottom;
    for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(it.Current(), props);
        if (std::abs(props.CentreOfMass().Z()) < 1e-9) bottom = TopoDS::Face(it.Current());
    }
    ASSERT_FALSE(bottom.IsNull());
    const TopoDS_Shape grown =
        guardedOffset([&](BRepOffsetAPI_MakeOffset& maker) { maker.Init(bottom, GeomAbs_Arc, false); }, 2);
    ASSERT_FALSE(grown.IsNull());
    EXPECT_EQ(edgesOf(grown).size(), 8u);  // four sides and four arc joins
}

}  // namespace
}  // namespace morvo
