// The interactive view without a window: synthetic events on a headless
// document and a renderer that never opens a device.
#include "ui/viewport/InteractiveViewport.h"

#include "platform/defaults/UserDefaults.h"
#include "model/cam/Toolpath.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace morvo {
namespace {

std::shared_ptr<ViewportRenderer> deviceless() {
    return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
}

struct ViewFixture {
    HeadlessDocument made;
    InteractiveViewport view;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    int hides = 0, shows = 0, redraws = 0, focuses = 0, beeps = 0;

    ViewFixture() {
        made = *tryMakeHeadlessDocument(deviceless);
        view.renderer = made.renderer;
        view.document = made.document;
        view.boundsSize = {400, 300};
        view.navigationDefaults = defaults;
        view.onHidePointer = [this] { ++hides; };
        view.onShowPointer = [this] { ++shows; };
        view.onRedraw = [this] { ++redraws; };
        view.onTakeKeyboardFocus = [this] { ++focuses; };
        view.onBeep = [this] { ++beeps; };
    }
    Document& doc() { return *made.document; }
    ViewportRenderer& renderer() { return *made.renderer; }

    // The sample plate, framed; `face` lies over one of its faces with the
    // hover a face, `empty` over nothing.
    Float2 face, empty;
    void loadPlate() {
        doc().loadSamplePlate();
        ASSERT_TRUE(renderer().mesh());
        renderer().fitToModel(doc());
        bool foundFace = false, foundEmpty = false;
        for (float y = 5; y < 300 && !(foundFace && foundEmpty); y += 10)
            for (float x = 5; x < 400; x += 10) {
                view.mouseMoved(ev({x, y}));
                const auto& hover = renderer().hover;
                if (!foundFace && hover && hover->kind == HoverTarget::Kind::face && view.faceUnderPointer({x, y})) {
                    face = {x, y};
                    foundFace = true;
                }
                if (!foundEmpty && !hover) {
                    empty = {x, y};
                    foundEmpty = true;
                }
            }
        ASSERT_TRUE(foundFace && foundEmpty);
    }

