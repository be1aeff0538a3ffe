#include "ui/window/ViewControls.h"

#include <cmath>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/window/GlassPanel.h"
#include "ui/viewport/AxisIndicator.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;

std::string viewTitle(StandardView view) { return standardViewName(view); }

std::string_view viewSymbol(StandardView view) {
    switch (view) {
    case StandardView::isometric:
        return "cube.transparent";
    case StandardView::top:
        return "arrow.down.to.line";
    case StandardView::bottom:
        return "arrow.up.to.line";
    case StandardView::front:
        return "chevron.compact.up";
    case StandardView::back:
        return "chevron.compact.down";
    case StandardView::right:
        return "chevron.compact.left";
    case StandardView::left:
        return "chevron.compact.right";
    }
    return "cube.transparent";
}

bool isActiveView(StandardView view, double azimuth, double elevation) {
    Double3 v = direction(view);
    double dot = std::cos(elevation) * std::cos(azimuth) * v.x + std::cos(elevation) * std::sin(azimuth) * v.y +
                 std::sin(elevation) * v.z;
    return dot > 0.9998;
}

namespace {

constexpr const char* kFitSymbol = "viewfinder";
constexpr const char* kFitTitle = "Fit";

std::function<void()> turnTo(const std::shared_ptr<ViewportRenderer>& renderer, StandardView view) {
    return [renderer, view] {
        if (!renderer) return;
        renderer->camera.showStandardView(view);
        renderer->cameraDidChange();
    };
}

std::function<void()> fit(const std::shared_ptr<ViewportRenderer>& renderer, const std::shared_ptr<Document>& document) {
    return [renderer, document] {
        if (renderer && document) renderer->fitToModel(*document);
    };
}

View lightButton(const MorvoTheme::Palette& p, const MorvoTheme::Accent& accent, std::string_view symbol,
                 std::string_view title, bool active, std::function<void()> action) {
    Color ink = active ? accent.base : p.fg1.withAlpha(p.fg1.alpha * 0.85);
    View face = Symbol(std::string(symbol), ink)
                    .font(14)
                    .frame(32, 30)
                    .background(Fill(shapes::roundedRect(7), active ? accent.soft : Color{0, 0, 0, 0}));
    View button = Button(std::move(action), face).help(std::string(title)).accessibilityLabel(std::string(title));
    if (active) button = button.accessibilityValue("active");
    return button;
}

View darkButton(const SystemInks& inks, Appearance appearance, std::string_view symbol, std::string_view title,
                bool active, std::function<void()> action) {
    Color ink = active ? inks.accent : MorvoInk{MorvoInk::Role::secondary}.resolve(appearance);
    View face = HStack({Symbol(std::string(symbol)).font(12), Text(std::string(title)).font(11)}, 4)
                    .foreground(ink)
                    .padding(Insets::horizontal(7))
                    .frame(std::nullopt, 24)
                    .background(
                        Fill(shapes::roundedRect(6), active ? inks.accent.withAlpha(0.22) : Color{0, 0, 0, 0}));
    View button = Button(std::move(action), face).help(std::string(title)).accessibilityLabel(std::string(title));
    if (active) button = button.accessibilityValue("active");
    return button;
}

}  // namespace

View ViewControls::view() const {
    auto renderer = this->renderer;
    auto document = this->document;
    return Component([renderer, document](BuildContext& bc) -> View {
        Appearance appearance = MorvoTheme::appearance(bc.env());
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        const MorvoTheme::Palette& p = MorvoTheme::palette(appearance);
        double azimuth = -kViewPi / 4, elevation = kViewPi / 7;
        if (renderer) {
            const auto& orientation = renderer->orientation();
            bc.observeProperty(orientation->azimuth);
            bc.observeProperty(orientation->elevation);
            azimuth = orientation->azimuth.get();
            elevation = orientation->elevation.get();
        }
        auto active = [&](StandardView v) { return isActiveView(v, azimuth, elevation); };

        if (appearance == Appearance::dark) {
            const SystemInks& inks = systemInks(colorScheme(appearance));
            View row = HStack({darkButton(inks, appearance, viewSymbol(StandardView::isometric),
                                          viewTitle(StandardView::isometric), active(StandardView::isometric),
                                          turnTo(renderer, StandardView::isometric)),
                               darkButton(inks, appearance, kFitSymbol, kFitTitle, false, fit(renderer, document))},
                              4)
                           .padding(6);
            return GlassPanel(row, shapes::roundedRect(14), true).testId("viewControls");
        }

        std::vector<View> items;
        for (StandardView v : {StandardView::isometric, StandardView::top, StandardView::front, StandardView::right})
            items.push_back(lightButton(p, accent, viewSymbol(v), viewTitle(v), active(v), turnTo(renderer, v)));
        items.push_back(
            ColorFill(p.glassBorder).frame(1, 18).padding(Insets::horizontal(3)).testId("viewControls.divider"));
        items.push_back(lightButton(p, accent, kFitSymbol, kFitTitle, false, fit(renderer, document)));
        View row = HStack(std::move(items), 2).padding(4);
        return GlassPanel(row, shapes::roundedRect(10), false).testId("viewControls");
    });
}

}  // namespace morvo
