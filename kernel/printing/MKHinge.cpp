// A hinge that prints in one piece: two halves with interleaved knuckles
// on a pin, a clearance gap wherever they meet.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <optional>
#include <vector>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/printing/PrintingHelpers.h"

namespace morvo {
namespace {

constexpr int kHingeCode = 95;

TopoDS_Shape box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
}

// A cylinder on the knuckle axis (along X at y 0, z = axisZ).
TopoDS_Shape axial(double x0, double x1, double radius, double axisZ) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x0, 0, axisZ), gp_Dir(1, 0, 0)), radius, x1 - x0).Shape();
}

// Fuses the parts of one half into one clean solid, or nothing.
std::optional<TopoDS_Shape> fuseHalf(const std::vector<TopoDS_Shape>& parts) {
    TopTools_ListOfShape tools;
    for (std::size_t i = 1; i < parts.size(); ++i) tools.Append(parts[i]);
    BRepAlgoAPI_Fuse fuse;
    if (!runBoolean(fuse, parts.front(), tools)) return std::nullopt;
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_True, Standard_True, Standard_False);
    unify.Build();
    return unify.Shape();
}

}  // namespace

MKShapeRef MKKernel::hingeOfLength(double length, double leaf, double thickness, double knuckle, std::int64_t knuckles,
                                   double pin, double clearance, std::string_view tag, KernelError* error) {
    const double r = knuckle / 2;
    const double h = knuckles > 0 ? (length - (knuckles - 1) * clearance) / knuckles : 0;
    if (!(knuckles >= 3 && pin > 0 && r > 0 && knuckles % 2 == 1 && h > 0 && pin / 2 + clearance < r &&
          leaf > r + clearance)) {
        setError(error, kHingeCode, "Those numbers do not make a hinge");
        return nullptr;
    }
    kernelInit();
    try {
        // Half A: its leaf, the pin and the even knuckles (the first and last);
        // half B: the other leaf and the odd knuckles, each knuckle bridged down
        // to its own leaf.
        std::vector<TopoDS_Shape> halfA = {box(0, -leaf, 0, length, -(r + clearance), thickness),
                                           axial(0, length, pin / 2, r)};
        std::vector<TopoDS_Shape> halfB = {box(0, r + clearance, 0, length, leaf, thickness)};
        for (std::int64_t i = 0; i < knuckles; ++i) {
            const double x0 = i * (h + clearance), x1 = x0 + h;
            if (i % 2 == 0) {
                halfA.push_back(axial(x0, x1, r, r));
                halfA.push_back(box(x0, -(r + clearance), 0, x1, 0, r));
            } else {
                halfB.push_back(axial(x0, x1, r, r));
                halfB.push_back(box(x0, 0, 0, x1, r + clearance, r));
            }
        }
        const std::optional<TopoDS_Shape> a = fuseHalf(halfA);
        const std::optional<TopoDS_Shape> b = fuseHalf(halfB);
        if (!a || !b) {
            setError(error, kHingeCode, "The hinge's leaves could not be joined up");
            return nullptr;
        }

        TopTools_ListOfShape bore;
        bore.Append(axial(0, length, pin / 2 + clearance, r));
        BRepAlgoAPI_Cut bored;
        if (!runBoolean(bored, *b, bore)) {
            setError(error, kHingeCode, "The hinge's knuckles could not be bored for the pin");
            return nullptr;
        }

        BRep_Builder builder;
        TopoDS_Compound both;
        builder.MakeCompound(both);
        for (const TopoDS_Shape* half : {&*a, &bored.Shape()})
            for (TopExp_Explorer solids(*half, TopAbs_SOLID); solids.More(); solids.Next())
                builder.Add(both, solids.Current());
        auto result = wrapShape(both);
        nameRemainingFaces(both, tag, result->impl().faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, kHingeCode, "Hinge failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
