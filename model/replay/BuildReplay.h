#pragma once
// The part's history as the ordered kernel steps the replay runs, with one
// refusal sentence for each feature that builds nothing.
#include <string>
#include <vector>

#include "model/part/NotAvailable.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

class Document;

// The sentences a feature that builds nothing shows beside itself.
inline constexpr const char* kSketchSuppressed = "Its sketch is suppressed";
inline constexpr const char* kNothingToRepeat = "Nothing to repeat — its source feature is gone or suppressed";
inline constexpr const char* kNoPointsToDrill = "No points to drill at";
inline constexpr const char* kSketchGone = "Its sketch is gone";
inline constexpr const char* kThinNeedsOneRun = "A thin extrude needs one open run of lines, or one closed loop";
inline constexpr const char* kBuildsNothing = "Builds nothing";
inline constexpr const char* kBuildsNothingBecause = "Builds nothing — ";
// Features whose outlines or toolpaths come from parts this build lacks.
inline const std::string kTextNotBuilt = notAvailableIs("Engraved text");
inline const std::string kArtworkNotBuilt = notAvailableIs("Artwork");
inline const std::string kGearNotBuilt = notAvailableAre("Gears");
inline const std::string kToolpathsNotBuilt = notAvailableAre("Toolpaths");

// Main thread only. Sets planHasBodyBefore while it runs, writes
// unbuiltFeatures once at the end and may raise plannedWithoutStock. Never
// fails: a feature that cannot be built is refused and the build goes on.
std::vector<ReplayStep> buildReplay(Document& document);

}  // namespace morvo
