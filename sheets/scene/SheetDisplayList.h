#pragma once
// The picture of one sheet: a flat list of display items, each a bundle of
// 2D paths and text runs in one pen, tagged with the sheet element it belongs
// to. The editor draws and picks in it and the writers export it; it is
// built afresh for every build and never saved. Sheet millimetres, y up.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "sheets/model/Paper.h"
#include "sheets/model/SheetCoding.h"

namespace morvo {

// The line class of an item; the renderer derives width, dash and colour.
enum class PenClass {
    visible,
    hidden,
    centre,
    phantom,
    dimension,
    extensionLine,
    leader,
    cuttingPlane,
    hatch,
    border,
    zone,
    titleThick,
    titleThin,
    draftVisible,
    draftHidden,
    draftCentre,
    draftThin,
    text,
    label,
    screenOnly,
};

template <>
struct SheetEnumNames<PenClass> {
    static constexpr std::array<std::string_view, 20> names{
        "visible",     "hidden",     "centre",    "phantom",      "dimension",   "extensionLine", "leader",
        "cuttingPlane", "hatch",     "border",    "zone",         "titleThick",  "titleThin",     "draftVisible",
        "draftHidden", "draftCentre", "draftThin", "text",        "label",       "screenOnly"};
};

// Which point of a text run lies at its `at` horizontally.
enum class TextAnchor { centre, left, right };

struct SceneFill {
    struct Tint {
        double opacity = 1;  // the pen's ink at this opacity, 0 to 1
        bool operator==(const Tint&) const = default;
    };
    // The paper colour: masks what lies beneath; the paths are not stroked.
    struct Paper {
        bool operator==(const Paper&) const = default;
    };
    struct Solid {
        bool operator==(const Solid&) const = default;
    };

    std::variant<Tint, Paper, Solid> value{Solid{}};

    static SceneFill tint(double opacity) { return {Tint{opacity}}; }
    static SceneFill paper() { return {Paper{}}; }
    static SceneFill solid() { return {Solid{}}; }
    bool operator==(const SceneFill&) const = default;
};

struct SceneText {
    Vec2 at;  // hit boxes treat the run as centred vertically on it
    std::string text;
    double height = 0;
    double angle = 0;  // radians, counter-clockwise
    TextAnchor anchor = TextAnchor::centre;
    bool bold = false;
    bool operator==(const SceneText&) const = default;
};

// Lower-left and upper-right corners.
struct HitBox {
    Vec2 low, high;
    bool operator==(const HitBox&) const = default;
};

struct ScenePath {
    struct Line {
        Vec2 from, to;
        bool operator==(const Line&) const = default;
    };
    // Angles in radians, counter-clockwise from x, running from start to end.
    struct Arc {
        Vec2 centre;
        double radius = 0, start = 0, end = 0;
        bool operator==(const Arc&) const = default;
    };
    struct Circle {
        Vec2 centre;
        double radius = 0;
        bool operator==(const Circle&) const = default;
    };
    // Semi-axes, the unit direction of the major one, parameter angles.
    struct Ellipse {
        Vec2 centre;
        double major = 0, minor = 0;
        Vec2 axis{1, 0};
        double start = 0, end = 0;
        bool operator==(const Ellipse&) const = default;
    };
    struct Polyline {
        std::vector<Vec2> points;
        bool closed = false;
        bool operator==(const Polyline&) const = default;
    };

    std::variant<Line, Arc, Circle, Ellipse, Polyline> value{Line{}};

    static ScenePath line(Vec2 from, Vec2 to) { return {Line{from, to}}; }
    static ScenePath arc(Vec2 centre, double radius, double start, double end) {
        return {Arc{centre, radius, start, end}};
    }
    static ScenePath circle(Vec2 centre, double radius) { return {Circle{centre, radius}}; }
    static ScenePath ellipse(Vec2 centre, double major, double minor, Vec2 axis, double start, double end) {
        return {Ellipse{centre, major, minor, axis, start, end}};
    }
    static ScenePath polyline(std::vector<Vec2> points, bool closed) { return {Polyline{std::move(points), closed}}; }
    // The closed polyline min, (max.x, min.y), max, (min.x, max.y).
    static ScenePath rectangle(Vec2 min, Vec2 max);

    // Arcs at one segment per 15 degrees (at least 4, ellipses 6), circles
    // as 24 points without closing back, polylines as stored (open).
    std::vector<Vec2> flattened() const;
    // Distance to the point chain (a closed polyline closes back);
    // infinity for a path without points.
    double distance(Vec2 p) const;

