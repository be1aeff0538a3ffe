#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/Dispatch.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/GLCompositor.h"
#include "platform/ui/host_sdl/SdlHost.h"

#include <SDL.h>

using namespace morvo::ui;

TEST(SdlHost, QueuedEventsReachButtonsAndFields) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    int clicks = 0;
    std::string text;
    bool focused = false;
    int submits = 0;
    std::string error;
    auto host = SdlWindowHost::open(
        "test", {200, 100},
        [&] {
            return VStack({Button([&] { ++clicks; }, ColorFill({0, 0, 255, 1}).frame(200, 50)),
                           TextField({[&] { return text; }, [&](const std::string& t) { text = t; }},
                                     {.focused = {[&] { return focused; }, [&](const bool& f) { focused = f; }},
                                      .onSubmit = [&] { ++submits; }})
                               .frame(200, 50)},
                          0);
        },
        &error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_GE(host->drawCount(), 1);

    host->postClick({100, 25});
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(clicks, 1);

    host->postClick({100, 75});
    host->postText("Plate");
    host->postKey(Key::returnKey);
    int before = host->drawCount();
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_TRUE(focused);
    EXPECT_EQ(text, "Plate");
    EXPECT_EQ(submits, 1);
    EXPECT_GT(host->drawCount(), before);  // the change was drawn

    // Work posted to the main queue from another thread runs in the loop and
    // what it changes is drawn.
    std::thread worker([&] {
        morvo::mainQueue().post([&] {
            text = "From a worker";
            host->window().setNeedsUpdate();
        });
    });
    worker.join();
    before = host->drawCount();
    ASSERT_TRUE(host->runOnce(1));
    EXPECT_EQ(text, "From a worker");
    EXPECT_GT(host->drawCount(), before);

    host->postClose();
    EXPECT_FALSE(host->runOnce(0));
}

TEST(SdlHost, TheInputMethodRunsWhileAFieldHasTheFocusAndTheClipboardIsTheDesktops) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string text;
    bool focused = false;
    std::string error;
    auto host = SdlWindowHost::open(
        "test", {200, 40},
        [&] {
            return TextField({[&] { return text; }, [&](const std::string& t) { text = t; }},
                             {.focused = {[&] { return focused; }, [&](const bool& f) { focused = f; }}})
                .frame(200, 40);
        },
        &error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_FALSE(host->app().textInputActive());
    host->postClick({100, 20});
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_TRUE(host->app().textInputActive());
    ASSERT_TRUE(host->appWindow().post({.kind = RawEvent::Kind::editing, .text = "にほ", .cursor = 2}, &error))
        << error;
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(text, "");  // still being composed
    host->postText("日本");
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(text, "日本");
    for (const char* key : {"a", "c"})
        ASSERT_TRUE(host->appWindow().post({.kind = RawEvent::Kind::key, .keyName = key, .modifiers = {.ctrl = true}},
                                           &error))
            << error;
    ASSERT_TRUE(host->runOnce(0));
    char* board = SDL_GetClipboardText();
    EXPECT_STREQ(board, "日本");
    SDL_free(board);
    host->postKey(Key::escape);
    focused = false;
    host->window().setNeedsUpdate();
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_FALSE(host->app().textInputActive());
}

TEST(SdlHost, DrawsFramesOnlyWhileSomethingMoves) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bool spinning = true;
    std::string error;
    auto host = SdlWindowHost::open(
        "test", {100, 100},
        [&] { return spinning ? ProgressSpinner(ControlSize::small) : ColorFill({0, 0, 255, 1}).frame(10, 10); },
        &error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->runOnce(0));
    int before = host->drawCount();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(host->drawCount(), before + 3);
    EXPECT_TRUE(host->window().isAnimating());
    spinning = false;
    host->window().setNeedsUpdate();
    ASSERT_TRUE(host->runOnce(0));
    EXPECT_FALSE(host->window().isAnimating());
    before = host->drawCount();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host->runOnce(0));
    EXPECT_EQ(host->drawCount(), before);
}

