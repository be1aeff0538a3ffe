// Cutting a body open for section views: at a plane, along a stepped line,
// and reading back the outline of the cut faces.

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {
namespace {

constexpr int kSectionCode = 31;

}  // namespace

MKShapeRef MKKernel::clipShape(const MKShapeRef& shape, const MKPlane& plane, KernelError* error) {
    kernelInit();
    if (!shape) {
        setError(error, kSectionCode, "The section cut failed");
        return nullptr;
    }
    try {
        const TopoDS_Shape& source = shape->impl().shape;
        const gp_Pnt origin(plane.originX, plane.originY, plane.originZ);
        const gp_Dir normal(plane.normalX, plane.normalY, plane.normalZ);
        const gp_Ax3 axes(origin, normal, gp_Dir(plane.uX, plane.uY, plane.uZ));
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(axes)).Face();
        // The half-space is the side away from the normal; cutting it away keeps
        // what lies on the side the normal points to.
        const TopoDS_Solid halfSpace =
            BRepPrimAPI_MakeHalfSpace(face, origin.Translated(-1000 * gp_Vec(normal))).Solid();
        BRepAlgoAPI_Cut cut(source, halfSpace);
        if (!cut.IsDone() || cut.Shape().IsNull()) {
            setError(error, kSectionCode, "The section cut failed");
            return nullptr;
        }
        auto result = wrapShape(cut.Shape());
        MKShape::Impl& named = result->impl();
        carryFaceNames(cut, source, shape->impl().faceNames, named.shape, named.faceNames);
        nameRemainingFaces(named.shape, "section", named.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, kSectionCode, "Section failed: ", failure);
        return nullptr;
    }
}

std::vector<MKBytes> MKKernel::sectionLoopsOf(const MKShapeRef& shape, const MKPlane& plane) {
    std::vector<MKBytes> loops;
    if (!shape) return loops;
    kernelInit();
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        const gp_Pnt origin = toPnt(frame.origin);
        const gp_Vec normal = toVec(frame.normal), u = toVec(frame.u), v = toVec(frame.v);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape->impl().shape, TopAbs_FACE, faces);
        for (int id = 1; id <= faces.Extent(); ++id) {
            const TopoDS_Face& face = TopoDS::Face(faces(id));
            BRepAdaptor_Surface surface(face, Standard_False);
            if (surface.GetType() != GeomAbs_Plane) continue;
            const gp_Pln facePlane = surface.Plane();
            const double angle = gp_Vec(facePlane.Axis().Direction()).Angle(normal);
            if (angle > 1e-6 && angle < std::numbers::pi - 1e-6) continue;
            if (std::abs(gp_Vec(origin, facePlane.Location()).Dot(normal)) > 1e-6) continue;

            for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
                std::vector<MKPoint2> loop;
                for (BRepTools_WireExplorer edges(TopoDS::Wire(wires.Current())); edges.More(); edges.Next()) {
                    const TopoDS_Edge& edge = edges.Current();
                    BRepAdaptor_Curve curve(edge);
                    GCPnts_TangentialDeflection samples(curve, 0.2, 0.05, 2, 1e-9, 1e-7);
                    const int n = samples.NbPoints();
                    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
                    // Every sample but the edge's last: the next edge starts there.
                    for (int k = 1; k < n; ++k) {
                        const gp_Vec d(origin, samples.Value(reversed ? n + 1 - k : k));
                        loop.push_back({d.Dot(u), d.Dot(v)});
                    }
                }
                if (loop.size() >= 3) loops.push_back(packRecords(loop));
            }
        }
    } catch (const Standard_Failure&) {
        // The loops gathered so far still describe what was cut.
    }
    return loops;
}

MKShapeRef MKKernel::clipShape(const MKShapeRef& shape, const MKBytes& path, std::int64_t count,
                               const MKPlane& planeFrame, KernelError* error) {
    if (count < 2 || static_cast<std::int64_t>(path.size() / sizeof(MKPoint2)) < count) {
        setError(error, kSectionCode, "An offset section needs at least two points");
        return nullptr;
    }
    kernelInit();
    try {
        const MKPlaneFrame frame = frameFromPlane(planeFrame);
        const gp_Pnt origin = toPnt(frame.origin);
        const gp_Vec normal = toVec(frame.normal), u = toVec(frame.u), v = toVec(frame.v);
        TopoDS_Shape current = shapeOf(shape);

        Bnd_Box box;
        BRepBndLib::Add(current, box, Standard_False);
        double extent = 1;
        if (!box.IsVoid()) {
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            extent = std::max({x1 - x0, y1 - y0, z1 - z0, 1.0});
        }
        const double reach = 4 * extent;

        const std::vector<MKPoint2> points = unpackRecords<MKPoint2>(path);
        for (std::int64_t k = 0; k + 1 < count; ++k) {
            const gp_Pnt a = origin.Translated(points[k].u * u + points[k].v * v);
            const gp_Pnt b = origin.Translated(points[k + 1].u * u + points[k + 1].v * v);
            const double length = a.Distance(b);
            if (length < 1e-9) continue;
            const gp_Vec along = gp_Vec(a, b) / length;
            const gp_Vec right = normal.Crossed(along).Normalized();
            const double before = k == 0 ? reach : 0;
            const double after = k + 2 == count ? reach : 0;
            // A block across the plane on the right-hand side of the segment (seen
            // from the side the normal points to), past the path's two ends.
            const gp_Pnt corner = a.Translated(-before * along - reach * normal - reach * right);
            const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Ax2(corner, gp_Dir(normal), gp_Dir(along)),
                                                           before + length + after, reach, 2 * reach)
                                           .Shape();
            BRepAlgoAPI_Cut cut(current, block);
            if (!cut.IsDone() || cut.Shape().IsNull()) {
                setError(error, kSectionCode, "The offset section cut failed");
                return nullptr;
            }
            current = cut.Shape();
        }
        auto result = wrapShape(current);
        nameRemainingFaces(result->impl().shape, "section", result->impl().faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, kSectionCode, "Offset section failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
