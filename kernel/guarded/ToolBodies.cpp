// The solids of the machining simulation: the stock block, one straight tool
// move, and the band a tool clears along a run or around a loop.

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"
#include "kernel/guarded/GuardedBuild.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace morvo {
namespace {

const char* const kNeedsRadiusAndThickness = "A tool band needs a radius and a thickness";

MKShapeRef named(const TopoDS_Shape& shape, std::string_view tag) {
    std::shared_ptr<MKShape> result = wrapShape(shape);
    nameRemainingFaces(result->impl().shape, tag, result->impl().faceNames);
    return result;
}

gp_Vec normalOf(const MKPlaneFrame& frame) { return toVec(frame.normal); }

// A disc about a centre in the plane.
TopoDS_Face discFace(const gp_Pnt& centre, const gp_Dir& normal, double radius) {
    const gp_Circ circle(gp_Ax2(centre, normal), radius);
    return BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire()).Face();
}

TopoDS_Shape extruded(const TopoDS_Shape& face, const gp_Vec& by) { return BRepPrimAPI_MakePrism(face, by).Shape(); }

// A face bounded by the outline's first wire with every further wire as a
// hole; false when there is no wire or no face.
bool faceFromWires(const TopoDS_Shape& outline, TopoDS_Face& face) {
    TopExp_Explorer wires(outline, TopAbs_WIRE);
    if (!wires.More()) return false;
    BRepBuilderAPI_MakeFace maker(TopoDS::Wire(wires.Current()), true);
    if (!maker.IsDone()) return false;
    for (wires.Next(); wires.More(); wires.Next()) maker.Add(TopoDS::Wire(wires.Current()));
    if (!maker.IsDone()) return false;
    face = maker.Face();
    return true;
}

TopoDS_Face firstFace(const TopoDS_Shape& shape) {
    TopExp_Explorer faces(shape, TopAbs_FACE);
    return faces.More() ? TopoDS::Face(faces.Current()) : TopoDS_Face();
}

struct Box3 {
    double low[3]{}, high[3]{};
};

Box3 boxOf(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    Box3 b;
    box.Get(b.low[0], b.low[1], b.low[2], b.high[0], b.high[1], b.high[2]);
    return b;
}

OffsetSetUp onFace(const TopoDS_Face& face) {
    return [face](BRepOffsetAPI_MakeOffset& maker) { maker.Init(face, GeomAbs_Arc, false); };
}

// A loop made only of arcs about one centre with one radius (each within
// 1e-6 of the first): its centre and radius.
std::optional<std::pair<MKProfileSeg, double>> circleOf(const std::vector<MKProfileSeg>& loop) {
    if (loop.empty()) return std::nullopt;
    const MKProfileSeg& first = loop[0];
    const double radius = std::hypot(first.x1 - first.cx, first.y1 - first.cy);
    for (const MKProfileSeg& s : loop)
        if (s.kind != MKProfileSeg::arc || std::abs(s.cx - first.cx) > 1e-6 || std::abs(s.cy - first.cy) > 1e-6 ||
            std::abs(std::hypot(s.x1 - s.cx, s.y1 - s.cy) - radius) > 1e-6)
            return std::nullopt;
    if (!(radius > 1e-9)) return std::nullopt;
    return std::make_pair(first, radius);
}

TopoDS_Shape ringBand(const MKPlaneFrame& frame, const MKProfileSeg& centre, double loopRadius, double radius,
                      double thickness) {
    const gp_Pnt c = framePnt(frame, centre.cx, centre.cy);
    const gp_Dir n = toDir(frame.normal);
    const TopoDS_Shape outer = extruded(discFace(c, n, loopRadius + radius), normalOf(frame) * -thickness);
    const double inner = loopRadius - radius;
    if (!(inner > 1e-6)) return outer;
    const gp_Pnt top = c.Translated(normalOf(frame) * (0.01 * thickness));
    const TopoDS_Shape core = extruded(discFace(top, n, inner), normalOf(frame) * (-1.02 * thickness));
    BRepAlgoAPI_Cut cut(outer, core);
    return cut.IsDone() ? cut.Shape() : outer;
}

}  // namespace

