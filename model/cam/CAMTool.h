#pragma once
// Cutting tools and the speeds and feeds they cut at. A tool's own rpm, feed
// and plunge are its aluminium numbers; every other material is reached by
// scaling the spindle speed with the surface speeds and the chip per tooth
// with the chip loads, unless the tool carries numbers of its own for it.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part/CAMParameters.h"
#include "platform/json/Json.h"

namespace morvo {

// The cutting data of one tool in one material.
struct CAMFeeds {
    double rpm = 0;            // rev/min
    double feed = 0;           // mm/min
    double plunge = 0;         // mm/min
    std::optional<double> vc;  // surface speed, m/min
    std::optional<double> fz;  // chip load, mm per tooth

    bool operator==(const CAMFeeds&) const = default;
    Json toJson() const;
    // rpm, feed and plunge are required; throws JsonError.
    static CAMFeeds fromJson(const Json& json, const std::string& path = "");
};

struct CAMTool {
    enum class Kind { endmill, ballnose, drill, chamfer, tap };

    int id = 0;
    std::string name;
    Kind kind = Kind::endmill;
    double diameter = 0;  // mm
    int flutes = 2;       // below 2 counts as 1 in every formula
    double length = 0;    // flute length, mm
    std::optional<double> stickout;
    double rpm = 0;  // the tool's own (aluminium) numbers
    double feed = 0;
    double plunge = 0;
    // By material raw value.
    std::optional<std::map<std::string, CAMFeeds>> feeds;
    std::optional<double> tip;  // a chamfer tool's flat tip diameter, mm

    bool operator==(const CAMTool&) const = default;
    Json toJson() const;
    // Every field but stickout, feeds and tip is required; throws JsonError.
    static CAMTool fromJson(const Json& json, const std::string& path = "");

    // The six tools always present, ids 1 to 6; made once.
    static const std::vector<CAMTool>& builtIn();
    // An entry for each of the seven materials.
    static std::map<std::string, CAMFeeds> defaultFeeds(Kind kind, int flutes, double diameter);
    // The entry for a material scaled from the tool's own numbers.
    CAMFeeds scaledFeeds(CAMMaterial material) const;
    // The speeds and feeds of this tool in this material (aluminium when
    // none) on a spindle whose top speed is cap. Pure.
    CAMFeeds cuttingData(std::optional<CAMMaterial> material, std::optional<double> cap) const;
};

const std::array<CAMTool::Kind, 5>& allCAMToolKinds();
std::string_view storedName(CAMTool::Kind kind);
std::optional<CAMTool::Kind> camToolKindNamed(std::string_view rawValue);

// The material table: surface speed (m/min) and chip per tooth per mm of
// diameter.
double surfaceSpeed(CAMMaterial material);
double chipFactor(CAMMaterial material);

// The flute count the formulas use: at least 1.
int effectiveFlutes(int flutes);

}  // namespace morvo
