// The overlays over the viewport: label pills and projection, the face
// dimension layer, the view cube and the empty viewport's hint.
#include <cmath>

#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "platform/ui/draw/CanvasView.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/viewport/FaceDimensionLayer.h"
#include "ui/viewport/HeadlessDocument.h"
#include "ui/viewport/ModelHintLayer.h"
#include "ui/viewport/ViewCube.h"
#include "ui/viewport/ViewportLabel.h"

namespace morvo {
namespace {

std::shared_ptr<ViewportRenderer> deviceless() {
    return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
}

// Model millimetres straight onto the screen: x right, y up, one clip unit
// per 100 mm, z ignored (seen from above).
std::array<float, 16> flatProjection() {
    std::array<float, 16> m{};
    m[0] = 0.01f;
    m[5] = 0.01f;
    m[15] = 1;
    return m;
}

struct OverlayFixture : ::testing::Test {
    HeadlessDocument made = *tryMakeHeadlessDocument(deviceless);
    Document& doc() { return *made.document; }

    // A 60 × 40 plate 10 thick from the origin.
    void plate() {
        auto sketch = doc().addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        sketch->addRectangle({0, 0}, {60, 40});
        sketch->solve();
        ASSERT_TRUE(doc().addExtrude(10, MKBooleanOp::none));
        doc().exitSketch();
        ASSERT_TRUE(doc().shape());
    }
    void laidOut(double width, double height) {
        doc().view.viewportPointSize.set({width, height});
        doc().view.viewProjection.set(flatProjection());
    }
};

gfx::Point at(Vec2 v) { return {v.x, v.y}; }

TEST_F(OverlayFixture, PointsProjectOnlyInFrontOfALaidOutViewport) {
    laidOut(800, 600);
    auto centre = projectToView(doc(), {0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->x, 400);
    EXPECT_DOUBLE_EQ(centre->y, 300);
    auto upRight = projectToView(doc(), {100, 50, 0});
    ASSERT_TRUE(upRight);
    EXPECT_DOUBLE_EQ(upRight->x, 800);
    EXPECT_DOUBLE_EQ(upRight->y, 150);  // y grows downwards

    for (ViewportSize size : {ViewportSize{1, 600}, ViewportSize{800, 1}, ViewportSize{0, 0}}) {
        doc().view.viewportPointSize.set(size);
        EXPECT_FALSE(projectToView(doc(), {0, 0, 0})) << size.width << " × " << size.height;
    }

    // The eye's w is the point's z here: on or behind the eye plane is none.
    laidOut(800, 600);
    auto perspective = flatProjection();
    perspective[11] = 1;
    perspective[15] = 0;
    doc().view.viewProjection.set(perspective);
    EXPECT_FALSE(projectToView(doc(), {0, 0, 0}));
    EXPECT_FALSE(projectToView(doc(), {0, 0, -5}));
    EXPECT_TRUE(projectToView(doc(), {0, 0, 5}));
}

TEST(ViewportLabels, ThePillFramesTheTextAndIsDrawnOrangeOnDark) {
    EXPECT_EQ(viewportLabelPill({100, 12}, {50, 50}), (gfx::Rect{-4, 42, 108, 16}));
    // Measured at no more than 400 × 40 points.
    EXPECT_EQ(viewportLabelPill({900, 60}, {0, 0}), (gfx::Rect{-204, -22, 408, 44}));

    ui::UiDriver driver(
        [] {
            return ui::Canvas([](ui::CanvasContext& canvas, ui::Size) {
                drawViewportLabel("12.5 mm", canvas, {60, 20});
            });
        },
        {120, 40});
    driver.advance(0);
    auto image = driver.render(1);
    ASSERT_TRUE(image);
    // The pill is dark and see-through beside the text; around it nothing is drawn.
    EXPECT_EQ(image->pixel(2, 2).alpha, 0);
    const gfx::Color pill = image->pixel(60 - 22, 20);
    EXPECT_NEAR(pill.alpha, 0.55, 0.02);
    EXPECT_LT(pill.red, 10);
}

TEST(FaceDimensionMarks, LinesStandOffOnTheSideAwayFromTheirItem) {
    const FaceDimensions::Item run{{}, {}, "100 mm", false, {}};
    using P = FaceDimensionLayer::Projected;
    // Away above the run: marks below it, 36 points off, the label at 58.
    auto marks = FaceDimensionLayer::marks(run, P{{100, 100}, {200, 100}, {150, 50}});
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->lineStart, (Vec2{100, 136}));
    EXPECT_EQ(marks->lineEnd, (Vec2{200, 136}));
    EXPECT_EQ(FaceDimensionLayer::labelPlacement(run, P{{100, 100}, {200, 100}, {150, 50}}), (Vec2{150, 158}));
    // Away below: turned over.
    EXPECT_EQ(FaceDimensionLayer::labelPlacement(run, P{{100, 100}, {200, 100}, {150, 150}}), (Vec2{150, 42}));
    // Away on the run's own line: the normal stays as computed.
    EXPECT_EQ(FaceDimensionLayer::labelPlacement(run, P{{100, 100}, {200, 100}, {150, 100}}), (Vec2{150, 158}));

    // Seen end-on (6 points or less): no marks, the label beside the far end.
    const P endOn{{100, 100}, {106, 100}, {0, 0}};
    EXPECT_FALSE(FaceDimensionLayer::marks(run, endOn));
    EXPECT_EQ(FaceDimensionLayer::labelPlacement(run, endOn), (Vec2{124, 82}));

    // A diameter: no line, its label above the centre.
    const FaceDimensions::Item hole{{}, {}, "\u2300 12 mm", true, {}};
    EXPECT_FALSE(FaceDimensionLayer::marks(hole, P{{100, 100}, {100, 100}, {0, 0}}));
    EXPECT_EQ(FaceDimensionLayer::labelPlacement(hole, P{{100, 100}, {100, 100}, {0, 0}}), (Vec2{100, 84}));
}

TEST_F(OverlayFixture, TheLayerLabelsTheBodysSizesAndTakesNoPointer) {
    plate();
    laidOut(800, 600);
    auto document = made.document;
    ui::UiDriver driver([document] { return FaceDimensionLayer{document}.view(); }, {800, 600});
    driver.advance(0);
    auto label = [&](const std::string& text) {
        return driver.window().find([&](const ui::Node& n) { return ui::textOf(n) == text; });
    };
    // Off: nothing.
    EXPECT_FALSE(label("60 mm"));

    doc().view.showsFaceDimensions.set(true);
    driver.advance(0);
    ASSERT_TRUE(label("60 mm"));
    ASSERT_TRUE(label("40 mm"));
    ASSERT_TRUE(label("10 mm"));
    // The height is seen end-on from above: its label sits 18 points right
    // of and above its far end, the corner (60, 0) at (640, 300).
    const ui::Rect height = label("10 mm")->frame;
    EXPECT_NEAR(height.x + height.width / 2, 658, 0.5);
    EXPECT_NEAR(height.y + height.height / 2, 282, 0.5);
    // The width runs along the bottom edge: its label stands below, away
    // from the body's middle.
    const ui::Rect width = label("60 mm")->frame;
    EXPECT_NEAR(width.x + width.width / 2, 520, 0.5);
    EXPECT_NEAR(width.y + width.height / 2, 358, 0.5);

    // Clicks pass through to the viewport.
    const ui::Node* under = driver.viewAt({width.x + width.width / 2, width.y + width.height / 2});
    EXPECT_TRUE(!under || ui::textOf(*under) != "60 mm");

    // A viewport not laid out drops every item.
    doc().view.viewportPointSize.set({1, 1});
    driver.advance(0);
    EXPECT_FALSE(label("60 mm"));
}

TEST(ViewCubeFaces, VisibleFacesAndTheirOrder) {
    auto labels = [](double azimuth, double elevation) {
        std::vector<std::string> out;
        for (const auto& shown : ViewCube::visibleFaces(azimuth, elevation)) out.push_back(shown.face.label);
        return out;
    };
    const double pi = 3.14159265358979323846;
    // Held in single precision, as the camera holds them.
    EXPECT_EQ(labels(float(-pi / 4), float(pi / 7)), (std::vector<std::string>{"TOP", "RIGHT", "FRONT"}));
    EXPECT_EQ(labels(float(-pi / 2), float(0.001)), (std::vector<std::string>{"FRONT"}));
    EXPECT_EQ(labels(-pi / 4, pi / 2 - 0.02), (std::vector<std::string>{"TOP"}));
    EXPECT_TRUE(labels(-pi / 4, pi / 2).empty());  // straight along Z

    auto front = ViewCube::visibleFaces(float(-pi / 2), float(0.001));
    EXPECT_NEAR(ViewCube::labelScale(front[0].facing), 1, 1e-5);
    EXPECT_DOUBLE_EQ(ViewCube::labelScale(0.30), 0.35);
    EXPECT_DOUBLE_EQ(ViewCube::labelScale(0.9), 0.9);
    EXPECT_DOUBLE_EQ(ViewCube::shade(1), 1);
    EXPECT_NEAR(ViewCube::shade(0.02), 0.902, 1e-12);
}

TEST(ViewCubeFaces, CornersHoverAndTexts) {
    const std::vector<AxisIndicator::Axis> axes = {{"X", 1, 0, 0}, {"Y", 0, 1, 0}, {"Z", 0, 0, 1}};
    // Seen from above: the top face is the square around the centre.
    EXPECT_EQ(ViewCube::faceCorners(2, true, axes, 1, ViewCube::kCentre),
              (std::array<gfx::Point, 4>{{{76, 32}, {76, 80}, {28, 80}, {28, 32}}}));
    // The right face is pushed right by the X arm and spans Y and Z.
    EXPECT_EQ(ViewCube::faceCorners(0, true, axes, 1, ViewCube::kCentre),
              (std::array<gfx::Point, 4>{{{76, 32}, {76, 32}, {76, 80}, {76, 80}}}));
    const gfx::Point c = ViewCube::kCentre;
    EXPECT_EQ(ViewCube::faceCorners(1, false, axes, -1, c), (std::array<gfx::Point, 4>{{c, c, c, c}}));

    // A late exit from FRONT does not undo the entry into RIGHT.
    std::optional<StandardView> hovered;
    hovered = ViewCube::hoverAfter(hovered, StandardView::front, true);
    hovered = ViewCube::hoverAfter(hovered, StandardView::right, true);
    hovered = ViewCube::hoverAfter(hovered, StandardView::front, false);
    EXPECT_EQ(hovered, StandardView::right);
    EXPECT_EQ(ViewCube::hoverAfter(hovered, StandardView::right, false), std::nullopt);

    EXPECT_EQ(ViewCube::tooltip(ViewCube::faces[0]), "Look at the top");
    EXPECT_EQ(ViewCube::accessibilityLabel(ViewCube::faces[0]), "Top view");
    EXPECT_EQ(ViewCube::accessibilityLabel(ViewCube::faces[1]), "Bottom view");
}

TEST(ViewCubeView, FacesClickHoverAndHome) {
    auto orientation = std::make_shared<ViewportRenderer::CameraOrientation>();
    std::vector<StandardView> asked;
    ViewCube cube{orientation, MorvoTheme::Appearance::light, [&](StandardView v) { asked.push_back(v); }};
    ui::UiDriver driver([&] { return cube.view(); }, {104, 104});
    driver.advance(0);
    EXPECT_TRUE(driver.find("Top view"));
    EXPECT_TRUE(driver.find("Right view"));
    EXPECT_TRUE(driver.find("Front view"));
    EXPECT_FALSE(driver.find("Bottom view"));

    // The middle of each face's own polygon.
    const auto axes = AxisIndicator::projectedAxes(orientation->azimuth.get(), orientation->elevation.get());
    auto middle = [&](int axis, double sign) {
        gfx::Point m{0, 0};
        for (gfx::Point p : ViewCube::faceCorners(axis, true, axes, sign, ViewCube::kCentre))
            m = {m.x + p.x / 4, m.y + p.y / 4};
        return m;
    };
    const gfx::Point front = middle(1, -1), right = middle(0, 1);
    driver.window().pointerDown(front);
    driver.window().pointerUp(front);
    driver.advance(0);
    ASSERT_EQ(asked, std::vector<StandardView>{StandardView::front});

    // Hovering a face lights its label in the accent.
    auto labelInk = [&](const std::string& text) {
        const ui::Node* node = driver.window().find([&](const ui::Node& n) { return ui::textOf(n) == text; });
        return node ? ui::drawnInkOf(*node) : std::nullopt;
    };
    const gfx::Color accent = MorvoTheme::defaultAccent().base;
    driver.window().pointerMove(front);
    driver.advance(0);
    EXPECT_EQ(labelInk("FRONT"), accent);
    driver.window().pointerMove(right);
    driver.advance(0);
    EXPECT_EQ(labelInk("RIGHT"), accent);
    EXPECT_NE(labelInk("FRONT"), accent);

    // Home asks for the isometric view whatever the camera shows, also when
    // no face can be drawn.
    orientation->elevation.set(float(3.14159265358979323846 / 2));
    driver.advance(0);
    EXPECT_TRUE(driver.click("Home view"));
    EXPECT_EQ(asked.back(), StandardView::isometric);
}

TEST_F(OverlayFixture, TheHintFollowsTheWorkspaceAndTheAppearance) {
    using Card = ModelHintLayer::LightCard;
    using Art = ModelHintLayer::Art;
    auto card = ModelHintLayer::lightCard(doc());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, "Start with a sketch");
    EXPECT_EQ(card->art, Art::sketchSolve);

