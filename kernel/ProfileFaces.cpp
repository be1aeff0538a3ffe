#include "kernel/ProfileFaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BezierCurve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "kernel/MKInternal.h"

namespace morvo {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct UV {
    double u, v;
};

// Start angle and signed sweep of an arc: positive for counter-clockwise.
std::pair<double, double> arcSweep(const MKProfileSeg& s) {
    const double a0 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
    const double a1 = std::atan2(s.y2 - s.cy, s.x2 - s.cx);
    double w = a1 - a0;
    if (s.counterClockwise) {
        while (w <= 0) w += kTwoPi;
    } else {
        while (w >= 0) w -= kTwoPi;
    }
    return {a0, w};
}

double arcRadius(const MKProfileSeg& s) { return std::hypot(s.x1 - s.cx, s.y1 - s.cy); }

double cross(const UV& a, const UV& b) { return a.u * b.v - a.v * b.u; }

// Nesting polygon: start points, plus eleven inner points along each arc.
std::vector<UV> loopPolygon(const std::vector<MKProfileSeg>& segments) {
    std::vector<UV> points;
    for (const MKProfileSeg& s : segments) {
        points.push_back({s.x1, s.y1});
        if (s.kind != MKProfileSeg::arc) continue;
        const auto [a0, w] = arcSweep(s);
        const double r = arcRadius(s);
        for (int k = 1; k <= 11; ++k) {
            const double a = a0 + w * k / 12.0;
            points.push_back({s.cx + r * std::cos(a), s.cy + r * std::sin(a)});
        }
    }
    return points;
}

// A point just inside the polygon, beside the middle of its longest side.
UV probePoint(const std::vector<UV>& poly) {
    if (poly.size() < 3) return poly.empty() ? UV{0, 0} : poly.front();
    std::size_t longest = 0;
    double length = -1;
    double shoelace = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const UV& a = poly[i];
        const UV& b = poly[(i + 1) % poly.size()];
        shoelace += cross(a, b);
        const double l = std::hypot(b.u - a.u, b.v - a.v);
        if (l > length) {
            length = l;
            longest = i;
        }
    }
    const UV& t = poly[longest];
    const UV& o = poly[(longest + 1) % poly.size()];
    const UV mid{(t.u + o.u) / 2, (t.v + o.v) / 2};
    if (length <= 0) return mid;
    const double step = std::max(0.001 * length, 1e-6) * (shoelace >= 0 ? 1.0 : -1.0);
    return {mid.u - step * (o.v - t.v) / length, mid.v + step * (o.u - t.u) / length};
}

// Even-odd rule along the ray towards +u.
bool polygonContains(const std::vector<UV>& poly, const UV& p) {
    bool inside = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const UV& a = poly[i];
        const UV& b = poly[(i + 1) % poly.size()];
        if ((a.v < p.v) == (b.v < p.v)) continue;
        const double u = a.u + (p.v - a.v) * (b.u - a.u) / (b.v - a.v);
        if (p.u < u) inside = !inside;
    }
    return inside;
}

struct LoopRecord {
    double area;
    TopoDS_Wire wire;
    std::vector<UV> polygon;
};

TopoDS_Edge segmentEdge(const MKProfileSeg& s, const MKPlaneFrame& frame) {
    const gp_Pnt p1 = framePnt(frame, s.x1, s.y1);
    const gp_Pnt p2 = framePnt(frame, s.x2, s.y2);
    if (s.kind == MKProfileSeg::arc) {
        const gp_Dir n = toDir(frame.normal);
        const gp_Ax2 axis(framePnt(frame, s.cx, s.cy), s.counterClockwise ? n : n.Reversed(), toDir(frame.u));
        return BRepBuilderAPI_MakeEdge(gp_Circ(axis, arcRadius(s)), p1, p2).Edge();
    }
    if (s.kind == MKProfileSeg::bezier) {
        TColgp_Array1OfPnt poles(1, 4);
        poles(1) = p1;
        poles(2) = framePnt(frame, s.cx, s.cy);
        poles(3) = framePnt(frame, s.c2x, s.c2y);
        poles(4) = p2;
        return BRepBuilderAPI_MakeEdge(new Geom_BezierCurve(poles)).Edge();
    }
    return BRepBuilderAPI_MakeEdge(p1, p2).Edge();
}

TopoDS_Wire reversed(const TopoDS_Wire& wire) { return TopoDS::Wire(wire.Reversed()); }

}  // namespace

