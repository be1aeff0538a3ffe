#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"

using namespace morvo::gfx;

namespace {
const Color red{255, 0, 0, 1};
}

TEST(Image, SizesAreDevicePixelsAndBadSizesGiveNoImage) {
    auto img = Image::make(2880, 88, 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->bytesPerRow(), 2880 * 4);
    EXPECT_FALSE(Image::make(0, 10));
    EXPECT_FALSE(Image::make(10, -1));
    EXPECT_FALSE(Image::make(100000, 10));
}

TEST(Canvas, FillsInPointsAtScaleTwo) {
    auto img = Image::make(40, 40, 2);
    img->clear();
    {
        Canvas c(*img);
        c.fill(Path::rect({5, 5, 5, 5}), red);
    }
    EXPECT_EQ(img->pixel(15, 15), red);
    EXPECT_EQ(img->pixel(9, 15).alpha, 0);
    EXPECT_EQ(img->pixel(20, 15).alpha, 0);
    EXPECT_EQ(img->pixel(19, 19), red);
}

TEST(Canvas, StrokeInsideStaysWithinTheEdge) {
    auto img = Image::make(40, 40, 1);
    img->clear();
    {
        Canvas c(*img);
        c.strokeInside(Path::rect({10, 10, 20, 20}), red, 1);
    }
    EXPECT_EQ(img->pixel(10, 20), red);      // the edge's own pixel column
    EXPECT_EQ(img->pixel(9, 20).alpha, 0);   // nothing outside
    EXPECT_EQ(img->pixel(11, 20).alpha, 0);  // one point wide
}

TEST(Canvas, DashesLeaveGaps) {
    auto img = Image::make(40, 10, 1);
    img->clear();
    {
        Canvas c(*img);
        c.stroke(Path::line({0, 5}, {40, 5}), red, {.width = 2, .dashes = {4, 4}});
    }
    EXPECT_EQ(img->pixel(2, 5), red);
    EXPECT_EQ(img->pixel(6, 5).alpha, 0);
    EXPECT_EQ(img->pixel(10, 5), red);
}

TEST(Canvas, LayerOpacityAndSnapping) {
    auto img = Image::make(20, 20, 2);
    img->clear({255, 255, 255, 1});
    {
        Canvas c(*img);
        c.beginLayer(0.5);
        c.fill(Path::rect({0, 0, 10, 10}), {0, 0, 0, 1});
        c.endLayer();
        c.translate(0.3, 0);
        Rect s = c.snapped({1.1, 0, 2.2, 1});
        EXPECT_NEAR((s.x + 0.3) * 2, 3, 1e-9);  // 2.8 device px → 3
        EXPECT_NEAR((s.maxX() + 0.3) * 2, 7, 1e-9);
    }
    Color mid = img->pixel(5, 5);
    EXPECT_NEAR(mid.red, 128, 1);
}

TEST(Image, ReadbackRowsAreFlippedTopDown) {
    // Two rows of two pixels as a device returns them: the bottom row first.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255,   // bottom row: red, green
                                       0, 0, 255, 255, 0, 0, 128, 128};  // top row: blue, half blue
    auto img = Image::fromReadback(rgba, 2, 2, 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->scale(), 2);
    EXPECT_EQ(img->pixel(0, 0), (Color{0, 0, 255, 1}));
    EXPECT_EQ(img->pixel(1, 0), (Color{0, 0, 255, 128 / 255.0}));
    EXPECT_EQ(img->pixel(0, 1), (Color{255, 0, 0, 1}));
    EXPECT_EQ(img->pixel(1, 1), (Color{0, 255, 0, 1}));
    EXPECT_FALSE(Image::fromReadback(rgba, 2, 3));
    EXPECT_FALSE(Image::fromReadback({}, 0, 0));
}

