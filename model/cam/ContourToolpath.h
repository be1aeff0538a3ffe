#pragma once
// The contour generator: a cutter round a flat face's outline and, by
// choice, its holes, level by level, with a finishing lap, leads, ramps and
// holding tabs. Also cuts edge chamfers (one level, at the cutting feed).
#include <map>
#include <optional>

#include "exchange/cut/CutProfile.h"
#include "model/cam/Toolpath.h"

namespace morvo {

struct ContourToolpathInput {
    CutProfile profile;                      // tool-centre loops at finished size: outline, then holes
    std::optional<CutProfile> roughProfile;  // grown further by the finishing allowance
    int toolId = 0;
    int operationId = 0;
    bool climb = true;
    double finishFeed = 0;
    bool finishAtCuttingFeed = false;
    int tabCount = 0;
    double toolRadius = 0;
    double depth = 0;     // below the face, positive
    double stepdown = 0;  // raised to 0.01
    double feed = 0;
    double plunge = 0;
    double safe = 0;      // travel height above the face
    double leadIn = 0;    // 0 for none
    double rampAngle = 0; // degrees; 0 or less plunges straight
    double tabWidth = 0;
    double tabHeight = 0;
    int loopsChoice = 0;  // 0 both, 1 outer outline only, 2 holes only
    bool noTabs = false;
    std::map<int, double> holeFloors;       // hole index -> floor depth, for holes ending above the depth
    std::map<int, double> roughHoleFloors;  // the same for the rough profile
};

// Never fails: nothing to cut gives a toolpath without moves; settings that
// ask for too many passes give an empty one marked tooManyPasses.
Toolpath contourToolpath(const ContourToolpathInput& input);

}  // namespace morvo
