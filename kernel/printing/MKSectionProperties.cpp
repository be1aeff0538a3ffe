// A part measured as a beam: its cross-section at evenly spaced stations
// along a world axis, with an optional skin around a partly filled core.

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/guarded/GuardedBuild.h"
#include "kernel/printing/PrintingHelpers.h"

namespace morvo {
namespace {

constexpr int kSectionPropertiesCode = 98;

struct Station {
    double at, area, momentU, momentV, fibreV, fibreU, perimeter;
};
static_assert(sizeof(Station) == 56);

const gp_Dir kAxes[3] = {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)};

double coordinate(const gp_Pnt& p, int axis) { return p.Coord(axis + 1); }

// The core left inside a skin: every flat face's boundary offset inward,
// each resulting wire a face, nested faces alternating body and hole.
struct Core {
    double area = 0, momentU = 0, momentV = 0;
};

// The face's boundary offset by `distance` (arc joints, closed) under the
// crash guard; empty when the offset crashed, failed or was not done.
TopoDS_Shape offsetBoundary(const TopoDS_Face& face, double distance) {
    try {
        return guardedOffset([&](BRepOffsetAPI_MakeOffset& maker) { maker.Init(face, GeomAbs_Arc, Standard_False); },
                             distance);
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

// The inward offset of a face with holes is not done by this kernel
// version, so each boundary is offset on its own: the outer one shrunk,
// each hole grown. Empty when any of them fails.
std::vector<TopoDS_Wire> offsetEachBoundary(const TopoDS_Face& face, const gp_Pln& plane, double skin) {
    std::vector<TopoDS_Wire> wires;
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        const TopoDS_Wire& wire = TopoDS::Wire(w.Current());
        BRepBuilderAPI_MakeFace disc(plane, wire, Standard_True);
        if (!disc.IsDone()) return {};
        const TopoDS_Shape offset = offsetBoundary(disc.Face(), wire.IsSame(outer) ? -skin : skin);
        if (offset.IsNull()) return {};
        for (TopExp_Explorer o(offset, TopAbs_WIRE); o.More(); o.Next()) wires.push_back(TopoDS::Wire(o.Current()));
    }
    return wires;
}

Core coreOf(const TopoDS_Shape& section, double skin, const gp_Pnt& centroid, const gp_Dir& u, const gp_Dir& v) {
    std::vector<TopoDS_Face> cores;
    for (TopExp_Explorer faces(section, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        BRepAdaptor_Surface surface(face, Standard_False);
        if (surface.GetType() != GeomAbs_Plane) continue;
        std::vector<TopoDS_Wire> wires;
        const TopoDS_Shape offset = offsetBoundary(face, -skin);
        if (!offset.IsNull()) {
            for (TopExp_Explorer w(offset, TopAbs_WIRE); w.More(); w.Next()) wires.push_back(TopoDS::Wire(w.Current()));
        } else {
            wires = offsetEachBoundary(face, surface.Plane(), skin);
        }
        for (const TopoDS_Wire& wire : wires) {
            BRepBuilderAPI_MakeFace core(surface.Plane(), wire, Standard_True);
            if (core.IsDone()) cores.push_back(core.Face());
        }
    }

    Core core;
    for (std::size_t i = 0; i < cores.size(); ++i) {
        TopExp_Explorer vertices(cores[i], TopAbs_VERTEX);
        if (!vertices.More()) continue;
        const gp_Pnt probe = BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current()));
        int around = 0;
        for (std::size_t j = 0; j < cores.size(); ++j) {
            if (j == i) continue;
            if (BRepClass_FaceClassifier(cores[j], probe, 1e-7).State() == TopAbs_IN) ++around;
        }
        const double sign = around % 2 == 1 ? -1 : 1;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(cores[i], props);
        core.area += sign * std::abs(props.Mass());
        core.momentU += sign * std::abs(props.MomentOfInertia(gp_Ax1(centroid, u)));
        core.momentV += sign * std::abs(props.MomentOfInertia(gp_Ax1(centroid, v)));
    }
    core.area = std::max(core.area, 0.0);
    core.momentU = std::max(core.momentU, 0.0);
    core.momentV = std::max(core.momentV, 0.0);
    return core;
}

}  // namespace

