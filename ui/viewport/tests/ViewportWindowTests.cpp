// The hosted viewport in a desktop window that composes on the graphics
// device: the renderer's picture lands in the viewport's hole, as the same
// renderer draws it offscreen, and a camera change draws it again without
// sending the window's layer up.
#include "ui/viewport/ViewportView.h"

#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/SdlHost.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace morvo {
namespace {

using namespace ui;

TEST(ViewportWindow, TheRenderersPictureIsDrawnInTheViewportsPlace) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto made = tryMakeHeadlessDocument(makeHeadlessRenderer);
    if (!made) GTEST_SKIP() << "no graphics device";
    made->document->loadSamplePlate();
    made->renderer->fitToModel(*made->document);
    std::string error;
    auto host = SdlWindowHost::open(
        "viewport", {200, 150},
        [&] {
            return VStack({ColorFill({255, 0, 0, 1}).frame(200, 30), ViewportView(made->renderer, made->document)},
                          0);
        },
        &error);
    if (!host) GTEST_SKIP() << error;
    std::vector<AppWindow::FrameStats> frames;
    host->appWindow().onFrame = [&](const AppWindow::FrameStats& s) { frames.push_back(s); };
    ASSERT_TRUE(host->runOnce(0));
    if (!host->appWindow().composesWithGL()) GTEST_SKIP() << "the window composes on the CPU";
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.back().viewportsDrawn);

    EXPECT_EQ(made->document->view.viewportPointSize.get(), (ViewportSize{200, 120}));

    // A camera change redraws the viewport alone.
    frames.clear();
    made->renderer->camera.azimuth += 0.3f;
    made->renderer->cameraDidChange();
    ASSERT_TRUE(host->runOnce(0));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].uploaded.empty());
    EXPECT_TRUE(frames[0].viewportsDrawn);

    // The window shows what the renderer draws offscreen, also in a frame
    // drawn after an offscreen picture left the renderer's context current.
    const double scale = host->backingScale();
    const int w = int(200 * scale), h = int(120 * scale);
    auto offscreen = made->renderer->renderImage(w, h);
    ASSERT_TRUE(offscreen);
    frames.clear();
    made->renderer->cameraDidChange();
    ASSERT_TRUE(host->runOnce(0));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].viewportsDrawn);
    auto shot = host->appWindow().screenshot();
    ASSERT_TRUE(shot);
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, std::pair{0.2, 0.7}, std::pair{0.9, 0.1}}) {
        const int px = int(w * x), py = int(h * y);
        const Color expected = offscreen->pixel(px, py), got = shot->pixel(px, int(30 * scale) + py);
        EXPECT_NEAR(got.red, expected.red, 2) << x << "," << y;
        EXPECT_NEAR(got.green, expected.green, 2) << x << "," << y;
        EXPECT_NEAR(got.blue, expected.blue, 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace morvo
