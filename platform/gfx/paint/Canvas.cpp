#include "platform/gfx/paint/Canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

void Canvas::fill(const Path& path, const Gradient& g, Rect box, FillRule r) {
    if (g.stops.empty()) return;
    if (g.stops.size() == 1) return fill(path, g.stops.front().color, r);
    cairo_t* cr = impl_->cr;
    auto at = [&](Point u) { return Point{box.x + u.x * box.width, box.y + u.y * box.height}; };
    cairo_pattern_t* pattern = nullptr;
    if (g.kind == Gradient::Kind::linear) {
        Point a = at(g.start), b = at(g.end);
        pattern = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    } else {
        Point c = at(g.center);
        pattern = cairo_pattern_create_radial(c.x, c.y, std::max(0.0, g.startRadius), c.x, c.y,
                                              std::max(0.0, g.endRadius));
    }
    for (const auto& stop : g.stops)
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.red / 255.0,
                                          stop.color.green / 255.0, stop.color.blue / 255.0,
                                          std::clamp(stop.color.alpha, 0.0, 1.0));
    // Past the ends the end colours carry on.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    setPath(cr, path);
    cairo_set_source(cr, pattern);
    cairo_set_fill_rule(cr, rule(r));
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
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

namespace {
// One box blur of radius `r` along rows (or columns) of an 8-bit mask, within
// the rectangle [x0, x1) × [y0, y1).
void boxBlur(unsigned char* data, int stride, int x0, int y0, int x1, int y1, int r, bool rows,
             std::vector<unsigned char>& line) {
    int outer0 = rows ? y0 : x0, outer1 = rows ? y1 : x1;
    int inner0 = rows ? x0 : y0, inner1 = rows ? x1 : y1;
    int n = inner1 - inner0;
    line.resize(size_t(std::max(0, n)));
    double scale = 1.0 / (2 * r + 1);
    for (int o = outer0; o < outer1; ++o) {
        auto px = [&](int i) -> unsigned char& {
            return rows ? data[o * stride + i] : data[i * stride + o];
        };
        for (int i = 0; i < n; ++i) line[size_t(i)] = px(inner0 + i);
        auto get = [&](int i) { return i < 0 || i >= n ? 0 : int(line[size_t(i)]); };
        int sum = 0;
        for (int i = -r; i <= r; ++i) sum += get(i);
        for (int i = 0; i < n; ++i) {
            px(inner0 + i) = static_cast<unsigned char>(std::lround(sum * scale));
            sum += get(i + r + 1) - get(i - r);
        }
    }
}

// Three box widths whose succession approximates a gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma) {
    const int n = 3;
    double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    int wu = wl + 2;
    double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
    int m = int(std::lround(mIdeal));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i) radii[size_t(i)] = ((i < m ? wl : wu) - 1) / 2;
    return radii;
}
}  // namespace

void Canvas::endShadowed(Color color, Point offset, double radius) {
    cairo_t* cr = impl_->cr;
    cairo_surface_t* target = impl_->surface;
    if (radius <= 0 || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return endShadowed(color, offset);
    cairo_pattern_t* content = cairo_pop_group(cr);
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* mcr = cairo_create(mask);
    // The silhouette where the shadow falls, in the target's device pixels.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(mcr, &m);
    cairo_translate(mcr, offset.x, offset.y);
    cairo_set_source(mcr, content);
    cairo_paint(mcr);
    cairo_destroy(mcr);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    // Blur only around what was drawn, as far as the blur reaches.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX >= 0) {
        double sigma = radius / 2 * scale_;
        int reach = int(std::ceil(blurReach(radius) * scale_)) + 1;
        int x0 = std::max(0, minX - reach), y0 = std::max(0, minY - reach);
        int x1 = std::min(w, maxX + 1 + reach), y1 = std::min(h, maxY + 1 + reach);
        std::vector<unsigned char> line;
        for (int r : boxRadii(sigma)) {
            if (r <= 0) continue;
            boxBlur(data, stride, x0, y0, x1, y1, r, true, line);
            boxBlur(data, stride, x0, y0, x1, y1, r, false, line);
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColor(cr, color);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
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

void Canvas::erase(const Path& path) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    setPath(cr, path);
    cairo_fill(cr);
    cairo_restore(cr);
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
