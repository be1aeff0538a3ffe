#include "model/parttools/SplitPlan.h"

#include <cmath>

#include "kernel/MKShape.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr int kProbes = 25;
constexpr double kSeamOffset = 0.5;
constexpr double kPinWall = 2;

// The two in-plane axes of a seam: the outer and the inner probe loop.
std::array<int, 2> planeAxes(int axis) {
    if (axis == 0) return {1, 2};
    if (axis == 1) return {0, 2};
    return {0, 1};
}

}  // namespace

SplitPlan splitPlan(const Corner& min, const Corner& max, const Corner& bed) {
    SplitPlan plan;
    // A bed without room beyond its margin cannot size a piece.
    if (!(bed[0] > kBedMargin && bed[1] > kBedMargin && bed[2] > kBedMargin)) {
        plan.message = kBedTooSmallToSplit;
        return plan;
    }
    const Corner size{max[0] - min[0], max[1] - min[1], max[2] - min[2]};
    const double usableWidth = bed[0] - kBedMargin, usableDepth = bed[1] - kBedMargin;
    std::vector<SplitCut> cuts;
    if (bed[2] >= size[2]) {
        int columns = int(std::ceil(size[0] / usableWidth));
        int rows = int(std::ceil(size[1] / usableDepth));
        if (columns <= 1 && rows <= 1) {
            plan.message = kAlreadyFitsBed;
            return plan;
        }
        for (int j = 1; j < columns; ++j) cuts.push_back({0, min[0] + size[0] * j / columns});
        for (int j = 1; j < rows; ++j) cuts.push_back({1, min[1] + size[1] * j / rows});
        plan.columns = std::max(columns, 1);
        plan.rows = std::max(rows, 1);
        plan.levels = 1;
    } else if (usableWidth >= size[0] && size[1] <= usableDepth) {
        const int levels = std::max(2, int(std::ceil(size[2] / (bed[2] - kBedMargin))));
        for (int k = 1; k < levels; ++k) cuts.push_back({2, min[2] + size[2] * k / levels});
        plan.columns = plan.rows = 1;
        plan.levels = levels;
    } else {
        plan.message = cformat(
            "It is %.0f tall and the bed takes %.0f, and it is too wide to stack — lay it another way first (Find the "
            "best way up), then split it",
            size[2], bed[2]);
        return plan;
    }
    plan.cuts = std::move(cuts);
    return plan;
}

bool dowelFitsAt(const MKShape& shape, int axis, const Corner& point, double r) {
    const auto [a, b] = planeAxes(axis);
    for (double side : {-kSeamOffset, kSeamOffset}) {
        Corner centre = point;
        centre[axis] += side;
        if (!shape.containsPointX(centre[0], centre[1], centre[2])) return false;
        for (int k = 0; k < 8; ++k) {
            const double angle = k * M_PI / 4;
            Corner p = centre;
            p[a] += r * std::cos(angle);
            p[b] += r * std::sin(angle);
            if (!shape.containsPointX(p[0], p[1], p[2])) return false;
        }
    }
    return true;
}

namespace {

std::vector<Corner> dowelSearch(const MKShape& shape, int axis, double position, double holeRadius, const Corner& min,
                                const Corner& max) {
    const double r = holeRadius + kPinWall;
    const auto [outer, inner] = planeAxes(axis);
    std::vector<Corner> candidates;
    for (int i = 0; i < kProbes; ++i) {
        for (int j = 0; j < kProbes; ++j) {
            Corner p{};
            p[axis] = position;
            p[outer] = min[outer] + (max[outer] - min[outer]) * i / (kProbes - 1);
            p[inner] = min[inner] + (max[inner] - min[inner]) * j / (kProbes - 1);
            if (dowelFitsAt(shape, axis, p, r)) candidates.push_back(p);
        }
    }
    if (candidates.empty()) return {};
    std::size_t bestI = 0, bestJ = 0;
    double best = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            const double d = std::hypot(candidates[i][0] - candidates[j][0], candidates[i][1] - candidates[j][1],
                                        candidates[i][2] - candidates[j][2]);
            if (d > best) {
                best = d;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (best > 2 * r) return {candidates[bestI], candidates[bestJ]};
    return {candidates.front()};
}

}  // namespace

std::vector<Corner> dowelPoints(const MKShape& shape, const SplitCut& cut, double holeRadius, const Corner& min,
                                const Corner& max) {
    if (cut.axis == 2) return dowelPointsAcrossZ(shape, cut.position, holeRadius, min, max);
    return dowelSearch(shape, cut.axis, cut.position, holeRadius, min, max);
}

std::vector<Corner> dowelPointsAcrossZ(const MKShape& shape, double position, double holeRadius, const Corner& min,
                                       const Corner& max) {
    return dowelSearch(shape, 2, position, holeRadius, min, max);
}

std::optional<std::string> faceNameBetweenHeights(const MKShape& shape, double low, double high) {
    const auto names = shape.faceNamesById();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        double x, y, z;
        if (!shape.centerOfFaceId(std::int64_t(i + 1), &x, &y, &z)) continue;
        if (z > low + 0.5 && z < high - 0.5) return names[i];
    }
    return std::nullopt;
}

}  // namespace morvo
