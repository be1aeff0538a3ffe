#include "platform/ui/symbols/Symbols.h"

#include <array>
#include <cmath>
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

// Shapes the recipes below share, all on the 24-unit grid.
Rect gridRect(Rect box, double x0, double y0, double x1, double y1) {
    gfx::Point a = grid(box, x0, y0), b = grid(box, x1, y1);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Path squareOutline(Rect box, double x0 = 3.5, double y0 = 3.5, double x1 = 20.5, double y1 = 20.5) {
    return Path::roundedRect(gridRect(box, x0, y0, x1, y1), 3 * unit(box));
}

Path lines(Rect box, std::initializer_list<std::array<double, 4>> segments) {
    Path p;
    for (const auto& s : segments) {
        p.moveTo(grid(box, s[0], s[1]));
        p.lineTo(grid(box, s[2], s[3]));
    }
    return p;
}

Path polyline(Rect box, std::initializer_list<std::pair<double, double>> pts) {
    Path p;
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            p.moveTo(grid(box, x, y));
        else
            p.lineTo(grid(box, x, y));
        first = false;
    }
    return p;
}

// Fills `shape` only inside `region` (both on the grid).
void fillWithin(Canvas& c, const Path& shape, const Path& region, Color color) {
    c.save();
    c.clip(region);
    c.fill(shape, color);
    c.restore();
}

// A square with something drawn inside it.
SymbolRecipe inSquare(std::function<void(Canvas&, Rect, Color, double)> inner) {
    return [inner](Canvas& c, Rect box, Color color, double stroke) {
        c.stroke(squareOutline(box), color, pen(stroke));
        inner(c, box, color, stroke);
    };
}

// A circle with something drawn inside it.
SymbolRecipe inCircle(std::function<void(Canvas&, Rect, Color, double)> inner) {
    return [inner](Canvas& c, Rect box, Color color, double stroke) {
        c.stroke(circleAt(box, 12, 12, 9), color, pen(stroke));
        inner(c, box, color, stroke);
    };
}

// An outline whose part inside `half` (grid rectangle) is filled.
SymbolRecipe halfFilled(std::function<Path(Rect)> outline, double x0, double y0, double x1, double y1) {
    return [=](Canvas& c, Rect box, Color color, double stroke) {
        Path shape = outline(box);
        fillWithin(c, shape, Path::rect(gridRect(box, x0, y0, x1, y1)), color);
        c.stroke(shape, color, pen(stroke));
    };
}

Path circleOutline(Rect box) { return circleAt(box, 12, 12, 9); }
Path triangleOutline(Rect box) { return polygon(box, {{12, 3.5}, {21, 19.5}, {3, 19.5}}); }

// A flat rhombus, the top face of a layer seen from above, centred at height y.
Path rhombus(Rect box, double x, double y) { return polygon(box, {{x - 8, y}, {x, y - 4}, {x + 8, y}, {x, y + 4}}); }

// Three layers: the top one whole, the ones under it showing their lower edges.
void layers(Canvas& c, Rect box, Color color, double stroke, double dx, double dy, int filled) {
    for (int i = 2; i >= 0; --i) {
        double x = 12 - dx + i * dx, y = 8 + i * dy;
        Path face = rhombus(box, x, y);
        if (filled == i || filled == 3) c.fill(face, color);
        if (i == 0)
            c.stroke(face, color, pen(stroke));
        else
            c.stroke(polyline(box, {{x - 8, y}, {x, y + 4}, {x + 8, y}}), color, pen(stroke));
    }
}

// A gear of `teeth` teeth about (x, y): outer radius r, teeth 0.25 r deep, hub hole 0.35 r.
void gear(Canvas& c, Rect box, Color color, double stroke, double x, double y, double r, int teeth) {
    Path p;
    const double pi = 3.14159265358979;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = (i + 0.5) * 2 * pi / (teeth * 4);
        double rr = (i % 4 < 2) ? r : r * 0.75;
        gfx::Point q = grid(box, x + rr * std::cos(a), y + rr * std::sin(a));
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.close();
    c.stroke(p, color, pen(stroke));
    c.stroke(circleAt(box, x, y, r * 0.35), color, pen(stroke));
}