TEST(SdlHost, WindowsComposeTheirLayerThroughOneGLContext) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto app = App::start(&error);
    ASSERT_TRUE(app) << error;
    // The top half opaque, the bottom half half-covered: the layer's alpha
    // must blend over the window's white.
    auto open = [&](Color top) {
        return app->openWindow({.title = "test", .size = {100, 60}},
                               [top] {
                                   return VStack({ColorFill(top).frame(100, 30),
                                                  ColorFill({0, 0, 0, 0.5}).frame(100, 30)},
                                                 0);
                               },
                               &error);
    };
    AppWindow* first = open({255, 0, 0, 1});
    AppWindow* second = open({0, 0, 255, 1});
    ASSERT_TRUE(first && second) << error;
    // The machines this runs on have Mesa, whose offscreen driver gives a context.
    EXPECT_TRUE(first->composesWithGL());
    EXPECT_TRUE(second->composesWithGL());
    for (auto [w, top] : {std::pair{first, Color{255, 0, 0, 1}}, std::pair{second, Color{0, 0, 255, 1}}}) {
        auto shot = w->screenshot();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width(), 100);
        EXPECT_EQ(shot->height(), 60);
        EXPECT_EQ(shot->pixel(50, 10), top);
        Color grey = shot->pixel(50, 45);
        EXPECT_NEAR(grey.red, 128, 1);
        EXPECT_NEAR(grey.blue, 128, 1);
        EXPECT_EQ(grey.alpha, 1);
    }
    EXPECT_GE(first->drawCount(), 1);
}

namespace {

// Clears its area to the viewport colour, straight through the device.
class ClearingContent final : public ViewportContent {
public:
    bool drawOnDevice(const ViewportArea& area, std::string*) override {
        using ClearColor = void (*)(float, float, float, float);
        using Clear = void (*)(unsigned);
        auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        clearColor(14 / 255.f, 15 / 255.f, 19 / 255.f, 1);
        clear(0x4000);  // the colour buffer
        areas.push_back(area);
        return true;
    }
    std::shared_ptr<const morvo::gfx::Image> lastPicture() const override { return nullptr; }
    std::vector<ViewportArea> areas;
};

}  // namespace

TEST(SdlHost, ViewportsDrawUnderTheLayerAndOnlyChangesGoUp) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto content = std::make_shared<ClearingContent>();
    bool lit = false;
    std::string error;
    auto host = SdlWindowHost::open(
        "test", {100, 60},
        [&] {
            // Red behind the host, a blue bar over its top, a small lamp below.
            return ZStack({ColorFill({255, 0, 0, 1}), ViewportHost(content).frame(60, 40),
                           VStack({ColorFill({0, 0, 255, 1}).frame(100, 15), Spacer(),
                                   ColorFill(lit ? Color{0, 255, 0, 1} : Color{255, 0, 0, 1}).frame(4, 4)},
                                  0)})
                .frame(100, 60);
        },
        &error);
    ASSERT_TRUE(host) << error;
    std::vector<AppWindow::FrameStats> frames;
    host->appWindow().onFrame = [&](const AppWindow::FrameStats& s) { frames.push_back(s); };
    ASSERT_TRUE(host->runOnce(0));
    ASSERT_TRUE(host->appWindow().composesWithGL());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].uploaded, (std::vector<Rect>{{0, 0, 100, 60}}));
    ASSERT_EQ(content->areas.size(), 1u);
    EXPECT_EQ(content->areas[0].x, 20);
    EXPECT_EQ(content->areas[0].y, 10);
    EXPECT_EQ(content->areas[0].width, 60);
    EXPECT_EQ(content->areas[0].height, 40);

    auto shot = host->appWindow().screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(50, 30), (Color{14, 15, 19, 1}));
    EXPECT_EQ(shot->pixel(50, 12), (Color{0, 0, 255, 1}));
    EXPECT_EQ(shot->pixel(5, 30), (Color{255, 0, 0, 1}));

    // Nothing changed: nothing goes up and nothing is shown.
    frames.clear();
    ASSERT_TRUE(host->runOnce(0));
    for (const auto& f : frames) {
        EXPECT_TRUE(f.uploaded.empty());
        EXPECT_FALSE(f.presented);
    }

    // The viewport alone: drawn again, no UI rectangle uploaded.
    frames.clear();
    size_t drawn = content->areas.size();
    content->setNeedsRedraw();
    ASSERT_TRUE(host->runOnce(0));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].uploaded.empty());
    EXPECT_TRUE(frames[0].presented);
    EXPECT_EQ(content->areas.size(), drawn + 1);

    // A small change uploads a small rectangle around it.
    frames.clear();
    lit = true;
    host->window().setNeedsUpdate();
    ASSERT_TRUE(host->runOnce(0));
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].uploaded.size(), 1u);
    Rect up = frames[0].uploaded[0];
    EXPECT_LE(up.minX(), 48);
    EXPECT_GE(up.maxX(), 52);
    EXPECT_GE(up.minY(), 40);
    EXPECT_LE(up.width, 6);
    shot = host->appWindow().screenshot();
    EXPECT_EQ(shot->pixel(50, 58), (Color{0, 255, 0, 1}));
}

