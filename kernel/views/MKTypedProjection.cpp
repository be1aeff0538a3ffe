// Hidden-line projection into typed records: exact lines, circles and ellipses
// where the projection has them, polylines otherwise, each piece tied to the
// edge of the source shape it came from.

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Curve.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Elips2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <vector>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/views/ViewFrame.h"

namespace morvo {

MKProjectedEdge MKTypedProjection::edgeAt(std::int64_t index) const {
    if (index < 0 || index >= count()) return MKProjectedEdge{};
    return recordAt<MKProjectedEdge>(edges, static_cast<std::size_t>(index));
}

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double intoTurn(double angle) {
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

struct Bounds {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    void add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    void add(const gp_Pnt2d& p) { add(p.X(), p.Y()); }
};

// Picks the start angle and sweep of a piece from the angles of its start,
// end and middle points: the arc runs through the middle point.
void chooseArc(double start, double end, double middle, double& a0, double& a1) {
    const double m = intoTurn(middle - start);
    const double s = intoTurn(end - start);
    if (m > s) {
        a0 = end;
        a1 = end + intoTurn(start - end);
    } else {
        a0 = start;
        a1 = start + s;
    }
}

class Projector {
public:
    Projector(const ViewFrame& view, double deflection) : view_(view), deflection_(deflection) {}

    void emit(const HLRBRep_Curve& curve, double a, double b, MKProjectedEdge record) {
        if (b - a < 1e-9) return;
        gp_Pnt2d p1, p2;
        curve.D0(a, p1);
        curve.D0(b, p2);
        record.x1 = p1.X(), record.y1 = p1.Y();
        record.x2 = p2.X(), record.y2 = p2.Y();
        record.depth = view_.depth(curve.Value3D(curve.Parameter3d((a + b) / 2)));
        const double span = curve.LastParameter() - curve.FirstParameter();
        const bool full = b - a > span - 1e-6 && std::abs(span - kTwoPi) <= 1e-6;
        gp_Pnt2d pm;
        curve.D0((a + b) / 2, pm);

        switch (curve.GetType()) {
        case GeomAbs_Line:
            record.kind = MKProjectedEdge::line;
            bounds.add(p1), bounds.add(p2);
            break;
        case GeomAbs_Circle: {
            const gp_Circ2d circle = curve.Circle();
            record.kind = MKProjectedEdge::circle;
            record.cx = circle.Location().X(), record.cy = circle.Location().Y();
            record.r = circle.Radius();
            if (full) {
                record.full = 1, record.a0 = 0, record.a1 = kTwoPi;
            } else {
                const auto angle = [&](const gp_Pnt2d& p) { return std::atan2(p.Y() - record.cy, p.X() - record.cx); };
                chooseArc(angle(p1), angle(p2), angle(pm), record.a0, record.a1);
            }
            bounds.add(p1), bounds.add(p2);
            const double quarter = std::numbers::pi / 2;
            for (double k = std::floor(record.a0 / quarter); k * quarter <= record.a1; ++k) {
                const double t = k * quarter;
                if (t >= record.a0) bounds.add(record.cx + record.r * std::cos(t), record.cy + record.r * std::sin(t));
            }
            break;
        }
        case GeomAbs_Ellipse: {
            const gp_Elips2d ellipse = curve.Ellipse();
            const gp_Ax22d axes = ellipse.Axis();
            const double major = ellipse.MajorRadius(), minor = ellipse.MinorRadius();
            record.kind = MKProjectedEdge::ellipse;
            record.cx = ellipse.Location().X(), record.cy = ellipse.Location().Y();
            record.r = major, record.minor = minor;
            record.majorX = axes.XDirection().X(), record.majorY = axes.XDirection().Y();
            if (full) {
                record.full = 1, record.a0 = 0, record.a1 = kTwoPi;
            } else {
                const auto parameter = [&](const gp_Pnt2d& p) {
                    return ElCLib::EllipseParameter(axes, major, minor, p);
                };
                chooseArc(parameter(p1), parameter(p2), parameter(pm), record.a0, record.a1);
            }
            for (int i = 0; i <= 16; ++i)
                bounds.add(ElCLib::EllipseValue(record.a0 + (record.a1 - record.a0) * i / 16.0, axes, major, minor));
            // Parameters of a left-handed ellipse frame run clockwise in the view;
            // mirrored, they read counter-clockwise like every other angle here.
            const gp_Dir2d& x = axes.XDirection();
            const gp_Dir2d& y = axes.YDirection();
            if (x.X() * y.Y() - x.Y() * y.X() < 0 && !record.full) {
                const double formerA1 = record.a1;
                const double a0 = -record.a1, a1 = -record.a0;
                record.a0 = a0, record.a1 = a1;
                if (formerA1 > 0) {
                    while (record.a0 < 0) record.a0 += kTwoPi, record.a1 += kTwoPi;
                }
            }
            break;
        }
        default: {
            record.kind = MKProjectedEdge::polyline;
            const std::size_t offset = points.size();
            record.polylineOffset = static_cast<std::int32_t>(offset);
            const BRepAdaptor_Curve& edgeCurve = curve.GetCurve();
            GCPnts_TangentialDeflection samples(edgeCurve, curve.Parameter3d(a), curve.Parameter3d(b), 0.2,
                                                std::max(deflection_, 1e-4), 2, 1e-9, 1e-7);
            if (samples.NbPoints() < 2) return;
            for (int i = 1; i <= samples.NbPoints(); ++i) {
                gp_Pnt2d p;
                curve.D0(curve.Parameter2d(samples.Parameter(i)), p);
                points.push_back({p.X(), p.Y()});
                bounds.add(p);
            }
            record.polylineCount = static_cast<std::int32_t>(points.size() - offset);
            if (isStraight(record, offset)) {
                points.resize(offset);
                record.kind = MKProjectedEdge::line;
                record.polylineOffset = 0, record.polylineCount = 0;
            }
            break;
        }
        }
        records.push_back(record);
    }

    std::vector<MKProjectedEdge> records;
    std::vector<MKPoint2> points;
    Bounds bounds;

private:
    bool isStraight(const MKProjectedEdge& record, std::size_t offset) const {
        const double dx = record.x2 - record.x1, dy = record.y2 - record.y1;
        const double length = std::hypot(dx, dy);
        if (length <= 1e-9) return false;
        for (std::size_t i = offset; i < points.size(); ++i) {
            const double off = std::abs((points[i].u - record.x1) * dy - (points[i].v - record.y1) * dx);
            if (off / length > 1e-6) return false;
        }
        return true;
    }

    const ViewFrame& view_;
    double deflection_;
};

// Half-circle edges, and arcs of different edges on one circle, become one
// full circle record when together they go all the way round.
std::vector<MKProjectedEdge> joinCirclePieces(const std::vector<MKProjectedEdge>& records) {
    std::vector<bool> consumed(records.size(), false);
    std::vector<MKProjectedEdge> joined;
    joined.reserve(records.size());
    const auto isArc = [](const MKProjectedEdge& r) { return r.kind == MKProjectedEdge::circle && r.full == 0; };
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (consumed[i]) continue;
        MKProjectedEdge record = records[i];
        if (isArc(record)) {
            std::vector<std::size_t> gathered;
            double sweep = record.a1 - record.a0;
            for (std::size_t j = i + 1; j < records.size(); ++j) {
                const MKProjectedEdge& other = records[j];
                if (consumed[j] || !isArc(other) || other.hidden != record.hidden ||
                    other.edgeClass != record.edgeClass || std::abs(other.cx - record.cx) > 1e-6 ||
                    std::abs(other.cy - record.cy) > 1e-6 || std::abs(other.r - record.r) > 1e-6)
                    continue;
                gathered.push_back(j);
                sweep += other.a1 - other.a0;
            }
            if (!gathered.empty() && sweep > kTwoPi - 1e-6) {
                for (std::size_t j : gathered) consumed[j] = true;
                record.full = 1, record.a0 = 0, record.a1 = kTwoPi;
                record.x1 = record.x2 = record.cx + record.r;
                record.y1 = record.y2 = record.cy;
            }
        }
        joined.push_back(record);
    }
    return joined;
}

// The smallest |cos| between the view normal and the normals of the faces
// that meet at the edge, at the edge's middle.
double facingOf(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& faces, const gp_Dir& normal) {
    double facing = 1;
    if (!faces.Contains(edge)) return facing;
    const TopTools_ListOfShape& adjacent = faces.FindFromKey(edge);
    if (adjacent.IsEmpty()) return facing;
    BRepAdaptor_Curve curve(edge);
    const gp_Pnt middle = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
    for (const TopoDS_Shape& shape : adjacent) {
        const std::optional<gp_Vec> n = faceNormalNear(TopoDS::Face(shape), middle);
        if (n) facing = std::min(facing, std::abs(n->Normalized().Dot(gp_Vec(normal))));
    }
    return facing;
}

}  // namespace

