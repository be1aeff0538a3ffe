// The read-only questions asked of one shape: topology by id, face and edge
// geometry, and point containment.

#include <algorithm>
#include <cmath>
#include <set>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IMeshTools_Parameters.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"

namespace morvo {

namespace {

// The face or edge with a 1-based id, or a null shape.
TopoDS_Shape byId(const TopTools_IndexedMapOfShape& map, std::int64_t id) {
    if (id < 1 || id > map.Extent()) return TopoDS_Shape();
    return map(static_cast<int>(id));
}

void write3(double* x, double* y, double* z, const gp_XYZ& p) {
    if (x) *x = p.X();
    if (y) *y = p.Y();
    if (z) *z = p.Z();
}

void write3(double* out, const gp_XYZ& p) {
    out[0] = p.X();
    out[1] = p.Y();
    out[2] = p.Z();
}

// Unit first derivative of the edge's curve at the vertex; none when degenerate.
std::optional<gp_Vec> tangentAtVertex(const TopoDS_Edge& edge, const TopoDS_Vertex& vertex) {
    if (BRep_Tool::Degenerated(edge)) return std::nullopt;
    BRepAdaptor_Curve curve(edge);
    gp_Pnt p;
    gp_Vec d;
    curve.D1(BRep_Tool::Parameter(vertex, edge), p, d);
    const double length = d.Magnitude();
    if (length < 1e-12) return std::nullopt;
    return d / length;
}

}  // namespace

std::optional<CylinderFacts> cylinderOfFace(const TopoDS_Face& face) {
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Cylinder) return std::nullopt;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1((u0 + u1) / 2, (v0 + v1) / 2, p, du, dv);
    gp_Vec normal = du.Crossed(dv);
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    const gp_Cylinder cylinder = surface.Cylinder();
    const gp_Ax1 axis = cylinder.Axis();
    const gp_Vec along(axis.Direction());
    const gp_Vec fromAxis(axis.Location(), p);
    const gp_Vec radial = fromAxis - along * fromAxis.Dot(along);
    return CylinderFacts{cylinder, std::abs(v1 - v0), normal.Dot(radial) < 0, std::min(v0, v1), std::max(v0, v1)};
}

namespace {

// Centroid of the face's largest triangle; the area centroid when the face
// cannot be meshed (reported by `fromTriangles` false).
gp_Pnt pointOnFace(const TopoDS_Face& face, bool& fromTriangles) {
    TopLoc_Location location;
    Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    try {
        if (triangulation.IsNull()) {
            BRepBuilderAPI_Copy copy(face, Standard_True, Standard_False);
            IMeshTools_Parameters parameters;
            parameters.Deflection = 0.5;
            parameters.Angle = 0.5;
            parameters.Relative = Standard_False;
            parameters.InParallel = Standard_False;
            BRepMesh_IncrementalMesh mesher(copy.Shape(), parameters);
            triangulation = BRep_Tool::Triangulation(TopoDS::Face(copy.Shape()), location);
        }
    } catch (const Standard_Failure&) {
        triangulation.Nullify();
    }
    if (!triangulation.IsNull() && triangulation->NbTriangles() > 0) {
        const gp_Trsf placement = location.Transformation();
        double bestArea = -1;
        gp_Pnt best;
        for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
            int a, b, c;
            triangulation->Triangle(i).Get(a, b, c);
            const gp_Pnt pa = triangulation->Node(a).Transformed(placement);
            const gp_Pnt pb = triangulation->Node(b).Transformed(placement);
            const gp_Pnt pc = triangulation->Node(c).Transformed(placement);
            const double area = gp_Vec(pa, pb).Crossed(gp_Vec(pa, pc)).Magnitude() / 2;
            if (area > bestArea) {
                bestArea = area;
                best = gp_Pnt((pa.XYZ() + pb.XYZ() + pc.XYZ()) / 3);
            }
        }
        fromTriangles = true;
        return best;
    }
    fromTriangles = false;
    return faceCentroid(face);
}

bool inside(const TopoDS_Shape& shape, const gp_Pnt& p) {
    BRepClass3d_SolidClassifier classifier(shape, p, 1e-6);
    return classifier.State() == TopAbs_IN;
}

std::vector<std::int64_t> lumpOfEach(const TopoDS_Shape& shape, TopAbs_ShapeEnum type, int count) {
    std::vector<std::int64_t> lumps(count, 0);
    const TopTools_IndexedMapOfShape map = mapShapes(shape, type);
    std::int64_t lump = 0;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next(), ++lump)
        for (TopExp_Explorer it(solid.Current(), type); it.More(); it.Next())
            if (const int index = map.FindIndex(it.Current())) lumps[index - 1] = lump;
    return lumps;
}

}  // namespace

