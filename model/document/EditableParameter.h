#pragma once
// One value the selection offers for direct editing: which feature owns it,
// where its grip sits and moves, how a drag changes it and where a new value
// is written. Made afresh whenever the selection changes; never saved.
#include <optional>
#include <string>
#include <variant>

#include "kernel/MKTypes.h"
#include "platform/text/LengthText.h"
#include "model/document/DocumentHolders.h"

namespace morvo {

struct EditableParameter {
    enum class Kind { linear, angular };

    // Where a new value is written.
    struct Target {
        struct SketchOffset {
            int sketchId = 0;
            int entity = 0;
            Vec2 normal;  // unit, in the sketch plane, out of the profile
            bool operator==(const SketchOffset&) const = default;
        };
        struct SketchRadius {
            int sketchId = 0;
            int entity = 0;
            bool operator==(const SketchRadius&) const = default;
        };
        struct SketchArcRadius {
            int sketchId = 0;
            int entity = 0;
            bool operator==(const SketchArcRadius&) const = default;
        };
        struct SketchConstraint {
            int sketchId = 0;
            int constraint = 0;
            bool operator==(const SketchConstraint&) const = default;
        };
        struct FeatureStart {
            int featureId = 0;
            bool operator==(const FeatureStart&) const = default;
        };
        struct FeatureEndOffset {
            int featureId = 0;
            bool operator==(const FeatureEndOffset&) const = default;
        };
        struct FeatureSecondDepth {
            int featureId = 0;
            bool operator==(const FeatureSecondDepth&) const = default;
        };
        struct MoveFacePending {
            std::string faceName;
            bool operator==(const MoveFacePending&) const = default;
        };
        // The feature's own value.
        struct OwnValue {
            bool operator==(const OwnValue&) const = default;
        };

        std::variant<SketchOffset, SketchRadius, SketchArcRadius, SketchConstraint, FeatureStart, FeatureEndOffset,
                     FeatureSecondDepth, MoveFacePending, OwnValue>
            value = OwnValue{};
        bool operator==(const Target&) const = default;
    };

    // A sketch line moved ahead of solving, so the solver settles on the side
    // the value moved toward.
    struct Nudge {
        int entityId = 0;
        Vec2 normal;
        bool operator==(const Nudge&) const = default;
    };

    int featureId = 0;
    std::string label;
    std::string unit;
    double value = 0;
    Kind kind = Kind::linear;
    MKVec3 anchor;
    MKVec3 axis;
    double sense = 1;
    std::optional<double> minimum;
    bool holdsSign = false;
    bool unlatchesOnDrag = false;
    bool spansAxis = false;
    Target target;
    std::optional<Nudge> nudge;
    double applied = 0;

    // The caption, value and unit as the grip dimension and the value card
    // show them; the value itself stays in millimetres or degrees.
    struct Readout {
        std::string label;
        std::string unit;
        double value = 0;
        std::string valueText;
        bool operator==(const Readout&) const = default;
    };
    Readout readout(LengthTextUnit unit) const;

    bool operator==(const EditableParameter&) const = default;
};

}  // namespace morvo
