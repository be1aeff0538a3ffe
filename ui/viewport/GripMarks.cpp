#include "ui/viewport/GripMarks.h"

#include "model/document/Document.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/draw/CanvasView.h"

#include <algorithm>
#include <cctype>

#include <cmath>

namespace morvo {
namespace {

gfx::Point at(Vec2 v) { return {v.x, v.y}; }

gfx::Color withOpacity(gfx::Color c, double opacity) {
    c.alpha *= opacity;
    return c;
}

gfx::Path segment(Vec2 a, Vec2 b) {
    gfx::Path path;
    path.moveTo(at(a));
    path.lineTo(at(b));
    return path;
}

gfx::Path circle(Vec2 centre, double diameter) {
    return gfx::Path::ellipse({centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter});
}

}  // namespace

GripArrow::Shape GripArrow::shape(Vec2 base, Vec2 head, bool lit) {
    Shape s;
    const double length = std::hypot(head.x - base.x, head.y - base.y);
    if (!(length > 10)) {
        s.ringOnly = true;
        return s;
    }
    const Vec2 u{(head.x - base.x) / length, (head.y - base.y) / length};
    const double headLength = lit ? 21 : 18, halfWidth = lit ? 10 : 8.5;
    s.neck = {head.x - u.x * headLength, head.y - u.y * headLength};
    s.shaftStart = {base.x + u.x * kRingDiameter / 2, base.y + u.y * kRingDiameter / 2};
    s.tip = head;
    const Vec2 across{-u.y * halfWidth, u.x * halfWidth};
    s.left = {s.neck.x + across.x, s.neck.y + across.y};
    s.right = {s.neck.x - across.x, s.neck.y - across.y};
    s.haloCentre = {head.x - u.x * headLength / 2, head.y - u.y * headLength / 2};
    return s;
}

void GripArrow::draw(ui::CanvasContext& canvas, Vec2 base, Vec2 head, bool lit, gfx::Color accent) {
    const gfx::Color ink = lit ? litInk() : accent;
    const gfx::Color white{255, 255, 255, 1};
    const Shape s = shape(base, head, lit);
    if (!s.ringOnly) {
        gfx::Path triangle;
        triangle.moveTo(at(s.tip));
        triangle.lineTo(at(s.left));
        triangle.lineTo(at(s.right));
        triangle.close();
        const gfx::Path shaft = segment(s.shaftStart, s.neck);
        auto roundCaps = [](double width) { return gfx::StrokeStyle{width, gfx::LineCap::round, gfx::LineJoin::miter}; };
        auto roundJoins = [](double width) { return gfx::StrokeStyle{width, gfx::LineCap::butt, gfx::LineJoin::round}; };
        if (lit) canvas.fill(circle(s.haloCentre, 34), withOpacity(accent, 0.14));
        canvas.stroke(shaft, white, roundCaps(7));
        canvas.stroke(triangle, white, roundJoins(4));
        canvas.stroke(shaft, ink, roundCaps(3));
        canvas.fill(triangle, ink);
        canvas.stroke(triangle, ink, roundJoins(1));
    }
    const gfx::Path ring = circle(base, kRingDiameter);
    canvas.fill(ring, white);
    canvas.stroke(ring, ink, gfx::StrokeStyle{2.5});
}

void drawGripDimensionLine(ui::CanvasContext& canvas, const GripDimensionLayer::Placement& p, Vec2 tip, Vec2 base,
                           bool dragging, gfx::Color accent) {
    if (!p.hasLine) return;
    gfx::StrokeStyle witness{1, gfx::LineCap::butt, gfx::LineJoin::miter, 10, {3, 3}, 0};
    canvas.stroke(segment(base, p.lineStart), withOpacity(accent, 0.55), witness);
    canvas.stroke(segment(tip, p.lineEnd), withOpacity(accent, 0.55), witness);
    canvas.stroke(segment(p.lineStart, p.lineEnd), accent, gfx::StrokeStyle{dragging ? 1.6 : 1.2});
    canvas.fill(circle(p.lineStart, 6), accent);
    canvas.fill(circle(p.lineEnd, 6), accent);
}

void drawGripDimensionLabel(ui::CanvasContext& canvas, const GripDimension& dimension, bool dragging,
                            MorvoTheme::Appearance appearance, const MorvoTheme::Accent& accent, Vec2 at,
                            bool leading) {
    using MorvoTheme::Design;
    const bool light = appearance == MorvoTheme::Appearance::light;
    const auto& palette = MorvoTheme::Palette::light();
    const gfx::Color white{255, 255, 255, 1};
    std::string name = dimension.label;
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));

    struct Piece {
        gfx::TextLayout layout;
        gfx::Color color;
    };
    auto piece = [](const std::string& text, gfx::FontSpec font, double tracking, gfx::Color color) {
        gfx::TextStyle style;
        style.font = std::move(font);
        style.tracking = tracking;
        return Piece{gfx::TextLayout(text, style), color};
    };
    std::vector<Piece> pieces;
    pieces.push_back(piece(name, MorvoTheme::font(9, gfx::FontWeight::semibold), 0.8,
                           light ? palette.fg3 : withOpacity(white, 0.6)));
    pieces.push_back(piece(dimension.value,
                           MorvoTheme::font(dragging ? 17 : 14, gfx::FontWeight::semibold, Design::monospaced), 0,
                           light ? palette.fg1 : white));
    if (dimension.delta)
        pieces.push_back(
            piece(*dimension.delta, MorvoTheme::font(12, gfx::FontWeight::medium, Design::monospaced), 0, accent.base));
    if (dimension.levelled)
        pieces.push_back(piece("≡ level", MorvoTheme::font(10, gfx::FontWeight::medium), 0, accent.base));

    constexpr double kSpacing = 7, kPadX = 9, kPadY = 5, kCorner = 6;
    double width = 2 * kPadX - kSpacing, height = 0;
    for (const Piece& p : pieces) {
        width += p.layout.size().width + kSpacing;
        height = std::max(height, p.layout.size().height);
    }
    height += 2 * kPadY;
    const double left = leading ? at.x : at.x - width / 2;
    const gfx::Rect box{left, at.y - height / 2, width, height};
    const gfx::Path plate = gfx::Path::roundedRect(box, kCorner, true);
    if (light) {
        canvas.fill(gfx::Path::roundedRect({box.x, box.y + 2, box.width, box.height}, kCorner, true),
                    gfx::Color{0, 0, 0, 0.1});
        canvas.fill(plate, palette.panel);
        canvas.stroke(plate, dragging ? accent.base : palette.lineStrong, gfx::StrokeStyle{1});
    } else {
        canvas.fill(plate, gfx::Color{0, 0, 0, 0.68});
        canvas.stroke(plate, withOpacity(accent.base, dragging ? 0.7 : 0.35), gfx::StrokeStyle{1});
    }
    double x = left + kPadX;
    for (const Piece& p : pieces) {
        canvas.drawText(p.layout, {x, at.y}, ui::UnitPoint::leading(), p.color);
        x += p.layout.size().width + kSpacing;
    }
}

