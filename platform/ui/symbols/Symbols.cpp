#include "platform/ui/symbols/Symbols.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/TextLayout.h"

namespace morvo::ui {

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Path;
using gfx::Rect;

// A point on the recipe's 24-unit grid inside `box`.
gfx::Point grid(Rect box, double x, double y) {
    double s = std::min(box.width, box.height) / 24;
    double ox = box.midX() - 12 * s, oy = box.midY() - 12 * s;
    return {ox + x * s, oy + y * s};
}

void drawPlaceholder(Canvas& c, Rect box, Color color, double stroke) {
    double s = std::min(box.width, box.height) / 24;
    gfx::Point a = grid(box, 3.5, 3.5), b = grid(box, 20.5, 20.5);
    gfx::StrokeStyle dashed;
    dashed.width = stroke;
    dashed.dashes = {2.5 * s, 2 * s};
    c.stroke(Path::roundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, 3 * s), color, dashed);
    gfx::TextLayout q("?", {{"Inter", 12 * s, gfx::FontWeight::semibold}});
    gfx::Size qs = q.size();
    c.drawText(q, {box.midX() - qs.width / 2, box.midY() - qs.height / 2}, color);
}

double unit(Rect box) { return std::min(box.width, box.height) / 24; }

gfx::StrokeStyle pen(double width, std::vector<double> dashes = {}) {
    gfx::StrokeStyle st;
    st.width = width;
    st.cap = gfx::LineCap::round;
    st.join = gfx::LineJoin::round;
    st.dashes = std::move(dashes);
    return st;
}

Path circleAt(Rect box, double x, double y, double r) { return Path::circle(grid(box, x, y), r * unit(box)); }

Path polygon(Rect box, std::initializer_list<std::pair<double, double>> pts) {
    Path p;
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            p.moveTo(grid(box, x, y));
        else
            p.lineTo(grid(box, x, y));
        first = false;
    }
    p.close();
    return p;
}

// A triangle standing on its base, with the left or right half filled.
void halfFilledTriangle(Canvas& c, Rect box, Color color, double stroke, bool rightHalf) {
    Path outline = polygon(box, {{12, 3.5}, {21, 19.5}, {3, 19.5}});
    Path half = rightHalf ? polygon(box, {{12, 3.5}, {21, 19.5}, {12, 19.5}}) : polygon(box, {{12, 3.5}, {12, 19.5}, {3, 19.5}});
    c.fill(half, color);
    c.stroke(outline, color, pen(stroke));
}

void drawCircleGridCross(Canvas& c, Rect box, Color color, double stroke) {
    c.stroke(circleAt(box, 12, 12, 9), color, pen(stroke));
    c.stroke(Path::line(grid(box, 12, 3), grid(box, 12, 21)), color, pen(stroke));
    c.stroke(Path::line(grid(box, 3, 12), grid(box, 21, 12)), color, pen(stroke));
    for (auto [x, y] : {std::pair{8.0, 8.0}, {16.0, 8.0}, {8.0, 16.0}, {16.0, 16.0}}) c.fill(circleAt(box, x, y, 1.2), color);
}

void drawSquareOnCircle(Canvas& c, Rect box, Color color, double stroke) {
    c.stroke(circleAt(box, 14.5, 14.5, 6.5), color, pen(stroke));
    gfx::Point a = grid(box, 3.5, 3.5), b = grid(box, 13.5, 13.5);
    c.stroke(Path::roundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, 1.5 * unit(box)), color, pen(stroke));
}

void drawCurvePath(Canvas& c, Rect box, Color color, double stroke) {
    c.fill(circleAt(box, 5, 5, 2.2), color);
    c.fill(circleAt(box, 19, 19, 2.2), color);
    Path p;
    p.moveTo(grid(box, 5, 7.5));
    p.cubicTo(grid(box, 5, 16), grid(box, 19, 8), grid(box, 19, 16.5));
    c.stroke(p, color, pen(stroke));
}