TEST(SdlHost, AFallbackScaleMakesPointsOfSeveralPixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto app = App::start(&error);
    ASSERT_TRUE(app) << error;
    bool clicked = false;
    AppWindow* w = app->openWindow({.title = "test", .size = {100, 60}, .fallbackScale = 2},
                                   [&] { return Button([&] { clicked = true; }, ColorFill({0, 0, 255, 1}).frame(20, 20)); },
                                   &error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->backingScale(), 2);
    EXPECT_EQ(w->size(), (Size{100, 60}));
    auto shot = w->screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->pixel(100, 60), (Color{0, 0, 255, 1}));
    EXPECT_EQ(shot->pixel(60, 60), (Color{255, 255, 255, 1}));
    ASSERT_TRUE(w->window().root());
    EXPECT_EQ(w->window().root()->env->get(displayScaleKey), 2);
    // Input in points reaches the view drawn there.
    w->post({.kind = RawEvent::Kind::motion, .location = {50, 30}});
    w->post({.kind = RawEvent::Kind::button, .location = {50, 30}, .button = 1, .down = true});
    w->post({.kind = RawEvent::Kind::button, .location = {50, 30}, .button = 1, .down = false});
    app->runOnce(0);
    EXPECT_TRUE(clicked);
}

TEST(SdlHost, ChangedRectanglesCoverEveryChangeInBands) {
    auto before = morvo::gfx::Image::make(200, 100);
    before->clear({255, 255, 255, 1});
    auto after = *before;
    EXPECT_TRUE(changedRectangles(*before, after).empty());
    // Two spots in rows far apart, one spanning two bands.
    for (auto [x, y] : {std::pair{10, 5}, {12, 20}, {150, 80}}) after.data()[y * 200 + x] = 0xff000000u;
    auto rects = changedRectangles(*before, after);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (Rect{9, 0, 5, 33}));
    EXPECT_EQ(rects[1], (Rect{149, 79, 3, 18}));
}

