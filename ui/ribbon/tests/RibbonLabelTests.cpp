#include <gtest/gtest.h>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/ribbon/RibbonLabel.h"

using namespace morvo;
using MorvoTheme::Appearance;

namespace {

struct LabelFixture {
    RibbonDensity density = RibbonDensity::full;
    Appearance appearance = Appearance::light;
    bool disabled = false;
    std::optional<std::string> guideTarget;
    std::vector<std::pair<std::string, std::string>> labels = {{"Extrude", "cube"}};

    ui::UiDriver driver() {
        return ui::UiDriver(
            [this] {
                std::vector<ui::View> buttons;
                for (const auto& [title, symbol] : labels)
                    buttons.push_back(ui::Button([] {}, RibbonLabel{title, symbol}.view()).disabled(disabled));
                ui::View row = ui::HStack(buttons, 0);
                return row.environment([this](ui::Environment& env) {
                    setRibbonDensity(env, density);
                    env.set(MorvoTheme::AppearanceKey, appearance);
                    if (guideTarget) env.set(GuideTargetKey, guideTarget);
                });
            },
            {600, 100});
    }
};

double scaleOf(ui::UiDriver& d, const std::string& id) {
    for (const auto& e : d.layout())
        if (e["id"] == id) return e["scale"].get<double>();
    return -1;
}

}  // namespace

TEST(RibbonLabel, EachDensityAnswersWithItsFixedSizes) {
    struct Case {
        RibbonDensity density;
        double width, height;
        bool title;
    };
    for (const Case& c :
         {Case{RibbonDensity::full, 52 + 2 * 6, 54, true}, Case{RibbonDensity::tight, 42 + 2 * 2, 54, true},
          Case{RibbonDensity::icons, 28 + 2 * 2, 34, false}, Case{RibbonDensity::dense, 20 + 2 * 1, 34, false}}) {
        LabelFixture f;
        f.density = c.density;
        auto d = f.driver();
        auto frame = d.frameOf("Extrude");
        ASSERT_TRUE(frame);
        EXPECT_DOUBLE_EQ(frame->width, c.width) << ribbonDensityName(c.density);
        EXPECT_DOUBLE_EQ(frame->height, c.height) << ribbonDensityName(c.density);
        bool titleShown = d.window().find([](const ui::Node& n) { return ui::textOf(n) == "Extrude"; });
        EXPECT_EQ(titleShown, c.title);
        auto symbolFont = ui::drawnFontOf(*d.find("Extrude symbol"));
        ASSERT_TRUE(symbolFont);
        EXPECT_EQ(symbolFont->size, ribbonLabelSizes(c.density).symbolSize);
        // The face is one accessibility element with its title as the help tag.
        auto layout = d.layout();
        EXPECT_EQ(layout[0]["label"], "Extrude");
        EXPECT_EQ(layout[0]["help"], "Extrude");
        EXPECT_EQ(layout[0]["element"], true);
    }
}

TEST(RibbonLabel, ALongTitleWidensTheFaceUntilTheTitleIsHidden) {
    const std::string title = "Standard view set with sections";
    for (RibbonDensity density : {RibbonDensity::full, RibbonDensity::icons}) {
        LabelFixture f;
        f.density = density;
        f.labels = {{title, "rectangle.split.2x1"}};
        auto d = f.driver();
        auto frame = d.frameOf(title);
        ASSERT_TRUE(frame);
        if (density == RibbonDensity::full) {
            const ui::Node* text = d.window().find([&](const ui::Node& n) { return ui::textOf(n) == title; });
            ASSERT_TRUE(text);
            EXPECT_GT(text->frame.width, 52);
            EXPECT_NEAR(frame->width, text->frame.width + 12, 0.01);
        } else {
            EXPECT_DOUBLE_EQ(frame->width, 32);
        }
    }
}

TEST(RibbonLabel, DisabledInkIsTheFaintestAtAFractionOfItsAlpha) {
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        for (bool disabled : {false, true}) {
            LabelFixture f;
            f.appearance = a;
            f.disabled = disabled;
            auto d = f.driver();
            const auto& p = MorvoTheme::palette(a);
            MorvoTheme::Ink want = disabled ? p.fg4.withAlpha(p.fg4.alpha * 0.55) : p.fg1;
            EXPECT_EQ(ui::drawnInkOf(*d.find("Extrude symbol")), want);
            const ui::Node* title = d.window().find([](const ui::Node& n) { return ui::textOf(n) == "Extrude"; });
            ASSERT_TRUE(title);
            EXPECT_EQ(ui::drawnInkOf(*title), want);
            // The shape stays.
            EXPECT_DOUBLE_EQ(d.frameOf("Extrude")->width, 64);
        }
    }
}

TEST(RibbonLabel, EveryPointerArrivalBouncesTheSymbolOnce) {
    LabelFixture f;
    auto d = f.driver();
    std::string error;
    EXPECT_DOUBLE_EQ(scaleOf(d, "Extrude symbol"), 1);
    for (const char* step : {"hover Extrude", "leave", "hover Extrude"}) {
        ASSERT_TRUE(d.run(step, &error)) << error;
        if (std::string(step) == "leave") continue;
        d.advance(0.05);
        EXPECT_GT(scaleOf(d, "Extrude symbol"), 1.01) << step;
        d.settle();
        EXPECT_NEAR(scaleOf(d, "Extrude symbol"), 1, 0.01);
    }
    // Moving about inside the face is no new arrival.
    auto frame = *d.frameOf("Extrude");
    d.window().pointerMove({frame.x + 10, frame.midY()});
    d.advance(0.05);
    EXPECT_NEAR(scaleOf(d, "Extrude symbol"), 1, 0.01);
}

