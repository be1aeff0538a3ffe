#include "ui/viewport/DocumentOverlay.h"

#include "model/document/ModelOverlay.h"
#include "model/sketch/Sketch.h"
#include "ui/sketch/SketchOverlayBuilder.h"
#include "ui/viewport/DocumentRendererAdapter.h"

namespace morvo {

namespace {

SketchOverlay::Layer layer(const OverlayLines& lines) {
    SketchOverlay::Layer points;
    points.reserve(lines.size());
    for (const auto& p : lines) points.push_back({p[0], p[1], p[2]});
    return points;
}

Float3 single(const MKVec3& v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

SketchOverlay modelLayers(const Document& document) {
    const ModelOverlay model = modelOverlay(document);
    SketchOverlay overlay;
    overlay.guides = layer(model.guides);
    overlay.threads = layer(model.threads);
    overlay.toolCuts = layer(model.toolCuts);
    overlay.toolRapids = layer(model.toolRapids);
    overlay.toolLeads = layer(model.toolLeads);
    overlay.toolPlunges = layer(model.toolPlunges);
    overlay.toolDim = layer(model.toolDim);
    overlay.toolMarker = layer(model.toolMarker);
    overlay.hovered = layer(model.hovered);
    return overlay;
}

}  // namespace

Float4 sketchCurveColour(const Sketch& sketch) {
    constexpr Float4 red{1.0f, 0.42f, 0.40f, 1}, blue{0.42f, 0.66f, 0.98f, 1}, white{0.93f, 0.94f, 0.96f, 1};
    if (!sketch.solveSucceeded.get()) return red;
    if (sketch.degreesOfFreedom.get() != 0) return blue;
    return sketch.isAllConstruction() ? blue : white;
}

void updateViewportOverlay(Document& document, ViewportRenderer& renderer) {
    const Document::Mode mode = document.mode();
    const bool holeArmed = document.tools.armedHole->has_value();
    if (holeArmed && mode == Document::Mode::modeling) {
        SketchOverlay overlay;
        overlay.holeGhost = layer(document.tools.holeGhost.get());
        renderer.setOverlay(std::move(overlay));
        return;
    }
    if (mode != Document::Mode::sketching && document.shape()) {
        renderer.setOverlay(modelLayers(document));
        return;
    }

    const SketchController& controller = document.controller();
    if (const auto& sketch = controller.sketch.get()) renderer.sketchCurveColor = sketchCurveColour(*sketch);
    SketchOverlay overlay = makeOverlay(controller);
    if (mode == Document::Mode::sketching) {
        if (const auto& sketch = controller.sketch.get()) {
            const SketchPlane& plane = sketch->plane.get();
            renderer.sketchGridPlane = ViewportRenderer::GridPlane{single(plane.origin()), single(plane.uAxis()),
                                                                   single(plane.vAxis())};
            if (renderer.redraw) renderer.redraw();
        }
    } else if (renderer.sketchGridPlane) {
        renderer.sketchGridPlane.reset();
        if (renderer.redraw) renderer.redraw();
    }
    if (holeArmed && mode == Document::Mode::sketching) overlay.holeGhost = layer(document.tools.holeGhost.get());
    renderer.setOverlay(std::move(overlay));
}

void installViewportOverlay(DocumentServices& services) {
    if (services.window.updateOverlay) return;
    services.window.updateOverlay = [](Document& document) {
        auto adapter = std::dynamic_pointer_cast<DocumentRendererAdapter>(document.rendererPointer());
        if (adapter) updateViewportOverlay(document, *adapter->viewport());
    };
}

}  // namespace morvo
