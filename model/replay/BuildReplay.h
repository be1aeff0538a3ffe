#pragma once
// The part's history as the ordered kernel steps the replay runs, with one
// refusal sentence for each feature that builds nothing. The replay reads
// only its input; the document gathers that input and applies the plan.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/fasteners/FastenerSize.h"
#include "model/part/NotAvailable.h"
#include "model/replay/CamLookups.h"
#include "model/replay/ReplayStep.h"
#include "model/replay/StepLookups.h"

namespace morvo {

class Sketch;

// The sentences a feature that builds nothing shows beside itself.
inline constexpr const char* kSketchSuppressed = "Its sketch is suppressed";
inline constexpr const char* kNothingToRepeat = "Nothing to repeat — its source feature is gone or suppressed";
inline constexpr const char* kNoPointsToDrill = "No points to drill at";
inline constexpr const char* kSketchGone = "Its sketch is gone";
inline constexpr const char* kThinNeedsOneRun = "A thin extrude needs one open run of lines, or one closed loop";
inline constexpr const char* kBuildsNothing = "Builds nothing";
inline constexpr const char* kBuildsNothingBecause = "Builds nothing — ";
// Refusals of features the replay cannot build: artwork and gears while
// their lookup is empty.
inline const std::string kArtworkNotBuilt = notAvailableIs("Artwork");
inline const std::string kGearNotBuilt = notAvailableAre("Gears");
// What engraving and 3D surfacing record while they have no generator.
inline const std::string kToolpathsNotBuilt = notAvailableAre("Toolpaths");

// "Sketch 3 · XY" as history rows name a sketch, with a warning sign when
// the plane's reference is lost.
std::string sketchPlaneLabel(const Sketch& sketch);

// The size's drilling numbers as one text ("3.4|3.2|2.5|6.5|3.4|6.0|0.5"):
// it changes whenever a hole of this size would.
std::string holeSizeSignature(const FastenerSize& size);

// The CAM stock box's minimum and maximum corners.
using StockCorners = std::pair<std::array<double, 3>, std::array<double, 3>>;

// Everything a replay plan reads: the part's history and sketches, the
// fastener sizes its holes name, and the lookups that make text, artwork,
// gear and stock geometry.
struct ReplayInput {
    std::vector<Feature> features;  // the whole history, in replay order
    std::optional<std::int64_t> rollbackIndex;
    std::vector<std::shared_ptr<Sketch>> sketches;
    std::set<int> heldBack;                             // features a drag keeps out of the preview
    std::map<std::string, FastenerSize> fastenerSizes;  // by name, for every hole's size that resolves
    // Read for text, artwork and gear outlines; the stock comes from camStock.
    StepLookups lookups;
    // The stock box, or none without a stock; empty when nothing provides one.
    std::function<std::optional<StockCorners>()> camStock;
    // Tools, setup settings and holes for the CAM operations.
    CamLookups cam;

    std::shared_ptr<Sketch> sketchWithId(std::optional<std::int64_t> id) const;
    // "Sketch 3 · XY" for the history label of the sketch's feature, or none.
    std::optional<std::string> sketchPlaneLabel(std::optional<std::int64_t> sketchId) const;
    // The hole size's numbers as one text, or none when the feature is not a
    // hole or its size is unknown.
    std::optional<std::string> holeSizeSignature(const Feature& feature) const;
};

// Turns single features into kernel steps and cache-key text. Solid steps
// combine with the body before them, so the planner carries whether one
// stands yet, and notes a CAM feature keyed without a stock.
class StepPlanner {
public:
    explicit StepPlanner(const ReplayInput& input, bool bodyBefore = false) : input(input), bodyBefore(bodyBefore) {}

    const ReplayInput& input;
    bool bodyBefore;
    bool plannedWithoutStock = false;

    // The boolean a solid step uses: none without a body before it.
    MKBooleanOp effectiveOp(const Feature& feature) const;
    // The step a feature builds, or none when it builds nothing.
    std::optional<ReplayStep::Kind> stepKind(const Feature& feature) const;
    // The n-th copy of a pattern's source: holes and extrudes only.
    std::optional<ReplayStep::Kind> patternInstanceKind(const Feature& source, const Feature& pattern, int n) const;
    // The text that changes whenever the feature's step would.
    std::string featureKey(const Feature& feature);
};

// The steps, and what the document keeps from planning them.
struct ReplayPlan {
    std::vector<ReplayStep> steps;
    std::map<int, std::string> unbuiltFeatures;  // refusal sentence by feature id
    bool planHasBodyBefore = false;              // a solid step stands at the end
    bool plannedWithoutStock = false;
};

// Never fails: a feature that cannot be built is refused and the plan goes on.
ReplayPlan planReplay(const ReplayInput& input);

}  // namespace morvo
