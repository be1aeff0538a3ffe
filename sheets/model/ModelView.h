#pragma once
// One view placed on a sheet: a projection of the part (base, or derived
// from another view of the same sheet) or a drawing of the floor plan. It
// stores only what was placed and chosen; nothing geometric is cached.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plan/model/PlanElevation.h"
#include "platform/geometry/Vec2.h"
#include "sheets/model/DraftEntity.h"
#include "sheets/model/SheetCoding.h"

namespace morvo {

template <>
struct SheetEnumNames<PlanElevation::Facing> {
    static constexpr auto names = PlanElevation::facingNames;
};

// The model is Z-up; the normal points from the viewer into the part.
struct ViewDirection {
    enum class Case { front, back, left, right, top, bottom, isometric, custom };

    Case which = Case::front;
    // Only a custom direction carries vectors; named ones ignore them.
    SheetVector normal;
    SheetVector up;

    ViewDirection() = default;
    ViewDirection(Case named) : which(named) {}
    static ViewDirection custom(SheetVector normal, SheetVector up);

    struct Vectors {
        SheetVector normal;
        SheetVector up;
        bool operator==(const Vectors&) const = default;
    };
    // The named directions' unit vectors; a custom one's as stored.
    Vectors vectors() const;
    // "Front" … "Isometric"; "View" for a custom direction.
    std::string title() const;

    bool operator==(const ViewDirection& other) const;
    Json toJson() const;
    static ViewDirection fromJson(const Json& json, const std::string& path = "");
};

enum class SectionKind { full, offset, half };

template <>
struct SheetEnumNames<SectionKind> {
    static constexpr std::array<std::string_view, 3> names{"full", "offset", "half"};
};

enum class Axis { x, y };

template <>
struct SheetEnumNames<Axis> {
    static constexpr std::array<std::string_view, 2> names{"x", "y"};
};

// A region of the parent's projection plane, in model millimetres.
struct DetailClip {
    struct Circle {
        Vec2 centre;
        double radius = 0;
        bool operator==(const Circle&) const = default;
    };
    struct Box {
        Vec2 min, max;
        bool operator==(const Box&) const = default;
    };

    std::variant<Circle, Box> value{Circle{}};

    bool operator==(const DetailClip&) const = default;
    Json toJson() const;
    static DetailClip fromJson(const Json& json, const std::string& path = "");
};

struct EdgeOverride {
    struct Action {
        struct Suppress {
            bool operator==(const Suppress&) const = default;
        };
        struct Moved {
            Vec2 by;  // projection-plane model millimetres
            bool operator==(const Moved&) const = default;
        };
        struct Trimmed {
            double from = 0;  // fractions along the edge
            double to = 1;
            bool operator==(const Trimmed&) const = default;
        };

        std::variant<Suppress, Moved, Trimmed> value{Suppress{}};

        bool operator==(const Action&) const = default;
        Json toJson() const;
        static Action fromJson(const Json& json, const std::string& path = "");
    };

    std::string edgeKey;  // a model edge name, or "outline:" and a number
    Action action;

    bool operator==(const EdgeOverride&) const = default;
    Json toJson() const;
    static EdgeOverride fromJson(const Json& json, const std::string& path = "");
};

// What a view shows; `parent` is the id of another view on the same sheet.
struct ViewKind {
    struct Base {
        ViewDirection direction;
        bool operator==(const Base&) const = default;
    };
    struct Projected {
        std::int64_t parent = 0;
        ViewDirection direction;
        bool operator==(const Projected&) const = default;
    };
    struct Section {
        std::int64_t parent = 0;
        std::vector<Vec2> line;  // the parent's projection plane, model millimetres
        SectionKind kind = SectionKind::full;
        bool operator==(const Section&) const = default;
    };
    struct Detail {
        std::int64_t parent = 0;
        DetailClip clip;
        double magnification = 1;
        bool operator==(const Detail&) const = default;
    };
    struct Auxiliary {
        std::int64_t parent = 0;
        std::string faceName;
        bool operator==(const Auxiliary&) const = default;
    };
    struct Broken {
        std::int64_t parent = 0;
        Axis axis = Axis::x;
        double gapFrom = 0;
        double gapTo = 0;
        bool operator==(const Broken&) const = default;
    };
    struct Plan {
        std::int64_t storeyId = 0;
        bool operator==(const Plan&) const = default;
    };
    struct Elevation {
        PlanElevation::Facing facing = PlanElevation::Facing::south;
        bool operator==(const Elevation&) const = default;
    };
    struct BuildingSection {
        std::vector<Vec2> line;  // floor-plan millimetres
        bool operator==(const BuildingSection&) const = default;
    };

    std::variant<Base, Projected, Section, Detail, Auxiliary, Broken, Plan, Elevation, BuildingSection> value{Base{}};

    // The parent view of a derived view; none for the others.
    std::optional<std::int64_t> parent() const;

    bool operator==(const ViewKind&) const = default;
    Json toJson() const;
    static ViewKind fromJson(const Json& json, const std::string& path = "");
};

struct ModelView {
    std::int64_t id = 0;
    std::string label;
    ViewKind kind;
    Vec2 centre;  // sheet millimetres
    std::optional<double> alongParent;
    std::optional<double> scale;  // absent means 1
    bool showHidden = false;
    bool showCentreMarks = false;
    bool showThreads = false;
    std::vector<EdgeOverride> overrides;
    std::vector<DraftEntity> draft;
    std::map<std::int64_t, bool> layerVisibility;
    std::optional<Vec2> planAnchor;

    bool operator==(const ModelView&) const = default;
    Json toJson() const;
    static ModelView fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
