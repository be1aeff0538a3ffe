#pragma once
// Drawing onto an Image in points: the image's scale maps points to device
// pixels. Axis-aligned rectangles and hairlines can be snapped to the pixel
// grid at drawing time, so layout never depends on the scale.

#include <memory>
#include <vector>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/geom/Path.h"

namespace morvo::gfx {

class Image;
class TextLayout;

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// How an image is sampled when drawn at another size.
enum class Interpolation { none, low, high };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dashes = {};  // in user units
    double dashPhase = 0;
};

class Canvas {
public:
    explicit Canvas(Image& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const;  // false when the target could not be drawn on
    double scale() const { return scale_; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void concat(const Affine& m);
    void clip(const Path& path, FillRule rule = FillRule::nonZero);

    void fill(const Path& path, Color color, FillRule rule = FillRule::nonZero);
    void stroke(const Path& path, Color color, const StrokeStyle& style);
    // A stroke that lies wholly inside the closed path's edge, `style.width`
    // wide, with the style's caps, joins and dashes.
    void strokeInside(const Path& path, Color color, const StrokeStyle& style);
    void strokeInside(const Path& path, Color color, double width) {
        StrokeStyle style;
        style.width = width;
        strokeInside(path, color, style);
    }
    void drawText(const TextLayout& layout, Point topLeft, Color color);
    // The image stretched over `dest` (points), drawn only where `dest` and `clip` meet.
    void drawImage(const Image& image, Rect dest, Rect clip, Interpolation interpolation = Interpolation::high);
    // Makes the rectangle transparent again, whatever was drawn there.
    void erase(Rect r);
    // The rectangle in device pixels of the target, under the current transform
    // (its bounding box when the transform turns it).
    Rect deviceRect(Rect r) const;
    // The layout with its first baseline starting at `origin`, turned by
    // `angle` radians from user x towards user y. Where user space is
    // mirrored (y up, as on a drawing sheet) the glyphs still stand upright.
    void drawTextLine(const TextLayout& layout, Point origin, double angle, Color color);

    // Group drawing: what is drawn until endLayer() is composited at `opacity`.
    void beginLayer(double opacity);
    void endLayer();
    // Ends the innermost layer and drops what was drawn in it.
    void discardLayer();

    // Shadowed drawing: what is drawn until endShadowed() is put down twice,
    // first as its silhouette in `color` moved by `offset`, then as itself on
    // top. Cairo has no blur, so the silhouette keeps sharp edges.
    void beginShadowed();
    void endShadowed(Color color, Point offset);

    // The rectangle with its edges moved to the nearest device-pixel lines
    // (under the current translation).
    Rect snapped(Rect r) const;

private:
    friend class PdfDocument;
    struct Impl;
    Canvas(std::unique_ptr<Impl> impl, double scale);
    std::unique_ptr<Impl> impl_;
    double scale_;
};

}  // namespace morvo::gfx
