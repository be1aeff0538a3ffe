// Offsetting one closed loop in its plane, through the kernel's planar
// offset under the crash guard.

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"
#include "kernel/guarded/FaceLoops.h"
#include "kernel/guarded/GuardedBuild.h"

#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

namespace morvo {
namespace {

double arcRadiusOf(const MKProfileSeg& s) { return std::hypot(s.x1 - s.cx, s.y1 - s.cy); }

// True when every record is an arc about the same centre with the same
// radius as the one before it.
bool isCircle(const MKLoop& loop) {
    if (loop.empty()) return false;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (loop[i].kind != MKProfileSeg::arc) return false;
        if (i == 0) continue;
        const MKProfileSeg& a = loop[i - 1];
        const MKProfileSeg& b = loop[i];
        if (std::abs(a.cx - b.cx) > 1e-6 || std::abs(a.cy - b.cy) > 1e-6 ||
            std::abs(arcRadiusOf(a) - arcRadiusOf(b)) > 1e-6)
            return false;
    }
    return true;
}

}  // namespace

MKLoop offsetLoop2D(const MKLoop& loop, const MKPlaneFrame& frame, double distance) {
    if (std::abs(distance) < 1e-9) return loop;
    if (isCircle(loop)) {
        const double cx = loop[0].cx, cy = loop[0].cy;
        const double radius = arcRadiusOf(loop[0]) + distance;
        if (radius <= 1e-6) return {};
        const bool ccw = halfLoopSignedArea(loop) > 0;
        return {profileArc(cx + radius, cy, cx - radius, cy, cx, cy, ccw),
                profileArc(cx - radius, cy, cx + radius, cy, cx, cy, ccw)};
    }
    try {
        const bool reversed = !(halfLoopSignedArea(loop) > 0);
        const MKLoop work = reversed ? reverseLoop(loop) : loop;
        TopoDS_Shape region;
        if (!buildProfileFaces({packRecords(work)}, frame, region, nullptr, nullptr)) return {};
        TopExp_Explorer faces(region, TopAbs_FACE);
        if (!faces.More()) return {};
        const TopoDS_Face face = TopoDS::Face(faces.Current());
        const TopoDS_Shape moved =
            guardedOffset([&](BRepOffsetAPI_MakeOffset& maker) { maker.Init(face, GeomAbs_Arc, false); }, distance);
        if (moved.IsNull()) return {};
        std::vector<MKLoop> loops = faceLoops(moved, frame);
        if (loops.empty()) return {};
        MKLoop result = std::move(loops.front());
        // The offset's wire may run either way; make it run like the work loop.
        if (!(halfLoopSignedArea(result) > 0)) result = reverseLoop(result);
        if (distance < 0) {
            const MKExtentU before = loopEndExtentU(loop), after = loopEndExtentU(result);
            if (after.low < before.low - 1e-6 || after.high > before.high + 1e-6) return {};
        }
        return reversed ? reverseLoop(result) : result;
    } catch (const Standard_Failure&) {
        return {};
    }
}

std::optional<MKBytes> MKKernel::offsetLoop(const MKBytes& loop, double distance, const MKPlane& plane) {
    kernelInit();
    const MKLoop records = unpackRecords<MKProfileSeg>(loop);
    if (records.empty()) return std::nullopt;
    try {
        const MKLoop result = offsetLoop2D(records, frameFromPlane(plane), distance);
        if (result.empty()) return std::nullopt;
        return packRecords(result);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

}  // namespace morvo
