#include "ui/viewport/InteractiveViewport.h"

#include "kernel/MKShape.h"
#include "model/sketch/Sketch.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/viewport/DocumentRendererAdapter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace morvo {

namespace {

constexpr double kPlaneTolerance = 1e-6;

std::array<float, 16> columnMajor(const Float4x4& m) {
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c) {
        const Float4& column = m.columns[c];
        out[static_cast<std::size_t>(c * 4)] = column.x;
        out[static_cast<std::size_t>(c * 4 + 1)] = column.y;
        out[static_cast<std::size_t>(c * 4 + 2)] = column.z;
        out[static_cast<std::size_t>(c * 4 + 3)] = column.w;
    }
    return out;
}

MKVec3 mk(const Double3& p) { return {p.x, p.y, p.z}; }
Double3 widened(const Float3& p) { return {p.x, p.y, p.z}; }
Point2D point2D(const Vec2& v) { return {v.x, v.y}; }

std::array<float, 16> flattened(const Float4x4& m) {
    std::array<float, 16> out{};
    for (int c = 0; c < 4; ++c) {
        out[c * 4 + 0] = m.columns[c].x;
        out[c * 4 + 1] = m.columns[c].y;
        out[c * 4 + 2] = m.columns[c].z;
        out[c * 4 + 3] = m.columns[c].w;
    }
    return out;
}

template <class Box>
const Box* payloadOf(const std::any& payload) {
    return std::any_cast<Box>(&payload);
}

}  // namespace

InteractiveViewport::InteractiveViewport() = default;

void InteractiveViewport::requireOwnThread(const char* entry) const {
    if (std::this_thread::get_id() == ownThread_) return;
    std::fprintf(stderr, "The viewport's %s ran off the main thread.\n", entry);
    std::abort();
}

InteractiveViewport::~InteractiveViewport() { showHiddenPointer(); }

// ---- shared operations

void InteractiveViewport::redraw() {
    if (onRedraw) onRedraw();
}

void InteractiveViewport::setPointer(ui::PointerStyle style) {
    pointer_ = style;
    if (onSetPointer) onSetPointer(style);
}

void InteractiveViewport::showHiddenPointer() {
    if (!pointerHidden) return;
    pointerHidden = false;
    if (onShowPointer) onShowPointer();
}

NavigationPreset InteractiveViewport::preset() const {
    return navigationDefaults ? currentNavigationPreset(*navigationDefaults) : currentNavigationPreset();
}

Float2 InteractiveViewport::drawablePoint(Float2 viewPoint) const {
    const float scale = static_cast<float>(backingScale());
    return {viewPoint.x * scale, viewPoint.y * scale};
}

Float2 InteractiveViewport::drawableSize() const {
    const double scale = backingScale();
    return {static_cast<float>(boundsSize.width * scale), static_cast<float>(boundsSize.height * scale)};
}

double InteractiveViewport::pixelWorldSize() const {
    const auto r = liveRenderer();
    if (!r) return 0.1;
    const double height = std::max(1.0, static_cast<double>(drawableSize().y));
    return r->camera.distance * 2 * 0.3639702 / height;
}

bool InteractiveViewport::pointerOverOpenViewport(Float2 p) const {
    const double top = document ? document->view.chromeTopEdge.get() : 0;
    const double bottom = document ? document->view.chromeBottomEdge.get() : std::numeric_limits<double>::infinity();
    const auto r = liveRenderer();
    const double leading = r ? r->chromeFraction.leading * boundsSize.width : 0;
    return p.y >= top && p.y <= bottom && p.x >= leading;
}

std::optional<Vec2> InteractiveViewport::sketchPlanePoint(Float2 viewPoint) const {
    const auto r = liveRenderer();
    if (!r || !document) return std::nullopt;
    const auto sketch = document->controller().sketch.get();
    if (!sketch) return std::nullopt;
    const Float2 size = drawableSize();
    return r->sketchPlanePoint(drawablePoint(viewPoint), size.x, size.y, sketch->plane.get());
}

std::optional<FaceHit> InteractiveViewport::faceUnderPointer(Float2 viewPoint) const {
    const auto r = liveRenderer();
    if (!r || !r->mesh() || !document || !document->shape()) return std::nullopt;
    const Float2 size = drawableSize();
    const auto hit = pickFaceHit(*r->mesh(), r->sectionPlane(), drawablePoint(viewPoint), size,
                                 r->viewProjection(size.x, size.y));
    if (!hit) return std::nullopt;
    auto name = document->shape()->nameForFaceId(hit->faceId);
    if (!name) return std::nullopt;
    return FaceHit{std::move(*name), widened(hit->point), hit->faceId};
}

