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
        {"questionmark.square.dashed", {0, drawPlaceholder}},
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
