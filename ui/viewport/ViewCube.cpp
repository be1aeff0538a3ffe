#include "ui/viewport/ViewCube.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"

namespace morvo {
namespace {

constexpr double kShownFacing = 0.02;

std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

gfx::Point projected(int axis, bool valid, const std::vector<AxisIndicator::Axis>& axes) {
    if (!valid || axis < 0 || axis >= int(axes.size())) return {0, 0};
    const auto& a = axes[std::size_t(axis)];
    // The screen's y grows downwards.
    return {ViewCube::kHalfEdge * a.screenX, -ViewCube::kHalfEdge * a.screenY};
}

const ui::Alignment kTopLeading{ui::HAlign::leading, ui::VAlign::top};

}  // namespace

const std::array<ViewCube::Face, 6> ViewCube::faces = {{
    {StandardView::top, "TOP", 2, 1},
    {StandardView::bottom, "BOTTOM", 2, -1},
    {StandardView::right, "RIGHT", 0, 1},
    {StandardView::left, "LEFT", 0, -1},
    {StandardView::back, "BACK", 1, 1},
    {StandardView::front, "FRONT", 1, -1},
}};

std::vector<ViewCube::Shown> ViewCube::visibleFaces(double azimuth, double elevation) {
    const auto axes = AxisIndicator::projectedAxes(azimuth, elevation);
    std::vector<Shown> shown;
    if (axes.size() != 3) return shown;
    for (const Face& face : faces) {
        const double facing = face.sign * axes[std::size_t(face.normal)].towardViewer;
        if (facing > kShownFacing) shown.push_back({face, facing});
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.facing < b.facing; });
    return shown;
}

std::array<gfx::Point, 4> ViewCube::faceCorners(int axisIndex, bool valid, const std::vector<AxisIndicator::Axis>& axes,
                                                double sign, gfx::Point centre) {
    const int first = axisIndex == 0 ? 1 : 0;
    const int second = axisIndex == 2 ? 1 : 2;
    const gfx::Point u = projected(first, valid, axes), v = projected(second, valid, axes);
    const gfx::Point k = projected(axisIndex, valid, axes);
    const gfx::Point m{centre.x + sign * k.x, centre.y + sign * k.y};
    return {{{m.x + u.x + v.x, m.y + u.y + v.y},
             {m.x + u.x - v.x, m.y + u.y - v.y},
             {m.x - u.x - v.x, m.y - u.y - v.y},
             {m.x - u.x + v.x, m.y - u.y + v.y}}};
}

double ViewCube::labelScale(double facing) { return std::max(facing, 0.35); }

double ViewCube::shade(double facing) { return 1 - 0.1 * (1 - facing); }

std::optional<StandardView> ViewCube::hoverAfter(std::optional<StandardView> hovered, StandardView face, bool inside) {
    if (inside) return face;
    return hovered == face ? std::nullopt : hovered;
}

std::string ViewCube::tooltip(const Face& face) { return "Look at the " + lowered(face.label); }

std::string ViewCube::accessibilityLabel(const Face& face) {
    std::string name = lowered(face.label);
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name + " view";
}

ui::View ViewCube::view() const {
    auto orientation = this->orientation;
    auto onView = this->onView;
    const MorvoTheme::Appearance appearance = this->appearance;
    return ui::Component([orientation, onView, appearance](ui::BuildContext& bc) -> ui::View {
        float azimuth = -kViewPi / 4, elevation = kViewPi / 7;
        if (orientation) {
            bc.observeProperty(orientation->azimuth);
            bc.observeProperty(orientation->elevation);
            azimuth = orientation->azimuth.get();
            elevation = orientation->elevation.get();
        }
        auto hovered = bc.state<std::optional<StandardView>>("hovered", std::nullopt);
        const MorvoTheme::Palette& palette = MorvoTheme::palette(appearance);
        const MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());

        const auto axes = AxisIndicator::projectedAxes(azimuth, elevation);
        const bool valid = axes.size() == 3;
        std::vector<ui::View> layers;
        for (const Shown& shown : visibleFaces(azimuth, elevation)) {
            const Face face = shown.face;
            const auto corners = faceCorners(face.normal, valid, axes, face.sign, kCentre);
            const std::vector<gfx::Point> outline(corners.begin(), corners.end());
            const ui::ShapeFn polygon = ui::shapes::polygon(outline);
            gfx::Point m{0, 0};
            for (const gfx::Point& c : corners) m = {m.x + c.x / 4, m.y + c.y / 4};
            const bool lit = hovered.get() == face.view;
            const gfx::Color fill =
                lit ? accent.soft : palette.panel.withAlpha(palette.panel.alpha * shade(shown.facing));
            ui::View label = ui::Text(face.label, {.color = lit ? accent.base : palette.fg2})
                                 .font(8, gfx::FontWeight::semibold, "Inter")
                                 .scaleEffect(labelScale(shown.facing))
                                 .fixedSize()
                                 .frame(0, 0)
                                 .offset(m.x, m.y);
            ui::View drawn = ui::ZStack({ui::Fill(polygon, fill), ui::Stroke(polygon, palette.lineStrong, {1}),
                                         ui::ZStack({label}, kTopLeading).frame(kSide, kSide, kTopLeading)},
                                        kTopLeading)
                                 .frame(kSide, kSide, kTopLeading);
            const StandardView view = face.view;
            layers.push_back(
                ui::Button(
                    [onView, view] {
                        if (onView) onView(view);
                    },
                    drawn)
                    .contentShape(polygon.path)
                    .onHover([hovered, view](bool inside) { hovered.set(hoverAfter(hovered.get(), view, inside)); })
                    .help(tooltip(face))
                    .accessibilityLabel(accessibilityLabel(face))
                    .testId("cube-" + lowered(face.label)));
        }
        const ui::ShapeFn plate = ui::shapes::roundedRect(6, true);
        layers.push_back(ui::Button(
                             [onView] {
                                 if (onView) onView(StandardView::isometric);
                             },
                             ui::Symbol("house", palette.fg2)
                                 .font(10, gfx::FontWeight::semibold, "Inter")
                                 .frame(kHomeSide, kHomeSide)
                                 .background(ui::ZStack({ui::Fill(plate, palette.panel),
                                                         ui::StrokeBorder(plate, palette.glassBorder, 1)})))
                             .help("Home view")
                             .accessibilityLabel("Home view")
                             .offset(-6, -2));
        return ui::ZStack(std::move(layers), kTopLeading).frame(kSide, kSide, kTopLeading);
    });
}

}  // namespace morvo
