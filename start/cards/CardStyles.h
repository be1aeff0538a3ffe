#pragma once
// The start screen's small view pieces: the picture cards of the dark and
// light designs, the lift under the pointer, the rail's label style and the
// main column's scroll container.

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/image/Image.h"
#include "platform/ui/core/View.h"

namespace morvo {

// The dark design's picture card: a 1.5 : 1 picture (or the "cube"
// placeholder) over a title and a detail line; under the pointer its border
// brightens, its shadow deepens and it grows to 1.02.
struct PartCard {
    std::shared_ptr<const gfx::Image> image;
    std::string title;
    std::string detail;
    std::function<void()> action;
    ui::View view() const;
};

// The light design's picture card, always in the light palette: a 120-point
// picture band over the text; under the pointer only its border and shadow
// change.
struct LightPartCard {
    std::shared_ptr<const gfx::Image> image;
    std::string title;
    std::string detail;
    std::function<void()> action;
    ui::View view() const;
};

// Raises `view` by 3 points with a soft shadow while the pointer is over it.
ui::View HoverLift(ui::View view);

// A label's icon alone (on the rail) or its icon and title 6 points apart.
struct RailLabelStyle {
    bool rail = false;
    ui::View body(ui::View icon, ui::View title) const;
};

// Scrolls `content` vertically with visible indicators; in the screenshot
// proof run ("-UIProof") places it unscrolled at its full height instead.
ui::View ScrollViewIfLive(ui::View content);

// The constants of both cards, for their callers and their checks.
inline constexpr double kPartCardAspect = 1.5;
inline constexpr double kPartCardRadius = 10;
inline constexpr double kLightPartCardRadius = 12;
inline constexpr double kLightPartCardPictureHeight = 120;

}  // namespace morvo