// An arrow from (x0, y0) to (x1, y1) with a head at the end.
Path arrow(Rect box, double x0, double y0, double x1, double y1, double head = 3) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    double ux = dx / len, uy = dy / len;
    Path p = lines(box, {{x0, y0, x1, y1}});
    p.append(polyline(box, {{x1 - head * (ux + uy), y1 - head * (uy - ux)},
                            {x1, y1},
                            {x1 - head * (ux - uy), y1 - head * (uy + ux)}}));
    return p;
}

// A dial: the upper arc with its ticks and a needle at `fraction` of the way round.
void dial(Canvas& c, Rect box, Color color, double stroke, double fraction) {
    const double pi = 3.14159265358979;
    Path rim;
    rim.moveTo(grid(box, 3, 16));
    rim.arc(grid(box, 12, 16), 9 * unit(box), pi, 2 * pi);
    c.stroke(rim, color, pen(stroke));
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        double a = pi + t * pi;
        c.stroke(Path::line(grid(box, 12 + 6.5 * std::cos(a), 16 + 6.5 * std::sin(a)),
                            grid(box, 12 + 5 * std::cos(a), 16 + 5 * std::sin(a))),
                 color, pen(stroke * 0.8));
    }
    double a = pi + fraction * pi;
    c.stroke(Path::line(grid(box, 12, 16), grid(box, 12 + 6 * std::cos(a), 16 + 6 * std::sin(a))), color, pen(stroke));
    c.fill(circleAt(box, 12, 16, 1.6), color);
}

void equalSign(Canvas& c, Rect box, Color color, double stroke, double half = 5) {
    c.stroke(lines(box, {{12 - half, 9.5, 12 + half, 9.5}, {12 - half, 14.5, 12 + half, 14.5}}), color, pen(stroke));
}

