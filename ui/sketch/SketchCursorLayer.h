#pragma once
// The flat layer over the viewport that keeps the cursor's marks crisp at a
// fixed screen size: the crosshair at the snapped cursor, the tool prompt,
// the name of the active snap, the distances along alignment guides and the
// values offered for typing. It takes no pointer input and draws nothing
// over the window's bars.
#include "model/sketch/SketchController.h"
#include "platform/ui/core/View.h"
#include "ui/viewport/ViewMath.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

// What the layer needs to know about the view under it. The viewport writes
// the projection and size, the main window the edges of its bars.
struct SketchCursorView {
    Float4x4 viewProjection = Float4x4::identity();
    gfx::Size viewportPointSize;
    // View y coordinates between which the viewport is not covered.
    double chromeTopEdge = 0;
    double chromeBottomEdge = std::numeric_limits<double>::infinity();
};

// The crosshair's colour, also the highlight colour of the guides.
gfx::Color crosshairColour();

struct SketchCursorLayer {
    const SketchController* controller = nullptr;
    SketchCursorView view;

    // A text at a view point: the top-left corner of the prompt and the snap
    // name, the centre of distance and typed-value labels.
    struct Item {
        std::string text;
        gfx::Point at;
        bool operator==(const Item&) const = default;
    };
    struct Items {
        std::optional<gfx::Point> crosshair;
        std::optional<Item> prompt;
        std::optional<Item> snapName;
        std::vector<Item> distances;
        std::optional<Item> typedValues;
    };

    // A sketch-plane point in view points (origin top-left, y down); none
    // behind the eye or for a viewport of one point or less.
    std::optional<gfx::Point> screenPoint(Point2D p) const;
    // What the layer shows and where.
    Items items() const;
    ui::View body() const;
};

ui::View SketchCrosshair(gfx::Point at);
ui::View ToolPromptLabel(std::string text);
ui::View SnapNameLabel(std::string text);
ui::View LiveValuesLabel(std::string text);

}  // namespace morvo
