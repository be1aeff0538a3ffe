#pragma once
// Named symbols: one table from each name to an icon of the symbol font (by
// code point) or a small drawn recipe. An unknown name draws a dashed square
// with "?" so the gap shows, and is reported once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/text/Fonts.h"

namespace morvo::gfx {
class Canvas;
}

namespace morvo::ui {

// Draws into `box` (a 24-unit grid scaled to the box) with the stroke width given.
using SymbolRecipe = std::function<void(gfx::Canvas&, gfx::Rect box, gfx::Color color, double strokeWidth)>;

struct SymbolEntry {
    char32_t codepoint = 0;  // in the symbol font, when not drawn
    SymbolRecipe recipe;
};

const SymbolEntry* findSymbol(std::string_view name);
std::vector<std::string> symbolNames();

// The square a symbol takes for a font of `pointSize`.
double symbolBoxSize(double pointSize);
void drawSymbol(gfx::Canvas& canvas, std::string_view name, gfx::Rect box, gfx::Color color,
                gfx::FontWeight weight = gfx::FontWeight::regular);

}  // namespace morvo::ui
