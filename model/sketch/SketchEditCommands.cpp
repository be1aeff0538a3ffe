// The edit commands on the selection, the trim tool, deleting, and the live
// mirror and repeat modes that copy what each click draws. The sketch model
// does the geometry; this side picks what the selection means, checks it
// first and turns the model's refusals into sentences.
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

namespace morvo {

namespace {

constexpr std::string_view kTwoLines = "Select two connected lines";

std::size_t clickIndex(const std::vector<SketchSelection>& order, const SketchSelection& entity) {
    const auto it = std::find(order.begin(), order.end(), entity);
    return it == order.end() ? order.size() : static_cast<std::size_t>(it - order.begin());
}

}  // namespace

std::string_view SketchController::editCommandTitle(EditCommand command) {
    switch (command) {
    case EditCommand::filletCorner:
        return "Fillet Corner";
    case EditCommand::chamferCorner:
        return "Chamfer Corner";
    case EditCommand::splitAtPoint:
        return "Split at Point";
    case EditCommand::mirror:
        return "Mirror About Line";
    case EditCommand::offset:
        return "Offset";
    case EditCommand::extend:
        return "Extend to Meet";
    case EditCommand::toggleConstruction:
        return "Toggle Construction";
    case EditCommand::invertLoop:
        return "Invert (Fill ⇄ Cut)";
    case EditCommand::join:
        return "Join Lines";
    case EditCommand::divide:
        return "Divide into Parts";
    case EditCommand::divideEvery:
        return "Divide by Spacing";
    }
    return {};
}

std::vector<SketchController::EditCommand> SketchController::applicableEditCommands() const {
    const auto& selected = selection.get();
    const std::vector<std::int64_t> lines = selectedLineIds();
    std::vector<EditCommand> commands;
    if (lines.size() == 2) {
        if (selectedCornerPoint())
            commands.insert(commands.end(), {EditCommand::filletCorner, EditCommand::chamferCorner, EditCommand::join});
        commands.push_back(EditCommand::extend);
    }
    if (!lines.empty()) commands.push_back(EditCommand::offset);
    if (selected.size() == 1 && lastPick.get()) {
        const auto kind = selected.begin()->kind;
        if (kind == SketchSelection::Kind::line || kind == SketchSelection::Kind::arc)
            commands.push_back(EditCommand::splitAtPoint);
    }
    if (!lines.empty() && !selected.empty()) commands.push_back(EditCommand::mirror);
    if (!selected.empty()) {
        commands.push_back(EditCommand::toggleConstruction);
        if (std::all_of(selected.begin(), selected.end(),
                        [](const SketchSelection& s) { return s.kind == SketchSelection::Kind::circle; }))
            commands.push_back(EditCommand::invertLoop);
    }
    return commands;
}

std::optional<std::int64_t> SketchController::selectedCornerPoint() const {
    const std::vector<std::int64_t> lines = selectedLineIds();
    if (lines.size() != 2) return std::nullopt;
    const Sketch& s = *sketch.get();
    const auto first = s.line(lines[0]), second = s.line(lines[1]);
    if (!first || !second) return std::nullopt;
    for (std::int64_t end : {second->start, second->end})
        if (end == first->start || end == first->end) return end;
    return std::nullopt;
}

std::optional<SketchController::CentringPair> SketchController::centringPair() const {
    const Sketch& s = *sketch.get();
    const auto shapes = s.connectedGroups(selection.get());
    if (shapes.size() != 2) return std::nullopt;
    const auto first = s.centrePair(shapes[0]), second = s.centrePair(shapes[1]);
    if (!first || !second) return std::nullopt;
    // On equal areas the first shape counts as the smaller.
    if (s.selectionBoxArea(shapes[0]) <= s.selectionBoxArea(shapes[1])) return CentringPair{*first, *second, shapes[0]};
    return CentringPair{*second, *first, shapes[1]};
}

std::optional<std::int64_t> SketchController::mirrorAxisLineId() const {
    const auto& selected = selection.get();
    const auto& order = clickOrder.get();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (it->kind == SketchSelection::Kind::line && selected.count(*it)) return it->id;
    const std::vector<std::int64_t> lines = selectedLineIds();
    if (lines.empty()) return std::nullopt;
    return *std::max_element(lines.begin(), lines.end());
}

std::optional<std::string> SketchController::performEditCommand(EditCommand command, double value) {
    announceMutation();
    bool changed = false;
    auto refusal = runEditCommand(command, changed, value);
    if (refusal && !changed) rejectMutation();
    return refusal;
}

std::optional<std::string> SketchController::runEditCommand(EditCommand command, bool& changed, double value) {
    Sketch& s = *sketch.get();
    const auto selected = selection.get();
    const std::vector<std::int64_t> lines = selectedLineIds();

    // Runs the model's edit; its refusal becomes the sentence.
    auto ask = [&](const auto& edit) -> std::optional<std::string> {
        changed = true;
        try {
            edit();
        } catch (const Sketch::EditFailure& failure) {
            return Sketch::editErrorMessage(failure.error);
        } catch (const std::exception&) {
            return std::string("Edit failed");
        }
        setSelection({});
        return std::nullopt;
    };

    switch (command) {
    case EditCommand::filletCorner:
        if (lines.size() != 2) return std::string(kTwoLines);
        return ask([&] { s.filletCorner(lines[0], lines[1], value); });
    case EditCommand::chamferCorner:
        if (lines.size() != 2) return std::string(kTwoLines);
        return ask([&] { s.chamferCorner(lines[0], lines[1], value); });
    case EditCommand::join:
        if (lines.size() != 2) return std::string(kTwoLines);
        return ask([&] { s.joinLines(lines[0], lines[1]); });
    case EditCommand::splitAtPoint: {
        const auto pick = lastPick.get();
        if (selected.size() != 1 || !pick) return std::string("Click the point on the entity to split at");
        const SketchSelection entity = *selected.begin();
        if (entity.kind == SketchSelection::Kind::line) return ask([&] { s.splitLine(entity.id, *pick); });
        if (entity.kind == SketchSelection::Kind::arc) return ask([&] { s.splitArc(entity.id, *pick); });
        return std::string("Split works on a line or an arc");
    }
    case EditCommand::mirror: {
        const auto axis = mirrorAxisLineId();
        if (!axis) return std::string("Select a mirror axis");
        auto mirrored = selected;
        mirrored.erase(SketchSelection::line(*axis));
        if (mirrored.empty()) return std::string("Select geometry and an axis line");
        return ask([&] { s.mirror(mirrored, *axis); });
    }
    case EditCommand::offset:
        return ask([&] { s.offsetLines(selected, value); });
    case EditCommand::extend: {
        constexpr std::string_view refusal = "Select a line (or line then boundary) to extend";
        if (lines.size() == 1) {
            const auto l = s.line(lines[0]);
            const auto end = l ? s.point(l->end) : std::nullopt;
            if (!end) return std::string(refusal);
            return ask([&] { s.extendLine(lines[0], end->position()); });
        }
        if (lines.size() != 2) return std::string(refusal);
        // The line clicked first is extended to the other. Lines selected
        // without clicking (a box) come after clicked ones, older first.
        const auto& order = clickOrder.get();
        const auto rank = [&](std::int64_t id) {
            return std::pair{clickIndex(order, SketchSelection::line(id)), id};
        };
        const bool firstLeads = rank(lines[0]) < rank(lines[1]);
        const std::int64_t extended = firstLeads ? lines[0] : lines[1];
        const std::int64_t boundary = firstLeads ? lines[1] : lines[0];
        return ask([&] { s.extendLineToLine(extended, boundary); });
    }
    case EditCommand::toggleConstruction:
        return ask([&] {
            s.toggleConstruction(selected);
            s.solve();
        });
    case EditCommand::invertLoop: {
        const bool circleSelected = std::any_of(selected.begin(), selected.end(), [](const SketchSelection& m) {
            return m.kind == SketchSelection::Kind::circle;
        });
        const auto seeds = pickedRegionSeeds.get();
        if (!circleSelected && seeds.empty())
            return std::string("Select a circle, or click inside an area to invert it");
        return ask([&] {
            if (circleSelected) {
                s.toggleInverted(selected);
            } else {
                std::vector<Point2D> points;
                for (const Vec2& seed : seeds) points.push_back({seed.x, seed.y});
                s.toggleRegionSeeds(points);
                setPickedRegionSeeds({});
            }
            s.solve();
        });
    }
    case EditCommand::divide:
    case EditCommand::divideEvery: {
        if (lines.empty()) return std::string("Select a line to divide");
        const bool byCount = command == EditCommand::divide;
        int parts = 0;
        if (byCount) {
            // Rounded halves away from zero; a count the value cannot name
            // is refused rather than converted.
            const double rounded = std::round(value);
            if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
                rounded > std::numeric_limits<int>::max())
                return std::string("Type a whole number of parts");
            parts = static_cast<int>(rounded);
        }
        std::size_t added = 0;
        for (std::int64_t lineId : lines)
            added += (byCount ? s.divideLine(lineId, parts) : s.divideLineEvery(lineId, value)).size();
        if (added == 0)
            return std::string(byCount ? "Two parts or more, please" : "That spacing does not fit inside the line");
        changed = true;
        setSelection({});
        return std::nullopt;
    }
    }
    return std::string("Edit failed");
}