void InteractiveViewport::takeKeyboardFocus() {
    if (onTakeKeyboardFocus) onTakeKeyboardFocus();
}

void InteractiveViewport::cameraChanged(ViewportRenderer& r) {
    r.cameraDidChange();
    redraw();
}

bool InteractiveViewport::sketchMode() const {
    return document && document->mode() == Document::Mode::sketching;
}

void InteractiveViewport::rebuildPerDocument() { document->rebuild(document->rebuildState.rebuildsSynchronously.get()); }

void InteractiveViewport::publishViewState() {
    requireOwnThread("publishViewState");
    const auto r = liveRenderer();
    if (!r || !document) return;
    const double scale = backingScale();
    const Float2 size = drawableSize();
    const Float4x4 viewProjection = r->viewProjection(size.x, size.y);
    std::optional<Vec2> gripPoint;
    if (const auto tip = r->gripTip())
        if (const auto at = r->project(*tip, size.x, size.y)) gripPoint = Vec2{at->x / scale, at->y / scale};
    document->selection.gripScreenPoint.set(gripPoint);
    document->view.viewProjection.set(flattened(viewProjection));
    document->view.viewportScale.set(scale);
    document->view.viewportPointSize.set(ViewportSize{size.x / scale, size.y / scale});
}

// ---- press, drag, release

void InteractiveViewport::mouseDown(const ViewportEvent& e) {
    requireOwnThread("mouseDown");
    takeKeyboardFocus();
    if (!document) return;
    const bool sketching = sketchMode();
    if (!sketching && pressForBodyMove(e)) return;
    if (!sketching && liveRenderer() && pressOnGrip(e)) return;
    if (sketching && liveRenderer()) sketchPress(e);
}

bool InteractiveViewport::pressForBodyMove(const ViewportEvent& e) {
    const auto& armed = document->tools.armedBodyMove.get();
    if (!armed) return false;
    const auto hit = faceUnderPointer(e.location);
    if (!armed->picked) {
        if (!hit) return true;
        if (!document->pickBodyToMove(hit->faceId)) return true;
        redraw();
    }
    std::optional<Double3> origin;
    if (hit) origin = hit->point;
    if (const auto r = liveRenderer(); r && !origin) {
        const Float2 size = drawableSize();
        origin = r->rayPlaneHit(drawablePoint(e.location), size.x, size.y, {0, 0, 0}, {0, 0, 1});
    }
    if (!origin) return true;
    bodyDragOrigin = origin;
    document->beginBodyDrag(mk(*origin));
    return true;
}

std::optional<Double3> InteractiveViewport::bodyDragPoint(Float2 viewPoint, bool vertical) const {
    const auto r = liveRenderer();
    if (!r || !bodyDragOrigin) return std::nullopt;
    Double3 normal{0, 0, 1};
    if (vertical)
        if (const auto heading = r->groundHeading()) normal = *heading;
    const Float2 size = drawableSize();
    return r->rayPlaneHit(drawablePoint(viewPoint), size.x, size.y, *bodyDragOrigin, normal);
}

void InteractiveViewport::sketchPress(const ViewportEvent& e) {
    const auto point = sketchPlanePoint(e.location);
    if (!point) return;
    draggingSketchPoint = document->controller().press(e.modifiers.shift, point2D(*point), pixelWorldSize());
    if (draggingSketchPoint) {
        document->updateOverlay();
        redraw();
    }
}

void InteractiveViewport::sketchDrag(const ViewportEvent& e) {
    if (!draggingSketchPoint || !document || !liveRenderer()) return;
    const auto point = sketchPlanePoint(e.location);
    if (!point) return;
    document->controller().drag(point2D(*point), pixelWorldSize());
    document->updateOverlay();
    redraw();
}