ui::View gripDimensionOverlay(std::shared_ptr<const Document> document, MorvoTheme::Appearance appearance,
                              MorvoTheme::Accent accent) {
    return ui::Canvas([document, appearance, accent](ui::CanvasContext& canvas, ui::Size) {
               if (!document) return;
               const auto dimension = document->gripDimension();
               if (!dimension) return;
               const ViewportSize size = document->view.viewportPointSize.get();
               const auto& matrix = document->view.viewProjection.get();
               const auto tip = GripDimensionLayer::screenPoint(dimension->tip, size, matrix);
               if (!tip) return;
               const auto base =
                   dimension->base ? GripDimensionLayer::screenPoint(*dimension->base, size, matrix) : std::nullopt;
               const auto grip = document->selection.gripScreenPoint.get();
               const bool dragging = dimension->delta.has_value();
               const auto placement = GripDimensionLayer::layout(*tip, base, size, grip);
               const bool light = appearance == MorvoTheme::Appearance::light;
               if (!light && dimension->base && base)
                   drawGripDimensionLine(canvas, placement, *tip, *base, dragging, accent.base);
               if (light && grip)
                   GripArrow::draw(canvas, *tip, *grip, dragging || document->selection.gripHovered.get(),
                                   accent.base);
               if (grip)
                   drawGripDimensionLabel(canvas, *dimension, dragging, appearance, accent, {grip->x + 16, grip->y},
                                          true);
               else
                   drawGripDimensionLabel(canvas, *dimension, dragging, appearance, accent, placement.labelAt, false);
           })
        .allowsHitTesting(false);
}

}  // namespace morvo
