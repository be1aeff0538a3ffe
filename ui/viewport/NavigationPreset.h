#pragma once

// The two navigation schemes of the viewport and the camera steps its
// gestures make. Which of orbit and pan the two-finger scroll and the middle
// button give is the user's choice; Alt always pans a scroll and Ctrl always
// zooms it, whatever the scheme. The decisions are pure functions so that the
// proofs read the very rules the view runs.

#include "ui/viewport/OrbitCamera.h"

#include <optional>
#include <string_view>

namespace morvo {

class UserDefaults;

enum class NavigationPreset { cad, modeller };

inline constexpr const char* kNavigationKey = "morvoNavigation";

std::string_view rawValue(NavigationPreset preset);
// "cad" gives cad; "modeller", any other text (also "CAD") and a missing key
// give modeller. Read afresh on every gesture: nothing is cached.
NavigationPreset currentNavigationPreset(const UserDefaults& defaults);
NavigationPreset currentNavigationPreset();  // the process's own settings

// The modifier keys a gesture reads: Alt stands for the option key and Ctrl
// for the command key.
struct NavigationModifiers {
    bool shift = false, option = false, command = false;
};

// What one camera gesture does.
struct CameraStep {
    enum class Kind { orbit, pan, zoom };
    Kind kind = Kind::orbit;
    float zoomRate = 0;  // per scroll unit, for zoom
    bool operator==(const CameraStep&) const = default;
};

inline constexpr float kOrbitRate = 0.008f;
inline constexpr float kElevationLimit = 1.5607963f;
inline constexpr float kWheelZoomRate = 0.03f;
inline constexpr float kCommandZoomRate = 0.01f;
inline constexpr float kMinimumDistance = 1;
inline constexpr float kMaximumDistance = 100000;
inline constexpr float kPanFieldOfView = 0.6981316f;

// A scroll: a wheel (not precise) with neither Shift nor Alt zooms at the
// wheel rate; otherwise Ctrl zooms at the finer rate, Alt pans, and else it
// pans when exactly one of "the scheme is cad" and "Shift is held" holds.
CameraStep scrollDecision(bool precise, NavigationModifiers modifiers, NavigationPreset preset);
// A middle-button drag orbits when exactly one of "the scheme is modeller"
// and "Shift is held" holds, and pans otherwise; it never zooms.
CameraStep middleDragDecision(NavigationModifiers modifiers, NavigationPreset preset);

// Azimuth not wrapped; elevation clamped to ±kElevationLimit.
void orbitStep(OrbitCamera& camera, double dx, double dy);
// Amounts in view points over a view `viewHeight` points tall.
void panStep(OrbitCamera& camera, double horizontal, double vertical, double viewHeight);
// Positive dy moves closer; the distance stays within 1 … 100000.
void zoomStep(OrbitCamera& camera, double dy, float rate);
// A pinch: the distance divided by 1 + magnification, clamped likewise.
void magnifyStep(OrbitCamera& camera, double magnification);

// Runs a scroll's decided step on the camera with the scroll's deltas.
void applyScroll(OrbitCamera& camera, CameraStep step, double dx, double dy, double viewHeight);
// Runs a middle drag's decided step with the pointer's deltas (dy down).
void applyMiddleDrag(OrbitCamera& camera, CameraStep step, double dx, double dy, double viewHeight);

}  // namespace morvo
