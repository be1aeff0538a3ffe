#pragma once

// The document's view of a real viewport renderer. The document stores its
// display fields here without telling anyone; `push` copies them into the
// viewport renderer, and runs before every redraw the document asks for. A view
// that draws on its own schedule calls `push` before each frame.

#include "model/document/DocumentRenderer.h"
#include "ui/viewport/ViewportRenderer.h"

#include <memory>
#include <optional>
#include <vector>

namespace morvo {

class DocumentRendererAdapter final : public DocumentRenderer {
public:
    // Takes over the viewport's grid-step callback, so that the document's
    // handler installed in `onGridStep` hears it.
    explicit DocumentRendererAdapter(std::shared_ptr<ViewportRenderer> viewport);
    ~DocumentRendererAdapter() override;
    DocumentRendererAdapter(const DocumentRendererAdapter&) = delete;
    DocumentRendererAdapter& operator=(const DocumentRendererAdapter&) = delete;

    // Copies every display field into the viewport renderer and uploads the
    // section outline when it changed.
    void push();

    void setMesh(MKTessellationRef mesh, bool frame) override;
    const MKTessellationRef& mesh() const override { return mesh_; }
    void setSectionPlane(std::optional<std::array<float, 4>> plane) override;
    const std::optional<std::array<float, 4>>& sectionPlane() const override { return sectionPlane_; }
    // A second renderer on the viewport's device; none when it cannot be set up.
    std::shared_ptr<DocumentRenderer> makeOffscreen() const override;
    // The viewport's picture of the current scene, with the document's
    // display fields pushed first.
    std::optional<std::string> renderPng(int width, int height) override;
    // The viewport's own orbit camera; setting it runs cameraDidChange.
    OrbitView camera() const override;
    void setCamera(const OrbitView& view) override;

    // The viewport's own hover.
    std::optional<Hover> hover() const override {
        const auto& target = viewport_->hover;
        if (!target) return std::nullopt;
        return Hover{target->kind == HoverTarget::Kind::edge ? Hover::Kind::edge : Hover::Kind::face, target->id};
    }

    const std::shared_ptr<ViewportRenderer>& viewport() const { return viewport_; }

private:
    std::shared_ptr<ViewportRenderer> viewport_;
    MKTessellationRef mesh_;
    std::optional<std::array<float, 4>> sectionPlane_;
    std::optional<std::vector<std::array<float, 3>>> uploadedOutline_;
};

}  // namespace morvo
