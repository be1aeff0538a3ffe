#pragma once

// The interactive 3-D view of a document window, without its window: it
// takes platform-neutral pointer, trackpad and modifier events, decides by
// the workspace and its own drag state which handler gets each (camera
// gestures, hover and picking, drags, clicks), shows and hides the pointer in
// pairs, and after every frame copies the grip's screen point, the
// view-projection, the backing scale and the view size into the document.
// It changes the model only through the document's and the sketch
// controller's verbs. Main thread only. The window host (ViewportView) fills
// its hooks; tests drive it with synthetic events.

#include "kernel/solver/MKSolveRecords.h"
#include "model/document/Document.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/present/Menu.h"
#include "ui/viewport/GripDrag.h"
#include "ui/viewport/NavigationPreset.h"
#include "ui/viewport/ViewportPicking.h"
#include "ui/viewport/ViewportRenderer.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace morvo {

class UserDefaults;

// One pointer, scroll or pinch event in view points (origin top left, y
// down). Option and command are Alt and Ctrl on this platform.
struct ViewportEvent {
    Float2 location;
    NavigationModifiers modifiers;
    Float2 delta;          // pointer delta of a drag (y down), or the scroll amounts
    bool precise = false;  // fractional scroll amounts: a trackpad
    double magnification = 0;
};

// Menu item payloads: what a context-menu item hands to its action.
struct ContextActionBox {
    Document::ContextAction action;
};
struct EditCommandBox {
    SketchController::EditCommand command;
};
struct ConstraintBox {
    MKConstraintKind kind;
};
struct FeatureBox {
    int id = 0;
};
struct ViewBlockBox {
    std::function<void()> block;
};

inline const std::string kSketchToolsOutsideSketch =
    "Sketch tools draw inside a sketch — pick the Sketch tab to keep drawing";
inline const std::string kTextNeedsFlatFace = "Text needs a flat face";
inline const std::string kLatticeNeedsFlatFace = "A lattice needs a flat face";
inline const std::string kHolesNeedFlatFace = "Holes need a flat face";

class InteractiveViewport {
public:
    InteractiveViewport();
    ~InteractiveViewport();
    InteractiveViewport(const InteractiveViewport&) = delete;
    InteractiveViewport& operator=(const InteractiveViewport&) = delete;

    // ---- state, in the order the view keeps it
    std::weak_ptr<ViewportRenderer> renderer;
    std::shared_ptr<Document> document;
    bool draggingSketchPoint = false;
    std::optional<Float2> gripDragOrigin;  // drawable pixels
    std::optional<GripDragMapping> gripMapping;  // set and cleared with gripDragOrigin
    struct PlacementHit {
        std::string faceName;
        Double3 point;
    };
    std::optional<PlacementHit> lastPlacementHit;
    bool pointerHidden = false;
    std::optional<Double3> bodyDragOrigin;

    // ---- what the window gives; all optional
    // The window's backing scale; none when the view is in no window (the
    // scale is then 2).
    std::optional<double> windowScale;
    gfx::Size boundsSize{0, 0};  // view points
    std::function<void()> onHidePointer, onShowPointer;
    std::function<void(ui::PointerStyle)> onSetPointer;
    std::function<void()> onTakeKeyboardFocus;
    std::function<void()> onRedraw;
    std::function<void()> onBeep;
    // Pops a context menu up at a point in view points.
    std::function<void(ui::Menu, Float2 at)> onShowContextMenu;
    // The CAM operation whose tool path runs within `radius` drawable pixels
    // of the point. Unset, the document answers (Document::operationAt).
    std::function<std::optional<int>(Float2 point, Float2 drawableSize, const Float4x4& viewProjection, float radius)>
        operationNearPointer;
    // The store "morvoNavigation" is read from on every gesture; the
    // process's own settings when unset.
    std::shared_ptr<UserDefaults> navigationDefaults;

    ui::PointerStyle pointerStyle() const { return pointer_; }

