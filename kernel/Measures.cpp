#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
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

}  // namespace

bool MKKernel::isValid(const MKShapeRef& shape) {
    kernelInit();
    try {
        // Sub-shapes are checked on all cores; the verdict does not depend on the order.
        BRepCheck_Analyzer analyzer(shapeOf(shape), Standard_True, Standard_True);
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
