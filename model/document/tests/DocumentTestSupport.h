#pragma once
// A document whose rebuilds finish before the verb returns, as scripts and
// proofs use it, with a renderer that keeps what it is given.
#include <memory>

#include "model/document/Document.h"

namespace morvo::test {

inline std::shared_ptr<Document> syncDocument() {
    auto doc = Document::make(nullptr);
    doc->rebuildState.rebuildsSynchronously.set(true);
    return doc;
}

}  // namespace morvo::test
