#include "kernel/guarded/FaceLoops.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <limits>

namespace morvo {
namespace {

struct Point2 {
    double u = 0, v = 0;
};

Point2 to2D(const MKPlaneFrame& frame, const gp_Pnt& p) {
    const double dx = p.X() - frame.origin.x, dy = p.Y() - frame.origin.y, dz = p.Z() - frame.origin.z;
    return {dx * frame.u.x + dy * frame.u.y + dz * frame.u.z, dx * frame.v.x + dy * frame.v.y + dz * frame.v.z};
}

MKProfileSeg lineRecord(Point2 s, Point2 e) { return profileLine(s.u, s.v, e.u, e.v); }

MKProfileSeg arcRecord(Point2 s, Point2 e, Point2 c, bool ccw) { return profileArc(s.u, s.v, e.u, e.v, c.u, c.v, ccw); }

double cross(Point2 o, Point2 a, Point2 b) { return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u); }

struct Walk {
    MKLoop records;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void widen(double u) {
        low = std::min(low, u);
        high = std::max(high, u);
    }
    void add(const MKProfileSeg& record) {
        records.push_back(record);
        widen(record.x1);
        widen(record.x2);
    }
};

void addEdge(Walk& walk, const TopoDS_Edge& edge, const MKPlaneFrame& frame) {
    BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
    const gp_Pnt start3 = curve.Value(reversed ? last : first);
    const gp_Pnt end3 = curve.Value(reversed ? first : last);
    const Point2 s = to2D(frame, start3), e = to2D(frame, end3);

    switch (curve.GetType()) {
    case GeomAbs_Line:
        walk.add(lineRecord(s, e));
        return;
    case GeomAbs_Circle: {
        const gp_Circ circle = curve.Circle();
        const Point2 c = to2D(frame, circle.Location());
        const double r = circle.Radius();
        const Point2 m = to2D(frame, curve.Value((first + last) / 2));
        if (start3.Distance(end3) < 1e-7) {
            // A whole circle: its turning comes from the axis, the mid point lies
            // opposite the start and says nothing.
            const gp_Dir axis = circle.Axis().Direction();
            const double facing = axis.X() * frame.normal.x + axis.Y() * frame.normal.y + axis.Z() * frame.normal.z;
            const bool ccw = (facing > 0) != reversed;
            const Point2 p0 = to2D(frame, curve.Value(first));
            walk.add(arcRecord(m, p0, c, ccw));
            walk.add(arcRecord(p0, m, c, ccw));
        } else {
            walk.add(arcRecord(s, e, c, cross(c, s, m) > 0));
        }
        walk.widen(c.u - r);
        walk.widen(c.u + r);
        return;
    }
    default: {
        GCPnts_TangentialDeflection samples(curve, 0.1, 0.02, 2, 1e-9, 1e-7);
        const int n = samples.NbPoints();
        std::vector<Point2> points;
        for (int i = 1; i <= n; ++i) points.push_back(to2D(frame, samples.Value(i)));
        if (reversed) std::reverse(points.begin(), points.end());
        for (std::size_t i = 1; i < points.size(); ++i) walk.add(lineRecord(points[i - 1], points[i]));
        return;
    }
    }
}

}  // namespace

std::vector<MKLoop> faceLoops(const TopoDS_Shape& face, const MKPlaneFrame& frame) {
    std::vector<std::pair<double, MKLoop>> keyed;
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
        Walk walk;
        const TopoDS_Wire& wire = TopoDS::Wire(wires.Current());
        BRepTools_WireExplorer edges = face.ShapeType() == TopAbs_FACE
                                           ? BRepTools_WireExplorer(wire, TopoDS::Face(face))
                                           : BRepTools_WireExplorer(wire);
        for (; edges.More(); edges.Next()) addEdge(walk, edges.Current(), frame);
        if (walk.records.size() < 2) continue;
        keyed.emplace_back(walk.high - walk.low, std::move(walk.records));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<MKLoop> loops;
    for (auto& entry : keyed) loops.push_back(std::move(entry.second));
    return loops;
}

MKLoop reverseLoop(const MKLoop& loop) {
    MKLoop reversed(loop.rbegin(), loop.rend());
    for (MKProfileSeg& s : reversed) {
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
        if (s.kind == MKProfileSeg::arc) {
            s.counterClockwise = s.counterClockwise ? 0 : 1;
        } else if (s.kind == MKProfileSeg::bezier) {
            std::swap(s.cx, s.c2x);
            std::swap(s.cy, s.c2y);
        }
    }
    return reversed;
}

MKExtentU loopEndExtentU(const MKLoop& loop) {
    MKExtentU extent{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const MKProfileSeg& s : loop) {
        extent.low = std::min({extent.low, s.x1, s.x2});
        extent.high = std::max({extent.high, s.x1, s.x2});
    }
    return extent;
}

}  // namespace morvo
