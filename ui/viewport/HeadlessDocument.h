#pragma once

// The document proofs and scripts start from: a new, empty part document on an
// offscreen viewport renderer, with no window, whose rebuilds finish before
// the verb that started them returns. It is made by Document::make with the
// services it is given, as the window's document is.

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "ui/viewport/ViewportRenderer.h"

#include <functional>
#include <memory>
#include <optional>

namespace morvo {

struct HeadlessDocument {
    std::shared_ptr<Document> document;
    std::shared_ptr<ViewportRenderer> renderer;
};

// The one maker of a document on a viewport renderer, for windows and
// headless runs alike, so the services given reach both the same way. Its
// rebuilds run on the replay queue unless the caller asks otherwise.
std::shared_ptr<Document> makeViewportDocument(std::shared_ptr<ViewportRenderer> renderer,
                                               DocumentServices services = {});

using HeadlessRendererMaker = std::function<std::shared_ptr<ViewportRenderer>()>;

// None when no renderer can be made. The default renderer opens the graphics
// device on the first picture or upload, so a run that draws nothing never
// loads the graphics stack.
std::optional<HeadlessDocument> tryMakeHeadlessDocument(
    const HeadlessRendererMaker& makeRenderer = makeLazyHeadlessRenderer, DocumentServices services = {});

// Without a renderer it prints kHeadlessFailedLine on standard output and ends
// the process with status 1.
HeadlessDocument makeHeadlessDocument(const HeadlessRendererMaker& makeRenderer = makeLazyHeadlessRenderer,
                                      DocumentServices services = {});

}  // namespace morvo
