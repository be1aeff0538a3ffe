#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "platform/dispatch/Dispatch.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/anim/Animation.h"
#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;
using morvo::gfx::Color;

TEST(TimingCurve, StandardCurveRunsFromZeroToOneWithoutGoingBack) {
    Animation a = Animation::standard();
    EXPECT_EQ(a.duration(), 0.22);
    EXPECT_EQ(Animation::standardQuick().duration(), 0.12);
    EXPECT_EQ(Animation::defaultAnimation().duration(), 0.35);
    double last = 0;
    for (int i = 0; i <= 44; ++i) {
        double v = a.sample(i * 0.005, 0, 0, 1).position;
        EXPECT_GE(v, last - 1e-9) << i;
        last = v;
    }
    EXPECT_DOUBLE_EQ(a.sample(0.22, 0, 0, 1).position, 1);
    // The curve rushes out: most of the way is done in the first third.
    EXPECT_GT(a.sample(0.22 / 3, 0, 0, 1).position, 0.75);
    // Linear and ease-in-out keep their symmetry.
    EXPECT_NEAR(Animation::linear(1).sample(0.25, 0, 0, 8).position, 2, 1e-6);
    EXPECT_NEAR(Animation::easeInOut(1).sample(0.5, 0, 0, 1).position, 0.5, 1e-6);
}

TEST(Spring, ClosedFormMatchesTheEquationOfMotion) {
    // x'' = -k x - c x', integrated in small steps, against the closed form.
    for (double zeta : {0.3, 0.7, 1.0, 1.6}) {
        Spring s{0.4, zeta};
        double w = 2 * std::numbers::pi / s.response;
        double x = 1.5, v = -2, dt = 1e-5;
        for (int i = 0; i < 30000; ++i) {  // 0.3 s
            double a = -w * w * x - 2 * zeta * w * v;
            v += a * dt;
            x += v * dt;
        }
        Spring::State closed = s.at(0.3, 1.5, -2);
        EXPECT_NEAR(closed.position, x, 1e-3) << zeta;
        EXPECT_NEAR(closed.velocity, v, 1e-2) << zeta;
        EXPECT_GT(s.settlingTime(1.5, -2), 0.3) << zeta;
        EXPECT_NEAR(s.at(s.settlingTime(1.5, -2), 1.5, -2).position, 0, 1e-3) << zeta;
    }
    Spring b = Spring::withDuration(0.5, 0.3);
    EXPECT_EQ(b.response, 0.5);
    EXPECT_NEAR(b.damping, 0.7, 1e-12);
}

TEST(Animation, NothingToRunLandsAtOnce) {
    for (Animation a : {Animation::linear(0), Animation::linear(-1), Animation::spring(0, 0.7),
                        Animation::spring(-0.2, 1)}) {
        auto s = a.sample(0, 3, 5, 10);
        EXPECT_EQ(s.position, 10);
        EXPECT_TRUE(std::isfinite(s.velocity));
        EXPECT_TRUE(a.finished(0, 3, 5, 10));
    }
    KeyframeTrack t{1, {Keyframe::linear(4, 0), Keyframe::springTo(2, -1, Spring{0.5, 1}),
                        Keyframe::springTo(7, 0.2, Spring{0, 1})}};
    EXPECT_EQ(t.valueAt(0.01), 7);
}

TEST(KeyframeTrack, SpringsHandValueAndVelocityOn) {
    // The save dot's pop: 1 → 1.9 over 0.14 s (no bounce), → 1.0 over 0.35 s (bounce 0.3).
    KeyframeTrack pop{1, {Keyframe::springTo(1.9, 0.14, Spring::withDuration(0.5, 0)),
                          Keyframe::springTo(1.0, 0.35, Spring::withDuration(0.5, 0.3))}};
    EXPECT_EQ(pop.valueAt(-0.1), 1);
    EXPECT_NEAR(pop.valueAt(0.14), 1.472, 0.01);
    EXPECT_NEAR(pop.valueAt(0.34), 1.124, 0.01);
    EXPECT_EQ(pop.valueAt(0.6), 1.0);
    EXPECT_NEAR(pop.totalDuration(), 0.49, 1e-12);
    // The failure shake: linear steps, 0 at the end.
    KeyframeTrack shake{0, {Keyframe::linear(-4, 0.05), Keyframe::linear(4, 0.08), Keyframe::linear(-3, 0.08),
                            Keyframe::linear(2, 0.07), Keyframe::linear(0, 0.06)}};
    EXPECT_NEAR(shake.valueAt(0.025), -2, 1e-9);
    EXPECT_NEAR(shake.valueAt(0.09), 0, 1e-9);
    EXPECT_EQ(shake.valueAt(1), 0);
}

