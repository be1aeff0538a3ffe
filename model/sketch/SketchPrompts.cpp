// The tool prompts, snap names, distance labels and live guides the sketch
// editor derives from its state for the status bar and the cursor.
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/ui/core/KeyNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvo {

namespace {

// Millimetres without the unit: two decimals for short runs, one for long.
std::string runLength(double d) {
    char text[64];
    std::snprintf(text, sizeof text, std::fabs(d) < 10 ? "%.2f" : "%.1f", d);
    return text;
}

Point2D midpoint(Point2D a, Point2D b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool showsOwnGlyph(const std::optional<SketchSnap>& snap) {
    return snap && snap->kind != SketchSnap::Kind::free && snap->kind != SketchSnap::Kind::grid;
}

}  // namespace

std::string SketchTool::statusPrompt() const {
    switch (case_) {
    case select:
        return "Drag geometry to reshape · drag empty space to box-select";
    case line:
        return ui::platformKeyText("Click points to chain · ⇥ to type length and angle");
    case rectangle:
        return ui::platformKeyText("Click two opposite corners · ⇥ to type the size");
    case circle:
        return ui::platformKeyText("Click the center, then the radius · ⇥ to type it");
    case ellipse:
        return "Click the centre, the end of the long axis, then how wide";
    case arc:
        return "Click the center, then the start and end points";
    case point:
        return "Click to mark positions · the Hole tool drills one at each";
    case polygon:
        return "Click the center, then a vertex · digits set the sides";
    case slot:
        return ui::platformKeyText("Click the centre of each end, then out for the width · ⇥ to type");
    case spline:
        return ui::platformKeyText("Click points the curve runs through · ⏎ to finish, ⌥⏎ to close");
    case text:
        return "Type the word in the field, then click to place it";
    case trim:
        return "Click the piece of a line to cut away";
    case dimension:
        return "Click a line, pull the dimension out, click to place it";
    }
    return {};
}

std::string SketchTool::cursorPrompt() const {
    switch (case_) {
    case select:
        return {};
    case line:
        return "Click points to chain";
    case rectangle:
        return "Click two opposite corners";
    case circle:
    case ellipse:
    case arc:
    case polygon:
        return "Click the centre";
    case point:
        return "Click to mark a position";
    case slot:
        return "Click the centre of one end";
    case spline:
        return "Click points the curve runs through";
    case text:
        return "Type the word, then click to place it";
    case trim:
        return "Click the piece to cut away";
    case dimension:
        return "Click a line to dimension";
    }
    return {};
}

std::optional<SketchController::Label> SketchController::cursorPrompt() const {
    const auto at = cursor.get();
    if (!at) return std::nullopt;
    if (faceUnderCursorOffersSketch.get()) return Label{ui::platformKeyText("⌥-click to sketch on this face"), *at};
    if (tool.get() == SketchTool::trim)
        if (const auto length = trimPreviewLength()) return Label{"✂ Click to cut away " + runLength(*length), *at};
    if (dragTarget.get()) return std::nullopt;
    std::string text = tool.get().cursorPrompt();
    if (text.empty()) return std::nullopt;
    if (toolMode.get() == ToolMode::fromCentre) {
        switch (tool.get()) {
        case SketchTool::rectangle:
            text = "Click the centre";
            break;
        case SketchTool::arc:
            text = "Click the arc's start";
            break;
        case SketchTool::circle:
            text = "Click one end of the diameter";
            break;
        default:
            break;
        }
    }
    if (const auto note = snapOverrideNote()) text += " " + *note;
    if (const auto mode = liveModeLabel()) text += " · " + *mode;
    return Label{text, *at};
}

std::optional<std::string> SketchController::snapOverrideNote() const {
    std::string hint = modeHint();
    if (!snapOverride.get()) return hint.empty() ? std::nullopt : std::optional<std::string>(hint);
    const bool on = snappingEnabled.get() != snapOverride.get();
    const std::string tag = ui::platformKeyText(on ? "⌥ snapping on" : "⌥ snapping off");
    return hint.empty() ? "[" + tag + "]" : hint + " [" + tag + "]";
}

std::optional<std::string> SketchController::liveModeLabel() const {
    if (liveMirrorAxisId.get()) return std::string("mirroring");
    const auto& repeat = liveRepeat.get();
    if (!repeat) return std::nullopt;
    std::string text = "repeating ×" + std::to_string(repeat->count);
    if (repeat->kind == LiveRepeat::Kind::circular) text += " round";
    return text;
}

std::string SketchController::snapSummary() const {
    if (!snappingEnabled.get()) return "Snap off";
    std::string words;
    if (snapToGrid.get()) words = "Grid";
    if (polarTracking.get()) words += words.empty() ? "Polar" : " · Polar";
    return words.empty() ? "Snap: entity" : "Snap: " + words;
}

std::string SketchController::snapLabel() const {
    const auto& at = snap.get();
    if (!at) return {};
    if (at->kind == SketchSnap::Kind::polar && at->polarAngle) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f°", *at->polarAngle);
        return text;
    }
    return std::string(SketchSnap::label(at->kind));
}

std::optional<SketchController::Label> SketchController::snapTag() const {
    const auto& at = snap.get();
    if (!showsOwnGlyph(at)) return std::nullopt;
    std::string text = snapLabel();
    if (text.empty()) return std::nullopt;
    return Label{std::move(text), at->position};
}

std::vector<SketchController::Label> SketchController::snapDistanceLabels() const {
    std::vector<Label> labels;
    const auto& at = snap.get();
    if (!showsOwnGlyph(at)) return labels;
    for (const auto& target : {at->alignedWith, at->alignedWithSecond}) {
        if (!target) continue;
        const double d = std::hypot(at->position.x - target->x, at->position.y - target->y);
        if (d > 1e-6) labels.push_back({runLength(d), midpoint(at->position, *target)});
    }
    return labels;
}

std::vector<SketchController::Guide> SketchController::rectangleSizeGuides() const {
    const auto c = snappedCursor();
    if (!c || tool.get() != SketchTool::rectangle || pendingPoints->empty()) return {};
    const Point2D f = pendingPoints->front();
    const Point2D lo{std::min(f.x, c->x), std::min(f.y, c->y)}, hi{std::max(f.x, c->x), std::max(f.y, c->y)};
    const Point2D size{hi.x - lo.x, hi.y - lo.y};
    if (!(size.x > 1e-9 && size.y > 1e-9)) return {};
    const double s = snapScale.get();
    return {{{lo.x, lo.y - 18 * s}, {hi.x, lo.y - 18 * s}, size.x}, {{hi.x + 18 * s, lo.y}, {hi.x + 18 * s, hi.y}, size.y}};
}

std::vector<SketchController::Guide> SketchController::nearbyLineGuides() const {
    const auto c = snappedCursor();
    if (!c) return {};
    const double s = snapScale.get();
    const Sketch& sk = *sketch.get();
    const auto& chain = pendingPointIds.get();
    struct Candidate {
        Point2D foot;
        double distance;
        Point2D direction;
    };
    std::vector<Candidate> candidates;
    for (const SketchLine& l : sk.lines.get()) {
        const auto a = sk.point(l.start), b = sk.point(l.end);
        if (!a || !b) continue;
        if (std::find(chain.begin(), chain.end(), l.start) != chain.end() ||
            std::find(chain.begin(), chain.end(), l.end) != chain.end())
            continue;
        const Point2D d{b->x - a->x, b->y - a->y};
        const double length = std::hypot(d.x, d.y);
        if (length <= 1e-9) continue;
        const double t = std::clamp(((c->x - a->x) * d.x + (c->y - a->y) * d.y) / (length * length), 0.0, 1.0);
        const Point2D foot{a->x + t * d.x, a->y + t * d.y};
        const double g = std::hypot(c->x - foot.x, c->y - foot.y);
        if (g > 1e-6 && g < 40 * s) candidates.push_back({foot, g, {d.x / length, d.y / length}});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& p, const Candidate& q) { return p.distance < q.distance; });
    if (candidates.empty()) return {};
    const Candidate& nearest = candidates.front();
    std::vector<Guide> guides{{*c, nearest.foot, nearest.distance}};
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        const Point2D dir = candidates[k].direction;
        if (std::fabs(dir.x * nearest.direction.x + dir.y * nearest.direction.y) < 0.95) {
            guides.push_back({*c, candidates[k].foot, candidates[k].distance});
            break;
        }
    }
    return guides;
}

std::size_t SketchController::showFreePoints() {
    Sketch& s = *sketch.get();
    const std::vector<std::int64_t> ids = s.freePointIds();
    std::unordered_set<SketchSelection> points;
    for (std::int64_t id : ids) points.insert(SketchSelection::point(id));
    setSelection(std::move(points));
    const std::size_t n = ids.size();
    if (s.isAllConstruction())
        statusHint.set("Nothing drawn yet");
    else if (n > 0)
        statusHint.set(std::to_string(n) + " point" + (n == 1 ? "" : "s") + " can still move");
    else if (s.degreesOfFreedom.get() == 0)
        statusHint.set("Fully constrained — nothing can move");
    else
        statusHint.set(std::to_string(s.degreesOfFreedom.get()) +
                       " degrees of freedom, none of them a whole point that can be moved on its own");
    return n;
}

}  // namespace morvo