std::vector<std::int64_t> MKShape::faceIdsOfLumpHoldingFaceId(std::int64_t faceId) const {
    const TopTools_IndexedMapOfShape faces = mapShapes(impl_->shape, TopAbs_FACE);
    const TopoDS_Shape face = byId(faces, faceId);
    if (face.IsNull()) return {};
    for (TopExp_Explorer solid(impl_->shape, TopAbs_SOLID); solid.More(); solid.Next()) {
        const TopTools_IndexedMapOfShape own = mapShapes(solid.Current(), TopAbs_FACE);
        if (!own.Contains(face)) continue;
        std::vector<std::int64_t> ids;
        for (int i = 1; i <= own.Extent(); ++i) ids.push_back(faces.FindIndex(own(i)));
        return ids;
    }
    return {};
}

std::vector<std::int64_t> MKShape::edgeIdsOfFaceId(std::int64_t faceId) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceId);
    if (face.IsNull()) return {};
    const TopTools_IndexedMapOfShape& edges = impl_->edgeMap();
    std::vector<std::int64_t> ids;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        const std::int64_t id = edges.FindIndex(it.Current());
        if (id && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::vector<std::int64_t> MKShape::lumpOfEachFace() const {
    return lumpOfEach(impl_->shape, TopAbs_FACE, mapShapes(impl_->shape, TopAbs_FACE).Extent());
}

std::vector<std::int64_t> MKShape::lumpOfEachEdge() const {
    return lumpOfEach(impl_->shape, TopAbs_EDGE, impl_->edgeMap().Extent());
}

std::vector<std::int64_t> MKShape::tangentChainOfEdgeId(std::int64_t edgeId) const {
    const TopTools_IndexedMapOfShape& edges = impl_->edgeMap();
    if (edgeId < 1 || edgeId > edges.Extent()) return {};
    TopTools_IndexedDataMapOfShapeListOfShape byVertex;
    TopExp::MapShapesAndAncestors(impl_->shape, TopAbs_VERTEX, TopAbs_EDGE, byVertex);

    std::set<std::int64_t> visited = {edgeId};
    std::vector<std::int64_t> stack = {edgeId};
    while (!stack.empty()) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(static_cast<int>(stack.back())));
        stack.pop_back();
        for (TopExp_Explorer v(edge, TopAbs_VERTEX); v.More(); v.Next()) {
            const TopoDS_Vertex& vertex = TopoDS::Vertex(v.Current());
            const std::optional<gp_Vec> t1 = tangentAtVertex(edge, vertex);
            if (!t1) continue;
            const int index = byVertex.FindIndex(vertex);
            if (!index) continue;
            for (const TopoDS_Shape& other : byVertex(index)) {
                const std::int64_t otherId = edges.FindIndex(other);
                if (!otherId || visited.count(otherId)) continue;
                const std::optional<gp_Vec> t2 = tangentAtVertex(TopoDS::Edge(other), vertex);
                if (t2 && std::abs(t1->Dot(*t2)) >= 0.9961946980917455) {
                    visited.insert(otherId);
                    stack.push_back(otherId);
                }
            }
        }
    }
    return {visited.begin(), visited.end()};
}

bool MKShape::cylinderOfFaceNamed(std::string_view name, double* radius, double* length, bool* inside) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceIdForName(name));
    if (face.IsNull()) return false;
    const std::optional<CylinderFacts> facts = cylinderOfFace(TopoDS::Face(face));
    if (!facts) return false;
    if (radius) *radius = facts->cylinder.Radius();
    if (length) *length = facts->length;
    if (inside) *inside = facts->inside;
    return true;
}

bool MKShape::axisOfFaceNamed(std::string_view name, double* point, double* direction) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceIdForName(name));
    if (face.IsNull()) return false;
    const std::optional<CylinderFacts> facts = cylinderOfFace(TopoDS::Face(face));
    if (!facts) return false;
    write3(point, facts->cylinder.Axis().Location().XYZ());
    write3(direction, facts->cylinder.Axis().Direction().XYZ());
    return true;
}

double MKShape::areaOfFaceId(std::int64_t faceId) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceId);
    if (face.IsNull()) return 0;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props, Standard_False, Standard_False);
    return props.Mass();
}

bool MKShape::centerOfFaceId(std::int64_t faceId, double* x, double* y, double* z) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceId);
    if (face.IsNull()) return false;
    write3(x, y, z, faceCentroid(TopoDS::Face(face)).XYZ());
    return true;
}

bool MKShape::boundsOfFaceId(std::int64_t faceId, double* min, double* max) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceId);
    if (face.IsNull()) return false;
    Bnd_Box box;
    BRepBndLib::AddOptimal(face, box, Standard_False, Standard_False);
    if (box.IsVoid()) return false;
    box.Get(min[0], min[1], min[2], max[0], max[1], max[2]);
    return true;
}