TEST(Scheduler, TimersAndTasksRunOnTheMainQueueByTheVirtualClock) {
    UiDriver d([] { return EmptyView(); }, {10, 10});
    std::vector<std::string> log;
    auto once = runAfter(0.5, [&] { log.push_back("once"); });
    auto dropped = runAfter(0.2, [&] { log.push_back("dropped"); });
    dropped.cancel();
    RepeatingTimer timer(0.3, [&] { log.push_back("tick"); });
    auto task = startTask([&](TaskContext& t) {
        log.push_back("task");
        t.sleep(0.4, [&](TaskContext&) { log.push_back("woke"); });
    });
    auto sleeper = startTask([&](TaskContext& t) { t.sleep(0.1, [&](TaskContext&) { log.push_back("never"); }); });
    morvo::mainQueue().drain();
    sleeper->cancel();
    d.advance(0.65);
    timer.cancel();
    d.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"task", "tick", "woke", "once", "tick"}));
}

TEST(Lifecycle, AppearDisappearChangeAndTaskFollowTheView) {
    bool show = true;
    int value = 1;
    std::string taskId = "a";
    std::vector<std::string> log;
    UiDriver d(
        [&] {
            if (!show) return EmptyView();
            return EmptyView()
                .onAppear([&] { log.push_back("appear"); })
                .onDisappear([&] { log.push_back("disappear"); })
                .onChange<int>(value, [&](const int& a, const int& b) {
                    log.push_back("change " + std::to_string(a) + "→" + std::to_string(b));
                })
                .task(taskId, [&, id = taskId](TaskContext& t) {
                    log.push_back("start " + id);
                    t.sleep(1, [&, id](TaskContext&) { log.push_back("done " + id); });
                });
        },
        {10, 10});
    d.advance(0.1);
    value = 2;
    taskId = "b";  // cancels "a" while it sleeps
    d.window().setNeedsUpdate();
    d.advance(0.1);
    d.advance(1.2);
    show = false;
    d.window().setNeedsUpdate();
    d.advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"appear", "start a", "change 1→2", "start b", "done b", "disappear"}));
}

namespace {
// A bar whose box moves between two places under the standard curve.
struct Slider {
    bool right = false;
    View view() const {
        View box = ColorFill({255, 0, 0, 1}).frame(10, 10).matchedGeometry("box", "ns").testId("box");
        std::vector<View> row;
        if (right) row.push_back(Spacer(0));
        row.push_back(box);
        if (!right) row.push_back(Spacer(0));
        return HStack(row, 0).animation(Animation::standard(), right ? "r" : "l");
    }
};
}  // namespace

TEST(Animator, MatchedGeometrySlidesAndFramesStopWhenItEnds) {
    Slider s;
    UiDriver d([&] { return s.view(); }, {110, 10});
    EXPECT_EQ(d.frameOf("box")->x, 0);
    EXPECT_FALSE(d.window().isAnimating());
    s.right = true;
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_TRUE(d.window().isAnimating());
    EXPECT_EQ(d.frameOf("box")->x, 0);
    d.advance(0.05);
    double mid = d.frameOf("box")->x;
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 100);
    // Drawn and hit where it is shown.
    EXPECT_EQ(d.layout()[0]["frame"][0].get<double>(), mid);
    d.advance(0.2);
    EXPECT_EQ(d.frameOf("box")->x, 100);
    EXPECT_FALSE(d.window().isAnimating());
}

