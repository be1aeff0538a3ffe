// The lattice tool: the numbers a lattice takes on a face when the armed one
// leaves them automatic, its ghost under the pointer, the click with the note
// that explains what came out, the plain verb and the preview of a lattice
// being edited.
#include <algorithm>
#include <cmath>

#include "model/document/Document.h"
#include "model/document/PlacementGeometry.h"
#include "model/parttools/LatticePlacement.h"
#include "model/part/PartModel.h"
#include "platform/text/NumberText.h"
#include "platform/ui/core/KeyNames.h"

namespace morvo {

using namespace placement;

namespace {

double hundredths(double value) { return std::round(value * 100) / 100; }

// Whether balls of the lattice style, laid at this pitch, reach through a
// wall of this thickness so the rods open.
bool opensThrough(double t, double d, double p) {
    return d / 2 > 0 && t > 0 && d < p && d / 2 <= t && std::sqrt(t * t + p * p / 3) < d;
}

Feature latticeFeature(int id, const std::vector<std::string>& faceNames, LatticeStyle style, double pitch,
                       double diameter, double margin, double depth) {
    Feature feature;
    feature.id = id;
    feature.kind = Feature::Kind::lattice;
    feature.value = pitch;
    feature.latticeDiameter = diameter;
    feature.latticeStyle = style;
    feature.latticeMargin = std::max(0.0, margin);
    feature.latticeDepth = std::max(0.0, depth);
    feature.faceNames = faceNames;
    return feature;
}

}  // namespace

double placement::honeycombDepth(std::optional<double> thickness) {
    if (!thickness) return 2;
    const double t = *thickness;
    const double twoThirds = std::round(4 * t / 3) / 2;
    return std::max(0.2, std::min({t - 0.6, twoThirds, 6.0}));
}

std::optional<Document::LatticeNumbers> Document::latticeNumbers(const std::string& faceName) const {
    const auto& armed = tools.armedLattice.get();
    const MKShapeRef& body = shape();
    if (!armed || !body) return std::nullopt;
    auto automatic = latticeSuggestion(faceName, body, armed->style, armed->margin);
    if (!automatic) return std::nullopt;

    LatticeNumbers numbers;
    numbers.pitch = armed->pitch.value_or(automatic->pitch);
    numbers.diameter = armed->diameter.value_or(automatic->diameter);
    numbers.thickness = automatic->thickness;
    numbers.style = armed->style;
    if (armed->style == LatticeStyle::honeycomb)
        numbers.depth = armed->depth ? *armed->depth : honeycombDepth(automatic->thickness);

    const bool automaticNumbers = !armed->pitch && !armed->diameter;
    if (armed->style != LatticeStyle::lattice || !automaticNumbers || !numbers.thickness ||
        opensThrough(*numbers.thickness, numbers.diameter, numbers.pitch))
        return numbers;

    // The balls cannot open through this wall: dimples instead, shrunk until
    // at least one fits.
    auto size = latticeFaceSize(faceName, body);
    if (!size) return numbers;
    const std::optional<double> wall = latticeFaceThickness(faceName, body);
    auto [p, d] = suggestedLatticePitch(LatticeStyle::dimples, wall, size->first, size->second, armed->margin);
    for (int attempt = 0; attempt < 10 && p > 1; ++attempt) {
        auto layout = latticeLayout(body, faceName, LatticeStyle::dimples, p, d, armed->margin, 0);
        if (layout && !layout->centres.empty()) break;
        p = hundredths(p * 0.8);
        d = wall && *wall * 1.8 < p * 0.85 ? hundredths(*wall * 1.8) : hundredths(p * 0.85);
    }
    numbers.pitch = p;
    numbers.diameter = d;
    numbers.style = LatticeStyle::dimples;
    numbers.depth = 0;
    return numbers;
}

void Document::updateLatticeGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point) {
    const auto& armed = tools.armedLattice.get();
    std::optional<LatticeNumbers> numbers = armed && faceName && point ? latticeNumbers(*faceName) : std::nullopt;
    std::optional<LatticeLayout> layout;
    if (numbers)
        layout = latticeLayout(shape(), *faceName, numbers->style, numbers->pitch, numbers->diameter, armed->margin,
                               numbers->depth);
    if (!layout) {
        tools.holeGhost.set({});
        tools.holeGhostTarget.set(std::nullopt);
        return;
    }
    tools.holeGhost.set(
        latticeCutPolygons(numbers->style, layout->centres, numbers->diameter, layout->uAxis, layout->vAxis));
    // Lattices cover the whole face, so the point is kept as picked.
    tools.holeGhostTarget.set(HoleGhostTarget{*faceName, *point});
}

