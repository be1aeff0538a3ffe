#include "model/document/DocumentHolders.h"

#include <array>

#include "model/document/DocumentRenderer.h"

namespace morvo {

bool Guide::advance(const Document& document) {
    bool moved = false;
    while (index.get() + 1 < static_cast<int>(steps.size())) {
        const auto& done = steps[static_cast<size_t>(index.get())].done;
        if (!done || !done(document)) break;
        index.set(index.get() + 1);
        moved = true;
    }
    return moved;
}

void HeadlessRenderer::setMesh(MKTessellationRef mesh, bool) {
    mesh_ = std::move(mesh);
    faceTints.clear();
    tintRuns.reset();
}

void HeadlessRenderer::setSectionPlane(std::optional<std::array<float, 4>> plane) {
    if (plane == sectionPlane_) return;
    sectionPlane_ = plane;
    if (redraw) redraw();
}

OrbitView DocumentRenderer::camera() const { return camera_ ? *camera_ : OrbitView{}; }

void DocumentRenderer::setCamera(const OrbitView& view) {
    camera_ = std::make_shared<OrbitView>(view);
    if (redraw) redraw();
}

std::shared_ptr<DocumentRenderer> HeadlessRenderer::makeOffscreen() const {
    return std::make_shared<HeadlessRenderer>();
}

}  // namespace morvo