bool MKShape::normalOfFaceId(std::int64_t faceId, double* x, double* y, double* z) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceId);
    if (face.IsNull()) return false;
    BRepAdaptor_Surface surface(TopoDS::Face(face));
    if (surface.GetType() != GeomAbs_Plane) return false;
    gp_Dir n = surface.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    write3(x, y, z, n.XYZ());
    return true;
}

std::optional<MKFacePlane> MKShape::planeForFaceNamed(std::string_view name) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceIdForName(name));
    if (face.IsNull()) return std::nullopt;
    BRepAdaptor_Surface surface(TopoDS::Face(face));
    if (surface.GetType() != GeomAbs_Plane) return std::nullopt;
    const gp_Pln plane = surface.Plane();
    gp_Dir n = plane.Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    const gp_Dir u = plane.XAxis().Direction();
    bool fromTriangles = false;
    const gp_Pnt probe = pointOnFace(TopoDS::Face(face), fromTriangles).Translated(gp_Vec(n) * 0.01);
    if (inside(impl_->shape, probe)) n.Reverse();
    const gp_Pnt o = plane.Location();
    return MKFacePlane(MKPlane{o.X(), o.Y(), o.Z(), n.X(), n.Y(), n.Z(), u.X(), u.Y(), u.Z()});
}

bool MKShape::pointOnFaceId(std::int64_t faceId, double* x, double* y, double* z) const {
    const TopoDS_Shape face = byId(mapShapes(impl_->shape, TopAbs_FACE), faceId);
    if (face.IsNull()) return false;
    bool fromTriangles = false;
    write3(x, y, z, pointOnFace(TopoDS::Face(face), fromTriangles).XYZ());
    return fromTriangles;
}

bool MKShape::directionOfEdgeNamed(std::string_view name, double* x, double* y, double* z) const {
    return directionOfEdgeId(edgeIdForName(name), x, y, z);
}

bool MKShape::directionOfEdgeId(std::int64_t edgeId, double* x, double* y, double* z) const {
    const TopoDS_Shape edge = byId(impl_->edgeMap(), edgeId);
    if (edge.IsNull()) return false;
    try {
        BRepAdaptor_Curve curve(TopoDS::Edge(edge));
        if (curve.GetType() != GeomAbs_Line) return false;
        write3(x, y, z, curve.Line().Direction().XYZ());
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

double MKShape::lengthOfEdgeId(std::int64_t edgeId) const {
    const TopoDS_Shape edge = byId(impl_->edgeMap(), edgeId);
    if (edge.IsNull()) return 0;
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props, Standard_False, Standard_False);
    return props.Mass();
}

bool MKShape::circleCentreOfEdgeId(std::int64_t edgeId, double* x, double* y, double* z) const {
    double centre[3], normal[3], radius;
    if (!circleOfEdgeId(edgeId, centre, normal, &radius)) return false;
    *x = centre[0];
    *y = centre[1];
    *z = centre[2];
    return true;
}

bool MKShape::circleOfEdgeId(std::int64_t edgeId, double* centre, double* normal, double* radius) const {
    const TopoDS_Shape edge = byId(impl_->edgeMap(), edgeId);
    if (edge.IsNull()) return false;
    BRepAdaptor_Curve curve(TopoDS::Edge(edge));
    if (curve.GetType() != GeomAbs_Circle) return false;
    const gp_Circ circle = curve.Circle();
    write3(centre, circle.Location().XYZ());
    write3(normal, circle.Axis().Direction().XYZ());
    *radius = circle.Radius();
    return true;
}

bool MKShape::edgeIsStraight(std::int64_t edgeId) const {
    const TopoDS_Shape edge = byId(impl_->edgeMap(), edgeId);
    if (edge.IsNull()) return false;
    return BRepAdaptor_Curve(TopoDS::Edge(edge)).GetType() == GeomAbs_Line;
}

bool MKShape::endsOfEdgeId(std::int64_t edgeId, double* x1, double* y1, double* z1, double* x2, double* y2,
                           double* z2) const {
    const TopoDS_Shape edge = byId(impl_->edgeMap(), edgeId);
    if (edge.IsNull()) return false;
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(edge), first, last, Standard_True);
    if (first.IsNull() || last.IsNull()) return false;
    write3(x1, y1, z1, BRep_Tool::Pnt(first).XYZ());
    write3(x2, y2, z2, BRep_Tool::Pnt(last).XYZ());
    return true;
}

bool MKShape::centerOfEdgeId(std::int64_t edgeId, double* x, double* y, double* z) const {
    const TopoDS_Shape edge = byId(impl_->edgeMap(), edgeId);
    if (edge.IsNull()) return false;
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props, Standard_False, Standard_False);
    write3(x, y, z, props.CentreOfMass().XYZ());
    return true;
}

