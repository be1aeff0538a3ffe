// Lattices: many small pockets (balls, round rods, hexagonal prisms) cut
// from a body in a single boolean.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <numbers>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/printing/PrintingHelpers.h"

namespace morvo {
namespace {

constexpr int kNoPositionsCode = 75;
constexpr int kCutCode = 76;
constexpr const char* kNoPositions = "No lattice positions";

struct LatticePoint {
    double x, y, z;
};
static_assert(sizeof(LatticePoint) == 24);

struct LatticeRod {
    double x, y, z;     // start
    double dx, dy, dz;  // direction, any length
    double length;
};
static_assert(sizeof(LatticeRod) == 56);

// The rod's unit direction, or nothing for a record to pass over.
bool rodDirection(const LatticeRod& rod, gp_Vec& direction) {
    direction = gp_Vec(rod.dx, rod.dy, rod.dz);
    if (direction.Magnitude() < 1e-7 || !(rod.length > 0)) return false;
    direction.Normalize();
    return true;
}

// Cuts every pocket from the body in one pass and names the result.
MKShapeRef latticeCut(const MKShapeRef& body, const TopTools_ListOfShape& pockets, std::string_view tag,
                      KernelError* error) {
    const TopoDS_Shape& source = shapeOf(body);
    BRepAlgoAPI_Cut cut;
    if (!runBoolean(cut, source, pockets)) {
        setError(error, kCutCode, "The lattice could not be cut");
        return nullptr;
    }
    auto result = wrapShape(cut.Shape());
    MKShape::Impl& named = result->impl();
    static const MKFaceNames kNoNames;
    carryFaceNames(cut, source, body ? body->impl().faceNames : kNoNames, named.shape, named.faceNames);
    nameRemainingFaces(named.shape, tag, named.faceNames);
    return result;
}

}  // namespace

MKShapeRef MKKernel::cutBallsIn(const MKShapeRef& body, const MKBytes& centres, double radius, std::string_view tag,
                                KernelError* error) {
    const std::vector<LatticePoint> points = unpackRecords<LatticePoint>(centres);
    if (!(radius > 0) || points.empty()) {
        setError(error, kNoPositionsCode, kNoPositions);
        return nullptr;
    }
    kernelInit();
    try {
        TopTools_ListOfShape balls;
        for (const LatticePoint& p : points)
            balls.Append(BRepPrimAPI_MakeSphere(gp_Pnt(p.x, p.y, p.z), radius).Shape());
        return latticeCut(body, balls, tag, error);
    } catch (const Standard_Failure& failure) {
        setFailure(error, kCutCode, "Lattice failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::cutRodsIn(const MKShapeRef& body, const MKBytes& rods, double radius, std::string_view tag,
                               KernelError* error) {
    const std::vector<LatticeRod> records = unpackRecords<LatticeRod>(rods);
    if (!(radius > 0) || records.empty()) {
        setError(error, kNoPositionsCode, kNoPositions);
        return nullptr;
    }
    kernelInit();
    try {
        TopTools_ListOfShape cylinders;
        for (const LatticeRod& rod : records) {
            gp_Vec d;
            if (!rodDirection(rod, d)) continue;
            // From 0.1 mm behind the start, so the pocket opens cleanly there, to
            // exactly the rod's end.
            const gp_Pnt start = gp_Pnt(rod.x, rod.y, rod.z).Translated(-0.1 * d);
            cylinders.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(start, gp_Dir(d)), radius, rod.length + 0.1).Shape());
        }
        if (cylinders.IsEmpty()) {
            setError(error, kNoPositionsCode, kNoPositions);
            return nullptr;
        }
        return latticeCut(body, cylinders, tag, error);
    } catch (const Standard_Failure& failure) {
        setFailure(error, kCutCode, "Lattice failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::cutHexagonsIn(const MKShapeRef& body, const MKBytes& cells, double across, double flatsX,
                                   double flatsY, double flatsZ, std::string_view tag, KernelError* error) {
    const std::vector<LatticeRod> records = unpackRecords<LatticeRod>(cells);
    if (!(across > 0) || records.empty()) {
        setError(error, kNoPositionsCode, kNoPositions);
        return nullptr;
    }
    kernelInit();
    try {
        const gp_Vec flats(flatsX, flatsY, flatsZ);
        const double corner = across / std::sqrt(3.0);
        TopTools_ListOfShape prisms;
        for (const LatticeRod& cell : records) {
            gp_Vec n;
            if (!rodDirection(cell, n)) continue;
            gp_Vec v = flats - n * flats.Dot(n);
            if (v.Magnitude() < 1e-7) continue;
            v.Normalize();
            const gp_Vec w = n.Crossed(v).Normalized();
            // Corners at 30°, 90° … 330° from v: two sides stand across v, so the
            // flats face the flat direction.
            const gp_Pnt q = gp_Pnt(cell.x, cell.y, cell.z).Translated(-0.1 * n);
            BRepBuilderAPI_MakePolygon polygon;
            for (int k = 0; k < 6; ++k) {
                const double theta = (30.0 + 60.0 * k) * std::numbers::pi / 180.0;
                polygon.Add(q.Translated(corner * (std::cos(theta) * v + std::sin(theta) * w)));
            }
            polygon.Close();
            if (!polygon.IsDone()) continue;
            BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
            if (!face.IsDone()) continue;
            prisms.Append(
                BRepPrimAPI_MakePrism(face.Face(), n * (cell.length + 0.1), Standard_False, Standard_True).Shape());
        }
        if (prisms.IsEmpty()) {
            setError(error, kNoPositionsCode, kNoPositions);
            return nullptr;
        }
        return latticeCut(body, prisms, tag, error);
    } catch (const Standard_Failure& failure) {
        setFailure(error, kCutCode, "Lattice failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
