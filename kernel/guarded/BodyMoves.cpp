// Turning, shifting and placing whole bodies or single solids, and growing a
// whole solid for a print clearance.

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/guarded/GuardedBuild.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Quaternion.hxx>

#include <cmath>

namespace morvo {
namespace {

const char* const kCouldNotMove = "Could not move the body";

// Turn about an axis through the box centre of `shape`, then shift.
gp_Trsf motionFor(const TopoDS_Shape& shape, double dx, double dy, double dz, std::int64_t axis, double angleDegrees) {
    gp_Trsf rotation;
    if (std::abs(angleDegrees) > 1e-12) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box, false);
        gp_Pnt centre(0, 0, 0);
        if (!box.IsVoid()) {
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            centre = gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        }
        const gp_Dir direction = axis == 0 ? gp::DX() : axis == 1 ? gp::DY() : gp::DZ();
        rotation.SetRotation(gp_Ax1(centre, direction), angleDegrees * M_PI / 180);
    }
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(dx, dy, dz));
    return shift.Multiplied(rotation);
}

MKShapeRef moveWhole(const MKShape::Impl& source, double dx, double dy, double dz, std::int64_t axis,
                     double angleDegrees, KernelError* error) {
    BRepBuilderAPI_Transform transform(source.shape, motionFor(source.shape, dx, dy, dz, axis, angleDegrees), true);
    if (!transform.IsDone() || transform.Shape().IsNull()) {
        setError(error, 33, kCouldNotMove);
        return nullptr;
    }
    std::shared_ptr<MKShape> result = wrapShape(transform.Shape());
    carryFaceNames(transform, source.shape, source.faceNames, result->impl().shape, result->impl().faceNames);
    return result;
}

bool solidHoldsName(const TopoDS_Shape& solid, const MKFaceNames& names, std::string_view name) {
    for (TopExp_Explorer faces(solid, TopAbs_FACE); faces.More(); faces.Next()) {
        const std::string* found = findName(names, faces.Current());
        if (found && *found == name) return true;
    }
    return false;
}

}  // namespace

MKShapeRef MKKernel::transformShape(const MKShapeRef& shape, double dx, double dy, double dz, std::int64_t axis,
                                    double angleDegrees, KernelError* error) {
    return transformShape(shape, std::string_view(), dx, dy, dz, axis, angleDegrees, error);
}

MKShapeRef MKKernel::transformShape(const MKShapeRef& shape, std::string_view lumpHoldingFaceNamed, double dx,
                                    double dy, double dz, std::int64_t axis, double angleDegrees, KernelError* error) {
    kernelInit();
    if (!shape) {
        setError(error, 33, kCouldNotMove);
        return nullptr;
    }
    try {
        const MKShape::Impl& source = shape->impl();
        TopTools_IndexedMapOfShape solids;
        TopExp::MapShapes(source.shape, TopAbs_SOLID, solids);
        int holder = 0;
        if (!lumpHoldingFaceNamed.empty() && solids.Extent() >= 2)
            for (int i = 1; i <= solids.Extent() && holder == 0; ++i)
                if (solidHoldsName(solids(i), source.faceNames, lumpHoldingFaceNamed)) holder = i;
        if (holder == 0) return moveWhole(source, dx, dy, dz, axis, angleDegrees, error);

        const TopoDS_Shape& lump = solids(holder);
        BRepBuilderAPI_Transform transform(lump, motionFor(lump, dx, dy, dz, axis, angleDegrees), true);
        if (!transform.IsDone() || transform.Shape().IsNull()) {
            setError(error, 33, kCouldNotMove);
            return nullptr;
        }
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (int i = 1; i <= solids.Extent(); ++i) builder.Add(compound, i == holder ? transform.Shape() : solids(i));

        std::shared_ptr<MKShape> result = wrapShape(compound);
        MKShape::Impl& out = result->impl();
        for (int i = 1; i <= solids.Extent(); ++i) {
            if (i == holder) continue;
            for (TopExp_Explorer faces(solids(i), TopAbs_FACE); faces.More(); faces.Next())
                if (const std::string* name = findName(source.faceNames, faces.Current()))
                    bindName(out.faceNames, faces.Current(), *name);
        }
        carryFaceNames(transform, lump, source.faceNames, out.shape, out.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setError(error, 33, failureMessage(failure));
        return nullptr;
    }
}

MKShapeRef MKKernel::placeShape(const MKShapeRef& shape, double w, double x, double y, double z, double translationX,
                                double translationY, double translationZ, KernelError* error) {
    kernelInit();
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (!std::isfinite(translationX) || !std::isfinite(translationY) || !std::isfinite(translationZ) ||
        !std::isfinite(length) || !(length > 1e-9)) {
        setError(error, 33, "Not a placement: the rotation or the offset is not a number");
        return nullptr;
    }
    try {
        gp_Trsf placement;
        placement.SetRotation(gp_Quaternion(x / length, y / length, z / length, w / length));
        placement.SetTranslationPart(gp_Vec(translationX, translationY, translationZ));
        return wrapShape(shapeOf(shape).Moved(TopLoc_Location(placement)));
    } catch (const Standard_Failure& failure) {
        setError(error, 33, failureMessage(failure));
        return nullptr;
    }
}

MKShapeRef MKKernel::offsetShape(const MKShapeRef& shape, double distance, KernelError* error) {
    kernelInit();
    try {
        const TopoDS_Shape& source = shapeOf(shape);
        auto maker = std::make_unique<BRepOffsetAPI_MakeOffsetShape>();
        TopoDS_Shape grown;
        const bool ran = runGuardedStep([&] {
            maker->PerformByJoin(source, distance, 1e-6, BRepOffset_Skin, false, false, GeomAbs_Arc, false);
            if (maker->IsDone()) grown = maker->Shape();
        });
        if (!ran) {
            abandonMaker(maker);
            setError(error, 30, crashSentence("Offsetting for a print clearance"));
            return nullptr;
        }
        if (grown.IsNull()) {
            setError(error, 30, "This shape could not be offset — export it without clearance");
            return nullptr;
        }
        std::shared_ptr<MKShape> result = wrapShape(grown);
        nameRemainingFaces(result->impl().shape, "offset", result->impl().faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 30, "Offset failed: ", failure);
        return nullptr;
    }
}

bool MKKernel::crashGuardCatchesFault() { return morvo::crashGuardCatchesFault(); }

}  // namespace morvo
