// Lofts through planar sections and sweeps of a profile along a path.

#include <cmath>

#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"

namespace morvo {

namespace {

// Binds every face of a cap shape to one name.
void nameEveryFace(const TopoDS_Shape& shape, const std::string& name, MKFaceNames& names) {
    if (shape.IsNull()) return;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) bindName(names, it.Current(), name);
}

// Side faces generated from each named profile edge, as tag|s|<segment>.
void nameSideFaces(BRepBuilderAPI_MakeShape& maker, const std::vector<std::pair<TopoDS_Edge, std::string>>& named,
                   std::string_view tag, MKFaceNames& names) {
    for (const auto& [edge, name] : named)
        for (const TopoDS_Shape& face : maker.Generated(edge))
            if (face.ShapeType() == TopAbs_FACE && !findName(names, face))
                bindName(names, face, std::string(tag) + "|s|" + name);
}

}  // namespace

MKShapeRef MKKernel::loftSections(const MKLoops& sections, const std::vector<MKBytes>& planeData, bool ruled,
                                  std::string_view tag, KernelError* error) {
    kernelInit();
    if (sections.size() < 2) {
        setError(error, 10, "A loft needs a profile at each end");
        return nullptr;
    }
    if (planeData.size() != sections.size()) {
        setError(error, 10, "Every loft section needs its own plane");
        return nullptr;
    }
    try {
        BRepOffsetAPI_ThruSections loft(Standard_True, ruled, 1e-6);
        TopoDS_Wire firstWire;
        std::vector<MKSegmentName> firstNames;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (planeData[i].size() != sizeof(MKPlane)) {
                setError(error, 10, "A loft section has no plane");
                return nullptr;
            }
            const std::vector<MKProfileSeg> segments = unpackRecords<MKProfileSeg>(sections[i]);
            if (segments.empty()) {
                setError(error, 10, "No closed profile");
                return nullptr;
            }
            const MKPlaneFrame frame = frameFromPlane(unpackRecords<MKPlane>(planeData[i]).front());
            MKLoopWire loop;
            if (const int code = buildLoopWire(segments, frame, loop)) {
                setError(error, code, code == 12 ? "Degenerate arc in profile" : "Profile loop is not connected");
                return nullptr;
            }
            // Sections running clockwise are turned round so all sections agree.
            const TopoDS_Wire wire = loop.crossSum < 0 ? TopoDS::Wire(loop.wire.Reversed()) : loop.wire;
            if (i == 0) {
                firstWire = wire;
                for (const auto& [edge, s] : loop.edges)
                    firstNames.push_back({edgeMidpoint(edge), "L0S" + std::to_string(s)});
            }
            loft.AddWire(wire);
        }
        loft.Build();
        if (!loft.IsDone() || isEmptyShape(loft.Shape())) {
            setError(error, 52, "Loft failed — check the profiles line up");
            return nullptr;
        }
        std::shared_ptr<MKShape> result = wrapShape(loft.Shape());
        MKFaceNames& names = result->impl().faceNames;
        nameSideFaces(loft, matchSegmentNames(firstWire, firstNames, gp_Trsf()), tag, names);
        nameEveryFace(loft.FirstShape(), std::string(tag) + "|start", names);
        nameEveryFace(loft.LastShape(), std::string(tag) + "|end", names);
        nameRemainingFaces(result->impl().shape, tag, names);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 52, "Loft failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::loftLoops(const MKLoops& bottomLoops, const MKPlane& bottomPlane, const MKLoops& topLoops,
                               const MKPlane& topPlane, std::string_view tag, KernelError* error) {
    if (bottomLoops.empty() || topLoops.empty()) {
        setError(error, 10, "A loft needs a profile at each end");
        return nullptr;
    }
    return loftSections({bottomLoops.front(), topLoops.front()},
                        {packRecords(std::vector<MKPlane>{bottomPlane}), packRecords(std::vector<MKPlane>{topPlane})},
                        true, tag, error);
}

MKShapeRef MKKernel::sweepLoops(const MKLoops& profile, const MKBytes& pathSegs, const MKPlane& pathPlane,
                                std::string_view tag, KernelError* error) {
    kernelInit();
    const std::vector<MKProfileSeg> path = unpackRecords<MKProfileSeg>(pathSegs);
    if (path.empty() || profile.empty()) {
        setError(error, 10, "A sweep needs a profile and a path");
        return nullptr;
    }
    try {
        const MKPlaneFrame pathFrame = frameFromPlane(pathPlane);
        MKLoopWire spine;
        if (const int code = buildLoopWire(path, pathFrame, spine)) {
            setError(error, code, code == 12 ? "Degenerate arc in path" : "Path is not connected");
            return nullptr;
        }

        // Start tangent from the first record alone, in plane coordinates.
        const MKProfileSeg& first = path.front();
        double tu = first.x2 - first.x1, tv = first.y2 - first.y1;
        if (first.kind == MKProfileSeg::arc) {
            const double ru = first.x1 - first.cx, rv = first.y1 - first.cy;
            tu = first.counterClockwise ? -rv : rv;
            tv = first.counterClockwise ? ru : -ru;
        } else if (first.kind == MKProfileSeg::bezier && std::hypot(first.cx - first.x1, first.cy - first.y1) >= 1e-9) {
            tu = first.cx - first.x1;
            tv = first.cy - first.y1;
        }
        const double length = std::hypot(tu, tv);
        if (length < 1e-9) {
            setError(error, 12, "Path starts with nothing");
            return nullptr;
        }
        const gp_Vec tangent = toVec(pathFrame.u) * (tu / length) + toVec(pathFrame.v) * (tv / length);
        const gp_Vec across = toVec(pathFrame.normal).Crossed(tangent);
        const gp_Pnt origin = framePnt(pathFrame, first.x1, first.y1);
        const MKPlane profilePlane{origin.X(),  origin.Y(), origin.Z(), tangent.X(), tangent.Y(),
                                   tangent.Z(), across.X(), across.Y(), across.Z()};

        TopoDS_Shape region;
        std::vector<MKSegmentName> segmentNames;
        if (!buildProfileFaces(profile, frameFromPlane(profilePlane), region, &segmentNames, error)) return nullptr;
        const auto named = matchSegmentNames(region, segmentNames, gp_Trsf());

        BRepOffsetAPI_MakePipe pipe(spine.wire, region);
        pipe.Build();
        if (!pipe.IsDone() || isEmptyShape(pipe.Shape())) {
            setError(error, 53, "Sweep failed — the profile may be too big for the path's bends");
            return nullptr;
        }
        std::shared_ptr<MKShape> result = wrapShape(pipe.Shape());
        MKFaceNames& names = result->impl().faceNames;
        nameEveryFace(pipe.FirstShape(), std::string(tag) + "|start", names);
        nameEveryFace(pipe.LastShape(), std::string(tag) + "|end", names);
        nameSideFaces(pipe, named, tag, names);
        nameRemainingFaces(result->impl().shape, tag, names);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 53, "Sweep failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
