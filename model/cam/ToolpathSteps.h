#pragma once
// Pieces the toolpath generators share: typed steps, pass counting against
// the cap, and the plain moves they make.
#include <cmath>
#include <optional>
#include <vector>

#include "model/cam/Toolpath.h"

namespace morvo::toolpathsteps {

// A step typed by the user, raised to 0.01 mm so every loop over levels and
// rows ends (a step that is not a number counts as 0.01 too).
inline double typedStep(double step) { return step >= 0.01 ? step : 0.01; }

// How many steps of `step` cover `extent`; any count past the cap, infinite
// or not a number, reads as too many.
inline bool withinPassCap(double extent, double step) {
    double count = extent > 0 ? std::ceil(extent / step) : 0;
    return count <= static_cast<double>(kMaxToolpathPasses);
}

// The contour's level heights below the face, top down: −min(depth, k·step)
// until the depth is reached, or the one level −depth for no depth. Absent
// when there would be more levels than are computed.
inline std::optional<std::vector<double>> depthLevels(double depth, double stepdown) {
    const double step = typedStep(stepdown);
    if (!(depth > 1e-9)) return std::vector<double>{-depth};
    if (!withinPassCap(depth - 1e-9, step)) return std::nullopt;
    std::vector<double> levels;
    for (double k = 1;; ++k) {
        double d = std::min(depth, k * step);
        levels.push_back(-d);
        if (d >= depth - 1e-9) break;
    }
    return levels;
}

inline Toolpath tooManyPasses(Toolpath empty) {
    empty.moves.clear();
    empty.tooManyPasses = true;
    return empty;
}

inline Toolpath::Move rapidTo(MKVec3 to) {
    Toolpath::Move m;
    m.kind = Toolpath::Move::Kind::rapid;
    m.to = to;
    return m;
}

inline Toolpath::Move feedTo(MKVec3 to, double feed) {
    Toolpath::Move m;
    m.kind = Toolpath::Move::Kind::feed;
    m.to = to;
    m.feed = feed;
    return m;
}

inline Toolpath::Move arcTo(bool counterClockwise, MKVec3 to, MKVec3 centre, double feed) {
    Toolpath::Move m;
    m.kind = counterClockwise ? Toolpath::Move::Kind::arcCCW : Toolpath::Move::Kind::arcCW;
    m.to = to;
    m.centre = centre;
    m.feed = feed;
    return m;
}

}  // namespace morvo::toolpathsteps
