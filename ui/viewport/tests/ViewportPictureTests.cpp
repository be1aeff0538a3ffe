// Offscreen pictures of whole frames on the headless device: what they show,
// that they agree with project(), and where they end up (checkpoint
// thumbnails, the script's render command).
#include "ui/viewport/ViewportRenderer.h"

#include "model/document/Document.h"
#include "model/script/ScriptRunner.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"
#include "ui/viewport/HeadlessDocument.h"
#include "ui/viewport/ViewportShaders.h"
#include "ui/viewport/tests/BoxMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace morvo {
namespace {

using test::box;

double luminance(const gfx::Image& image, int x, int y) {
    const gfx::Color c = image.pixel(x, y);
    return (0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue) / 255;
}

struct PictureTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        auto device = makeViewportDevice(&error);
        ASSERT_TRUE(device) << error;  // a missing driver fails the run
        renderer = std::make_unique<ViewportRenderer>(device);
    }
    std::unique_ptr<ViewportRenderer> renderer;
};

TEST_F(PictureTest, TheLitTopOfABoxStandsOutFromTheBackdrop) {
    renderer->setMesh(box({-20, -15, 0}, {20, 15, 20}), false);
    renderer->camera.distance = 140;  // isometric, aimed at the origin
    const auto image = renderer->renderImage(900, 600);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 900);
    ASSERT_EQ(image->height(), 600);

    double backdrop = 0;
    for (int y = 8; y <= 16; ++y)
        for (int x = 8; x <= 16; ++x) backdrop += luminance(*image, x, y) / 81;
    const auto top = renderer->project({0, 0, 20}, 900, 600);
    ASSERT_TRUE(top);
    double darkest = 1;
    for (int y = int(top->y) - 4; y <= int(top->y) + 4; ++y)
        for (int x = int(top->x) - 4; x <= int(top->x) + 4; ++x) darkest = std::min(darkest, luminance(*image, x, y));
    EXPECT_GT(darkest, backdrop + 0.1);
    for (int y : {0, 299, 599})
        for (int x : {0, 450, 899}) EXPECT_EQ(image->pixel(x, y).alpha, 1.0) << "opaque everywhere";
}

TEST_F(PictureTest, WhatIsDrawnWhereProjectSaysToThePixel) {
    SketchOverlay overlay;
    const Float3 at{23, -11, 6};
    overlay.points = {at};
    renderer->setOverlay(overlay);
    renderer->sketchCurveColor = {1, 0, 0, 1};
    renderer->chromeFraction = {0.3f, 0.1f, 0.05f};
    renderer->camera.distance = 120;
    const auto image = renderer->renderImage(640, 480);
    ASSERT_TRUE(image);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const gfx::Color c = image->pixel(x, y);
            if (c.red > 200 && c.green < 80) sx += x + 0.5, sy += y + 0.5, ++n;
        }
    ASSERT_GT(n, 10);
    const auto expected = renderer->project(at, 640, 480);
    ASSERT_TRUE(expected);
    EXPECT_NEAR(sx / n, expected->x, 1.0);
    EXPECT_NEAR(sy / n, expected->y, 1.0);
}

TEST_F(PictureTest, OnlyDrawableSizesGiveAPicture) {
    const auto one = renderer->renderImage(1, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width(), 1);
    EXPECT_EQ(one->height(), 1);
    for (auto [w, h] : {std::pair{0.0, 10.0}, {10.0, -3.0}, {NAN, 10.0}, {10.0, INFINITY}, {1e6, 10.0}})
        EXPECT_FALSE(renderer->renderImage(w, h)) << w << " x " << h;

    ViewportRenderer noDevice([] { return std::shared_ptr<GLDevice>(); });
    EXPECT_FALSE(noDevice.renderImage(10, 10));
}

// ---- through the document ----

struct DocumentPictureTest : ::testing::Test {
    void SetUp() override {
        auto made = tryMakeHeadlessDocument();
        ASSERT_TRUE(made);
        doc = made->document;
        renderer = made->renderer;
        // As in a headless run: the part is meshed only when it is drawn.
        doc->rebuildState.displayMeshOnDemand = true;
    }
    std::shared_ptr<Document> doc;
    std::shared_ptr<ViewportRenderer> renderer;
    test::ScratchFolder scratch;
};

TEST_F(DocumentPictureTest, MilestonesAndSavedPackagesKeepAThumbnailOfThePart) {
    // Nothing built: no picture at all.
    EXPECT_FALSE(doc->checkpointThumbnail());

    doc->loadSampleBracket();
    ASSERT_TRUE(doc->shape());
    const auto package = scratch / "bracket.morvodoc";
    ASSERT_EQ(doc->save(package, doc->checkpointThumbnail()), "Saved bracket.morvodoc");
    const auto thumbnail = gfx::Image::readPng((package / "thumbnail.png").string());
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 336);
    EXPECT_EQ(thumbnail->height(), 240);

    const auto record = doc->recordCheckpoint(CheckpointRecord::Kind::milestone);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->hasThumbnail);
    char name[32];
    std::snprintf(name, sizeof name, "%06lld.png", static_cast<long long>(record->id));
    const auto picture = gfx::Image::readPng((package / "checkpoints" / name).string());
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width(), 336);
    EXPECT_EQ(picture->height(), 240);
    char snapshot[32];
    std::snprintf(snapshot, sizeof snapshot, "%06lld.json", static_cast<long long>(record->id));
    EXPECT_TRUE(std::filesystem::exists(package / "checkpoints" / snapshot));
}

TEST_F(DocumentPictureTest, TheScriptsRenderWritesAFramedPictureOfTheModel) {
    const auto outcome = ScriptRunner::run("sample bracket\nrender box iso\nrender side front", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_EQ(outcome.answers.size(), 3u);
    const auto path = temporaryFolder() / "box.png";
    EXPECT_EQ(outcome.answers[1], "rendered " + path.string());
    const auto image = gfx::Image::readPng(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1400);
    EXPECT_EQ(image->height(), 1000);
    // Framed on the model: the lit part lies well inside the picture and
    // spans a good share of it. A column or row belongs to the part when
    // many of its pixels are lit (single grid lines are not).
    std::vector<int> columns(1400), rows(1000);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1400; ++x)
            if (luminance(*image, x, y) > 0.3) ++columns[x], ++rows[y];
    auto span = [](const std::vector<int>& counts) {
        int first = -1, last = -1;
        for (int i = 0; i < int(counts.size()); ++i)
            if (counts[i] > 40) last = i, first = first < 0 ? i : first;
        return std::pair{first, last};
    };
    const auto [left, right] = span(columns);
    const auto [top, bottom] = span(rows);
    ASSERT_GE(right, 0) << "no part in the picture";
    EXPECT_GT(left, 0);
    EXPECT_LT(right, 1399);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, 999);
    EXPECT_GT(right - left, 500);
    EXPECT_NEAR((left + right) / 2.0, 700, 150);
    EXPECT_FLOAT_EQ(renderer->camera.azimuth, -kViewPi / 2) << "the camera stays turned";
    std::filesystem::remove(path);
    std::filesystem::remove(temporaryFolder() / "side.png");
}

}  // namespace
}  // namespace morvo
