#include "model/replay/BuildReplay.h"

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>
#include <variant>

#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;

bool isCamOperation(const ReplayStep::Kind& kind) {
    return std::visit(
        [](const auto& step) {
            using T = std::decay_t<decltype(step)>;
            return std::is_same_v<T, ReplayStep::CamContour> || std::is_same_v<T, ReplayStep::CamBore> ||
                   std::is_same_v<T, ReplayStep::CamSurface> || std::is_same_v<T, ReplayStep::CamFace> ||
                   std::is_same_v<T, ReplayStep::CamEngrave> || std::is_same_v<T, ReplayStep::CamDrill> ||
                   std::is_same_v<T, ReplayStep::CamPocket>;
        },
        kind);
}

// Every occurrence of the phrase pointing at the sketch's red marks, which
// mean nothing beside a feature in the history.
std::string withoutRedMarks(std::string sentence) {
    static const std::string phrase = ", marked in red";
    for (auto at = sentence.find(phrase); at != std::string::npos; at = sentence.find(phrase, at))
        sentence.erase(at, phrase.size());
    return sentence;
}

// Why a feature that gave no step builds nothing.
std::string refusal(const ReplayInput& input, const Feature& feature) {
    const StepLookups& lookups = input.lookups;
    switch (feature.kind) {
    case Kind::hole:
        return kNoPointsToDrill;
    case Kind::artwork:
        if (!lookups.artworkLoops) return kArtworkNotBuilt;
        return kBuildsNothing;
    case Kind::gear:
        if (!lookups.gearProblem || !lookups.involuteToothOutline) return kGearNotBuilt;
        return kBuildsNothing;
    case Kind::extrude:
    case Kind::revolve:
    case Kind::loft:
    case Kind::sweep: {
        const auto sketch = input.sketchWithId(feature.sketchId);
        if (!sketch) return kSketchGone;
        if (feature.thinThickness) return kThinNeedsOneRun;
        const Sketch::Profile profile = sketch->profileLoops();
        if (const auto* error = std::get_if<Sketch::ProfileError>(&profile))
            return kBuildsNothingBecause + withoutRedMarks(sketch->profileErrorMessage(*error));
        return kBuildsNothing;
    }
    default:
        return kBuildsNothing;
    }
}

}  // namespace

std::string sketchPlaneLabel(const Sketch& sketch) {
    std::string label = "Sketch " + std::to_string(sketch.id) + " · " + sketch.planeRef->label();
    // The text-style variation selector keeps the sign from turning into a coloured emoji.
    if (sketch.referenceLost.get()) label += " ⚠︎";
    return label;
}

std::string holeSizeSignature(const FastenerSize& size) {
    std::string signature;
    for (double n : {size.clearanceNormal, size.clearanceClose, size.tapDrill, size.cboreDiameter, size.cboreDepth,
                     size.cskDiameter, size.pitch}) {
        if (!signature.empty()) signature += '|';
        signature += shortestText(n);
    }
    return signature;
}

std::shared_ptr<Sketch> ReplayInput::sketchWithId(std::optional<std::int64_t> id) const {
    if (!id) return nullptr;
    for (const auto& sketch : sketches) {
        if (sketch && sketch->id == *id) return sketch;
    }
    return nullptr;
}

std::optional<std::string> ReplayInput::sketchPlaneLabel(std::optional<std::int64_t> sketchId) const {
    auto sketch = sketchWithId(sketchId);
    if (!sketch) return std::nullopt;
    return morvo::sketchPlaneLabel(*sketch);
}

std::optional<std::string> ReplayInput::holeSizeSignature(const Feature& feature) const {
    if (feature.kind != Feature::Kind::hole || !feature.holeSize) return std::nullopt;
    auto size = fastenerSizes.find(*feature.holeSize);
    if (size == fastenerSizes.end()) return std::nullopt;
    return morvo::holeSizeSignature(size->second);
}

ReplayPlan planReplay(const ReplayInput& input) {
    const std::vector<Feature>& all = input.features;
    std::vector<Feature> history = all;
    if (auto index = input.rollbackIndex) {
        auto count = static_cast<std::size_t>(std::max<std::int64_t>(*index, 0));
        if (count < history.size()) history.resize(count);
    }

    StepPlanner planner(input, false);
    std::set<int> suppressedSketches;
    for (const Feature& f : history) {
        if (f.kind == Kind::sketch && f.suppressed && f.sketchId) suppressedSketches.insert(*f.sketchId);
    }
    const std::set<int>& held = input.heldBack;

    ReplayPlan plan;
    std::vector<ReplayStep>& steps = plan.steps;
    std::map<int, std::string>& refusals = plan.unbuiltFeatures;
    std::string runningKey;

    for (const Feature& feature : history) {
        if (feature.suppressed || held.count(feature.id)) continue;

        if (feature.kind != Kind::sketch && !suppressedSketches.empty()) {
            std::vector<int> uses = feature.loftSectionIds;
            if (feature.sketchId) uses.push_back(*feature.sketchId);
            if (feature.secondSketchId) uses.push_back(*feature.secondSketchId);
            if (std::any_of(uses.begin(), uses.end(), [&](int id) { return suppressedSketches.count(id) > 0; })) {
                refusals[feature.id] = kSketchSuppressed;
                continue;
            }
        }

        if (feature.kind == Kind::pattern) {
            auto source = std::find_if(all.begin(), all.end(), [&](const Feature& f) {
                return feature.patternSource && f.id == *feature.patternSource;
            });
            if (source == all.end() || source->suppressed || feature.patternCount < 2) {
                refusals[feature.id] = kNothingToRepeat;
                continue;
            }
            const std::string tag = "F" + std::to_string(feature.id);
            for (int n = 1; n < feature.patternCount; ++n) {
                auto kind = planner.patternInstanceKind(*source, feature, n);
                // A source that cannot be repeated ends the copies quietly.
                if (!kind) break;
                planner.bodyBefore = true;
                runningKey +=
                    "|" + planner.featureKey(feature) + "#" + std::to_string(n) + "|" + planner.featureKey(*source);
                steps.push_back(
                    ReplayStep{std::move(*kind), tag + "i" + std::to_string(n), feature.displayName(), runningKey});
            }
            continue;
        }

        if (auto kind = planner.stepKind(feature)) {
            // A CAM step leaves the body as it finds it.
            if (feature.kind != Kind::sketch && !isCamOperation(*kind)) planner.bodyBefore = true;
            runningKey += "|" + planner.featureKey(feature);
            steps.push_back(ReplayStep{std::move(*kind), "F" + std::to_string(feature.id),
                                       feature.displayName(input.sketchPlaneLabel(feature.sketchId)), runningKey});
            continue;
        }

        if (feature.kind == Kind::camSetup || feature.kind == Kind::camManual) {
            // Their settings reach later operations through the document.
            runningKey += "|" + planner.featureKey(feature);
            continue;
        }
        refusals[feature.id] = refusal(input, feature);
    }

    plan.planHasBodyBefore = planner.bodyBefore;
    plan.plannedWithoutStock = planner.plannedWithoutStock;
    return plan;
}

}  // namespace morvo
