#include "ui/viewport/FaceDimensionLayer.h"

#include <cmath>
#include <utility>
#include <vector>

#include "model/document/Document.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/CanvasView.h"
#include "platform/ui/draw/Draw.h"
#include "ui/viewport/GripDrag.h"

namespace morvo {
namespace {

// The unit normal of the screen run from a to b (of length `run`), turned
// to the side away from `away`; left as computed when `away` lies on the run's line.
Vec2 standOff(const FaceDimensionLayer::Projected& at, double run) {
    Vec2 n{-(at.b.y - at.a.y) / run, (at.b.x - at.a.x) / run};
    const Vec2 mid{(at.a.x + at.b.x) / 2, (at.a.y + at.b.y) / 2};
    if ((mid.x - at.away.x) * n.x + (mid.y - at.away.y) * n.y < 0) n = {-n.x, -n.y};
    return n;
}

double runLength(const FaceDimensionLayer::Projected& at) { return std::hypot(at.b.x - at.a.x, at.b.y - at.a.y); }

gfx::Point pt(Vec2 v) { return {v.x, v.y}; }

gfx::Path segment(Vec2 a, Vec2 b) {
    gfx::Path path;
    path.moveTo(pt(a));
    path.lineTo(pt(b));
    return path;
}

gfx::Path dot(Vec2 centre) { return gfx::Path::ellipse({centre.x - 2.5, centre.y - 2.5, 5, 5}); }

// A point-sized frame at the origin holds the view centred on it.
ui::View centredOn(ui::View view, Vec2 at) { return view.fixedSize().frame(0, 0).offset(at.x, at.y); }

}  // namespace

std::optional<Vec2> FaceDimensionLayer::screenPoint(const MKVec3& point, const ViewportSize& size,
                                                    const std::array<float, 16>& viewProjection) {
    return GripDimensionLayer::screenPoint(point, size, viewProjection);
}

std::optional<FaceDimensionLayer::Projected> FaceDimensionLayer::project(const FaceDimensions::Item& item,
                                                                         const ViewportSize& size,
                                                                         const std::array<float, 16>& viewProjection) {
    auto a = screenPoint(item.a, size, viewProjection);
    auto b = screenPoint(item.b, size, viewProjection);
    auto away = screenPoint(item.away, size, viewProjection);
    if (!a || !b || !away) return std::nullopt;
    return Projected{*a, *b, *away};
}

std::optional<FaceDimensionLayer::Marks> FaceDimensionLayer::marks(const FaceDimensions::Item& item,
                                                                   const Projected& at) {
    const double run = runLength(at);
    if (item.isDiameter || !(run > kEndOnRun)) return std::nullopt;
    const Vec2 n = standOff(at, run);
    return Marks{{at.a.x + kLineOffset * n.x, at.a.y + kLineOffset * n.y},
                 {at.b.x + kLineOffset * n.x, at.b.y + kLineOffset * n.y}};
}

Vec2 FaceDimensionLayer::labelPlacement(const FaceDimensions::Item& item, const Projected& at) {
    if (item.isDiameter) return {at.a.x, at.a.y - 16};
    const double run = runLength(at);
    if (!(run > kEndOnRun)) return {at.b.x + 18, at.b.y - 18};
    const Vec2 n = standOff(at, run);
    return {(at.a.x + at.b.x) / 2 + kLabelOffset * n.x, (at.a.y + at.b.y) / 2 + kLabelOffset * n.y};
}

ui::View FaceDimensionLabel::view() const {
    const std::string shown = text;
    return ui::Component([shown](ui::BuildContext& bc) -> ui::View {
        const gfx::Color accent = ui::systemInks(bc.env().get(ui::colorSchemeKey)).accent;
        const ui::ShapeFn plate = ui::shapes::roundedRect(5, true);
        return ui::Text(shown, {.color = gfx::Color{255, 255, 255, 1}})
            .font(12, gfx::FontWeight::semibold, "JetBrains Mono")
            .padding(gfx::Insets{3, 7, 3, 7})
            .background(ui::ZStack({ui::Fill(plate, gfx::Color{0, 0, 0, 0.68}),
                                    ui::StrokeBorder(plate, accent.withAlpha(accent.alpha * 0.45), 1)}));
    });
}

ui::View FaceDimensionLayer::view() const {
    auto document = this->document;
    return ui::Component([document](ui::BuildContext& bc) -> ui::View {
        if (!document) return ui::EmptyView();
        // Everything the document's measuring and the projection read.
        bc.observeProperty(document->view.showsFaceDimensions);
        bc.observeWith(&document->mode(),
                       [document](std::function<void()> tell) { return document->observeMode(std::move(tell)); });
        bc.observeWith(&document->shape(),
                       [document](std::function<void()> tell) { return document->observeShape(std::move(tell)); });
        bc.observeProperty(document->selection.selectedFaceNames);
        bc.observeProperty(document->selection.selectedEdgeNames);
        bc.observeProperty(document->lengthUnit);
        bc.observeProperty(document->view.viewProjection);
        bc.observeProperty(document->view.viewportPointSize);
        const auto dimensions = document->faceDimensions();
        if (!dimensions) return ui::EmptyView();

        const ViewportSize size = document->view.viewportPointSize.get();
        const auto& matrix = document->view.viewProjection.get();
        struct Run {
            Vec2 a, b;  // the witness lines' feet, on the run
            Marks line;
        };
        std::vector<Run> runs;
        std::vector<ui::View> layers;
        std::vector<ui::View> labels;
        for (std::size_t i = 0; i < dimensions->items.size(); ++i) {
            const FaceDimensions::Item& item = dimensions->items[i];
            const auto at = project(item, size, matrix);
            if (!at) continue;
            if (auto m = marks(item, *at)) runs.push_back({at->a, at->b, *m});
            labels.push_back(centredOn(FaceDimensionLabel{item.text}.view(), labelPlacement(item, *at))
                                 .id("faceDimension" + std::to_string(i)));
        }
        const gfx::Color accent = ui::systemInks(bc.env().get(ui::colorSchemeKey)).accent;
        layers.push_back(ui::Canvas([runs, accent](ui::CanvasContext& canvas, ui::Size) {
                             const gfx::StrokeStyle witness{1, gfx::LineCap::butt, gfx::LineJoin::miter, 10, {3, 3}, 0};
                             const gfx::Color faint = accent.withAlpha(accent.alpha * 0.55);
                             for (const Run& run : runs) {
                                 canvas.stroke(segment(run.a, run.line.lineStart), faint, witness);
                                 canvas.stroke(segment(run.b, run.line.lineEnd), faint, witness);
                                 canvas.stroke(segment(run.line.lineStart, run.line.lineEnd), accent,
                                               gfx::StrokeStyle{1.2});
                                 canvas.fill(dot(run.line.lineStart), accent);
                                 canvas.fill(dot(run.line.lineEnd), accent);
                             }
                         }).allowsHitTesting(false));
        for (auto& label : labels) layers.push_back(std::move(label));
        const ui::Alignment topLeading{ui::HAlign::leading, ui::VAlign::top};
        return ui::ZStack(std::move(layers), topLeading)
            .frame(ui::View::Flex{std::nullopt, std::nullopt, gfx::infinity, std::nullopt, std::nullopt, gfx::infinity,
                                  topLeading})
            .allowsHitTesting(false);
    });
}

}  // namespace morvo
