#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/cam/HoleToolpaths.h"
#include "model/cam/ToolpathSteps.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

using namespace toolpathvec;
using namespace toolpathsteps;

namespace {

constexpr int kHelixSteps = 24;

bool finiteHole(const DrillHole& hole) {
    for (double v : {hole.centre.x, hole.centre.y, hole.centre.z, hole.down.x, hole.down.y, hole.down.z,
                     hole.diameter, hole.depth, hole.retract})
        if (!std::isfinite(v)) return false;
    return length(hole.down) > 0;
}

}  // namespace

Toolpath boreToolpath(const std::vector<DrillHole>& holes, int toolId, int featureId, double toolRadius,
                      double stepover, double stepdown, double feed, double plunge) {
    Toolpath path;
    path.toolId = toolId;
    path.operationId = featureId;
    const double over = typedStep(stepover);
    const double down = typedStep(stepdown);

    std::vector<const DrillHole*> fitting;
    double estimate = 0;
    for (const auto& hole : holes) {
        if (!finiteHole(hole) || !std::isfinite(toolRadius) || !(hole.diameter / 2 > toolRadius + 1e-6)) continue;
        double outer = hole.diameter / 2 - toolRadius;
        if (!withinPassCap(outer, over) || !withinPassCap(hole.depth, down)) return tooManyPasses(std::move(path));
        double rings = std::ceil(outer / over) + 1;
        double levels = hole.depth > 1e-9 ? std::ceil(hole.depth / down) + 1 : 0;
        estimate += levels * (rings * 4 + kHelixSteps + 2);
        fitting.push_back(&hole);
    }
    if (estimate > static_cast<double>(kMaxToolpathMoves)) return tooManyPasses(std::move(path));

    std::vector<Toolpath::Move> moves;
    bool first = true;
    for (const DrillHole* hole : fitting) {
        const MKVec3 axis = unit(-hole->down);
        MKVec3 e1 = std::abs(axis.z) < 0.9 ? unit(MKVec3{axis.y, -axis.x, 0}) : MKVec3{1, 0, 0};
        MKVec3 e2 = cross(axis, e1);
        const MKVec3 c = hole->centre;
        if (!path.frame) {
            path.frame = MKPlane{c.x, c.y, c.z, axis.x, axis.y, axis.z, e1.x, e1.y, e1.z};
            path.materialTop = hole->stockAbove;
        }

        std::vector<double> radii;
        const double outer = hole->diameter / 2 - toolRadius;
        for (double k = 0;; ++k) {
            double radius = outer - k * over;
            if (!(radius > 1e-9)) break;
            radii.push_back(radius);
        }
        std::vector<double> depths;
        if (hole->depth > 1e-9) {
            double d = 0;
            do {
                d = std::min(hole->depth, d + down);
                depths.push_back(d);
            } while (d < hole->depth - 1e-9);
        }

        double previous = 0;
        for (double depth : depths) {
            for (std::size_t k = 0; k < radii.size(); ++k) {
                const double radius = radii[k];
                auto at = [&](double d) { return c + radius * e1 - d * axis; };
                const MKVec3 above = c + radius * e1 + hole->retract * axis;
                if (first) {
                    path.start = above;
                    first = false;
                } else {
                    moves.push_back(rapidTo(above));
                }
                if (k == 0) {
                    moves.push_back(feedTo(at(previous), plunge));
                    for (int m = 1; m <= kHelixSteps; ++m) {
                        double angle = 2 * std::numbers::pi * m / kHelixSteps;
                        double d = previous + (depth - previous) * m / kHelixSteps;
                        Toolpath::Move turn = feedTo(
                            c + radius * (std::cos(angle) * e1 + std::sin(angle) * e2) - d * axis, plunge);
                        turn.ramp = true;
                        moves.push_back(turn);
                    }
                } else {
                    moves.push_back(feedTo(at(depth), plunge));
                }
                const MKVec3 middle = c - depth * axis;
                for (MKVec3 to : {c - radius * e1 - depth * axis, at(depth)})
                    moves.push_back(arcTo(true, to, middle, feed));
                moves.push_back(rapidTo(above));
            }
            previous = depth;
        }
    }
    path.moves = straightenBadArcs(moves, path.start);
    return path;
}

}  // namespace morvo