TEST(RibbonLabel, AGuideAimedAtTheTitleRingsEveryLabelOfThatTitle) {
    std::vector<std::pair<std::string, bool>> asked;
    installGuideRing([&](ui::View content, bool on, Appearance, const MorvoTheme::Accent&) {
        return content.overlay(ui::ColorFill({255, 0, 0, on ? 1.0 : 0.0}).testId(on ? "ring" : "no ring"));
    });
    for (std::optional<std::string> target :
         {std::optional<std::string>(), std::optional<std::string>("Fillet"), std::optional<std::string>("Extrude")}) {
        LabelFixture f;
        f.guideTarget = target;
        f.labels = {{"Extrude", "cube"}, {"Revolve", "arrow.clockwise"}, {"Extrude", "cube"}};
        auto d = f.driver();
        int rings = 0;
        for (const auto& e : d.layout()) rings += e["id"] == "ring";
        EXPECT_EQ(rings, target == "Extrude" ? 2 : 0);
    }
    installGuideRing(nullptr);
}

TEST(UnitsRibbonLabel, ShowsTheUnitsMarkAndReadsItsFullName) {
    struct Case {
        LengthUnit unit;
        RibbonDensity density;
        const char* mark;
        const char* value;
    };
    for (const Case& c : {Case{LengthUnit::millimetres, RibbonDensity::full, "mm", "Millimetres"},
                          Case{LengthUnit::centimetres, RibbonDensity::tight, "cm", "Centimetres"},
                          Case{LengthUnit::metres, RibbonDensity::icons, "m", "Metres"},
                          Case{LengthUnit::inches, RibbonDensity::full, "in", "Inches"},
                          Case{LengthUnit::feetInches, RibbonDensity::dense, "ft in", "Feet & Inches"}}) {
        ui::UiDriver d([&] { return UnitsRibbonLabel{c.unit}.view().environment(RibbonDensityKey, c.density); },
                       {300, 100});
        UnitsLabelSizes sizes = unitsLabelSizes(c.density);
        ui::Node* mark = d.find("Units mark");
        ASSERT_TRUE(mark);
        EXPECT_EQ(ui::textOf(*mark), c.mark);
        EXPECT_EQ(ui::drawnFontOf(*mark)->size, sizes.markSize);
        auto layout = d.layout();
        EXPECT_EQ(layout[0]["label"], "Units");
        EXPECT_EQ(layout[0]["value"], c.value);
        bool caption = d.window().find([](const ui::Node& n) { return ui::textOf(n) == "Units"; });
        EXPECT_EQ(caption, sizes.showsCaption);
        auto frame = d.frameOf("Units");
        double inner = std::max(sizes.minimumWidth, d.frameOf("Units mark")->width);
        EXPECT_NEAR(frame->width, inner + 2 * sizes.horizontalPadding, 0.01) << c.mark;
    }
}

TEST(UnitsRibbonLabel, AShortWidthShrinksTheMarkToSeventyPercentAtMost) {
    // At dense the minimum width (17) no longer holds "ft in" at 9 points.
    for (double width : {20.0, 10.0}) {
        ui::UiDriver d(
            [&] {
                return UnitsRibbonLabel{LengthUnit::feetInches}
                    .view()
                    .environment(RibbonDensityKey, RibbonDensity::dense)
                    .frame(width, 60);
            },
            {100, 100});
        double size = ui::drawnFontOf(*d.find("Units mark"))->size;
        EXPECT_LT(size, 9);
        EXPECT_GE(size, 9 * 0.7 - 1e-9);
        if (width == 10.0) EXPECT_NEAR(size, 9 * 0.7, 1e-9);
    }
}

TEST(RibbonAnchorKey, ALaterPublisherOfTheSameNameWins) {
    ui::Anchors seen;
    ui::UiDriver d(
        [&] {
            ui::View row = ui::HStack(
                {ui::anchorPreference(ui::ColorFill({0, 0, 0, 1}).frame(10, 10), RibbonAnchorKey, "dimension"),
                 ui::anchorPreference(ui::ColorFill({0, 0, 0, 1}).frame(20, 10), RibbonAnchorKey, "extrude"),
                 ui::anchorPreference(ui::ColorFill({0, 0, 0, 1}).frame(30, 10), RibbonAnchorKey, "dimension")},
                0);
            return ui::onPreferenceChange<ui::Anchors>(row.frame(60, 10), RibbonAnchorKey,
                                                       [&](const ui::Anchors& a) { seen = a; });
        },
        {60, 10});
    d.settle();
    ASSERT_EQ(seen.count("dimension"), 1u);
    EXPECT_DOUBLE_EQ(seen["dimension"].width, 30);
    EXPECT_DOUBLE_EQ(seen["extrude"].width, 20);
    EXPECT_EQ(ui::resolveAnchor(seen, "missing", {0, 0, 60, 10}), (gfx::Rect{0, 0, 0, 0}));
}
