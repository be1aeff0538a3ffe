#pragma once
// The settings a sheet set shares with all its sheets: drafting style,
// dimension units and title block template; and the fill of cut walls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sheets/model/SheetCoding.h"

namespace morvo {

// Lengths are millimetres on paper; a default-made style is the set's default.
struct SheetStyle {
    std::string name = "ASME Y14";
    double thickPen = 0.6;
    double thinPen = 0.3;
    std::vector<double> hiddenDash{3, 1};
    std::vector<double> centreDash{20, 1.5, 3, 1.5};
    std::vector<double> phantomDash{20, 1.5, 3, 1.5, 3, 1.5};
    std::vector<double> cuttingPlaneDash{6, 1.5};
    double centreMarkArm = 3;
    double centreMarkOvershoot = 2;
    double hatchPitch = 3;
    double hatchAngleDegrees = 45;
    double arrowLength = 3;
    double arrowWidth = 1;
    double textHeight = 3;
    double labelTextHeight = 6;
    double dimensionFirstOffset = 10;
    double dimensionStack = 8;
    double extensionGap = 1.5;
    double extensionOvershoot = 2;
    double textGap = 1;

    bool operator==(const SheetStyle&) const = default;
    Json toJson() const;
    static SheetStyle fromJson(const Json& json, const std::string& path = "");
};

struct SheetUnits {
    bool dual = false;
    std::int64_t precision = 2;
    std::int64_t angularPrecision = 1;

    bool operator==(const SheetUnits&) const = default;
    Json toJson() const;
    static SheetUnits fromJson(const Json& json, const std::string& path = "");
};

// The general tolerance note of a new set; two spaces between the groups.
inline constexpr const char* kDefaultToleranceNote =
    "UNLESS OTHERWISE SPECIFIED: DIMENSIONS ARE IN MILLIMETERS. TOLERANCES: .X ±0.5  .XX ±0.25  .XXX ±0.13  "
    "ANGULAR ±0.5°";

struct TitleBlockTemplate {
    struct Field {
        std::string id;
        std::string label;
        std::optional<std::string> placeholder;

        bool operator==(const Field&) const = default;
        Json toJson() const;
        static Field fromJson(const Json& json, const std::string& path = "");
    };

    std::vector<Field> fields = defaultFields();
    std::string toleranceNote = kDefaultToleranceNote;
    bool thirdAngle = true;

    // The sixteen fields of a new set, in order.
    static std::vector<Field> defaultFields();
    // The first field with this id, if any.
    const Field* field(const std::string& id) const;

    bool operator==(const TitleBlockTemplate&) const = default;
    Json toJson() const;
    static TitleBlockTemplate fromJson(const Json& json, const std::string& path = "");
};

enum class WallFill { solid, grey, hatch };

template <>
struct SheetEnumNames<WallFill> {
    static constexpr std::array<std::string_view, 3> names{"solid", "grey", "hatch"};
};

}  // namespace morvo
