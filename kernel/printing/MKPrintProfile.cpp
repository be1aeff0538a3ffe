// A part sliced the way a printer builds it: per layer its area, perimeter,
// the area hanging out past the printable overhang, and thin walls.

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/guarded/GuardedBuild.h"
#include "kernel/printing/PrintingHelpers.h"

namespace morvo {
namespace {

constexpr int kPrintProfileCode = 97;

struct Layer {
    double z, area, perimeter, unsupported, thin, thinX, thinY;
};
static_assert(sizeof(Layer) == 56);

TopoDS_Shape movedUp(const TopoDS_Shape& shape, double dz) {
    gp_Trsf move;
    move.SetTranslation(gp_Vec(0, 0, dz));
    return BRepBuilderAPI_Transform(shape, move, Standard_True).Shape();
}

// Keeps a face that is valid and has area, else the face as shape healing
// repairs it.
TopoDS_Face repaired(const TopoDS_Face& face) {
    if (BRepCheck_Analyzer(face, Standard_True).IsValid() && areaOf(face) > 0) return face;
    ShapeFix_Face fix(face);
    fix.FixOrientation();
    fix.Perform();
    return fix.Face();
}

std::optional<gp_Pln> planeOf(const TopoDS_Face& face) {
    BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane) return std::nullopt;
    return surface.Plane();
}

// ---- polygonal copies and growing; both make nothing on any failure

std::optional<TopoDS_Wire> polygonOf(const TopoDS_Wire& wire, const TopoDS_Face& face, double deflection) {
    std::vector<gp_Pnt> points;
    for (BRepTools_WireExplorer walk(wire, face); walk.More(); walk.Next()) {
        BRepAdaptor_Curve curve(walk.Current());
        GCPnts_QuasiUniformDeflection samples(curve, deflection);
        if (!samples.IsDone() || samples.NbPoints() < 2) return std::nullopt;
        const bool reversed = walk.Current().Orientation() == TopAbs_REVERSED;
        const int n = samples.NbPoints();
        for (int k = 1; k <= n; ++k) {
            const gp_Pnt p = samples.Value(reversed ? n + 1 - k : k);
            if (points.empty() || p.Distance(points.back()) > 0.1) points.push_back(p);
        }
    }
    if (points.size() > 1 && points.back().Distance(points.front()) <= 0.1) points.pop_back();
    if (points.size() < 3) return std::nullopt;
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : points) polygon.Add(p);
    polygon.Close();
    if (!polygon.IsDone()) return std::nullopt;
    return polygon.Wire();
}