int buildLoopWire(const std::vector<MKProfileSeg>& segments, const MKPlaneFrame& frame, MKLoopWire& loop) {
    BRepBuilderAPI_MakeWire wire;
    for (std::size_t s = 0; s < segments.size(); ++s) loop.crossSum += segmentCrossSum(segments[s]);
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const MKProfileSeg& seg = segments[s];
        if (seg.kind == MKProfileSeg::arc) {
            if (arcRadius(seg) < 1e-9) return 12;
        } else if (seg.kind != MKProfileSeg::bezier &&
                   framePnt(frame, seg.x1, seg.y1).Distance(framePnt(frame, seg.x2, seg.y2)) < 1e-9) {
            continue;  // a zero-length line: no edge, but the next keeps its index
        }
        const TopoDS_Edge edge = segmentEdge(seg, frame);
        wire.Add(edge);
        // Every edge must join the wire so far; a later edge may not bridge a gap.
        if (!wire.IsDone()) return 13;
        loop.edges.emplace_back(edge, s);
    }
    if (!wire.IsDone()) return 13;
    loop.wire = wire.Wire();
    return 0;
}

double segmentCrossSum(const MKProfileSeg& s) {
    if (s.kind == MKProfileSeg::arc) {
        const auto [a0, w] = arcSweep(s);
        const double r = arcRadius(s);
        double sum = 0;
        UV prev{s.x1, s.y1};
        for (int k = 1; k <= 12; ++k) {
            const double a = a0 + w * k / 12.0;
            const UV next{s.cx + r * std::cos(a), s.cy + r * std::sin(a)};
            sum += cross(prev, next);
            prev = next;
        }
        return sum;
    }
    if (s.kind == MKProfileSeg::bezier) {
        double sum = 0;
        UV prev{s.x1, s.y1};
        for (int k = 1; k <= 12; ++k) {
            const double t = k / 12.0, m = 1 - t;
            const double b0 = m * m * m, b1 = 3 * t * m * m, b2 = 3 * t * t * m, b3 = t * t * t;
            const UV next{b0 * s.x1 + b1 * s.cx + b2 * s.c2x + b3 * s.x2,
                          b0 * s.y1 + b1 * s.cy + b2 * s.c2y + b3 * s.y2};
            sum += cross(prev, next);
            prev = next;
        }
        return sum;
    }
    return s.x1 * s.y2 - s.y1 * s.x2;
}

double halfLoopSignedArea(const std::vector<MKProfileSeg>& segments) {
    double sum = 0;
    for (const MKProfileSeg& s : segments) {
        if (s.kind != MKProfileSeg::arc) {
            sum += s.x1 * s.y2 - s.y1 * s.x2;
            continue;
        }
        double a0 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
        double a1 = std::atan2(s.y2 - s.cy, s.x2 - s.cx);
        if (s.counterClockwise) {
            while (a1 <= a0) a1 += kTwoPi;
        } else {
            while (a0 <= a1) a0 += kTwoPi;
        }
        const double mid = (a0 + a1) / 2, r = arcRadius(s);
        const UV m{s.cx + r * std::cos(mid), s.cy + r * std::sin(mid)};
        sum += cross({s.x1, s.y1}, m) + cross(m, {s.x2, s.y2});
    }
    return sum / 2;
}

