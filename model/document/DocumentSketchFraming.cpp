// Framing the sketch being edited: the camera moves, its angles stay.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/document/Document.h"
#include "model/document/DocumentRenderer.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

// The diagonal of the drawn mesh's box; none without a mesh or positions.
std::optional<double> meshDiagonal(const MKTessellationRef& mesh) {
    if (!mesh || mesh->positions.size() < 12) return std::nullopt;
    double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::max()};
    double high[3] = {-low[0], -low[1], -low[2]};
    const std::size_t count = mesh->positions.size() / 12;
    for (std::size_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, mesh->positions.data() + i * 12, sizeof p);
        for (int k = 0; k < 3; ++k) {
            if (std::isnan(p[k])) continue;
            low[k] = std::min(low[k], double(p[k]));
            high[k] = std::max(high[k], double(p[k]));
        }
    }
    if (low[0] > high[0] || low[1] > high[1] || low[2] > high[2]) return std::nullopt;
    return std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
}

}  // namespace

void Document::frameSketch() {
    const std::shared_ptr<Sketch> sketch = controller().sketch.get();
    if (!sketch) return;
    const SketchPlane plane = sketch->plane.get();
    OrbitView view = renderer_->camera();
    if (const auto bounds = sketch->bounds()) {
        const auto& [low, high] = *bounds;
        view.target = plane.worldPoint((low.x + high.x) / 2, (low.y + high.y) / 2);
        view.distance = std::max(1.8 * std::hypot(high.x - low.x, high.y - low.y), 20.0);
    } else {
        view.target = plane.origin();
        view.distance = 140;
        // On a face of a shown model, back off far enough to see the model.
        if (plane.faceNormal)
            if (const auto diagonal = meshDiagonal(renderer_->mesh())) view.distance = std::max(1.6 * *diagonal, 60.0);
    }
    renderer_->setCamera(view);
}

}  // namespace morvo
