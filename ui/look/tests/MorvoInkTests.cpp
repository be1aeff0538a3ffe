#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/look/MorvoInk.h"

using namespace morvo;
using namespace morvo::ui;
using MorvoTheme::Appearance;
using Role = MorvoInk::Role;

namespace {

// `c` composited over opaque white, as the probes read it.
Color overWhite(Color c) {
    auto ch = [&](int v) { return int(std::lround(v * c.alpha + 255 * (1 - c.alpha))); };
    return {ch(c.red), ch(c.green), ch(c.blue), 1};
}

void expectNear(Color got, Color want, int tolerance = 2) {
    EXPECT_NEAR(got.red, want.red, tolerance) << got.hex() << " vs " << want.hex();
    EXPECT_NEAR(got.green, want.green, tolerance) << got.hex() << " vs " << want.hex();
    EXPECT_NEAR(got.blue, want.blue, tolerance) << got.hex() << " vs " << want.hex();
}

// One button with a style on a white window, with the state to press it.
struct StyledButton {
    ButtonStyle style;
    bool enabled = true;
    Appearance appearance = Appearance::light;
    int presses = 0;
    UiDriver driver{
        [this] {
            View b = Button([this] { ++presses; }, Text("Apply")).accessibilityLabel("button");
            return ZStack({ColorFill({255, 255, 255, 1}), b.disabled(!enabled)
                                                              .environment(buttonStyleKey, style)
                                                              .environment(MorvoTheme::AppearanceKey, appearance)});
        },
        {200, 60}};

    // The colour a few points inside the button's leading edge (in the padding).
    Color fillProbe() {
        Rect f = *driver.frameOf("button");
        auto img = driver.render(2);
        return img->pixel(int((f.x + 3) * 2), int(f.midY() * 2));
    }
    void pressDown() { driver.window().pointerDown(driver.frameOf("button")->center()); }
};

}  // namespace

TEST(MorvoInk, RolesResolvePerAppearance) {
    const auto& light = MorvoTheme::Palette::light();
    const SystemInks& dark = systemInks(ColorScheme::dark);
    struct Case {
        Role role;
        Color light, dark;
    } cases[] = {
        {Role::secondary, light.fg2, dark.secondary},        {Role::tertiary, light.fg3, dark.tertiary},
        {Role::quaternary, light.hover, dark.quaternary},    {Role::warning, Color::fromHex("#b54708"), dark.orange},
        {Role::danger, Color::fromHex("#b42318"), dark.red}, {Role::success, Color::fromHex("#1f7a45"), dark.green},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MorvoInk{c.role}.resolve(Appearance::light), c.light) << int(c.role);
        EXPECT_EQ(MorvoInk{c.role}.resolve(Appearance::dark), c.dark) << int(c.role);
    }
    EXPECT_EQ(MorvoInk{Role::quaternary}.resolve(Appearance::light), (Color{20, 30, 45, 0.055}));
    EXPECT_NE(MorvoInk{Role::warning}.resolve(Appearance::dark).hex(), "#b54708");
    Environment env;
    EXPECT_EQ(MorvoInk{Role::tertiary}.resolve(env), light.fg3);
}

TEST(MorvoButtonStyles, FillsFollowSelectionPressAndEnablement) {
    const auto& p = MorvoTheme::Palette::light();
    MorvoTheme::Accent accent = MorvoTheme::defaultAccent();

    StyledButton unselected{MorvoBorderedButtonStyle(false)};
    expectNear(unselected.fillProbe(), overWhite(p.panel));
    unselected.pressDown();
    expectNear(unselected.fillProbe(), overWhite(p.hover));

    StyledButton selected{MorvoBorderedButtonStyle(true)};
    expectNear(selected.fillProbe(), overWhite(accent.soft));
    selected.pressDown();
    expectNear(selected.fillProbe(), overWhite(accent.soft));

    StyledButton selectedDisabled{MorvoBorderedButtonStyle(true), false};
    expectNear(selectedDisabled.fillProbe(), overWhite(accent.soft));

    StyledButton prominent{MorvoProminentButtonStyle()};
    expectNear(prominent.fillProbe(), accent.base);
    prominent.pressDown();
    expectNear(prominent.fillProbe(), overWhite(accent.base.withAlpha(0.85)));

    StyledButton prominentDisabled{MorvoProminentButtonStyle(), false};
    expectNear(prominentDisabled.fillProbe(), overWhite(p.hover));
    prominentDisabled.driver.click("button");
    EXPECT_EQ(prominentDisabled.presses, 0);

    StyledButton secondary{MorvoSecondaryButtonStyle()};
    expectNear(secondary.fillProbe(), overWhite(p.panel));
    secondary.pressDown();
    expectNear(secondary.fillProbe(), overWhite(p.hover));
    secondary.driver.window().pointerUp(secondary.driver.frameOf("button")->center());
    EXPECT_EQ(secondary.presses, 1);
    expectNear(secondary.fillProbe(), overWhite(p.panel));
}

TEST(MorvoButtonStyles, MetricsAndTheWholeRectangleIsTheHitArea) {
    StyledButton prominent{MorvoProminentButtonStyle()};
    Rect f = *prominent.driver.frameOf("button");
    EXPECT_GE(f.height, 28);
    // A click in the padding, away from the label, still presses the button.
    prominent.driver.clickAt({f.x + 2, f.y + 2});
    EXPECT_EQ(prominent.presses, 1);
    StyledButton bordered{MorvoBorderedButtonStyle(false)};
    EXPECT_NEAR(bordered.driver.frameOf("button")->height, 26, 1e-9);
    // Secondary pads 14 on each side, bordered 10, in the same font.
    StyledButton secondary{MorvoSecondaryButtonStyle()};
    EXPECT_NEAR(secondary.driver.frameOf("button")->width - bordered.driver.frameOf("button")->width, 8, 1e-6);
}

TEST(MorvoButtonStyles, DarkAppearanceHandsOverToTheStandardLooks) {
    StyledButton prominent{morvoProminent()};
    prominent.appearance = Appearance::dark;
    const SystemInks& k = systemInks(ColorScheme::dark);
    expectNear(prominent.fillProbe(), k.accent);
    StyledButton light{morvoProminent()};
    expectNear(light.fillProbe(), MorvoTheme::defaultAccent().base);
    // The custom secondary style keeps the light palette in dark.
    StyledButton secondary{MorvoSecondaryButtonStyle()};
    secondary.appearance = Appearance::dark;
    expectNear(secondary.fillProbe(), overWhite(MorvoTheme::Palette::light().panel));
}

TEST(MorvoField, LightMetricsAndNothingAddedInDark) {
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        std::string text = "12";
        UiDriver d(
            [&] {
                return morvoField(TextField({[&] { return text; }, [&](const std::string& t) { text = t; }})
                                      .accessibilityLabel("field"))
                    .testId("box")
                    .environment(MorvoTheme::AppearanceKey, a)
                    .frame(120, 60);
            },
            {120, 60});
        Rect box = *d.frameOf("box"), field = *d.frameOf("field");
        if (a == Appearance::light) {
            EXPECT_NEAR(box.height, 28, 1e-9);
            EXPECT_NEAR(field.x - box.x, 8, 1e-9);
        } else {
            EXPECT_NEAR(box.height, 22, 1e-9);
            EXPECT_NEAR(field.x - box.x, 5, 1e-9);
        }
    }
}
