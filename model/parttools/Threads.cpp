#include "model/parttools/Threads.h"

#include <algorithm>
#include <cmath>

#include "platform/text/NumberText.h"

namespace morvo {

std::optional<IsoThread> isoCoarseSize(bool inside, double radius) {
    const double d = 2 * radius;
    for (const IsoThread& row : isoCoarseThreads) {
        const double target = inside ? row.minorDiameter() : row.nominal;
        if (std::abs(target - d) < 0.05) return row;
    }
    return std::nullopt;
}

double defaultThreadPitch(bool inside, double radius) {
    if (auto match = isoCoarseSize(inside, radius)) return match->pitch;
    const double d = 2 * radius;
    const IsoThread* nearest = &isoCoarseThreads.front();
    for (const IsoThread& row : isoCoarseThreads)
        if (std::abs(row.nominal - d) < std::abs(nearest->nominal - d)) nearest = &row;
    return nearest->pitch;
}

double threadNominal(bool inside, double radius, double pitch) {
    return inside ? 2 * radius + 2 * kThreadDepthPerPitch * pitch : 2 * radius;
}

std::vector<double> ThreadSheet::pitchChoices(double current) {
    std::vector<double> choices;
    if (std::isfinite(current)) choices.push_back(current);
    for (const IsoThread& row : isoCoarseThreads) choices.push_back(row.pitch);
    std::sort(choices.begin(), choices.end());
    choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
    return choices;
}

std::string ThreadSheet::summary(const RoundFace& face, double pitch) {
    const char* iso = isoCoarseSize(face.inside, face.radius) ? "an ISO coarse size" : "not an ISO size — check the pitch";
    return cformat("M%.3g × %.2g · %s · %.1f long", threadNominal(face.inside, face.radius, pitch), pitch, iso,
                   face.length);
}

}  // namespace morvo
