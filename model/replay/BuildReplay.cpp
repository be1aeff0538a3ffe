#include "model/replay/BuildReplay.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/document/Document.h"
#include "model/replay/StepLookups.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;

bool isCamOperation(Kind kind) {
    return static_cast<int>(kind) >= static_cast<int>(Kind::camSetup) && kind != Kind::camSetup &&
           kind != Kind::camManual;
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
std::string refusal(const Document& document, const Feature& feature) {
    const StepLookups& lookups = stepLookups();
    switch (feature.kind) {
    case Kind::hole: return kNoPointsToDrill;
    case Kind::text:
        if (!lookups.textOutlineLoops) return kTextNotBuilt;
        return kBuildsNothing;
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
        const auto sketch = document.sketchWithId(feature.sketchId);
        if (!sketch) return kSketchGone;
        if (feature.thinThickness) return kThinNeedsOneRun;
        const Sketch::Profile profile = sketch->profileLoops();
        if (const auto* error = std::get_if<Sketch::ProfileError>(&profile))
            return kBuildsNothingBecause + withoutRedMarks(sketch->profileErrorMessage(*error));
        return kBuildsNothing;
    }
    default:
        if (isCamOperation(feature.kind)) return kToolpathsNotBuilt;
        return kBuildsNothing;
    }
}

}  // namespace

StepLookups& stepLookups() {
    static StepLookups lookups;
    return lookups;
}

std::vector<ReplayStep> buildReplay(Document& document) {
    const std::vector<Feature>& all = document.part().features.get();
    std::vector<Feature> history = all;
    if (auto index = document.part().rollbackIndex.get()) {
        auto count = static_cast<std::size_t>(std::max<std::int64_t>(*index, 0));
        if (count < history.size()) history.resize(count);
    }

    document.planHasBodyBefore.set(false);
    std::set<int> suppressedSketches;
    for (const Feature& f : history) {
        if (f.kind == Kind::sketch && f.suppressed && f.sketchId) suppressedSketches.insert(*f.sketchId);
    }
    const std::set<int> held = document.previewSuppressed.get();

    std::vector<ReplayStep> steps;
    std::map<int, std::string> refusals;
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
                auto kind = document.patternInstanceKind(*source, feature, n);
                // A source that cannot be repeated ends the copies quietly.
                if (!kind) break;
                document.planHasBodyBefore.set(true);
                runningKey += "|" + document.featureKey(feature) + "#" + std::to_string(n) + "|" +
                              document.featureKey(*source);
                steps.push_back(ReplayStep{std::move(*kind), tag + "i" + std::to_string(n), feature.displayName(),
                                           runningKey});
            }
            continue;
        }

        if (auto kind = document.stepKind(feature)) {
            if (feature.kind != Kind::sketch) document.planHasBodyBefore.set(true);
            runningKey += "|" + document.featureKey(feature);
            steps.push_back(ReplayStep{std::move(*kind), "F" + std::to_string(feature.id),
                                       feature.displayName(document.sketchPlaneLabel(feature.sketchId)), runningKey});
            continue;
        }

        if (feature.kind == Kind::camSetup || feature.kind == Kind::camManual) {
            // Their settings reach later operations through the document.
            runningKey += "|" + document.featureKey(feature);
            continue;
        }
        refusals[feature.id] = refusal(document, feature);
    }

    document.unbuiltFeatures.set(std::move(refusals));
    return steps;
}

}  // namespace morvo
