#pragma once
// The open sketch's dimensions and constraints written over the viewport: a
// label per dimension that turns into a field in place when clicked, and a
// small badge per other constraint that removes it when clicked. Labels and
// badges the solver could not satisfy are red. The layer keeps no model
// data: it reads the document on every update.
#include "model/sketch/SketchAnnotations.h"
#include "platform/ui/core/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace morvo {

class Document;

struct SketchAnnotationLayer {
    std::shared_ptr<Document> document;

    // An annotation at its view point (points, origin top left, y down).
    struct Placed {
        SketchAnnotation annotation;
        gfx::Point point;
    };

    // The annotations that land on or near the viewport, in constraint
    // order; none outside the sketching workspace or for a viewport of one
    // point or less.
    std::vector<Placed> placedAnnotations() const;
    // The field's starting text: the label without "R" and "°".
    static std::string editTextFor(const SketchAnnotation& annotation);
    // Applies a typed value; true when the sketch changed.
    bool commitEdit(std::int64_t constraintId, const std::string& text) const;
    // Removes the constraint at once (one undo step), re-solves and rebuilds.
    void removeConstraint(std::int64_t constraintId) const;

    ui::View body() const;
};

// The label of a dimension and the badge of another constraint, as drawn.
ui::View DimensionLabel(const SketchAnnotation& annotation);
ui::View ConstraintBadge(const SketchAnnotation& annotation);

}  // namespace morvo
