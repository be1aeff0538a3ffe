// STEP, STL and BREP text in and out of the kernel.

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_FormatVersion.hxx>
#include <TopoDS_Shape.hxx>

#include <sstream>
#include <string>
#include <string_view>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/exchange/ExportScratch.h"
#include "kernel/exchange/StepModule.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {

// Faces of a file carry no names of ours: every face is import|?N in face-id
// order, which depends only on the file, so references into it survive
// every rebuild.
MKShapeRef wrapImported(const TopoDS_Shape& shape) {
    auto wrapped = wrapShape(shape);
    nameRemainingFaces(wrapped->impl().shape, "import", wrapped->impl().faceNames);
    return wrapped;
}

// The kernel's BREP reader looks for one of these lines and prints a complaint
// on standard output when it finds none, so text without one is refused here.
bool hasTopologyHeader(std::string_view text) {
    static constexpr std::string_view kHeaders[] = {
        "CASCADE Topology V1, (c) Matra-Datavision",
        "CASCADE Topology V2, (c) Matra-Datavision",
        "CASCADE Topology V3, (c) Open Cascade",
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (std::string_view header : kHeaders)
            if (line == header) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool MKKernel::writeSTEP(const MKShapeRef& shape, const std::string& path, KernelError* error) {
    kernelInit();
    try {
        if (auto refusal = ExportScratch::refusal(path)) {
            setError(error, 40, "STEP transfer/write failed");
            if (error) error->fileReason = *refusal;
            return false;
        }
        std::string why;
        const step::Table* translators = step::module(&why);
        if (!translators) {
            setError(error, 40, "STEP transfer/write failed: " + why);
            return false;
        }
        ExportScratch scratch;
        if (!scratch.ready() ||
            translators->writeStep(shapeOf(shape), scratch.path().c_str()) != step::WriteOutcome::written) {
            setError(error, 40, "STEP transfer/write failed");
            return false;
        }
        if (auto failure = scratch.publish(path)) {
            setError(error, 40, "STEP transfer/write failed");
            if (error) error->fileReason = *failure;
            return false;
        }
        return true;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 41, "OCCT failure: ", failure);
        return false;
    }
}

bool MKKernel::writeSTL(const MKShapeRef& shape, const std::string& path, double deflection, KernelError* error) {
    kernelInit();
    try {
        if (auto refusal = ExportScratch::refusal(path)) {
            setError(error, 42, "STL write failed");
            if (error) error->fileReason = *refusal;
            return false;
        }
        std::string why;
        const step::Table* translators = step::module(&why);
        if (!translators) {
            setError(error, 42, "STL write failed: " + why);
            return false;
        }
        TopoDS_Shape meshed = shapeOf(shape);
        // Meshing adds triangles to the faces it meets; a geometry copy keeps the
        // caller's shape as it was.
        BRepBuilderAPI_Copy copy(meshed, Standard_True, Standard_False);
        if (copy.IsDone()) meshed = copy.Shape();
        BRepMesh_IncrementalMesh mesher(meshed, deflection, Standard_False, 0.5, Standard_False);
        ExportScratch scratch;
        if (!scratch.ready() || !translators->writeStl(meshed, scratch.path().c_str())) {
            setError(error, 42, "STL write failed");
            return false;
        }
        if (auto failure = scratch.publish(path)) {
            setError(error, 42, "STL write failed");
            if (error) error->fileReason = *failure;
            return false;
        }
        return true;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 43, "STL failed: ", failure);
        return false;
    }
}

MKShapeRef MKKernel::readSTEPFromPath(const std::string& path, KernelError* error) {
    kernelInit();
    try {
        // The bytes come through the program's one reading path, so a FIFO,
        // a device or a huge file is refused before the reader sees it.
        std::string bytes;
        try {
            bytes = readFile(path);
        } catch (const FileRefusal& refusal) {
            setError(error, 44, "Could not read that STEP file");
            if (error) error->fileReason = refusal.what();
            return nullptr;
        } catch (const FileError&) {
            setError(error, 44, "Could not read that STEP file");
            return nullptr;
        }
        std::string why;
        const step::Table* translators = step::module(&why);
        if (!translators) {
            setError(error, 44, "Could not read that STEP file: " + why);
            return nullptr;
        }
        std::istringstream stream(std::move(bytes));
        TopoDS_Shape shape;
        if (!translators->readStep(path.c_str(), stream, &shape)) {
            setError(error, 44, "Could not read that STEP file");
            return nullptr;
        }
        if (isEmptyShape(shape)) {
            setError(error, 45, "STEP file contained no geometry");
            return nullptr;
        }
        return wrapImported(shape);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 46, "STEP import failed: ", failure);
        return nullptr;
    }
}

std::optional<std::string> MKKernel::brepStringForShape(const MKShapeRef& shape, KernelError* error) {
    kernelInit();
    try {
        std::ostringstream text;
        BRepTools::Write(shapeOf(shape), text, Standard_True, Standard_False, TopTools_FormatVersion_VERSION_3);
        return text.str();
    } catch (const Standard_Failure& failure) {
        setFailure(error, 47, "BREP write failed: ", failure);
        return std::nullopt;
    }
}

MKShapeRef MKKernel::shapeFromBREPString(std::string_view text, KernelError* error) {
    if (!hasTopologyHeader(text)) {
        setError(error, 48, "Embedded geometry could not be read");
        return nullptr;
    }
    kernelInit();
    try {
        std::istringstream stream{std::string(text)};
        TopoDS_Shape shape;
        BRep_Builder builder;
        BRepTools::Read(shape, stream, builder);
        if (isEmptyShape(shape)) {
            setError(error, 48, "Embedded geometry could not be read");
            return nullptr;
        }
        return wrapImported(shape);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 49, "BREP read failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
