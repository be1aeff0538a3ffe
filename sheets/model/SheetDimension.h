#pragma once
// A dimension placed on a sheet: its measured ends are anchors on the edges
// of one view's projection; the value is measured each time it is drawn.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/geometry/Vec2.h"
#include "sheets/model/SheetCoding.h"

namespace morvo {

enum class DimensionKind {
    horizontal,
    vertical,
    aligned,
    radius,
    diameter,
    angle,
    ordinateX,
    ordinateY,
    jogged,
    arcLength,
    chamfer,
    holeCallout
};

template <>
struct SheetEnumNames<DimensionKind> {
    static constexpr std::array<std::string_view, 12> names{"horizontal", "vertical",  "aligned",   "radius",
                                                            "diameter",   "angle",     "ordinateX", "ordinateY",
                                                            "jogged",     "arcLength", "chamfer",   "holeCallout"};
};

struct DimAnchor {
    std::optional<std::string> edgeKey;
    double fraction = 0;    // along the edge, 0 at its start
    Vec2 pointModel;        // projection-plane model millimetres, when made
    Vec2 bboxFraction;      // the same point within the view's model box

    bool operator==(const DimAnchor&) const = default;
    Json toJson() const;
    static DimAnchor fromJson(const Json& json, const std::string& path = "");
};

struct Tolerance {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct Symmetric {
        double value = 0;
        bool operator==(const Symmetric&) const = default;
    };
    struct Deviation {
        double plus = 0;
        double minus = 0;  // a magnitude
        bool operator==(const Deviation&) const = default;
    };
    struct Limits {
        double upper = 0;
        double lower = 0;
        bool operator==(const Limits&) const = default;
    };
    struct Basic {
        bool operator==(const Basic&) const = default;
    };
    struct Reference {
        bool operator==(const Reference&) const = default;
    };
    struct Fit {
        std::string designation;  // "H7/g6"
        bool operator==(const Fit&) const = default;
    };

    std::variant<None, Symmetric, Deviation, Limits, Basic, Reference, Fit> value{None{}};

    struct Legacy;
    // A tolerance from an older drawing's free-text note, and the text that
    // was no tolerance. Never fails.
    static Legacy parseLegacy(std::string_view text);

    bool operator==(const Tolerance&) const = default;
    Json toJson() const;
    static Tolerance fromJson(const Json& json, const std::string& path = "");
};

struct Tolerance::Legacy {
    Tolerance tolerance;
    std::optional<std::string> rest;
    bool operator==(const Legacy&) const = default;
};

struct DrivenLink {
    std::string target;  // the model parameter's key
    double sense = 1;

    bool operator==(const DrivenLink&) const = default;
    Json toJson() const;
    static DrivenLink fromJson(const Json& json, const std::string& path = "");
};

struct SheetDimension {
    std::int64_t id = 0;
    std::optional<std::int64_t> viewId;
    DimensionKind kind = DimensionKind::horizontal;
    DimAnchor a;
    DimAnchor b;
    std::optional<DimAnchor> vertex;
    double offset = 0;
    std::optional<std::string> textOverride;
    std::int64_t precision = 2;
    Tolerance tolerance;
    std::optional<std::int64_t> countPrefix;
    std::optional<std::string> suffix;
    std::optional<bool> dual;
    std::optional<DrivenLink> driven;

    bool operator==(const SheetDimension&) const = default;
    Json toJson() const;
    static SheetDimension fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
