#pragma once

// The viewport's orbit camera and its seven named standard views. All camera
// arithmetic is single precision; only a view's direction is double.

#include "ui/viewport/ViewMath.h"

#include <array>
#include <optional>
#include <string_view>

namespace morvo {

enum class StandardView { isometric, top, bottom, front, back, right, left };

// All cases, in menu order.
inline constexpr std::array<StandardView, 7> kStandardViews{
    StandardView::isometric, StandardView::top,   StandardView::bottom, StandardView::front,
    StandardView::back,      StandardView::right, StandardView::left};

std::string_view rawValue(StandardView view);
// Exact lower-case match; any other text gives none.
std::optional<StandardView> standardViewFromRaw(std::string_view raw);
// Unit vector from the target towards the eye for the view's angles.
Double3 direction(StandardView view);

struct OrbitCamera {
    Float3 target{0, 0, 0};
    float distance = 100;
    float azimuth = -kViewPi / 4;
    float elevation = kViewPi / 7;

    Float3 eye() const;

    // Moves the target across the screen plane so the model follows a pointer
    // movement of (dx, dy) view points; distance and angles stay.
    void pan(float dx, float dy, float viewHeight, float fieldOfView);

    // Aims at the box and backs off so it fills `viewFraction` of the view
    // (floored at 0.2); returns the new distance (at least 1).
    float fit(Float3 boundsMin, Float3 boundsMax, float viewFraction);

    void lookStraightDown();
    void lookStraightUp();
    void lookFromFront();
    void lookFromRight();
    void resetOrientation();
    void showStandardView(StandardView view);

    // Right-handed perspective mapping view depth to clip depth 0 (near) ... 1
    // (far); `shift` moves the image centre to (-shift.x, -shift.y) in NDC.
    Float4x4 projection(float aspect, float fieldOfView, Float2 shift) const;
};

Float4x4 lookAtMatrix(Float3 eye, Float3 target, Float3 up);

}  // namespace morvo
