// Mirroring and splitting whole bodies.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {

MKShapeRef MKKernel::mirrorShape(const MKShapeRef& shape, const MKPlane& plane, bool join, std::string_view tag,
                                 KernelError* error) {
    kernelInit();
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        gp_Trsf mirror;
        mirror.SetMirror(gp_Ax2(toPnt(frame.origin), toDir(frame.normal), toDir(frame.u)));
        const TopoDS_Shape& source = shapeOf(shape);
        BRepBuilderAPI_Transform transform(source, mirror, Standard_True);
        if (!transform.IsDone() || transform.Shape().IsNull()) {
            setError(error, 77, "Could not mirror the body");
            return nullptr;
        }
        std::shared_ptr<MKShape> half = wrapShape(transform.Shape());
        MKFaceNames carried;
        if (shape) carryFaceNames(transform, source, shape->impl().faceNames, half->impl().shape, carried);
        for (MKFaceNames::Iterator it(carried); it.More(); it.Next())
            bindName(half->impl().faceNames, it.Key(), it.Value() + "|m");
        if (!join) {
            nameRemainingFaces(half->impl().shape, tag, half->impl().faceNames);
            return half;
        }

        BRepAlgoAPI_Fuse fuse;
        TopTools_ListOfShape tools;
        tools.Append(half->impl().shape);
        runWithTools(fuse, source, tools);
        if (fuse.HasErrors() || fuse.Shape().IsNull()) {
            setError(error, 77, "The mirrored half could not be joined");
            return nullptr;
        }
        std::shared_ptr<MKShape> result = wrapShape(fuse.Shape());
        MKShape::Impl& out = result->impl();
        if (shape) carryFaceNames(fuse, source, shape->impl().faceNames, out.shape, out.faceNames);
        carryFaceNames(fuse, half->impl().shape, half->impl().faceNames, out.shape, out.faceNames);
        nameRemainingFaces(out.shape, tag, out.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 77, "Mirror failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::splitShape(const MKShapeRef& shape, const MKPlane& plane, std::int64_t keep, std::string_view tag,
                                KernelError* error) {
    kernelInit();
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        const TopoDS_Face cutter =
            BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(toPnt(frame.origin), toDir(frame.normal), toDir(frame.u)))).Face();
        const TopoDS_Shape& source = shapeOf(shape);
        std::unique_ptr<BRepAlgoAPI_BuilderAlgo> maker;
        if (keep != 0) {
            // The half-space lies on the side to throw away.
            const gp_Vec away = toVec(frame.normal) * (keep > 0 ? -1000.0 : 1000.0);
            const TopoDS_Solid half = BRepPrimAPI_MakeHalfSpace(cutter, toPnt(frame.origin).Translated(away)).Solid();
            auto cut = std::make_unique<BRepAlgoAPI_Cut>(source, half);
            maker = std::move(cut);
        } else {
            auto splitter = std::make_unique<BRepAlgoAPI_Splitter>();
            TopTools_ListOfShape tools;
            tools.Append(cutter);
            runWithTools(*splitter, source, tools);
            maker = std::move(splitter);
        }
        if (!maker->IsDone() || maker->HasErrors() || maker->Shape().IsNull()) {
            setError(error, 78, "The split failed");
            return nullptr;
        }
        std::shared_ptr<MKShape> result = wrapShape(maker->Shape());
        MKShape::Impl& out = result->impl();
        if (shape) carryFaceNames(*maker, source, shape->impl().faceNames, out.shape, out.faceNames);
        nameRemainingFaces(out.shape, tag, out.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 78, "Split failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
