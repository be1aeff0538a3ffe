#pragma once
// What the direct-editing tests share: a feature found by its id and a
// document whose rebuilds are only counted.
#include <memory>
#include <stdexcept>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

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
        DocumentServices services;
        services.window.rebuild = [this](Document&) { ++rebuilds; };
        doc = Document::make(nullptr, std::move(services));
    }
};

}  // namespace morvo::test
