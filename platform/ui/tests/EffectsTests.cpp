#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

TEST(Effects, ShadowColourOffsetAndBlurAnimate) {
    auto on = std::make_shared<bool>(false);
    UiDriver d(
        [on] {
            return ColorFill({255, 255, 255, 1})
                .frame(60, 30)
                .shadow({0, 0, 0, *on ? 1.0 : 0.0}, {0, *on ? 10.0 : 0.0}, *on ? 8 : 0)
                .testId("box");
        },
        {100, 100});
    Rect box = *d.frameOf("box");
    auto alphaBelow = [&](double dy) { return d.render(1)->pixel(int(box.midX()), int(box.maxY() + dy)).alpha; };
    EXPECT_EQ(alphaBelow(6), 0);
    withAnimation(&d.window(), Animation::linear(1), [&] {
        *on = true;
        d.window().setNeedsUpdate();
    });
    d.window().update();
    d.advance(0.5);
    double midway = alphaBelow(6);
    d.advance(0.6);
    double settled = alphaBelow(6);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, settled);
    // Settled: black one point into the moved silhouette, fading past its edge.
    EXPECT_GT(settled, alphaBelow(14));
}