TEST(Image, PngRoundTripAndAtomicWrite) {
    auto img = Image::make(6, 4, 2);
    img->clear({40, 205, 65, 1});
    auto dir = std::filesystem::temp_directory_path() / "morvo_gfx_png";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "t.png").string();
    std::string error;
    ASSERT_TRUE(img->writePng(path, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto back = Image::readPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 6);
    EXPECT_EQ(back->height(), 4);
    EXPECT_EQ(back->pixel(3, 2), (Color{40, 205, 65, 1}));
    const std::vector<uint8_t> png = img->encodePng();
    const std::string bytes(png.begin(), png.end());
    auto decoded = Image::decodePng(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixel(3, 2), (Color{40, 205, 65, 1}));
    for (const std::string& notPng : {std::string(), std::string("not a picture"), bytes.substr(0, bytes.size() / 2)})
        EXPECT_FALSE(Image::decodePng(notPng)) << notPng.size();
    EXPECT_FALSE(img->writePng((dir / "no/such/folder/t.png").string(), &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

TEST(Canvas, GradientsRampBetweenTheirStopsAndDegradeGracefully) {
    auto img = Image::make(100, 100, 1);
    const Color blue{0, 0, 255, 1};
    {
        img->clear();
        Canvas c(*img);
        c.fill(Path::rect({0, 0, 100, 100}), Gradient::linear({{0, red}, {1, blue}}), {0, 0, 100, 100});
    }
    EXPECT_GT(img->pixel(50, 2).red, 240);  // top: red, bottom: blue, the middle between
    EXPECT_GT(img->pixel(50, 97).blue, 240);
    EXPECT_NEAR(img->pixel(50, 50).red, 127, 6);
    {
        img->clear();
        Canvas c(*img);
        // Radial: the centre at a quarter across, red within 10 points, blue from 30.
        c.fill(Path::rect({0, 0, 100, 100}), Gradient::radial({{0, red}, {1, blue}}, {0.25, 0.5}, 10, 30),
               {0, 0, 100, 100});
    }
    EXPECT_EQ(img->pixel(25, 50), red);
    EXPECT_EQ(img->pixel(90, 50), blue);
    EXPECT_GT(img->pixel(45, 50).red, 0);
    EXPECT_GT(img->pixel(45, 50).blue, 0);
    {
        img->clear();
        Canvas c(*img);
        c.fill(Path::rect({0, 0, 50, 100}), Gradient::linear({{0.3, blue}}), {0, 0, 100, 100});
        c.fill(Path::rect({50, 0, 50, 100}), Gradient::linear({}), {0, 0, 100, 100});
    }
    EXPECT_EQ(img->pixel(10, 10), blue);  // one stop: its colour
    EXPECT_EQ(img->pixel(80, 10).alpha, 0);  // none: nothing
}

TEST(Canvas, BlurredShadowFadesOutwardAndRadiusZeroStaysSharp) {
    auto shadowed = [](double radius) {
        auto img = Image::make(100, 100, 2);
        img->clear();
        Canvas c(*img);
        c.beginShadowed();
        c.fill(Path::rect({10, 10, 30, 20}), red);
        c.endShadowed({0, 0, 0, 1}, {0, 4}, radius);
        return std::move(*img);
    };
    Image sharp = shadowed(0);
    EXPECT_EQ(sharp.pixel(50, 66).alpha, 1);  // y 33 points: inside the moved silhouette
    EXPECT_EQ(sharp.pixel(50, 70).alpha, 0);  // y 35: past it
    {
        // Over an opaque page the shade darkens it.
        auto img = Image::make(100, 100, 2);
        img->clear();
        {
            Canvas c(*img);
            c.fill(Path::rect({0, 0, 50, 50}), Color{255, 255, 255, 1});
            c.beginShadowed();
            c.fill(Path::rect({10, 10, 30, 20}), red);
            c.endShadowed({0, 0, 0, 1}, {0, 4}, 8);
        }
        EXPECT_LT(img->pixel(50, 70).red, 200);
    }
    {
        // A shadow kept outside its shape: drawn in a layer, the shape erased from it.
        auto img = Image::make(100, 100, 1);
        img->clear();
        {
            Canvas c(*img);
            c.fill(Path::rect({0, 0, 100, 100}), Color{255, 255, 255, 1});
            c.beginLayer(1);
            c.beginShadowed();
            c.fill(Path::rect({20, 20, 40, 40}), Color{0, 0, 0, 1});
            c.endShadowed({0, 0, 0, 1}, {0, 4}, 6);
            c.erase(Path::rect({20, 20, 40, 40}));
            c.endLayer();
        }
        EXPECT_EQ(img->pixel(40, 40), (Color{255, 255, 255, 1}));
        EXPECT_LT(img->pixel(40, 62).red, 128);
    }
    Image soft = shadowed(8);
    EXPECT_EQ(soft.pixel(50, 40), red);  // the content itself stays on top
    double near = soft.pixel(50, 70).alpha, mid = soft.pixel(50, 80).alpha, far = soft.pixel(50, 96).alpha;
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_GT(near, 0);
    EXPECT_LT(soft.pixel(50, 66).alpha, 1);  // the silhouette's edge is soft
}
