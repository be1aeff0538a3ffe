#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>

#include <algorithm>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {

namespace {

GProp_GProps volumeProps(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, Standard_False, Standard_False, Standard_False);
    return props;
}

bool boxOf(const MKShapeRef& shape, bool tight, double* min, double* max) {
    kernelInit();
    try {
        Bnd_Box box;
        if (tight)
            BRepBndLib::AddOptimal(shapeOf(shape), box, Standard_False, Standard_False);
        else
            BRepBndLib::Add(shapeOf(shape), box, Standard_True);
        if (box.IsVoid()) return false;
        box.Get(min[0], min[1], min[2], max[0], max[1], max[2]);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// A plane's edges usually carry no stored curve in its parameters: every
// lookup projects the edge again. The check classifies each wire of a face
// against every other, so a plate with hundreds of holes projects each edge
// hundreds of times. Such a shape is checked as a copy whose plane edges
// store their projections (the copy's edges are its own, so the shape the
// document holds is never written to while others read it).
constexpr int kWiresWorthStoringCurves = 16;

bool hasCrowdedPlane(const TopoDS_Shape& shape) {
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        int wires = 0;
        for (TopoDS_Iterator it(face); it.More() && wires < kWiresWorthStoringCurves; it.Next()) ++wires;
        if (wires < kWiresWorthStoringCurves) continue;
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        if (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_Plane))) return true;
    }
    return false;
}

TopoDS_Shape withPlaneCurvesStored(const TopoDS_Shape& shape) {
    TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
    for (TopExp_Explorer faces(copy, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        if (surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_Plane))) continue;
        TopTools_ListOfShape edges;
        for (TopExp_Explorer edge(face, TopAbs_EDGE); edge.More(); edge.Next()) edges.Append(edge.Current());
        BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
    }
    return copy;
}

}  // namespace

bool MKKernel::isValid(const MKShapeRef& shape) {
    kernelInit();
    try {
        const TopoDS_Shape& checked = shapeOf(shape);
        // Sub-shapes are checked on all cores; the verdict does not depend on the order.
        if (hasCrowdedPlane(checked))
            return BRepCheck_Analyzer(withPlaneCurvesStored(checked), Standard_True, Standard_True).IsValid();
        BRepCheck_Analyzer analyzer(checked, Standard_True, Standard_True);
        return analyzer.IsValid();
    } catch (const Standard_Failure&) {
        return false;
    }
}

double MKKernel::volumeOf(const MKShapeRef& shape) {
    kernelInit();
    try {
        return volumeProps(shapeOf(shape)).Mass();
    } catch (const Standard_Failure&) {
        return 0;
    }
}

double MKKernel::surfaceAreaOf(const MKShapeRef& shape) {
    kernelInit();
    try {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shapeOf(shape), props, Standard_False, Standard_False);
        return props.Mass();
    } catch (const Standard_Failure&) {
        return 0;
    }
}

bool MKKernel::centreOfMassOf(const MKShapeRef& shape, double* x, double* y, double* z) {
    const VolumeMeasures measures = volumeMeasuresOf(shape);
    if (!measures.hasCentre) return false;
    if (x) *x = measures.centre[0];
    if (y) *y = measures.centre[1];
    if (z) *z = measures.centre[2];
    return true;
}

bool MKKernel::principalInertiaOf(const MKShapeRef& shape, double* moments, double* axes) {
    const VolumeMeasures measures = volumeMeasuresOf(shape);
    if (!measures.hasInertia) return false;
    if (moments) std::copy(measures.moments, measures.moments + 3, moments);
    if (axes) std::copy(measures.axes, measures.axes + 9, axes);
    return true;
}

MKKernel::VolumeMeasures MKKernel::volumeMeasuresOf(const MKShapeRef& shape) {
    kernelInit();
    VolumeMeasures measures;
    GProp_GProps props;
    try {
        props = volumeProps(shapeOf(shape));
        measures.volume = props.Mass();
    } catch (const Standard_Failure&) {
        return {};
    }
    if (!(measures.volume > 0)) return measures;
    try {
        const gp_Pnt c = props.CentreOfMass();
        measures.centre[0] = c.X(), measures.centre[1] = c.Y(), measures.centre[2] = c.Z();
        measures.hasCentre = true;
    } catch (const Standard_Failure&) {
    }
    try {
        const GProp_PrincipalProps principal = props.PrincipalProperties();
        principal.Moments(measures.moments[0], measures.moments[1], measures.moments[2]);
        const gp_Vec a[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(),
                             principal.ThirdAxisOfInertia()};
        for (int i = 0; i < 3; ++i) {
            measures.axes[3 * i] = a[i].X();
            measures.axes[3 * i + 1] = a[i].Y();
            measures.axes[3 * i + 2] = a[i].Z();
        }
        measures.hasInertia = true;
    } catch (const Standard_Failure&) {
    }
    return measures;
}

bool MKKernel::boundingBoxOf(const MKShapeRef& shape, double* min, double* max) {
    return boxOf(shape, false, min, max);
}

bool MKKernel::tightBoundingBoxOf(const MKShapeRef& shape, double* min, double* max) {
    return boxOf(shape, true, min, max);
}

}  // namespace morvo