void SketchController::deleteSelection() {
    if (selection->empty()) return;
    announceMutation();
    Sketch& s = *sketch.get();
    s.deleteSelection(selection.get());
    setSelection({});
    s.solve();
}

bool SketchController::clickTrim(Point2D point, double pixelSize) {
    Sketch& s = *sketch.get();
    std::optional<std::int64_t> nearest;
    double best = 8 * pixelSize;
    for (const SketchLine& l : s.lines.get()) {
        const auto a = s.point(l.start), b = s.point(l.end);
        if (!a || !b) continue;
        const double d = distanceToSegment(point, a->position(), b->position());
        if (d < best) {
            best = d;
            nearest = l.id;
        }
    }
    if (!nearest) return false;
    try {
        s.trim(*nearest, point);
    } catch (const Sketch::EditFailure& failure) {
        statusHint.set(Sketch::editErrorMessage(failure.error));
        return false;
    } catch (const std::exception&) {
        statusHint.set("Trim failed");
        return false;
    }
    statusHint.set("Trimmed");
    setSelection({});
    return true;
}

std::optional<double> SketchController::trimPreviewLength() const {
    const auto at = snappedCursor();
    const auto& under = hovered.get();
    if (tool.get() != SketchTool::trim || !at || !under || under->kind != SketchSelection::Kind::line)
        return std::nullopt;
    const auto span = sketch.get()->trimSpan(under->id, *at);
    if (!span) return std::nullopt;
    return (span->hi - span->lo) * std::hypot(span->end.x - span->start.x, span->end.y - span->start.y);
}

