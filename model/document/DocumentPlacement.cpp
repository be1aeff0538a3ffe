// The placement tools in hand: arming and putting down, the hole ghost that
// follows the pointer over a flat face or the sketch cursor, the grid snap of
// placement points, the click that places a hole, and the hole verbs. The
// text and lattice branches live in DocumentText.cpp and DocumentLattice.cpp.
#include <algorithm>
#include <cmath>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/PlacementGeometry.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/defaults/UserDefaults.h"

namespace morvo {

using namespace placement;

namespace {

constexpr int kGhostCircleSegments = 48;

// The hole menu's choice, read by every hole made from a sketch.
constexpr const char* kTeardropNewHolesKey = "teardropNewHoles";

// Up to three rings around the centre: the hole, the counterbore and the
// countersink, each only when it has a size.
std::vector<std::array<float, 3>> holeRings(const FastenerSize& size, HoleStyle style, MKVec3 centre, MKVec3 u,
                                            MKVec3 v) {
    const HoleGeometry geometry = size.holeGeometry(style);
    std::vector<std::array<float, 3>> lines;
    for (double diameter : {geometry.diameter, geometry.cboreDiameter, geometry.cskDiameter})
        appendHoleRing(kGhostCircleSegments, lines, diameter, centre, u, v);
    return lines;
}

}  // namespace

namespace placement {

std::optional<double> ghostAngle(const std::vector<GhostDimension>& dimensions) {
    if (dimensions.size() != 2) return std::nullopt;
    const double c = std::min(1.0, std::abs(dot(dimensions[0].along, dimensions[1].along)));
    const double degrees = std::acos(c) * 180 / M_PI;
    if (std::abs(degrees - 90) > 0.5) return degrees;
    return std::nullopt;
}

std::optional<SketchPlane> faceSketchPlane(const MKShapeRef& shape, const std::string& faceName) {
    if (!shape) return std::nullopt;
    auto face = shape->planeForFaceNamed(faceName);
    if (!face) return std::nullopt;
    const MKPlane& frame = face->plane();
    SketchPlane plane = SketchPlane::datum(SketchPlane::Base::xy, 0);
    plane.faceOrigin = MKVec3{frame.originX, frame.originY, frame.originZ};
    plane.faceNormal = unitVector({frame.normalX, frame.normalY, frame.normalZ});
    plane.faceUAxis = unitVector({frame.uX, frame.uY, frame.uZ});
    return plane;
}

}  // namespace placement

void Document::armHole(const std::string& size, HoleStyle style) {
    if (!fastenerSize(size)) return;
    tools.armedHole.set(ArmedHole{size, style});
    tools.holeGhost.set({});
    tools.holeGhostTarget.set(std::nullopt);
    tools.holeGhostDimensions.set({});
    tools.holeGhostAngle.set(std::nullopt);
}

void Document::disarmText() {
    if (!tools.armedText->has_value()) return;
    tools.armedText.set(std::nullopt);
    tools.holeGhost.set({});
    tools.holeGhostTarget.set(std::nullopt);
}

void Document::disarmLattice() {
    if (!tools.armedLattice->has_value()) return;
    tools.armedLattice.set(std::nullopt);
    tools.holeGhost.set({});
    tools.holeGhostTarget.set(std::nullopt);
}

bool Document::hasArmedPlacement() const {
    return tools.armedHole->has_value() || tools.armedText->has_value() || tools.armedLattice->has_value();
}

void Document::updateArmedGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point) {
    if (tools.armedText->has_value()) {
        updateTextGhost(faceName, point);
    } else if (!tools.armedLattice->has_value()) {
        updateHoleGhost(faceName, point);
    } else {
        updateLatticeGhost(faceName, point);
    }
}

bool Document::placeArmed() {
    if (tools.armedText->has_value()) return placeArmedText();
    if (tools.armedLattice->has_value()) return placeArmedLattice();
    return placeArmedHole();
}

