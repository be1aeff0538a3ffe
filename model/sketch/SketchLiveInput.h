#pragma once
// The values offered for typing beside the cursor while a sketch tool draws
// or an on-model parameter is active. The sketch editor fills them; the value
// entry capsule and the cursor layer show them; the document fills the field
// record for its own typed values.

#include "model/sketch/SketchEntities.h"

#include <optional>
#include <string>
#include <vector>

namespace morvo {

struct SketchLiveInput {
    struct Field {
        std::string label;
        std::string unit;                      // shown as a caption
        double value = 0;                      // millimetres, or degrees for an angle
        std::optional<std::string> text = {};  // shown in place of the value
        friend bool operator==(const Field&, const Field&) = default;
    };

    // In the order the user tabs through them and typed values come back.
    std::vector<Field> fields;
    // Sketch-plane millimetres: the middle of the element being drawn, else
    // the cursor.
    Point2D anchor;
    // The fields measure an element being drawn, not just the cursor.
    bool describesGeometry = false;

    // The fields as one line: "Length 50 mm  ·  Angle 36.9°".
    std::string summary() const;

    friend bool operator==(const SketchLiveInput&, const SketchLiveInput&) = default;
};

}  // namespace morvo
