#pragma once
// The view cube: a small cube over a corner of the viewport, turned as the
// camera is turned, showing only the faces that face the viewer, each with
// its name. Clicking a face asks for that standard view and the home button
// for the isometric one; the cube never moves the camera itself.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geom/Geometry.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/viewport/AxisIndicator.h"
#include "ui/viewport/OrbitCamera.h"
#include "ui/viewport/ViewportRenderer.h"

namespace morvo {

struct ViewCube {
    struct Face {
        StandardView view;
        std::string label;  // "TOP", "FRONT", …
        int normal = 0;     // the world axis the face is perpendicular to: 0 X, 1 Y, 2 Z
        double sign = 1;    // which end of that axis
        friend bool operator==(const Face&, const Face&) = default;
    };
    // A face turned toward the viewer by `facing` (0 … 1).
    struct Shown {
        Face face;
        double facing = 0;
    };

    std::shared_ptr<ViewportRenderer::CameraOrientation> orientation;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::function<void(StandardView)> onView;

    ui::View view() const;

    static constexpr double kSide = 104, kHalfEdge = 24, kHomeSide = 22;
    static constexpr gfx::Point kCentre{52, 56};
    // TOP, BOTTOM, RIGHT, LEFT, BACK, FRONT.
    static const std::array<Face, 6> faces;

    // The faces facing the viewer by more than 0.02, least facing first (the
    // one drawn last lies on top); none when the camera looks along Z.
    static std::vector<Shown> visibleFaces(double azimuth, double elevation);
    // The face's four corners in the cube's area from the projected axes
    // (all at the centre when the projection is not valid).
    static std::array<gfx::Point, 4> faceCorners(int axisIndex, bool valid,
                                                 const std::vector<AxisIndicator::Axis>& axes, double sign,
                                                 gfx::Point centre);
    // The label's scale: the facing, never below 0.35.
    static double labelScale(double facing);
    // The fill's strength: 0.9 for a face barely turned toward the viewer,
    // 1 for one seen square on.
    static double shade(double facing);
    // The hovered face after the pointer enters or leaves `face`: a leave
    // clears only the face it names, so a late exit from a neighbour keeps
    // the newly entered face.
    static std::optional<StandardView> hoverAfter(std::optional<StandardView> hovered, StandardView face, bool inside);
    // "Look at the top" and "Top view".
    static std::string tooltip(const Face& face);
    static std::string accessibilityLabel(const Face& face);
};

}  // namespace morvo
