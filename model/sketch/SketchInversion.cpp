#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>

namespace morvo {

void Sketch::toggleInverted(const std::unordered_set<SketchSelection>& selection) {
    for (const SketchSelection& member : selection) {
        if (member.kind != SketchSelection::Kind::circle) continue;
        const auto& all = circles.get();
        const auto it = std::find_if(all.begin(), all.end(), [&](const SketchCircle& c) { return c.id == member.id; });
        if (it == all.end()) continue;
        const std::ptrdiff_t index = it - all.begin();
        circles.edit([index](auto& records) { records[index].isInverted = !records[index].isInverted; });
    }
}

void Sketch::toggleRegionSeeds(const std::vector<Point2D>& points) {
    if (points.empty()) return;
    // The areas are told apart by every loop, also those the present seeds
    // hide, so the loops are taken as if there were no seeds.
    const WalkedProfile profile = walkedProfileLoops({});
    const auto* loops = std::get_if<std::vector<WalkedLoop>>(&profile);
    if (!loops) return;

    std::vector<Polygon> polygons;
    for (const auto& loop : *loops) {
        std::vector<MKProfileSeg> segments;
        for (const WalkedSegment& walked : loop) segments.push_back(walked.seg);
        polygons.push_back(loopPolygon(segments));
    }
    auto signature = [&](Point2D q) {
        std::vector<bool> inside;
        for (const Polygon& polygon : polygons) inside.push_back(polygonContains(polygon, q));
        return inside;
    };

    std::vector<Point2D> seeds = invertedSeeds.get();
    for (const Point2D& q : points) {
        const std::vector<bool> area = signature(q);
        const auto same = std::find_if(seeds.begin(), seeds.end(), [&](Point2D s) { return signature(s) == area; });
        if (same != seeds.end())
            seeds.erase(same);
        else
            seeds.push_back(q);
    }
    invertedSeeds.set(seeds);
}

}  // namespace morvo
