#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>
#include <stdexcept>

#include "platform/ui/anim/TimelineView.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/draw/CanvasView.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo;
using namespace morvo::ui;

namespace {
const Color red{255, 0, 0, 1}, blue{0, 0, 255, 1};

bool isInk(gfx::Color c, gfx::Color want) {
    return c.red == want.red && c.green == want.green && c.blue == want.blue && c.alpha > 0.99;
}
}  // namespace

TEST(CanvasView, DrawsInItsOwnPointsAtTheSizeOfferedAndClipsToItsFrame) {
    Size seen;
    UiDriver driver(
        [&] {
            return HStack({Spacer(0).frame(20, 10),
                           Canvas([&](CanvasContext& ctx, Size size) {
                               seen = size;
                               // Spills past the frame on every side; only the frame shows.
                               ctx.fill(gfx::Path::rect({-10, -10, 200, 200}), red);
                           }).frame(30, 40)},
                          0)
                .frame(100, 50, Alignment::leading());
        },
        {100, 50});
    auto img = driver.render(1);
    ASSERT_TRUE(img);
    EXPECT_EQ(seen, (Size{30, 40}));
    EXPECT_TRUE(isInk(img->pixel(21, 6), red));
    EXPECT_TRUE(isInk(img->pixel(49, 44), red));
    EXPECT_EQ(img->pixel(19, 25).alpha, 0);  // left of the canvas
    EXPECT_EQ(img->pixel(51, 25).alpha, 0);  // right of it
    EXPECT_EQ(img->pixel(30, 46).alpha, 0);  // below it
}

TEST(CanvasView, TextSitsOnItsAnchorAndImagesFillTheirRectangle) {
    gfx::TextStyle style{{"Inter", 20, FontWeight::bold}};
    gfx::TextLayout probe("W", style);
    auto picture = gfx::Image::make(4, 4, 1);
    for (int i = 0; i < 16; ++i) picture->data()[i] = 0xff0000ffu;  // opaque blue
    auto shared = std::make_shared<gfx::Image>(std::move(*picture));
    UiDriver driver(
        [&] {
            return Canvas([&](CanvasContext& ctx, Size) {
                       // Its top-trailing corner at (100, 10): the glyph lies left of x = 100.
                       ctx.drawText("W", style, {100, 10}, UnitPoint::topTrailing(), red);
                       ctx.drawImage(*shared, {10, 60, 20, 20}, gfx::Interpolation::none);
                   })
                .frame(120, 100);
        },
        {120, 100});
    auto img = driver.render(1);
    ASSERT_TRUE(img);
    int inkLeft = 1000, inkRight = -1, inkTop = 1000;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x)
            if (img->pixel(x, y).alpha > 0.5) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
            }
    EXPECT_LE(inkRight, 100);
    EXPECT_GE(inkLeft, 100 - int(probe.size().width) - 1);
    EXPECT_GE(inkTop, 10);
    EXPECT_TRUE(isInk(img->pixel(10, 60), blue));
    EXPECT_TRUE(isInk(img->pixel(29, 79), blue));
    EXPECT_EQ(img->pixel(31, 70).alpha, 0);
}

TEST(CanvasView, AThrowingDrawLeavesNothingOfThatFrameAndIsReportedOnce) {
    bool fail = true;
    UiDriver driver(
        [&] {
            return ZStack({ColorFill(blue),
                           Canvas([&](CanvasContext& ctx, Size) {
                               ctx.save();
                               ctx.beginLayer(1);
                               ctx.fill(gfx::Path::rect({0, 0, 50, 50}), red);
                               if (fail) throw std::runtime_error("no paths today");
                               ctx.endLayer();
                               ctx.restore();
                           })})
                .frame(50, 50);
        },
        {50, 50});
    testing::internal::CaptureStdout();
    auto first = driver.render(1);
    auto second = driver.render(1);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(first && second);
    // What lies behind shows through; the half-drawn red is gone.
    EXPECT_TRUE(isInk(first->pixel(25, 25), blue));
    EXPECT_TRUE(isInk(second->pixel(25, 25), blue));
    EXPECT_EQ(printed, "A canvas could not be drawn and was left empty: no paths today\n");
    fail = false;
    auto third = driver.render(1);
    ASSERT_TRUE(third);
    EXPECT_TRUE(isInk(third->pixel(25, 25), red));
}

TEST(CanvasView, HoverReachesACanvasInItsOwnPoints) {
    std::vector<std::optional<Point>> seen;
    UiDriver driver(
        [&] {
            return Canvas([](CanvasContext&, Size) {})
                .onContinuousHover([&](std::optional<Point> at) { seen.push_back(at); })
                .frame(40, 30)
                .padding(10);
        },
        {60, 50});
    driver.window().pointerMove({15, 12});
    driver.window().pointerMove({49, 39});
    driver.window().pointerMove({55, 45});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Point{5, 2}));
    EXPECT_EQ(seen[1], (Point{39, 29}));
    EXPECT_EQ(seen[2], std::nullopt);
}

TEST(TimelineView, UpdatesNoFasterThanItsIntervalAndStandsStillWhenPaused) {
    for (bool paused : {false, true}) {
        int updates = 0;
        double last = -1;
        UiDriver driver(
            [&] {
                return TimelineView({1.0 / 30, paused}, [&](const TimelineContext& t) {
                    if (last >= 0 && t.date != last) ++updates;
                    last = t.date;
                    return EmptyView();
                });
            },
            {10, 10});
        driver.window().update();
        double start = last;
        driver.advance(1);
        if (paused) {
            EXPECT_EQ(updates, 0);
            EXPECT_EQ(last, start);
            EXPECT_FALSE(driver.window().isAnimating());
        } else {
            EXPECT_EQ(updates, 30);
            EXPECT_NEAR(last - start, 1, 1e-6);
            EXPECT_TRUE(driver.window().isAnimating());
        }
    }
}

TEST(TimelineView, TheStillDrawingSwitchHoldsEveryTimeline) {
    RunFlags saved = RunFlags::current();
    for (const char* arg : {"-UIProof", "-UIProofX"}) {
        const char* argv[] = {"morvo", arg};
        RunFlags::setCurrent(RunFlags::parse(2, argv));
        int updates = 0;
        double last = -1;
        UiDriver driver(
            [&] {
                return TimelineView({1.0 / 30, false}, [&](const TimelineContext& t) {
                    if (last >= 0 && t.date != last) ++updates;
                    last = t.date;
                    return EmptyView();
                });
            },
            {10, 10});
        driver.advance(0.5);
        EXPECT_EQ(updates, std::string(arg) == "-UIProof" ? 0 : 15) << arg;
    }
    RunFlags::setCurrent(saved);
}
