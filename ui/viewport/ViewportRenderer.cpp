#include "ui/viewport/ViewportRenderer.h"

#include "ui/viewport/ViewportShaders.h"

#include <algorithm>

namespace morvo {

namespace {

template <class T>
std::shared_ptr<GLBuffer> upload(GLDevice& device, const std::vector<T>& array) {
    return device.makeBuffer(array.data(), array.size() * sizeof(T));
}

}  // namespace

std::string_view ViewportRenderer::rawValue(Style style) {
    switch (style) {
    case Style::solid:
        return "solid";
    case Style::massing:
        return "massing";
    case Style::wireframe:
        return "wireframe";
    }
    return "solid";
}

std::optional<ViewportRenderer::Style> ViewportRenderer::styleFromRaw(std::string_view raw) {
    for (Style style : kStyles)
        if (rawValue(style) == raw) return style;
    return std::nullopt;
}

ViewportRenderer::ViewportRenderer(std::shared_ptr<GLDevice> device) {
    device_ = std::move(device);
    if (!device_) throw ViewportSetupError();
    makeResources();
}

ViewportRenderer::ViewportRenderer(DeviceMaker makeDevice) : makeDevice_(std::move(makeDevice)) {}

void ViewportRenderer::makeResources() const {
    queue_ = device_->makeCommandQueue();
    if (!queue_) throw ViewportSetupError();
    const auto library = device_->defaultLibrary();
    if (!library) throw ViewportSetupError();

    solidPipeline_ = device_->makePipeline(*library, {"solid_vertex", "solid_fragment", GLVertexLayout::mesh, false});
    ghostPipeline_ = device_->makePipeline(*library, {"solid_vertex", "solid_fragment", GLVertexLayout::mesh, true});
    backdropPipeline_ =
        device_->makePipeline(*library, {"backdrop_vertex", "backdrop_fragment", GLVertexLayout::none, false});
    groundPipeline_ = device_->makePipeline(*library, {"grid_vertex", "grid_fragment", GLVertexLayout::none, true});
    edgePipeline_ =
        device_->makePipeline(*library, {"edge_vertex", "edge_fragment", GLVertexLayout::linesAndPoints, true});
    pointPipeline_ =
        device_->makePipeline(*library, {"point_vertex", "point_fragment", GLVertexLayout::linesAndPoints, true});

    depthState_ = device_->makeDepthState({GLCompare::lessEqual, true});
    overlayDepthState_ = device_->makeDepthState({GLCompare::always, false});
    ghostDepthState_ = device_->makeDepthState({GLCompare::lessEqual, false});
    if (!depthState_ || !overlayDepthState_ || !ghostDepthState_) throw ViewportSetupError();
}

void ViewportRenderer::prepareDevice() const {
    if (device_ || !makeDevice_) return;
    // Tried once: a device that cannot be made is not asked for again.
    const DeviceMaker maker = std::move(makeDevice_);
    makeDevice_ = nullptr;
    device_ = maker();
    if (!device_) return;
    try {
        makeResources();
    } catch (const std::exception&) {
        device_.reset();
        queue_.reset();
        solidPipeline_ = ghostPipeline_ = backdropPipeline_ = groundPipeline_ = edgePipeline_ = pointPipeline_ =
            nullptr;
        depthState_ = overlayDepthState_ = ghostDepthState_ = nullptr;
        return;
    }
    if (mesh_) meshBuffers_ = uploadMesh(*mesh_);
    if (ghost_) ghostBuffers_ = uploadMesh(*ghost_);
    uploadOverlay();
}

void ViewportRenderer::setCanvasDay(bool day) {
    if (day == canvasDay_) return;
    canvasDay_ = day;
    requestRedraw();
}

void ViewportRenderer::setSectionPlane(std::optional<Float4> plane) {
    if (plane == sectionPlane_) return;
    sectionPlane_ = plane;
    requestRedraw();
}

ViewportRenderer::MeshBuffers ViewportRenderer::uploadMesh(const MeshData& mesh) const {
    return {upload(*device_, mesh.positions), upload(*device_, mesh.normals), upload(*device_, mesh.indices),
            upload(*device_, mesh.edgeVertices)};
}

void ViewportRenderer::setMesh(std::optional<MeshData> mesh, bool fit) {
    mesh_ = std::move(mesh);
    faceTints.clear();
    tintRuns.reset();
    meshBuffers_ = mesh_ && device_ ? uploadMesh(*mesh_) : MeshBuffers{};
    if (fit && mesh_) {
        camera.fit(mesh_->boundsMin, mesh_->boundsMax, freeViewFraction());
        cameraDidChange();
    }
}

void ViewportRenderer::setGhost(std::optional<MeshData> mesh, bool accent) {
    ghostTint = accent ? kGhostTintAccent : kGhostTintPlain;
    if (mesh && !mesh->indices.empty()) {
        ghost_ = std::move(mesh);
        ghostBuffers_ = device_ ? uploadMesh(*ghost_) : MeshBuffers{};
        requestRedraw();
    } else {
        ghost_.reset();
        ghostBuffers_ = {};
    }
}

void ViewportRenderer::setOverlay(SketchOverlay overlay) {
    overlay_ = std::move(overlay);
    uploadOverlay();
    requestRedraw();
}

void ViewportRenderer::uploadOverlay() const {
    overlayBuffers_.clear();
    if (!device_) return;
    for (const SketchOverlay::LayerField& layer : SketchOverlay::kLayers) {
        const SketchOverlay::Layer& points = overlay_.*layer.field;
        if (layer.field == &SketchOverlay::grid || points.empty()) continue;
        if (auto buffer = upload(*device_, points)) overlayBuffers_.emplace(std::string(layer.name), std::move(buffer));
    }
}

void ViewportRenderer::cameraDidChange() {
    requestRedraw();
    orientation_->azimuth.set(camera.azimuth);
    orientation_->elevation.set(camera.elevation);
}

float ViewportRenderer::freeViewFraction() const {
    const float width = std::max(1 - chromeFraction.leading, 0.2f);
    const float height = std::max(1 - chromeFraction.top - chromeFraction.bottom, 0.2f);
    return std::min(width, height);
}

void ViewportRenderer::requestRedraw() const {
    if (redraw) redraw();
}

std::shared_ptr<ViewportRenderer> makeHeadlessRenderer() {
    auto device = makeViewportDevice();
    if (!device) return nullptr;
    try {
        return std::make_shared<ViewportRenderer>(std::move(device));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<ViewportRenderer> makeLazyHeadlessRenderer() {
    return std::make_shared<ViewportRenderer>([] { return makeViewportDevice(); });
}

}  // namespace morvo
