// Read-only views of the document for the window: the status line, the
// problems of the last rebuild per feature, the label of a sketch row and
// which ghost dimensions the viewport draws.
#include <string>
#include <utility>

#include "model/document/Document.h"
#include "model/replay/BuildReplay.h"
#include "model/document/StatusLines.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"
#include "platform/ui/core/KeyNames.h"

namespace morvo {

namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::int64_t arrayCount(const Json& object, const char* key) {
    const Json* member = jsonMember(object, key);
    return member && member->is_array() ? static_cast<std::int64_t>(member->size()) : 0;
}

std::string_view latticeTitle(LatticeStyle style) {
    switch (style) {
    case LatticeStyle::dimples:
        return "Dimples";
    case LatticeStyle::lattice:
        return "Lattice";
    case LatticeStyle::perforated:
        return "Perforated";
    case LatticeStyle::honeycomb:
        return "Honeycomb";
    }
    return "Lattice";
}

std::string_view latticeTargets(LatticeStyle style) {
    switch (style) {
    case LatticeStyle::perforated:
        return "holes";
    case LatticeStyle::honeycomb:
        return "cells";
    default:
        return "balls";
    }
}

bool hasCamSetup(const Document& document) {
    for (const Feature& feature : document.part().features.get())
        if (feature.kind == Feature::Kind::camSetup) return true;
    return false;
}

// The drawing sheets have no line of their own here: the not-available sentence.
std::string sheetLine(const Document&) { return notAvailableAre("Drawing sheets"); }

}  // namespace

std::string Document::statusText() const {
    if (auto moving = moveBodyStatus()) return *moving;
    if (const auto& hole = tools.armedHole.get()) {
        return ui::platformKeyText("Hole " + hole->size + " " + lowercase(holeStyleTitle(hole->style)) +
                                   " — click a flat face for each hole · on the grid, ⌥ free · Esc puts it down");
    }
    if (const auto& text = tools.armedText.get()) {
        return ui::platformKeyText(std::string(text->emboss ? "Emboss" : "Engrave") + " “" + text->text +
                                   "” — click a flat face to place it · on the grid, ⌥ free · Esc puts it down");
    }
    if (const auto& lattice = tools.armedLattice.get()) {
        return std::string(latticeTitle(lattice->style)) + " — hover a flat face to see the " +
               std::string(latticeTargets(lattice->style)) +
               ", click to cut them · sized from the wall · Esc puts it down";
    }
    if (mode() == Mode::manufacture && hasCamSetup(*this)) return camStatusLine();
    if (mode() == Mode::drawing && !hasPlan() && hasSheetViews()) return sheetLine(*this);
    if (hasBoard() && mode() != Mode::modeling) return boardStatusLine();
    if (!hasPlan()) return partStatusLine();
    const Json& plan = *this->plan.get();
    const Json* discipline = jsonMember(plan, "disciplineStored");
    if (discipline && *discipline == "electrical") return electricalStatusLine();
    const std::int64_t walls = arrayCount(plan, "walls");
    if (walls > 0) {
        std::string line = countedNoun(walls, "wall");
        if (const std::int64_t rooms = arrayCount(plan, "rooms"); rooms > 0) line += " · " + countedNoun(rooms, "room");
        if (planNeedsBuild()) line += " · Build 3D to see it as a solid";
        return line;
    }
    return "Draw walls to begin";
}

std::vector<std::pair<int, std::string>> Document::featureIssues() const {
    std::vector<std::pair<int, std::string>> issues;
    for (const Feature& feature : part_->features.get())
        if (auto problem = featureProblem(feature)) issues.push_back(std::move(*problem));
    return issues;
}

std::optional<std::string> Document::sketchPlaneLabel(std::optional<std::int64_t> sketchId) const {
    auto sketch = sketchWithId(sketchId);
    if (!sketch) return std::nullopt;
    return morvo::sketchPlaneLabel(*sketch);
}

std::pair<std::vector<Document::GhostDimension>, std::optional<double>> Document::shownGhostDimensions() const {
    if (tools.armedHole->has_value()) return {tools.holeGhostDimensions.get(), tools.holeGhostAngle.get()};
    if (mode() == Mode::modeling) return {hoverDimensions(), std::nullopt};
    std::vector<GhostDimension> live = rectangleToolDimensions();
    auto tool = sketchToolDimensions();
    live.insert(live.end(), tool.begin(), tool.end());
    if (!live.empty()) return {std::move(live), std::nullopt};
    return {tools.cursorClearances.get(), tools.cursorClearanceAngle.get()};
}

}  // namespace morvo
