#include "model/cam/FaceToolpath.h"

#include <algorithm>
#include <cmath>

#include "model/cam/ToolpathSteps.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

using namespace toolpathvec;
using namespace toolpathsteps;

namespace {

// The tool-centre rectangle grown by the cutter radius, corners rounded,
// counter-clockwise from the middle of its bottom edge's start.
ProfileLoop envelopeLoop(double left, double right, double bottom, double top, double r) {
    if (!(r > 1e-9)) {
        return {profileLine(left, bottom, right, bottom), profileLine(right, bottom, right, top),
                profileLine(right, top, left, top), profileLine(left, top, left, bottom)};
    }
    return {profileLine(left, bottom - r, right, bottom - r),
            profileArc(right, bottom - r, right + r, bottom, right, bottom, true),
            profileLine(right + r, bottom, right + r, top),
            profileArc(right + r, top, right, top + r, right, top, true),
            profileLine(right, top + r, left, top + r),
            profileArc(left, top + r, left - r, top, left, top, true),
            profileLine(left - r, top, left - r, bottom),
            profileArc(left - r, bottom, left, bottom - r, left, bottom, true)};
}

}  // namespace

Toolpath faceToolpath(const FaceToolpathInput& in) {
    Toolpath path;
    path.toolId = in.toolId;
    path.operationId = in.featureId;
    path.frame = in.plane;
    for (double value : {in.min.x, in.min.y, in.max.x, in.max.y, in.toolRadius, in.height, in.safe})
        if (!std::isfinite(value)) return std::isinf(in.height) ? tooManyPasses(std::move(path)) : path;
    path.materialTop = in.height;

    const UnitFrame frame(in.plane);
    const double r = in.toolRadius;
    const double h = in.height;
    const double down = typedStep(in.stepdown);
    const double over = typedStep(in.stepover);
    const double left = in.min.x - r, right = in.max.x + r;
    const double yStart = in.min.y - r, yEnd = in.max.y + r;

    if (!withinPassCap(h, down) || !withinPassCap(yEnd - yStart, over)) return tooManyPasses(std::move(path));
    double levelCount = h > 0 ? std::ceil(h / down) + 1 : 1;
    double rowCount = yEnd > yStart ? std::ceil((yEnd - yStart) / over) + 1 : 1;
    if (levelCount * (2 * rowCount + 3) > static_cast<double>(kMaxToolpathMoves)) return tooManyPasses(std::move(path));

    std::vector<double> levels;
    if (h > 1e-9) {
        double z = h;
        do {
            z = std::max(z - down, 0.0);
            levels.push_back(z);
        } while (z > 1e-9);
    }
    if (levels.empty()) levels.push_back(0);

    std::vector<double> rows;
    if (yStart < yEnd - 1e-9) {
        double y = yStart;
        do {
            rows.push_back(y);
            y += over;
        } while (y < yEnd - 1e-9);
    }
    rows.push_back(yEnd);

    const MKVec3 entryAbove = frame.at(left, rows.front(), h + in.safe);
    path.start = entryAbove;
    const ProfileLoop loop = envelopeLoop(left, right, yStart, yEnd, r);
    std::vector<Toolpath::Move> moves;
    double previous = h;
    for (double z : levels) {
        moves.push_back(feedTo(frame.at(left, rows.front(), z), in.plunge));
        double x = left;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            double from = i % 2 == 0 ? left : right;
            double to = i % 2 == 0 ? right : left;
            if (i > 0) moves.push_back(feedTo(frame.at(from, rows[i], z), in.feed));
            moves.push_back(feedTo(frame.at(to, rows[i], z), in.feed));
            x = to;
        }
        moves.push_back(rapidTo(frame.at(x, rows.back(), h + in.safe)));
        moves.push_back(rapidTo(entryAbove));

        MKPlane plane = in.plane;
        MKVec3 origin = frame.at(0, 0, previous);
        plane.originX = origin.x, plane.originY = origin.y, plane.originZ = origin.z;
        path.envelopes.push_back({plane, loop, std::max(previous - z, 0.01)});
        previous = z;
    }
    path.moves = straightenBadArcs(moves, path.start);
    return path;
}

}  // namespace morvo
