#pragma once
// Popovers: content in a bubble whose arrow points at an anchor (the bounds
// of the view it is attached to, or a rectangle the owner resolved). The
// content takes its ideal size and is kept inside the window. A press
// outside closes it and is taken by the closing, not delivered; so do
// Escape and the owner's flag. Any closing writes the flag false, and a
// popover whose owner is gone closes.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// The edge of the anchor the arrow sits on; automatic is the bottom when the
// popover has room below, else the top.
enum class ArrowEdge { automatic, top, bottom, leading, trailing };

struct PopoverOptions {
    ArrowEdge arrowEdge = ArrowEdge::automatic;
    // In window points; none points at the bounds of the view it is attached to.
    std::optional<Rect> anchor = std::nullopt;
    std::string testId = "popover";
};

View popover(View owner, Binding<bool> isPresented, std::function<View()> content, PopoverOptions options = {});

inline constexpr double kPopoverArrowLength = 9;
inline constexpr double kPopoverArrowWidth = 18;
inline constexpr double kPopoverMargin = 4;

struct PopoverPlacement {
    ArrowEdge edge = ArrowEdge::bottom;  // never automatic
    Point tip;                           // the arrow's point, on the anchor's edge
    Rect bubble;                         // the content's rectangle (the arrow lies outside it)
};
// Where a popover of `content` size goes for `anchor` in a window of `window` size.
PopoverPlacement placePopover(Rect anchor, Size content, Size window, ArrowEdge edge);

}  // namespace morvo::ui
