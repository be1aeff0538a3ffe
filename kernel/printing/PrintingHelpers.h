#pragma once
// Small helpers of the printed-part operations (kernel-internal).

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include "kernel/MKInternal.h"

namespace morvo {

// True when the boolean finished without an error-level alert and made a
// non-empty shape.
inline bool runBoolean(BRepAlgoAPI_BooleanOperation& boolean, const TopoDS_Shape& argument,
                       const TopTools_ListOfShape& tools) {
    runWithTools(boolean, argument, tools);
    return boolean.IsDone() && !boolean.HasErrors() && !isEmptyShape(boolean.Shape());
}

inline double areaOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

// The total length of the shape's distinct edges.
inline double perimeterOf(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    double total = 0;
    for (int i = 1; i <= edges.Extent(); ++i) {
        GProp_GProps props;
        BRepGProp::LinearProperties(edges(i), props);
        total += props.Mass();
    }
    return total;
}

}  // namespace morvo
