#include "ui/viewport/AxisIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/GlassPanel.h"

namespace morvo {

namespace {

struct Eye {
    double x, y, z;
};
Eye eyeDirection(double a, double e) { return {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)}; }

constexpr double kOrbitRadiansPerPoint = 0.008;
constexpr float kElevationLimit = 1.5607963f;

}  // namespace

std::vector<AxisIndicator::Axis> AxisIndicator::projectedAxes(double azimuth, double elevation) {
    Eye f = eyeDirection(azimuth, elevation);
    double n = std::sqrt(f.x * f.x + f.y * f.y);
    if (n <= 1e-9) return {};
    // Screen right is Z × F normalised, screen up is F × right: the rows of
    // the camera's own view rotation, so the arms match the drawn axes.
    Eye r{-f.y / n, f.x / n, 0};
    Eye u{f.y * r.z - f.z * r.y, f.z * r.x - f.x * r.z, f.x * r.y - f.y * r.x};
    return {{"X", r.x, u.x, f.x}, {"Y", r.y, u.y, f.y}, {"Z", r.z, u.z, f.z}};
}

std::optional<StandardView> AxisIndicator::viewForAxis(const std::string& letter, float azimuth, float elevation) {
    StandardView view, opposite;
    if (letter == "X") {
        view = StandardView::right;
        opposite = StandardView::left;
    } else if (letter == "Y") {
        view = StandardView::front;
        opposite = StandardView::back;
    } else if (letter == "Z") {
        view = StandardView::top;
        opposite = StandardView::bottom;
    } else {
        return std::nullopt;
    }
    Eye f = eyeDirection(azimuth, elevation);
    Double3 d = direction(view);
    // Already within about 1.15 degrees of that view: turn round instead.
    return f.x * d.x + f.y * d.y + f.z * d.z > 0.9998 ? opposite : view;
}

std::string standardViewName(StandardView view) {
    switch (view) {
    case StandardView::isometric:
        return "Isometric";
    case StandardView::top:
        return "Top";
    case StandardView::bottom:
        return "Bottom";
    case StandardView::front:
        return "Front";
    case StandardView::back:
        return "Back";
    case StandardView::right:
        return "Right";
    case StandardView::left:
        return "Left";
    }
    return {};
}

std::string AxisIndicator::letterTooltip(const std::string& letter, float azimuth, float elevation) {
    auto v = viewForAxis(letter, azimuth, elevation);
    return v ? "Look down " + letter + " \u2014 the " + standardViewName(*v) + " view" : std::string();
}

gfx::Size AxisIndicator::orbitStep(std::optional<DragMemory>& memory, gfx::Point start, gfx::Size translation) {
    // A report from another start is the first of a new drag.
    gfx::Size previous = memory && memory->start == start ? memory->translation : gfx::Size{0, 0};
    memory = DragMemory{start, translation};
    return {translation.width - previous.width, translation.height - previous.height};
}

gfx::Path AxisArm::path(gfx::Rect rect) const {
    gfx::Point c = rect.center();
    return gfx::Path::line(c, {c.x + tip.x, c.y + tip.y});
}

ui::View AxisIndicator::view() const {
    auto orientation = this->orientation;
    auto onSnap = this->onSnap;
    auto onOrbit = this->onOrbit;
    return ui::Component([orientation, onSnap, onOrbit](ui::BuildContext& bc) -> ui::View {
        float azimuth = -kViewPi / 4, elevation = kViewPi / 7;
        if (orientation) {
            bc.observeProperty(orientation->azimuth);
            bc.observeProperty(orientation->elevation);
            azimuth = orientation->azimuth.get();
            elevation = orientation->elevation.get();
        }
        auto memory = bc.state<std::optional<DragMemory>>("dragMemory", std::nullopt);

        // Drawn from the axis pointing most away to the one most toward the
        // viewer, so the nearest lies on top.
        auto axes = projectedAxes(azimuth, elevation);
        std::stable_sort(axes.begin(), axes.end(),
                         [](const Axis& a, const Axis& b) { return a.towardViewer < b.towardViewer; });
        bool dark = MorvoTheme::appearance(bc.env()) == MorvoTheme::Appearance::dark;
        const ui::SystemInks& inks = ui::systemInks(dark ? ui::ColorScheme::dark : ui::ColorScheme::light);

        std::vector<ui::View> layers;
        for (const Axis& axis : axes) {
            gfx::Point tip{kArmLength * axis.screenX, -kArmLength * axis.screenY};
            ui::Color ink = axis.label == "X" ? inks.red : axis.label == "Y" ? inks.green : inks.blue;
            ui::Color shown = ink.withAlpha(ink.alpha * (0.4 + 0.3 * (axis.towardViewer + 1)));
            gfx::StrokeStyle line;
            line.width = 1.6;
            line.cap = gfx::LineCap::round;
            AxisArm arm{tip};
            layers.push_back(
                ui::Stroke(ui::customShape([arm](gfx::Rect r) { return arm.path(r); }), shown, line)
                    .allowsHitTesting(false));
            std::string label = axis.label;
            layers.push_back(ui::Button([onSnap, label] { if (onSnap) onSnap(label); },
                                        ui::Text(label, {.color = shown})
                                            .font(10, ui::FontWeight::bold, "Inter")
                                            .frame(kLetterBox, kLetterBox))
                                 .contentShape(ui::shapes::circle().path)
                                 .help(letterTooltip(label, azimuth, elevation))
                                 .accessibilityLabel(label)
                                 .testId("axis-" + label)
                                 .offset(tip.x, tip.y));
        }
        ui::View square = ui::ZStack(layers).frame(kSide, kSide);
        ui::View panel = GlassPanel(square.padding(kPadding), ui::shapes::roundedRect(14), true);
        ui::DragGesture drag;
        drag.minimumDistance = 4;
        drag.onChanged = [memory, onOrbit](const ui::DragValue& v) {
            std::optional<DragMemory> m = memory.get();
            gfx::Size step = orbitStep(m, v.startLocation, v.translation);
            memory.set(m);
            if (onOrbit) onOrbit(step);
        };
        drag.onEnded = [memory](const ui::DragValue&) { memory.set(std::nullopt); };
        return ui::gesture(panel, drag)
            .help("Drag to orbit; click a letter to look down that axis")
            .accessibilityLabel("Orientation");
    });
}

void snapCamera(OrbitCamera& camera, const std::string& letter) {
    if (auto v = AxisIndicator::viewForAxis(letter, camera.azimuth, camera.elevation)) camera.showStandardView(*v);
}

void orbitCamera(OrbitCamera& camera, gfx::Size delta) {
    camera.azimuth -= float(delta.width * kOrbitRadiansPerPoint);
    camera.elevation = std::clamp(camera.elevation + float(delta.height * kOrbitRadiansPerPoint), -kElevationLimit,
                                  kElevationLimit);
}

}  // namespace morvo
