#pragma once
// The records direct editing hands to the viewport's overlays and takes from
// its callers: the grip's dimension, the measured sizes of the body and of
// the picks, a value's stored-expression instruction and a level latch.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

struct DocumentServices;

// The small dimension drawn at a grip.
struct GripDimension {
    MKVec3 tip;
    std::optional<MKVec3> base;  // for a value that spans its axis
    std::string label;
    std::string value;
    std::optional<std::string> delta;  // while dragging
    bool levelled = false;
    bool operator==(const GripDimension&) const = default;
};

// Sizes drawn on the model: the body's, the picked faces' and edges', and
// the gap between two picks.
struct FaceDimensions {
    struct Item {
        MKVec3 a, b;  // the ends of the dimension line
        std::string text;
        bool isDiameter = false;
        MKVec3 away;  // the label is pushed away from this point
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items;
    MKVec3 centre;
    bool operator==(const FaceDimensions&) const = default;
};

// What an applied value does with the feature's stored expression.
struct ValueExpression {
    enum class Action { leave, clear, store };
    Action action = Action::leave;
    std::string text;  // for store
    static ValueExpression leave() { return {}; }
    static ValueExpression clear() { return {Action::clear, {}}; }
    static ValueExpression store(std::string text) { return {Action::store, std::move(text)}; }
};

// A dragged blind extrude levelled with an earlier face: released now, it
// ends up to that face.
struct LevelLatch {
    std::size_t featureIndex = 0;
    std::string faceName;
    bool operator==(const LevelLatch&) const = default;
};

// The feature whose name prefix the face carries ("F12|end" gives 12).
std::optional<int> featureIdOfFaceName(std::string_view faceName);
// The feature ids a face or edge name carries, in order: an edge name is
// its two face names joined by "^".
std::vector<int> featureIdsOfName(std::string_view name);

// Whether a face name carries the role ("start", "end"), also on a split piece.
bool faceNameHasRole(std::string_view faceName, std::string_view role);
// "L<loop>S<segment>", anything after the segment's numerals ignored.
std::optional<std::pair<int, int>> parseSegmentName(std::string_view segment);

// Points the part tools' direct-editing members the caller left empty at the
// document's own answers; Document::make calls it for every document.
void fillDirectEditing(DocumentServices& services);

}  // namespace morvo
