#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <numbers>

#include "platform/gfx/paint/Canvas.h"
#include "platform/tests/RunCommand.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;
const gfx::Color kWhite{255, 255, 255, 1}, kBlack{0, 0, 0, 1}, kRed{255, 0, 0, 1}, kBlue{0, 0, 255, 1};

// A screen palette whose colours tell the pens apart.
ScenePalette screen(double minimum = 0) { return {kWhite, kBlack, {0, 160, 0, 1}, kRed, kBlue, minimum, false}; }

SceneItem item(PenClass pen, std::vector<ScenePath> paths, int z = 0, std::vector<SceneText> texts = {}) {
    SceneItem made;
    made.pen = pen;
    made.paths = std::move(paths);
    made.texts = std::move(texts);
    made.z = z;
    return made;
}

SheetDisplayList page(std::vector<SceneItem> items, Vec2 size = {100, 60}) {
    SheetDisplayList list;
    list.page = size;
    list.items = std::move(items);
    return list;
}

struct Picture {
    gfx::Image image;
    double scale;
    // The pixel at a sheet point.
    gfx::Color at(double x, double y) const {
        return image.pixel(static_cast<int>(x * scale), static_cast<int>(image.height() - y * scale));
    }
};

// Pens wide enough that a sampled pixel lies wholly inside a line.
SheetStyle widePens() {
    SheetStyle style;
    style.thickPen = 2;
    style.thinPen = 1;
    return style;
}

Picture render(const SheetDisplayList& list, const ScenePalette& palette, double scale = 4,
               const std::set<SceneOwner>& selection = {}, std::optional<SceneOwner> hover = std::nullopt,
               const SheetStyle& style = widePens()) {
    auto image = gfx::Image::make(static_cast<int>(list.page.x * scale), static_cast<int>(list.page.y * scale), 1);
    image->clear();
    {
        gfx::Canvas canvas(*image);
        SceneRenderer::draw(list, canvas, style, {scale, 0, 0, -scale, 0, static_cast<double>(image->height())},
                            palette, selection, hover, scale, true);
    }
    return {std::move(*image), scale};
}

// How many pixels of a row, across x from 0 to the page's width, are not paper.
int inkedAcross(const Picture& picture, double y) {
    int n = 0;
    const int row = static_cast<int>(picture.image.height() - y * picture.scale);
    for (int x = 0; x < picture.image.width(); ++x)
        if (picture.image.pixel(x, row) != kWhite) ++n;
    return n;
}

ScenePath square(double x0, double y0, double x1, double y1) { return ScenePath::rectangle({x0, y0}, {x1, y1}); }

TEST(SceneRenderer, ScreenOnlyItemsShowInTheAccentOnScreenAndNeverInPrint) {
    const auto list = page({item(PenClass::screenOnly, {ScenePath::line({10, 30}, {90, 30})})});
    EXPECT_EQ(render(list, screen()).at(50, 30), kRed);
    EXPECT_EQ(render(list, SceneRenderer::printPalette()).at(50, 30), kWhite);
    // An overridden item is accented on screen only.
    auto overridden = item(PenClass::visible, {ScenePath::line({10, 30}, {90, 30})});
    overridden.overridden = true;
    EXPECT_EQ(render(page({overridden}), screen()).at(50, 30), kRed);
    EXPECT_EQ(render(page({overridden}), SceneRenderer::printPalette()).at(50, 30), kBlack);
}

TEST(SceneRenderer, ItemsAreDrawnByZThenInListOrder) {
    auto solid = [](PenClass pen, int z) {
        auto made = item(pen, {square(20, 20, 40, 40)}, z);
        made.fill = SceneFill::solid();
        return made;
    };
    // Equal z: the later one ends on top. Lower z listed later: drawn first.
    EXPECT_EQ(render(page({solid(PenClass::visible, 0), solid(PenClass::screenOnly, 0)}), screen()).at(30, 30), kRed);
    EXPECT_EQ(render(page({solid(PenClass::screenOnly, 2), solid(PenClass::visible, 1)}), screen()).at(30, 30), kRed);
    EXPECT_EQ(render(page({solid(PenClass::screenOnly, 0), solid(PenClass::visible, 0)}), screen()).at(30, 30),
              kBlack);
}

TEST(SceneRenderer, AWipeoutHidesWhatLiesBelowOnScreenAndOnPaper) {
    auto wipeout = item(PenClass::screenOnly, {square(20, 20, 60, 40)}, 5,
                        {{{40, 30}, "HIDDEN TEXT", 3, 0, TextAnchor::centre, false}});
    wipeout.fill = SceneFill::paper();
    const auto list = page({item(PenClass::visible, {ScenePath::line({10, 30}, {90, 30})}), wipeout});
    for (const ScenePalette& palette : {screen(), SceneRenderer::printPalette()}) {
        const Picture picture = render(list, palette);
        EXPECT_EQ(picture.at(15, 30), kBlack) << palette.forPrint;
        EXPECT_EQ(picture.at(40, 30), kWhite) << palette.forPrint;
        // Neither its outline nor its text is drawn.
        EXPECT_EQ(picture.at(20.1, 25), kWhite) << palette.forPrint;
        EXPECT_EQ(inkedAcross(picture, 33), 0) << palette.forPrint;
    }
}

