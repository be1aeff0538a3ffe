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