TEST(Animator, SpringRetargetsFromTheShownValueAndVelocity) {
    Animator a([t = 0.0]() mutable { return t; });
    double now = 0;
    Animator b([&] { return now; });
    auto spring = Animation::spring(0.32, 0.7);
    b.beginPass();
    EXPECT_EQ(b.present("x", 0.0, std::nullopt), 0);
    b.endPass();
    b.beginPass();
    EXPECT_EQ(b.present("x", 10.0, spring), 0);
    b.endPass();
    now = 0.1;
    b.beginPass();
    double shown = b.present("x", 10.0, std::nullopt);
    b.endPass();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 10);
    // Back to 0 from where it is, still moving up for a moment.
    b.beginPass();
    EXPECT_NEAR(b.present("x", 0.0, spring), shown, 1e-9);
    b.endPass();
    now = 0.11;
    b.beginPass();
    EXPECT_GT(b.present("x", 0.0, spring), shown);
    b.endPass();
    // A change without an animation lands at once; an unasked property is dropped.
    b.beginPass();
    EXPECT_EQ(b.present("x", 5.0, std::nullopt), 5);
    b.endPass();
    b.beginPass();
    b.endPass();
    b.beginPass();
    EXPECT_EQ(b.present("x", 9.0, spring), 9);
    b.endPass();
}

TEST(Views, OffsetMovesDrawingAndHitsButNotLayout) {
    int clicks = 0;
    UiDriver d(
        [&] {
            return HStack({Button([&] { ++clicks; }, ColorFill({0, 0, 0, 1}).frame(20, 20))
                               .offset(30, 0)
                               .testId("moved"),
                           ColorFill({0, 0, 255, 1}).frame(20, 20).testId("next")},
                          0)
                .frame(100, 20, Alignment::leading());
        },
        {100, 20});
    EXPECT_EQ(d.frameOf("next")->x, 20);
    d.clickAt({5, 10});
    EXPECT_EQ(clicks, 0);
    d.clickAt({35, 10});
    EXPECT_EQ(clicks, 1);
}

TEST(Views, ClipAndDashedBorderDrawWhereExpected) {
    UiDriver d(
        [&] {
            morvo::gfx::StrokeStyle dashed;
            dashed.width = 2;
            dashed.dashes = {3, 2};
            return ZStack({ColorFill({0, 0, 255, 1}).frame(40, 40).offset(20, 0),
                           StrokeBorder(shapes::rectangle(), Color{255, 0, 0, 1}, dashed).frame(20, 20)})
                .frame(40, 40)
                .clipped();
        },
        {40, 40});
    auto img = d.render(1);
    ASSERT_TRUE(img);
    // Clipped: the blue square moved right is cut at the frame's edge.
    EXPECT_EQ(img->pixel(35, 20).blue, 255);
    // The dashes of the border: on for 3 points, off for 2 along the top edge.
    EXPECT_EQ(img->pixel(11, 10).red, 255);
    EXPECT_NE(img->pixel(14, 10).red, 255);
}

TEST(Transitions, AnInsertedRowFadesInAndARemovedOneIsDrawnUntilItLeaves) {
    std::vector<int> ids{1, 2, 3};
    UiDriver d(
        [&] {
            auto rows = ForEach(ids, [](int i) { return std::to_string(i); }, [](int i) {
                return ColorFill(i == 1 ? Color{255, 0, 0, 1} : Color{0, 0, 255, 1})
                    .frame(10, 10)
                    .testId("row" + std::to_string(i))
                    .transition(Transition::opacity().combined(Transition::scaled(0.3)));
            });
            return HStack(rows, 20)
                .animation(Animation::linear(0.2), std::to_string(ids.front()))
                .frame(100, 10, Alignment::leading());
        },
        {100, 10});
    EXPECT_EQ(d.frameOf("row3")->x, 60);
    ids = {2, 3, 4};
    d.window().setNeedsUpdate();
    d.advance(0.1);
    // Rows keep their identity: 3 slides from 60 towards 30.
    EXPECT_NEAR(d.frameOf("row3")->x, 45, 1e-3);
    bool sawNew = false;
    for (const auto& e : d.layout())
        if (e["id"] == "row4") {
            sawNew = true;
            EXPECT_NEAR(e["opacity"].get<double>(), 0.5, 1e-3);
            EXPECT_NEAR(e["scale"].get<double>(), 0.65, 1e-3);
        }
    EXPECT_TRUE(sawNew);
    // Row 1 is gone from layout and hit testing but still drawn, half faded.
    EXPECT_FALSE(d.find("row1"));
    auto img = d.render(1);
    ASSERT_TRUE(img);
    EXPECT_GT(img->pixel(5, 5).red, 200);
    EXPECT_NEAR(img->pixel(5, 5).alpha, 0.5, 0.02);
    d.advance(0.15);
    img = d.render(1);
    EXPECT_EQ(img->pixel(5, 5).red, 0);
    EXPECT_FALSE(d.window().isAnimating());
}

