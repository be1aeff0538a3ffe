#pragma once
// How the extrude sheet reads the faces picked in the viewport as the face an
// extrusion starts on and the face it stops at. A pure function, so the sheet
// and its tests share one rule.
#include <optional>
#include <string>
#include <vector>

namespace morvo {

struct FacePickSplit {
    std::optional<std::string> start;
    std::optional<std::string> end;
    bool operator==(const FacePickSplit&) const = default;
};

// With a start wanted the first pick starts, and a second pick ends when an
// end is wanted too; one pick never serves as both. With only an end wanted
// the first pick ends. No picks, or nothing wanted, give neither.
FacePickSplit splitFacePicks(const std::vector<std::string>& picks, bool wantsStart, bool wantsEnd);

}  // namespace morvo
