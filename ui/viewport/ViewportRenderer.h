#pragma once

// The object that draws the 3-D viewport: it holds the graphics device, its
// queue, six pipelines and three depth states, the orbit camera, the meshes
// shown with their device buffers, the sketch/CAM overlay and the display
// settings the rest of the program writes directly. Main thread only.

#include "model/sketch/SketchPlane.h"
#include "platform/geometry/Vec2.h"
#include "platform/gfx/image/Image.h"
#include "platform/gl/GLDevice.h"
#include "platform/gl/GLRenderPass.h"
#include "platform/observe/Observable.h"
#include "ui/viewport/HoverTarget.h"
#include "ui/viewport/MeshData.h"
#include "ui/viewport/OrbitCamera.h"
#include "ui/viewport/SketchOverlay.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvo {

class Document;

inline constexpr const char* kViewportErrorDomain = "com.velkor.morvo.viewport";

// The line a headless caller prints, unchanged, when no renderer can be made;
// scripts match it.
inline constexpr const char* kHeadlessFailedLine = "HEADLESS FAILED: no Metal device";

// A renderer that cannot be set up: no command queue, no shader library or
// no depth state.
class ViewportSetupError : public std::runtime_error {
public:
    ViewportSetupError() : std::runtime_error("Graphics setup failed") {}
    const char* domain() const { return kViewportErrorDomain; }
    int code() const { return 1; }
};

class ViewportRenderer {
public:
    enum class Style { solid, massing, wireframe };
    static constexpr std::array<Style, 3> kStyles{Style::solid, Style::massing, Style::wireframe};
    static std::string_view rawValue(Style style);
    static std::optional<Style> styleFromRaw(std::string_view raw);

    // Observable mirror of the camera's angles for the orientation widgets;
    // observers hear only real changes.
    struct CameraOrientation {
        Observable<float> azimuth{-kViewPi / 4};
        Observable<float> elevation{kViewPi / 7};
    };

    struct GridPlane {
        Float3 origin, u, v;
    };
    struct Grip {
        Float3 anchor, axis;
    };
    struct FaceColor {
        std::int64_t faceId = 0;
        Float4 color;
    };
    struct TintRun {
        std::int64_t start = 0, count = 0;
        Float4 color;
    };
    struct ChromeFraction {
        float leading = 0, top = 0, bottom = 0;
    };

    static constexpr Float4 kGhostTintPlain{0.72f, 0.78f, 0.88f, 0.22f};
    static constexpr Float4 kGhostTintAccent{0.98f, 0.5f, 0.28f, 0.5f};
    static constexpr Float4 kSketchCurveColor{0.42f, 0.66f, 0.98f, 1};

    // Makes the queue, loads the device's default shader library and builds
    // the pipelines (solid, ghost, backdrop, ground, edge, point) and depth
    // states. Throws ViewportSetupError, or GLError with the driver's log for a
    // pipeline that fails; nothing half-made remains.
    explicit ViewportRenderer(std::shared_ptr<GLDevice> device);
    // A renderer whose device and device resources are made on the first call
    // that needs them (a device accessor or a buffer), so a process that never
    // draws never loads the graphics stack. Meshes and overlays given before
    // then are uploaded at that moment. When the device or the resources
    // cannot be made, the accessors answer none.
    using DeviceMaker = std::function<std::shared_ptr<GLDevice>()>;
    explicit ViewportRenderer(DeviceMaker makeDevice);
    ViewportRenderer(const ViewportRenderer&) = delete;
    ViewportRenderer& operator=(const ViewportRenderer&) = delete;