void InteractiveViewport::mouseDragged(const ViewportEvent& e) {
    requireOwnThread("mouseDragged");
    if (bodyDragOrigin && document) {
        if (const auto p = bodyDragPoint(e.location, e.modifiers.option)) {
            document->dragBody(e.modifiers.option, mk(*p));
            redraw();
        }
        return;
    }
    if (gripDragOrigin && gripMapping && document) {
        gripDrag(e);
        return;
    }
    const bool sketching = sketchMode();
    if (sketching && liveRenderer()) {
        const auto point = sketchPlanePoint(e.location);
        if (point && document->controller().boxStart.get()) {
            document->controller().boxCurrent.set(point2D(*point));
            document->updateOverlay();
            redraw();
            return;
        }
    }
    if (sketching) {
        // A left drag never turns the camera while sketching.
        sketchDrag(e);
        return;
    }
    if (const auto r = liveRenderer()) {
        orbitStep(r->camera, e.delta.x, e.delta.y);
        r->cameraDidChange();
    }
    redraw();
}

void InteractiveViewport::mouseUp(const ViewportEvent& e) {
    requireOwnThread("mouseUp");
    if (!document) return;
    if (bodyDragOrigin) {
        if (const auto p = bodyDragPoint(e.location, e.modifiers.option)) document->dragBody(e.modifiers.option, mk(*p));
        bodyDragOrigin.reset();
        document->endBodyDrag();
        setPointer(ui::PointerStyle::arrow);
    } else if (gripDragOrigin) {
        endGripDrag();
    } else if (document->tools.armedBodyMove.get()) {
        // The tool waits for a press on a body; a release alone does nothing.
    } else if (document->hasArmedPlacement()) {
        finishArmedPlacement();
        setPointer(ui::PointerStyle::arrow);
    } else if (sketchMode()) {
        sketchRelease(e);
    } else {
        modelClick(e);
    }
    redraw();
}

void InteractiveViewport::modelClick(const ViewportEvent& e) {
    const auto r = liveRenderer();
    if (document->controller().tool.get() != SketchTool::select && (!r || !r->hover))
        document->messages.errorMessage.set(kSketchToolsOutsideSketch);
    if (const auto operation = document->hoveredOperation();
        operation && document->machining.toolpaths->count(*operation)) {
        auto& selected = document->selection.selectedOperation;
        selected.set(selected.get() == operation ? std::nullopt : operation);
        redraw();
        return;
    }
    if (r && r->hover) {
        if (r->hover->kind == HoverTarget::Kind::edge)
            document->selectEdge(r->hover->id, e.modifiers.shift);
        else
            document->selectFace(r->hover->id, e.modifiers.shift);
        return;
    }
    if (!e.modifiers.shift) document->clearSelection();
}

void InteractiveViewport::sketchRelease(const ViewportEvent& e) {
    SketchController& controller = document->controller();
    if (controller.boxStart.get()) {
        draggingSketchPoint = false;
        controller.endBoxSelection(e.modifiers.shift);
        document->updateOverlay();
        return;
    }
    if (draggingSketchPoint || controller.dragTarget.get()) {
        draggingSketchPoint = false;
        if (controller.endDrag()) rebuildPerDocument();
        return;
    }
    if (e.modifiers.option && !document->hasArmedPlacement()) {
        if (const auto face = faceUnderPointer(e.location)) {
            if (!controller.pendingPoints->empty()) controller.discardPendingPoints(controller.tool.get());
            document->sketchOnFace(face->faceName, false);
            if (const auto r = liveRenderer()) r->hover.reset();
            controller.faceUnderCursorOffersSketch.set(false);
            return;
        }
    }
    const auto point = sketchPlanePoint(e.location);
    if (document->tools.armedHole.get() && point) {
        document->placeSketchHole(controller.snappedCursor().value_or(point2D(*point)));
        document->updateOverlay();
        return;
    }
    if (!point) return;
    if (controller.click(e.modifiers.shift, point2D(*point), pixelWorldSize()))
        rebuildPerDocument();
    else
        document->updateOverlay();
}

void InteractiveViewport::finishArmedPlacement() {
    // The verb's own reason (an empty text, a ball wider than its pitch)
    // says more than the view's general one, so it is kept when given.
    auto& message = document->messages.errorMessage;
    message.set(std::nullopt);
    const bool text = document->tools.armedText->has_value();
    const bool lattice = document->tools.armedLattice->has_value();
    if (!document->placeArmed()) {
        if (!message.get()) message.set(text ? kTextNeedsFlatFace : lattice ? kLatticeNeedsFlatFace : kHolesNeedFlatFace);
        document->disarmHole();
        document->disarmText();
        document->disarmLattice();
    }
    document->updateOverlay();
}