MKVec3 Document::snapPlacementPoint(const SketchPlane& plane, MKVec3 point) const {
    const auto& step = view.lastGridStep.get();
    if (!step || !(*step > 1e-9) || controller_->snapOverride.get()) return point;
    const double s = *step;
    const MKVec3 r{std::round(point.x / s) * s, std::round(point.y / s) * s, std::round(point.z / s) * s};
    const MKVec3 n = plane.normal();
    const double off = dot(r - plane.origin(), n);
    return r - n * off;
}

void Document::updateHoleGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point) {
    auto clear = [this] {
        tools.holeGhost.set({});
        tools.holeGhostTarget.set(std::nullopt);
        tools.holeGhostDimensions.set({});
        tools.holeGhostAngle.set(std::nullopt);
    };
    const auto& armed = tools.armedHole.get();
    if (!armed || !faceName || !point) return clear();
    auto plane = faceSketchPlane(shape(), *faceName);
    auto size = fastenerSize(armed->size);
    if (!plane || !size) return clear();
    const MKVec3 p = snapPlacementPoint(*plane, *point);
    tools.holeGhost.set(holeRings(*size, armed->style, p, plane->uAxis(), plane->vAxis()));
    tools.holeGhostTarget.set(HoleGhostTarget{*faceName, p});
    auto dimensions = ghostDimensions(plane->kernelPlane(), p);
    tools.holeGhostAngle.set(ghostAngle(dimensions));
    tools.holeGhostDimensions.set(std::move(dimensions));
}

bool Document::placeArmedHole() {
    const auto armed = tools.armedHole.get();
    if (!armed) return false;
    const auto target = tools.holeGhostTarget.get();
    if (!target) return false;
    disarmHole();
    // The click is a new action: only its own refusal keeps the tool down.
    messages.errorMessage.set(std::nullopt);
    placeHolesOnFace(target->faceName, armed->size, armed->style, target->point);
    if (!messages.errorMessage->has_value()) armHole(armed->size, armed->style);
    return true;
}

void Document::updateSketchHoleGhost(const std::optional<Point2D>& point) {
    const auto& armed = tools.armedHole.get();
    const auto& sketch = controller_->sketch.get();
    std::optional<FastenerSize> size = armed ? fastenerSize(armed->size) : std::nullopt;
    if (!armed || mode() != Mode::sketching || !point || !sketch || !size) {
        tools.holeGhost.set({});
        tools.holeGhostTarget.set(std::nullopt);
        tools.holeGhostDimensions.set({});
        tools.holeGhostAngle.set(std::nullopt);
        return;
    }
    const SketchPlane plane = sketch->plane.get();
    // The sketch controller has snapped the cursor already.
    const MKVec3 world = plane.worldPoint(point->x, point->y);
    tools.holeGhost.set(holeRings(*size, armed->style, world, plane.uAxis(), plane.vAxis()));
    tools.holeGhostTarget.set(std::nullopt);
    auto dimensions = ghostDimensions(plane.kernelPlane(), world);
    tools.holeGhostAngle.set(ghostAngle(dimensions));
    tools.holeGhostDimensions.set(std::move(dimensions));
}

bool Document::placeSketchHole(Point2D point) {
    const auto armed = tools.armedHole.get();
    if (!armed || mode() != Mode::sketching) return false;
    const auto sketch = controller_->sketch.get();
    if (!sketch) return false;
    const auto& features = part_->features.get();
    // An existing hole of this size and style drills every free point of the
    // sketch, the new one included.
    const bool drilled = std::any_of(features.begin(), features.end(), [&](const Feature& f) {
        return f.kind == Feature::Kind::hole && f.sketchId == static_cast<int>(sketch->id) &&
               f.holeSize == armed->size && f.holeStyle == armed->style;
    });
    pushUndoStep();
    Feature hole;
    try {
        if (!drilled) hole.id = static_cast<int>(part_->takeFeatureId());
        sketch->addPoint(point.x, point.y);
    } catch (const SketchError& error) {
        dropLastUndoStep();
        messages.errorMessage.set(error.what());
        return true;
    }
    adoptFastenerSize(armed->size);
    if (!drilled) {
        hole.kind = Feature::Kind::hole;
        hole.sketchId = static_cast<int>(sketch->id);
        hole.op = MKBooleanOp::cut;
        hole.value = 0;
        hole.holeSize = armed->size;
        hole.holeStyle = armed->style;
        hole.holeTeardrop = false;
        addFeature(std::move(hole));
    }
    rebuild();
    return true;
}

