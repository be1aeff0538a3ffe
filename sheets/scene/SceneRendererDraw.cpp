// Drawing a display list onto a canvas, into PDF pages and into bitmaps.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/paint/PdfDocument.h"
#include "platform/gfx/text/TextLayout.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo::SceneRenderer {

namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;

gfx::Color rgb(double r, double g, double b, double alpha = 1) {
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {channel(r), channel(g), channel(b), alpha};
}

gfx::Color grey(double level) { return rgb(level, level, level); }

struct Pen {
    double width = 0;
    std::vector<double> dashes;
    gfx::Color colour;
};

bool finite(double v) { return std::isfinite(v); }

// A pen the style cannot draw (a width or dash that is negative, not a number
// or all zero) would put the drawing into an error state and lose the rest of
// the sheet: it is drawn solid at the thin pen's width instead.
Pen penOf(PenClass pen, const SheetStyle& style, const ScenePalette& palette) {
    const double thick = style.thickPen, thin = style.thinPen;
    Pen made;
    switch (pen) {
    case PenClass::visible:
    case PenClass::border:
    case PenClass::titleThick:
    case PenClass::draftVisible:
        made = {thick, {}, palette.ink};
        break;
    case PenClass::hidden:
    case PenClass::draftHidden:
        made = {thin, style.hiddenDash, palette.faint};
        break;
    case PenClass::centre:
    case PenClass::draftCentre:
        made = {thin, style.centreDash, palette.faint};
        break;
    case PenClass::phantom:
        made = {thin, style.phantomDash, palette.faint};
        break;
    case PenClass::dimension:
    case PenClass::leader:
    case PenClass::titleThin:
    case PenClass::text:
    case PenClass::label:
        made = {thin, {}, palette.ink};
        break;
    case PenClass::extensionLine:
    case PenClass::draftThin:
        made = {thin, {}, palette.faint};
        break;
    case PenClass::cuttingPlane:
        made = {thick, style.cuttingPlaneDash, palette.ink};
        break;
    case PenClass::hatch:
        made = {thick / 4.5, {}, palette.medium};
        break;
    case PenClass::zone:
        made = {thick / 4.5, {}, palette.faint};
        break;
    case PenClass::screenOnly:
        made = {thin, {}, palette.accent};
        break;
    }
    bool sound = finite(made.width) && made.width > 0;
    bool anyDash = false;
    for (double d : made.dashes) {
        sound = sound && finite(d) && d >= 0;
        anyDash = anyDash || d > 0;
    }
    if (!made.dashes.empty() && !anyDash) sound = false;
    if (!sound) {
        made.width = finite(thin) && thin > 0 ? thin : SheetStyle{}.thinPen;
        made.dashes.clear();
    }
    return made;
}

bool finitePoint(Vec2 p) { return finite(p.x) && finite(p.y); }

gfx::Point point(Vec2 p) { return {p.x, p.y}; }

// More than one turn draws nothing more on a stroke; bounding the sweep
// keeps a damaged file from asking for endless curve pieces.
double boundedEnd(double start, double end) {
    const double turn = 2 * std::numbers::pi;
    double sweep = end - start;
    if (sweep > turn) {
        sweep = std::fmod(sweep, turn);
        if (sweep == 0) sweep = turn;
    } else if (sweep < -turn) {
        sweep = std::fmod(sweep, turn);
    }
    return start + sweep;
}

