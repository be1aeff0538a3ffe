#pragma once
// The drawing-sheet editor's tool: its editing mode together with the picks
// that mode has collected so far. The ribbon arms a tool with every pending
// pick empty; the sheet editor's clicks fill the picks in.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/geometry/Vec2.h"
#include "sheets/model/Hatching.h"
#include "sheets/model/SheetDimension.h"
#include "sheets/scene/SheetDisplayList.h"

namespace morvo {

// The kind of drafting entity the draft tool draws.
enum class DraftTool { line, circle, arc3, polyline, text, point };

struct SheetTool {
    // One pick of a dimension-like tool, in sheet millimetres.
    struct DimPick {
        Vec2 page;
        std::optional<std::int64_t> viewId;
        std::optional<std::string> edgeKey;
        double fraction = 0;
        Vec2 model;
        bool operator==(const DimPick&) const = default;
    };
    enum class Axis { x, y };

    struct Dimension {
        DimensionKind kind = DimensionKind::horizontal;
        std::optional<DimPick> first;
        bool operator==(const Dimension&) const = default;
    };
    struct SmartDimension {
        std::optional<DimPick> first;
        bool operator==(const SmartDimension&) const = default;
    };
    struct Chain {
        DimensionKind kind = DimensionKind::horizontal;
        std::optional<DimPick> last;
        bool operator==(const Chain&) const = default;
    };
    struct Baseline {
        DimensionKind kind = DimensionKind::horizontal;
        std::optional<DimPick> first;
        bool operator==(const Baseline&) const = default;
    };
    struct Ordinate {
        Axis axis = Axis::x;
        std::optional<DimPick> datum;
        bool operator==(const Ordinate&) const = default;
    };
    struct Note {
        std::optional<DimPick> anchor;
        bool operator==(const Note&) const = default;
    };
    struct Gdt {
        bool isDatum = false;
        bool operator==(const Gdt&) const = default;
    };
    struct Balloon {
        int item = 1;
        bool operator==(const Balloon&) const = default;
    };
    struct Cloud {
        std::optional<Vec2> start;
        bool operator==(const Cloud&) const = default;
    };
    struct Wipeout {
        std::optional<Vec2> start;
        bool operator==(const Wipeout&) const = default;
    };
    struct Hatch {
        MaterialHatch material = MaterialHatch::none;
        bool operator==(const Hatch&) const = default;
    };
    struct Draft {
        DraftTool tool = DraftTool::line;
        std::optional<Vec2> start;
        bool operator==(const Draft&) const = default;
    };
    struct Section {
        std::optional<Vec2> start;
        bool operator==(const Section&) const = default;
    };
    struct Detail {
        std::optional<Vec2> start;
        bool operator==(const Detail&) const = default;
    };
    struct MoveView {
        std::int64_t id = 0;
        Vec2 grab, from;
        bool operator==(const MoveView&) const = default;
    };
    struct DragOffset {
        std::int64_t dimensionId = 0;
        Vec2 start;
        double from = 0;
        bool operator==(const DragOffset&) const = default;
    };
    struct MoveAnnotation {
        SceneOwner owner;
        Vec2 grab, from;
        bool operator==(const MoveAnnotation&) const = default;
    };
    struct Marquee {
        Vec2 from, to;
        bool operator==(const Marquee&) const = default;
    };
    struct Select {
        bool operator==(const Select&) const = default;
    };
    struct Pan {
        bool operator==(const Pan&) const = default;
    };

    // The cases in declaration order; `Case` numbers them alike.
    using Value = std::variant<Dimension, SmartDimension, Chain, Baseline, Ordinate, Note, Gdt, Balloon, Cloud, Wipeout,
                               Hatch, Draft, Section, Detail, MoveView, DragOffset, MoveAnnotation, Marquee, Select, Pan>;
    enum class Case {
        dimension,
        smartDimension,
        chain,
        baseline,
        ordinate,
        note,
        gdt,
        balloon,
        cloud,
        wipeout,
        hatch,
        draft,
        section,
        detail,
        moveView,
        dragOffset,
        moveAnnotation,
        marquee,
        select,
        pan
    };

    Value value = Select{};

    SheetTool() = default;
    template <class T>
        requires std::is_constructible_v<Value, T>
    SheetTool(T tool) : value(std::move(tool)) {}

    Case which() const { return static_cast<Case>(value.index()); }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const SheetTool&) const = default;
};

}  // namespace morvo