    doc().setMode(Document::Mode::printing);
    EXPECT_EQ(ModelHintLayer::lightCard(doc()),
              (Card{"Nothing to print yet",
                    "Model a part first \u2014 sketch a closed shape and Extrude it.\n"
                    "It arrives here ready to stand on the bed.",
                    Art::printerLayers}));
    doc().setMode(Document::Mode::manufacture);
    EXPECT_EQ(
        ModelHintLayer::lightCard(doc()),
        (Card{"Nothing to cut yet",
              "Model a part first. Then set up the stock here and add the\noperations that cut it.", Art::milling}));
    doc().setMode(Document::Mode::drawing);
    EXPECT_FALSE(ModelHintLayer::lightCard(doc()));

    // A board hides the card, but the document's hint still shows as the bubble.
    doc().setMode(Document::Mode::modeling);
    doc().board.set(Json::object());
    EXPECT_FALSE(ModelHintLayer::lightCard(doc()));
    auto document = made.document;
    auto layer = [document](MorvoTheme::Appearance appearance) {
        return [document, appearance] {
            return ModelHintLayer{document}.view().environment(MorvoTheme::AppearanceKey, appearance);
        };
    };
    ui::UiDriver driver(layer(MorvoTheme::Appearance::light), {800, 600});
    ui::UiDriver dark(layer(MorvoTheme::Appearance::dark), {800, 600});
    driver.advance(0);
    dark.advance(0);
    auto shownIn = [](ui::UiDriver& d, const std::string& text) {
        return d.window().find([&](const ui::Node& n) { return ui::textOf(n) == text; }) != nullptr;
    };
    auto shown = [&](const std::string& text) { return shownIn(driver, text); };
    EXPECT_TRUE(shown("Start with a sketch"));
    EXPECT_TRUE(shownIn(dark, "Start with a sketch"));
    doc().board.set(std::nullopt);