    // ---- platform entry points
    void mouseDown(const ViewportEvent& e);
    void mouseDragged(const ViewportEvent& e);
    void mouseUp(const ViewportEvent& e);
    void mouseMoved(const ViewportEvent& e);
    // Opens the context menu; false without a document (the click goes on).
    bool rightMouseDown(const ViewportEvent& e);
    // `inside` when the pointer still lies within the bounds (the exit came
    // from a view laid over the viewport).
    void mouseExited(const ViewportEvent& e, bool inside);
    void flagsChanged(NavigationModifiers modifiers);
    void scrollWheel(const ViewportEvent& e);
    void magnify(const ViewportEvent& e);
    void otherMouseDragged(const ViewportEvent& e);
    // One key press; false when no command took it and it goes on up.
    bool keyDown(const ui::KeyEvent& key);
    // The window stopped taking the keys: a hidden pointer shows again.
    void windowResignedKey();

    // ---- operations the handlers share
    double backingScale() const { return windowScale.value_or(2); }
    Float2 drawablePoint(Float2 viewPoint) const;
    Float2 drawableSize() const;
    double pixelWorldSize() const;
    bool pointerOverOpenViewport(Float2 viewPoint) const;
    std::optional<FaceHit> faceUnderPointer(Float2 viewPoint) const;
    void publishViewState();
    void takeKeyboardFocus();
    // Shows a pointer this view hid, once.
    void showHiddenPointer();

    // ---- clicks
    void modelClick(const ViewportEvent& e);
    void sketchRelease(const ViewportEvent& e);
    void finishArmedPlacement();

    // ---- menu actions; a payload of the wrong type is ignored
    void colourBody(const std::any& payload);
    void runContextAction(const std::any& payload);
    void editSketchBehind();
    void duplicateFeature();
    void separateRegions(const std::any& payload);
    void changeToCut(const std::any& payload);
    void changeToJoin(const std::any& payload);
    void suppressFeature(const std::any& payload);
    void deleteFeature(const std::any& payload);
    void runViewBlock(const std::any& payload);
    void runConstraint(const std::any& payload);
    void runSketchEdit(const std::any& payload);
    void deleteSketchSelection();
    void extrudeFromSketch();
    void finishSketch();
    // The Edit menu's Delete: the selected features outside a sketch.
    void deleteSelected();

    bool sketchMode() const;
    // How screen motion maps onto the grip's value from where the camera
    // stands now; none without a grip or one that does not project.
    std::optional<GripDragMapping> currentGripMapping() const;

private:
    std::shared_ptr<ViewportRenderer> liveRenderer() const { return renderer.lock(); }
    void redraw();
    void setPointer(ui::PointerStyle style);
    NavigationPreset preset() const;
    std::optional<Vec2> sketchPlanePoint(Float2 viewPoint) const;
    void cameraChanged(ViewportRenderer& r);
    // The steps of the drags this view runs itself.
    bool pressForBodyMove(const ViewportEvent& e);
    std::optional<Double3> bodyDragPoint(Float2 viewPoint, bool vertical) const;
    bool pressOnGrip(const ViewportEvent& e);
    void gripDrag(const ViewportEvent& e);
    void endGripDrag();
    bool acceptsTypedValues() const;
    void sketchPress(const ViewportEvent& e);
    void sketchDrag(const ViewportEvent& e);
    // The hovers of a pointer move.
    void placementHover(const ViewportEvent& e);
    void bodyHover(const ViewportEvent& e);
    void modelHover(const ViewportEvent& e);
    void sketchMove(const ViewportEvent& e);
    void refreshGripHoverHint(bool hovered);
    bool faceLiesInSketchPlane(const std::string& faceName) const;
    void rebuildPerDocument();

    // Every entry point runs on the thread that made the view (the main
    // thread); a call from another is a programming error that stops the
    // program rather than race the document.
    void requireOwnThread(const char* entry) const;

    ui::PointerStyle pointer_ = ui::PointerStyle::arrow;
    std::thread::id ownThread_ = std::this_thread::get_id();
};

}  // namespace morvo
