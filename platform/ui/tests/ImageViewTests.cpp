#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/ImageView.h"
#include "platform/ui/draw/ViewportHost.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo;
using namespace morvo::ui;

namespace {

// A picture whose every row is coloured by its number: red the low byte,
// green the high one, so a drawn pixel tells which source row it came from.
std::shared_ptr<gfx::Image> rowCoded(int w, int h, double scale) {
    auto img = gfx::Image::make(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->data()[size_t(y) * w + x] = 0xff000000u | uint32_t(y & 255) << 16 | uint32_t(y >> 8) << 8;
    return std::make_shared<gfx::Image>(std::move(*img));
}
int rowOf(gfx::Color c) { return c.red + 256 * c.green; }

class StillContent final : public ViewportContent {
public:
    explicit StillContent(std::shared_ptr<const gfx::Image> p) : picture(std::move(p)) {}
    bool drawOnDevice(const ViewportArea&, std::string*) override { return true; }
    std::shared_ptr<const gfx::Image> lastPicture() const override { return picture; }
    std::shared_ptr<const gfx::Image> picture;
};

}  // namespace

TEST(ImageView, FillCoversTheFrameAndCropsEquallyFitLeavesBars) {
    // 1440 × 900 pixels at scale 2 is 720 × 450 points; filling 700 × 300
    // draws it 437.5 points high, 68.75 cropped at top and bottom.
    auto source = rowCoded(1440, 900, 2);
    for (ContentMode mode : {ContentMode::fill, ContentMode::fit}) {
        UiDriver driver(
            [&] {
                return Image(source, {.resizable = true, .mode = mode, .interpolation = gfx::Interpolation::none})
                    .frame(700, 300);
            },
            {700, 300});
        auto out = driver.render(2);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->width(), 1400);
        if (mode == ContentMode::fill) {
            for (auto [x, y] : {std::pair{0, 0}, {1399, 0}, {0, 599}, {1399, 599}}) EXPECT_EQ(out->pixel(x, y).alpha, 1);
            EXPECT_NEAR(rowOf(out->pixel(700, 0)), 141, 1);
            EXPECT_NEAR(rowOf(out->pixel(700, 599)), 758, 1);
        } else {
            // 480 × 300 points in the middle: 110 points of bar each side.
            EXPECT_EQ(out->pixel(210, 300).alpha, 0);
            EXPECT_EQ(out->pixel(230, 300).alpha, 1);
            EXPECT_EQ(rowOf(out->pixel(700, 0)), 0);
            EXPECT_EQ(rowOf(out->pixel(700, 599)), 899);
        }
    }
}

TEST(ImageView, FixedSizeDecorativeAndMissingImages) {
    auto source = rowCoded(40, 20, 2);
    UiDriver driver(
        [&] {
            return VStack({Image(source, {.label = "Logo"}).testId("logo"),
                           Image(source, {.decorative = true, .label = "Logo"}).testId("plain"),
                           Image(nullptr).frame(30, 30).testId("missing")},
                          0);
        },
        {100, 100});
    driver.window().update();
    EXPECT_EQ(driver.frameOf("logo")->width, 20);
    EXPECT_EQ(driver.frameOf("logo")->height, 10);
    EXPECT_EQ(driver.find("logo")->accessibilityLabel, "Logo");
    EXPECT_EQ(driver.find("plain")->accessibilityLabel, "");
    auto out = driver.render(2);
    ASSERT_TRUE(out);
    Rect missing = *driver.frameOf("missing");
    EXPECT_EQ(out->pixel(int(missing.midX() * 2), int(missing.midY() * 2)).alpha, 0);
}

TEST(ViewportHost, HeadlessDrawsThePictureComposedPunchesAHole) {
    auto content = std::make_shared<StillContent>(rowCoded(1440, 900, 2));
    auto collector = std::make_shared<ViewportCollector>();
    double hostHeight = 300;
    UiDriver driver(
        [&] {
            // Red behind the host, a blue bar drawn over its top.
            return ZStack({ColorFill({255, 0, 0, 1}),
                           ViewportHost(content).frame(700, hostHeight),
                           VStack({ColorFill({0, 0, 255, 1}).frame(700, 20), Spacer()}, 0)})
                .frame(700, 300);
        },
        {700, 300});

    // Without a device pass the host shows its picture by the fill rule.
    auto out = driver.render(2);
    ASSERT_TRUE(out);
    EXPECT_NEAR(rowOf(out->pixel(700, 599)), 758, 1);
    EXPECT_EQ(out->pixel(700, 10), (Color{0, 0, 255, 1}));

    // Composed, the host is a hole: clear where it is, covered where views
    // above it draw, and placed in device pixels.
    driver.window().environment().set(viewportCollectorKey, collector);
    collector->punchHoles = true;
    driver.window().setNeedsUpdate();
    out = driver.render(2);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixel(700, 300).alpha, 0);
    EXPECT_EQ(out->pixel(700, 10), (Color{0, 0, 255, 1}));
    ASSERT_EQ(collector->placements.size(), 1u);
    EXPECT_EQ(collector->placements[0].pixels, (Rect{0, 0, 1400, 600}));

    // A host of no size draws and places nothing.
    collector->placements.clear();
    hostHeight = 0;
    driver.window().setNeedsUpdate();
    out = driver.render(2);
    EXPECT_TRUE(collector->placements.empty());
}
