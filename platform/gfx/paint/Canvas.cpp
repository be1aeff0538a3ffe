#include "platform/gfx/paint/Canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/CanvasPrivate.h"
#include "platform/gfx/text/TextLayoutPrivate.h"

namespace morvo::gfx {

Canvas::Canvas(Image& target) : impl_(std::make_unique<Impl>()), scale_(target.scale()) {
    impl_->surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32,
                                            target.width(), target.height(), target.bytesPerRow());
    impl_->cr = cairo_create(impl_->surface);
    cairo_scale(impl_->cr, scale_, scale_);
}

Canvas::Canvas(std::unique_ptr<Impl> impl, double scale) : impl_(std::move(impl)), scale_(scale) {}

Canvas::~Canvas() {
    cairo_destroy(impl_->cr);
    cairo_surface_flush(impl_->surface);
    cairo_surface_destroy(impl_->surface);
}

bool Canvas::ok() const { return cairo_status(impl_->cr) == CAIRO_STATUS_SUCCESS; }

void Canvas::save() { cairo_save(impl_->cr); }
void Canvas::restore() { cairo_restore(impl_->cr); }
void Canvas::translate(double dx, double dy) { cairo_translate(impl_->cr, dx, dy); }

void Canvas::concat(const Affine& m) {
    cairo_matrix_t mat{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_transform(impl_->cr, &mat);
}

namespace {
void setPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const auto& e : path.elements()) {
        switch (e.kind) {
        case Path::Kind::move:
            cairo_move_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Path::Kind::line:
            cairo_line_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Path::Kind::quad: {
            double x0, y0;
            cairo_get_current_point(cr, &x0, &y0);
            Point c = e.p[0], end = e.p[1];
            cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), end.x + 2.0 / 3 * (c.x - end.x),
                           end.y + 2.0 / 3 * (c.y - end.y), end.x, end.y);
            break;
        }
        case Path::Kind::cubic:
            cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case Path::Kind::close:
            cairo_close_path(cr);
            break;
        }
    }
}
void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, std::clamp(c.alpha, 0.0, 1.0));
}
cairo_fill_rule_t rule(FillRule r) {
    return r == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}
}  // namespace

void Canvas::clip(const Path& path, FillRule r) {
    setPath(impl_->cr, path);
    cairo_set_fill_rule(impl_->cr, rule(r));
    cairo_clip(impl_->cr);
}

void Canvas::fill(const Path& path, Color color, FillRule r) {
    if (color.isClear()) return;
    setPath(impl_->cr, path);
    setColor(impl_->cr, color);
    cairo_set_fill_rule(impl_->cr, rule(r));
    cairo_fill(impl_->cr);
}

void Canvas::stroke(const Path& path, Color color, const StrokeStyle& s) {
    if (color.isClear() || s.width <= 0) return;
    cairo_t* cr = impl_->cr;
    setPath(cr, path);
    setColor(cr, color);
    cairo_set_line_width(cr, s.width);
    cairo_set_line_cap(cr, s.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                           : s.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, s.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                            : s.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, s.miterLimit);
    cairo_set_dash(cr, s.dashes.data(), int(s.dashes.size()), s.dashPhase);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Canvas::strokeInside(const Path& path, Color color, const StrokeStyle& style) {
    // Twice as wide, centred on the edge, clipped to the inside: what is left
    // is the wanted width inside. Dashes keep their lengths along the edge.
    save();
    clip(path);
    StrokeStyle doubled = style;
    doubled.width = 2 * style.width;
    stroke(path, color, doubled);
    restore();
}

void Canvas::drawText(const TextLayout& layout, Point topLeft, Color color) {
    if (color.isClear()) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    setColor(cr, color);
    cairo_move_to(cr, topLeft.x, topLeft.y);
    pango_cairo_show_layout(cr, layout.impl_->layout);
    cairo_restore(cr);
}

void Canvas::drawTextLine(const TextLayout& layout, Point origin, double angle, Color color) {
    if (color.isClear()) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    if (angle != 0) cairo_rotate(cr, angle);
    // Glyphs are drawn y down; under a mirrored user space they would stand
    // on their heads, so the line is mirrored back about its baseline.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx * m.yy - m.xy * m.yx < 0) cairo_scale(cr, 1, -1);
    setColor(cr, color);
    cairo_move_to(cr, 0, -layout.baseline());
    pango_cairo_show_layout(cr, layout.impl_->layout);
    cairo_restore(cr);
}

void Canvas::beginLayer(double opacity) {
    impl_->layerOpacity.push_back(std::clamp(opacity, 0.0, 1.0));
    cairo_push_group(impl_->cr);
}

void Canvas::endLayer() {
    if (impl_->layerOpacity.empty()) return;
    cairo_pop_group_to_source(impl_->cr);
    cairo_paint_with_alpha(impl_->cr, impl_->layerOpacity.back());
    impl_->layerOpacity.pop_back();
}

void Canvas::discardLayer() {
    if (impl_->layerOpacity.empty()) return;
    cairo_pattern_destroy(cairo_pop_group(impl_->cr));
    impl_->layerOpacity.pop_back();
}

void Canvas::beginShadowed() { cairo_push_group(impl_->cr); }

void Canvas::endShadowed(Color color, Point offset) {
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_save(cr);
    // The group follows user space, so moving user space moves the silhouette.
    cairo_translate(cr, offset.x, offset.y);
    setColor(cr, color);
    cairo_mask(cr, content);
    cairo_restore(cr);
    cairo_set_source(cr, content);
    cairo_paint(cr);
    cairo_pattern_destroy(content);
}

void Canvas::drawImage(const Image& image, Rect dest, Rect clip, Interpolation interpolation) {
    if (dest.width <= 0 || dest.height <= 0 || clip.width <= 0 || clip.height <= 0) return;
    cairo_t* cr = impl_->cr;
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.data())), CAIRO_FORMAT_ARGB32, image.width(),
        image.height(), image.bytesPerRow());
    cairo_save(cr);
    // Only the picture itself, inside the clip: padding at its edges keeps
    // them from fading when it is scaled.
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
    cairo_rectangle(cr, dest.x, dest.y, dest.width, dest.height);
    cairo_clip(cr);
    cairo_translate(cr, dest.x, dest.y);
    cairo_scale(cr, dest.width / image.width(), dest.height / image.height());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, interpolation == Interpolation::none  ? CAIRO_FILTER_NEAREST
                                      : interpolation == Interpolation::low ? CAIRO_FILTER_BILINEAR
                                                                            : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

void Canvas::erase(Rect r) {
    if (r.width <= 0 || r.height <= 0) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

Rect Canvas::deviceRect(Rect r) const {
    double xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()}, ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
    double x0 = infinity, y0 = infinity, x1 = -infinity, y1 = -infinity;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(impl_->cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Canvas::snapped(Rect r) const {
    double ox = 0, oy = 0;
    cairo_user_to_device(impl_->cr, &ox, &oy);
    auto snap = [&](double v, double origin) { return (std::round(origin + v * scale_) - origin) / scale_; };
    double x0 = snap(r.minX(), ox), y0 = snap(r.minY(), oy), x1 = snap(r.maxX(), ox), y1 = snap(r.maxY(), oy);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace morvo::gfx
