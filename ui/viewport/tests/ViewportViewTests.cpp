// The viewport hosted in a window: made, updated and dismantled with the
// view tree, the keyboard focus it takes and is given back, and the pointer
// it hides while sketching.
#include "ui/viewport/ViewportView.h"

#include "model/document/DocumentServices.h"
#include "model/sketch/Sketch.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/fields/LiveValueField.h"
#include "ui/fields/ViewportFocus.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

using namespace ui;

std::shared_ptr<ViewportRenderer> deviceless() {
    return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
}

// A value entry above the hosted viewport; `shown` takes the viewport away.
struct HostedWindow {
    HeadlessDocument made = *tryMakeHeadlessDocument(deviceless);
    std::vector<SketchLiveInput::Field> fields{{"L", "mm", 4}};
    std::vector<std::vector<std::string>> commits;
    bool shown = true;
    UiDriver driver{[this] {
                        LiveValueField f{made.document, fields, std::nullopt, nullptr,
                                         [this](const std::vector<std::string>& t) { commits.push_back(t); }};
                        return VStack({f.view(), shown ? ViewportView(made.renderer, made.document).frame(400, 240)
                                                       : EmptyView()});
                    },
                    {400, 300}};

    HostedWindow() {
        mainQueue().drain();
        driver.window().update();
    }
    Node* viewport() { return findViewportView(driver.window()); }
    InteractiveViewport* view() { return interactiveViewportOf(viewport()); }
    Point centre() {
        const Rect f = viewport()->frame;
        return {f.x + f.width / 2, f.y + f.height / 2};
    }
    void settle() {
        mainQueue().drain();
        driver.window().update();
    }
};

TEST(ViewportView, TheFocusComesBackToTheHostedViewAfterAValueEntryCommits) {
    HostedWindow w;
    ASSERT_TRUE(w.view());
    EXPECT_EQ(w.view()->document, w.made.document);
    EXPECT_EQ(w.view()->renderer.lock(), w.made.renderer);
    EXPECT_TRUE(w.made.renderer->onFrame);
    EXPECT_TRUE(w.made.document->services().window.focusViewport);

    // A press on the viewport takes the keyboard.
    EXPECT_TRUE(w.driver.clickAt(w.centre()));
    EXPECT_TRUE(w.viewport()->isFocused());

    w.made.document->setValueInputRequested(true);
    w.driver.window().update();
    EXPECT_FALSE(w.viewport()->isFocused());
    w.driver.type("7");
    w.driver.press(Key::returnKey);
    ASSERT_EQ(w.commits.size(), 1u);
    w.settle();
    ASSERT_TRUE(w.viewport());
    EXPECT_TRUE(w.view());
    EXPECT_TRUE(w.viewport()->isFocused());
    EXPECT_EQ(w.driver.window().focusedNode(), w.viewport());

    // The document's own call gives it back too.
    w.driver.window().clearFocus();
    w.made.document->services().window.focusViewport(*w.made.document);
    w.settle();
    EXPECT_TRUE(w.viewport()->isFocused());
}

TEST(ViewportView, AHiddenPointerIsShownOnceWhenTheSketchIsLeftAndWhenTheViewGoes) {
    HostedWindow w;
    Document& doc = *w.made.document;
    doc.addSketch(SketchPlane());
    w.made.renderer->camera.lookStraightDown();
    Window& window = w.driver.window();
    window.pointerMove(w.centre());
    window.pointerMove({w.centre().x + 5, w.centre().y});
    ASSERT_TRUE(w.view()->pointerHidden);
    EXPECT_TRUE(window.pointerHidden());

    doc.exitSketch();
    window.setNeedsUpdate();
    window.update();
    EXPECT_FALSE(w.view()->pointerHidden);
    EXPECT_FALSE(window.pointerHidden());
    window.hidePointer();  // someone else's hide stays: no second show
    window.setNeedsUpdate();
    window.update();
    EXPECT_TRUE(window.pointerHidden());
    window.showPointer();

    doc.addSketch(SketchPlane());
    window.pointerMove(w.centre());
    window.pointerMove({w.centre().x - 5, w.centre().y});
    ASSERT_TRUE(window.pointerHidden());
    w.shown = false;
    window.setNeedsUpdate();
    window.update();
    EXPECT_FALSE(w.viewport());
    EXPECT_FALSE(window.pointerHidden());
    EXPECT_FALSE(doc.services().window.focusViewport);

    // Shown again, it is made again.
    w.shown = true;
    window.setNeedsUpdate();
    window.update();
    ASSERT_TRUE(w.view());
    EXPECT_EQ(w.view()->document, w.made.document);
    EXPECT_TRUE(doc.services().window.focusViewport);
}

TEST(ViewportView, OrbitDragsAndScrollsReachTheCameraInViewPoints) {
    HostedWindow w;
    Window& window = w.driver.window();
    auto& camera = w.made.renderer->camera;
    const float azimuth = camera.azimuth;
    window.pointerDown(w.centre());
    window.pointerMove({w.centre().x + 10, w.centre().y});
    window.pointerMove({w.centre().x + 30, w.centre().y});
    window.pointerUp({w.centre().x + 30, w.centre().y});
    EXPECT_NEAR(camera.azimuth, azimuth - 30 * kOrbitRate, 1e-5);

    const float distance = camera.distance;
    window.scroll(w.centre(), {0, 2}, false);
    EXPECT_NEAR(camera.distance, distance / std::exp(2 * kWheelZoomRate), 1e-3);
    window.magnify(w.centre(), 1);
    EXPECT_NEAR(camera.distance, distance / std::exp(2 * kWheelZoomRate) / 2, 1e-3);

    // The drawing publishes the view's state into the document.
    window.setNeedsUpdate();
    auto image = gfx::Image::make(400, 300);
    window.render(*image);
    EXPECT_EQ(w.made.document->view.viewportPointSize.get(), (ViewportSize{400, 240}));
}

}  // namespace
}  // namespace morvo