// Each scene path in order into one path; paths holding numbers that are not
// finite are left out.
gfx::Path assemble(const std::vector<ScenePath>& paths) {
    gfx::Path out;
    for (const ScenePath& path : paths) {
        if (const auto* line = std::get_if<ScenePath::Line>(&path.value)) {
            if (!finitePoint(line->from) || !finitePoint(line->to)) continue;
            out.moveTo(point(line->from));
            out.lineTo(point(line->to));
        } else if (const auto* arc = std::get_if<ScenePath::Arc>(&path.value)) {
            if (!finitePoint(arc->centre) || !finite(arc->radius) || !finite(arc->start) || !finite(arc->end)) continue;
            out.arc(point(arc->centre), arc->radius, arc->start, boundedEnd(arc->start, arc->end), true);
        } else if (const auto* circle = std::get_if<ScenePath::Circle>(&path.value)) {
            if (!finitePoint(circle->centre) || !finite(circle->radius)) continue;
            out.append(gfx::Path::circle(point(circle->centre), circle->radius));
        } else if (const auto* ellipse = std::get_if<ScenePath::Ellipse>(&path.value)) {
            if (!finitePoint(ellipse->centre) || !finite(ellipse->major) || !finite(ellipse->minor) ||
                !finitePoint(ellipse->axis) || !finite(ellipse->start) || !finite(ellipse->end))
                continue;
            gfx::Path unit;
            unit.arc({0, 0}, 1, ellipse->start, boundedEnd(ellipse->start, ellipse->end), true);
            const gfx::Affine place = gfx::Affine::scaling(ellipse->major, ellipse->minor)
                                          .then(gfx::Affine::rotation(std::atan2(ellipse->axis.y, ellipse->axis.x)))
                                          .then(gfx::Affine::translation(ellipse->centre.x, ellipse->centre.y));
            gfx::Path placed = unit.transformed(place);
            // A separate subpath: never joined to what came before.
            bool first = true;
            for (const auto& e : placed.elements()) {
                if (first && e.kind == gfx::Path::Kind::move) {
                    out.moveTo(e.p[0]);
                } else if (e.kind == gfx::Path::Kind::cubic) {
                    out.cubicTo(e.p[0], e.p[1], e.p[2]);
                } else if (e.kind == gfx::Path::Kind::line) {
                    out.lineTo(e.p[0]);
                } else if (e.kind == gfx::Path::Kind::move) {
                    out.moveTo(e.p[0]);
                }
                first = false;
            }
        } else if (const auto* polyline = std::get_if<ScenePath::Polyline>(&path.value)) {
            bool started = false;
            for (Vec2 p : polyline->points) {
                if (!finitePoint(p)) continue;
                if (!started)
                    out.moveTo(point(p));
                else
                    out.lineTo(point(p));
                started = true;
            }
            if (started && polyline->closed) out.close();
        }
    }
    return out;
}

void strokeWith(gfx::Canvas& canvas, const gfx::Path& path, gfx::Color colour, double width, std::vector<double> dashes,
                gfx::LineCap cap = gfx::LineCap::butt, gfx::LineJoin join = gfx::LineJoin::miter) {
    if (path.isEmpty()) return;
    gfx::StrokeStyle stroke;
    stroke.width = width;
    stroke.cap = cap;
    stroke.join = join;
    stroke.dashes = std::move(dashes);
    canvas.stroke(path, colour, stroke);
}

void drawText(gfx::Canvas& canvas, const SceneText& text, gfx::Color colour) {
    const double h = text.height;
    if (!finitePoint(text.at) || !finite(h) || !finite(text.angle)) return;
    const auto runs = textRuns(text);
    if (runs.empty()) return;
    const double w = runs.back().x + runs.back().width;
    const double x0 = text.anchor == TextAnchor::centre ? -w / 2 : text.anchor == TextAnchor::left ? 0 : -w;
    canvas.save();
    canvas.translate(text.at.x, text.at.y);
    if (text.angle != 0) canvas.concat(gfx::Affine::rotation(text.angle));
    // Capitals are centred on the text's point: the baseline sits h/2 below.
    for (const TextRun& run : runs) {
        const gfx::Point origin{x0 + run.x, -h / 2};
        if (run.kind == TextRun::Kind::symbol) {
            strokeWith(canvas, symbolPath(run.characters, h, origin), colour, std::max(0.1 * h, 0.25), {},
                       gfx::LineCap::round, gfx::LineJoin::round);
        } else if (run.line) {
            canvas.drawTextLine(*run.line, origin, 0, colour);
        }
    }
    canvas.restore();
}

}  // namespace

ScenePalette paperPalette(const ScenePalette& given, PaperStyle style) {
    ScenePalette palette = given;
    auto recolour = [&](gfx::Color paper, gfx::Color ink, double faint, gfx::Color accent, double medium) {
        palette.paper = paper;
        palette.ink = ink;
        palette.faint = ink.withAlpha(faint);
        palette.accent = accent;
        palette.medium = ink.withAlpha(medium);
    };
    switch (style) {
    case PaperStyle::minimal:
        break;
    case PaperStyle::blueprint:
        recolour(rgb(0.075, 0.169, 0.345), rgb(0.93, 0.96, 1.0), 0.62, rgb(1.0, 0.72, 0.28), 0.75);
        break;
    case PaperStyle::blueprintLine:
        recolour(rgb(0.985, 0.988, 0.996), rgb(0.09, 0.24, 0.52), 0.55, rgb(0.85, 0.35, 0.10), 0.70);
        break;
    case PaperStyle::vellum:
        recolour(rgb(0.965, 0.941, 0.892), rgb(0.255, 0.203, 0.14), 0.55, rgb(0.62, 0.30, 0.12), 0.70);
        break;
    }
    return palette;
}

const ScenePalette& printPalette() {
    static const ScenePalette palette{grey(1), grey(0), grey(0.25), grey(0), grey(0.2), 0, true};
    return palette;
}