MKShapeRef MKKernel::boxFromX(double x, double y, double z, double toX, double toY, double toZ, KernelError* error) {
    kernelInit();
    const double dx = toX - x, dy = toY - y, dz = toZ - z;
    if (!(dx > 1e-9) || !(dy > 1e-9) || !(dz > 1e-9)) {
        setError(error, 80, "The stock has no size");
        return nullptr;
    }
    try {
        return named(BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape(), "stock");
    } catch (const Standard_Failure& failure) {
        setFailure(error, 80, "Stock failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::sweptToolOfRadius(double radius, double fromX, double fromY, double fromZ, double toX, double toY,
                                       double toZ, KernelError* error) {
    kernelInit();
    const gp_Vec move(toX - fromX, toY - fromY, toZ - fromZ);
    if (!(radius > 1e-9) || !(move.Magnitude() >= 1e-9)) {
        setError(error, 81, "A swept tool needs a radius and a move");
        return nullptr;
    }
    try {
        return named(extruded(discFace(gp_Pnt(fromX, fromY, fromZ), gp_Dir(move), radius), move), "tool");
    } catch (const Standard_Failure& failure) {
        setFailure(error, 81, "Swept tool failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::toolBandAlongRun(const MKBytes& run, const MKPlane& plane, double radius, double thickness,
                                      KernelError* error) {
    kernelInit();
    if (!(radius > 1e-9) || !(thickness > 1e-9)) {
        setError(error, 82, kNeedsRadiusAndThickness);
        return nullptr;
    }
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        const gp_Dir normal = toDir(frame.normal);
        BRepBuilderAPI_MakeWire wire;
        for (const MKProfileSeg& s : unpackRecords<MKProfileSeg>(run)) {
            const gp_Pnt start = framePnt(frame, s.x1, s.y1), end = framePnt(frame, s.x2, s.y2);
            if (s.kind == MKProfileSeg::arc) {
                const double r = std::hypot(s.x1 - s.cx, s.y1 - s.cy);
                if (r < 1e-9) continue;
                const gp_Circ circle(
                    gp_Ax2(framePnt(frame, s.cx, s.cy), s.counterClockwise ? normal : normal.Reversed()), r);
                wire.Add(BRepBuilderAPI_MakeEdge(circle, start, end).Edge());
            } else {
                if (start.Distance(end) < 1e-9) continue;
                wire.Add(BRepBuilderAPI_MakeEdge(start, end).Edge());
            }
        }
        if (!wire.IsDone()) {
            setError(error, 82, "The run does not join up");
            return nullptr;
        }
        const TopoDS_Wire spine = wire.Wire();
        const TopoDS_Face planeFace = BRepBuilderAPI_MakeFace(gp_Pln(toPnt(frame.origin), normal)).Face();
        const TopoDS_Shape outline = guardedOffset(
            [&](BRepOffsetAPI_MakeOffset& maker) {
                maker.Init(planeFace, GeomAbs_Arc, false);
                maker.AddWire(spine);
            },
            radius);
        if (outline.IsNull()) {
            setError(error, 82, "The run could not be offset");
            return nullptr;
        }
        TopoDS_Face face;
        if (!faceFromWires(outline, face)) {
            setError(error, 82, "The run's band has no outline");
            return nullptr;
        }
        return named(extruded(face, normalOf(frame) * -thickness), "band");
    } catch (const Standard_Failure& failure) {
        setFailure(error, 82, "The run's band failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::toolBandAlongLoop(const MKBytes& loop, const MKPlane& plane, double radius, double thickness,
                                       KernelError* error) {
    kernelInit();
    if (radius < 0 || !(thickness > 1e-9)) {
        setError(error, 82, kNeedsRadiusAndThickness);
        return nullptr;
    }
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        const gp_Vec down = normalOf(frame) * -thickness;
        if (radius <= 1e-9) {
            TopoDS_Shape region;
            if (!buildProfileFaces({loop}, frame, region, nullptr, error)) return nullptr;
            return named(extruded(region, down), "band");
        }
        if (const auto circle = circleOf(unpackRecords<MKProfileSeg>(loop)))
            return named(ringBand(frame, circle->first, circle->second, radius, thickness), "band");

        TopoDS_Shape region;
        if (!buildProfileFaces({loop}, frame, region, nullptr, error)) return nullptr;
        const TopoDS_Face inside = firstFace(region);
        if (inside.IsNull()) throw Standard_Failure("the loop has no face");

        const TopoDS_Shape outline = guardedOffset(onFace(inside), radius);
        if (outline.IsNull()) {
            setError(error, 82, "The tool band could not be offset");
            return nullptr;
        }
        TopoDS_Face outerFace;
        if (!faceFromWires(outline, outerFace)) {
            setError(error, 82, "The tool band has no outer edge");
            return nullptr;
        }
        TopoDS_Shape band = extruded(outerFace, down);

        const Box3 box = boxOf(inside);
        double narrowest = std::numeric_limits<double>::infinity();
        for (int i = 0; i < 3; ++i)
            if (box.high[i] - box.low[i] > 1e-6) narrowest = std::min(narrowest, box.high[i] - box.low[i]);
        if (narrowest <= 2 * radius + 1e-6) throw Standard_Failure("narrower than the tool");

        const TopoDS_Shape inward = guardedOffset(onFace(inside), -radius);
        if (!inward.IsNull()) {
            const Box3 within = boxOf(inward);
            for (int i = 0; i < 3; ++i)
                if (within.low[i] < box.low[i] - 1e-6 || within.high[i] > box.high[i] + 1e-6)
                    throw Standard_Failure("the inward offset is not inside");
            TopoDS_Face innerFace;
            if (faceFromWires(inward, innerFace)) {
                gp_Trsf lift;
                lift.SetTranslation(normalOf(frame) * (0.01 * thickness));
                const TopoDS_Shape core =
                    BRepBuilderAPI_Transform(extruded(innerFace, normalOf(frame) * (-1.02 * thickness)), lift, true)
                        .Shape();
                BRepAlgoAPI_Cut cut(band, core);
                if (cut.IsDone()) band = cut.Shape();
            }
        }
        return named(band, "band");
    } catch (const Standard_Failure& failure) {
        setFailure(error, 82, "Tool band failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
