#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/tests/KernelTestUtil.h"

namespace morvo {
namespace {

TEST(Measures, BoxMassPropertiesAndBoxes) {
    const MKShapeRef box = MKKernel::extrudeLoops({test::rectLoop(0, 0, 10, 20)}, test::xyPlane(), 30, false, "b");
    ASSERT_TRUE(box);
    EXPECT_TRUE(MKKernel::isValid(box));
    EXPECT_NEAR(MKKernel::volumeOf(box), 6000, 1e-6);
    EXPECT_NEAR(MKKernel::surfaceAreaOf(box), 2 * (200 + 300 + 600), 1e-6);

    double x = 0, y = 0;
    ASSERT_TRUE(MKKernel::centreOfMassOf(box, &x, &y, nullptr));
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);

    // Moments about the centre at unit density: m(b² + c²)/12 per axis.
    double moments[3], axes[9];
    ASSERT_TRUE(MKKernel::principalInertiaOf(box, moments, axes));
    std::vector<double> sorted(moments, moments + 3);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], 6000 * (100 + 400) / 12.0, 1e-3);
    EXPECT_NEAR(sorted[1], 6000 * (100 + 900) / 12.0, 1e-3);
    EXPECT_NEAR(sorted[2], 6000 * (400 + 900) / 12.0, 1e-3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::hypot(axes[3 * i], axes[3 * i + 1], axes[3 * i + 2]), 1, 1e-9);

    double lo[3], hi[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(box, lo, hi));
    EXPECT_NEAR(lo[0], 0, 1e-9);
    EXPECT_NEAR(hi[1], 20, 1e-9);
    EXPECT_NEAR(hi[2], 30, 1e-9);
    ASSERT_TRUE(MKKernel::boundingBoxOf(box, lo, hi));
    EXPECT_LE(lo[0], 0);
    EXPECT_GE(hi[2], 30);
}

TEST(Measures, ShapesWithoutVolumeLeaveOutParametersAlone) {
    const MKShapeRef face = wrapShape(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face());
    EXPECT_EQ(MKKernel::volumeOf(face), 0);
    EXPECT_NEAR(MKKernel::surfaceAreaOf(face), 1, 1e-12);
    double x = -7, moments[3] = {-7, -7, -7}, axes[9] = {-7};
    EXPECT_FALSE(MKKernel::centreOfMassOf(face, &x, nullptr, nullptr));
    EXPECT_FALSE(MKKernel::principalInertiaOf(face, moments, axes));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(moments[0], -7);
    EXPECT_EQ(axes[0], -7);

    TopoDS_Compound empty;
    BRep_Builder().MakeCompound(empty);
    const MKShapeRef nothing = wrapShape(empty);
    double lo[3] = {-7, -7, -7}, hi[3] = {-7, -7, -7};
    EXPECT_FALSE(MKKernel::boundingBoxOf(nothing, lo, hi));
    EXPECT_FALSE(MKKernel::tightBoundingBoxOf(nothing, lo, hi));
    EXPECT_EQ(lo[0], -7);

    // A null handle reads as an empty shape everywhere.
    EXPECT_FALSE(MKKernel::isValid(nullptr));
    EXPECT_EQ(MKKernel::volumeOf(nullptr), 0);
    EXPECT_FALSE(MKKernel::boundingBoxOf(nullptr, lo, hi));
}

// A plate whose faces hold many holes is checked through a copy: the verdict
// must be the one of checking the plate itself, valid or not, and the plate
// itself must come out with no curves added to its edges.
TEST(Measures, CrowdedPlatesKeepTheirVerdict) {
    auto plate = [](bool crossing) {
        BRepBuilderAPI_MakeFace face(gp_Pln(), BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(60, 0, 0),
                                                                         gp_Pnt(60, 60, 0), gp_Pnt(0, 60, 0), true)
                                                  .Wire());
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                // With `crossing`, the last hole overlaps its neighbour.
                const double x = crossing && i == 4 && j == 4 ? 46 : 6 + 12 * i;
                const gp_Circ circle(gp_Ax2(gp_Pnt(x, 6 + 12 * j, 0), gp_Dir(0, 0, -1)), 3);
                face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle)).Wire());
            }
        }
        return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 5)).Shape();
    };
    for (bool crossing : {false, true}) {
        const TopoDS_Shape shape = plate(crossing);
        const bool direct = BRepCheck_Analyzer(shape).IsValid();
        EXPECT_EQ(direct, !crossing);
        EXPECT_EQ(MKKernel::isValid(wrapShape(shape)), direct) << "crossing " << crossing;
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            for (TopExp_Explorer edges(faces.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
                Standard_Boolean stored = Standard_False;
                Standard_Real first = 0, last = 0;
                BRep_Tool::CurveOnSurface(TopoDS::Edge(edges.Current()), TopoDS::Face(faces.Current()), first,
                                          last, &stored);
                // The cylinders' own edges carry their curves from the prism.
                if (BRep_Tool::Surface(TopoDS::Face(faces.Current()))->IsKind(STANDARD_TYPE(Geom_Plane)))
                    EXPECT_FALSE(stored);
            }
        }
    }
}

TEST(Measures, TightBoxHugsCurvedFaces) {
    const MKShapeRef disc = MKKernel::extrudeLoops({test::circleLoop(0, 0, 5)}, test::xyPlane(), 2, false, "c");
    ASSERT_TRUE(disc);
    double lo[3], hi[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(disc, lo, hi));
    EXPECT_NEAR(lo[0], -5, 1e-6);
    EXPECT_NEAR(hi[1], 5, 1e-6);
    EXPECT_NEAR(MKKernel::volumeOf(disc), std::numbers::pi * 50, 1e-6);
}

}  // namespace
}  // namespace morvo
