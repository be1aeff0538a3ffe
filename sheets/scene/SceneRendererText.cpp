// Sheet text: runs of ordinary characters set in the sheet face, and the
// drafting symbols, which no face draws alike, as stroked outlines.
#include <array>
#include <cmath>
#include <numbers>

#include "platform/gfx/text/Graphemes.h"
#include "platform/gfx/text/GlyphOutlines.h"
#include "platform/gfx/text/TextLayout.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo::SceneRenderer {

namespace {

struct Symbol {
    std::string_view character;
    double width;
};

constexpr std::array<Symbol, 6> kSymbols{{
    {"\u2300", 1.05},  // ⌀ diameter
    {"\u2334", 1.35},  // ⌴ counterbore
    {"\u2335", 1.35},  // ⌵ countersink
    {"\u21A7", 0.85},  // ↧ depth
    {"\u2316", 1.05},  // ⌖ position
    {"\u2312", 1.05},  // ⌒ arc length
}};

// Space kept free before and after a symbol, as a factor of the height.
constexpr double kSymbolMargin = 0.12;

gfx::TextStyle sheetTextStyle(double height, bool bold) {
    const gfx::PostScriptFace& face = gfx::postScriptFace(bold ? "Helvetica-Bold" : "Helvetica");
    gfx::TextStyle style;
    style.font.family = face.family;
    style.font.weight = face.weight;
    style.font.size = height / 0.72;  // so that capitals stand about `height` tall
    return style;
}

}  // namespace

std::optional<double> symbolWidth(std::string_view character) {
    for (const Symbol& symbol : kSymbols)
        if (symbol.character == character) return symbol.width;
    return std::nullopt;
}

std::vector<TextRun> textRuns(const SceneText& text) {
    const double h = text.height;
    std::vector<TextRun> runs;
    std::string pending;
    double x = 0;
    const gfx::TextStyle style = sheetTextStyle(h, text.bold);
    auto flush = [&] {
        if (pending.empty()) return;
        auto line = std::make_shared<const gfx::TextLayout>(pending, style);
        const double w = line->size().width;
        runs.push_back({TextRun::Kind::text, x, w, std::move(pending), std::move(line)});
        x += w;
        pending.clear();
    };
    for (std::string& character : splitGraphemes(text.text)) {
        if (const auto factor = symbolWidth(character)) {
            flush();
            runs.push_back({TextRun::Kind::symbol, x + kSymbolMargin * h, *factor * h, std::move(character), nullptr});
            x += 2 * kSymbolMargin * h + *factor * h;
        } else {
            pending += character;
        }
    }
    flush();
    return runs;
}

double textWidth(const SceneText& text) {
    const auto runs = textRuns(text);
    if (runs.empty()) return 0;
    return runs.back().x + runs.back().width;
}

gfx::Path symbolPath(std::string_view character, double h, gfx::Point o) {
    gfx::Path path;
    auto at = [&](double x, double y) { return gfx::Point{o.x + x * h, o.y + y * h}; };
    auto polyline = [&](std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (const auto& [x, y] : points) {
            if (first)
                path.moveTo(at(x, y));
            else
                path.lineTo(at(x, y));
            first = false;
        }
    };
    // A circle inscribed in the square from (x, y) of side `side`.
    auto circle = [&](double x, double y, double side) {
        path.append(gfx::Path::circle(at(x + side / 2, y + side / 2), side / 2 * h));
    };
    if (character == "\u2300") {
        circle(0.1, 0.08, 0.84);
        polyline({{0.2, -0.1}, {0.84, 1.1}});
    } else if (character == "\u2334") {
        polyline({{0.05, 0.85}, {0.05, 0.15}, {1.3, 0.15}, {1.3, 0.85}});
    } else if (character == "\u2335") {
        polyline({{0.05, 0.85}, {0.675, 0.15}, {1.3, 0.85}});
    } else if (character == "\u21A7") {
        polyline({{0.425, 0.95}, {0.425, 0.25}});
        polyline({{0.2, 0.5}, {0.425, 0.25}, {0.65, 0.5}});
        polyline({{0.05, 0.1}, {0.8, 0.1}});
    } else if (character == "\u2316") {
        circle(0.25, 0.2, 0.55);
        polyline({{0.525, -0.05}, {0.525, 1}});
        polyline({{0, 0.475}, {1.05, 0.475}});
    } else if (character == "\u2312") {
        // y up: growing angles run counter-clockwise.
        gfx::Path arc;
        arc.arc(at(0.525, 0.35), 0.5 * h, 0.15 * std::numbers::pi, 0.85 * std::numbers::pi, true);
        path.append(arc);
    }
    return path;
}

}  // namespace morvo::SceneRenderer
