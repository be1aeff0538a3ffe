#include "ui/viewport/DocumentRendererAdapter.h"

#include "model/document/DocumentHolders.h"

#include <stdexcept>

namespace morvo {

namespace {

Float3 float3(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }
Float4 float4(const std::array<float, 4>& v) { return {v[0], v[1], v[2], v[3]}; }

ViewportRenderer::Style viewportStyle(DocumentRenderer::Style style) {
    switch (style) {
    case DocumentRenderer::Style::solid:
        return ViewportRenderer::Style::solid;
    case DocumentRenderer::Style::massing:
        return ViewportRenderer::Style::massing;
    case DocumentRenderer::Style::wireframe:
        return ViewportRenderer::Style::wireframe;
    }
    return ViewportRenderer::Style::solid;
}

std::vector<ViewportRenderer::FaceColor> faceColors(const std::vector<DocumentRenderer::FaceColour>& colours) {
    std::vector<ViewportRenderer::FaceColor> out;
    out.reserve(colours.size());
    for (const auto& colour : colours) out.push_back({colour.faceId, float4(colour.rgba)});
    return out;
}

}  // namespace

DocumentRendererAdapter::DocumentRendererAdapter(std::shared_ptr<ViewportRenderer> viewport)
    : viewport_(std::move(viewport)) {
    if (!viewport_) throw std::invalid_argument("DocumentRendererAdapter needs a viewport renderer");
    redraw = [this] {
        push();
        if (viewport_->redraw) viewport_->redraw();
    };
    viewport_->onGridStep = [this](float step) {
        if (onGridStep) onGridStep(step);
    };
}

DocumentRendererAdapter::~DocumentRendererAdapter() {
    // The viewport may outlive this adapter (the window keeps it).
    viewport_->onGridStep = nullptr;
}

void DocumentRendererAdapter::push() {
    ViewportRenderer& v = *viewport_;
    v.dimSolid = dimSolid;
    v.style = viewportStyle(style);
    v.flaggedFaces = faceColors(flaggedFaces);
    v.faceTints = faceColors(faceTints);
    if (tintRuns) {
        std::vector<ViewportRenderer::TintRun> runs;
        runs.reserve(tintRuns->size());
        for (const auto& run : *tintRuns) runs.push_back({run.start, run.count, float4(run.rgba)});
        v.tintRuns = std::move(runs);
    } else {
        v.tintRuns.reset();
    }
    v.selectedFaceIds = selectedFaceIds;
    v.selectedEdgeIds = selectedEdgeIds;
    v.levelFaceId = levelFaceId;
    if (grip)
        v.grip = ViewportRenderer::Grip{float3(grip->anchor), float3(grip->axis)};
    else
        v.grip.reset();
    v.movedFaceIds = movedFaceIds;
    v.gripDragOrigin = gripDragOrigin ? std::optional<Float3>(float3(*gripDragOrigin)) : std::nullopt;
    v.bodyFaceIds = bodyFaceIds;

    // The outline buffer is only remade when the outline changed, so a
    // redraw per drag step does not upload the same points again.
    if (uploadedOutline_ != sectionOutline) {
        v.sectionOutline.clear();
        v.sectionOutline.reserve(sectionOutline.size());
        for (const auto& point : sectionOutline) v.sectionOutline.push_back(float3(point));
        v.sectionOutlineBuffer =
            v.sectionOutline.empty() || !v.device()
                ? nullptr
                : v.device()->makeBuffer(v.sectionOutline.data(), v.sectionOutline.size() * sizeof(Float3));
        uploadedOutline_ = sectionOutline;
    }
}

void DocumentRendererAdapter::setMesh(MKTessellationRef mesh, bool frame) {
    mesh_ = std::move(mesh);
    faceTints.clear();
    tintRuns.reset();
    viewport_->setMesh(mesh_ ? std::optional<MeshData>(MeshData(*mesh_)) : std::nullopt, frame);
}

void DocumentRendererAdapter::setSectionPlane(std::optional<std::array<float, 4>> plane) {
    if (plane == sectionPlane_) return;
    sectionPlane_ = plane;
    push();
    viewport_->setSectionPlane(plane ? std::optional<Float4>(float4(*plane)) : std::nullopt);
}

std::shared_ptr<DocumentRenderer> DocumentRendererAdapter::makeOffscreen() const {
    try {
        // A viewport that has not opened its device yet gets a partner that
        // opens its own on first need.
        if (!viewport_->hasDevice()) return std::make_shared<DocumentRendererAdapter>(makeLazyHeadlessRenderer());
        return std::make_shared<DocumentRendererAdapter>(std::make_shared<ViewportRenderer>(viewport_->device()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<std::string> DocumentRendererAdapter::renderPng(int width, int height) {
    push();
    const auto image = viewport_->renderImage(width, height);
    if (!image) return std::nullopt;
    const std::vector<std::uint8_t> png = image->encodePng();
    if (png.empty()) return std::nullopt;
    return std::string(png.begin(), png.end());
}

OrbitView DocumentRendererAdapter::camera() const {
    const OrbitCamera& c = viewport_->camera;
    return {{c.target.x, c.target.y, c.target.z}, c.distance, c.azimuth, c.elevation};
}

void DocumentRendererAdapter::setCamera(const OrbitView& view) {
    OrbitCamera& c = viewport_->camera;
    c.target = {static_cast<float>(view.target.x), static_cast<float>(view.target.y),
                static_cast<float>(view.target.z)};
    c.distance = static_cast<float>(view.distance);
    c.azimuth = static_cast<float>(view.azimuth);
    c.elevation = static_cast<float>(view.elevation);
    viewport_->cameraDidChange();
}

}  // namespace morvo
