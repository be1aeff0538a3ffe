// The plain polyline hidden-line view, and the circles of a shape that face
// the viewer.

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/views/ViewFrame.h"

namespace morvo {
namespace {

struct PolylineBounds {
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
};

// Every edge of a 2D result compound becomes one polyline of its (x, y).
void addPolylines(const TopoDS_Shape& compound, double deflection, std::vector<MKBytes>& into, PolylineBounds& bounds) {
    if (compound.IsNull()) return;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(compound, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve curve(edge);
        GCPnts_TangentialDeflection samples(curve, 0.2, deflection, 2, 1e-9, 1e-7);
        if (samples.NbPoints() < 2) continue;
        std::vector<MKPoint2> points;
        for (int k = 1; k <= samples.NbPoints(); ++k) {
            const gp_Pnt p = samples.Value(k);
            points.push_back({p.X(), p.Y()});
            bounds.minX = std::min(bounds.minX, p.X()), bounds.maxX = std::max(bounds.maxX, p.X());
            bounds.minY = std::min(bounds.minY, p.Y()), bounds.maxY = std::max(bounds.maxY, p.Y());
        }
        into.push_back(packRecords(points));
    }
}

}  // namespace

MKProjectionRef MKKernel::projectShape(const MKShapeRef& shape, const MKPlane& plane, double deflection) {
    if (!shape) return nullptr;
    kernelInit();
    try {
        TopoDS_Shape projected = shape->impl().shape;
        BRepBuilderAPI_Copy copier(projected, Standard_True, Standard_False);
        if (copier.IsDone()) projected = copier.Shape();

        const ViewFrame view(plane);
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Add(projected, 0);
        algo->Projector(HLRAlgo_Projector(view.axes));
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape result(algo);

        auto projection = std::make_shared<MKProjection>();
        PolylineBounds bounds;
        addPolylines(result.VCompound(), deflection, projection->visible, bounds);
        addPolylines(result.Rg1LineVCompound(), deflection, projection->visible, bounds);
        addPolylines(result.OutLineVCompound(), deflection, projection->visible, bounds);
        addPolylines(result.HCompound(), deflection, projection->hidden, bounds);
        addPolylines(result.OutLineHCompound(), deflection, projection->hidden, bounds);
        if (projection->visible.empty() && projection->hidden.empty()) return nullptr;

        // Sampled curves can fall short of the true extent; the shape's own box
        // in the view frame is exact, and taken when it agrees with the samples.
        projection->minX = bounds.minX, projection->minY = bounds.minY;
        projection->maxX = bounds.maxX, projection->maxY = bounds.maxY;
        gp_Trsf toView;
        toView.SetTransformation(gp_Ax3(view.axes));
        BRepBuilderAPI_Transform transform(projected, toView, Standard_True);
        if (transform.IsDone()) {
            Bnd_Box box;
            BRepBndLib::AddOptimal(transform.Shape(), box, Standard_False, Standard_False);
            if (!box.IsVoid()) {
                double x0, y0, z0, x1, y1, z1;
                box.Get(x0, y0, z0, x1, y1, z1);
                const double near = 4 * deflection;
                if (std::abs(x0 - bounds.minX) < near && std::abs(y0 - bounds.minY) < near &&
                    std::abs(x1 - bounds.maxX) < near && std::abs(y1 - bounds.maxY) < near) {
                    projection->minX = x0, projection->minY = y0;
                    projection->maxX = x1, projection->maxY = y1;
                }
            }
        }
        return projection;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

std::vector<MKCircularEdge> MKKernel::circularEdgesOf(const MKShapeRef& shape, const MKPlane& plane) {
    if (!shape) return {};
    struct Group {
        MKCircularEdge entry;
        gp_Pnt centre;
        double sweep = 0;
    };
    std::vector<Group> groups;
    kernelInit();
    try {
        const TopoDS_Shape& source = shape->impl().shape;
        const ViewFrame view(plane);
        const gp_Dir& normal = view.axes.Direction();
        TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
        TopExp::MapShapesAndAncestors(source, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
        TopTools_MapOfShape seen;
        for (TopExp_Explorer explorer(source, TopAbs_EDGE); explorer.More(); explorer.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
            if (!seen.Add(edge)) continue;
            BRepAdaptor_Curve curve(edge);
            if (curve.GetType() != GeomAbs_Circle) continue;
            const gp_Circ circle = curve.Circle();
            const double tilt = circle.Axis().Direction().Angle(normal);
            if (tilt > 0.001 && tilt < std::numbers::pi - 0.001) continue;
            const gp_Pnt centre = circle.Location();
            const double radius = circle.Radius();
            const double sweep = curve.LastParameter() - curve.FirstParameter();
            const gp_Pnt start = curve.Value(curve.FirstParameter());

            // The first curved face decides: its normal turns towards the centre
            // on the wall of a hole and away from it on a boss.
            int hole = -1;
            if (facesOfEdge.Contains(edge)) {
                for (const TopoDS_Shape& faceShape : facesOfEdge.FindFromKey(edge)) {
                    const TopoDS_Face& face = TopoDS::Face(faceShape);
                    if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane) continue;
                    const std::optional<gp_Vec> n = faceNormalNear(face, start);
                    if (!n) continue;
                    hole = n->Dot(gp_Vec(centre, start)) < 0 ? 1 : 0;
                    break;
                }
            }

            const double tolerance = std::max(radius * 0.01, 0.001);
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
                return std::abs(g.entry.radius - radius) < tolerance && g.centre.Distance(centre) < tolerance;
            });
            if (group != groups.end()) {
                group->sweep += sweep;
                if (group->entry.hole == -1) group->entry.hole = hole;
            } else {
                const gp_Pnt2d at = view.project(centre);
                groups.push_back(Group{MKCircularEdge{at.X(), at.Y(), radius, hole, 0}, centre, sweep});
            }
        }
    } catch (const Standard_Failure&) {
        return {};
    }
    std::vector<MKCircularEdge> entries;
    for (Group& group : groups) {
        group.entry.whole = group.sweep > 4.711388980384689 ? 1 : 0;
        entries.push_back(group.entry);
    }
    return entries;
}

}  // namespace morvo