TEST(SceneRenderer, ATintFillsInThePenColourAtItsAlphaAndStrokesTheOutline) {
    auto hatch = item(PenClass::hatch, {square(20, 20, 40, 40)});
    hatch.fill = SceneFill::tint(0.2);
    const Picture picture = render(page({hatch}), screen());
    const gfx::Color inside = picture.at(30, 30);
    EXPECT_EQ(inside.red, 204);
    EXPECT_EQ(inside.green, 204);
    EXPECT_EQ(inside.blue, 255);
    EXPECT_LT(picture.at(20, 30).red, 60);  // the hatch pen: 2 / 4.5 mm wide
    EXPECT_EQ(picture.at(20, 30).blue, 255);
}

TEST(SceneRenderer, TheLineWidthMinimumHoldsOnScreenOnly) {
    // A thin pen of 0.3 mm at 10 pixels per millimetre is 3 pixels wide; a
    // minimum of 7 device pixels makes it 7, paper keeps it at 3. The line
    // lies on a pixel's centre, so whole pixels are covered.
    const auto list = page({item(PenClass::dimension, {ScenePath::line({50.05, 5}, {50.05, 55})})});
    EXPECT_EQ(inkedAcross(render(list, screen(), 10, {}, std::nullopt, {}), 30), 3);
    EXPECT_EQ(inkedAcross(render(list, screen(7), 10, {}, std::nullopt, {}), 30), 7);
    ScenePalette print = SceneRenderer::printPalette();
    print.minimumLineWidth = 7;
    EXPECT_EQ(inkedAcross(render(list, print, 10, {}, std::nullopt, {}), 30), 3);
}

TEST(SceneRenderer, PensTheStyleCannotDrawAreDrawnSolidAtTheThinWidth) {
    SheetStyle broken;
    broken.thickPen = -1;
    broken.hiddenDash = {0, 0};
    broken.centreDash = {std::numeric_limits<double>::quiet_NaN(), 1};
    const auto list = page({item(PenClass::visible, {ScenePath::line({20.05, 5}, {20.05, 55})}),
                            item(PenClass::hidden, {ScenePath::line({40.05, 5}, {40.05, 55})}),
                            item(PenClass::centre, {ScenePath::line({60.05, 5}, {60.05, 55})}),
                            item(PenClass::dimension, {ScenePath::line({80.05, 5}, {80.05, 55})})});
    const Picture picture = render(list, screen(), 10, {}, std::nullopt, broken);
    EXPECT_EQ(inkedAcross(picture, 30), 12);
    for (double y : {10.0, 20.3, 31.7, 44.1}) EXPECT_EQ(inkedAcross(picture, y), 12) << y;
}

TEST(SceneRenderer, TextsStandUprightCentredOnTheirPoint) {
    // A full stop sits on the baseline, half a height below the point.
    const SceneText stop{{50, 30}, ".", 10, 0, TextAnchor::centre, false};
    const Picture upright = render(page({item(PenClass::text, {}, 0, {stop})}), screen());
    EXPECT_EQ(inkedAcross(upright, 35), 0);
    EXPECT_GT(inkedAcross(upright, 25.5), 0);
    // Turned a quarter: it reads bottom to top, so the stop lies to the right.
    SceneText turned = stop;
    turned.angle = kPi / 2;
    const Picture quarter = render(page({item(PenClass::text, {}, 0, {turned})}), screen());
    EXPECT_GT(inkedAcross(quarter, 30), 0);
    EXPECT_EQ(quarter.at(45.5, 30), kWhite);
    EXPECT_EQ(quarter.at(50, 30), kWhite);
    EXPECT_NE(quarter.at(54.2, 30), kWhite);
    // A right-anchored text ends at its point and starts its width before it.
    const SceneText right{{50, 30}, "HHH", 5, 0, TextAnchor::right, false};
    const Picture ended = render(page({item(PenClass::text, {}, 0, {right})}), screen());
    int first = -1, last = -1;
    for (int x = 0; x < ended.image.width(); ++x)
        if (ended.image.pixel(x, ended.image.height() - 30 * 4) != kWhite) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_NEAR(last / 4.0, 50, 0.8);
    EXPECT_NEAR(first / 4.0, 50 - SceneRenderer::textWidth(right), 0.8);
}

