#pragma once
// The canvas view: an immediate-mode drawing made afresh on every frame by a
// draw function, at whatever size the view is offered. It is not opaque
// (what lies behind shows through where it draws nothing), is drawn on the
// main thread as the window draws, and is clipped to its frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

// A position within a box as fractions of its width and height.
struct UnitPoint {
    double x = 0.5, y = 0.5;
    static constexpr UnitPoint topLeading() { return {0, 0}; }
    static constexpr UnitPoint top() { return {0.5, 0}; }
    static constexpr UnitPoint topTrailing() { return {1, 0}; }
    static constexpr UnitPoint leading() { return {0, 0.5}; }
    static constexpr UnitPoint center() { return {0.5, 0.5}; }
    static constexpr UnitPoint trailing() { return {1, 0.5}; }
    static constexpr UnitPoint bottomLeading() { return {0, 1}; }
    static constexpr UnitPoint bottom() { return {0.5, 1}; }
    static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
};

// What a draw function draws with: the canvas's own points, the origin at
// its top-leading corner. Saves and layers the function leaves open are
// closed for it.
class CanvasContext {
public:
    CanvasContext(gfx::Canvas& target, Size size) : c_(target), size_(size) {}
    Size size() const { return size_; }
    // The canvas underneath, for drawing code written against gfx directly.
    gfx::Canvas& target() { return c_; }

    void save();
    void restore();
    void translate(double dx, double dy) { c_.translate(dx, dy); }
    void concat(const gfx::Affine& m) { c_.concat(m); }
    void scaleBy(double sx, double sy) { c_.concat(gfx::Affine::scaling(sx, sy)); }
    void rotate(double radians) { c_.concat(gfx::Affine::rotation(radians)); }
    void clip(const gfx::Path& path, gfx::FillRule rule = gfx::FillRule::nonZero) { c_.clip(path, rule); }

    void fill(const gfx::Path& path, Color color, gfx::FillRule rule = gfx::FillRule::nonZero) {
        c_.fill(path, color, rule);
    }
    void stroke(const gfx::Path& path, Color color, const gfx::StrokeStyle& style) { c_.stroke(path, color, style); }
    // What is drawn until endLayer() is put down as one, at `opacity`.
    void beginLayer(double opacity);
    void endLayer();

    // One line of text placed so that the point `anchor` of its box lies at `at`.
    void drawText(const gfx::TextLayout& layout, Point at, UnitPoint anchor, Color color);
    void drawText(const std::string& text, const gfx::TextStyle& style, Point at, UnitPoint anchor, Color color) {
        drawText(gfx::TextLayout(text, style), at, anchor, color);
    }
    // The image stretched over `dest`.
    void drawImage(const gfx::Image& image, Rect dest, gfx::Interpolation interpolation = gfx::Interpolation::high) {
        c_.drawImage(image, dest, dest, interpolation);
    }

    // Closes what the draw function left open: its saves, then its layers
    // (drawn when `keep`, dropped otherwise).
    void unwind(bool keep);

private:
    gfx::Canvas& c_;
    Size size_;
    std::vector<bool> open_;  // what the function opened, innermost last: true for a layer
};

using CanvasDraw = std::function<void(CanvasContext& context, Size size)>;

// A draw function that throws leaves nothing of that frame and is reported
// once (on standard output) for as long as the canvas is shown.
View Canvas(CanvasDraw draw);

}  // namespace morvo::ui
