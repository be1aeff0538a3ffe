#include "kernel/guarded/FaceLoops.h"

#include <gtest/gtest.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cstring>

#include <cmath>

namespace morvo {
namespace {

MKPlaneFrame xyFrameAt(double z) { return MKPlaneFrame{{0, 0, z}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}; }

TopoDS_Face faceAtHeight(const TopoDS_Shape& shape, double z) {
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(it.Current(), props);
        if (std::abs(props.CentreOfMass().Z() - z) < 1e-9) return TopoDS::Face(it.Current());
    }
    return TopoDS_Face();
}

double signedArea(const MKLoop& loop) {
    double sum = 0;
    for (const auto& s : loop) sum += s.x1 * s.y2 - s.x2 * s.y1;
    return sum / 2;
}

TEST(FaceLoops, PlateWithHoleGivesOuterLinesThenTheHoleAsHalfArcs) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(60, 40, 10).Shape();
    const TopoDS_Shape pin = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 20, -1), gp::DZ()), 5, 12).Shape();
    const TopoDS_Shape plate = BRepAlgoAPI_Cut(box, pin).Shape();
    const TopoDS_Face top = faceAtHeight(plate, 10);
    ASSERT_FALSE(top.IsNull());

    const auto loops = faceLoops(top, xyFrameAt(10));
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(loops[0].size(), 4u);
    for (const auto& s : loops[0]) EXPECT_EQ(s.kind, MKProfileSeg::line);
    EXPECT_NEAR(signedArea(loops[0]), 2400, 1e-6);  // outer boundary counter-clockwise

    ASSERT_EQ(loops[1].size(), 2u);
    for (const auto& s : loops[1]) {
        EXPECT_EQ(s.kind, MKProfileSeg::arc);
        EXPECT_NEAR(s.cx, 30, 1e-9);
        EXPECT_NEAR(s.cy, 20, 1e-9);
        EXPECT_NEAR(std::hypot(s.x1 - 30, s.y1 - 20), 5, 1e-9);
        EXPECT_EQ(s.counterClockwise, 0);  // holes run clockwise
    }
    EXPECT_NEAR(loops[1][0].x2, loops[1][1].x1, 1e-9);
    EXPECT_NEAR(loops[1][1].x2, loops[1][0].x1, 1e-9);

    // Every loop closes up.
    for (const auto& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const auto& a = loop[i];
            const auto& b = loop[(i + 1) % loop.size()];
            EXPECT_NEAR(a.x2, b.x1, 1e-9);
            EXPECT_NEAR(a.y2, b.y1, 1e-9);
        }
}

TEST(FaceLoops, OpenArcsKeepTheirTurningAndOtherCurvesBecomeLines) {
    // A half disc: a diameter and a counter-clockwise half circle.
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 4);
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(circle, gp_Pnt(4, 0, 0), gp_Pnt(-4, 0, 0)).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(-4, 0, 0), gp_Pnt(4, 0, 0)).Edge());
    const TopoDS_Face half = BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
    const auto loops = faceLoops(half, xyFrameAt(0));
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 2u);
    const auto& arc = loops[0][0].kind == MKProfileSeg::arc ? loops[0][0] : loops[0][1];
    EXPECT_EQ(arc.kind, MKProfileSeg::arc);
    EXPECT_EQ(arc.counterClockwise, signedArea(loops[0]) > 0 ? 1 : 0);

    // Seen from below, the same face turns the other way.
    const MKPlaneFrame below{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}};
    const auto flipped = faceLoops(half, below);
    const auto& arc2 = flipped[0][0].kind == MKProfileSeg::arc ? flipped[0][0] : flipped[0][1];
    EXPECT_NE(arc2.counterClockwise, arc.counterClockwise);

    const gp_Elips ellipse(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 6, 3);
    const TopoDS_Face oval =
        BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ellipse).Edge()).Wire()).Face();
    const auto ovalLoops = faceLoops(oval, xyFrameAt(0));
    ASSERT_EQ(ovalLoops.size(), 1u);
    EXPECT_GT(ovalLoops[0].size(), 8u);
    for (const auto& s : ovalLoops[0]) EXPECT_EQ(s.kind, MKProfileSeg::line);
    EXPECT_NEAR(std::abs(signedArea(ovalLoops[0])), M_PI * 18, 0.5);
}

TEST(FaceLoops, ReversalKeepsTheGeometry) {
    const MKLoop loop{profileLine(0, 0, 4, 0), profileArc(4, 0, 0, 4, 0, 0, true),
                      profileBezier(0, 4, -1, 3, -1, 1, 0, 0)};
    const MKLoop back = reverseLoop(loop);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].kind, MKProfileSeg::bezier);
    EXPECT_EQ(back[0].x1, 0);
    EXPECT_EQ(back[0].y1, 0);
    EXPECT_EQ(back[0].cx, -1);
    EXPECT_EQ(back[0].cy, 1);
    EXPECT_EQ(back[0].c2y, 3);
    EXPECT_EQ(back[1].counterClockwise, 0);
    EXPECT_EQ(back[1].x1, 0);
    EXPECT_EQ(back[1].y1, 4);
    EXPECT_EQ(back[2].x1, 4);
    EXPECT_EQ(back[2].x2, 0);
    const MKLoop again = reverseLoop(back);
    EXPECT_EQ(std::memcmp(again.data(), loop.data(), loop.size() * sizeof(MKProfileSeg)), 0);
}

}  // namespace
}  // namespace morvo