bool buildProfileFaces(const MKLoops& loops, const MKPlaneFrame& frame, TopoDS_Shape& region,
                       std::vector<MKSegmentName>* segmentNames, KernelError* error) {
    if (loops.empty()) {
        setError(error, 10, "No closed profile");
        return false;
    }

    std::vector<LoopRecord> records;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::vector<MKProfileSeg> segments = unpackRecords<MKProfileSeg>(loops[l]);
        if (segments.empty()) continue;
        MKLoopWire loop;
        const int code = buildLoopWire(segments, frame, loop);
        // An open loop would sweep into an invalid solid that still reports a
        // volume; refuse it like any other gap.
        if (code == 0 && !BRep_Tool::IsClosed(loop.wire)) {
            setError(error, 13, "Profile loop is not connected");
            return false;
        }
        if (code != 0) {
            setError(error, code, code == 12 ? "Degenerate arc in profile" : "Profile loop is not connected");
            return false;
        }
        if (segmentNames)
            for (const auto& [edge, s] : loop.edges)
                segmentNames->push_back({edgeMidpoint(edge), "L" + std::to_string(l) + "S" + std::to_string(s)});
        records.push_back({loop.crossSum / 2, loop.wire, loopPolygon(segments)});
    }
    if (records.empty()) {
        setError(error, 14, "Profile produced no wires");
        return false;
    }

    // Nesting: each loop's parent is the smallest larger loop holding its probe.
    const std::size_t count = records.size();
    std::vector<int> parent(count, -1);
    for (std::size_t j = 0; j < count; ++j) {
        const UV probe = probePoint(records[j].polygon);
        double best = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const double ak = std::abs(records[k].area);
            if (k == j || !(ak > std::abs(records[j].area))) continue;
            if (!polygonContains(records[k].polygon, probe)) continue;
            if (parent[j] < 0 || ak < best) {
                parent[j] = static_cast<int>(k);
                best = ak;
            }
        }
    }
    std::vector<int> depth(count, 0);
    for (std::size_t j = 0; j < count; ++j)
        for (int p = parent[j]; p >= 0 && depth[j] <= static_cast<int>(count); p = parent[p]) ++depth[j];

    const gp_Pln plane(gp_Ax3(toPnt(frame.origin), toDir(frame.normal), toDir(frame.u)));
    std::vector<TopoDS_Face> faces;
    for (std::size_t i = 0; i < count; ++i) {
        if (depth[i] % 2 != 0) continue;
        const TopoDS_Wire outer = records[i].area < 0 ? reversed(records[i].wire) : records[i].wire;
        BRepBuilderAPI_MakeFace face(plane, outer, Standard_True);
        if (!face.IsDone()) {
            setError(error, 15, "Could not build a face from the profile");
            return false;
        }
        for (std::size_t h = 0; h < count; ++h)
            if (parent[h] == static_cast<int>(i))
                face.Add(records[h].area >= 0 ? reversed(records[h].wire) : records[h].wire);
        if (!face.IsDone()) {
            setError(error, 15, "Could not build a face from the profile");
            return false;
        }
        faces.push_back(face.Face());
    }
    if (faces.empty()) {
        setError(error, 15, "Could not build a face from the profile");
        return false;
    }
    if (faces.size() == 1) {
        region = faces.front();
        return true;
    }

    // Overlapping or touching outer loops become one region.
    TopoDS_Shape fused = faces.front();
    for (std::size_t i = 1; i < faces.size(); ++i) {
        BRepAlgoAPI_Fuse fuse(fused, faces[i]);
        if (fuse.IsDone()) fused = fuse.Shape();
    }
    ShapeUpgrade_UnifySameDomain unify(fused, Standard_False, Standard_True, Standard_False);
    unify.Build();
    std::vector<TopoDS_Shape> unified;
    for (TopExp_Explorer it(unify.Shape(), TopAbs_FACE); it.More(); it.Next()) unified.push_back(it.Current());

    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    if (unified.size() == 1) {
        region = unified.front();
        return true;
    }
    if (unified.empty()) {
        for (const TopoDS_Face& face : faces) builder.Add(compound, face);
    } else {
        for (const TopoDS_Shape& face : unified) builder.Add(compound, face);
    }
    region = compound;
    return true;
}

std::vector<std::pair<TopoDS_Edge, std::string>> matchSegmentNames(const TopoDS_Shape& region,
                                                                   const std::vector<MKSegmentName>& segmentNames,
                                                                   const gp_Trsf& move) {
    std::vector<MKSegmentName> moved = segmentNames;
    for (MKSegmentName& record : moved) record.midpoint.Transform(move);
    std::stable_sort(moved.begin(), moved.end(),
                     [](const auto& a, const auto& b) { return a.midpoint.X() < b.midpoint.X(); });

    std::vector<std::pair<TopoDS_Edge, std::string>> matches;
    for (TopExp_Explorer it(region, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        const gp_Pnt m = edgeMidpoint(edge);
        auto first = std::lower_bound(moved.begin(), moved.end(), m.X() - 1e-6,
                                      [](const MKSegmentName& r, double x) { return r.midpoint.X() < x; });
        const MKSegmentName* best = nullptr;
        double bestDistance = 0;
        for (auto r = first; r != moved.end() && r->midpoint.X() <= m.X() + 1e-6; ++r) {
            const double d = r->midpoint.Distance(m);
            if (!best || d < bestDistance) {
                best = &*r;
                bestDistance = d;
            }
        }
        if (best && bestDistance < 1e-6) matches.emplace_back(edge, best->name);
    }
    return matches;
}

}  // namespace morvo