// ---- moves, exits and modifiers

void InteractiveViewport::mouseMoved(const ViewportEvent& e) {
    requireOwnThread("mouseMoved");
    if (!liveRenderer()) return;
    if (sketchMode()) {
        sketchMove(e);
        return;
    }
    if (document && document->hasArmedPlacement())
        placementHover(e);
    else if (document && document->tools.armedBodyMove.get())
        bodyHover(e);
    else
        modelHover(e);
}

void InteractiveViewport::placementHover(const ViewportEvent& e) {
    const auto hit = faceUnderPointer(e.location);
    if (hit)
        lastPlacementHit = PlacementHit{hit->faceName, hit->point};
    else
        lastPlacementHit.reset();
    document->updateArmedGhost(hit ? std::optional<std::string>(hit->faceName) : std::nullopt,
                               hit ? std::optional<MKVec3>(mk(hit->point)) : std::nullopt);
    document->updateOverlay();
    setPointer(ui::PointerStyle::crosshair);
    redraw();
}

void InteractiveViewport::bodyHover(const ViewportEvent& e) {
    if (document->tools.armedBodyMove.get()->picked) {
        setPointer(ui::PointerStyle::openHand);
    } else {
        const auto hit = faceUnderPointer(e.location);
        document->highlightBodyUnderCursor(hit ? std::optional<std::int64_t>(hit->faceId) : std::nullopt);
        setPointer(hit ? ui::PointerStyle::pointingHand : ui::PointerStyle::arrow);
    }
    redraw();
}

void InteractiveViewport::refreshGripHoverHint(bool hovered) {
    const auto r = liveRenderer();
    std::vector<std::string> lines;
    if (r && r->movedFaceIds.size() >= 2) lines.push_back("moves " + std::to_string(r->movedFaceIds.size()) + " faces");
    std::optional<std::string> hint;
    if (hovered && !lines.empty()) {
        std::string joined;
        for (const auto& line : lines) joined += (joined.empty() ? "" : " · ") + line;
        hint = joined;
    }
    document->selection.gripHoverHint.set(hint);
}

void InteractiveViewport::modelHover(const ViewportEvent& e) {
    const auto r = liveRenderer();
    const Float2 size = drawableSize();
    const Float2 at = drawablePoint(e.location);
    const float distance =
        r->gripScreenDistance(at, size.x, size.y).value_or(std::numeric_limits<float>::max());
    const bool hovered = distance < kGripHoverPoints * backingScale();
    if (hovered != r->gripHovered) {
        r->gripHovered = hovered;
        if (document) {
            document->selection.gripHovered.set(hovered);
            refreshGripHoverHint(hovered);
        }
        redraw();
    }
    if (hovered)
        setPointer(ui::PointerStyle::openHand);
    else if (pointer_ != ui::PointerStyle::arrow)
        setPointer(ui::PointerStyle::arrow);
    if (!r->mesh()) return;
    const Float4x4 viewProjection = r->viewProjection(size.x, size.y);
    if (document) {
        const std::optional<int> operation =
            operationNearPointer ? operationNearPointer(at, size, viewProjection, kCamPathHoverRadius)
                                 : document->operationAt({at.x, at.y}, {size.x, size.y}, columnMajor(viewProjection),
                                                         kCamPathHoverRadius);
        document->setHoveredOperation(operation);
        if (operation) {
            if (r->hover) r->hover.reset();
            redraw();
            return;
        }
    }
    const auto target = hoverTarget(*r->mesh(), r->sectionPlane(), at, size, viewProjection);
    if (target != r->hover) {
        r->hover = target;
        redraw();
    }
}

bool InteractiveViewport::faceLiesInSketchPlane(const std::string& faceName) const {
    const auto sketch = document->controller().sketch.get();
    if (!sketch || !document->shape()) return false;
    const auto face = document->shape()->planeForFaceNamed(faceName);
    if (!face) return false;
    const MKPlane& p = face->plane();
    const SketchPlane& plane = sketch->plane.get();
    const MKVec3 n = plane.normal(), o = plane.origin();
    const double nx = p.normalY * n.z - p.normalZ * n.y, ny = p.normalZ * n.x - p.normalX * n.z,
                 nz = p.normalX * n.y - p.normalY * n.x;
    const bool parallel = std::sqrt(nx * nx + ny * ny + nz * nz) < kPlaneTolerance;
    const double offset = (p.originX - o.x) * n.x + (p.originY - o.y) * n.y + (p.originZ - o.z) * n.z;
    return parallel && std::abs(offset) < kPlaneTolerance;
}