std::optional<TopoDS_Shape> polygonalCopy(const TopoDS_Shape& section, double deflection) {
    try {
        BRep_Builder builder;
        TopoDS_Compound copy;
        builder.MakeCompound(copy);
        bool any = false;
        for (TopExp_Explorer faces(section, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            const std::optional<gp_Pln> plane = planeOf(face);
            if (!plane) return std::nullopt;
            const TopoDS_Wire outer = BRepTools::OuterWire(face);
            const std::optional<TopoDS_Wire> outline = polygonOf(outer, face, deflection);
            if (!outline) return std::nullopt;
            BRepBuilderAPI_MakeFace made(*plane, *outline, Standard_True);
            for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
                if (w.Current().IsSame(outer)) continue;
                const std::optional<TopoDS_Wire> hole = polygonOf(TopoDS::Wire(w.Current()), face, deflection);
                if (!hole) return std::nullopt;
                made.Add(*hole);
            }
            if (!made.IsDone()) return std::nullopt;
            builder.Add(copy, repaired(made.Face()));
            any = true;
        }
        if (!any) return std::nullopt;
        return copy;
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

double boxArea(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_True);
    if (box.IsVoid()) return -1;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return (x1 - x0) * (y1 - y0);
}

std::optional<TopoDS_Shape> grown(const TopoDS_Shape& section, double distance, GeomAbs_JoinType joint) {
    if (distance <= 1e-9) return section;
    try {
        BRep_Builder builder;
        TopoDS_Compound result;
        builder.MakeCompound(result);
        bool any = false;
        for (TopExp_Explorer faces(section, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            const std::optional<gp_Pln> plane = planeOf(face);
            if (!plane) return std::nullopt;
            const TopoDS_Shape offset = guardedOffset(
                [&](BRepOffsetAPI_MakeOffset& maker) { maker.Init(face, joint, Standard_False); }, distance);
            if (isEmptyShape(offset)) return std::nullopt;
            std::vector<std::pair<double, TopoDS_Wire>> wires;
            for (TopExp_Explorer w(offset, TopAbs_WIRE); w.More(); w.Next())
                wires.emplace_back(boxArea(w.Current()), TopoDS::Wire(w.Current()));
            if (wires.empty()) return std::nullopt;
            std::stable_sort(wires.begin(), wires.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            BRepBuilderAPI_MakeFace made(*plane, wires.front().second, Standard_True);
            for (std::size_t i = 1; i < wires.size(); ++i) made.Add(wires[i].second);
            if (!made.IsDone()) return std::nullopt;
            builder.Add(result, repaired(made.Face()));
            any = true;
        }
        if (!any) return std::nullopt;
        return result;
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

// ---- unsupported area

// The area of `current` not over `below`, or −1 when the cut cannot say.
double areaOutside(const TopoDS_Shape& current, const TopoDS_Shape& below) {
    TopTools_ListOfShape tools;
    for (TopExp_Explorer faces(below, TopAbs_FACE); faces.More(); faces.Next()) tools.Append(faces.Current());
    if (tools.IsEmpty()) tools.Append(below);
    BRepAlgoAPI_Cut cut;
    runWithTools(cut, current, tools);
    if (cut.HasErrors() || isEmptyShape(cut.Shape())) return -1;
    return areaOf(cut.Shape());
}

bool onAnyFace(const TopoDS_Shape& shape, const gp_Pnt& point) {
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopAbs_State state =
            BRepClass_FaceClassifier(TopoDS::Face(faces.Current()), point, 1e-6, Standard_False, 0.1).State();
        if (state == TopAbs_IN || state == TopAbs_ON) return true;
    }
    return false;
}

double unsupportedArea(const TopoDS_Shape& current, double area, const TopoDS_Shape& below, bool belowIsPolygonal,
                       double allowance) {
    double raw = areaOutside(current, below);

    // A cut can overstate what hangs out; a coarse sampling keeps it honest.
    Bnd_Box box;
    BRepBndLib::Add(current, box, Standard_True);
    if (raw > 0.15 * area && !box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        int covered = 0, open = 0;
        for (int i = 0; i < 70; ++i) {
            for (int j = 0; j < 70; ++j) {
                const gp_Pnt p(x0 + (x1 - x0) * (i + 0.5) / 70, y0 + (y1 - y0) * (j + 0.5) / 70, (z0 + z1) / 2);
                if (!onAnyFace(current, p)) continue;
                ++covered;
                if (!onAnyFace(below, p)) ++open;
            }
        }
        if (covered > 0) {
            const double sampled = area * open / covered;
            if (raw > 1.25 * sampled) raw = sampled;
        }
    }
    if (raw > 0.9 * area) {
        BRepAlgoAPI_Common common(current, below);
        if (!common.HasErrors() && !isEmptyShape(common.Shape())) {
            const double d = area - areaOf(common.Shape());
            if (d < raw && d >= -1e-6) raw = std::max(d, 0.0);
        }
    }
    double unsupported = std::max(raw, 0.0);

    // What lies within the overhang allowance of the layer below is printable.
    if (allowance > 1e-9) {
        std::optional<TopoDS_Shape> wider;
        if (belowIsPolygonal) {
            wider = grown(below, allowance, GeomAbs_Arc);
            if (!wider)
                if (auto coarse = polygonalCopy(below, 0.2)) wider = grown(*coarse, allowance, GeomAbs_Arc);
        } else {
            wider = grown(below, allowance, GeomAbs_Intersection);
            for (double deflection : {0.02, 0.2}) {
                if (wider) break;
                if (auto copy = polygonalCopy(below, deflection)) wider = grown(*copy, allowance, GeomAbs_Arc);
            }
        }
        if (wider) {
            const double raw2 = areaOutside(current, *wider);
            if (raw2 >= 0 && (raw2 <= raw + 1e-9 || raw < 0)) unsupported = raw2;
        }
    }
    return unsupported;
}

// ---- thin walls

struct Segment {
    double x1, y1, x2, y2;
};

struct ThinWall {
    double area = 0, x = 0, y = 0;
};

// The section's outlines as closed loops of segments; false when an edge
// cannot be sampled.
bool outlineLoops(const TopoDS_Shape& section, std::vector<std::vector<Segment>>& loops) {
    for (TopExp_Explorer faces(section, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            std::vector<gp_Pnt> points;
            for (BRepTools_WireExplorer walk(TopoDS::Wire(w.Current()), face); walk.More(); walk.Next()) {
                const TopoDS_Edge& edge = walk.Current();
                BRepAdaptor_Curve curve(edge);
                std::vector<gp_Pnt> edgePoints;
                if (curve.GetType() == GeomAbs_Line) {
                    edgePoints = {curve.Value(curve.FirstParameter()), curve.Value(curve.LastParameter())};
                } else {
                    GCPnts_QuasiUniformDeflection samples(curve, 0.005);
                    if (!samples.IsDone()) return false;
                    for (int k = 1; k <= samples.NbPoints(); ++k) edgePoints.push_back(samples.Value(k));
                }
                if (edge.Orientation() == TopAbs_REVERSED) std::reverse(edgePoints.begin(), edgePoints.end());
                for (const gp_Pnt& p : edgePoints)
                    if (points.empty() || p.Distance(points.back()) > 1e-7) points.push_back(p);
            }
            if (points.size() < 2) continue;
            if (points.back().Distance(points.front()) <= 1e-7) points.pop_back();
            if (points.size() < 3) continue;
            std::vector<Segment> loop;
            for (std::size_t k = 0; k < points.size(); ++k) {
                const gp_Pnt& a = points[k];
                const gp_Pnt& b = points[(k + 1) % points.size()];
                loop.push_back({a.X(), a.Y(), b.X(), b.Y()});
            }
            loops.push_back(std::move(loop));
        }
    }
    return true;
}

ThinWall thinWalls(const TopoDS_Shape& section, double width) {
    std::vector<std::vector<Segment>> loops;
    if (!outlineLoops(section, loops)) return {};
    std::vector<const Segment*> all;
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (const auto& loop : loops) {
        for (const Segment& s : loop) {
            all.push_back(&s);
            xmin = std::min({xmin, s.x1, s.x2}), xmax = std::max({xmax, s.x1, s.x2});
            ymin = std::min({ymin, s.y1, s.y2}), ymax = std::max({ymax, s.y1, s.y2});
        }
    }
    if (all.empty()) return {};

    const double cell = std::max(2 * width, 0.05);
    const double columnsReal = std::ceil((xmax - xmin) / cell) + 1;
    const double rowsReal = std::ceil((ymax - ymin) / cell) + 1;
    if (columnsReal * rowsReal > 16'000'000) return {};
    const int columns = static_cast<int>(columnsReal), rows = static_cast<int>(rowsReal);
    const auto column = [&](double x) {
        return std::clamp(static_cast<int>(std::floor((x - xmin) / cell)), 0, columns - 1);
    };
    const auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - ymin) / cell)), 0, rows - 1); };
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(columns) * rows);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Segment& s = *all[i];
        for (int c = column(std::min(s.x1, s.x2)); c <= column(std::max(s.x1, s.x2)); ++c)
            for (int r = row(std::min(s.y1, s.y2)); r <= row(std::max(s.y1, s.y2)); ++r)
                grid[static_cast<std::size_t>(r) * columns + c].push_back(static_cast<int>(i));
    }

    // Crossings of a ray from (px, py) towards +x with every segment.
    const auto crossings = [&](double px, double py) {
        int count = 0;
        for (const Segment* s : all) {
            if ((s->y1 > py) == (s->y2 > py)) continue;
            const double x = s->x1 + (py - s->y1) * (s->x2 - s->x1) / (s->y2 - s->y1);
            if (x > px) ++count;
        }
        return count;
    };

    ThinWall thin;
    double sumX = 0, sumY = 0;
    std::vector<int> seen(all.size(), -1);
    int probeStamp = 0;
    std::size_t index = 0;
    for (const auto& loop : loops) {
        const std::size_t first = index;
        index += loop.size();
        const Segment& s0 = loop.front();
        const double l0 = std::hypot(s0.x2 - s0.x1, s0.y2 - s0.y1);
        if (l0 < 1e-12) continue;
        // Material lies on the left of the loop when a point just left of it is
        // inside the outline.
        const double probeX = (s0.x1 + s0.x2) / 2 - 1e-5 * (s0.y2 - s0.y1) / l0;
        const double probeY = (s0.y1 + s0.y2) / 2 + 1e-5 * (s0.x2 - s0.x1) / l0;
        const double sign = crossings(probeX, probeY) % 2 == 1 ? 1 : -1;

        for (std::size_t k = 0; k < loop.size(); ++k) {
            const Segment& s = loop[k];
            const int self = static_cast<int>(first + k);
            const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, l = std::hypot(dx, dy);
            if (l <= 1e-12) continue;
            const double nx = sign * -dy / l, ny = sign * dx / l;
            const int pieces = std::max(1, static_cast<int>(std::ceil(l / 0.05)));
            for (int p = 0; p < pieces; ++p) {
                const double t0 = (p + 0.5) / pieces;
                const double px = s.x1 + dx * t0, py = s.y1 + dy * t0;
                const double ex = px + nx * 2 * width, ey = py + ny * 2 * width;
                double nearest = 2 * width;
                bool hit = false;
                ++probeStamp;
                for (int c = column(std::min(px, ex)); c <= column(std::max(px, ex)); ++c) {
                    for (int r = row(std::min(py, ey)); r <= row(std::max(py, ey)); ++r) {
                        for (int other : grid[static_cast<std::size_t>(r) * columns + c]) {
                            if (other == self || seen[other] == probeStamp) continue;
                            seen[other] = probeStamp;
                            const Segment& o = *all[other];
                            const double ox = o.x2 - o.x1, oy = o.y2 - o.y1;
                            const double cross = nx * oy - ny * ox;
                            if (std::abs(cross) < 1e-14) continue;
                            const double wx = o.x1 - px, wy = o.y1 - py;
                            const double t = (wx * oy - wy * ox) / cross;
                            const double u = (wx * ny - wy * nx) / cross;
                            if (t > 1e-9 && u >= -1e-12 && u <= 1 + 1e-12 && (!hit || t < nearest)) {
                                nearest = t;
                                hit = true;
                            }
                        }
                    }
                }
                if (hit && nearest < 2 * width) {
                    const double weight = (l / pieces) * nearest / 2;
                    thin.area += weight;
                    sumX += weight * (px + nx * nearest / 2);
                    sumY += weight * (py + ny * nearest / 2);
                }
            }
        }
    }
    if (thin.area > 0) thin.x = sumX / thin.area, thin.y = sumY / thin.area;
    return thin;
}