const std::vector<std::pair<const char*, SymbolRecipe>>& recipes() {
    static const std::vector<std::pair<const char*, SymbolRecipe>> list = {
        {"circle.dashed", drawCircleDashed},
        {"cube.transparent", drawWireCube},
        {"line.diagonal", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{4, 20, 20, 4}}), col, pen(st));
         }},
        {"point.topleft.down.to.point.bottomright.curvepath", drawCurvePath},
        {"square.on.square.dashed", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(squareOutline(b, 3.5, 3.5, 15.5, 15.5), col, pen(st, {1.6 * unit(b), 1.6 * unit(b)}));
             c.stroke(squareOutline(b, 8.5, 8.5, 20.5, 20.5), col, pen(st));
         }},
        {"circle.circle", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(circleOutline(b), col, pen(st));
             c.stroke(circleAt(b, 12, 12, 4.5), col, pen(st));
         }},
        {"square.dashed.inset.filled", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(squareOutline(b), col, pen(st, {2 * unit(b), 2 * unit(b)}));
             c.fill(Path::roundedRect(gridRect(b, 8, 8, 16, 16), 1.5 * unit(b)), col);
         }},
        {"square.split.2x1", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{12, 3.5, 12, 20.5}}), col, pen(st));
         })},
        {"arkit", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{3, 8, 3, 3}, {3, 3, 8, 3}, {16, 3, 21, 3}, {21, 3, 21, 8},
                                {21, 16, 21, 21}, {21, 21, 16, 21}, {8, 21, 3, 21}, {3, 21, 3, 16}}),
                      col, pen(st));
             c.stroke(polygon(b, {{12, 6.5}, {17, 9.25}, {17, 14.75}, {12, 17.5}, {7, 14.75}, {7, 9.25}}), col, pen(st));
             c.stroke(polyline(b, {{7, 9.25}, {12, 12}, {17, 9.25}}), col, pen(st));
             c.stroke(lines(b, {{12, 12, 12, 17.5}}), col, pen(st));
         }},
        {"arrow.left.and.right.square", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(arrow(b, 12, 12, 17, 12), col, pen(st));
             c.stroke(arrow(b, 12, 12, 7, 12), col, pen(st));
         })},
        {"circle.dotted", [](Canvas& c, Rect b, Color col, double) {
             const double pi = 3.14159265358979;
             for (int i = 0; i < 12; ++i) {
                 double a = i * pi / 6;
                 c.fill(circleAt(b, 12 + 9 * std::cos(a), 12 + 9 * std::sin(a), 1.1), col);
             }
         }},
        {"scribble.variable", drawScribbleVariable},
        {"square.fill.on.square", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(squareOutline(b, 3.5, 3.5, 15.5, 15.5), col, pen(st));
             c.fill(squareOutline(b, 8.5, 8.5, 20.5, 20.5), col);
         }},
        {"square.stack.3d.up", [](Canvas& c, Rect b, Color col, double st) { layers(c, b, col, st, 0, 4, -1); }},
        {"angle", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(polyline(b, {{20, 19}, {4, 19}, {16, 5}}), col, pen(st));
             Path a;
             double start = -std::atan2(14.0, 12.0);
             a.moveTo(grid(b, 4 + 8 * std::cos(start), 19 + 8 * std::sin(start)));
             a.arc(grid(b, 4, 19), 8 * unit(b), start, 0);
             c.stroke(a, col, pen(st));
         }},
        {"circle.grid.cross", drawCircleGridCross},
        {"circle.hexagongrid", drawCircleHexagonGrid},
        {"circle.tophalf.filled", drawCircleTopHalf},
        {"equal.square", inSquare([](Canvas& c, Rect b, Color col, double st) { equalSign(c, b, col, st, 4.5); })},
        {"point.topleft.down.curvedto.point.bottomright.up", [](Canvas& c, Rect b, Color col, double st) {
             c.fill(circleAt(b, 4.5, 7, 2.2), col);
             c.fill(circleAt(b, 19.5, 17, 2.2), col);
             Path p;
             p.moveTo(grid(b, 4.5, 9.5));
             p.cubicTo(grid(b, 4.5, 22), grid(b, 19.5, 22), grid(b, 19.5, 14.5));
             c.stroke(p, col, pen(st));
         }},
        {"square.on.circle", drawSquareOnCircle},
        {"square.split.bottomrightquarter", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{12, 12, 12, 20.5}, {12, 12, 20.5, 12}}), col, pen(st));
         })},
        {"triangle.lefthalf.filled",
         [](Canvas& c, Rect b, Color col, double st) { halfFilledTriangle(c, b, col, st, false); }},
        {"triangle.righthalf.filled",
         [](Canvas& c, Rect b, Color col, double st) { halfFilledTriangle(c, b, col, st, true); }},
        {"arrow.up.and.down.square", drawArrowUpDownSquare},
        {"bolt.square", inSquare([](Canvas& c, Rect b, Color col, double) {
             c.fill(polygon(b, {{13.5, 6}, {8, 13}, {11.5, 13}, {10.5, 18}, {16, 11}, {12.5, 11}}), col);
         })},
        {"capsule", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::capsule(gridRect(b, 2.5, 7, 21.5, 17)), col, pen(st));
         }},
        {"circle.lefthalf.filled", halfFilled(circleOutline, 0, 0, 12, 24)},
        {"equal", [](Canvas& c, Rect b, Color col, double st) { equalSign(c, b, col, st, 7); }},
        {"eraser", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(polygon(b, {{4, 15}, {13, 6}, {20, 13}, {13.5, 19.5}, {8.5, 19.5}}), col, pen(st));
             c.fill(polygon(b, {{4, 15}, {8.5, 10.5}, {15.5, 17.5}, {13.5, 19.5}, {8.5, 19.5}}), col);
             c.stroke(lines(b, {{13.5, 21, 21, 21}}), col, pen(st));
         }},
        {"gearshape.2", [](Canvas& c, Rect b, Color col, double st) {
             gear(c, b, col, st, 9, 9, 6.5, 6);
             gear(c, b, col, st, 17, 17, 4.8, 6);
         }},
        {"oval", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::ellipse(gridRect(b, 2.5, 6, 21.5, 18)), col, pen(st));
         }},
        {"sidebar.squares.leading", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::roundedRect(gridRect(b, 2.5, 4.5, 21.5, 19.5), 2.5 * unit(b)), col, pen(st));
             c.stroke(lines(b, {{9, 4.5, 9, 19.5}}), col, pen(st));
             for (double y : {7.0, 10.5, 14.0})
                 c.stroke(Path::rect(gridRect(b, 4.5, y, 7, y + 2.2)), col, pen(st * 0.7));
         }},
        {"signature", [](Canvas& c, Rect b, Color col, double st) {
             Path p;
             p.moveTo(grid(b, 3, 15));
             p.cubicTo(grid(b, 5, 3), grid(b, 9, 4), grid(b, 8, 12));
             p.cubicTo(grid(b, 7, 18), grid(b, 11, 16), grid(b, 13, 11));
             p.cubicTo(grid(b, 14, 9), grid(b, 15, 15), grid(b, 17, 13));
             p.cubicTo(grid(b, 18, 12), grid(b, 19, 14), grid(b, 21, 12));
             c.stroke(p, col, pen(st));
             c.stroke(lines(b, {{3, 20, 21, 20}}), col, pen(st));
         }},
        {"square.dashed", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(squareOutline(b), col, pen(st, {2 * unit(b), 2 * unit(b)}));
         }},
        {"square.split.1x2", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{3.5, 12, 20.5, 12}}), col, pen(st));
         })},
        {"arrow.down.right.square", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(arrow(b, 8, 8, 16, 16, 4), col, pen(st));
         })},
        {"circle.and.line.horizontal", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(circleAt(b, 12, 12, 5), col, pen(st));
             c.stroke(lines(b, {{2, 12, 7, 12}, {17, 12, 22, 12}}), col, pen(st));
         }},
        {"circle.bottomhalf.filled", halfFilled(circleOutline, 0, 12, 24, 24)},
        {"circle.dashed.inset.filled", [](Canvas& c, Rect b, Color col, double st) {
             drawCircleDashed(c, b, col, st);
             c.fill(circleAt(b, 12, 12, 5), col);
         }},
        {"circle.lefthalf.striped.horizontal", [](Canvas& c, Rect b, Color col, double st) {
             c.save();
             c.clip(circleOutline(b));
             for (double y = 4.5; y < 20; y += 3) c.stroke(lines(b, {{2, y, 12, y}}), col, pen(st * 0.8));
             c.restore();
             c.stroke(lines(b, {{12, 3, 12, 21}}), col, pen(st));
             c.stroke(circleOutline(b), col, pen(st));
         }},
        {"circlebadge.2", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(circleAt(b, 7.5, 12, 4), col, pen(st));
             c.stroke(circleAt(b, 16.5, 12, 4), col, pen(st));
         }},
        {"dial.low", [](Canvas& c, Rect b, Color col, double st) { dial(c, b, col, st, 0.2); }},
        {"dial.medium", [](Canvas& c, Rect b, Color col, double st) { dial(c, b, col, st, 0.5); }},
        {"dot.squareshape.split.2x2", [](Canvas& c, Rect b, Color col, double st) {
             for (auto [x, y] : {std::pair{3.5, 3.5}, {13, 3.5}, {3.5, 13}, {13, 13}})
                 c.stroke(Path::roundedRect(gridRect(b, x, y, x + 7.5, y + 7.5), 1.5 * unit(b)), col, pen(st));
             c.fill(circleAt(b, 12, 12, 1.6), col);
         }},
        // An item number: a numeral one drawn in strokes, so it needs no font.
        {"1.circle", inCircle([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{9.5, 9, 12.5, 7}, {12.5, 7, 12.5, 17}, {9.5, 17, 15.5, 17}}), col, pen(st));
         })},
        {"equal.circle", inCircle([](Canvas& c, Rect b, Color col, double st) { equalSign(c, b, col, st, 4.5); })},
        {"flag.square", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{8, 7, 8, 17.5}}), col, pen(st));
             c.fill(polygon(b, {{8, 7}, {16.5, 7}, {14.5, 9.75}, {16.5, 12.5}, {8, 12.5}}), col);
         })},
        {"grid", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{9.17, 3.5, 9.17, 20.5}, {14.83, 3.5, 14.83, 20.5}, {3.5, 9.17, 20.5, 9.17},
                                {3.5, 14.83, 20.5, 14.83}}),
                      col, pen(st));
         })},
        {"light.recessed", [](Canvas& c, Rect b, Color col, double st) {
             const double pi = 3.14159265358979;
             c.stroke(lines(b, {{2.5, 6, 21.5, 6}}), col, pen(st));
             Path lamp;
             lamp.moveTo(grid(b, 7, 6));
             lamp.arc(grid(b, 12, 6), 5 * unit(b), pi, 0, false);
             c.fill(lamp, col);
             c.stroke(lines(b, {{12, 14, 12, 20}, {6.5, 12.5, 4, 17}, {17.5, 12.5, 20, 17}}), col, pen(st));
         }},
        {"lines.measurement.horizontal", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{3, 7, 3, 17}, {21, 7, 21, 17}}), col, pen(st));
             c.stroke(arrow(b, 12, 12, 3.8, 12), col, pen(st));
             c.stroke(arrow(b, 12, 12, 20.2, 12), col, pen(st));
         }},
        {"poweroutlet.type.b.square", inSquare([](Canvas& c, Rect b, Color col, double st) {
             c.stroke(lines(b, {{8.5, 8, 8.5, 12.5}, {15.5, 8, 15.5, 12.5}}), col, pen(st * 1.2));
             c.stroke(circleAt(b, 12, 16, 1.4), col, pen(st));
         })},
        {"questionmark.square.dashed", drawPlaceholder},
        {"rectangle.bottomthird.inset.filled", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::roundedRect(gridRect(b, 2.5, 5, 21.5, 19), 2.5 * unit(b)), col, pen(st));
             c.fill(Path::roundedRect(gridRect(b, 5, 13.5, 19, 16.5), 1 * unit(b)), col);
         }},
        {"rectangle.on.rectangle.slash", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::roundedRect(gridRect(b, 2.5, 4, 16, 13), 2 * unit(b)), col, pen(st));
             c.stroke(Path::roundedRect(gridRect(b, 8, 11, 21.5, 20), 2 * unit(b)), col, pen(st));
             c.stroke(lines(b, {{3, 21, 21, 3}}), col, pen(st));
         }},
        {"sidebar.leading", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::roundedRect(gridRect(b, 2.5, 4.5, 21.5, 19.5), 2.5 * unit(b)), col, pen(st));
             c.stroke(lines(b, {{9, 4.5, 9, 19.5}}), col, pen(st));
         }},
        {"sidebar.trailing", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(Path::roundedRect(gridRect(b, 2.5, 4.5, 21.5, 19.5), 2.5 * unit(b)), col, pen(st));
             c.stroke(lines(b, {{15, 4.5, 15, 19.5}}), col, pen(st));
         }},
        {"square.3.layers.3d.middle.filled",
         [](Canvas& c, Rect b, Color col, double st) { layers(c, b, col, st, 0, 4, 1); }},
        {"square.fill.text.grid.1x2", [](Canvas& c, Rect b, Color col, double st) {
             c.fill(Path::roundedRect(gridRect(b, 3, 4.5, 9, 10.5), 1.2 * unit(b)), col);
             c.fill(Path::roundedRect(gridRect(b, 3, 13.5, 9, 19.5), 1.2 * unit(b)), col);
             c.stroke(lines(b, {{12, 7.5, 21, 7.5}, {12, 16.5, 21, 16.5}}), col, pen(st));
         }},
        {"square.grid.3x1.below.line.grid.1x2", [](Canvas& c, Rect b, Color col, double st) {
             for (double x : {2.5, 9.25, 16.0})
                 c.stroke(Path::roundedRect(gridRect(b, x, 4, x + 5.5, 9.5), 1.2 * unit(b)), col, pen(st));
             c.stroke(lines(b, {{2.5, 14, 21.5, 14}, {2.5, 19, 21.5, 19}}), col, pen(st));
         }},
        {"square.righthalf.filled", halfFilled([](Rect b) { return squareOutline(b); }, 12, 0, 24, 24)},
        {"square.stack.3d.down.forward",
         [](Canvas& c, Rect b, Color col, double st) { layers(c, b, col, st, -1.5, 3.5, -1); }},
        {"square.stack.3d.down.right",
         [](Canvas& c, Rect b, Color col, double st) { layers(c, b, col, st, 1.5, 3.5, -1); }},
        {"square.stack.3d.up.fill", [](Canvas& c, Rect b, Color col, double st) { layers(c, b, col, st, 0, 4, 3); }},
        {"triangle.bottomhalf.filled", halfFilled(triangleOutline, 0, 11.5, 24, 24)},
        // Named by the sketch's perpendicular badge.
        {"perspective", [](Canvas& c, Rect b, Color col, double st) {
             c.stroke(polygon(b, {{8, 5}, {16, 5}, {21.5, 19}, {2.5, 19}}), col, pen(st));
             c.stroke(lines(b, {{12, 5, 12, 19}, {5.2, 12, 18.8, 12}}), col, pen(st * 0.8));
         }},
    };
    return list;
}

