#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/dispatch/Dispatch.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/SdlHost.h"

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
