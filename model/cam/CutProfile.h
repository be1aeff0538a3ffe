#pragma once
// The outline of one flat face in its own plane, compensated for a cutter's
// width: the loops the contour and facing generators follow. Lengths in mm.
#include <optional>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

// A closed loop of profile segments, each starting where the previous ends.
using ProfileLoop = std::vector<MKProfileSeg>;

// Segments compare by their geometry; the padding takes no part.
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

struct CutProfile {
    std::vector<ProfileLoop> loops;  // loop 0 the outer outline, then the holes
    MKPlane plane;                   // origin on the face, normal out of the material
    double kerf = 0;
    std::optional<std::vector<std::vector<ProfileLoop>>> faces;  // each an outer loop, then its holes

    bool operator==(const CutProfile& other) const {
        if (!sameProfileLoops(loops, other.loops) || !(plane == other.plane) || kerf != other.kerf) return false;
        if (faces.has_value() != other.faces.has_value()) return false;
        if (!faces) return true;
        if (faces->size() != other.faces->size()) return false;
        for (std::size_t i = 0; i < faces->size(); ++i)
            if (!sameProfileLoops((*faces)[i], (*other.faces)[i])) return false;
        return true;
    }
};

}  // namespace morvo
