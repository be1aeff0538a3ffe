#pragma once
// What the document sees of its viewport's renderer: the display fields it
// writes directly (without notification, on the main thread), the mesh and
// section plane it hands over, and the two callbacks it reads or installs.
// The window's renderer implements this; headless documents use
// HeadlessRenderer, which draws nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

struct OrbitView;

class DocumentRenderer {
public:
    enum class Style { solid, massing, wireframe };

    struct FaceColour {
        std::int64_t faceId = 0;
        std::array<float, 4> rgba{};
        bool operator==(const FaceColour&) const = default;
    };
    struct TintRun {
        std::int64_t start = 0, count = 0;
        std::array<float, 4> rgba{};
        bool operator==(const TintRun&) const = default;
    };
    struct Grip {
        std::array<float, 3> anchor{};
        std::array<float, 3> axis{};  // unit length
        bool operator==(const Grip&) const = default;
    };

    virtual ~DocumentRenderer() = default;

    // Written by the document.
    bool dimSolid = false;
    Style style = Style::solid;
    std::vector<FaceColour> flaggedFaces;
    std::vector<FaceColour> faceTints;
    std::optional<std::vector<TintRun>> tintRuns;
    std::set<std::int64_t> selectedFaceIds;
    std::set<std::int64_t> selectedEdgeIds;
    std::vector<std::array<float, 3>> sectionOutline;  // pairs are segments
    std::optional<std::int64_t> levelFaceId;
    std::optional<Grip> grip;
    std::vector<std::int64_t> movedFaceIds;
    std::optional<std::array<float, 3>> gripDragOrigin;
    std::vector<std::int64_t> bodyFaceIds;

    // The face or edge under the pointer, by kernel id of the current mesh.
    struct Hover {
        enum class Kind { face, edge };
        Kind kind = Kind::face;
        std::int64_t id = 0;
        bool operator==(const Hover&) const = default;
    };
    // The viewport's hover; a renderer without one keeps what it is given.
    virtual std::optional<Hover> hover() const { return hover_; }
    void setHover(std::optional<Hover> hover) { hover_ = hover; }

    // Asks for a new frame; none when nothing draws.
    std::function<void()> redraw;
    // Told the grid spacing (millimetres) whenever the viewport changes it.
    std::function<void(float)> onGridStep;

    // Keeps the mesh (none clears it) and drops the face tints; with `frame`
    // the camera fits the mesh in the view the chrome leaves free.
    virtual void setMesh(MKTessellationRef mesh, bool frame) = 0;
    virtual const MKTessellationRef& mesh() const = 0;
    // Stores the plane (nx, ny, nz, d); asks for a redraw only on a change.
    virtual void setSectionPlane(std::optional<std::array<float, 4>> plane) = 0;
    virtual const std::optional<std::array<float, 4>>& sectionPlane() const = 0;
    // A second renderer on the same device, for offscreen work; none when
    // the device cannot make one.
    virtual std::shared_ptr<DocumentRenderer> makeOffscreen() const = 0;
    // The current scene drawn offscreen at width x height pixels, as PNG
    // bytes; none when nothing can be drawn (so a renderer that draws
    // nothing answers none).
    virtual std::optional<std::string> renderPng(int width, int height) {
        (void)width;
        (void)height;
        return std::nullopt;
    }

    // The camera the viewport shows. Setting it lets the viewport react as it
    // does to any camera move.
    virtual OrbitView camera() const;
    virtual void setCamera(const OrbitView& view);

    // Another state's part drawn beside the current one, for comparing; none
    // removes it. `tinted` draws it in the warning colour.
    virtual void setGhost(MKTessellationRef mesh, bool tinted) {
        ghost_ = std::move(mesh);
        ghostTinted_ = tinted;
        if (redraw) redraw();
    }
    const MKTessellationRef& ghost() const { return ghost_; }
    bool ghostTinted() const { return ghostTinted_; }

private:
    std::optional<Hover> hover_;
    std::shared_ptr<OrbitView> camera_;
    MKTessellationRef ghost_;
    bool ghostTinted_ = false;
};

// A renderer for documents that no window shows: it keeps what it is given
// and draws nothing.
class HeadlessRenderer final : public DocumentRenderer {
public:
    void setMesh(MKTessellationRef mesh, bool frame) override;
    const MKTessellationRef& mesh() const override { return mesh_; }
    void setSectionPlane(std::optional<std::array<float, 4>> plane) override;
    const std::optional<std::array<float, 4>>& sectionPlane() const override { return sectionPlane_; }
    std::shared_ptr<DocumentRenderer> makeOffscreen() const override;

private:
    MKTessellationRef mesh_;
    std::optional<std::array<float, 4>> sectionPlane_;
};

}  // namespace morvo
