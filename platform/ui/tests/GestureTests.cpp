#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/Focusable.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/draw/CanvasView.h"
#include "platform/ui/draw/Draw.h"
#include "platform/text/NumberText.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo;
using namespace morvo::ui;

namespace {

std::string step(const char* what, const DragValue& v) {
    return cformat("%s %g,%g %g,%g", what, v.startLocation.x, v.startLocation.y, v.translation.width,
                   v.translation.height);
}

// A 100 × 100 pad at (50, 50) of the window, holding a 20 × 20 button at its centre.
struct Pad {
    std::vector<std::string> log;
    double minimum = 4;
    UiDriver driver{[this] {
                        auto button = Button([this] { log.push_back("click"); }, ColorFill({0, 0, 0, 1}))
                                          .frame(20, 20)
                                          .accessibilityLabel("button");
                        View pad = ZStack({ColorFill({200, 200, 200, 1}), button}).frame(100, 100);
                        return gesture(pad, DragGesture{minimum,
                                                        [this](const DragValue& v) { log.push_back(step("changed", v)); },
                                                        [this](const DragValue& v) { log.push_back(step("ended", v)); }})
                            .padding(50);
                    },
                    {200, 200}};
    void drag(Point from, std::vector<Point> moves) {
        Window& w = driver.window();
        w.pointerMove(from);
        w.pointerDown(from);
        for (Point m : moves) w.pointerMove({from.x + m.x, from.y + m.y});
        Point last = moves.empty() ? from : Point{from.x + moves.back().x, from.y + moves.back().y};
        w.pointerUp(last);
        w.update();
    }
};

}  // namespace

TEST(Gestures, ADragRunsTogetherWithTheButtonsInsideIt) {
    // Started on the button: the drag reports running translations in the
    // pad's own points, and the button gets no click.
    Pad a;
    a.drag({100, 100}, {{10, 2}, {20, 4}, {20, 6}});
    EXPECT_EQ(a.log, (std::vector<std::string>{"changed 50,50 10,2", "changed 50,50 20,4", "changed 50,50 20,6",
                                               "ended 50,50 20,6"}));
    // A press that moves less than the minimum stays the button's click.
    Pad b;
    b.drag({100, 100}, {{3, 0}});
    EXPECT_EQ(b.log, (std::vector<std::string>{"click"}));
    // Off the button the pad itself takes the press.
    Pad c;
    c.drag({60, 60}, {{2, 0}, {6, 0}});
    EXPECT_EQ(c.log, (std::vector<std::string>{"changed 10,10 6,0", "ended 10,10 6,0"}));
}

TEST(Gestures, AZeroMinimumActsFromTheFirstTouch) {
    Pad p;
    p.minimum = 0;
    p.drag({70, 80}, {{1, 1}});
    EXPECT_EQ(p.log, (std::vector<std::string>{"changed 20,30 0,0", "changed 20,30 1,1", "ended 20,30 1,1"}));
    // A press that is let go of by the window losing the focus ends nothing.
    Pad q;
    q.minimum = 0;
    q.driver.window().pointerDown({70, 80});
    q.driver.window().setFocused(false);
    q.driver.window().pointerMove({90, 90});
    EXPECT_EQ(q.log, (std::vector<std::string>{"changed 20,30 0,0"}));
}

TEST(Gestures, TheTapChoiceHoldsASingleTapForTheDoubleClickInterval) {
    std::vector<std::string> log;
    UiDriver driver(
        [&] {
            return gesture(Canvas([](CanvasContext&, Size) {}).frame(40, 40),
                           TapChoice{[&](Point at) { log.push_back(cformat("single %g,%g", at.x, at.y)); },
                                     [&](Point at) { log.push_back(cformat("double %g,%g", at.x, at.y)); }})
                .environment(doubleClickIntervalKey, 0.3);
        },
        {40, 40});
    Window& w = driver.window();
    w.pointerDown({5, 6});
    w.pointerUp({5, 6});
    driver.advance(0.25);
    EXPECT_TRUE(log.empty());
    driver.advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"single 5,6"}));
    log.clear();
    // A double click is one double tap and no single one.
    w.pointerDown({5, 6}, PointerButton::left, 1);
    w.pointerUp({5, 6});
    driver.advance(0.1);
    w.pointerDown({5, 6}, PointerButton::left, 2);
    w.pointerUp({5, 6});
    driver.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"double 5,6"}));
    // Two first clicks in quick succession (the desktop did not pair them):
    // the earlier single tap is not lost.
    log.clear();
    w.pointerDown({5, 6}, PointerButton::left, 1);
    w.pointerUp({5, 6});
    w.pointerDown({30, 30}, PointerButton::left, 1);
    w.pointerUp({30, 30});
    EXPECT_EQ(log, (std::vector<std::string>{"single 5,6"}));
    driver.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"single 5,6", "single 30,30"}));
}

