#pragma once
// The eight kinds of annotation a sheet holds besides views and dimensions,
// as saved values. Points are millimetres; see each field for its frame.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/Hatching.h"
#include "sheets/model/SheetCoding.h"

namespace morvo {

struct SheetNote {
    std::int64_t id = 0;
    std::optional<std::int64_t> viewId;
    std::string text;
    std::optional<Vec2> anchor;
    std::optional<Vec2> anchorFraction;
    Vec2 offset;

    bool operator==(const SheetNote&) const = default;
    Json toJson() const;
    static SheetNote fromJson(const Json& json, const std::string& path = "");
};

// A feature control frame, or a datum symbol when isDatum.
struct SheetGdt {
    // An offset equal to this is one the user never placed: the scene places it.
    static constexpr Vec2 defaultOffset{14, 10};

    std::int64_t id = 0;
    std::int64_t viewId = 0;
    Vec2 anchor;  // the view's projected model coordinates
    std::optional<Vec2> anchorFraction;
    Vec2 offset = defaultOffset;
    bool isDatum = false;
    std::string symbol;
    std::string tolerance;
    std::string datums;
    std::string letter;

    bool operator==(const SheetGdt&) const = default;
    Json toJson() const;
    static SheetGdt fromJson(const Json& json, const std::string& path = "");
};

struct SheetBalloon {
    static constexpr Vec2 defaultOffset{9, 9};

    std::int64_t id = 0;
    std::int64_t itemNumber = 0;
    std::int64_t viewId = 0;
    Vec2 anchor;
    std::optional<Vec2> anchorFraction;
    Vec2 offset = defaultOffset;

    bool operator==(const SheetBalloon&) const = default;
    Json toJson() const;
    static SheetBalloon fromJson(const Json& json, const std::string& path = "");
};

struct SheetTable {
    // What the table is and what fills its rows; payloads name a view or panel.
    struct Kind {
        struct Generic { bool operator==(const Generic&) const = default; };
        struct HoleTable { std::int64_t viewId = 0; bool operator==(const HoleTable&) const = default; };
        struct PartsList { bool operator==(const PartsList&) const = default; };
        struct Schedule { bool operator==(const Schedule&) const = default; };
        struct PanelSchedule { bool operator==(const PanelSchedule&) const = default; };
        struct PanelScheduleFor { std::int64_t panelId = 0; bool operator==(const PanelScheduleFor&) const = default; };
        struct LoadCalculation { bool operator==(const LoadCalculation&) const = default; };
        struct PanelDirectory { std::int64_t panelId = 0; bool operator==(const PanelDirectory&) const = default; };
        struct PanelElevation { std::int64_t panelId = 0; bool operator==(const PanelElevation&) const = default; };
        struct OneLine { bool operator==(const OneLine&) const = default; };
        struct ElectricalLegend { bool operator==(const ElectricalLegend&) const = default; };
        struct PlantingSchedule { bool operator==(const PlantingSchedule&) const = default; };

        std::variant<Generic, HoleTable, PartsList, Schedule, PanelSchedule, PanelScheduleFor, LoadCalculation,
                     PanelDirectory, PanelElevation, OneLine, ElectricalLegend, PlantingSchedule>
            value{Generic{}};

        bool operator==(const Kind&) const = default;
        Json toJson() const;
        static Kind fromJson(const Json& json, const std::string& path = "");
    };

    std::int64_t id = 0;
    std::string title;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    Vec2 at;  // top-left corner, sheet millimetres
    Kind kind;

    bool operator==(const SheetTable&) const = default;
    Json toJson() const;
    static SheetTable fromJson(const Json& json, const std::string& path = "");
};

struct SheetHatch {
    std::int64_t id = 0;
    std::int64_t viewId = 0;
    Vec2 seed;  // a point inside the area to hatch
    MaterialHatch material = MaterialHatch::none;

    bool operator==(const SheetHatch&) const = default;
    Json toJson() const;
    static SheetHatch fromJson(const Json& json, const std::string& path = "");
};

struct SheetCloud {
    std::int64_t id = 0;
    Vec2 min;
    Vec2 max;
    std::int64_t tag = 0;

    bool operator==(const SheetCloud&) const = default;
    Json toJson() const;
    static SheetCloud fromJson(const Json& json, const std::string& path = "");
};

struct SheetWipeout {
    std::int64_t id = 0;
    Vec2 min;
    Vec2 max;

    bool operator==(const SheetWipeout&) const = default;
    Json toJson() const;
    static SheetWipeout fromJson(const Json& json, const std::string& path = "");
};

struct SheetRevision {
    std::int64_t id = 0;
    std::string rev;
    std::string note;
    std::string date;  // as typed

    bool operator==(const SheetRevision&) const = default;
    Json toJson() const;
    static SheetRevision fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