// ---- one layer's section

// The part cut at z + f × layer height for a few small f until the cut is
// valid, moved to the layer's reference height; the last cut made otherwise.
std::optional<TopoDS_Shape> layerSection(const TopoDS_Shape& part, double z, double layerHeight,
                                         const TopoDS_Face& slab, double slabZ) {
    const double reference = z + 0.001 * layerHeight;
    std::optional<TopoDS_Shape> section;
    for (double f : {0.001, 0.013, 0.037, 0.071}) {
        const double at = z + f * layerHeight;
        BRepAlgoAPI_Common common(part, movedUp(slab, at - slabZ));
        if (common.HasErrors() || isEmptyShape(common.Shape())) continue;
        TopoDS_Shape cut = common.Shape();
        if (std::abs(at - reference) > 1e-12) cut = movedUp(cut, reference - at);
        section = cut;
        if (BRepCheck_Analyzer(cut, Standard_True).IsValid()) break;
    }
    return section;
}

bool hasCurvedEdges(const TopoDS_Shape& section) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(section, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const GeomAbs_CurveType type = BRepAdaptor_Curve(TopoDS::Edge(edges(i))).GetType();
        if (type != GeomAbs_Line && type != GeomAbs_Circle) return true;
    }
    return false;
}

}  // namespace