void drawScribbleVariable(Canvas& c, Rect box, Color color, double stroke) {
    // A looping gesture whose line thins out as it goes.
    Path p;
    p.moveTo(grid(box, 3, 16));
    p.cubicTo(grid(box, 6, 4), grid(box, 11, 4), grid(box, 9, 12));
    p.cubicTo(grid(box, 7, 20), grid(box, 14, 20), grid(box, 15, 12));
    p.cubicTo(grid(box, 16, 6), grid(box, 21, 8), grid(box, 21, 13));
    auto parts = p.flatten(0.05 * unit(box));
    if (parts.empty()) return;
    const auto& pts = parts.front();
    for (size_t i = 1; i < pts.size(); ++i) {
        double k = double(i) / double(pts.size());
        c.stroke(Path::line(pts[i - 1], pts[i]), color, pen(stroke * (1.8 - 1.2 * k)));
    }
}

void drawWireCube(Canvas& c, Rect box, Color color, double stroke) {
    // Front square and back square joined at the corners, hidden edges dashed.
    c.stroke(polygon(box, {{3.5, 8}, {15.5, 8}, {15.5, 20}, {3.5, 20}}), color, pen(stroke));
    Path open;
    open.moveTo(grid(box, 8.5, 3.5));
    open.lineTo(grid(box, 20.5, 3.5));
    open.lineTo(grid(box, 20.5, 15.5));
    open.moveTo(grid(box, 8.5, 3.5));
    open.lineTo(grid(box, 3.5, 8));
    open.moveTo(grid(box, 20.5, 3.5));
    open.lineTo(grid(box, 15.5, 8));
    open.moveTo(grid(box, 20.5, 15.5));
    open.lineTo(grid(box, 15.5, 20));
    c.stroke(open, color, pen(stroke));
    Path hidden;
    hidden.moveTo(grid(box, 8.5, 3.5));
    hidden.lineTo(grid(box, 8.5, 15.5));
    hidden.lineTo(grid(box, 20.5, 15.5));
    hidden.moveTo(grid(box, 8.5, 15.5));
    hidden.lineTo(grid(box, 3.5, 20));
    c.stroke(hidden, color.withAlpha(color.alpha * 0.6), pen(stroke * 0.8, {1.5 * unit(box), 1.5 * unit(box)}));
}

void drawCircleDashed(Canvas& c, Rect box, Color color, double stroke) {
    // Butt ends, so the gaps stay open at small sizes.
    double circumference = 2 * 3.14159265358979 * 9.6 * unit(box);
    double dash = circumference / 12;
    gfx::StrokeStyle st = pen(stroke, {dash * 0.6, dash * 0.4});
    st.cap = gfx::LineCap::butt;
    c.stroke(circleAt(box, 12, 12, 9.6), color, st);
}

void drawCircleHexagonGrid(Canvas& c, Rect box, Color color, double stroke) {
    c.stroke(circleAt(box, 12, 12, 9.5), color, pen(stroke));
    for (int row = -1; row <= 1; ++row)
        for (int col = -2; col <= 2; ++col) {
            double x = 12 + col * 3.6 + (row % 2 ? 1.8 : 0), y = 12 + row * 3.2;
            if ((x - 12) * (x - 12) + (y - 12) * (y - 12) <= 7 * 7) c.fill(circleAt(box, x, y, 1.15), color);
        }
}

void drawCircleTopHalf(Canvas& c, Rect box, Color color, double stroke) {
    Path top;
    top.moveTo(grid(box, 3, 12));
    top.arc(grid(box, 12, 12), 9 * unit(box), 3.14159265358979, 2 * 3.14159265358979);
    top.close();
    c.fill(top, color);
    c.stroke(circleAt(box, 12, 12, 9), color, pen(stroke));
}

void drawArrowUpDownSquare(Canvas& c, Rect box, Color color, double stroke) {
    gfx::Point a = grid(box, 3.5, 3.5), b = grid(box, 20.5, 20.5);
    c.stroke(Path::roundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, 3 * unit(box)), color, pen(stroke));
    Path p;
    p.moveTo(grid(box, 12, 7));
    p.lineTo(grid(box, 12, 17));
    p.moveTo(grid(box, 9, 10));
    p.lineTo(grid(box, 12, 7));
    p.lineTo(grid(box, 15, 10));
    p.moveTo(grid(box, 9, 14));
    p.lineTo(grid(box, 12, 17));
    p.lineTo(grid(box, 15, 14));
    c.stroke(p, color, pen(stroke));
}