    static ViewportEvent ev(Float2 at, NavigationModifiers m = {}, Float2 delta = {}) {
        ViewportEvent e;
        e.location = at;
        e.modifiers = m;
        e.delta = delta;
        return e;
    }
};

TEST(InteractiveViewport, AnOrbitDragSelectsWhatWasHoveredBeforeThePress) {
    ViewFixture f;
    f.loadPlate();
    const NavigationModifiers shift{true, false, false};

    f.view.mouseMoved(ViewFixture::ev(f.face));
    const float azimuth = f.renderer().camera.azimuth;
    f.view.mouseDown(ViewFixture::ev(f.face));
    f.view.mouseDragged(ViewFixture::ev(f.face, {}, {25, 0}));
    EXPECT_NEAR(f.renderer().camera.azimuth, azimuth - 25 * kOrbitRate, 1e-5);
    f.view.mouseUp(ViewFixture::ev({f.face.x + 25, f.face.y}));
    EXPECT_EQ(f.focuses, 1);
    EXPECT_EQ(f.doc().selection.selectedFaceNames->size(), 1u);

    // Over empty space a shift-release keeps the selection, a plain one clears it.
    f.view.mouseMoved(ViewFixture::ev(f.empty));
    f.view.mouseDown(ViewFixture::ev(f.empty, shift));
    f.view.mouseUp(ViewFixture::ev(f.empty, shift));
    EXPECT_EQ(f.doc().selection.selectedFaceNames->size(), 1u);
    f.view.mouseDown(ViewFixture::ev(f.empty));
    f.view.mouseUp(ViewFixture::ev(f.empty));
    EXPECT_TRUE(f.doc().selection.selectedFaceNames->empty());
    EXPECT_FALSE(f.doc().messages.errorMessage.get());

    // A sketch tool left in hand outside a sketch says where it draws.
    f.doc().controller().tool.set(SketchTool::line);
    f.view.mouseDown(ViewFixture::ev(f.empty));
    f.view.mouseUp(ViewFixture::ev(f.empty));
    EXPECT_EQ(f.doc().messages.errorMessage.get(), kSketchToolsOutsideSketch);
}

TEST(InteractiveViewport, APlacementReleaseOffTheModelPutsEveryPlacementToolDown) {
    ViewFixture f;
    f.loadPlate();
    f.doc().tools.armedText.set(ArmedText{"Hi", 5, 1});
    f.doc().tools.armedHole.set(ArmedHole{});
    f.view.mouseMoved(ViewFixture::ev(f.empty));
    EXPECT_EQ(f.view.pointerStyle(), ui::PointerStyle::crosshair);
    EXPECT_FALSE(f.view.lastPlacementHit);
    f.view.mouseUp(ViewFixture::ev(f.empty));
    EXPECT_EQ(f.doc().messages.errorMessage.get(), kTextNeedsFlatFace);
    EXPECT_FALSE(f.doc().hasArmedPlacement());
    EXPECT_EQ(f.view.pointerStyle(), ui::PointerStyle::arrow);

    // The verb's own, more precise reason stands.
    f.doc().tools.armedText.set(ArmedText{"", 5, 1});
    f.view.mouseMoved(ViewFixture::ev(f.face));
    ASSERT_TRUE(f.view.lastPlacementHit);
    f.view.mouseUp(ViewFixture::ev(f.face));
    EXPECT_EQ(f.doc().messages.errorMessage.get(), "Type something to engrave");
    EXPECT_FALSE(f.doc().hasArmedPlacement());
}

TEST(InteractiveViewport, AReleaseWithMoveBodyArmedButNoDragChangesNothing) {
    ViewFixture f;
    f.loadPlate();
    // Armed with no body picked yet (a part of one solid is picked at once).
    f.doc().tools.armedBodyMove.set(ArmedBodyMove{std::nullopt, {}, false, 2, std::nullopt});
    const auto undo = f.doc().undoDepth();
    f.view.mouseDown(ViewFixture::ev(f.empty));  // empty space before a pick: taken, nothing done
    EXPECT_FALSE(f.view.bodyDragOrigin);
    f.view.mouseUp(ViewFixture::ev(f.empty));
    EXPECT_TRUE(f.doc().tools.armedBodyMove.get());
    EXPECT_FALSE(f.doc().tools.armedBodyMove.get()->picked);
    EXPECT_EQ(f.doc().undoDepth(), undo);
    EXPECT_TRUE(f.doc().selection.selectedFaceNames->empty());

    // Hovering a body offers it; a press on it picks it and starts the drag there.
    f.view.mouseMoved(ViewFixture::ev(f.face));
    EXPECT_EQ(f.view.pointerStyle(), ui::PointerStyle::pointingHand);
    f.view.mouseDown(ViewFixture::ev(f.face));
    EXPECT_TRUE(f.doc().tools.armedBodyMove.get()->picked);
    ASSERT_TRUE(f.view.bodyDragOrigin);
    f.view.mouseUp(ViewFixture::ev(f.face));
    EXPECT_FALSE(f.view.bodyDragOrigin);
}

TEST(InteractiveViewport, SketchMovesHideThePointerOnceOverTheOpenViewport) {
    ViewFixture f;
    f.doc().addSketch(SketchPlane());
    ASSERT_EQ(f.doc().mode(), Document::Mode::sketching);
    f.renderer().camera.lookStraightDown();
    f.doc().view.chromeTopEdge.set(40);

    f.view.mouseMoved(ViewFixture::ev({200, 150}));
    f.view.mouseMoved(ViewFixture::ev({210, 150}));
    EXPECT_TRUE(f.view.pointerHidden);
    EXPECT_EQ(f.hides, 1);
    EXPECT_TRUE(f.doc().controller().cursor.get());
    f.view.mouseMoved(ViewFixture::ev({200, 20}));  // under the chrome
    EXPECT_FALSE(f.view.pointerHidden);
    EXPECT_EQ(f.shows, 1);
    EXPECT_FALSE(f.doc().controller().snappedCursor());

    // An exit from a view laid over the viewport only shows the pointer.
    f.view.mouseMoved(ViewFixture::ev({200, 150}));
    f.renderer().hover = HoverTarget::face(3);
    f.view.mouseExited(ViewFixture::ev({200, 150}), true);
    EXPECT_EQ(f.shows, 2);
    EXPECT_TRUE(f.renderer().hover);
    EXPECT_TRUE(f.doc().controller().cursor.get());
    f.view.mouseExited(ViewFixture::ev({-5, 150}), false);
    EXPECT_EQ(f.shows, 2);
    EXPECT_FALSE(f.renderer().hover);
    EXPECT_FALSE(f.doc().controller().cursor.get());

    // A left drag on nothing draggable neither orbits nor selects.
    const OrbitCamera before = f.renderer().camera;
    f.view.mouseDown(ViewFixture::ev({300, 200}));
    f.view.mouseDragged(ViewFixture::ev({330, 200}, {}, {30, 0}));
    EXPECT_EQ(f.renderer().camera.azimuth, before.azimuth);
    EXPECT_EQ(f.renderer().camera.elevation, before.elevation);
}

TEST(InteractiveViewport, ScrollsFollowTheStoredSchemeReadOnEveryGesture) {
    ViewFixture f;
    auto& camera = f.renderer().camera;
    const auto scroll = [&](bool precise, NavigationModifiers m) {
        camera = OrbitCamera{};
        ViewportEvent e = ViewFixture::ev({200, 150}, m, {3.5f, 4.5f});
        e.precise = precise;
        f.view.scrollWheel(e);
    };
    const auto moved = [&] {
        const OrbitCamera start;
        if (camera.distance != start.distance) return CameraStep::Kind::zoom;
        if (!(camera.target == start.target)) return CameraStep::Kind::pan;
        return CameraStep::Kind::orbit;
    };
    for (const char* scheme : {"cad", "modeller"}) {
        f.defaults->set(kNavigationKey, std::string(scheme));
        scroll(true, {true, true, false});
        EXPECT_EQ(moved(), CameraStep::Kind::pan) << scheme;
        scroll(true, {false, true, true});
        EXPECT_EQ(moved(), CameraStep::Kind::zoom) << scheme;
        EXPECT_NEAR(camera.distance, 100 / std::exp(4.5 * 0.01), 1e-3);
    }
    f.defaults->set(kNavigationKey, std::string("cad"));
    scroll(false, {true, false, false});
    EXPECT_EQ(moved(), CameraStep::Kind::orbit);
    f.defaults->set(kNavigationKey, std::string("modeller"));
    scroll(false, {true, false, false});
    EXPECT_EQ(moved(), CameraStep::Kind::pan);

    camera.distance = 300;
    ViewportEvent pinch = ViewFixture::ev({200, 150});
    pinch.magnification = 0.5;
    f.view.magnify(pinch);
    EXPECT_FLOAT_EQ(camera.distance, 200);
}

TEST(InteractiveViewport, ViewStateIsPublishedOnlyWhenItDiffers) {
    ViewFixture f;
    f.view.publishViewState();
    EXPECT_EQ(f.doc().view.viewportScale.get(), 2);  // no window
    EXPECT_EQ(f.doc().view.viewportPointSize.get(), (ViewportSize{400, 300}));
    const auto told = f.doc().view.viewProjection.notifications();
    f.view.publishViewState();
    EXPECT_EQ(f.doc().view.viewProjection.notifications(), told);
    f.renderer().camera.azimuth += 0.1f;
    f.view.publishViewState();
    EXPECT_EQ(f.doc().view.viewProjection.notifications(), told + 1);
    EXPECT_FALSE(f.doc().selection.gripScreenPoint.get());
    EXPECT_DOUBLE_EQ(f.view.pixelWorldSize(), 100 * 2 * 0.3639702 / 600);
}

TEST(InteractiveViewport, MenuActionsIgnoreForeignPayloadsAndReportRefusals) {
    ViewFixture f;
    const auto undo = f.doc().undoDepth();
    f.view.suppressFeature(std::string("not a feature box"));
    f.view.runContextAction(FeatureBox{3});
    f.view.separateRegions(ContextActionBox{Document::ContextAction::fillet});
    EXPECT_EQ(f.doc().undoDepth(), undo);
    EXPECT_EQ(f.redraws, 0);

    f.view.separateRegions(FeatureBox{42});
    EXPECT_EQ(f.doc().messages.errorMessage.get(), "That feature is no longer here");
    EXPECT_EQ(f.doc().undoDepth(), undo);

    int ran = 0;
    f.view.document.reset();
    f.view.runViewBlock(ViewBlockBox{[&] { ++ran; }});
    EXPECT_EQ(ran, 1);  // needs no document
}

TEST(InteractiveViewport, SketchMenuCommandsRunOnTheSelectionAndSoundTheirRefusals) {
    ViewFixture f;
    f.doc().rebuildState.rebuildsSynchronously.set(true);
    auto sketch = f.doc().addSketch(SketchPlane());
    SketchController& controller = f.doc().controller();
    controller.setSnappingEnabled(false);
    const auto start = sketch->addPoint(0, 0);
    const auto end = sketch->addPoint(30, 3);
    const auto line = sketch->addLine(start, end);

    // A refusal is shown and sounded; the next command that goes ahead clears it.
    f.view.runSketchEdit(EditCommandBox{SketchController::EditCommand::mirror});
    EXPECT_EQ(f.doc().messages.errorMessage.get(), "Select a mirror axis");
    EXPECT_EQ(f.beeps, 1);
    // Any command but the offset takes the remembered corner radius: 2.5 divides in three.
    f.doc().tools.lastSketchFilletRadius.set(2.5);
    f.doc().tools.lastSketchOffset.set(7);
    const auto points = sketch->points->size();
    controller.setSelection({SketchSelection::line(line)});
    f.view.runSketchEdit(EditCommandBox{SketchController::EditCommand::divide});
    EXPECT_EQ(sketch->points->size(), points + 2);
    EXPECT_FALSE(f.doc().messages.errorMessage.get());

    // A constraint from the menu takes the selection; one that cannot apply beeps.
    controller.setSelection({SketchSelection::line(line)});
    f.view.runConstraint(ConstraintBox{MKConstraintKind::horizontal});
    EXPECT_NEAR(sketch->point(start)->y, sketch->point(end)->y, 1e-6);
    EXPECT_EQ(f.beeps, 1);
    controller.setSelection({});
    f.view.runConstraint(ConstraintBox{MKConstraintKind::perpendicular});
    EXPECT_EQ(f.beeps, 2);

    controller.setSelection({SketchSelection::line(line)});
    f.view.deleteSketchSelection();
    EXPECT_FALSE(sketch->line(line));
}

TEST(InteractiveViewport, TheGripIsHoveredWithin36DrawablePixelsWithoutAWindow) {
    ViewFixture f;
    ViewportRenderer& r = f.renderer();
    r.grip = ViewportRenderer::Grip{{0, 0, 0}, {0, 0, 1}};
    r.movedFaceIds = {4, 5, 6};
    const Float2 size = f.view.drawableSize();
    const auto anchor = r.project({0, 0, 0}, size.x, size.y);
    ASSERT_TRUE(anchor);
    // Drawable pixels are view points times 2: 17.5 points off is 35 pixels.
    const Float2 near{anchor->x / 2 - 17.5f, anchor->y / 2}, far{anchor->x / 2 - 18.5f, anchor->y / 2};
    f.view.mouseMoved(ViewFixture::ev(near));
    EXPECT_TRUE(r.gripHovered);
    EXPECT_TRUE(f.doc().selection.gripHovered.get());
    EXPECT_EQ(f.doc().selection.gripHoverHint.get(), "moves 3 faces");
    EXPECT_EQ(f.view.pointerStyle(), ui::PointerStyle::openHand);

    // A press on it says the drag is not in this build, and goes on as any press.
    f.view.mouseDown(ViewFixture::ev(near));
    EXPECT_EQ(f.doc().messages.errorMessage.get(), kGripDragNotBuilt);
    EXPECT_FALSE(f.view.gripDragOrigin);

    f.view.mouseMoved(ViewFixture::ev(far));
    EXPECT_FALSE(r.gripHovered);
    EXPECT_FALSE(f.doc().selection.gripHovered.get());
    EXPECT_FALSE(f.doc().selection.gripHoverHint.get());
    EXPECT_EQ(f.view.pointerStyle(), ui::PointerStyle::arrow);
}

TEST(InteractiveViewport, AnOptionClickOnAFaceOffMyPlaneStartsASketchThere) {
    ViewFixture f;
    f.loadPlate();
    f.doc().addSketch(SketchPlane());
    const auto first = f.doc().controller().sketch.get();
    ASSERT_TRUE(first);
    f.view.mouseMoved(ViewFixture::ev(f.face));
    ASSERT_TRUE(f.doc().controller().faceUnderCursorOffersSketch.get());
    EXPECT_TRUE(f.renderer().hover);
    const NavigationModifiers option{false, true, false};
    f.view.mouseDown(ViewFixture::ev(f.face, option));
    f.view.mouseUp(ViewFixture::ev(f.face, option));
    EXPECT_EQ(f.doc().mode(), Document::Mode::sketching);
    EXPECT_NE(f.doc().controller().sketch.get(), first);
    EXPECT_FALSE(f.doc().controller().faceUnderCursorOffersSketch.get());
    EXPECT_FALSE(f.renderer().hover);
}

TEST(InteractiveViewportDeathTest, AnEventFromAnotherThreadStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InteractiveViewport view;
    EXPECT_DEATH(
        {
            std::thread other([&] { view.mouseMoved(ViewFixture::ev({1, 1})); });
            other.join();
        },
        "mouseMoved ran off the main thread");
}

TEST(InteractiveViewport, AHoveredToolPathTakesTheHoverAndAClickTogglesItsOperation) {
    ViewFixture f;
    f.loadPlate();
    f.doc().machining.toolpaths.set({{7, Toolpath{}}});
    float radius = 0;
    f.view.operationNearPointer = [&](Float2, Float2, const Float4x4&, float r) {
        radius = r;
        return std::optional<int>(7);
    };
    f.view.mouseMoved(ViewFixture::ev(f.face));
    EXPECT_EQ(radius, 6);
    EXPECT_EQ(f.doc().hoveredOperation(), 7);
    EXPECT_FALSE(f.renderer().hover);
    f.view.mouseDown(ViewFixture::ev(f.face));
    f.view.mouseUp(ViewFixture::ev(f.face));
    EXPECT_EQ(f.doc().selection.selectedOperation.get(), 7);
    EXPECT_TRUE(f.doc().selection.selectedFaceNames->empty());
    f.view.mouseUp(ViewFixture::ev(f.face));
    EXPECT_FALSE(f.doc().selection.selectedOperation.get());
}

TEST(InteractiveViewport, WithoutAHookTheDocumentFindsTheToolPathUnderThePointer) {
    ViewFixture f;
    f.loadPlate();
    const auto hit = f.view.faceUnderPointer(f.face);
    ASSERT_TRUE(hit);
    // A cut across the point under the pointer, and a rapid beside it.
    Toolpath path;
    path.operationId = 9;
    path.start = {hit->point.x - 5, hit->point.y, hit->point.z};
    Toolpath::Move cut;
    cut.kind = Toolpath::Move::Kind::feed;
    cut.feed = 500;
    cut.to = {hit->point.x + 5, hit->point.y, hit->point.z};
    path.moves = {cut};
    f.doc().machining.toolpaths.set({{9, path}});
    f.view.mouseMoved(ViewFixture::ev(f.face));
    EXPECT_FALSE(f.doc().hoveredOperation());  // toolpaths are picked while manufacturing only
    f.doc().setMode(Document::Mode::manufacture);
    f.view.mouseMoved(ViewFixture::ev(f.face));
    EXPECT_EQ(f.doc().hoveredOperation(), 9);
    f.view.mouseMoved(ViewFixture::ev(f.empty));
    EXPECT_FALSE(f.doc().hoveredOperation());
}

TEST(InteractiveViewport, ABodyDragMovesThePickedBodyInOneFeature) {
    ViewFixture f;
    f.loadPlate();
    f.doc().rebuildState.rebuildsSynchronously.set(true);
    f.doc().armMoveBody();
    const auto features = f.doc().part().features->size();
    f.view.mouseDown(ViewFixture::ev(f.face));
    ASSERT_TRUE(f.view.bodyDragOrigin);
    f.view.mouseDragged(ViewFixture::ev({f.face.x + 40, f.face.y + 30}, {}, {40, 30}));
    f.view.mouseUp(ViewFixture::ev({f.face.x + 40, f.face.y + 30}));
    EXPECT_FALSE(f.view.bodyDragOrigin);
    EXPECT_FALSE(f.doc().tools.armedBodyMove.get());  // put down once the body moved
    EXPECT_EQ(f.doc().part().features->size(), features + 1);
    EXPECT_EQ(f.view.pointerStyle(), ui::PointerStyle::arrow);
}

TEST(InteractiveViewport, FeatureActionsWorkOnTheFeaturesBehindTheSelection) {
    ViewFixture f;
    f.loadPlate();
    f.doc().rebuildState.rebuildsSynchronously.set(true);
    f.view.mouseMoved(ViewFixture::ev(f.face));
    f.view.mouseUp(ViewFixture::ev(f.face));
    const auto behind = f.doc().selectedFeatures();
    ASSERT_FALSE(behind.empty());
    const Feature extrude = behind.front();
    ASSERT_TRUE(extrude.sketchId);

    f.view.editSketchBehind();
    EXPECT_EQ(f.doc().mode(), Document::Mode::sketching);
    ASSERT_TRUE(f.doc().controller().sketch.get());
    EXPECT_EQ(f.doc().controller().sketch.get()->id, *extrude.sketchId);

    // Delete does nothing while a sketch is edited.
    const auto features = f.doc().part().features->size();
    f.view.deleteSelected();
    EXPECT_EQ(f.doc().part().features->size(), features);
    f.view.finishSketch();
    EXPECT_NE(f.doc().mode(), Document::Mode::sketching);

    const auto opOf = [&](int id) {
        for (const Feature& feature : f.doc().part().features.get())
            if (feature.id == id) return feature.op;
        return MKBooleanOp::none;
    };
    f.view.changeToJoin(FeatureBox{extrude.id});
    EXPECT_EQ(opOf(extrude.id), MKBooleanOp::join);
    f.view.changeToCut(std::string("wrong payload"));
    EXPECT_EQ(opOf(extrude.id), MKBooleanOp::join);

    f.view.mouseMoved(ViewFixture::ev(f.face));
    f.view.mouseUp(ViewFixture::ev(f.face));
    ASSERT_FALSE(f.doc().selectedFeatures().empty());
    f.view.deleteSelected();
    EXPECT_LT(f.doc().part().features->size(), features);
}

}  // namespace
}  // namespace morvo