bool Document::placeArmedLattice() {
    const auto armed = tools.armedLattice.get();
    const auto target = tools.holeGhostTarget.get();
    if (!armed || !target) return false;
    auto numbers = latticeNumbers(target->faceName);
    if (!numbers) return false;
    if (tools.holeGhost->empty()) {
        // The tool stays in hand: a bigger face may take it.
        messages.errorMessage.set(ui::platformKeyText(
            cformat("No room for a ⌀%.3g ball on this face at a %.3g pitch — a bigger face, or ⌥-click Lattice "
                    "for smaller numbers",
                    numbers->diameter, numbers->pitch)));
        return true;
    }
    disarmLattice();
    if (!(numbers->pitch > 0 && numbers->diameter > 0 && numbers->pitch > numbers->diameter)) {
        messages.errorMessage.set("A lattice needs a ball smaller than its pitch");
        return true;
    }
    auto started = startFeatureStep(Feature::Kind::lattice);
    if (!started) return true;
    Feature feature = latticeFeature(started->id, {target->faceName}, numbers->style, numbers->pitch, numbers->diameter,
                                     armed->margin, numbers->depth);
    const std::string label = feature.displayName();
    addFeature(std::move(feature));
    messages.errorMessage.set(std::nullopt);
    rebuild();
    if (messages.errorMessage->has_value()) return true;

    std::string note = label;
    if (numbers->thickness) {
        if (numbers->style == LatticeStyle::lattice)
            note += cformat(" — opens through the %.3g wall", *numbers->thickness);
        else if (armed->style == LatticeStyle::lattice && numbers->style == LatticeStyle::dimples)
            note += cformat(" — the %.3g wall is too thick to open through, so dimples", *numbers->thickness);
    }
    note += " · click the row to change it";
    messages.noteMessage.set(std::move(note));
    return true;
}

std::optional<int> Document::addLattice(const std::vector<std::string>& faceNames, LatticeStyle style, double pitch,
                                        double diameter, double margin, double depth) {
    if (faceNames.empty()) {
        messages.errorMessage.set("Select the face to lattice");
        return std::nullopt;
    }
    if (!(pitch > 0 && diameter > 0 && diameter < pitch)) {
        messages.errorMessage.set("A lattice needs a ball smaller than its pitch");
        return std::nullopt;
    }
    auto started = startFeatureStep(Feature::Kind::lattice);
    if (!started) return std::nullopt;
    const int id = started->id;
    addFeature(latticeFeature(id, faceNames, style, pitch, diameter, margin, depth));
    rebuild();
    return id;
}

void Document::previewLattice(const std::vector<std::string>& faceNames, LatticeStyle style,
                              std::optional<int> featureId, double pitch, double diameter, double margin,
                              double depth) {
    const MKShapeRef base = shapeBeforeFeature(featureId);
    std::vector<std::array<float, 3>> ghost;
    if (base && !faceNames.empty() && pitch > 0 && diameter > 0 && pitch > diameter) {
        for (const std::string& face : faceNames) {
            auto layout = latticeLayout(base, face, style, pitch, diameter, margin, depth);
            if (!layout) continue;
            auto cells = latticeCutPolygons(style, layout->centres, diameter, layout->uAxis, layout->vAxis);
            ghost.insert(ghost.end(), cells.begin(), cells.end());
        }
    }
    tools.holeGhost.set(std::move(ghost));
}

MKShapeRef Document::shapeBeforeFeature(std::optional<int> featureId) {
    if (featureId)
        if (MKShapeRef before = shapeBeforeStep("F" + std::to_string(*featureId))) return before;
    return shape();
}

}  // namespace morvo
