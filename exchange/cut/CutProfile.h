#pragma once
// The outline of one flat face in its own plane, compensated for the width of
// a cutting beam or tool (the kerf): what laser and router cut files are
// written from, what the cut sheet nests, and what the contour, facing and
// pocket generators follow. Lengths in mm, points in plane coordinates.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

class MKShape;

// A closed loop of profile segments, each starting where the previous ends.
using ProfileLoop = std::vector<MKProfileSeg>;

// Segments compare by their whole geometry; the padding takes no part.
inline bool sameProfileSeg(const MKProfileSeg& a, const MKProfileSeg& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.cx == b.cx &&
           a.cy == b.cy && a.c2x == b.c2x && a.c2y == b.c2y && a.counterClockwise == b.counterClockwise;
}

inline bool sameProfileLoop(const ProfileLoop& a, const ProfileLoop& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameProfileSeg(a[i], b[i])) return false;
    return true;
}

inline bool sameProfileLoops(const std::vector<ProfileLoop>& a, const std::vector<ProfileLoop>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameProfileLoop(a[i], b[i])) return false;
    return true;
}

// The kernel's refusal to outline a face, its sentence unchanged.
struct CutProfileError : std::runtime_error {
    explicit CutProfileError(KernelError error) : std::runtime_error(error.sentence), kernel(std::move(error)) {}
    KernelError kernel;
};

struct CutProfile {
    std::vector<ProfileLoop> loops;  // loop 0 the outer boundary, then the holes
    MKPlane plane;                   // origin, normal out of the solid, u axis; v = normal × u
    double kerf = 0;                 // 0: the face's true outline
    std::optional<std::vector<std::vector<ProfileLoop>>> faces;  // each an outer loop, then its holes

    // The named face of the solid; throws CutProfileError with the kernel's
    // sentence when the face cannot be outlined.
    static CutProfile init(const MKShape& solid, std::string_view faceName, double kerf);

    // The box of all loops, arcs' extremes included; none without a segment.
    std::optional<std::pair<MKPoint2, MKPoint2>> bounds() const;
    // Every point and arc centre moved; everything else kept.
    CutProfile translated(MKPoint2 by) const;
    // The loops as kernel loop buffers.
    MKLoops loopData() const;
    // Where a loop is probed: every segment's start, and each arc's middle.
    static std::vector<MKPoint2> samplePoints(const ProfileLoop& loop);
    // The outer loop and the holes that really open through the face: a loop
    // whose probe points, 0.5 mm out of the face, lie in the solid is the foot
    // of a boss standing on it and is dropped.
    CutProfile throughCuts(const MKShape& solid) const;
    // Hole index → how deep below the face material begins under that hole,
    // found by probing the loops of `probe` (the same face at kerf 0.2) down
    // to maxDepth in 0.5 mm steps and 8 halvings. Holes that go through
    // within maxDepth are left out.
    std::map<int, double> floorDepths(const std::vector<ProfileLoop>& probe, double maxDepth,
                                      const MKShape& solid) const;
    // The loops grouped by the kernel into regions, each an outer loop
    // followed by the holes inside it.
    std::vector<std::vector<ProfileLoop>> regions() const;
    // The loops reordered region by region with `faces` set; none when the
    // kernel finds no region.
    std::optional<CutProfile> groupedIntoFaces() const;

    // Equal kerfs, and loop by loop, segment by segment the same kind, start
    // and end; the plane, arc centres and directions and faces are not compared.
    bool operator==(const CutProfile& other) const;

    // ---- cut files
    // One loop set shown in an SVG, named by its group id when it has a name.
    struct Group {
        std::optional<std::string> name;
        std::vector<ProfileLoop> loops;
    };
    // A DXF in millimetres with the one layer "CUT", one LINE or ARC per segment.
    static std::string dxfText(const std::vector<ProfileLoop>& loops);
    // An SVG sized in millimetres showing lower…upper with a 2 mm margin, y down.
    static std::string svgTextOfGroups(const std::vector<Group>& groups, const std::string& comment, MKPoint2 lower,
                                       MKPoint2 upper);
    // This profile's SVG; empty without bounds.
    std::string svgText() const;
};

}  // namespace morvo