void InteractiveViewport::sketchMove(const ViewportEvent& e) {
    if (!document) return;
    const auto r = liveRenderer();
    SketchController& controller = document->controller();
    controller.setSnapOverride(e.modifiers.option);
    std::optional<FaceHit> face;
    if (!document->hasArmedPlacement()) face = faceUnderPointer(e.location);
    if (face && faceLiesInSketchPlane(face->faceName)) face.reset();
    r->hover = face ? std::optional<HoverTarget>(HoverTarget::face(face->faceId)) : std::nullopt;
    controller.faceUnderCursorOffersSketch.set(face.has_value());
    if (const auto point = sketchPlanePoint(e.location)) {
        const bool inside = pointerOverOpenViewport(e.location);
        if (inside != pointerHidden) {
            pointerHidden = inside;
            // The sketch draws its own cross-hair over the open viewport.
            if (inside) {
                if (onHidePointer) onHidePointer();
            } else if (onShowPointer) {
                onShowPointer();
            }
        }
        if (!inside) {
            if (controller.snappedCursor()) {
                controller.clearCursor();
                document->updateOverlay();
            }
        } else {
            controller.drag(point2D(*point), pixelWorldSize());
            const Point2D used = controller.snappedCursor().value_or(point2D(*point));
            if (document->tools.armedHole.get())
                document->updateSketchHoleGhost(used);
            else
                document->updateCursorClearances(used);
            document->updateOverlay();
        }
    } else {
        document->updateOverlay();
    }
    redraw();
}

void InteractiveViewport::mouseExited(const ViewportEvent&, bool inside) {
    requireOwnThread("mouseExited");
    showHiddenPointer();
    if (inside) return;
    if (const auto r = liveRenderer()) {
        r->hover.reset();
        r->gripHovered = false;
    }
    if (document) document->selection.gripHovered.set(false);
    setPointer(ui::PointerStyle::arrow);
    if (sketchMode()) {
        document->controller().clearCursor();
        document->updateOverlay();
    }
    redraw();
}

void InteractiveViewport::flagsChanged(NavigationModifiers modifiers) {
    requireOwnThread("flagsChanged");
    if (!document) return;
    if (sketchMode()) {
        document->controller().setSnapOverride(modifiers.option);
        document->updateOverlay();
    } else if (document->hasArmedPlacement()) {
        document->controller().setSnapOverride(modifiers.option);
        if (lastPlacementHit) {
            document->updateArmedGhost(lastPlacementHit->faceName, mk(lastPlacementHit->point));
            document->updateOverlay();
        }
        redraw();
    }
}

void InteractiveViewport::windowResignedKey() {
    requireOwnThread("windowResignedKey");
    showHiddenPointer();
}

// ---- camera gestures

void InteractiveViewport::scrollWheel(const ViewportEvent& e) {
    requireOwnThread("scrollWheel");
    const auto r = liveRenderer();
    if (!r) return;
    CameraStep step{CameraStep::Kind::zoom, kWheelZoomRate};
    if (e.precise || e.modifiers.shift || e.modifiers.option) step = scrollDecision(e.precise, e.modifiers, preset());
    applyScroll(r->camera, step, e.delta.x, e.delta.y, boundsSize.height);
    cameraChanged(*r);
}

void InteractiveViewport::magnify(const ViewportEvent& e) {
    requireOwnThread("magnify");
    if (const auto r = liveRenderer()) {
        magnifyStep(r->camera, e.magnification);
        r->cameraDidChange();
    }
    redraw();
}

void InteractiveViewport::otherMouseDragged(const ViewportEvent& e) {
    requireOwnThread("otherMouseDragged");
    const auto r = liveRenderer();
    if (!r) return;
    applyMiddleDrag(r->camera, middleDragDecision(e.modifiers, preset()), e.delta.x, e.delta.y, boundsSize.height);
    cameraChanged(*r);
}

// ---- menu actions

void InteractiveViewport::colourBody(const std::any& payload) {
    const auto* text = payloadOf<std::string>(payload);
    if (!text) return;
    // The first picked face names the body; an empty colour is "No Colour".
    if (document && !document->selection.selectedFaceNames->empty())
        document->colourBody(document->selection.selectedFaceNames->front(),
                             text->empty() ? std::nullopt : std::optional<std::string>(*text));
    redraw();
}