MKTypedProjectionRef MKKernel::typedProjectionOf(const MKShapeRef& shape, const MKPlane& plane, double deflection) {
    if (!shape) return nullptr;
    kernelInit();
    try {
        const TopoDS_Shape& source = shape->impl().shape;
        BRepBuilderAPI_Copy copier(source, Standard_True, Standard_False);
        if (!copier.IsDone()) return nullptr;
        const TopoDS_Shape copy = copier.Shape();

        TopTools_IndexedMapOfShape sourceEdges;
        TopExp::MapShapes(source, TopAbs_EDGE, sourceEdges);
        TopTools_DataMapOfShapeInteger sourceIdOfCopy;
        for (int id = 1; id <= sourceEdges.Extent(); ++id)
            sourceIdOfCopy.Bind(copier.ModifiedShape(sourceEdges(id)), id);

        const ViewFrame view(plane);
        Handle(HLRTopoBRep_OutLiner) outliner = new HLRTopoBRep_OutLiner(copy);
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Load(outliner, 0);
        algo->Projector(HLRAlgo_Projector(view.axes));
        algo->Update();
        algo->Hide();
        Handle(HLRBRep_Data) data = algo->DataStructure();
        if (data.IsNull()) return nullptr;

        TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
        TopExp::MapShapesAndAncestors(copy, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);

        Projector projector(view, deflection);
        HLRBRep_Array1OfEData& edgeData = data->EDataArray();
        TopTools_IndexedMapOfShape& edgeShapes = data->EdgeMap();
        const HLRTopoBRep_Data& history = outliner->DataStructure();
        for (int e = 1; e <= data->NbEdges(); ++e) {
            HLRBRep_EdgeData& edge = edgeData(e);
            if (edge.Vertical()) continue;

            // Edges the outliner split or made stand in for an older edge; follow
            // that history a few steps back to the copied edge.
            int sourceId = 0;
            TopoDS_Shape current = edgeShapes(e);
            for (int step = 0;; ++step) {
                if (sourceIdOfCopy.IsBound(current)) {
                    sourceId = sourceIdOfCopy(current);
                    break;
                }
                if (step == 3) break;
                const TopoDS_Shape older = history.NewSOldS(current);
                if (older.IsNull() || older.IsSame(current)) break;
                current = older;
            }

            MKProjectedEdge record{};
            record.sourceEdgeId = sourceId;
            record.facing = sourceId > 0 ? facingOf(TopoDS::Edge(current), facesOfEdge, view.axes.Direction()) : 1;
            record.edgeClass = sourceId == 0                        ? MKProjectedEdge::outline
                               : (edge.Rg1Line() || edge.RgNLine()) ? MKProjectedEdge::smooth
                                                                    : MKProjectedEdge::sharp;

            const HLRBRep_Curve& curve = edge.Geometry();
            HLRAlgo_EdgeStatus& status = edge.Status();
            for (int i = 1; i <= status.NbVisiblePart(); ++i) {
                double a = 0, b = 0;
                Standard_ShortReal ta = 0, tb = 0;
                status.VisiblePart(i, a, ta, b, tb);
                record.hidden = 0;
                projector.emit(curve, a, b, record);
            }
            HLRAlgo_EdgeIterator hiddenParts;
            for (hiddenParts.InitHidden(status); hiddenParts.MoreHidden(); hiddenParts.NextHidden()) {
                double a = 0, b = 0;
                Standard_ShortReal ta = 0, tb = 0;
                hiddenParts.Hidden(a, ta, b, tb);
                record.hidden = 1;
                projector.emit(curve, a, b, record);
            }
        }
        if (projector.records.empty()) return nullptr;

        auto result = std::make_shared<MKTypedProjection>();
        const std::vector<MKProjectedEdge> records = joinCirclePieces(projector.records);
        result->edges = packRecords(records);
        result->points = packRecords(projector.points);
        result->minX = projector.bounds.minX, result->minY = projector.bounds.minY;
        result->maxX = projector.bounds.maxX, result->maxY = projector.bounds.maxY;

        // Names as the shape itself gives them, so ranks among edges sharing a
        // name count the edges this view does not show too.
        const std::vector<std::string> names = shape->edgeNamesById();
        std::set<std::int64_t> shown;
        for (const MKProjectedEdge& r : records)
            if (r.sourceEdgeId > 0) shown.insert(r.sourceEdgeId);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto id = static_cast<std::int64_t>(i + 1);
            if (!names[i].empty() && (shown.empty() || shown.count(id))) result->edgeNames.emplace(id, names[i]);
        }
        return result;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

}  // namespace morvo
