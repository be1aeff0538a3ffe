// A spherical cap raised on a flat face, or a dish of the same shape sunk
// into it.

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/printing/PrintingHelpers.h"

namespace morvo {
namespace {
constexpr int kDomeCode = 96;
}  // namespace

MKShapeRef MKKernel::domeOn(const MKShapeRef& body, std::string_view faceName, double height, double radius,
                            std::string_view tag, KernelError* error) {
    if (std::abs(height) < 1e-6) {
        setError(error, kDomeCode, "A dome has to rise or sink by something");
        return nullptr;
    }
    const std::int64_t faceId = body ? body->faceIdForName(faceName) : 0;
    if (faceId < 1 || faceId > body->faceCount()) {
        setError(error, kDomeCode, "The face to dome, " + std::string(faceName) + ", is no longer on the model");
        return nullptr;
    }
    kernelInit();
    try {
        const TopoDS_Shape& source = body->impl().shape;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(source, TopAbs_FACE, faces);
        const TopoDS_Face& face = TopoDS::Face(faces(static_cast<int>(faceId)));
        BRepAdaptor_Surface surface(face, Standard_False);
        if (surface.GetType() != GeomAbs_Plane) {
            setError(error, kDomeCode, "A dome needs a flat face to stand on");
            return nullptr;
        }
        gp_Dir normal = surface.Plane().Axis().Direction();
        if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
        const gp_Pnt centre = faceCentroid(face);

        double base = radius;
        if (base <= 0) {
            Bnd_Box box;
            BRepBndLib::Add(face, box, Standard_True);
            if (box.IsVoid()) {
                setError(error, kDomeCode, "That face has no extent to fit a dome to");
                return nullptr;
            }
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            double extents[] = {x1 - x0, y1 - y0, z1 - z0};
            std::sort(std::begin(extents), std::end(extents));
            base = extents[1] / 2;
        }
        if (base <= 1e-6) {
            setError(error, kDomeCode, "The dome's base circle is too small to build");
            return nullptr;
        }

        // The sphere through the base circle whose cap above the face rises by t.
        const bool dish = height < 0;
        const double t = std::abs(height);
        const double sphere = (base * base + t * t) / (2 * t);
        if (dish) normal.Reverse();
        const gp_Pnt sphereCentre = centre.Translated(-(sphere - t) * gp_Vec(normal));
        const double latitude = std::asin(std::clamp((sphere - t) / sphere, -1.0, 1.0));
        const TopoDS_Shape cap =
            BRepPrimAPI_MakeSphere(gp_Ax2(sphereCentre, normal), sphere, latitude, std::numbers::pi / 2).Shape();
        if (cap.IsNull() || !TopExp_Explorer(cap, TopAbs_FACE).More()) {
            setError(error, kDomeCode, "The dome's cap could not be built");
            return nullptr;
        }

        TopTools_ListOfShape tools;
        tools.Append(cap);
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean;
        if (dish)
            boolean = std::make_unique<BRepAlgoAPI_Cut>();
        else
            boolean = std::make_unique<BRepAlgoAPI_Fuse>();
        if (!runBoolean(*boolean, source, tools)) {
            setError(error, kDomeCode,
                     dish ? "The dish could not be cut from the body" : "The dome could not be joined to the body");
            return nullptr;
        }
        auto result = wrapShape(boolean->Shape());
        MKShape::Impl& named = result->impl();
        carryFaceNames(*boolean, source, body->impl().faceNames, named.shape, named.faceNames);
        nameRemainingFaces(named.shape, tag, named.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, kDomeCode, "Dome failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
