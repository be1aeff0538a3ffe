// A closed solid from a regular grid of heights: a smooth B-spline top, four
// upright walls and a flat base at height 0.

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {
namespace {

constexpr int kTerrainCode = 100;

// Clamped uniform knots for n poles: degree min(n, 4) − 1.
struct Knots {
    explicit Knots(int n) : degree(std::min(n, 4) - 1), values(1, n - degree + 1), multiplicities(1, n - degree + 1) {
        for (int i = values.Lower(); i <= values.Upper(); ++i) {
            values(i) = i - 1;
            multiplicities(i) = (i == values.Lower() || i == values.Upper()) ? degree + 1 : 1;
        }
    }
    int degree;
    TColStd_Array1OfReal values;
    TColStd_Array1OfInteger multiplicities;
};

// The wall under one boundary curve of the top: the curve, down to the base,
// along it and back up. Absent when those four edges make no flat face.
std::optional<TopoDS_Face> terrainWallFace(const Handle(Geom_Curve) & curve) {
    const gp_Pnt p1 = curve->Value(curve->FirstParameter());
    const gp_Pnt p2 = curve->Value(curve->LastParameter());
    const gp_Pnt b1(p1.X(), p1.Y(), 0), b2(p2.X(), p2.Y(), 0);
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(curve).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(p2, b2).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(b2, b1).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(b1, p1).Edge());
    if (!wire.IsDone()) return std::nullopt;
    BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_True);
    if (!face.IsDone()) return std::nullopt;
    return face.Face();
}

}  // namespace

MKShapeRef MKKernel::terrainFromHeights(const MKBytes& heights, std::int64_t columns, std::int64_t rows, double spacing,
                                        std::string_view tag, KernelError* error) {
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 8;
    if (columns < 2 || rows < 2 || !std::isfinite(spacing) || spacing <= 0 || columns > limit / rows ||
        static_cast<std::int64_t>(heights.size()) != columns * rows * 8) {
        setError(error, kTerrainCode, "A terrain needs at least 2 × 2 heights and a spacing");
        return nullptr;
    }
    const std::vector<double> samples = unpackRecords<double>(heights);
    for (double h : samples) {
        if (!std::isfinite(h) || h <= 0) {
            setError(error, kTerrainCode, "Every terrain height has to stand above the base");
            return nullptr;
        }
    }

    kernelInit();
    try {
        const int nx = static_cast<int>(columns), ny = static_cast<int>(rows);
        const double west = -(columns - 1) * spacing / 2, east = -west;
        const double south = -(rows - 1) * spacing / 2, north = -south;

        // The first data row is the northern edge; pole index j grows with y.
        TColgp_Array2OfPnt poles(1, nx, 1, ny);
        for (int r = 0; r < ny; ++r) {
            for (int i = 0; i < nx; ++i) {
                const double x = (i - (columns - 1) / 2.0) * spacing;
                const double y = ((rows - 1) / 2.0 - r) * spacing;
                poles(i + 1, ny - r) = gp_Pnt(x, y, samples[static_cast<std::size_t>(r) * nx + i]);
            }
        }
        const Knots u(nx), v(ny);
        Handle(Geom_BSplineSurface) surface =
            new Geom_BSplineSurface(poles, u.values, v.values, u.multiplicities, v.multiplicities, u.degree, v.degree,
                                    Standard_False, Standard_False);
        const TopoDS_Face top = BRepBuilderAPI_MakeFace(surface, 1e-7).Face();

        double u0, u1, v0, v1;
        surface->Bounds(u0, u1, v0, v1);
        const Handle(Geom_Curve)
            boundaries[] = {surface->UIso(u0), surface->UIso(u1), surface->VIso(v0), surface->VIso(v1)};
        std::vector<TopoDS_Face> walls;
        for (const Handle(Geom_Curve) & boundary : boundaries) {
            std::optional<TopoDS_Face> wall = terrainWallFace(boundary);
            if (!wall) {
                setError(error, kTerrainCode, "A terrain wall would not lie flat");
                return nullptr;
            }
            walls.push_back(*wall);
        }
        const TopoDS_Face base =
            BRepBuilderAPI_MakeFace(
                BRepBuilderAPI_MakePolygon(gp_Pnt(west, south, 0), gp_Pnt(east, south, 0), gp_Pnt(east, north, 0),
                                           gp_Pnt(west, north, 0), Standard_True)
                    .Wire(),
                Standard_True)
                .Face();

        const double tolerance = std::max(east - west, north - south) * 1e-6;
        BRepBuilderAPI_Sewing sewing(tolerance, Standard_True, Standard_True, Standard_True, Standard_False);
        sewing.Add(top);
        for (const TopoDS_Face& wall : walls) sewing.Add(wall);
        sewing.Add(base);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        TopTools_IndexedMapOfShape shells;
        if (!sewn.IsNull()) TopExp::MapShapes(sewn, TopAbs_SHELL, shells);
        if (shells.Extent() != 1 || sewing.NbFreeEdges() != 0) {
            setError(error, kTerrainCode, "The terrain's surface and walls would not close up");
            return nullptr;
        }

        BRepBuilderAPI_MakeSolid makeSolid(TopoDS::Shell(shells(1)));
        TopoDS_Solid solid = makeSolid.Solid();
        BRepLib::OrientClosedSolid(solid);
        if (!BRepCheck_Analyzer(solid, Standard_True).IsValid()) {
            setError(error, kTerrainCode, "The terrain solid came out invalid");
            return nullptr;
        }

        auto result = wrapShape(solid);
        MKFaceNames& names = result->impl().faceNames;
        const std::string prefix = std::string(tag) + "|";
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(solid, TopAbs_FACE, faces);
        for (int id = 1; id <= faces.Extent(); ++id) {
            const TopoDS_Face& face = TopoDS::Face(faces(id));
            BRepAdaptor_Surface adaptor(face, Standard_False);
            if (adaptor.GetType() != GeomAbs_Plane) {
                bindName(names, face, prefix + "top");
                continue;
            }
            const gp_Pnt centre = faceCentroid(face);
            const double nz = adaptor.Plane().Axis().Direction().Z();
            const char* kind = nullptr;
            if (std::abs(centre.Z()) < tolerance && std::abs(nz) > 0.5)
                kind = "base";
            else if (std::abs(centre.X() - west) <= tolerance)
                kind = "wall|w";
            else if (std::abs(centre.X() - east) <= tolerance)
                kind = "wall|e";
            else if (std::abs(centre.Y() - south) <= tolerance)
                kind = "wall|s";
            else if (std::abs(centre.Y() - north) <= tolerance)
                kind = "wall|n";
            if (kind) bindName(names, face, prefix + kind);
        }
        nameRemainingFaces(solid, tag, names);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, kTerrainCode, "Terrain failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