TEST(SceneRenderer, HalosFollowTheSelectionAndTheHover) {
    SceneItem note = item(PenClass::text, {}, 0, {{{50, 30}, "llll", 4, 0, TextAnchor::centre, false}});
    note.owner = SceneOwner::of(SceneOwner::Case::note, 7);
    const HitBox box = *note.bounds();
    const auto list = page({note});
    const double left = box.low.x - 1;
    EXPECT_EQ(render(list, screen()).at(left, 30), kWhite);
    const std::set<SceneOwner> selected{note.owner};
    const gfx::Color strong = render(list, screen(), 4, selected).at(left, 30);
    EXPECT_EQ(strong.red, 255);
    EXPECT_EQ(strong.green, 25);
    const gfx::Color faint = render(list, screen(), 4, {}, note.owner).at(left, 30);
    EXPECT_EQ(faint.green, 127);
    // Hovered while selected keeps the selection's strength.
    EXPECT_EQ(render(list, screen(), 4, selected, note.owner).at(left, 30), strong);
    EXPECT_EQ(render(list, SceneRenderer::printPalette(), 4, selected).at(left, 30), kWhite);
}

TEST(SceneRenderer, PaperStylesRecolourEvenThePrintPalette) {
    SheetDisplayList list = page({item(PenClass::visible, {ScenePath::line({10, 30}, {90, 30})})});
    list.paperStyle = PaperStyle::blueprint;
    const Picture picture = render(list, SceneRenderer::printPalette());
    EXPECT_EQ(picture.at(50, 50), (gfx::Color{19, 43, 88, 1}));
    EXPECT_EQ(picture.at(50, 30), (gfx::Color{237, 245, 255, 1}));
    EXPECT_LT(SceneRenderer::luminance(picture.at(50, 50)), 0.2);
    EXPECT_GT(SceneRenderer::luminance(picture.at(50, 30)), 0.9);
}

TEST(SceneRenderer, BitmapsArePageTimesScaleWithTheTopRowAtTheTop) {
    auto list = page({item(PenClass::visible, {square(0, 287, 10, 297)})}, {420, 297});
    list.items[0].fill = SceneFill::solid();
    const auto picture = SceneRenderer::image(list, {}, SceneRenderer::printPalette(), 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 840);
    EXPECT_EQ(picture->height(), 594);
    EXPECT_EQ(picture->pixel(5, 5), kBlack);
    EXPECT_EQ(picture->pixel(5, 590), kWhite);
    EXPECT_FALSE(SceneRenderer::image(list, {}, SceneRenderer::printPalette(), 0.001));
    EXPECT_FALSE(SceneRenderer::image(list, {}, SceneRenderer::printPalette(), 1e300));
}

struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        folder = std::filesystem::temp_directory_path() /
                 ("scene-renderer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
};

TEST(SceneRenderer, APdfHasOnePageOfItsOwnSizePerList) {
    Scratch scratch;
    const auto file = scratch.folder / "two.pdf";
    auto a3 = page({item(PenClass::text, {}, 0, {{{100, 100}, "FIRST SHEET", 5, 0, TextAnchor::left, false}})},
                   {420, 297});
    auto a4 = page({item(PenClass::text, {}, 0, {{{50, 50}, "\u230012 SECOND", 5, 0, TextAnchor::left, false}})},
                   {210, 297});
    ASSERT_TRUE(SceneRenderer::writePDF({{a3, {}}, {a4, {}}}, file));
    int status = -1;
    const std::string check = test::runCommand("qpdf --check '" + file.string() + "'", &status);
    EXPECT_EQ(status, 0) << check;
    const std::string info = test::runCommand("pdfinfo -f 1 -l 2 '" + file.string() + "'", &status);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  1190.55 x 841.89 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts"), std::string::npos) << info;
    const std::string text = test::runCommand("pdftotext '" + file.string() + "' -", &status);
    EXPECT_NE(text.find("FIRST SHEET"), std::string::npos) << text;
    EXPECT_NE(text.find("12 SECOND"), std::string::npos) << text;

    // Nothing to write, or nowhere to write it: false, and an older file stays.
    EXPECT_FALSE(SceneRenderer::writePDF({}, scratch.folder / "none.pdf"));
    EXPECT_FALSE(std::filesystem::exists(scratch.folder / "none.pdf"));
    EXPECT_FALSE(SceneRenderer::writePDF({{a4, {}}}, scratch.folder / "missing" / "a.pdf"));
    std::filesystem::create_directories(scratch.folder / "taken.pdf" / "inside");
    EXPECT_FALSE(SceneRenderer::writePDF({{a4, {}}}, scratch.folder / "taken.pdf"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.folder / "taken.pdf" / "inside"));
}

}  // namespace
}  // namespace morvo