std::string SketchController::toggleLiveMirror() {
    if (liveMirrorAxisId.get()) {
        setLiveMirrorAxis(std::nullopt);
        return "Mirror mode off";
    }
    const auto axis = mirrorAxisLineId();
    if (!axis) return "Select the line to mirror about, then Mirror mode";
    setLiveMirrorAxis(*axis);
    return "Mirror mode on — everything you draw is reflected about the line";
}

void SketchController::applyLiveModes(std::int64_t mark) {
    Sketch& s = *sketch.get();
    auto added = s.selectionAddedAfter(mark);
    if (added.empty()) return;
    if (const auto axis = liveMirrorAxisId.get()) {
        if (!s.line(*axis)) {
            setLiveMirrorAxis(std::nullopt);
            return;
        }
        added.erase(SketchSelection::line(*axis));
        if (added.empty()) return;
        // The drawn geometry stays even when the model will not reflect it.
        try {
            s.mirror(added, *axis);
        } catch (const Sketch::EditFailure&) {
        }
        s.solve();
        return;
    }
    const auto repeat = liveRepeat.get();
    if (!repeat) return;
    if (repeat->kind == LiveRepeat::Kind::circular) {
        if (repeat->count <= 1) return;
        for (int i = 1; i < repeat->count; ++i) {
            const double angle = 2 * std::numbers::pi * i / repeat->count;
            s.addRotatedCopy(added, repeat->centre, std::cos(angle), std::sin(angle));
        }
        s.solve();
        return;
    }
    try {
        s.linearRepeat(added, repeat->count, repeat->delta);
    } catch (const Sketch::EditFailure&) {
    }
}

}  // namespace morvo