bool MKShape::edgeIsClosed(std::int64_t edgeId) const {
    const TopoDS_Shape shape = byId(impl_->edgeMap(), edgeId);
    if (shape.IsNull()) return false;
    const TopoDS_Edge& edge = TopoDS::Edge(shape);
    if (BRep_Tool::IsClosed(edge) || edge.Closed()) return true;
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last);
    if (first.IsNull() || last.IsNull()) return false;
    return BRep_Tool::Pnt(first).Distance(BRep_Tool::Pnt(last)) <= 1e-7;
}

double MKShape::circleDiameterOfEdgeId(std::int64_t edgeId) const {
    try {
        double centre[3], normal[3], radius;
        return circleOfEdgeId(edgeId, centre, normal, &radius) ? 2 * radius : 0;
    } catch (const Standard_Failure&) {
        return 0;
    }
}

bool MKShape::containsPointX(double x, double y, double z) const { return inside(impl_->shape, gp_Pnt(x, y, z)); }

// ---- whole-shape distances

namespace {

double distance(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepExtrema_DistShapeShape extrema(a, b);
    return extrema.IsDone() ? extrema.Value() : -1;
}

}  // namespace

double MKKernel::distanceToFirstHitIn(const MKShapeRef& shape, double originX, double originY, double originZ,
                                      double directionX, double directionY, double directionZ, double minimum) {
    return distancesToFirstHitIn(shape, {MKVec3{originX, originY, originZ}},
                                 MKVec3{directionX, directionY, directionZ}, minimum)
        .front();
}

std::vector<double> MKKernel::distancesToFirstHitIn(const MKShapeRef& shape, const std::vector<MKVec3>& origins,
                                                    MKVec3 directionOf, double minimum) {
    kernelInit();
    std::vector<double> distances(origins.size(), -1);
    const gp_Vec direction(directionOf.x, directionOf.y, directionOf.z);
    if (direction.Magnitude() < 1e-7 || origins.empty()) return distances;
    try {
        Bnd_Box box;
        BRepBndLib::Add(shapeOf(shape), box, Standard_True);
        if (box.IsVoid()) return distances;
        const double diagonal = std::sqrt(box.SquareExtent());
        IntCurvesFace_ShapeIntersector intersector;
        intersector.Load(shapeOf(shape), 1e-7);
        for (std::size_t k = 0; k < origins.size(); ++k) {
            const MKVec3& o = origins[k];
            try {
                intersector.Perform(gp_Lin(gp_Pnt(o.x, o.y, o.z), gp_Dir(direction)), -1e-7, 2 * diagonal + 10);
                if (!intersector.IsDone()) continue;
                double best = -1;
                for (int i = 1; i <= intersector.NbPnt(); ++i) {
                    const double w = intersector.WParameter(i);
                    if (w > minimum && (best < 0 || w < best)) best = w;
                }
                distances[k] = best;
            } catch (const Standard_Failure&) {
                distances[k] = -1;
            }
        }
        return distances;
    } catch (const Standard_Failure&) {
        return std::vector<double>(origins.size(), -1);
    }
}

double MKKernel::boundingDiagonalOf(const MKShapeRef& shape) {
    kernelInit();
    try {
        Bnd_Box box;
        BRepBndLib::Add(shapeOf(shape), box, Standard_True);
        return box.IsVoid() ? 0 : std::sqrt(box.SquareExtent());
    } catch (const Standard_Failure&) {
        return 0;
    }
}

double MKKernel::minimumDistanceIn(const MKShapeRef& shape, std::int64_t faceA, std::int64_t edgeA, std::int64_t faceB,
                                   std::int64_t edgeB) {
    kernelInit();
    if (!shape) return -1;
    try {
        const TopTools_IndexedMapOfShape faces = mapShapes(shapeOf(shape), TopAbs_FACE);
        const TopTools_IndexedMapOfShape& edges = shape->impl().edgeMap();
        auto element = [&](std::int64_t face, std::int64_t edge) {
            const TopoDS_Shape f = byId(faces, face);
            return f.IsNull() ? byId(edges, edge) : f;
        };
        const TopoDS_Shape a = element(faceA, edgeA), b = element(faceB, edgeB);
        if (a.IsNull() || b.IsNull()) return -1;
        return distance(a, b);
    } catch (const Standard_Failure&) {
        return -1;
    }
}

double MKKernel::distanceBetween(const MKShapeRef& a, const MKShapeRef& b) {
    kernelInit();
    try {
        if (isEmptyShape(shapeOf(a)) || isEmptyShape(shapeOf(b))) return -1;
        return distance(shapeOf(a), shapeOf(b));
    } catch (const Standard_Failure&) {
        return -1;
    }
}

}  // namespace morvo
