// A printable 60° screw thread: a trapezoid groove swept along a helix on the
// round face, cut from the rod or from the wall of the hole.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/printing/PrintingHelpers.h"

namespace morvo {
namespace {

constexpr int kThreadCode = 99;

// Height of the 60° fundamental triangle per unit of pitch.
constexpr double kTriangleHeight = 0.8660254037844386;

MKShapeRef refuse(KernelError* error, std::string sentence) {
    setError(error, kThreadCode, std::move(sentence));
    return nullptr;
}

}  // namespace

MKShapeRef MKKernel::threadShape(const MKShapeRef& body, std::string_view faceNamed, double pitch, double clearance,
                                 std::string_view tag, KernelError* error) {
    // Written so that NaN fails too.
    if (!(pitch >= 0.2 && pitch <= 20)) return refuse(error, "A thread's pitch is between 0.2 and 20");
    if (!(clearance >= 0 && clearance <= pitch)) return refuse(error, "A thread's clearance is under its pitch");
    const std::int64_t faceId = body ? body->faceIdForName(faceNamed) : 0;
    if (faceId < 1 || faceId > body->faceCount())
        return refuse(error, "The face to thread, " + std::string(faceNamed) + ", is no longer on the model");
    kernelInit();
    try {
        const TopoDS_Shape& source = body->impl().shape;
        const TopTools_IndexedMapOfShape faces = mapShapes(source, TopAbs_FACE);
        const std::optional<CylinderFacts> facts = cylinderOfFace(TopoDS::Face(faces(static_cast<int>(faceId))));
        if (!facts) return refuse(error, "A thread goes on a round face \u2014 a rod or a hole");

        const gp_Ax3& position = facts->cylinder.Position();
        const gp_Pnt origin = position.Location();
        const gp_Dir along = position.Direction();
        const gp_Dir xDir = position.XDirection();
        const double radius = facts->cylinder.Radius();
        const bool hole = facts->inside;

        const double depth = pitch * kTriangleHeight * 5 / 8;
        if (!hole && radius <= depth) return refuse(error, "A thread this coarse is deeper than the rod is thick");
        const double width = pitch * (hole ? 0.75 : 0.875);
        const double start = facts->from + width / 2 + 0.001;
        const double run = facts->to - width / 2 - 0.001 - start;
        if (run < pitch) return refuse(error, "The face is too short for one turn of a thread this coarse");

        // The helix: a line in the (angle, height) plane of a cylinder whose
        // frame starts where the thread does, one edge per turn.
        const gp_Pnt helixOrigin = origin.Translated(start * gp_Vec(along));
        Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(gp_Ax3(helixOrigin, along, xDir), radius);
        Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(2 * std::numbers::pi, pitch));
        const double turnLength = std::sqrt(pitch * pitch + 4 * std::numbers::pi * std::numbers::pi);
        const double turns = run / pitch;
        BRepBuilderAPI_MakeWire helix;
        for (int k = 0; k < turns - 1e-9; ++k) {
            TopoDS_Edge edge =
                BRepBuilderAPI_MakeEdge(line, surface, turnLength * k, turnLength * std::min(k + 1.0, turns)).Edge();
            BRepLib::BuildCurves3d(edge, 1e-7, GeomAbs_C1, 14, 0);
            helix.Add(edge);
        }
        if (!helix.IsDone()) return refuse(error, "The thread's helix would not join up");

        // The groove's section in the half plane of X and the axis at the start.
        const double flat = pitch * (hole ? 1.0 / 8 : 1.0 / 4);
        const double bottom = hole ? radius + depth : radius - depth;
        const double outer = hole ? radius - 0.5 : radius + 0.5;
        const double halfWidth = width / 2 + 0.5 * (width - flat) / (2 * depth);
        auto at = [&](double r, double z) { return helixOrigin.Translated(r * gp_Vec(xDir) + z * gp_Vec(along)); };
        BRepBuilderAPI_MakePolygon section(at(bottom, -flat / 2), at(bottom, flat / 2), at(outer, halfWidth),
                                           at(outer, -halfWidth), Standard_True);

        BRepOffsetAPI_MakePipeShell pipe(helix.Wire());
        pipe.SetMode(along);
        pipe.Add(section.Wire(), Standard_False, Standard_False);
        pipe.Build();
        if (!pipe.IsDone()) return refuse(error, "The thread's groove could not be swept");
        pipe.MakeSolid();
        TopoDS_Shape groove = pipe.Shape();
        if (TopExp_Explorer solid(groove, TopAbs_SOLID); solid.More()) {
            TopoDS_Solid first = TopoDS::Solid(solid.Current());
            BRepLib::OrientClosedSolid(first);
            groove = first;
        }
        GProp_GProps volume;
        BRepGProp::VolumeProperties(groove, volume);
        if (volume.Mass() <= 1e-9) return refuse(error, "The thread's groove came out with no volume");

        if (clearance > 1e-9) {
            const gp_Ax2 base(origin.Translated(facts->from * gp_Vec(along)), along, xDir);
            const double height = facts->to - facts->from;
            TopoDS_Shape shave;
            if (hole) {
                shave = BRepPrimAPI_MakeCylinder(base, radius + clearance, height).Shape();
            } else {
                BRepAlgoAPI_Cut tube(BRepPrimAPI_MakeCylinder(base, radius + 1, height).Shape(),
                                     BRepPrimAPI_MakeCylinder(base, radius - clearance, height).Shape());
                if (!tube.IsDone() || tube.HasErrors() || isEmptyShape(tube.Shape()))
                    return refuse(error, "The thread's clearance could not be joined to its groove");
                shave = tube.Shape();
            }
            BRepAlgoAPI_Fuse join;
            TopTools_ListOfShape tools;
            tools.Append(shave);
            if (!runBoolean(join, groove, tools))
                return refuse(error, "The thread's clearance could not be joined to its groove");
            groove = join.Shape();
        }

        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape tools;
        tools.Append(groove);
        if (!runBoolean(cut, source, tools)) return refuse(error, "The thread could not be cut");
        auto result = wrapShape(cut.Shape());
        MKShape::Impl& named = result->impl();
        carryFaceNames(cut, source, body->impl().faceNames, named.shape, named.faceNames);
        nameRemainingFaces(named.shape, tag, named.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, kThreadCode, "Thread failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