const std::map<std::string, SymbolEntry, std::less<>>& table() {
    static const std::map<std::string, SymbolEntry, std::less<>> t = {
        {"arrow.uturn.backward", {0xe166, {}}},    // undo
        {"arrow.uturn.forward", {0xe15a, {}}},     // redo
        {"clock.arrow.circlepath", {0xe889, {}}},  // history
        {"cube", {0xe9fe, {}}},                    // view_in_ar
        {"magnifyingglass", {0xe8b6, {}}},         // search
        {"moon", {0xe51c, {}}},                    // dark_mode
        {"square.and.arrow.down", {0xe171, {}}},   // save_alt
        {"square.grid.2x2", {0xe9b0, {}}},         // grid_view
        {"sun.max", {0xe518, {}}},                 // light_mode
        {"exclamationmark.triangle", {0xe002, {}}},  // warning
        // The history's feature kinds.
        {"square.and.pencil", {0xe745, {}}},  // edit_note
        {"circle.grid.cross", {0, drawCircleGridCross}},
        {"square.on.circle", {0, drawSquareOnCircle}},
        {"point.topleft.down.to.point.bottomright.curvepath", {0, drawCurvePath}},
        {"scribble.variable", {0, drawScribbleVariable}},
        {"triangle", {0xe86b, {}}},  // change_history
        {"cube.transparent", {0, drawWireCube}},
        {"triangle.righthalf.filled",
         {0, [](Canvas& c, Rect b, Color col, double st) { halfFilledTriangle(c, b, col, st, true); }}},
        {"triangle.lefthalf.filled",
         {0, [](Canvas& c, Rect b, Color col, double st) { halfFilledTriangle(c, b, col, st, false); }}},
        {"circle.dashed", {0, drawCircleDashed}},
        {"square.grid.3x3", {0xe3ec, {}}},  // grid_on
        {"textformat", {0xe262, {}}},       // text_fields
        {"circle.hexagongrid", {0, drawCircleHexagonGrid}},
        {"arrow.left.and.right.righttriangle.left.righttriangle.right", {0xe3e8, {}}},  // flip
        {"rectangle.split.2x1", {0xe949, {}}},                                          // vertical_split
        {"circle.tophalf.filled", {0, drawCircleTopHalf}},
        {"tornado", {0xe199, {}}},
        {"minus.rectangle", {0xe909, {}}},  // indeterminate_check_box
        {"gearshape", {0xe8b8, {}}},        // settings
        {"scribble", {0xe155, {}}},         // gesture
        {"arrow.up.and.down.square", {0, drawArrowUpDownSquare}},
        {"move.3d", {0xe89f, {}}},  // open_with
        // The timeline's transport.
        {"backward.end.fill", {0xe045, {}}},    // skip_previous
        {"backward.frame.fill", {0xe020, {}}},  // fast_rewind
        {"forward.frame.fill", {0xe01f, {}}},   // fast_forward
        {"forward.end.fill", {0xe044, {}}},     // skip_next
        {"questionmark.square.dashed", {0, drawPlaceholder}},
        // The command strip.
        {"chevron.down", {0xe5cf, {}}},  // expand_more
        {"ellipsis", {0xe5d3, {}}},      // more_horiz
    };
    return t;
}

std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80)
        s += char(cp);
    else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

const SymbolEntry* findSymbol(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> symbolNames() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : table()) out.push_back(name);
    return out;
}

double symbolBoxSize(double pointSize) { return pointSize * 1.2; }

void drawSymbol(Canvas& c, std::string_view name, Rect box, Color color, gfx::FontWeight weight) {
    double stroke = std::min(box.width, box.height) / 24 * (1.5 + (int(weight) - 400) / 400.0);
    const SymbolEntry* e = findSymbol(name);
    if (!e) {
        static std::mutex m;
        static std::set<std::string, std::less<>> told;
        std::lock_guard lock(m);
        if (told.emplace(name).second)
            std::fprintf(stderr, "No symbol is known by the name \"%.*s\".\n", int(name.size()), name.data());
        return drawPlaceholder(c, box, color, stroke);
    }
    if (e->recipe) return e->recipe(c, box, color, stroke);
    // The icon font's glyphs sit on a square em; fill the box with it.
    gfx::TextLayout glyph(utf8(e->codepoint),
                          {{gfx::kSymbolFamily, std::min(box.width, box.height), gfx::FontWeight::regular}});
    gfx::Size s = glyph.size();
    c.drawText(glyph, {box.midX() - s.width / 2, box.midY() - s.height / 2}, color);
}

}  // namespace morvo::ui