void draw(const SheetDisplayList& list, gfx::Canvas& canvas, const SheetStyle& style, const gfx::Affine& transform,
          const ScenePalette& given, const std::set<SceneOwner>& selection, const std::optional<SceneOwner>& hover,
          double pixelScale, bool fillPaper) {
    const ScenePalette palette = paperPalette(given, list.paperStyle);
    const bool print = palette.forPrint;
    canvas.save();
    canvas.concat(transform);
    if (fillPaper && finite(list.page.x) && finite(list.page.y))
        canvas.fill(gfx::Path::rect({0, 0, list.page.x, list.page.y}), palette.paper);

    std::vector<const SceneItem*> order;
    order.reserve(list.items.size());
    for (const SceneItem& item : list.items) order.push_back(&item);
    std::stable_sort(order.begin(), order.end(), [](const SceneItem* a, const SceneItem* b) { return a->z < b->z; });

    const bool minimum = !print && palette.minimumLineWidth > 0 && pixelScale > 0 && finite(pixelScale);
    for (const SceneItem* item : order) {
        const bool screenOnly = item->pen == PenClass::screenOnly;
        const bool paperFill = item->fill && std::holds_alternative<SceneFill::Paper>(item->fill->value);
        // A wipeout is a screen-only item: on paper it still blanks out what
        // lies under it, but shows no outline of its own.
        if (print && screenOnly && !paperFill) continue;
        Pen pen = penOf(item->pen, style, palette);
        if (minimum) pen.width = std::max(pen.width, palette.minimumLineWidth / pixelScale);
        const gfx::Color colour = item->overridden && !print ? palette.accent : pen.colour;

        if (item->fill) {
            gfx::Color fill = colour;
            if (paperFill)
                fill = palette.paper;
            else if (const auto* tint = std::get_if<SceneFill::Tint>(&item->fill->value))
                fill = finite(tint->opacity) ? colour.withAlpha(std::clamp(tint->opacity, 0.0, 1.0)) : colour;
            canvas.fill(assemble(item->paths), fill, gfx::FillRule::nonZero);
            if (paperFill) continue;
        }
        if (!item->paths.empty()) strokeWith(canvas, assemble(item->paths), colour, pen.width, pen.dashes);
        const gfx::Color textColour = screenOnly ? palette.accent : palette.ink;
        for (const SceneText& text : item->texts) drawText(canvas, text, textColour);
    }

    if (!print && (!selection.empty() || hover)) {
        const double scale = pixelScale > 0 && finite(pixelScale) ? pixelScale : 1;
        for (const SceneItem& item : list.items) {
            const bool selected = selection.contains(item.owner);
            if (!selected && !(hover && *hover == item.owner)) continue;
            const gfx::Color colour = palette.accent.withAlpha(selected ? 0.9 : 0.5);
            const double width = std::max(2.5 / scale, 2.5 * penOf(item.pen, style, palette).width);
            if (!item.paths.empty()) {
                strokeWith(canvas, assemble(item.paths), colour, width, {});
            } else if (const auto box = item.bounds()) {
                gfx::Path frame = gfx::Path::rect(
                    {box->low.x - 1, box->low.y - 1, box->high.x - box->low.x + 2, box->high.y - box->low.y + 2});
                strokeWith(canvas, frame, colour, width, {});
            }
        }
    }
    canvas.restore();
}

bool writePDF(const std::vector<std::pair<SheetDisplayList, SheetStyle>>& pages, const std::filesystem::path& url) {
    if (pages.empty()) return false;
    gfx::PdfDocument pdf;
    const double k = kPointsPerMillimetre;
    for (const auto& [list, style] : pages) {
        const double width = list.page.x * k, height = list.page.y * k;
        gfx::Canvas& canvas = pdf.beginPage(width, height);
        // The page is y down from its top; the sheet is y up from its foot.
        draw(list, canvas, style, {k, 0, 0, -k, 0, height}, printPalette(), {}, std::nullopt, k, true);
    }
    return pdf.write(url.string());
}

std::optional<gfx::Image> image(const SheetDisplayList& list, const SheetStyle& style, const ScenePalette& palette,
                                double scale) {
    const double w = list.page.x * scale, h = list.page.y * scale;
    // Sizes beyond what an image can hold are refused before any cast.
    if (!finite(w) || !finite(h) || w < 1 || h < 1 || w > 1e6 || h > 1e6) return std::nullopt;
    auto picture = gfx::Image::make(static_cast<int>(w), static_cast<int>(h), 1);
    if (!picture) return std::nullopt;
    picture->clear();
    {
        gfx::Canvas canvas(*picture);
        draw(list, canvas, style, {scale, 0, 0, -scale, 0, static_cast<double>(picture->height())}, palette, {},
             std::nullopt, scale, true);
    }
    return picture;
}

double luminance(gfx::Color c) { return 0.2126 * c.red / 255.0 + 0.7152 * c.green / 255.0 + 0.0722 * c.blue / 255.0; }

}  // namespace morvo::SceneRenderer