void InteractiveViewport::runContextAction(const std::any& payload) {
    const auto* box = payloadOf<ContextActionBox>(payload);
    if (!box) return;
    if (document) document->performContextAction(box->action);
    redraw();
}

void InteractiveViewport::editSketchBehind() {
    if (document) {
        const auto features = document->selectedFeatures();
        if (!features.empty())
            if (auto sketch = document->sketchWithId(features.front().sketchId))
                document->beginSketchEditing(sketch, false);
    }
    redraw();
}

void InteractiveViewport::duplicateFeature() {
    if (document) document->duplicateSelectionFeature();
    redraw();
}

void InteractiveViewport::separateRegions(const std::any& payload) {
    const auto* box = payloadOf<FeatureBox>(payload);
    if (!box) return;
    if (document) {
        // The verb answers a sentence either way: what it did when it took
        // its undo step, else why it would not.
        const std::size_t depth = document->undoDepth();
        const std::string said = document->separateRegions(box->id);
        const std::optional<std::string> sentence = said.empty() ? std::nullopt : std::optional<std::string>(said);
        if (document->undoDepth() > depth)
            document->messages.noteMessage.set(sentence);  // its rebuild has set or cleared errorMessage
        else
            document->messages.errorMessage.set(sentence);
    }
    redraw();
}

void InteractiveViewport::changeToCut(const std::any& payload) {
    const auto* box = payloadOf<FeatureBox>(payload);
    if (!box) return;
    if (document) document->setFeatureOperation(MKBooleanOp::cut, box->id);
    redraw();
}

void InteractiveViewport::changeToJoin(const std::any& payload) {
    const auto* box = payloadOf<FeatureBox>(payload);
    if (!box) return;
    if (document) document->setFeatureOperation(MKBooleanOp::join, box->id);
    redraw();
}

void InteractiveViewport::suppressFeature(const std::any& payload) {
    const auto* box = payloadOf<FeatureBox>(payload);
    if (!box) return;
    if (document) document->toggleSuppressed(box->id);
    redraw();
}

void InteractiveViewport::deleteFeature(const std::any& payload) {
    const auto* box = payloadOf<FeatureBox>(payload);
    if (!box) return;
    if (document) {
        document->clearSelection();
        document->deleteFeature(box->id);
    }
    redraw();
}

void InteractiveViewport::runViewBlock(const std::any& payload) {
    if (const auto* box = payloadOf<ViewBlockBox>(payload); box && box->block) box->block();
    redraw();
}

void InteractiveViewport::runConstraint(const std::any& payload) {
    const auto* box = payloadOf<ConstraintBox>(payload);
    if (!box) return;
    if (document) {
        SketchController& controller = document->controller();
        const double value = controller.measuredValue(box->kind).value_or(0);
        if (!controller.addConstraint(box->kind, value) && onBeep) onBeep();
        rebuildPerDocument();
    }
    redraw();
}

void InteractiveViewport::runSketchEdit(const std::any& payload) {
    const auto* box = payloadOf<EditCommandBox>(payload);
    if (!box) return;
    if (document) {
        const double value = box->command == SketchController::EditCommand::offset
                                 ? document->tools.lastSketchOffset.get()
                                 : document->tools.lastSketchFilletRadius.get();
        if (const auto refusal = document->controller().performEditCommand(box->command, value)) {
            // A refused edit changed nothing, so nothing is rebuilt: a
            // rebuild would put its own message over the refusal.
            document->messages.errorMessage.set(refusal);
            if (onBeep) onBeep();
        } else {
            if (document->messages.errorMessage.get()) document->messages.errorMessage.set(std::nullopt);
            rebuildPerDocument();
        }
    }
    redraw();
}

void InteractiveViewport::deleteSketchSelection() {
    if (document) {
        document->controller().deleteSelection();
        rebuildPerDocument();
    }
    redraw();
}

void InteractiveViewport::extrudeFromSketch() {
    if (document) document->pressPull();
    redraw();
}

void InteractiveViewport::finishSketch() {
    if (document) document->exitSketch();
    redraw();
}

void InteractiveViewport::deleteSelected() {
    if (sketchMode()) return;
    if (document) document->deleteSelectedFeatures();
    redraw();
}

}  // namespace morvo
