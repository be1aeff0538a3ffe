#include "ui/viewport/OrbitCamera.h"

#include <algorithm>

namespace morvo {

namespace {

struct ViewAngles {
    float azimuth;
    float elevation;
    bool groundsTarget;
};

// Top and bottom stop short of the vertical so the look-at basis stays
// defined; side views sit just above the horizon for the same reason.
constexpr float kNearVertical = kViewPi / 2 - 0.02f;
constexpr float kAboveHorizon = 0.001f;

ViewAngles anglesOf(StandardView view) {
    switch (view) {
    case StandardView::isometric:
        return {-kViewPi / 4, kViewPi / 7, false};
    case StandardView::top:
        return {-kViewPi / 2, kNearVertical, true};
    case StandardView::bottom:
        return {-kViewPi / 2, -kNearVertical, true};
    case StandardView::front:
        return {-kViewPi / 2, kAboveHorizon, false};
    case StandardView::back:
        return {kViewPi / 2, kAboveHorizon, false};
    case StandardView::right:
        return {0, kAboveHorizon, false};
    case StandardView::left:
        return {kViewPi, kAboveHorizon, false};
    }
    return {-kViewPi / 4, kViewPi / 7, false};
}

}  // namespace

std::string_view rawValue(StandardView view) {
    switch (view) {
    case StandardView::isometric:
        return "isometric";
    case StandardView::top:
        return "top";
    case StandardView::bottom:
        return "bottom";
    case StandardView::front:
        return "front";
    case StandardView::back:
        return "back";
    case StandardView::right:
        return "right";
    case StandardView::left:
        return "left";
    }
    return "isometric";
}

std::optional<StandardView> standardViewFromRaw(std::string_view raw) {
    for (StandardView view : kStandardViews)
        if (rawValue(view) == raw) return view;
    return std::nullopt;
}

Double3 direction(StandardView view) {
    const ViewAngles a = anglesOf(view);
    const double az = a.azimuth, el = a.elevation;
    return {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
}

Float3 OrbitCamera::eye() const {
    const float ce = std::cos(elevation);
    return target + Float3(ce * std::cos(azimuth), ce * std::sin(azimuth), std::sin(elevation)) * distance;
}

void OrbitCamera::pan(float dx, float dy, float viewHeight, float fieldOfView) {
    const float k = 2 * distance * std::tan(fieldOfView / 2) / viewHeight;
    const Float3 forward = normalize(target - eye());
    const Float3 right = normalize(cross(forward, Float3(0, 0, 1)));
    const Float3 up = cross(right, forward);
    target += right * (-dx * k) + up * (dy * k);
    target.lane = 0;
}

float OrbitCamera::fit(Float3 boundsMin, Float3 boundsMax, float viewFraction) {
    target = (boundsMin + boundsMax) / 2;
    target.lane = 0;
    const float diagonal = length(boundsMax - boundsMin);
    const float fraction = viewFraction > 0.2f ? viewFraction : 0.2f;
    distance = diagonal * 1.4f / fraction;
    if (distance <= 1) distance = 1;
    return distance;
}

void OrbitCamera::lookStraightDown() { showStandardView(StandardView::top); }
void OrbitCamera::lookStraightUp() { showStandardView(StandardView::bottom); }
void OrbitCamera::lookFromFront() { showStandardView(StandardView::front); }
void OrbitCamera::lookFromRight() { showStandardView(StandardView::right); }
void OrbitCamera::resetOrientation() { showStandardView(StandardView::isometric); }

void OrbitCamera::showStandardView(StandardView view) {
    const ViewAngles a = anglesOf(view);
    azimuth = a.azimuth;
    elevation = a.elevation;
    if (a.groundsTarget) target.z = 0;
}

Float4x4 OrbitCamera::projection(float aspect, float fieldOfView, Float2 shift) const {
    const float ys = 1 / std::tan(fieldOfView / 2);
    const float xs = ys / aspect;
    const float nearZ = std::max(0.01f * distance, 0.01f);
    const float farZ = 50 * distance;
    const float zs = farZ / (nearZ - farZ);
    return {{{xs, 0, 0, 0}, {0, ys, 0, 0}, {shift.x, shift.y, zs, -1}, {0, 0, zs * nearZ, 0}}};
}

Float4x4 lookAtMatrix(Float3 eye, Float3 target, Float3 up) {
    const Float3 z = normalize(eye - target);
    const Float3 x = normalize(cross(up, z));
    const Float3 y = cross(z, x);
    return {
        {{x.x, y.x, z.x, 0}, {x.y, y.y, z.y, 0}, {x.z, y.z, z.z, 0}, {-dot(x, eye), -dot(y, eye), -dot(z, eye), 1}}};
}

}  // namespace morvo
