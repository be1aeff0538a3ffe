#include <gtest/gtest.h>

#include <algorithm>

#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/look/MorvoTheme.h"
#include "ui/sketch/SketchPaletteCard.h"

using namespace morvo;

namespace {

struct PaletteSketch {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<Sketch> sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    SketchController& controller = doc->controller();
    SketchPaletteCard card{doc};

    PaletteSketch() { doc->rebuildState.rebuildsSynchronously.set(true); }
    std::int64_t line(Point2D a, Point2D b) {
        const auto start = sketch->addPoint(a.x, a.y);
        return sketch->addLine(start, sketch->addPoint(b.x, b.y));
    }
};

TEST(SketchPaletteCard, StatusSaysHowFarTheSketchIsConstrained) {
    const gfx::Color orange = MorvoTheme::inkFromHex("#ff9500"), green = MorvoTheme::inkFromHex("#28cd41");
    PaletteSketch s;
    s.sketch->degreesOfFreedom.set(0);
    EXPECT_EQ(s.card.status().text, "Nothing drawn yet");
    EXPECT_EQ(s.card.status().dot, orange);
    const auto l = s.line({0, 0}, {10, 0});
    s.controller.setSelection({SketchSelection::line(l)});
    s.sketch->toggleConstruction({SketchSelection::line(l)});
    EXPECT_EQ(s.card.status().text, "Nothing drawn yet");  // construction only, whatever its freedom

    s.line({0, 5}, {10, 5});
    const std::pair<std::int64_t, const char*> rows[] = {
        {1, "1 degree of freedom"}, {2, "2 degrees of freedom"}, {0, "Fully constrained"}};
    for (const auto& [freedom, text] : rows) {
        s.sketch->degreesOfFreedom.set(freedom);
        EXPECT_EQ(s.card.status().text, text);
        EXPECT_EQ(s.card.status().dot, freedom == 0 ? green : orange);
    }
}

TEST(SketchPaletteCard, ConstraintButtonsFollowTheSelection) {
    PaletteSketch s;
    const auto slanted = s.line({0, 0}, {10, 1});
    ui::UiDriver driver([&] { return s.card.body(); }, {400, 400});
    mainQueue().drain();
    for (const char* absent : {"Equal Radius", "On Circle", "Centred"}) EXPECT_FALSE(driver.find(absent)) << absent;
    EXPECT_EQ(driver.frameOf("SKETCH PALETTE")->width, 272);
    // Two rows of six.
    EXPECT_EQ(driver.frameOf("Horizontal")->y, driver.frameOf("Midpoint")->y - 38);
    EXPECT_EQ(driver.frameOf("Horizontal")->y, driver.frameOf("Fix")->y - 38);
    EXPECT_EQ(driver.frameOf("Horizontal")->height, 34);

    auto check = [&] {
        driver.window().update();
        const auto kinds = s.controller.applicableConstraints();
        for (std::size_t k = 0; k < kPaletteConstraintCount; ++k) {
            const auto& row = sketchConstraintButtons()[k];
            const bool fits = std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end();
            EXPECT_EQ(s.card.isEnabled(row.kind), fits) << row.title;
            if (!driver.find(std::string(row.title))) {
                ADD_FAILURE() << row.title << " is not on the card";
                continue;
            }
            EXPECT_EQ(driver.isEnabled(std::string(row.title)), fits) << row.title;
        }
        return kinds.size();
    };
    EXPECT_EQ(check(), 0u);
    s.controller.setSelection({SketchSelection::line(slanted)});
    EXPECT_GT(check(), 0u);

    // Horizontal levels the line; with nothing selected it is refused with a beep.
    ASSERT_TRUE(driver.click("Horizontal"));
    EXPECT_EQ(s.sketch->constraints->size(), 1u);
    const int beeps = ui::beepCount();
    s.controller.setSelection({});
    EXPECT_FALSE(s.card.apply(MKConstraintKind::horizontal));
    EXPECT_EQ(ui::beepCount(), beeps + 1);
    EXPECT_EQ(s.sketch->constraints->size(), 1u);
}

TEST(SketchPaletteCard, SwitchesShowTheEffectiveSnapsAndWriteThePreferences) {
    PaletteSketch s;
    s.controller.applySnapPreferences({true, true, true, SketchController::ObjectSnaps::all});
    ui::UiDriver driver([&] { return s.card.body(); }, {400, 400});
    mainQueue().drain();
    auto shown = [&](const char* title) { return driver.find(title)->accessibilityValue; };
    EXPECT_EQ(shown("Snap to grid"), "On");

    // The knob slides from the trailing end to the leading one.
    const double on = driver.frameOf("Snap knob")->x;
    ASSERT_TRUE(driver.click("Snap"));
    driver.advance(0.03);
    const double moving = driver.frameOf("Snap knob")->x;
    EXPECT_LT(moving, on);
    EXPECT_GT(moving, on - 12);
    driver.settle();
    EXPECT_EQ(driver.frameOf("Snap knob")->x, on - 12);
    EXPECT_FALSE(s.controller.snappingEnabled.get());
    EXPECT_EQ(shown("Snap"), "Off");
    EXPECT_EQ(shown("Snap to grid"), "Off");
    EXPECT_EQ(shown("Polar tracking"), "Off");
    ASSERT_TRUE(driver.click("Snap"));
    EXPECT_EQ(shown("Snap to grid"), "On");
    EXPECT_EQ(shown("Polar tracking"), "On");

    ASSERT_TRUE(driver.click("Polar tracking"));
    EXPECT_FALSE(s.controller.polarPreference.get());
    EXPECT_FALSE(s.controller.polarTracking.get());
    EXPECT_EQ(shown("Polar tracking"), "Off");
    EXPECT_TRUE(s.controller.gridSnapPreference.get());
}

}  // namespace
