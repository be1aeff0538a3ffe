// The values an extrusion's faces offer: a cap moves the depth, the start
// offset, the second side or the end offset, depending on how the extrusion
// ends; a side face moves the sketch line, circle or arc it was swept from,
// or the sketch dimension that places that line.
#include <cmath>
#include <string>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using Target = EditableParameter::Target;

MKVec3 scaled(MKVec3 v, double s) { return {v.x * s, v.y * s, v.z * s}; }
double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double lengthOf(MKVec3 v) { return std::sqrt(dot(v, v)); }
MKVec3 minus(MKVec3 a, MKVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Reads a run of numerals as a small integer; none for an empty or long run.
std::optional<int> numerals(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string_view> barPieces(std::string_view name) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('|', start);
        if (end == std::string_view::npos) end = name.size();
        if (end > start) pieces.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The loop and segment a side face was swept from.
std::optional<std::pair<int, int>> sideSegment(std::string_view faceName) {
    auto pieces = barPieces(faceName);
    if (pieces.size() < 3 || pieces[1] != "s") return std::nullopt;
    return parseSegmentName(pieces[2]);
}

EditableParameter made(const Feature& feature, std::string label, MKVec3 point) {
    EditableParameter p;
    p.featureId = feature.id;
    p.label = std::move(label);
    p.unit = "mm";
    p.kind = EditableParameter::Kind::linear;
    p.anchor = point;
    return p;
}

}  // namespace

bool faceNameHasRole(std::string_view faceName, std::string_view role) {
    const std::string tail = "|" + std::string(role);
    return faceName.ends_with(tail) || faceName.find(tail + "~") != std::string_view::npos;
}

std::optional<std::pair<int, int>> parseSegmentName(std::string_view segment) {
    if (!segment.starts_with('L')) return std::nullopt;
    std::size_t s = segment.find('S');
    if (s == std::string_view::npos) return std::nullopt;
    auto loop = numerals(segment.substr(1, s - 1));
    std::size_t end = s + 1;
    while (end < segment.size() && segment[end] >= '0' && segment[end] <= '9') ++end;
    auto index = numerals(segment.substr(s + 1, end - s - 1));
    if (!loop || !index) return std::nullopt;
    return std::make_pair(*loop, *index);
}

std::optional<MKVec3> Document::roleFaceCentre(int featureId, std::string_view role) const {
    const MKShapeRef& solid = shape();
    if (!solid || featureId <= 0) return std::nullopt;
    std::int64_t face = solid->faceIdForName("F" + std::to_string(featureId) + "|" + std::string(role));
    MKVec3 centre;
    if (face < 1 || !solid->centerOfFaceId(face, &centre.x, &centre.y, &centre.z)) return std::nullopt;
    return centre;
}

std::optional<MKVec3> Document::extrudeDirection(const Feature& feature) const {
    auto start = roleFaceCentre(feature.id, "start");
    auto end = roleFaceCentre(feature.id, "end");
    if (!start || !end) return std::nullopt;
    MKVec3 d = minus(*end, *start);
    double length = lengthOf(d);
    if (length <= 1e-9) return std::nullopt;
    return scaled(d, 1 / length);
}

std::optional<double> Document::upToFaceDistance(const Feature& feature, MKVec3 direction) const {
    auto sketch = sketchWithId(feature.sketchId);
    if (!shape() || !sketch) return std::nullopt;
    auto end = roleFaceCentre(feature.id, "end");
    if (!end) return std::nullopt;
    double distance = dot(minus(*end, sketch->plane.get().origin()), direction);
    if (distance > 1e-9) return distance;
    return std::nullopt;
}

std::optional<std::pair<std::shared_ptr<Sketch>, std::int64_t>> Document::sideFaceEntity(const std::string& faceName,
                                                                                           const Feature& feature) const {
    auto segment = sideSegment(faceName);
    if (!segment) return std::nullopt;
    auto sketch = sketchWithId(feature.sketchId);
    if (!sketch) return std::nullopt;
    const auto loops = sketch->profileLoopEntityIds();
    const auto [loop, index] = *segment;
    if (loop < 0 || static_cast<std::size_t>(loop) >= loops.size()) return std::nullopt;
    const auto& ids = loops[static_cast<std::size_t>(loop)];
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return std::nullopt;
    return std::make_pair(sketch, ids[static_cast<std::size_t>(index)]);
}

std::optional<EditableParameter> Document::extrudeCapParameter(const Feature& feature,
                                                               const std::optional<std::string>& faceName,
                                                               MKVec3 point) const {
    auto sketch = sketchWithId(feature.sketchId);
    const MKVec3 n = sketch ? sketch->plane.get().normal() : MKVec3{0, 0, 1};
    MKVec3 d = extrudeDirection(feature).value_or(feature.value < 0 ? scaled(n, -1) : n);
    const double s = dot(n, d) < 0 ? -1 : 1;
    const bool twoSided = feature.endCondition == Feature::EndCondition::symmetric ||
                          feature.endCondition == Feature::EndCondition::throughAllBoth;

    bool reversed = false;
    if (faceName && faceNameHasRole(*faceName, "start")) {
        if (!twoSided && feature.secondDepth && *feature.secondDepth > 0 && !feature.secondThroughAll) {
            EditableParameter p = made(feature, "Back", point);
            p.value = *feature.secondDepth;
            p.axis = scaled(d, -1);
            p.sense = s;
            p.minimum = 0.01;
            p.target.value = Target::FeatureSecondDepth{feature.id};
            return p;
        }
        if (!twoSided && !feature.startFaceName && !feature.secondThroughAll) {
            EditableParameter p = made(feature, "Base", point);
            p.value = feature.startOffset.value_or(0);
            p.axis = scaled(d, -1);
            p.sense = -s;
            p.target.value = Target::FeatureStart{feature.id};
            return p;
        }
        // The start face then moves the end value, pushed from the other side.
        reversed = true;
    }
    const MKVec3 axis = reversed ? scaled(d, -1) : d;
    switch (feature.endCondition) {
    case Feature::EndCondition::offsetFromSurface: {
        EditableParameter p = made(feature, "Offset", point);
        p.value = feature.endOffset.value_or(0);
        p.axis = axis;
        p.sense = s;
        p.target.value = Target::FeatureEndOffset{feature.id};
        return p;
    }
    case Feature::EndCondition::upToFace: {
        if (reversed) return std::nullopt;
        auto distance = upToFaceDistance(feature, d);
        if (!distance) return std::nullopt;
        EditableParameter p = made(feature, "Up to face", point);
        p.value = *distance;
        p.axis = d;
        p.sense = s;
        p.unlatchesOnDrag = true;
        p.spansAxis = true;
        return p;
    }
    case Feature::EndCondition::throughAll:
    case Feature::EndCondition::throughAllBoth:
    case Feature::EndCondition::upToNext:
        return std::nullopt;
    case Feature::EndCondition::blind:
    case Feature::EndCondition::symmetric: {
        EditableParameter p = made(feature, "Height", point);
        p.value = feature.value;
        p.axis = axis;
        p.sense = feature.endCondition == Feature::EndCondition::symmetric ? s * 2 : s;
        p.holdsSign = !feature.followsDragDirection && feature.op != MKBooleanOp::none;
        p.spansAxis = true;
        return p;
    }
    }
    return std::nullopt;
}

std::optional<EditableParameter> Document::sketchLineParameter(const std::string& faceName, const Feature& feature,
                                                               const std::optional<MKVec3>& normal,
                                                               MKVec3 point) const {
    auto entity = sideFaceEntity(faceName, feature);
    if (!entity) return std::nullopt;
    const auto& [sketch, lineId] = *entity;
    auto line = sketch->line(lineId);
    if (!line) return std::nullopt;
    auto a = sketch->point(line->start);
    auto b = sketch->point(line->end);
    if (!a || !b) return std::nullopt;
    const Point2D along{b->x - a->x, b->y - a->y};
    const SketchPlane plane = sketch->plane.get();
    const MKVec3 u = plane.uAxis(), v = plane.vAxis();

    Point2D k;
    if (!normal) {
        const auto profile = sketch->profileLoops();
        const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
        const int loop = sideSegment(faceName)->first;
        if (!loops || static_cast<std::size_t>(loop) >= loops->size()) return std::nullopt;
        const Polygon polygon = loopPolygon((*loops)[static_cast<std::size_t>(loop)]);
        if (polygon.empty()) return std::nullopt;
        Point2D c;
        for (const Point2D& q : polygon) {
            c.x += q.x / static_cast<double>(polygon.size());
            c.y += q.y / static_cast<double>(polygon.size());
        }
        // Away from the middle of the loop.
        k = {-along.y, along.x};
        const Point2D middle{(a->x + b->x) / 2 - c.x, (a->y + b->y) / 2 - c.y};
        if (k.x * middle.x + k.y * middle.y < 0) k = {along.y, -along.x};
    } else {
        k = {dot(*normal, u), dot(*normal, v)};
    }
    const double kLength = std::hypot(k.x, k.y);
    if (kLength <= 1e-6) return std::nullopt;
    k = {k.x / kLength, k.y / kLength};
    const MKVec3 mapped{k.x * u.x + k.y * v.x, k.x * u.y + k.y * v.y, k.x * u.z + k.y * v.z};
    const MKVec3 world = normal ? *normal : mapped;

    // Only a line that runs across the direction it is pushed in.
    const double alongLength = std::hypot(along.x, along.y);
    if (alongLength <= 0 || std::fabs((along.x * k.x + along.y * k.y) / alongLength) >= 0.2) return std::nullopt;

    for (const SketchConstraint& constraint : sketch->constraints.get()) {
        if (constraint.kind != MKConstraintKind::distance) continue;
        const bool firstOnLine = constraint.pointA == a->id || constraint.pointA == b->id;
        const bool secondOnLine = constraint.pointB == a->id || constraint.pointB == b->id;
        if (firstOnLine == secondOnLine) continue;
        auto onLine = sketch->point(firstOnLine ? constraint.pointA : constraint.pointB);
        auto other = sketch->point(firstOnLine ? constraint.pointB : constraint.pointA);
        if (!onLine || !other) continue;
        const Point2D e{onLine->x - other->x, onLine->y - other->y};
        const double eLength = std::hypot(e.x, e.y);
        if (eLength <= 1e-9) continue;
        const double across = k.x * e.x + k.y * e.y;
        if (std::fabs(across / eLength) <= 0.95) continue;
        EditableParameter p = made(feature, "Dimension", point);
        p.value = constraint.value;
        p.axis = world;
        p.sense = across > 0 ? 1 : -1;
        p.minimum = 0.01;
        p.target.value = Target::SketchConstraint{static_cast<int>(sketch->id), static_cast<int>(constraint.id)};
        p.nudge = EditableParameter::Nudge{static_cast<int>(lineId), {k.x, k.y}};
        return p;
    }
    EditableParameter p = made(feature, "Offset", point);
    p.axis = mapped;
    p.target.value = Target::SketchOffset{static_cast<int>(sketch->id), static_cast<int>(lineId), {k.x, k.y}};
    return p;
}

namespace {

// "Radius" of a round profile curve: the grip moves straight out from the
// curve's axis.
std::optional<EditableParameter> radiusParameter(const Feature& feature, const Sketch& sketch, Point2D centre,
                                                 double radius, Target target, MKVec3 point) {
    const SketchPlane plane = sketch.plane.get();
    const MKVec3 c = plane.worldPoint(centre.x, centre.y);
    MKVec3 n = plane.normal();
    const double nLength = lengthOf(n);
    if (nLength > 0) n = scaled(n, 1 / nLength);
    MKVec3 r = minus(point, c);
    r = minus(r, scaled(n, dot(r, n)));
    const double rLength = lengthOf(r);
    if (rLength <= 1e-9) return std::nullopt;
    EditableParameter p = made(feature, "Radius", point);
    p.value = radius;
    p.axis = scaled(r, 1 / rLength);
    p.minimum = 0.01;
    p.target = std::move(target);
    return p;
}

}  // namespace

std::optional<EditableParameter> Document::circleRadiusParameter(const std::string& faceName, const Feature& feature,
                                                                 MKVec3 point) const {
    auto entity = sideFaceEntity(faceName, feature);
    if (!entity) return std::nullopt;
    const auto& [sketch, id] = *entity;
    auto circle = sketch->circle(id);
    if (!circle) return std::nullopt;
    auto centre = sketch->point(circle->center);
    if (!centre) return std::nullopt;
    Target target;
    target.value = Target::SketchRadius{static_cast<int>(sketch->id), static_cast<int>(id)};
    return radiusParameter(feature, *sketch, centre->position(), circle->radius, std::move(target), point);
}

std::optional<EditableParameter> Document::arcRadiusParameter(const std::string& faceName, const Feature& feature,
                                                              MKVec3 point) const {
    auto entity = sideFaceEntity(faceName, feature);
    if (!entity) return std::nullopt;
    const auto& [sketch, id] = *entity;
    auto arc = sketch->arc(id);
    if (!arc) return std::nullopt;
    auto centre = sketch->point(arc->center);
    auto start = sketch->point(arc->start);
    if (!centre || !start) return std::nullopt;
    Target target;
    target.value = Target::SketchArcRadius{static_cast<int>(sketch->id), static_cast<int>(id)};
    const double radius = std::hypot(start->x - centre->x, start->y - centre->y);
    return radiusParameter(feature, *sketch, centre->position(), radius, std::move(target), point);
}

}  // namespace morvo
