#pragma once
// What the CAM operation steps read from the document while features turn
// into steps: the tools and their cutting data, the setup's settings, the
// faces' heights and areas and the holes to drill. The replay itself sees
// only the values copied into each step, so the records that travel in a
// step (holes, stock, tools) have their saved JSON form here.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/cam/CAMStock.h"
#include "model/cam/CAMTool.h"
#include "model/cam/DrillHole.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

struct ReplayInput;

struct CamLookups {
    // The library tool with the id, or none.
    std::function<std::optional<CAMTool>(int toolId)> tool;
    // The built-in tools, then the library's own.
    std::function<std::vector<CAMTool>()> allTools;
    // The tool's feeds for the setup's material.
    std::function<CAMFeeds(const CAMTool& tool)> cuttingData;
    // The setup's clearance and spindle limit; kCamClearanceWithoutSetup and
    // kCamSpindleLimitWithoutSetup while empty.
    std::function<double()> clearance;
    std::function<double()> spindleLimit;
    // The stock's highest corner above the face's plane plus the clearance.
    std::function<double(const std::string& faceName)> contourSafeHeight;
    // The XY bounds of the named faces, or none.
    std::function<std::optional<std::pair<ReplayStep::Point2, ReplayStep::Point2>>(
        const std::vector<std::string>& faceNames)>
        surfaceArea;
    // The hole centres standing before the operation, of the size when named.
    std::function<std::vector<DrillHole>(int featureId, const std::optional<std::string>& size)> drillableHoles;
};

inline constexpr double kCamClearanceWithoutSetup = 5;
inline constexpr double kCamSpindleLimitWithoutSetup = 24000;

// The step a CAM operation feature builds, its unset settings filled; none
// when its tool, face, sketch runs, stock or record is missing. Setup and
// manual rows build none.
std::optional<ReplayStep::Kind> camStepKind(const ReplayInput& input, const Feature& feature);

// The records a CAM step carries, and back.
ReplayStep::CamRecord drillHoleRecord(const DrillHole& hole);
DrillHole drillHoleFromRecord(const ReplayStep::CamRecord& record);
ReplayStep::CamRecord stockRecord(const CAMStock& stock);
// The stock box's corners; none for a record that is not one.
std::optional<CAMStock> stockFromRecord(const ReplayStep::CamRecord& record);

}  // namespace morvo
