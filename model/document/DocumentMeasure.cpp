// Measuring the selection: the one-line reading of the picks, the bare
// distance between two picks, and measurements pinned over the viewport.
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

struct Pick {
    bool isFace = false;
    std::string name;
};

// The selected faces, then the selected edges.
std::vector<Pick> picksOf(const Document& document) {
    std::vector<Pick> picks;
    for (const std::string& name : document.selection.selectedFaceNames.get()) picks.push_back({true, name});
    for (const std::string& name : document.selection.selectedEdgeNames.get()) picks.push_back({false, name});
    return picks;
}

// The kernel's minimum distance between the two picks in pick order; none
// when it cannot measure them.
std::optional<double> distanceOf(const MKShapeRef& shape, const Pick& a, const Pick& b) {
    auto ids = [&](const Pick& pick) -> std::pair<std::int64_t, std::int64_t> {
        if (pick.isFace) return {shape->faceIdForName(pick.name), 0};
        return {0, shape->edgeIdForName(pick.name)};
    };
    const auto [faceA, edgeA] = ids(a);
    const auto [faceB, edgeB] = ids(b);
    const double d = MKKernel::minimumDistanceIn(shape, faceA, edgeA, faceB, edgeB);
    if (d < 0) return std::nullopt;
    return d;
}

}  // namespace

std::optional<double> Document::selectionDistance() const {
    const MKShapeRef& solid = shape();
    const auto picks = picksOf(*this);
    if (!solid || picks.size() != 2) return std::nullopt;
    return distanceOf(solid, picks[0], picks[1]);
}

std::optional<double> Document::measuredDistance() {
    if (services_->part.selectionDistance) return services_->part.selectionDistance(*this);
    return selectionDistance();
}

std::optional<MKVec3> Document::pointOfNamedGeometry(const std::string& name) const {
    const MKShapeRef& solid = shape();
    if (!solid) return std::nullopt;
    MKVec3 point;
    if (const auto face = solid->faceIdForName(name); face > 0) {
        if (solid->centerOfFaceId(face, &point.x, &point.y, &point.z)) return point;
    }
    if (const auto edge = solid->edgeIdForName(name); edge >= 1) {
        if (solid->centerOfEdgeId(edge, &point.x, &point.y, &point.z)) return point;
    }
    return std::nullopt;
}

std::optional<MKVec3> Document::pickCentre(std::size_t pick) {
    if (services_->part.pickCentre) return services_->part.pickCentre(*this, pick);
    const auto picks = picksOf(*this);
    if (pick >= picks.size()) return std::nullopt;
    return pointOfNamedGeometry(picks[pick].name);
}

std::optional<MKVec3> Document::faceNormal(std::int64_t faceId) const {
    const MKShapeRef& solid = shape();
    MKVec3 normal;
    if (!solid || faceId < 1 || !solid->normalOfFaceId(faceId, &normal.x, &normal.y, &normal.z)) return std::nullopt;
    return normal;
}

std::optional<std::string> Document::measurementText() const {
    const MKShapeRef& solid = shape();
    if (!solid) return std::nullopt;
    const LengthTextUnit unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    const auto picks = picksOf(*this);

    if (picks.size() == 2) {
        if (const auto d = distanceOf(solid, picks[0], picks[1])) {
            const char* what = picks[0].isFace && picks[1].isFace     ? "faces"
                               : !picks[0].isFace && !picks[1].isFace ? "edges"
                                                                      : "face\u2013edge";
            std::string text = cformat("Between %s \u00B7 %.3g mm", what, *d);
            const auto p1 = pointOfNamedGeometry(picks[0].name);
            const auto p2 = pointOfNamedGeometry(picks[1].name);
            if (p1 && p2) text += cformat("  (\u0394 %.3g, %.3g, %.3g)", p2->x - p1->x, p2->y - p1->y, p2->z - p1->z);
            if (picks[0].isFace && picks[1].isFace) {
                const auto id1 = solid->faceIdForName(picks[0].name);
                const auto id2 = solid->faceIdForName(picks[1].name);
                const auto n1 = id1 > 0 ? faceNormal(id1) : std::nullopt;
                const auto n2 = id2 > 0 ? faceNormal(id2) : std::nullopt;
                if (n1 && n2) {
                    const double k = std::min(std::abs(n1->x * n2->x + n1->y * n2->y + n1->z * n2->z), 1.0);
                    const double angle = std::acos(k) * 180 / std::numbers::pi;
                    if (angle > 0.05) text += cformat("  \u2220 %.3g\u00B0", angle);
                }
            }
            return text;
        }
    }

    const auto& edges = selection.selectedEdgeNames.get();
    const auto& faces = selection.selectedFaceNames.get();
    if (edges.size() == 1) {
        const auto id = solid->edgeIdForName(edges[0]);
        if (id < 1) return std::nullopt;
        const double length = solid->lengthOfEdgeId(id);
        const double diameter = solid->circleDiameterOfEdgeId(id);
        if (diameter > 1e-9)
            return "Edge \u00B7 \u2300" + lengthTextWithMark(unit, diameter) +
                   (solid->edgeIsClosed(id) ? " (circumference " : " arc (length ") + lengthText(unit, length) + ")";
        return "Edge \u00B7 length " + lengthTextWithMark(unit, length);
    }
    if (faces.size() == 1) {
        const auto id = solid->faceIdForName(faces[0]);
        if (id < 1) return std::nullopt;
        return "Face \u00B7 area " + areaText(unit, solid->areaOfFaceId(id));
    }
    if (faces.size() >= 2) {
        double total = 0;
        for (const std::string& name : faces)
            if (const auto id = solid->faceIdForName(name); id > 0) total += solid->areaOfFaceId(id);
        return std::to_string(faces.size()) + " faces \u00B7 " + areaText(unit, total);
    }
    return std::nullopt;
}

bool Document::pinMeasurement() {
    const auto text = measurementText();
    if (!text) return false;
    const auto picks = picksOf(*this);
    if (picks.empty()) return false;
    const auto from = pointOfNamedGeometry(picks[0].name);
    if (!from) return false;
    std::optional<MKVec3> to;
    if (picks.size() > 1) to = pointOfNamedGeometry(picks[1].name);
    auto pinned = view.pinnedMeasurements.get();
    pinned.push_back({view.nextMeasurementId.get(), *text, *from, to.value_or(*from)});
    view.pinnedMeasurements.set(std::move(pinned));
    view.nextMeasurementId.set(view.nextMeasurementId.get() + 1);
    return true;
}

void Document::clearPinnedMeasurements() { view.pinnedMeasurements.set({}); }

}  // namespace morvo
