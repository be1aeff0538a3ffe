// The sharp outside corners of a part's footprint on the print bed, where
// small discs keep the corners from lifting.

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {
namespace {

struct BedCorner {
    double x, y, insideAngle;
};

struct WalkedEdge {
    gp_Pnt start;
    gp_Vec startTangent, endTangent;
};

// The corners of one face's outer wire, in walking order.
void cornersOfFace(const TopoDS_Face& face, double maxAngle, std::vector<BedCorner>& corners) {
    std::vector<WalkedEdge> edges;
    std::vector<gp_Pnt> samples;
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    if (outer.IsNull()) return;
    for (BRepTools_WireExplorer walk(outer, face); walk.More(); walk.Next()) {
        const TopoDS_Edge& edge = walk.Current();
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        BRepAdaptor_Curve curve(edge);
        const double start = reversed ? curve.LastParameter() : curve.FirstParameter();
        const double end = reversed ? curve.FirstParameter() : curve.LastParameter();
        WalkedEdge walked;
        gp_Pnt ignored;
        curve.D1(start, walked.start, walked.startTangent);
        curve.D1(end, ignored, walked.endTangent);
        if (reversed) walked.startTangent.Reverse(), walked.endTangent.Reverse();
        edges.push_back(walked);
        for (int k = 0; k < 8; ++k) samples.push_back(curve.Value(start + (end - start) * k / 8.0));
    }
    if (edges.size() < 2) return;

    double area = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const gp_Pnt& a = samples[k];
        const gp_Pnt& b = samples[(k + 1) % samples.size()];
        area += a.X() * b.Y() - a.Y() * b.X();
    }
    const bool counterClockwise = area > 0;

    for (std::size_t i = 0; i < edges.size(); ++i) {
        const gp_Vec& in = edges[(i + edges.size() - 1) % edges.size()].endTangent;
        const gp_Vec& out = edges[i].startTangent;
        const double inLength = std::hypot(in.X(), in.Y()), outLength = std::hypot(out.X(), out.Y());
        if (inLength < 1e-12 || outLength < 1e-12) continue;
        const double ix = in.X() / inLength, iy = in.Y() / inLength;
        const double ox = out.X() / outLength, oy = out.Y() / outLength;
        double turn = std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);
        if (!counterClockwise) turn = -turn;
        // Straight on, or turning inwards: no corner that can lift.
        if (turn < 0.001) continue;
        const double inside = (std::numbers::pi - turn) * 180.0 / std::numbers::pi;
        if (inside <= maxAngle + 1e-9) corners.push_back({edges[i].start.X(), edges[i].start.Y(), inside});
    }
}

}  // namespace

MKBytes MKKernel::bedCornersOf(const MKShapeRef& shape, double maxAngle) {
    std::vector<BedCorner> corners;
    if (!shape) return {};
    kernelInit();
    try {
        const TopoDS_Shape& source = shape->impl().shape;
        Bnd_Box box;
        BRepBndLib::AddOptimal(source, box, Standard_False, Standard_False);
        if (box.IsVoid()) return {};
        double x0, y0, bed, x1, y1, z1;
        box.Get(x0, y0, bed, x1, y1, z1);
        for (TopExp_Explorer faces(source, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            BRepAdaptor_Surface surface(face, Standard_False);
            if (surface.GetType() != GeomAbs_Plane) continue;
            const gp_Pln plane = surface.Plane();
            double nz = plane.Axis().Direction().Z();
            if (face.Orientation() == TopAbs_REVERSED) nz = -nz;
            if (nz > -0.999 || std::abs(plane.Location().Z() - bed) > 1e-6) continue;
            cornersOfFace(face, maxAngle, corners);
        }
    } catch (const Standard_Failure&) {
        // The corners found before the failure still stand.
    }
    return packRecords(corners);
}

}  // namespace morvo