void Document::holesFromPendingSketch(const std::string& size, HoleStyle style) {
    auto sketch = pendingSketch();
    if (!sketch) {
        messages.errorMessage.set("No sketch to place holes from");
        return;
    }
    addHoles(sketch, size, style);
}

void Document::holesFromActiveSketch(const std::string& size, HoleStyle style) {
    auto sketch = controller_->sketch.get();
    if (!sketch || sketch->standalonePoints().empty()) {
        messages.errorMessage.set("Place points where the holes should go — press P");
        return;
    }
    exitSketch();
    addHoles(sketch, size, style);
}

void Document::addHoles(const std::shared_ptr<Sketch>& sketch, const std::string& size, HoleStyle style) {
    if (!sketch || sketch->standalonePoints().empty()) {
        messages.errorMessage.set("Place points in the sketch where the holes should go");
        return;
    }
    const std::optional<FastenerSize> known = fastenerSize(size);
    std::optional<InsertDimensions> insert = known ? known->insertDimensions() : std::nullopt;
    if (style == HoleStyle::heatSet && known && !insert) {
        messages.errorMessage.set(size +
                                  " has no heat-set insert size on record — add one under Custom Fastener Sizes, "
                                  "or pick a metric size");
        return;
    }
    auto hole = startSketchFeature(Feature::Kind::hole, *sketch);
    if (!hole) return;
    adoptFastenerSize(size);
    hole->op = MKBooleanOp::cut;
    hole->holeSize = size;
    hole->holeStyle = style;
    hole->holeTeardrop = standardUserDefaults().get<bool>(kTeardropNewHolesKey, false);
    // The insert sits in a blind hole a millimetre deeper than itself.
    hole->value = style == HoleStyle::heatSet && insert ? insert->length + 1 : 0;
    addFeature(std::move(*hole));
    rebuild();
}

void Document::placeHolesOnFace(const std::string& faceName, const std::string& size, HoleStyle style, MKVec3 point) {
    auto plane = faceSketchPlane(shape(), faceName);
    if (!plane) {
        messages.errorMessage.set("Holes need a flat face");
        return;
    }
    pushUndoStep();
    std::shared_ptr<Sketch> sketch;
    int rowId = 0, holeId = 0;
    try {
        sketch = Sketch::onFace(part_->takeSketchId(), faceName);
        rowId = static_cast<int>(part_->takeFeatureId());
        holeId = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& error) {
        dropLastUndoStep();
        messages.errorMessage.set(error.what());
        return;
    }
    if (sketch->plane.get() != *plane) sketch->plane.set(*plane);
    const MKVec3 d = point - plane->origin();
    sketch->addPoint(dot(plane->uAxis(), d), dot(plane->vAxis(), d));
    sketch->solve();
    part_->sketches.edit([&](auto& sketches) { sketches.push_back(sketch); });

    Feature row;
    row.id = rowId;
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch->id);
    addFeature(std::move(row));

    adoptFastenerSize(size);
    Feature hole;
    hole.id = holeId;
    hole.kind = Feature::Kind::hole;
    hole.sketchId = static_cast<int>(sketch->id);
    hole.op = MKBooleanOp::cut;
    hole.holeSize = size;
    hole.holeStyle = style;
    hole.holeTeardrop = false;
    addFeature(std::move(hole));
    rebuild();
}

}  // namespace morvo
