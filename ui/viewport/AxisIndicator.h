#pragma once

// The axis indicator: a small gizmo over a corner of the viewport showing the
// world axes X, Y and Z as coloured arms seen from the camera, each ending in
// its letter. Dragging it orbits the camera and clicking a letter looks down
// that axis, but the gizmo never moves the camera itself: it reports a letter
// or a drag step to its host, which turns the camera (snapCamera,
// orbitCamera) and tells the renderer.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/geom/Path.h"
#include "platform/ui/core/View.h"
#include "ui/viewport/OrbitCamera.h"
#include "ui/viewport/ViewportRenderer.h"

namespace morvo {

struct AxisIndicator {
    // Where the current drag started and how far it had gone at its last report.
    struct DragMemory {
        gfx::Point start;
        gfx::Size translation;
        friend bool operator==(const DragMemory&, const DragMemory&) = default;
    };
    // One world axis as the camera sees it.
    struct Axis {
        std::string label;         // "X", "Y" or "Z"
        double screenX = 0;        // the unit vector on the screen, x to the right
        double screenY = 0;        // … and y upwards
        double towardViewer = 0;   // −1 straight away … +1 straight toward the viewer
        friend bool operator==(const Axis&, const Axis&) = default;
    };

    std::shared_ptr<ViewportRenderer::CameraOrientation> orientation;
    std::function<void(const std::string& letter)> onSnap;
    // The drag's movement since its previous report, in points, y downwards.
    std::function<void(gfx::Size delta)> onOrbit;

    ui::View view() const;

    static constexpr double kSide = 58, kPadding = 4, kArmLength = 20, kLetterBox = 15;

    // X, Y and Z seen from the camera at these angles (radians); empty when
    // the camera looks straight along Z.
    static std::vector<Axis> projectedAxes(double azimuth, double elevation);
    // "X" right, "Y" front, "Z" top, or the opposite view when the camera
    // already looks that way; none for any other letter.
    static std::optional<StandardView> viewForAxis(const std::string& letter, float azimuth, float elevation);
    // "Look down X — the Right view", or empty when the letter gives no view.
    static std::string letterTooltip(const std::string& letter, float azimuth, float elevation);
    // One change report of a drag: the step to hand on, the memory updated.
    static gfx::Size orbitStep(std::optional<DragMemory>& memory, gfx::Point start, gfx::Size translation);
};

// An arm: one straight segment from the centre of the rectangle it is drawn
// in to the centre plus `tip` (y downwards).
struct AxisArm {
    gfx::Point tip;
    gfx::Path path(gfx::Rect rect) const;
};

// The title-case name of a standard view ("Right", "Isometric").
std::string standardViewName(StandardView view);

// What the host does with the gizmo's reports. A letter turns the camera to
// its view (a letter without one leaves it); a step turns it by 0.008 radians
// a point, the elevation held within ±(π/2 − 0.01). The caller then tells the
// renderer (cameraDidChange).
void snapCamera(OrbitCamera& camera, const std::string& letter);
void orbitCamera(OrbitCamera& camera, gfx::Size delta);

}  // namespace morvo
