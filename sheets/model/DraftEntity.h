#pragma once
// Free drafting on a sheet (sheet millimetres) or in a view (millimetres of
// its projection plane): lines, arcs, circles, polylines, texts, hatched
// areas and points. Angles are radians counter-clockwise.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/Hatching.h"
#include "sheets/model/SheetCoding.h"

namespace morvo {

enum class DraftStyle { visible, hidden, centre, phantom, thin };

template <>
struct SheetEnumNames<DraftStyle> {
    static constexpr std::array<std::string_view, 5> names{"visible", "hidden", "centre", "phantom", "thin"};
};

struct DraftEntity {
    struct Line {
        std::int64_t id = 0;
        Vec2 a, b;
        DraftStyle style = DraftStyle::visible;
        bool operator==(const Line&) const = default;
    };
    struct Arc {
        std::int64_t id = 0;
        Vec2 centre;
        double radius = 0;
        double start = 0;  // runs from start to end
        double end = 0;
        DraftStyle style = DraftStyle::visible;
        bool operator==(const Arc&) const = default;
    };
    struct Circle {
        std::int64_t id = 0;
        Vec2 centre;
        double radius = 0;
        DraftStyle style = DraftStyle::visible;
        bool operator==(const Circle&) const = default;
    };
    struct Polyline {
        std::int64_t id = 0;
        std::vector<Vec2> points;
        bool closed = false;
        DraftStyle style = DraftStyle::visible;
        bool operator==(const Polyline&) const = default;
    };
    struct Text {
        std::int64_t id = 0;
        Vec2 at;  // the left end of the run
        std::string text;
        double height = 0;
        double angle = 0;
        bool operator==(const Text&) const = default;
    };
    struct Hatch {
        std::int64_t id = 0;
        std::vector<Vec2> loop;  // closed implicitly
        MaterialHatch material = MaterialHatch::none;
        bool operator==(const Hatch&) const = default;
    };
    struct Point {
        std::int64_t id = 0;
        Vec2 at;
        bool operator==(const Point&) const = default;
    };

    std::variant<Line, Arc, Circle, Polyline, Text, Hatch, Point> value{Line{}};

    std::int64_t id() const;

    bool operator==(const DraftEntity&) const = default;
    Json toJson() const;
    static DraftEntity fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
