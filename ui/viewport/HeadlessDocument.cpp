#include "ui/viewport/HeadlessDocument.h"

#include "ui/viewport/DocumentOverlay.h"
#include "ui/viewport/DocumentRendererAdapter.h"

#include <cstdio>
#include <cstdlib>

namespace morvo {

std::shared_ptr<Document> makeViewportDocument(std::shared_ptr<ViewportRenderer> renderer,
                                               DocumentServices services) {
    installViewportOverlay(services);
    return Document::make(std::make_shared<DocumentRendererAdapter>(std::move(renderer)), std::move(services));
}

std::optional<HeadlessDocument> tryMakeHeadlessDocument(const HeadlessRendererMaker& makeRenderer,
                                                        DocumentServices services) {
    auto renderer = makeRenderer ? makeRenderer() : nullptr;
    if (!renderer) return std::nullopt;
    auto document = makeViewportDocument(renderer, std::move(services));
    // Set through the property so observers hear a real change only.
    document->rebuildState.rebuildsSynchronously.set(true);
    return HeadlessDocument{std::move(document), std::move(renderer)};
}

HeadlessDocument makeHeadlessDocument(const HeadlessRendererMaker& makeRenderer, DocumentServices services) {
    if (auto made = tryMakeHeadlessDocument(makeRenderer, std::move(services))) return std::move(*made);
    std::printf("%s\n", kHeadlessFailedLine);
    std::fflush(stdout);
    std::_Exit(1);
}

}  // namespace morvo