TEST(Gestures, TapsCountClicksAndAGestureFocusesTheCanvasItHolds) {
    int singles = 0, doubles = 0;
    UiDriver driver(
        [&] {
            View canvas = Focusable(Canvas([](CanvasContext&, Size) {}), {.kind = "SketchCanvas"});
            return gesture(gesture(canvas, TapGesture{2, [&](Point) { ++doubles; }}),
                           TapGesture{1, [&](Point) { ++singles; }})
                .frame(40, 40);
        },
        {40, 40});
    Window& w = driver.window();
    w.pointerDown({5, 5}, PointerButton::left, 1);
    w.pointerUp({5, 5});
    w.pointerDown({5, 5}, PointerButton::left, 2);
    w.pointerUp({5, 5});
    w.update();
    // The inner gesture takes the clicks: only its count of two fires.
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);
    Node* canvas = driver.findKind("SketchCanvas");
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->isFocused());
}

TEST(HitShapes, EachShapeTakesOnlyItsOwnPointsAndHoversOnItsOwn) {
    // Four shapes filling one 60 × 60 box, front to back: a triangle over
    // the upper-left half, a circle, a rounded rectangle and the rectangle.
    std::vector<std::string> log;
    auto hoverLog = [&](std::string name) {
        return [&log, name](bool inside) { log.push_back(name + (inside ? " in" : " out")); };
    };
    auto area = [&](std::string name, ShapeFn shape, double w = 60, double h = 60) {
        return Button([&log, name] { log.push_back(name + " click"); }, ColorFill({0, 0, 0, 0.1}))
            .contentShape(shape.path)
            .onHover(hoverLog(name))
            .frame(w, h);
    };
    UiDriver driver(
        [&] {
            return ZStack({area("rect", shapes::rectangle()), area("rounded", shapes::roundedRect(8)),
                           area("circle", shapes::circle()),
                           area("triangle", shapes::polygon({{0, 0}, {60, 0}, {0, 60}}))})
                .frame(100, 60);
        },
        {100, 60});
    // The box lies at x 20 … 80.
    struct Case {
        Point at;
        const char* name;
    } cases[] = {{{25, 5}, "triangle"}, {{70, 50}, "circle"}, {{79, 20}, "rounded"}, {{79, 59}, "rect"}};
    for (const Case& c : cases) {
        driver.clickAt(c.at);
        EXPECT_EQ(log.back(), std::string(c.name) + " click") << c.name;
    }
    // A circle inscribed in a wide box is round, not the box's ellipse.
    UiDriver wide([&] { return area("wide", shapes::circle(), 100, 40); }, {100, 40});
    wide.clickAt({25, 20});
    wide.clickAt({50, 5});
    EXPECT_EQ(log.back(), "wide click");
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("wide click")), 1);
    // Moving from the triangle to the circle: the triangle leaves, the circle comes.
    driver.window().pointerMove({25, 5});
    log.clear();
    driver.window().pointerMove({70, 40});
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"circle in", "triangle out"}));
}

TEST(HitShapes, LeavingOneViewIsToldBeforeArrivingAtTheNext) {
    std::vector<std::string> log;
    auto box = [&log](std::string name) {
        return Button([] {}, ColorFill({0, 0, 0, 0.1})).frame(40, 40).onHover([&log, name](bool inside) {
            log.push_back(name + (inside ? " in" : " out"));
        });
    };
    UiDriver driver([&] { return HStack({box("first"), box("second")}, 0).frame(80, 40); }, {80, 40});
    driver.window().pointerMove({60, 20});
    log.clear();
    // Towards the view drawn earlier: its arrival still comes second.
    driver.window().pointerMove({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"second out", "first in"}));
}