std::optional<MKBytes> MKKernel::sectionPropertiesOf(const MKShapeRef& part, std::int64_t axis, std::int64_t stations,
                                                     double skin, double infill, KernelError* error) {
    if (axis < 0 || axis > 2) {
        setError(error, kSectionPropertiesCode, "The axis is X, Y or Z");
        return std::nullopt;
    }
    if (stations < 2 || stations > 2000) {
        setError(error, kSectionPropertiesCode, "Between 2 and 2000 stations");
        return std::nullopt;
    }
    kernelInit();
    try {
        const TopoDS_Shape& source = shapeOf(part);
        Bnd_Box box;
        if (!source.IsNull()) BRepBndLib::AddOptimal(source, box, Standard_False, Standard_False);
        if (box.IsVoid()) {
            setError(error, kSectionPropertiesCode, "That solid has no extent to section");
            return std::nullopt;
        }
        const int a = static_cast<int>(axis), iu = (a + 1) % 3, iv = (a + 2) % 3;
        const gp_Dir &along = kAxes[a], &u = kAxes[iu], &v = kAxes[iv];
        const gp_Pnt low = box.CornerMin(), high = box.CornerMax();
        const double extent = coordinate(high, a) - coordinate(low, a);
        if (extent < 1e-6) {
            setError(error, kSectionPropertiesCode, "The part has no length along that axis");
            return std::nullopt;
        }
        const double h =
            1 + std::max(coordinate(high, iu) - coordinate(low, iu), coordinate(high, iv) - coordinate(low, iv));
        const double k = 1 - std::clamp(infill, 0.0, 1.0);

        std::vector<Station> records;
        records.reserve(static_cast<std::size_t>(stations));
        for (std::int64_t i = 0; i < stations; ++i) {
            Station station{};
            station.at = coordinate(low, a) + extent * (i + 0.5) / stations;
            gp_XYZ origin = (low.XYZ() + high.XYZ()) / 2;
            origin.SetCoord(a + 1, station.at);
            const TopoDS_Face cutter =
                BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(gp_Pnt(origin), along, u)), -h, h, -h, h).Face();
            BRepAlgoAPI_Common common(source, cutter);
            const TopoDS_Shape section = common.Shape();
            if (common.HasErrors() || isEmptyShape(section)) {
                records.push_back(station);
                continue;
            }
            GProp_GProps props;
            BRepGProp::SurfaceProperties(section, props);
            station.area = props.Mass();
            if (station.area <= 1e-12) {
                records.push_back(station);
                continue;
            }
            const gp_Pnt centroid = props.CentreOfMass();
            station.momentU = props.MomentOfInertia(gp_Ax1(centroid, u));
            station.momentV = props.MomentOfInertia(gp_Ax1(centroid, v));

            if (skin > 1e-9) {
                const Core core = coreOf(section, skin, centroid, u, v);
                station.area -= k * core.area;
                station.momentU -= k * core.momentU;
                station.momentV -= k * core.momentV;
            }

            Bnd_Box sectionBox;
            BRepBndLib::Add(section, sectionBox, Standard_True);
            if (!sectionBox.IsVoid()) {
                const gp_Pnt sMin = sectionBox.CornerMin(), sMax = sectionBox.CornerMax();
                station.fibreV = std::max(coordinate(centroid, iv) - coordinate(sMin, iv),
                                          coordinate(sMax, iv) - coordinate(centroid, iv));
                station.fibreU = std::max(coordinate(centroid, iu) - coordinate(sMin, iu),
                                          coordinate(sMax, iu) - coordinate(centroid, iu));
            }

            station.perimeter = perimeterOf(section);
            records.push_back(station);
        }
        return packRecords(records);
    } catch (const Standard_Failure& failure) {
        setFailure(error, kSectionPropertiesCode, "Sectioning failed: ", failure);
        return std::nullopt;
    }
}

}  // namespace morvo
