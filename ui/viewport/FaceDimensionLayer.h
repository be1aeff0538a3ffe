#pragma once
// The sizes of the body and of the picks drawn over the viewport: dashed
// witness lines, a dimension line with a dot on each end, and a dark label
// standing off the line on the side away from what the size belongs to.
// Screen points are view points, origin top left, y down. The layer takes
// no pointer events.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "model/document/DirectEditing.h"
#include "model/document/state/DisplayState.h"
#include "platform/geometry/Vec2.h"
#include "platform/ui/core/View.h"

namespace morvo {

class Document;

struct FaceDimensionLayer {
    std::shared_ptr<Document> document;

    ui::View view() const;

    // The dimension line stands this far off its run, the label further out.
    static constexpr double kLineOffset = 36, kLabelOffset = 58;
    // A run this short or shorter on screen is seen end-on: no marks.
    static constexpr double kEndOnRun = 6;

    // Where an item's ends and its `away` point land on screen.
    struct Projected {
        Vec2 a, b, away;
        bool operator==(const Projected&) const = default;
    };
    // The dimension line of a run seen long enough to draw: its ends, each
    // the run's end moved off by the offset.
    struct Marks {
        Vec2 lineStart, lineEnd;
        bool operator==(const Marks&) const = default;
    };

    // The grip layer's projection.
    static std::optional<Vec2> screenPoint(const MKVec3& point, const ViewportSize& size,
                                           const std::array<float, 16>& viewProjection);
    // None when any of the three points does not project: the item is
    // dropped whole.
    static std::optional<Projected> project(const FaceDimensions::Item& item, const ViewportSize& size,
                                            const std::array<float, 16>& viewProjection);
    // None for a diameter or a run of 6 points or less.
    static std::optional<Marks> marks(const FaceDimensions::Item& item, const Projected& at);
    // The label's centre: above a diameter's centre, beyond the line of a
    // run, or beside the far end of a run seen end-on.
    static Vec2 labelPlacement(const FaceDimensions::Item& item, const Projected& at);
};

// The label chip: 12-point semibold monospace, white on black at 0.68 with
// an accent border; the same in either appearance.
struct FaceDimensionLabel {
    std::string text;
    ui::View view() const;
};

}  // namespace morvo
