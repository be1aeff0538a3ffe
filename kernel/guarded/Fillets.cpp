// Fillets and chamfers: all edges at once, then edge by edge, each build
// under the crash guard so that a fault costs one attempt.

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/guarded/GuardedBuild.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>

namespace morvo {
namespace {

using Edges = std::vector<TopoDS_Edge>;

// Every non-degenerate edge between two different faces, in map order.
Edges filletableEdges(const TopoDS_Shape& shape) {
    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, ancestors);
    Edges edges;
    for (int i = 1; i <= ancestors.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(ancestors.FindKey(i));
        const TopTools_ListOfShape& faces = ancestors(i);
        if (BRep_Tool::Degenerated(edge) || faces.Extent() != 2) continue;
        if (faces.First().IsSame(faces.Last())) continue;  // a seam
        edges.push_back(edge);
    }
    return edges;
}

// The edges the names designate, in order; a name without an edge counts as
// lost.
Edges edgesNamed(const std::vector<std::string>& names, const MKShape& body, std::int64_t& lost) {
    Edges edges;
    const TopTools_IndexedMapOfShape& map = body.impl().edgeMap();
    for (const std::string& name : names) {
        const std::int64_t id = body.edgeIdForName(name);
        if (id <= 0) {
            ++lost;
            continue;
        }
        edges.push_back(TopoDS::Edge(map(static_cast<int>(id))));
    }
    return edges;
}

// The named edges of a fillet or chamfer; lostReferences counts the names
// without an edge. None, with the code's refusal, when no name is found.
std::optional<Edges> selectedEdges(const std::vector<std::string>& names, const MKShapeRef& body, int code,
                                   std::int64_t* lostReferences, KernelError* error) {
    std::int64_t lost = static_cast<std::int64_t>(names.size());
    Edges edges;
    if (body) {
        lost = 0;
        edges = edgesNamed(names, *body, lost);
    }
    if (lostReferences) *lostReferences = lost;
    if (edges.empty()) {
        setError(error, code, "No selected edges still exist on this shape");
        return std::nullopt;
    }
    return edges;
}

Edges plus(Edges edges, const TopoDS_Edge& edge) {
    edges.push_back(edge);
    return edges;
}

// ------------------------------------------------------------------ fillets

struct FilletRequest {
    double radius = 0;
    double radiusEnd = 0;
    bool variable() const { return std::abs(radiusEnd - radius) > 1e-9 && radiusEnd > 0; }
};

struct FilletAttempt {
    std::unique_ptr<BRepFilletAPI_MakeFillet> maker;  // null after a caught fault
    bool done() const { return maker && maker->IsDone(); }
};

FilletAttempt attemptFillet(const TopoDS_Shape& shape, const Edges& edges, const FilletRequest& request) {
    return {guardedFilletBuild(shape, addFilletEdges(edges, request.variable(), request.radius, request.radiusEnd))};
}

// Where a rejected edge ended up in the fillet's result, as a result edge id.
std::optional<std::int64_t> resultEdgeId(const TopoDS_Edge& rejected, BRepFilletAPI_MakeFillet& maker,
                                         const TopTools_IndexedMapOfShape& resultEdges) {
    if (const int same = resultEdges.FindIndex(rejected)) return same;
    for (const TopoDS_Shape& modified : maker.Modified(rejected))
        if (const int index = resultEdges.FindIndex(modified)) return index;

    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(rejected, first, last);
    if (curve.IsNull()) return std::nullopt;
    std::optional<std::int64_t> match;
    for (int i = 1; i <= resultEdges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(resultEdges(i));
        if (BRep_Tool::Degenerated(edge)) continue;
        GeomAPI_ProjectPointOnCurve projection(edgeMidpoint(edge), curve);
        if (projection.NbPoints() == 0 || projection.LowerDistance() > 1e-7) continue;
        if (match) return std::nullopt;  // ambiguous
        match = i;
    }
    return match;
}

const std::string kFilletOnEveryEdge = "Fillet failed on every edge — try a smaller radius";

MKShapeRef filletEngine(const MKShape& body, const Edges& edges, const FilletRequest& request, std::string_view tag,
                        std::int64_t* skippedEdges, std::vector<std::int64_t>* rejectedEdgeIds, KernelError* error) {
    if (edges.empty()) {
        setError(error, 20, "No filletable edges");
        return nullptr;
    }
    const TopoDS_Shape& shape = body.impl().shape;
    FilletAttempt all = attemptFillet(shape, edges, request);
    if (all.done()) return nameFilletFaces(*all.maker, body, edges, tag);

    Edges accepted;
    Edges rejected;
    for (const TopoDS_Edge& edge : edges) {
        bool works = false;
        try {
            works = attemptFillet(shape, plus(accepted, edge), request).done();
        } catch (const Standard_Failure&) {}
        (works ? accepted : rejected).push_back(edge);
    }
    if (accepted.empty()) {
        setError(error, 20, kFilletOnEveryEdge);
        return nullptr;
    }

    FilletAttempt final = attemptFillet(shape, accepted, request);
    if (!final.maker) {
        setError(error, 20, crashSentence("Fillet"));
        return nullptr;
    }
    if (!final.maker->IsDone()) {
        setError(error, 20, "Fillet failed — try a smaller radius");
        return nullptr;
    }
    if (skippedEdges) *skippedEdges = static_cast<std::int64_t>(rejected.size());
    std::shared_ptr<MKShape> result = nameFilletFaces(*final.maker, body, accepted, tag);
    if (rejectedEdgeIds) {
        const TopTools_IndexedMapOfShape& resultEdges = result->impl().edgeMap();
        for (const TopoDS_Edge& edge : rejected)
            if (const auto id = resultEdgeId(edge, *final.maker, resultEdges)) rejectedEdgeIds->push_back(*id);
    }
    return result;
}

// ----------------------------------------------------------------- chamfers

struct ChamferAttempt {
    std::unique_ptr<BRepFilletAPI_MakeChamfer> maker;  // null after a caught fault
    bool done() const { return maker && maker->IsDone(); }
};

ChamferAttempt attemptChamfer(const TopoDS_Shape& shape, const Edges& edges, double distance) {
    auto maker = std::make_unique<BRepFilletAPI_MakeChamfer>(shape);
    if (!runGuarded(addChamferEdges(edges, distance), *maker)) {
        abandonMaker(maker);
        return {};
    }
    return {std::move(maker)};
}

// Carried names, tag|c|<edge label> on each bevel face when `labelBevels`,
// then the leftovers.
MKShapeRef nameChamferFaces(BRepFilletAPI_MakeChamfer& maker, const MKShape& body, const Edges& edges,
                            std::string_view tag, bool labelBevels) {
    return nameFilletFaces(maker, body, labelBevels ? edges : Edges{}, tag, "c");
}

// ------------------------------------------------------------ largest radius

bool filletRadiusWorks(const TopoDS_Shape& shape, const Edges& edges, double radius) {
    try {
        auto maker = guardedFilletBuild(shape, addFilletEdgesConstant(edges, radius));
        return maker && maker->IsDone() && BRepCheck_Analyzer(maker->Shape(), true).IsValid();
    } catch (const Standard_Failure&) {
        return false;
    }
}

}  // namespace