    // --- written directly by their owners, who then call `redraw` ---
    std::optional<GridPlane> sketchGridPlane;
    std::optional<float> fixedGridStep;
    float visibleGridStep = 5;
    std::function<void(float)> onGridStep;
    std::function<void()> redraw;
    Style style = Style::solid;
    OrbitCamera camera;  // change it, then call cameraDidChange
    std::optional<HoverTarget> hover;
    std::optional<std::int64_t> levelFaceId;
    std::vector<std::int64_t> bodyFaceIds;
    std::set<std::int64_t> selectedFaceIds;
    std::vector<FaceColor> flaggedFaces;
    std::vector<FaceColor> faceTints;              // whoever changes it resets tintRuns
    std::optional<std::vector<TintRun>> tintRuns;  // rebuilt by the next frame
    std::set<std::int64_t> selectedEdgeIds;
    bool dimSolid = false;
    std::optional<Grip> grip;
    Float4 sketchCurveColor = kSketchCurveColor;
    std::function<void()> onFrame;
    Float4 ghostTint = kGhostTintPlain;
    std::vector<Float3> sectionOutline;  // a line list
    std::shared_ptr<GLBuffer> sectionOutlineBuffer;
    ChromeFraction chromeFraction;
    bool gripHovered = false;
    std::vector<std::int64_t> movedFaceIds;
    std::optional<Float3> gripDragOrigin;
    float backingScale = 2;

    // --- properties whose setters ask for a redraw on a real change ---
    bool canvasDay() const { return canvasDay_; }
    void setCanvasDay(bool day);
    const std::optional<Float4>& sectionPlane() const { return sectionPlane_; }
    void setSectionPlane(std::optional<Float4> plane);

    // --- meshes and overlay with their uploads ---
    // Stores the mesh and replaces its four buffers; clears faceTints and
    // tintRuns. With `fit` the camera frames the mesh and cameraDidChange runs.
    // Asks for no redraw itself.
    void setMesh(std::optional<MeshData> mesh, bool fit);
    // Sets the plain or accent ghost tint; a ghost without indices clears the
    // ghost and its buffers without a redraw.
    void setGhost(std::optional<MeshData> mesh, bool accent);
    // One buffer per non-empty layer, keyed by field name; the grid layer is
    // not drawn from here.
    void setOverlay(SketchOverlay overlay);

    const std::optional<MeshData>& mesh() const { return mesh_; }
    const std::optional<MeshData>& ghost() const { return ghost_; }
    const SketchOverlay& overlay() const { return overlay_; }
    const std::map<std::string, std::shared_ptr<GLBuffer>, std::less<>>& overlayBuffers() const {
        prepareDevice();
        return overlayBuffers_;
    }

    struct MeshBuffers {
        std::shared_ptr<GLBuffer> position, normal, index, edge;
    };
    const MeshBuffers& meshBuffers() const {
        prepareDevice();
        return meshBuffers_;
    }
    const MeshBuffers& ghostBuffers() const {
        prepareDevice();
        return ghostBuffers_;
    }

    // --- camera link ---
    // Asks for a redraw, then mirrors the camera's angles into `orientation`.
    void cameraDidChange();
    const std::shared_ptr<CameraOrientation>& orientation() const { return orientation_; }
    // The smaller free share of width and height left by the chrome (each at
    // least 0.2), used to frame the model.
    float freeViewFraction() const;
    // Moves the image centre into the part of the view the chrome leaves free.
    Float2 imageShift() const;

    // --- screen geometry: drawable pixels, origin top-left, y down ---
    // 40° perspective of the camera, shifted by the chrome; a zero-sized
    // drawable counts as 1 x 1.
    Float4x4 viewProjection(double width, double height) const;
    // None for the eye itself and for points behind it.
    std::optional<Float2> project(Float3 point, double width, double height) const;
    // Where the pointer's ray meets the plane; none when the ray runs parallel
    // to it or the plane lies behind or through the eye.
    std::optional<Double3> rayPlaneHit(Float2 screen, double width, double height, Double3 planePoint,
                                       Double3 planeNormal) const;
    // The same hit in the sketch plane's (u, v) coordinates.
    std::optional<Vec2> sketchPlanePoint(Float2 screen, double width, double height, const SketchPlane& plane) const;
    // The unit horizontal direction from the eye towards the target; none when
    // looking straight up or down.
    std::optional<Double3> groundHeading() const;
    // The grip arrow keeps its size on screen: it is 0.09 of the distance long.
    std::optional<Float3> gripTip() const;
    // Pixels from the point to the grip arrow as drawn.
    std::optional<float> gripScreenDistance(Float2 screen, double width, double height) const;
    // Frames the model (the edited sketch while sketching, handed to the
    // document); with no model the camera returns to its isometric start.
    void fitToModel(Document& document);