// Names whose icon comes from the symbol font, by code point (names of the
// font's own icons in the comments). Several names may share one icon.
const std::vector<std::pair<const char*, char32_t>>& fontIcons() {
    static const std::vector<std::pair<const char*, char32_t>> list = {
        {"align.horizontal.center", 0xe00f},  // align_horizontal_center
        {"align.horizontal.left", 0xe00d},  // align_horizontal_left
        {"antenna.radiowaves.left.and.right", 0xebba},  // cell_tower
        {"arrow.clockwise", 0xe41a},  // rotate_right
        {"arrow.down.circle", 0xf000},  // download_for_offline
        {"arrow.down.doc", 0xe2c4},  // file_download
        {"arrow.down.doc.fill", 0xe2c4},  // file_download
        {"arrow.down.to.line", 0xe258},  // vertical_align_bottom
        {"arrow.left.and.right", 0xe8d4},  // swap_horiz
        {"arrow.left.and.right.righttriangle.left.righttriangle.right", 0xe3e8},  // flip
        {"arrow.left.arrow.right", 0xea18},  // sync_alt
        {"arrow.triangle.2.circlepath", 0xe627},  // sync
        {"arrow.triangle.branch", 0xf184},  // alt_route
        {"arrow.triangle.turn.up.right.diamond", 0xe988},  // assistant_direction
        {"arrow.turn.up.right", 0xebab},  // turn_right
        {"arrow.up.and.down", 0xe8d5},  // swap_vert
        {"arrow.up.doc", 0xe9fc},  // upload_file
        {"arrow.up.left.and.arrow.down.right", 0xf1ce},  // open_in_full
        {"arrow.up.to.line", 0xe25a},  // vertical_align_top
        {"arrow.uturn.backward", 0xe166},  // undo
        {"arrow.uturn.forward", 0xe15a},  // redo
        {"backward.end.fill", 0xe045},  // skip_previous
        {"backward.frame.fill", 0xe020},  // fast_rewind
        {"bed.double", 0xea45},  // king_bed
        {"bolt", 0xea0b},  // bolt
        {"bolt.circle", 0xe932},  // offline_bolt
        {"building.2", 0xea40},  // apartment
        {"cable.connector", 0xefe6},  // cable
        {"camera", 0xe412},  // photo_camera
        {"camera.viewfinder", 0xe8fc},  // camera_enhance
        {"chart.line.downtrend.xyaxis", 0xe8e3},  // trending_down
        {"checklist", 0xe6b1},  // checklist
        {"checkmark", 0xe5ca},  // check
        {"checkmark.circle", 0xe92d},  // check_circle_outline
        {"checkmark.circle.fill", 0xe86c},  // check_circle
        {"checkmark.seal.fill", 0xef76},  // verified
        {"chevron.compact.down", 0xe5cf},  // expand_more
        {"chevron.compact.left", 0xe5cb},  // chevron_left
        {"chevron.compact.right", 0xe5cc},  // chevron_right
        {"chevron.compact.up", 0xe5ce},  // expand_less
        {"chevron.down", 0xe313},  // keyboard_arrow_down
        {"chevron.right", 0xe5cc},  // chevron_right
        {"chevron.up", 0xe5ce},  // expand_less
        {"chevron.up.chevron.down", 0xe5d7},  // unfold_more
        {"circle", 0xe836},  // radio_button_unchecked
        {"clock.arrow.circlepath", 0xe889},  // history
        {"cloud", 0xe2bd},  // cloud
        {"cpu", 0xe322},  // memory
        {"cube", 0xe9fe},  // view_in_ar
        {"cursorarrow", 0xe569},  // near_me
        {"cursorarrow.rays", 0xe762},  // ads_click
        {"doc", 0xe873},  // description
        {"doc.badge.clock", 0xf1bb},  // pending_actions
        {"doc.on.doc", 0xe14d},  // content_copy
        {"doc.richtext", 0xef42},  // article
        {"doc.text", 0xef42},  // article
        {"doc.text.below.ecg", 0xeaa2},  // monitor_heart
        {"door.left.hand.open", 0xeffd},  // door_front
        {"dot.circle.and.hand.point.up.left.fill", 0xe913},  // touch_app
        {"drop", 0xe798},  // water_drop
        {"ellipsis", 0xe5d3},  // more_horiz
        {"exclamationmark.triangle", 0xf083},  // warning_amber
        {"exclamationmark.triangle.fill", 0xe002},  // warning
        {"eye", 0xe8f4},  // visibility
        {"eye.slash", 0xe8f5},  // visibility_off
        {"figure.walk", 0xe536},  // directions_walk
        {"flag.fill", 0xe153},  // flag
        {"flame", 0xef55},  // local_fire_department
        {"folder", 0xe2c8},  // folder_open
        {"folder.badge.plus", 0xe2cc},  // create_new_folder
        {"folder.fill", 0xe2c7},  // folder
        {"forward.end.fill", 0xe044},  // skip_next
        {"forward.frame.fill", 0xe01f},  // fast_forward
        {"function", 0xe24a},  // functions
        {"gauge.with.dots.needle.33percent", 0xe9e4},  // speed
        {"gearshape", 0xe8b8},  // settings
        {"graduationcap", 0xe80c},  // school
        {"hand.draw", 0xe746},  // draw
        {"hand.raised", 0xe764},  // back_hand
        {"hexagon", 0xeb39},  // hexagon
        {"house", 0xe88a},  // home
        {"info.circle", 0xe88f},  // info_outline
        {"ladybug", 0xe868},  // bug_report
        {"lamp.ceiling", 0xf02a},  // light
        {"largecircle.fill.circle", 0xe837},  // radio_button_checked
        {"leaf", 0xea35},  // eco
        {"lightbulb", 0xe0f0},  // lightbulb
        {"line.diagonal.arrow", 0xf1e1},  // north_east
        {"lineweight", 0xe91a},  // line_weight
        {"link", 0xe157},  // link
        {"list.bullet.rectangle", 0xe241},  // format_list_bulleted
        {"list.number", 0xe242},  // format_list_numbered
        {"location.north.circle", 0xe87a},  // explore
        {"lock.fill", 0xe897},  // lock
        {"lock.open", 0xe898},  // lock_open
        {"magnifyingglass", 0xe8b6},  // search
        {"map", 0xe55b},  // map
        {"minus.circle", 0xe15d},  // remove_circle_outline
        {"minus.rectangle", 0xe909},  // indeterminate_check_box
        {"moon", 0xe51c},  // dark_mode
        {"mountain.2", 0xe564},  // terrain
        {"move.3d", 0xe89f},  // open_with
        {"number", 0xe9ef},  // tag
        {"paintpalette", 0xe40a},  // palette
        {"paintpalette.fill", 0xe3b7},  // color_lens
        {"paperplane", 0xe163},  // send
        {"paperplane.fill", 0xe163},  // send
        {"pause.circle.fill", 0xe035},  // pause_circle_filled
        {"pause.fill", 0xe034},  // pause
        {"pencil.and.outline", 0xe22b},  // border_color
        {"pencil.and.ruler", 0xf10a},  // design_services
        {"pencil.and.scribble", 0xe746},  // draw
        {"photo.on.rectangle", 0xe43e},  // add_photo_alternate
        {"pin", 0xf10d},  // push_pin
        {"pin.fill", 0xf10d},  // push_pin
        {"play.fill", 0xe037},  // play_arrow
        {"play.rectangle", 0xf06a},  // smart_display
        {"plus", 0xe145},  // add
        {"plus.circle", 0xe148},  // add_circle_outline
        {"plus.circle.fill", 0xe147},  // add_circle
        {"plus.magnifyingglass", 0xe8ff},  // zoom_in
        {"plus.rectangle", 0xe146},  // add_box
        {"plus.square.on.square", 0xe02e},  // library_add
        {"plus.viewfinder", 0xe3dc},  // filter_center_focus
        {"point.3.connected.trianglepath.dotted", 0xe9f4},  // hub
        {"poweroutlet.type.b", 0xf102},  // electrical_services
        {"poweroutlet.type.b.fill", 0xf1d4},  // outlet
        {"printer", 0xe555},  // local_printshop
        {"printer.dotmatrix", 0xe8ad},  // print
        {"printer.fill", 0xe8ad},  // print
        {"rectangle", 0xe3c1},  // crop_din
        {"rectangle.dashed", 0xe3c2},  // crop_free
        {"rectangle.grid.1x2", 0xe8f2},  // view_stream
        {"rectangle.split.2x1", 0xe949},  // vertical_split
        {"rectangle.split.3x1", 0xe8f3},  // view_week
        {"rectangle.stack", 0xe02f},  // library_books
        {"refrigerator", 0xeb47},  // kitchen
        {"rotate.3d", 0xe84d},  // 3d_rotation
        {"rotate.left", 0xe419},  // rotate_left
        {"rotate.right", 0xeaab},  // rotate_90_degrees_cw
        {"ruler", 0xe41c},  // straighten
        {"ruler.fill", 0xea49},  // square_foot
        {"scalemass", 0xf039},  // monitor_weight
        {"scissors", 0xe14e},  // content_cut
        {"scope", 0xe55c},  // my_location
        {"scribble", 0xe155},  // gesture
        {"seal", 0xe8e8},  // verified_user
        {"shippingbox", 0xe1a1},  // inventory_2
        {"shower.fill", 0xf061},  // shower
        {"sidebar.squares.left", 0xf114},  // view_sidebar
        {"slider.horizontal.3", 0xe429},  // tune
        {"smallcircle.circle", 0xe39e},  // adjust
        {"smallcircle.filled.circle", 0xe837},  // radio_button_checked
        {"smoke", 0xe51e},  // sensors
        {"sofa", 0xe16b},  // weekend
        {"sparkles", 0xe65f},  // auto_awesome
        {"square", 0xe3c6},  // crop_square
        {"square.3.layers.3d", 0xe53b},  // layers
        {"square.and.arrow.down", 0xe171},  // save_alt
        {"square.and.arrow.down.on.square", 0xe8d7},  // system_update_alt
        {"square.and.arrow.up", 0xe6b8},  // ios_share
        {"square.and.pencil", 0xe745},  // edit_note
        {"square.grid.2x2", 0xe9b0},  // grid_view
        {"square.grid.3x3", 0xe3ec},  // grid_on
        {"square.grid.4x3.fill", 0xf016},  // grid_4x4
        {"square.on.square", 0xe3e0},  // filter_none
        {"stairs", 0xf1a9},  // stairs
        {"stop.fill", 0xe047},  // stop
        {"sun.max", 0xe518},  // light_mode
        {"switch.2", 0xe9f6},  // toggle_on
        {"tablecells", 0xe265},  // table_chart
        {"tag", 0xf05b},  // sell
        {"testtube.2", 0xea4b},  // science
        {"text.alignleft", 0xe236},  // format_align_left
        {"text.bubble", 0xe0cb},  // chat_bubble_outline
        {"text.cursor", 0xe264},  // title
        {"textformat", 0xe262},  // text_fields
        {"textformat.abc", 0xe165},  // text_format
        {"timer", 0xe425},  // timer
        {"tornado", 0xe199},  // tornado
        {"trash", 0xe92e},  // delete_outline
        {"tree", 0xea63},  // park
        {"triangle", 0xe86b},  // change_history
        {"viewfinder", 0xe3b4},  // center_focus_strong
        {"wand.and.rays", 0xe664},  // auto_fix_normal
        {"wand.and.stars", 0xe663},  // auto_fix_high
        {"wifi.exclamationmark", 0xe648},  // wifi_off
        {"wrench", 0xe869},  // build
        {"wrench.adjustable", 0xea3c},  // construction
        {"wrench.and.screwdriver", 0xf10b},  // handyman
        {"x.squareroot", 0xea5f},  // calculate
        {"xmark", 0xe5cd},  // close
        {"xmark.circle.fill", 0xe5c9},  // cancel
        {"xmark.octagon.fill", 0xe99a},  // dangerous
    };
    return list;
}

const std::map<std::string, SymbolEntry, std::less<>>& table() {
    static const std::map<std::string, SymbolEntry, std::less<>> t = [] {
        std::map<std::string, SymbolEntry, std::less<>> out;
        for (const auto& [name, cp] : fontIcons()) out[name] = SymbolEntry{cp, {}};
        for (const auto& [name, recipe] : recipes()) out[name] = SymbolEntry{0, recipe};
        return out;
    }();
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
