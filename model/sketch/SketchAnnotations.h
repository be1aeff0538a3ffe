#pragma once
// What the sketch editor draws on each constraint while a sketch is edited:
// a text label for a dimension, a small glyph for any other rule. Computed
// from the sketch and the document's length unit only.
#include "kernel/MKTypes.h"
#include "model/sketch/Sketch.h"
#include "platform/text/LengthText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morvo {

struct SketchAnnotation {
    struct Dimension {
        std::string text;
        double value = 0;  // millimetres, or degrees for an angle
        bool operator==(const Dimension&) const = default;
    };
    // A glyph for that kind of rule, or a dimension label.
    using Kind = std::variant<MKConstraintKind, Dimension>;

    std::int64_t id = 0;  // the constraint's
    Kind kind;
    MKVec3 anchor;  // world millimetres
    bool isFailed = false;
    bool isDriven = false;

    // The name of the symbol image drawn for it ("ruler" for labels).
    std::string symbolName() const;
    bool operator==(const SketchAnnotation&) const = default;
};

// At most one per constraint, in the order of the constraints; a constraint
// with nothing left to anchor to gets none.
std::vector<SketchAnnotation> annotations(const Sketch& sketch, LengthTextUnit unit);
// Where the constraint's annotation sits, in plane coordinates.
std::optional<Point2D> annotationAnchor(const Sketch& sketch, const SketchConstraint& constraint);
// The anchor point of a line, arc or circle; none for anything else.
std::optional<Point2D> entityAnchor(const Sketch& sketch, std::int64_t entityId);
// Degrees with at most two decimals and no trailing zeros ("90", "12.5").
std::string angleLabelText(double degrees);

}  // namespace morvo