    // --- drawing ---
    // The faces drawn over the fill, later entries painting over earlier
    // ones: flagged, selected, hovered, moved while the grip is hovered, the
    // body, the level face. Empty in wireframe.
    std::vector<FaceColor> highlights() const;
    // One whole frame through `encoder` at a target of width x height pixels.
    // Writes only visibleGridStep (telling onGridStep of a change) and, when it
    // is none, the tintRuns cache. Draws nothing without device resources.
    void encodeFrame(GLRenderEncoder& encoder, double width, double height);
    // The current scene drawn offscreen as an opaque picture; none when the
    // size is not a drawable one or the device cannot make the target. Blocks
    // until the device has finished.
    std::optional<gfx::Image> renderImage(double width, double height);

    // --- device resources, fixed once made ---
    // True once the device and its resources exist; never makes them.
    bool hasDevice() const { return device_ != nullptr; }
    const std::shared_ptr<GLDevice>& device() const {
        prepareDevice();
        return device_;
    }
    const std::shared_ptr<GLCommandQueue>& queue() const {
        prepareDevice();
        return queue_;
    }
    const std::shared_ptr<GLPipeline>& solidPipeline() const {
        prepareDevice();
        return solidPipeline_;
    }
    const std::shared_ptr<GLPipeline>& ghostPipeline() const {
        prepareDevice();
        return ghostPipeline_;
    }
    const std::shared_ptr<GLPipeline>& backdropPipeline() const {
        prepareDevice();
        return backdropPipeline_;
    }
    const std::shared_ptr<GLPipeline>& groundPipeline() const {
        prepareDevice();
        return groundPipeline_;
    }
    const std::shared_ptr<GLPipeline>& edgePipeline() const {
        prepareDevice();
        return edgePipeline_;
    }
    const std::shared_ptr<GLPipeline>& pointPipeline() const {
        prepareDevice();
        return pointPipeline_;
    }
    const std::shared_ptr<GLDepthState>& depthState() const {
        prepareDevice();
        return depthState_;
    }
    const std::shared_ptr<GLDepthState>& overlayDepthState() const {
        prepareDevice();
        return overlayDepthState_;
    }
    const std::shared_ptr<GLDepthState>& ghostDepthState() const {
        prepareDevice();
        return ghostDepthState_;
    }

private:
    MeshBuffers uploadMesh(const MeshData& mesh) const;
    void makeResources() const;
    void uploadOverlay() const;
    // Makes the device and resources of a lazy renderer once; a failure leaves
    // none of them.
    void prepareDevice() const;
    void requestRedraw() const;

    bool canvasDay_ = false;
    std::optional<Float4> sectionPlane_;
    mutable DeviceMaker makeDevice_;
    mutable std::shared_ptr<GLDevice> device_;
    mutable std::shared_ptr<GLCommandQueue> queue_;
    mutable std::shared_ptr<GLPipeline> solidPipeline_, ghostPipeline_, backdropPipeline_, groundPipeline_,
        edgePipeline_, pointPipeline_;
    mutable std::shared_ptr<GLDepthState> depthState_, overlayDepthState_, ghostDepthState_;
    std::shared_ptr<CameraOrientation> orientation_ = std::make_shared<CameraOrientation>();
    std::optional<MeshData> mesh_;
    std::optional<MeshData> ghost_;
    mutable MeshBuffers meshBuffers_, ghostBuffers_;
    SketchOverlay overlay_;
    mutable std::map<std::string, std::shared_ptr<GLBuffer>, std::less<>> overlayBuffers_;
};

// The offscreen renderer headless callers (the headless document, the script
// runner) make on the process's device; null when no device or renderer can be
// made, in which case they print kHeadlessFailedLine.
std::shared_ptr<ViewportRenderer> makeHeadlessRenderer();
// The same renderer made lazily: the device is opened on the first picture
// or upload, never by a run that draws nothing.
std::shared_ptr<ViewportRenderer> makeLazyHeadlessRenderer();

}  // namespace morvo
