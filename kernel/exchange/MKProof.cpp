// The kernel self-test: a filleted box modelled, meshed and written as STEP,
// and the version of the kernel library this program links.

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_Failure.hxx>
#include <Standard_Version.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {

std::string MKKernel::occtVersion() {
    // The library actually linked, since documents and problem reports record it.
    return OCC_VERSION_COMPLETE;
}

MKShapeRef MKKernel::proofShapeWithError(KernelError* error) {
    kernelInit();
    try {
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(40.0, 30.0, 20.0).Shape();
        BRepFilletAPI_MakeFillet fillet(box);
        for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More(); edges.Next())
            fillet.Add(3.0, TopoDS::Edge(edges.Current()));
        auto shape = wrapShape(fillet.Shape());
        nameRemainingFaces(shape->impl().shape, "proof", shape->impl().faceNames);
        return shape;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 50, "OCCT failure: ", failure);
        return nullptr;
    }
}

MKProofResultRef MKKernel::runProofToDirectory(const std::string& directory, KernelError* error) {
    const auto started = std::chrono::steady_clock::now();
    const MKShapeRef shape = proofShapeWithError(error);
    if (!shape) return nullptr;
    const MKTessellationRef mesh = tessellate(shape, 0.25, error);
    if (!mesh) return nullptr;
    const std::string path = (std::filesystem::path(directory) / "proof.step").string();
    if (!writeSTEP(shape, path, error)) return nullptr;

    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path, sizeError);
    const auto finished = std::chrono::steady_clock::now();
    auto result = std::make_shared<MKProofResult>();
    result->faceCount = static_cast<std::int64_t>(mesh->faces.size());
    result->triangleCount = static_cast<std::int64_t>(mesh->indices.size() / 12);
    result->stepBytes = sizeError ? 0 : static_cast<std::int64_t>(bytes);
    result->elapsedSeconds = std::chrono::duration_cast<std::chrono::nanoseconds>(finished - started).count() / 1e9;
    result->stepPath = path;
    return result;
}

}  // namespace morvo
