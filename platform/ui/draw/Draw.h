#pragma once
// Primitive views: text, named symbols and shapes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geom/Path.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

struct TextOptions {
    double tracking = 0;
    gfx::Truncation truncation = gfx::Truncation::end;
    std::optional<Color> color = std::nullopt;  // else the environment's foreground
    // When narrower than its natural width the text first tightens its
    // letters (with allowsTightening), then shrinks down to this fraction of
    // its font size, and only then is shortened.
    double minimumScaleFactor = 1;
    bool allowsTightening = false;
    bool monospacedDigits = false;
};
// One line in the environment's font; shortened with "…" when narrower than
// its natural width (after tightening and shrinking, where allowed).
View Text(std::string text, TextOptions options = {});

// Attributed text: runs of their own fonts and colours (runs without a colour
// take the environment's foreground); wraps at word boundaries when offered
// less than its natural width.
View RichText(gfx::AttributedText text);
// The window y of the first line's baseline of the first text (or symbol) in
// the node's subtree, as placed; none when it holds neither. A symbol answers
// the baseline that centres it on the capitals of text in its font.
std::optional<double> firstTextBaseline(const Node& node);

// A named symbol sized by the environment's font, coloured like text.
View Symbol(std::string name, std::optional<Color> color = std::nullopt);
// The symbol name a node draws, or empty when it is not a symbol.
std::string symbolNameOf(const Node& node);
// The whole text a Text node shows (before any shortening), or empty.
std::string textOf(const Node& node);
// The font a Text node is drawn in after shrinking to its frame (or a
// Symbol node is sized by); none for other nodes.
std::optional<gfx::FontSpec> drawnFontOf(const Node& node);
// The colour a Text or Symbol node is drawn in.
std::optional<Color> drawnInkOf(const Node& node);

// A shape is its outline for a given rectangle; a straight-edged one is
// snapped to device pixels when drawn.
struct ShapeFn {
    std::function<gfx::Path(Rect)> path;
    bool axisAligned = false;
};
// A custom shape from its path function.
inline ShapeFn customShape(std::function<gfx::Path(Rect)> path) { return {std::move(path), false}; }
namespace shapes {
ShapeFn rectangle();
ShapeFn roundedRect(double radius, bool continuous = true);
ShapeFn capsule();
// The circle inscribed in the rectangle: centred, its diameter the shorter side.
ShapeFn circle();
// Corners joined in order and closed; they are points of the rectangle's own
// space (origin at its top-leading corner), whatever its size.
ShapeFn polygon(std::vector<Point> corners);
}  // namespace shapes

// Shapes take the whole size offered to them.
View Fill(ShapeFn shape, std::optional<Color> color = std::nullopt);
View Stroke(ShapeFn shape, std::optional<Color> color, gfx::StrokeStyle style);
// A stroke that lies inside the shape's edge.
View StrokeBorder(ShapeFn shape, std::optional<Color> color, double width = 1);
// The same with caps, joins and a dash pattern.
View StrokeBorder(ShapeFn shape, std::optional<Color> color, gfx::StrokeStyle style);
inline View ColorFill(Color c) { return Fill(shapes::rectangle(), c); }

}  // namespace morvo::ui
