#include "ui/sketch/SketchCursorLayer.h"

#include "model/sketch/Sketch.h"
#include "platform/ui/draw/Draw.h"

#include <cmath>

namespace morvo {

namespace {

using ui::View;

gfx::Color srgb(double r, double g, double b, double alpha = 1) {
    auto channel = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(r), channel(g), channel(b), alpha};
}

bool hasOwnGlyph(const std::optional<SketchSnap>& snap) {
    return snap && snap->kind != SketchSnap::Kind::free && snap->kind != SketchSnap::Kind::grid;
}

// The four arms with a gap of four points round the pointer.
gfx::Path crosshairArms(gfx::Point c) {
    gfx::Path path;
    path.moveTo({c.x - 12, c.y});
    path.lineTo({c.x - 4, c.y});
    path.moveTo({c.x + 4, c.y});
    path.lineTo({c.x + 12, c.y});
    path.moveTo({c.x, c.y - 12});
    path.lineTo({c.x, c.y - 4});
    path.moveTo({c.x, c.y + 4});
    path.lineTo({c.x, c.y + 12});
    return path;
}

const ui::Alignment kTopLeading{ui::HAlign::leading, ui::VAlign::top};

// Placed with its top-left corner at `at`.
View atCorner(View label, gfx::Point at) { return label.fixedSize().offset(at.x, at.y); }
// Centred on `at`: a point-sized frame at the origin holds it centred.
View centredOn(View label, gfx::Point at) { return label.fixedSize().frame(0, 0).offset(at.x, at.y); }

}  // namespace

gfx::Color crosshairColour() {
    static const gfx::Color colour = srgb(0.80, 0.86, 0.38);
    return colour;
}

std::optional<gfx::Point> SketchCursorLayer::screenPoint(Point2D p) const {
    const double w = view.viewportPointSize.width, h = view.viewportPointSize.height;
    if (!(w > 1 && h > 1) || !controller) return std::nullopt;
    const MKVec3 world = controller->sketch.get()->plane.get().worldPoint(p.x, p.y);
    const Float4 clip = view.viewProjection *
                        Float4{static_cast<float>(world.x), static_cast<float>(world.y), static_cast<float>(world.z), 1};
    if (!(clip.w > 1e-6f)) return std::nullopt;
    return gfx::Point{w * (clip.x / clip.w + 1) * 0.5, h * (1 - clip.y / clip.w) * 0.5};
}

SketchCursorLayer::Items SketchCursorLayer::items() const {
    Items shown;
    if (!controller) return shown;
    const SketchController& c = *controller;
    const auto& snap = c.snap.get();
    if (!hasOwnGlyph(snap))
        if (const auto cursor = c.snappedCursor())
            if (const auto at = screenPoint(*cursor); at && view.chromeTopEdge <= at->y && at->y <= view.chromeBottomEdge)
                shown.crosshair = *at;
    if (const auto prompt = c.cursorPrompt())
        if (const auto at = screenPoint(prompt->position)) shown.prompt = Item{prompt->text, {at->x + 18, at->y + 16}};
    if (const auto tag = c.snapTag())
        if (const auto at = screenPoint(tag->position)) shown.snapName = Item{tag->text, {at->x + 18, at->y - 24}};
    for (const auto& label : c.snapDistanceLabels())
        if (const auto at = screenPoint(label.position)) shown.distances.push_back({label.text, *at});
    if (const auto input = c.liveInput(); input && input->describesGeometry)
        if (const auto at = screenPoint(input->anchor)) shown.typedValues = Item{input->summary(), {at->x, at->y - 20}};
    return shown;
}

View SketchCursorLayer::body() const {
    const Items shown = items();
    std::vector<View> layers;
    if (shown.crosshair) layers.push_back(SketchCrosshair(*shown.crosshair));
    if (shown.prompt) layers.push_back(atCorner(ToolPromptLabel(shown.prompt->text), shown.prompt->at));
    if (shown.snapName) layers.push_back(atCorner(SnapNameLabel(shown.snapName->text), shown.snapName->at));
    for (std::size_t k = 0; k < shown.distances.size(); ++k)
        layers.push_back(centredOn(LiveValuesLabel(shown.distances[k].text), shown.distances[k].at)
                             .id("distance" + std::to_string(k)));
    if (shown.typedValues) layers.push_back(centredOn(LiveValuesLabel(shown.typedValues->text), shown.typedValues->at));

    const double top = view.chromeTopEdge, bottom = view.chromeBottomEdge;
    const bool banded = std::isfinite(bottom) && bottom - top > 1;
    return ui::ZStack(std::move(layers), kTopLeading)
        .frame(View::Flex{std::nullopt, std::nullopt, gfx::infinity, std::nullopt, std::nullopt, gfx::infinity,
                          kTopLeading})
        .allowsHitTesting(false)
        .clipShape([banded, top, bottom](gfx::Rect r) {
            // Nothing is drawn over the bars above and below the viewport.
            return gfx::Path::rect(banded ? gfx::Rect{r.x, r.y + top, r.width, bottom - top} : r);
        });
}

View SketchCrosshair(gfx::Point at) {
    auto arms = [at](gfx::Rect r) {
        if (!(r.width > 1 && r.height > 1)) return gfx::Path();
        return crosshairArms({r.x + at.x, r.y + at.y});
    };
    auto square = [at](gfx::Rect r) {
        if (!(r.width > 1 && r.height > 1)) return gfx::Path();
        return gfx::Path::rect({r.x + at.x - 4, r.y + at.y - 4, 8, 8});
    };
    const gfx::Color halo{0, 0, 0, 0.55};
    gfx::StrokeStyle haloStroke, lineStroke;
    haloStroke.width = 3;
    lineStroke.width = 1.2;
    return ui::ZStack({ui::Stroke(ui::customShape(arms), halo, haloStroke),
                       ui::Stroke(ui::customShape(square), halo, haloStroke),
                       ui::Stroke(ui::customShape(arms), crosshairColour(), lineStroke),
                       ui::Stroke(ui::customShape(square), crosshairColour(), lineStroke)})
        .allowsHitTesting(false)
        .accessibilityLabel("crosshair");
}

static ui::TextOptions inked(gfx::Color colour) {
    ui::TextOptions options;
    options.color = colour;
    return options;
}

View ToolPromptLabel(std::string text) {
    return ui::Text(std::move(text), inked({255, 255, 255, 0.95}))
        .font(13, gfx::FontWeight::medium, "Inter")
        .padding(gfx::Insets{5, 9, 5, 9})
        .background(ui::ZStack({ui::Fill(ui::shapes::roundedRect(6, true), srgb(0.13, 0.15, 0.19, 0.94)),
                                ui::StrokeBorder(ui::shapes::roundedRect(6, true), gfx::Color{255, 255, 255, 0.12},
                                                 1)}))
        .fixedSize();
}

View SnapNameLabel(std::string text) {
    return ui::Text(std::move(text), inked({255, 255, 255, 0.92}))
        .font(10, gfx::FontWeight::medium, "Inter")
        .padding(gfx::Insets{2, 5, 2, 5})
        .background(ui::Fill(ui::shapes::roundedRect(4, true), gfx::Color{0, 0, 0, 0.55}));
}

View LiveValuesLabel(std::string text) {
    return ui::Text(std::move(text), inked({255, 255, 255, 1}))
        .font(11, gfx::FontWeight::medium, "JetBrains Mono")
        .padding(gfx::Insets{3, 7, 3, 7})
        .background(ui::Fill(ui::shapes::capsule(), gfx::Color{0, 0, 0, 0.62}))
        .fixedSize();
}

}  // namespace morvo
