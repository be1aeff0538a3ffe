#pragma once
// Builders the tests share: history rows, blocks made through the document's
// own verbs, and the records of a document file. Each builder sets what its
// parameters name and leaves every other field at its default, so a test
// shows only the details it depends on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/document/Document.h"
#include "model/part/Feature.h"
#include "model/persistence/DocumentFile.h"
#include "model/sketch/Sketch.h"

namespace morvo::test {

// A feature whose rarer fields are set by chained calls; it is a Feature
// wherever one is wanted.
struct FeatureRow : Feature {
    FeatureRow& withExpression(std::string expression) {
        valueExpression = std::move(expression);
        return *this;
    }
    FeatureRow& suppress(bool yes = true) {
        suppressed = yes;
        return *this;
    }
};

// A history row of the given kind; the sketch, value and boolean default to
// none, zero and none.
inline FeatureRow makeFeature(int id, Feature::Kind kind, std::optional<int> sketchId = std::nullopt, double value = 0,
                              MKBooleanOp op = MKBooleanOp::none) {
    FeatureRow row;
    row.id = id;
    row.kind = kind;
    row.sketchId = sketchId;
    row.value = value;
    row.op = op;
    return row;
}

// A hole row sized from the fastener library by name.
inline FeatureRow holeFeature(int id, std::string size, HoleStyle style = HoleStyle::clearance) {
    FeatureRow row = makeFeature(id, Feature::Kind::hole);
    row.holeSize = std::move(size);
    row.holeStyle = style;
    return row;
}

// A document whose rebuilds finish before the verb returns, as scripts and
// proofs use it.
inline std::shared_ptr<Document> syncDocument() {
    auto doc = Document::make(nullptr);
    doc->rebuildState.rebuildsSynchronously.set(true);
    return doc;
}

// Two opposite corners of a rectangle on a sketch.
struct Corners {
    double x0 = 0, y0 = 0, x1 = 10, y1 = 10;
};

// A new sketch on the XY plane at z = base, made through the document so it
// is the sketch being edited, holding the rectangles.
inline std::shared_ptr<Sketch> rectangleSketch(Document& doc, const std::vector<Corners>& rectangles = {Corners{}},
                                               double base = 0) {
    auto sketch = doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, base));
    for (const Corners& r : rectangles) sketch->addRectangle({r.x0, r.y0}, {r.x1, r.y1});
    return sketch;
}

// The rectangles extruded by height and sketching left: a sketch row and an
// extrude row. A refused extrude fails the test.
inline void addBlock(Document& doc, double height, const std::vector<Corners>& rectangles = {Corners{}},
                     double base = 0) {
    rectangleSketch(doc, rectangles, base);
    EXPECT_TRUE(doc.addExtrude(height, MKBooleanOp::none)) << doc.messages.errorMessage->value_or("");
    doc.exitSketch();
}

// A document that rebuilds at once holding such a block (sketch 1,
// extrude 2) and its solid.
inline std::shared_ptr<Document> blockDocument(double height, const std::vector<Corners>& rectangles = {Corners{}},
                                               double base = 0) {
    auto doc = syncDocument();
    addBlock(*doc, height, rectangles, base);
    EXPECT_TRUE(doc->shape());
    return doc;
}

// One feature record of a document file.
inline DocumentFile::FeatureFile featureRecord(int id, std::string kind, double value = 0,
                                               std::optional<int> sketchId = std::nullopt) {
    DocumentFile::FeatureFile record;
    record.id = id;
    record.kind = std::move(kind);
    record.value = value;
    record.sketchId = sketchId;
    return record;
}

// A document file holding only these feature records.
inline DocumentFile fileWith(std::vector<DocumentFile::FeatureFile> features) {
    DocumentFile file;
    file.features = std::move(features);
    return file;
}

}  // namespace morvo::test