MKShapeRef MKKernel::filletEdgesNamed(const std::vector<std::string>& edgeNames, const MKShapeRef& body, double radius,
                                      double radiusEnd, std::string_view tag, std::int64_t* lostReferences,
                                      std::int64_t* skippedEdges, std::vector<std::int64_t>* rejectedEdgeIds,
                                      KernelError* error) {
    kernelInit();
    if (lostReferences) *lostReferences = 0;
    if (skippedEdges) *skippedEdges = 0;
    if (rejectedEdgeIds) rejectedEdgeIds->clear();
    try {
        const std::optional<Edges> edges = selectedEdges(edgeNames, body, 26, lostReferences, error);
        if (!edges) return nullptr;
        return filletEngine(*body, *edges, {radius, radiusEnd}, tag, skippedEdges, rejectedEdgeIds, error);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 21, "Fillet failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::filletAllEdgesOf(const MKShapeRef& body, double radius, std::string_view tag,
                                      std::int64_t* skippedEdges, std::vector<std::int64_t>* rejectedEdgeIds,
                                      KernelError* error) {
    kernelInit();
    if (skippedEdges) *skippedEdges = 0;
    if (rejectedEdgeIds) rejectedEdgeIds->clear();
    if (!body) {
        setError(error, 20, "No filletable edges");
        return nullptr;
    }
    try {
        return filletEngine(*body, filletableEdges(body->impl().shape), {radius, 0}, tag, skippedEdges, rejectedEdgeIds,
                            error);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 21, "Fillet failed: ", failure);
        return nullptr;
    }
}

double MKKernel::largestWorkingFilletRadiusFor(const std::vector<std::string>& edgeNames, const MKShapeRef& body,
                                               double limit) {
    kernelInit();
    if (!(limit > 0) || !body) return 0;
    try {
        const TopoDS_Shape& shape = body->impl().shape;
        std::int64_t lost = 0;
        const Edges edges = edgeNames.empty() ? filletableEdges(shape) : edgesNamed(edgeNames, *body, lost);
        if (edges.empty()) return 0;
        if (filletRadiusWorks(shape, edges, limit)) return limit;
        double low = 0, high = limit;
        for (int test = 0; test < 10; ++test) {
            const double mid = (low + high) / 2;
            if (mid < 1e-4) break;
            (filletRadiusWorks(shape, edges, mid) ? low : high) = mid;
        }
        return std::floor(low * 100) / 100;
    } catch (const Standard_Failure&) {
        return 0;
    }
}

MKShapeRef MKKernel::chamferEdgesNamed(const std::vector<std::string>& edgeNames, const MKShapeRef& body,
                                       double distance, std::string_view tag, std::int64_t* lostReferences,
                                       std::int64_t* skippedEdges, KernelError* error) {
    kernelInit();
    if (lostReferences) *lostReferences = 0;
    if (skippedEdges) *skippedEdges = 0;
    try {
        const std::optional<Edges> selected = selectedEdges(edgeNames, body, 60, lostReferences, error);
        if (!selected) return nullptr;
        const Edges& edges = *selected;
        const TopoDS_Shape& shape = body->impl().shape;
        ChamferAttempt all = attemptChamfer(shape, edges, distance);
        if (all.done()) return nameChamferFaces(*all.maker, *body, edges, tag, false);

        Edges accepted;
        std::int64_t skipped = 0;
        for (const TopoDS_Edge& edge : edges) {
            bool works = false;
            try {
                works = attemptChamfer(shape, plus(accepted, edge), distance).done();
            } catch (const Standard_Failure&) {}
            if (works)
                accepted.push_back(edge);
            else
                ++skipped;
        }
        if (accepted.empty()) {
            setError(error, 61, "Chamfer failed on every edge — try a smaller distance");
            return nullptr;
        }
        ChamferAttempt final = attemptChamfer(shape, accepted, distance);
        if (!final.maker) {
            setError(error, 61, crashSentence("Chamfer"));
            return nullptr;
        }
        if (!final.maker->IsDone()) {
            setError(error, 61, "Chamfer failed");
            return nullptr;
        }
        if (skippedEdges) *skippedEdges = skipped;
        return nameChamferFaces(*final.maker, *body, accepted, tag, true);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 62, "Chamfer failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
