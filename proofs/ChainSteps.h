#pragma once
// Steps the feature-chain proofs share: the check endings they print, the
// plates they start from, and the faces, edges and dimensions they look up.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part/HoleStyle.h"
#include "model/sketch/SketchController.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/ChainClosures.h"
#include "proofs/closures/DocumentClosures.h"

namespace morvo::chainsteps {

using namespace proofsteps;

inline double shapeVolume(const Document& document) { return volume(document, -1); }

// " — got " and the error sentence, or "no error".
inline std::string errorEnding(const Document& document) {
    const auto& error = document.messages.errorMessage.get();
    return " — got " + (error ? *error : std::string("no error"));
}
inline void checkNoError(const Document& document, const std::string& label) {
    check(!hasError(document), label + errorEnding(document));
}
inline void checkVolume(const Document& document, const std::string& label, double expected, double within) {
    checkNear(shapeVolume(document), expected, within, label);
}
// The label carries " — got <volume>" itself before the usual ending.
inline void checkVolumeTwice(const Document& document, const std::string& label, double expected, double within) {
    checkVolume(document, label + " — got " + shortestText(shapeVolume(document)), expected, within);
}

inline std::optional<std::string> note(const Document& document) { return document.messages.noteMessage.get(); }
inline std::string noteOr(const Document& document, const char* absent) {
    const auto text = note(document);
    return text ? *text : std::string(absent);
}
inline bool noteHas(const Document& document, std::string_view part) {
    const auto text = note(document);
    return text && text->find(part) != std::string::npos;
}
inline bool startsWith(const std::string& text, std::string_view lead) { return text.starts_with(lead); }
inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

inline std::shared_ptr<Sketch> editedSketch(Document& document) { return document.controller().sketch.get(); }

// Holes at the free points of the pending sketch, as the hole command places them.
inline void placeHoles(Document& document, const std::string& size) {
    if (auto pending = document.pendingSketch())
        document.addHoles(pending, size, HoleStyle::clearance);
    else
        document.messages.errorMessage.set(std::string("No sketch to place holes from"));
}

// A sketch on XY at that height holding the points.
inline void pointSketch(Document& document, double height, const std::vector<Point2D>& points) {
    auto sketch = document.addSketch(datum(SketchPlane::Base::xy, height));
    for (const Point2D& p : points) sketch->addPoint(p.x, p.y);
}

// A 100 × 60 rectangle at the origin extruded 20 mm as the body.
inline void plainPlate(Document& document) {
    rectangleSketch(document, {0, 0}, {100, 60});
    extrude(document, 20, MKBooleanOp::none);
}

// The same plate with its first corner fixed and its sides dimensioned 100
// and 60; the root sketch.
inline std::shared_ptr<Sketch> dimensionedPlate(Document& document) {
    auto sketch = rectangleSketch(document, {0, 0}, {100, 60});
    const auto& points = sketch->points.get();
    if (points.size() >= 4) {
        const std::int64_t first = points[points.size() - 4].id, second = points[points.size() - 3].id,
                           third = points[points.size() - 2].id;
        auto rule = [&](MKConstraintKind kind, double value, std::int64_t a, std::int64_t b) {
            SketchConstraint constraint;
            constraint.id = sketch->allocateId();
            constraint.kind = kind;
            constraint.value = value;
            constraint.pointA = a;
            constraint.pointB = b;
            sketch->constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(constraint); });
        };
        rule(MKConstraintKind::fixed, 0, first, -1);
        rule(MKConstraintKind::distance, 100, first, second);
        rule(MKConstraintKind::distance, 60, second, third);
    }
    sketch->solve();
    extrude(document, 20, MKBooleanOp::none);
    return sketch;
}

// The first named face whose plane lies flat at that height.
inline std::optional<std::string> flatFaceAt(const MKShapeRef& shape, double height) {
    for (const std::string& name : allFaceNames(shape)) {
        const auto plane = shape->planeForFaceNamed(name);
        if (!plane) continue;
        const MKPlane& p = plane->plane();
        if (std::fabs(p.originZ - height) < 1e-6 && std::fabs(std::fabs(p.normalZ) - 1) < 1e-6) return name;
    }
    return std::nullopt;
}

// The first point distance of that value in the sketch.
inline std::optional<std::int64_t> distanceDimension(const Sketch& sketch, double value) {
    for (const SketchConstraint& c : sketch.constraints.get())
        if (c.kind == MKConstraintKind::distance && std::fabs(c.value - value) <= 1e-9) return c.id;
    return std::nullopt;
}

// Opens the sketch, gives the dimension its new value, solves and rebuilds.
inline void setDimension(Document& document, const std::shared_ptr<Sketch>& sketch, std::int64_t id, double value) {
    document.beginSketchEditing(sketch, true);
    auto edited = editedSketch(document);
    edited->setConstraintValue(id, value);
    edited->solve();
    document.rebuild();
}

// The ids of the upright 20 mm corner edges of a 100 × 60 plate, in id order.
inline std::vector<std::int64_t> cornerEdgeIds(const MKShapeRef& shape) {
    std::vector<std::int64_t> ids;
    if (!shape) return ids;
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    for (std::int64_t id = 1; id <= shape->edgeCount(); ++id) {
        double x = 0, y = 0, z = 0;
        if (!near(shape->lengthOfEdgeId(id), 20) || !shape->centerOfEdgeId(id, &x, &y, &z)) continue;
        if (near(z, 10) && (near(x, 0) || near(x, 100)) && (near(y, 0) || near(y, 60))) ids.push_back(id);
    }
    return ids;
}
inline std::vector<std::string> cornerEdgeNames(const MKShapeRef& shape) {
    std::vector<std::string> names;
    for (std::int64_t id : cornerEdgeIds(shape))
        if (auto name = shape->nameForEdgeId(id)) names.push_back(*name);
    return names;
}

inline std::vector<Feature> featuresOfKind(const Document& document, Feature::Kind kind) {
    std::vector<Feature> found;
    for (const Feature& feature : document.part().features.get())
        if (feature.kind == kind) found.push_back(feature);
    return found;
}

inline std::string pointText(const Point2D& p) { return "(" + shortestText(p.x) + ", " + shortestText(p.y) + ")"; }

}  // namespace morvo::chainsteps