std::optional<MKBytes> MKKernel::printProfileOf(const MKShapeRef& part, double layerHeight, double overhangAngle,
                                                double thinWall, KernelError* error) {
    if (!(overhangAngle >= 0 && overhangAngle <= 80)) {
        setError(error, kPrintProfileCode, "A printable overhang is between 0° and 80° from vertical");
        return std::nullopt;
    }
    if (!(layerHeight >= 0.01 && layerHeight <= 10)) {
        setError(error, kPrintProfileCode, "A layer has to be between 0.01 and 10 mm");
        return std::nullopt;
    }
    const double allowance = layerHeight * std::tan(overhangAngle * std::numbers::pi / 180);
    kernelInit();
    try {
        const TopoDS_Shape& source = shapeOf(part);
        Bnd_Box box;
        if (!source.IsNull()) BRepBndLib::AddOptimal(source, box, Standard_False, Standard_False);
        if (box.IsVoid()) {
            setError(error, kPrintProfileCode, "That solid has no extent to slice");
            return std::nullopt;
        }
        double xmin, ymin, zmin, xmax, ymax, zmax;
        box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
        const double layers = std::floor((zmax - zmin) / layerHeight + 1e-9);
        if (layers < 1) {
            setError(error, kPrintProfileCode, "The part is shorter than one layer");
            return std::nullopt;
        }
        if (layers > 5000) {
            char sentence[96];
            std::snprintf(sentence, sizeof sentence, "%ld layers is more than this will slice — raise the layer height",
                          static_cast<long>(layers));
            setError(error, kPrintProfileCode, sentence);
            return std::nullopt;
        }
        const int count = static_cast<int>(layers);

        // One slab face, moved to each cutting height.
        const TopoDS_Face slab =
            BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), xmin - 1, xmax + 1, ymin - 1, ymax + 1)
                .Face();
        std::vector<Layer> records;
        records.reserve(static_cast<std::size_t>(count));
        std::optional<TopoDS_Shape> below;
        bool belowIsPolygonal = false;
        for (int i = 0; i < count; ++i) {
            Layer layer{};
            layer.z = zmin + (i + 0.5) * layerHeight;
            const std::optional<TopoDS_Shape> section = layerSection(source, layer.z, layerHeight, slab, 0);
            if (!section) {
                records.push_back(layer);
                below.reset();
                continue;
            }
            TopoDS_Shape comparison = *section;
            bool polygonal = false;
            if (hasCurvedEdges(*section)) {
                if (std::optional<TopoDS_Shape> copy = polygonalCopy(*section, 0.02)) {
                    comparison = *copy;
                    polygonal = true;
                }
            }
            layer.area = areaOf(*section);
            layer.perimeter = perimeterOf(*section);
            if (below)
                layer.unsupported =
                    unsupportedArea(comparison, layer.area, movedUp(*below, layerHeight), belowIsPolygonal, allowance);
            if (thinWall > 0) {
                const ThinWall thin = thinWalls(*section, thinWall);
                layer.thin = thin.area, layer.thinX = thin.x, layer.thinY = thin.y;
            }
            records.push_back(layer);
            below = comparison;
            belowIsPolygonal = polygonal;
        }
        return packRecords(records);
    } catch (const Standard_Failure& failure) {
        setFailure(error, kPrintProfileCode, "Slicing failed: ", failure);
        return std::nullopt;
    }
}

std::optional<MKBytes> MKKernel::printProfileOf(const MKShapeRef& part, double layerHeight, double overhangAngle,
                                                KernelError* error) {
    const std::optional<MKBytes> full = printProfileOf(part, layerHeight, overhangAngle, 0.0, error);
    if (!full) return std::nullopt;
    MKBytes shortForm;
    shortForm.reserve(full->size() / 56 * 32);
    for (std::size_t at = 0; at + 56 <= full->size(); at += 56)
        shortForm.insert(shortForm.end(), full->begin() + at, full->begin() + at + 32);
    return shortForm;
}

}  // namespace morvo
