#pragma once
// Small documents the direct-editing tests build on.
#include <memory>
#include <stdexcept>

#include "model/document/Document.h"
#include "model/document/tests/DocumentTestSupport.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo::test {

inline const Feature& featureOf(const Document& doc, int id) {
    for (const Feature& f : doc.part().features.get())
        if (f.id == id) return f;
    throw std::runtime_error("no feature");
}

// A document whose rebuilds are only counted: the writes themselves are
// what these tests look at.
struct CountingDocument {
    int rebuilds = 0;
    std::shared_ptr<Document> doc;
    CountingDocument() {
        Document::Hooks hooks;
        hooks.rebuild = [this](Document&) { ++rebuilds; };
        doc = Document::make(nullptr, std::move(hooks));
    }
};

// A 20 × 20 block of the given height built through the document: sketch 1,
// extrude 2.
inline std::shared_ptr<Document> blockDocument(double height) {
    auto doc = syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({0, 0}, {20, 20});
    doc->addExtrude(height, MKBooleanOp::none);
    doc->exitSketch();
    return doc;
}

}  // namespace morvo::test
