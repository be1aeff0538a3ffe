#include "ui/viewport/NavigationPreset.h"

#include "platform/defaults/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace morvo {

std::string_view rawValue(NavigationPreset preset) { return preset == NavigationPreset::cad ? "cad" : "modeller"; }

NavigationPreset currentNavigationPreset(const UserDefaults& defaults) {
    const auto stored = defaults.get<std::string>(kNavigationKey);
    return stored && *stored == "cad" ? NavigationPreset::cad : NavigationPreset::modeller;
}

NavigationPreset currentNavigationPreset() { return currentNavigationPreset(standardUserDefaults()); }

CameraStep scrollDecision(bool precise, NavigationModifiers m, NavigationPreset preset) {
    if (!precise && !m.shift && !m.option) return {CameraStep::Kind::zoom, kWheelZoomRate};
    if (m.command) return {CameraStep::Kind::zoom, kCommandZoomRate};
    if (m.option) return {CameraStep::Kind::pan, 0};
    const bool pans = (preset == NavigationPreset::cad) != m.shift;
    return {pans ? CameraStep::Kind::pan : CameraStep::Kind::orbit, 0};
}

CameraStep middleDragDecision(NavigationModifiers m, NavigationPreset preset) {
    const bool orbits = (preset == NavigationPreset::modeller) != m.shift;
    return {orbits ? CameraStep::Kind::orbit : CameraStep::Kind::pan, 0};
}

void orbitStep(OrbitCamera& camera, double dx, double dy) {
    camera.azimuth -= static_cast<float>(dx) * kOrbitRate;
    camera.elevation = std::clamp(camera.elevation + static_cast<float>(dy) * kOrbitRate, -kElevationLimit,
                                  kElevationLimit);
}

void panStep(OrbitCamera& camera, double horizontal, double vertical, double viewHeight) {
    camera.pan(static_cast<float>(horizontal), static_cast<float>(vertical), static_cast<float>(viewHeight),
               kPanFieldOfView);
}

namespace {
float clampDistance(float distance) { return std::clamp(distance, kMinimumDistance, kMaximumDistance); }
}  // namespace

void zoomStep(OrbitCamera& camera, double dy, float rate) {
    const double f = std::exp(dy * rate);
    camera.distance = clampDistance(static_cast<float>(camera.distance / f));
}

void magnifyStep(OrbitCamera& camera, double magnification) {
    camera.distance = clampDistance(static_cast<float>(camera.distance / (1 + magnification)));
}

void applyScroll(OrbitCamera& camera, CameraStep step, double dx, double dy, double viewHeight) {
    switch (step.kind) {
        case CameraStep::Kind::zoom: zoomStep(camera, dy, step.zoomRate); break;
        case CameraStep::Kind::pan: panStep(camera, -dx, dy, viewHeight); break;
        case CameraStep::Kind::orbit: orbitStep(camera, dx, dy); break;
    }
}

void applyMiddleDrag(OrbitCamera& camera, CameraStep step, double dx, double dy, double viewHeight) {
    if (step.kind == CameraStep::Kind::orbit)
        orbitStep(camera, dx, dy);
    else
        panStep(camera, -dx, -dy, viewHeight);
}

}  // namespace morvo
