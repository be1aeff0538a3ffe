// Faces handed back to 2D consumers as loops: the faces of a shape lying in
// a plane, and loops grouped into regions with their holes.

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"
#include "kernel/guarded/FaceLoops.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace morvo {
namespace {

// A planar face parallel or opposite to the frame's plane and lying in it.
bool liesInPlane(const TopoDS_Face& face, const MKPlaneFrame& frame) {
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Plane) return false;
    const gp_Pln pln = surface.Plane();
    const gp_Dir normal = toDir(frame.normal);
    const double angle = pln.Axis().Direction().Angle(normal);
    if (angle > 1e-6 && angle < M_PI - 1e-6) return false;
    const gp_Vec offset(toPnt(frame.origin), pln.Location());
    return std::abs(offset.Dot(gp_Vec(normal))) <= 1e-6;
}

double turning(const MKLoop& loop) {
    double sum = 0;
    for (const MKProfileSeg& s : loop) sum += s.x1 * s.y2 - s.y1 * s.x2;
    return sum;
}

}  // namespace

std::optional<MKLoops> MKShape::outlineOfFaceNamed(std::string_view name, double kerf, MKPlane* plane,
                                                   KernelError* error) const {
    kernelInit();
    if (faceIdForName(name) <= 0) {
        setError(error, 70, "That face is no longer on the model");
        return std::nullopt;
    }
    const std::optional<MKFacePlane> facePlane = planeForFaceNamed(name);
    if (!facePlane) {
        setError(error, 70, "Cut profiles come from flat faces");
        return std::nullopt;
    }
    try {
        const std::int64_t id = faceIdForName(name);
        const TopTools_IndexedMapOfShape faces = mapShapes(impl().shape, TopAbs_FACE);
        if (id <= 0 || id > faces.Extent()) {
            setError(error, 70, "Cut profiles come from flat faces");
            return std::nullopt;
        }
        if (plane) *plane = facePlane->plane();
        const MKPlaneFrame frame = frameFromPlane(facePlane->plane());
        const std::vector<MKLoop> loops = faceLoops(faces(static_cast<int>(id)), frame);
        if (loops.empty()) {
            setError(error, 73, "The face has no outline to cut");
            return std::nullopt;
        }
        MKLoops outline;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            MKLoop loop = loops[i];
            if (std::abs(kerf) > 1e-9) {
                // Half the cut lies outside the outline and inside every hole.
                loop = offsetLoop2D(loop, frame, i == 0 ? kerf / 2 : -kerf / 2);
                if (loop.empty()) {
                    if (i > 0) continue;  // the hole closes up
                    setError(error, 72,
                             kerf > 0 ? "The outline could not be offset by that kerf"
                                      : "The face is narrower than the tool");
                    return std::nullopt;
                }
            }
            outline.push_back(packRecords(loop));
        }
        return outline;
    } catch (const Standard_Failure&) {
        setError(error, 73, "The face has no outline to cut");
        return std::nullopt;
    }
}

MKLoops MKKernel::typedSectionLoopsOf(const MKShapeRef& shape, const MKPlane& plane) {
    kernelInit();
    MKLoops loops;
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shapeOf(shape), TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face& face = TopoDS::Face(faces(i));
            if (!liesInPlane(face, frame)) continue;
            for (const MKLoop& loop : faceLoops(face, frame))
                if (!loop.empty()) loops.push_back(packRecords(loop));
        }
    } catch (const Standard_Failure&) {}
    return loops;
}

std::vector<MKLoops> MKKernel::regionOfLoops(const MKLoops& loops, const MKPlane& plane) {
    kernelInit();
    std::vector<MKLoops> fallback;
    if (!loops.empty()) fallback.push_back(loops);
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        const gp_Vec up = toVec(frame.normal);
        TopoDS_Shape base;
        TopTools_ListOfShape tools;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            TopoDS_Shape solid;
            TopoDS_Shape region;
            if (loops[i].size() >= sizeof(MKProfileSeg) &&
                buildProfileFaces({loops[i]}, frame, region, nullptr, nullptr))
                solid = BRepPrimAPI_MakePrism(region, up).Shape();
            if (i == 0) {
                if (solid.IsNull()) return fallback;
                base = solid;
            } else if (!solid.IsNull()) {
                tools.Append(solid);
            }
        }
        if (base.IsNull()) return fallback;

        TopoDS_Shape result = base;
        if (!tools.IsEmpty()) {
            BRepAlgoAPI_Cut cut;
            TopTools_ListOfShape arguments;
            arguments.Append(base);
            cut.SetArguments(arguments);
            cut.SetTools(tools);
            cut.Build();
            if (!cut.IsDone()) return fallback;
            result = cut.Shape();
        }

        std::vector<MKLoops> regions;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(result, TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face& face = TopoDS::Face(faces(i));
            if (!liesInPlane(face, frame)) continue;
            std::vector<MKLoop> faceRegion = faceLoops(face, frame);
            if (faceRegion.empty()) continue;
            if (turning(faceRegion[0]) < 0)
                for (MKLoop& loop : faceRegion) loop = reverseLoop(loop);
            for (std::size_t k = 1; k < faceRegion.size(); ++k)
                if (turning(faceRegion[k]) > 0) faceRegion[k] = reverseLoop(faceRegion[k]);
            MKLoops packed;
            for (const MKLoop& loop : faceRegion) packed.push_back(packRecords(loop));
            regions.push_back(std::move(packed));
        }
        return regions;
    } catch (const Standard_Failure&) {
        return fallback;
    }
}

}  // namespace morvo
