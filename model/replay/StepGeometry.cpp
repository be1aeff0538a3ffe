#include "model/replay/StepGeometry.h"

#include <algorithm>
#include <set>

#include "model/sketch/Sketch.h"

namespace morvo {

ReplayStep::PlaneSource planeSource(const Sketch& sketch) {
    const PlaneRef& ref = sketch.planeRef.get();
    if (ref.kind == PlaneRef::Kind::face) return ReplayStep::PlaneSource::face(ref.faceName);
    return ReplayStep::PlaneSource::datum(sketch.plane.get().kernelPlane());
}

std::optional<MKLoops> pickedRegionLoops(const Sketch& sketch, const std::vector<std::pair<double, double>>& seeds) {
    const Sketch::Profile profile = sketch.profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    if (!loops) return std::nullopt;

    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < loops->size(); ++i) kept.push_back(i);
    if (!seeds.empty()) {
        std::set<std::size_t> picked;
        bool anyRegion = false;
        for (const SketchRegion& region : sketch.regions()) {
            bool hit = std::any_of(seeds.begin(), seeds.end(), [&](const auto& seed) {
                return region.contains(Point2D{seed.first, seed.second});
            });
            if (!hit) continue;
            anyRegion = true;
            picked.insert(region.loopIndices.begin(), region.loopIndices.end());
        }
        // Seeds that miss every region leave the whole profile in play.
        if (anyRegion) kept.assign(picked.begin(), picked.end());
    }

    MKLoops packed;
    for (std::size_t i : kept) {
        if (i < loops->size()) packed.push_back(packRecords((*loops)[i]));
    }
    return packed;
}

std::optional<SketchRun> sketchSingleRun(const Sketch& sketch) {
    if (auto path = sketch.openPath(); path && !path->empty()) return SketchRun{std::move(*path), false};
    const Sketch::Profile profile = sketch.profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    if (loops && loops->size() == 1 && !loops->front().empty()) return SketchRun{loops->front(), true};
    return std::nullopt;
}

std::optional<std::string> plainDirectionEdge(const Feature& feature) {
    if (!feature.directionEdgeName) return std::nullopt;
    const bool plain = feature.endCondition == Feature::EndCondition::blind && feature.secondDepth.value_or(0) == 0 &&
                       !feature.secondThroughAll && feature.startOffset.value_or(0) == 0 && !feature.startFaceName &&
                       feature.draftAngle.value_or(0) == 0;
    if (!plain) return std::nullopt;
    return feature.directionEdgeName;
}

ReplayStep::PlaneSource mirrorPlaneSource(const Feature& feature) {
    if (!feature.faceNames.empty()) return ReplayStep::PlaneSource::face(feature.faceNames.front());
    const double d = feature.value;
    MKPlane plane;
    switch (feature.moveAxis) {
    case 0:
        plane = MKPlane{d, 0, 0, 1, 0, 0, 0, 1, 0};
        break;
    case 1:
        plane = MKPlane{0, d, 0, 0, 1, 0, 0, 0, 1};
        break;
    default:
        plane = MKPlane{0, 0, d, 0, 0, 1, 1, 0, 0};
        break;
    }
    return ReplayStep::PlaneSource::datum(plane);
}

bool expectsSeparateBodies(const Feature& feature, const std::vector<Feature>& features) {
    if (feature.regionSeeds.empty()) return false;
    return std::any_of(features.begin(), features.end(), [&](const Feature& other) {
        return other.id != feature.id && other.sketchId == feature.sketchId && !other.regionSeeds.empty() &&
               (other.kind == Feature::Kind::extrude || other.kind == Feature::Kind::revolve);
    });
}

std::vector<MKProfileSeg> unpackSegments(const MKBytes& packed) { return unpackRecords<MKProfileSeg>(packed); }

}  // namespace morvo