TEST(Views, CrossFadeShowsBothTextsWhileItRuns) {
    std::string label = "A";
    UiDriver d(
        [&] {
            return ColorFill({0, 0, 0, 1})
                .frame(label == "A" ? 10 : 20, 10)
                .crossFade(label)
                .animation(Animation::linear(0.2), label)
                .frame(30, 10, Alignment::leading());
        },
        {30, 10});
    d.window().update();
    label = "B";
    d.window().setNeedsUpdate();
    d.advance(0.1);
    auto img = d.render(1);
    ASSERT_TRUE(img);
    // Old (10 wide) and new (20 wide) each at half strength overlap at the left.
    EXPECT_GT(img->pixel(15, 5).alpha, 0);  // only the new one, fading in
    EXPECT_LT(img->pixel(15, 5).alpha, 0.8);
    EXPECT_GT(img->pixel(5, 5).alpha, img->pixel(15, 5).alpha);
    d.advance(0.2);
    EXPECT_FALSE(d.window().isAnimating());
}

TEST(Views, SpinnerDrawsOneFixedFrameOnAFrozenClock) {
    auto once = [] {
        UiDriver d([] { return ProgressSpinner(ControlSize::small).scaleEffect(0.6).testId("spin"); }, {20, 20});
        auto l = d.layout();
        EXPECT_NEAR(l[0]["scale"].get<double>(), 0.6, 1e-9);
        return d.render(2);
    };
    auto a = once(), b = once();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::memcmp(a->data(), b->data(), size_t(a->bytesPerRow()) * a->height()), 0);
}

TEST(Animator, WithAnimationMovesOpacityAndColourAndABounceIsOnePulse) {
    bool on = false;
    int bumps = 0;
    UiDriver d(
        [&] {
            return HStack({ColorFill(on ? Color{255, 0, 0, 1} : Color{0, 0, 255, 1})
                               .frame(10, 10)
                               .opacity(on ? 1 : 0.2)
                               .testId("box"),
                           ColorFill({0, 0, 0, 1}).frame(10, 10).testId("bounce").symbolBounce(std::to_string(bumps), 2)},
                          0);
        },
        {20, 10});
    auto value = [&](const char* id, const char* field) {
        for (const auto& e : d.layout())
            if (e["id"] == id) return e[field].get<double>();
        return -1.0;
    };
    EXPECT_NEAR(value("box", "opacity"), 0.2, 1e-9);
    withAnimation(&d.window(), Animation::linear(0.2), [&] {
        on = true;
        d.window().setNeedsUpdate();
    });
    d.advance(0.1);
    EXPECT_NEAR(value("box", "opacity"), 0.6, 1e-3);
    auto img = d.render(1);
    ASSERT_TRUE(img);
    Color mid = img->pixel(5, 5);
    EXPECT_GT(mid.red, 80);
    EXPECT_GT(mid.blue, 80);
    d.advance(0.15);
    EXPECT_EQ(value("box", "opacity"), 1);
    // A plain change lands at once.
    on = false;
    d.window().setNeedsUpdate();
    EXPECT_NEAR(value("box", "opacity"), 0.2, 1e-9);

    double peak = 1;
    ++bumps;
    d.window().setNeedsUpdate();
    for (int i = 0; i < 30; ++i) {
        d.advance(1.0 / 60);
        peak = std::max(peak, value("bounce", "scale"));
    }
    EXPECT_GT(peak, 1.15);
    EXPECT_NEAR(value("bounce", "scale"), 1, 0.01);
    d.settle();
    EXPECT_FALSE(d.window().isAnimating());
}

TEST(Views, RowStateFollowsItsIdWhenRowsBeforeItGo) {
    std::vector<std::string> ids{"a", "b", "c"};
    std::map<std::string, int> seen;
    std::function<void()> bumpC;
    UiDriver d(
        [&] {
            auto rows = ForEach(ids, [](const std::string& id) { return id; }, [&](const std::string& id) {
                return Component([&, id](BuildContext& bc) {
                    auto count = bc.state("count", 0);
                    seen[id] = count.get();
                    if (id == "c") bumpC = [count] { count.set(count.get() + 1); };
                    return EmptyView();
                });
            });
            return HStack(rows, 0);
        },
        {10, 10});
    d.window().update();
    bumpC();
    d.window().update();
    EXPECT_EQ(seen["c"], 1);
    ids = {"c"};
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(seen["c"], 1);
}
