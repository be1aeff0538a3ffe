#pragma once
// The frame of a drawing view (kernel-internal): origin O, unit normal N, x
// along the plane's u axis made perpendicular to N, y = N × x. A zero normal
// or u axis, or a u axis along the normal, raises the kernel's failure.

#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <optional>

#include "kernel/MKTypes.h"

namespace morvo {

struct ViewFrame {
    explicit ViewFrame(const MKPlane& plane)
        : axes(gp_Pnt(plane.originX, plane.originY, plane.originZ), gp_Dir(plane.normalX, plane.normalY, plane.normalZ),
               gp_Dir(plane.uX, plane.uY, plane.uZ)) {}

    double depth(const gp_Pnt& p) const { return gp_Vec(axes.Location(), p).Dot(gp_Vec(axes.Direction())); }
    gp_Pnt2d project(const gp_Pnt& p) const {
        const gp_Vec d(axes.Location(), p);
        return gp_Pnt2d(d.Dot(gp_Vec(axes.XDirection())), d.Dot(gp_Vec(axes.YDirection())));
    }

    gp_Ax2 axes;
};

// The face's normal (its orientation applied, not unit length) where the
// point lands when projected onto the face's surface; nothing when it does
// not land or the normal vanishes there.
inline std::optional<gp_Vec> faceNormalNear(const TopoDS_Face& face, const gp_Pnt& point) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull()) return std::nullopt;
    GeomAPI_ProjectPointOnSurf projection(point, surface);
    if (!projection.IsDone() || projection.NbPoints() < 1) return std::nullopt;
    double u = 0, v = 0;
    projection.LowerDistanceParameters(u, v);
    gp_Pnt at;
    gp_Vec normal;
    BRepGProp_Face(face).Normal(u, v, at, normal);
    if (normal.Magnitude() < 1e-9) return std::nullopt;
    return normal;
}

}  // namespace morvo