    bool operator==(const ScenePath&) const = default;
};

// The sheet element an item belongs to: the unit of selection, hover,
// editing and dragging. Cases without a payload keep id 0 and an empty key.
struct SceneOwner {
    enum class Case {
        sheet,
        frame,
        titleBlock,
        zones,
        view,
        viewLabel,
        dimension,
        note,
        gdt,
        balloon,
        table,
        hatch,
        cloud,
        wipeout,
        revisions,
        draft,
        centreline,
        badge,
    };

    Case which = Case::sheet;
    std::int64_t id = 0;  // the element's id; the view id of a centreline
    std::string edgeKey;  // centreline only: the feature it was derived for

    static SceneOwner of(Case which, std::int64_t id = 0) { return {which, id, {}}; }
    static SceneOwner centreline(std::int64_t viewId, std::string edgeKey) {
        return {Case::centreline, viewId, std::move(edgeKey)};
    }

    bool operator==(const SceneOwner&) const = default;
    auto operator<=>(const SceneOwner&) const = default;
};

struct SceneItem {
    std::int64_t id = 0;
    SceneOwner owner;
    int z = 0;
    PenClass pen = PenClass::visible;
    std::vector<ScenePath> paths;
    std::vector<SceneText> texts;
    std::optional<SceneFill> fill;
    std::optional<std::string> sourceKey;
    bool overridden = false;
    bool hidden = false;
    std::optional<std::vector<std::vector<Vec2>>> hatchLoops;

    // One box per path with points, then one per text run: 0.62 × height
    // per user-perceived character, centred vertically on `at`, unrotated.
    std::vector<HitBox> hitBoxes() const;
    // The box around all hit boxes; none when there are none.
    std::optional<HitBox> bounds() const;

    bool operator==(const SceneItem&) const = default;
};

// The geometry of one drawn dimension, for true DXF dimension entities.
struct SceneDimensionRecord {
    struct Kind {
        struct Rotated {
            double degrees = 0;  // direction of the dimension line
            bool operator==(const Rotated&) const = default;
        };
        struct Ordinate {
            bool isX = false;
            bool operator==(const Ordinate&) const = default;
        };
        struct Aligned {
            bool operator==(const Aligned&) const = default;
        };
        struct Radius {
            bool operator==(const Radius&) const = default;
        };
        struct Diameter {
            bool operator==(const Diameter&) const = default;
        };
        struct Angular3Point {
            bool operator==(const Angular3Point&) const = default;
        };
        std::variant<Rotated, Ordinate, Aligned, Radius, Diameter, Angular3Point> value{Aligned{}};
        bool operator==(const Kind&) const = default;
    };

    Kind kind;
    Vec2 a, b;
    std::optional<Vec2> c;
    Vec2 line;
    Vec2 textAt;
    std::string text;
    bool operator==(const SceneDimensionRecord&) const = default;
};

struct SheetDisplayList {
    static constexpr double cell = 20;  // side of a spatial-hash cell, mm
    // An item whose bounds would touch more cells than this (drafting that
    // runs off towards infinity in file data) is kept in `overflow`, which
    // every pick also scans, so indexing and picking stay bounded.
    static constexpr double maxIndexedCells = 10000;

    std::vector<SceneItem> items;
    Vec2 page;
    PaperStyle paperStyle = PaperStyle::minimal;
    std::map<SceneOwner, Vec2> resolvedOffsets;
    std::map<std::int64_t, SceneDimensionRecord> dimensionRecords;
    std::set<std::int64_t> lostDimensions;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> buckets;
    std::vector<std::int64_t> overflow;
    // Short names of sheet content this build could not draw, each once, in
    // the order met ("plan drawings", "table rows").
    std::vector<std::string> notDrawn;

    // Appends the item and enters it in every cell its bounds touch; an item
    // without bounds, or with bounds that are not finite, is never picked.
    void append(SceneItem item);
    std::vector<SceneItem> itemsOwned(const SceneOwner& owner) const;
    // The pickable items within `tolerance` of the point, nearest first, then
    // higher z, then later appended. A point that is not finite or a negative
    // tolerance finds nothing.
    std::vector<SceneItem> itemsAt(Vec2 point, double tolerance) const;
    static std::int64_t cellKey(std::int64_t ix, std::int64_t iy);

    // Records that the build left some content out; each name once.
    void noteNotDrawn(const std::string& name);
    // One sentence naming everything left out, for a badge or an export's
    // refusal; none while nothing was left out.
    std::optional<std::string> notDrawnSentence() const;
};

}  // namespace morvo

template <>
struct std::hash<morvo::SceneOwner> {
    // The case's declaration index first, then the payload.
    std::size_t operator()(const morvo::SceneOwner& owner) const noexcept {
        std::size_t seed = std::hash<int>()(static_cast<int>(owner.which));
        auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
        mix(std::hash<std::int64_t>()(owner.id));
        mix(std::hash<std::string>()(owner.edgeKey));
        return seed;
    }
};