namespace {

struct Probe {
    std::vector<std::string> lines;
    View view() {
        return EventCatcher([this](const InputEvent& e) {
            lines.push_back(describe(e));
            return true;
        });
    }
    bool saw(const std::string& prefix) const {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

std::unique_ptr<App> startApp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto app = App::start(&error);
    EXPECT_TRUE(app) << error;
    return app;
}

}  // namespace

TEST(SdlApp, RoutesEachWindowsEventsByItsIdAndDropsUnknownOnes) {
    auto app = startApp();
    ASSERT_TRUE(app);
    Probe one, two;
    std::string error;
    AppWindow* a = app->openWindow({.title = "one", .size = {200, 100}}, [&] { return one.view(); }, &error);
    AppWindow* b = app->openWindow({.title = "two", .size = {200, 100}}, [&] { return two.view(); }, &error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_NE(a->id(), b->id());
    app->runOnce(0);
    a->window().makeFocused(a->window().findKind("EventCatcher"));
    // An app's tap hears the presses, keys and scrolls of every window.
    std::vector<std::string> tapped;
    int tap = app->addEventTap([&](const InputEvent& e) { tapped.push_back(describe(e)); });

    a->post({.kind = RawEvent::Kind::wheel, .delta = {0, 1.5}});
    a->post({.kind = RawEvent::Kind::wheel, .delta = {0, 1}});
    a->post({.kind = RawEvent::Kind::key, .down = true, .keyName = "BACKSPACE"});
    a->post({.kind = RawEvent::Kind::key, .down = true, .keyName = "delete", .modifiers = {.ctrl = true}});
    a->post({.kind = RawEvent::Kind::key, .down = true, .keyName = "q", .repeat = true});
    b->post({.kind = RawEvent::Kind::button, .location = {20, 30}, .button = 2, .down = true, .clicks = 2});
    app->runOnce(0);
    EXPECT_TRUE(one.saw("scroll dx=0 dy=1.5 precise"));
    EXPECT_TRUE(one.saw("scroll dx=0 dy=1 wheel"));
    EXPECT_TRUE(one.saw("key Delete"));
    EXPECT_TRUE(one.saw("key ForwardDelete +Ctrl"));
    EXPECT_TRUE(one.saw("key q repeat"));  // no semantic name: its characters only
    EXPECT_EQ(two.lines, std::vector<std::string>{"down (20, 30) middle clicks=2"});
    EXPECT_EQ(tapped, (std::vector<std::string>{"scroll dx=0 dy=1.5 precise at (0, 0)", "scroll dx=0 dy=1 wheel at (0, 0)",
                                                "key Delete", "key ForwardDelete +Ctrl", "key q repeat",
                                                "down (20, 30) middle clicks=2"}));
    app->removeEventTap(tap);

    // A pinch has no window of its own: it magnifies the view under the pointer.
    a->post({.kind = RawEvent::Kind::motion, .location = {120, 40}});
    a->post({.kind = RawEvent::Kind::pinch, .magnification = 0.25});
    app->runOnce(0);
    EXPECT_TRUE(one.saw("magnify by=0.25 at (120, 40)")) << one.lines.back();
    EXPECT_EQ(two.lines.size(), 1u);
    EXPECT_FALSE(a->post({.kind = RawEvent::Kind::key, .keyName = "NoSuchKey"}, &error));
    EXPECT_EQ(error, "No key is called \"NoSuchKey\".");

    // A window that has gone takes its events with it.
    uint32_t gone = b->id();
    b->post({.kind = RawEvent::Kind::button, .location = {5, 5}, .button = 1, .down = true});
    b->close();
    two.lines.clear();
    ASSERT_TRUE(app->runOnce(0));
    EXPECT_FALSE(app->windowWithId(gone));
    EXPECT_EQ(app->windows().size(), 1u);

    // Losing the focus releases hover and shows a hidden pointer again.
    a->post({.kind = RawEvent::Kind::motion, .location = {50, 50}});
    app->runOnce(0);
    a->window().hidePointer();
    int lost = 0;
    a->onFocusLost = [&] { ++lost; };
    a->post({.kind = RawEvent::Kind::focus, .down = false});
    app->runOnce(0);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(one.saw("exit (50, 50)"));
    EXPECT_FALSE(a->window().pointerHidden());
    EXPECT_FALSE(app->pointerHidden());
}

TEST(SdlApp, CloseRequestsReachTheAppAndTheWindowStays) {
    auto app = startApp();
    ASSERT_TRUE(app);
    std::string error;
    WindowOptions options{.title = "chrome", .size = {400, 300}, .style = WindowStyle::borderless, .buttonsWidth = 78};
    int undo = 0;
    AppWindow* w = app->openWindow(
        options,
        [&] {
            return VStack({HStack({Spacer(), Button([&] { ++undo; }, ColorFill({0, 0, 0, 1}).frame(30, 30))
                                                 .testId("undo")
                                                 .frame(60, 44)},
                                  0)
                               .frame(std::nullopt, 44),
                           ColorFill({1, 1, 1, 1})},
                          0);
        },
        &error);
    ASSERT_TRUE(w) << error;
    w->setDragRegions({{0, 0, 400, 44}});
    int requests = 0;
    w->onCloseRequest = [&] { ++requests; };
    app->runOnce(0);

    // The drawn close button and the window manager's close both ask.
    Node* close = w->window().find([](const Node& n) { return n.accessibilityLabel == "Close"; });
    ASSERT_TRUE(close);
    EXPECT_LE(close->frame.maxX(), 78);
    Point c = close->frame.center();
    w->post({.kind = RawEvent::Kind::motion, .location = c});
    w->post({.kind = RawEvent::Kind::button, .location = c, .button = 1, .down = true});
    w->post({.kind = RawEvent::Kind::button, .location = c, .button = 1, .down = false});
    w->post({.kind = RawEvent::Kind::close});
    ASSERT_TRUE(app->runOnce(0));
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(app->windows().size(), 1u);

    // The bar drags the window, except over its controls and the buttons' room.
    Node* undoButton = w->window().find([](const Node& n) { return n.testId == "undo"; });
    ASSERT_TRUE(undoButton);
    struct Case {
        Point p;
        WindowRegion region;
    } cases[] = {{{200, 20}, WindowRegion::drag},          {undoButton->frame.center(), WindowRegion::normal},
                 {{40, 20}, WindowRegion::normal},         {{200, 200}, WindowRegion::normal},
                 {{200, 1}, WindowRegion::resizeTop},      {{399, 299}, WindowRegion::resizeBottomRight},
                 {{1, 150}, WindowRegion::resizeLeft}};
    for (const auto& k : cases) EXPECT_EQ(w->regionAt(k.p), k.region) << k.p.x << "," << k.p.y;

    // The title, size and place a window's frame is saved by.
    w->setTitle("Renamed");
    EXPECT_EQ(w->title(), "Renamed");
    w->setSize({500, 320});
    EXPECT_EQ(w->size(), (Size{500, 320}));
    EXPECT_EQ(w->window().size(), (Size{500, 320}));
}

TEST(SdlApp, TheLoopSleepsUntilTheMainQueueHasWorkDue) {
    auto app = startApp();
    ASSERT_TRUE(app);
    std::string error;
    AppWindow* w = app->openWindow({.title = "t", .size = {50, 50}}, [] { return EmptyView(); }, &error);
    ASSERT_TRUE(w) << error;
    app->runOnce(0);
    bool ran = false;
    morvo::mainQueue().postAfter(std::chrono::milliseconds(50), [&] { ran = true; });
    auto start = std::chrono::steady_clock::now();
    // Not a 50 ms poll: the wait ends when the task falls due, not at 10 s.
    while (!ran && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) app->runOnce(10);
    EXPECT_TRUE(ran);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(SdlApp, ADisplayThatCannotStartIsReportedInOneSentence) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(App::start(&error));
    EXPECT_EQ(error.rfind("Could not start the display: ", 0), 0u) << error;
    EXPECT_EQ(error.back(), '.');
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlApp, EachWindowRedrawsOnceForABurstAndShowsThePointerShapeUnderThePointer) {
    auto app = startApp();
    ASSERT_TRUE(app);
    Probe one, two;
    std::string error;
    AppWindow* a = app->openWindow(
        {.title = "one", .size = {200, 100}},
        [&] {
            return HStack({one.view().frame(100, 100), two.view().frame(100, 100).pointerStyle(PointerStyle::crosshair)},
                          0);
        },
        &error);
    AppWindow* b = app->openWindow({.title = "two", .size = {200, 100}}, [] { return EmptyView(); }, &error);
    ASSERT_TRUE(a && b) << error;
    app->runOnce(0);
    int drawsA = a->drawCount(), drawsB = b->drawCount();
    for (double x : {10, 20, 30, 150}) a->post({.kind = RawEvent::Kind::motion, .location = {x, 50}});
    app->runOnce(0);
    EXPECT_EQ(a->drawCount(), drawsA + 1);
    EXPECT_EQ(b->drawCount(), drawsB);
    EXPECT_EQ(a->pointerStyle(), PointerStyle::crosshair);
    a->post({.kind = RawEvent::Kind::motion, .location = {50, 50}});
    app->runOnce(0);
    EXPECT_EQ(a->pointerStyle(), PointerStyle::arrow);
}
