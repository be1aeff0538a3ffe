#pragma once
// The small steps the modelling proofs share: a headless document with
// synchronous rebuilds, a rectangle sketch on a datum plane, volumes that
// read a missing shape as a number that fails its check, and the label of a
// measured check.
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"
#include "proofs/Headless.h"

namespace morvo::proofsteps {

inline std::shared_ptr<Document> syncDocument(const DocumentServices& services) {
    auto document = makeHeadlessDocument(makeHeadlessRenderer, services).document;
    if (!document->rebuildState.rebuildsSynchronously.get()) document->rebuildState.rebuildsSynchronously.set(true);
    return document;
}

// The document shape's bounding box; zeros, and not given, without a shape.
struct Box {
    std::array<double, 3> min{0, 0, 0}, max{0, 0, 0};
    bool given = false;
};
inline Box boxOf(const Document& document) {
    Box box;
    if (document.shape()) box.given = MKKernel::boundingBoxOf(document.shape(), box.min.data(), box.max.data());
    return box;
}

inline SketchPlane datum(SketchPlane::Base base, double offset = 0) { return SketchPlane::datum(base, offset); }

// A new sketch on the plane holding one rectangle.
inline std::shared_ptr<Sketch> rectangleSketch(Document& document, Point2D a, Point2D b,
                                               const SketchPlane& plane = datum(SketchPlane::Base::xy)) {
    auto sketch = document.addSketch(plane);
    sketch->addRectangle(a, b);
    return sketch;
}

// A plain extrude of the pending sketch with the options the proofs vary.
struct ExtrudeOptions {
    std::optional<double> thin;
    std::optional<std::string> directionEdge;
    std::optional<double> secondDepth;
    bool secondThroughAll = false;
};
inline ExtrudeOptions thinWall(double thickness) {
    ExtrudeOptions options;
    options.thin = thickness;
    return options;
}
inline ExtrudeOptions alongEdge(std::string name) {
    ExtrudeOptions options;
    options.directionEdge = std::move(name);
    return options;
}
inline ExtrudeOptions backDepth(double depth) {
    ExtrudeOptions options;
    options.secondDepth = depth;
    return options;
}
inline ExtrudeOptions backThroughAll() {
    ExtrudeOptions options;
    options.secondThroughAll = true;
    return options;
}
inline bool extrude(Document& document, double depth, MKBooleanOp op, const ExtrudeOptions& options = {},
                    Feature::EndCondition end = Feature::EndCondition::blind) {
    return document.addExtrude(depth, op, false, end, false, std::nullopt, options.thin, std::nullopt, std::nullopt,
                               std::nullopt, options.directionEdge, options.secondDepth, options.secondThroughAll);
}

// The volume of the document's shape, or `missing` without one.
inline double volume(const Document& document, double missing = 0) {
    return document.shape() ? MKKernel::volumeOf(document.shape()) : missing;
}

// " — got <got>, expected <expected>", numbers in their shortest form.
inline std::string gotExpected(double got, double expected) {
    return " — got " + shortestText(got) + ", expected " + shortestText(expected);
}

inline void checkNear(double got, double expected, double within, const std::string& label) {
    check(std::fabs(got - expected) <= within, label + gotExpected(got, expected));
}

// The error sentence, or "no error given".
inline std::string errorOrNone(const Document& document) {
    const auto& error = document.messages.errorMessage.get();
    return error ? *error : std::string("no error given");
}

inline bool hasError(const Document& document) { return document.messages.errorMessage.get().has_value(); }

// The last feature of the kind (searching from the end), or the first.
inline std::optional<Feature> lastOfKind(const Document& document, Feature::Kind kind) {
    const auto& features = document.part().features.get();
    for (auto it = features.rbegin(); it != features.rend(); ++it)
        if (it->kind == kind) return *it;
    return std::nullopt;
}
inline std::optional<Feature> firstOfKind(const Document& document, Feature::Kind kind) {
    for (const auto& feature : document.part().features.get())
        if (feature.kind == kind) return feature;
    return std::nullopt;
}

// Changes a feature in the part's list directly: no undo step, no rebuild.
inline void editFeatureInPlace(Document& document, int featureId, const std::function<void(Feature&)>& change) {
    document.part().features.edit([&](std::vector<Feature>& all) {
        for (Feature& feature : all)
            if (feature.id == featureId) change(feature);
    });
}

// The file in the private temporary folder, any old one removed first (a
// failure to remove is ignored).
inline std::filesystem::path freshTemporaryFile(const std::string& name) {
    const auto path = headlessTemporaryFolder() / name;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    return path;
}

}  // namespace morvo::proofsteps