    // The light card, and nothing in the dark for an empty print workspace;
    // neither takes the pointer.
    doc().setMode(Document::Mode::printing);
    driver.advance(0);
    dark.advance(0);
    EXPECT_TRUE(shown("Nothing to print yet"));
    EXPECT_FALSE(shownIn(dark, "Nothing to print yet"));
    EXPECT_FALSE(shownIn(dark, "Start with a sketch"));
    const ui::Node* under = driver.viewAt({400, 300});
    EXPECT_TRUE(!under || ui::textOf(*under).empty());

    // The illustration comes from whoever makes the art; without one its
    // place stays empty and the card keeps its size.
    const double cardHeight = driver.frameOf("hint-card")->height;
    hintArtMaker() = [](ModelHintLayer::Art art, const MorvoTheme::Palette&) {
        return ui::Text(art == ModelHintLayer::Art::printerLayers ? "printer" : "other");
    };
    ui::UiDriver withArt(layer(MorvoTheme::Appearance::light), {800, 600});
    withArt.advance(0);
    hintArtMaker() = nullptr;
    EXPECT_TRUE(shownIn(withArt, "printer"));
    EXPECT_DOUBLE_EQ(withArt.frameOf("hint-card")->height, cardHeight);
    EXPECT_DOUBLE_EQ(withArt.frameOf("hint-card")->width, 368);

    // A running guide or a solid hides every hint.
    doc().setMode(Document::Mode::modeling);
    driver.advance(0);
    EXPECT_TRUE(shown("Start with a sketch"));
    doc().view.guide.set(std::make_shared<Guide>(std::vector<GuideStep>{}, "First part"));
    driver.advance(0);
    EXPECT_FALSE(shown("Start with a sketch"));
    doc().view.guide.set(nullptr);
    plate();
    EXPECT_FALSE(ModelHintLayer::lightCard(doc()));
    driver.advance(0);
    EXPECT_FALSE(shown("Start with a sketch"));
    EXPECT_FALSE(shown("Nothing solid yet"));
}

}  // namespace
}  // namespace morvo
