#include <cmath>
#include <optional>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"

namespace morvo {

namespace {

// The body both public forms share; `direction` is a unit vector or none.
MKShapeRef extrudeCommon(const MKLoops& loops, const MKPlane& plane, double height, bool symmetric,
                         const std::optional<gp_Vec>& direction, std::string_view tag, KernelError* error) {
    if (std::abs(height) < 1e-6) {
        setError(error, 11, "Extrusion height must be non-zero");
        return nullptr;
    }
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        const gp_Vec normal = toVec(frame.normal);
        if (direction && std::abs(direction->Dot(normal)) < 1e-6) {
            setError(error, 11, "That direction lies in the sketch plane, so the profile would sweep along itself");
            return nullptr;
        }

        TopoDS_Shape region;
        std::vector<MKSegmentName> segmentNames;
        if (!buildProfileFaces(loops, frame, region, &segmentNames, error)) return nullptr;
        // Loops whose sides lie on one another bound a face of no area, and
        // sweeping it would give a solid of no volume.
        GProp_GProps area;
        BRepGProp::SurfaceProperties(region, area);
        if (!(std::abs(area.Mass()) > MKKernel::kNoArea)) {
            setError(error, 15, MKKernel::kNoAreaSentence);
            return nullptr;
        }

        gp_Trsf move;
        if (symmetric) {
            move.SetTranslation(normal * (-height / 2));
            region = BRepBuilderAPI_Transform(region, move, Standard_True).Shape();
        }
        const std::vector<std::pair<TopoDS_Edge, std::string>> named = matchSegmentNames(region, segmentNames, move);

        BRepPrimAPI_MakePrism prism(region, (direction ? *direction : normal) * height, Standard_False, Standard_True);
        prism.Build();
        if (!prism.IsDone()) {
            setError(error, 16, "Extrude failed");
            return nullptr;
        }

        std::shared_ptr<MKShape> result = wrapShape(prism.Shape());
        MKFaceNames& names = result->impl().faceNames;
        const std::string prefix(tag);
        for (const auto& [edge, name] : named)
            for (const TopoDS_Shape& face : prism.Generated(edge))
                if (face.ShapeType() == TopAbs_FACE) bindName(names, face, prefix + "|s|" + name);
        nameFaceOrPieces(prism.FirstShape(), prefix + "|start", names);
        nameFaceOrPieces(prism.LastShape(), prefix + "|end", names);
        nameRemainingFaces(result->impl().shape, tag, names);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 16, "OCCT failure: ", failure);
        return nullptr;
    }
}

}  // namespace

MKShapeRef MKKernel::extrudeLoops(const MKLoops& loops, const MKPlane& plane, double height, bool symmetric,
                                  std::string_view tag, KernelError* error) {
    kernelInit();
    return extrudeCommon(loops, plane, height, symmetric, std::nullopt, tag, error);
}

MKShapeRef MKKernel::extrudeLoops(const MKLoops& loops, const MKPlane& plane, double height, double alongX,
                                  double alongY, double alongZ, std::string_view tag, KernelError* error) {
    kernelInit();
    const double length = std::sqrt(alongX * alongX + alongY * alongY + alongZ * alongZ);
    if (length < 1e-9) {
        setError(error, 11, "Extrude direction has no length");
        return nullptr;
    }
    return extrudeCommon(loops, plane, height, false, gp_Vec(alongX / length, alongY / length, alongZ / length), tag,
                         error);
}

double MKKernel::enclosedAreaOf(const std::vector<MKProfileSeg>& loop) {
    double sum = 0;
    for (const MKProfileSeg& segment : loop) sum += segmentCrossSum(segment);
    return std::abs(sum) / 2;
}

}  // namespace morvo
