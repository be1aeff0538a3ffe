#include <gtest/gtest.h>

#include "ui/look/MorvoTheme.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/offscreen/Offscreen.h"

using namespace morvo;
using namespace morvo::MorvoTheme;

TEST(MorvoTheme, InksFromHexStrings) {
    EXPECT_EQ(inkFromHex("#0a84ff"), (Ink{10, 132, 255, 1}));
    EXPECT_EQ(inkFromHex("0a84ff"), inkFromHex("#0a84ff"));
    EXPECT_EQ(hexComponent(2, "0a84ff"), 132);
    EXPECT_EQ(hexComponent(4, "0a84f"), 0);  // too short
    EXPECT_EQ(hexComponent(0, "g0"), 0);     // not hexadecimal
    EXPECT_EQ(inkFromHex("#0a84f"), (Ink{10, 132, 0, 1}));
}

TEST(MorvoTheme, AccentFollowsSideAndPositionOnlyInDark) {
    Accent a = accent(Side::parts, 0, Appearance::dark);
    EXPECT_EQ(a.base, (Ink{10, 132, 255, 1}));
    EXPECT_EQ(a.soft, (Ink{10, 132, 255, 0.16}));
    EXPECT_EQ(a.line, (Ink{10, 132, 255, 0.55}));
    EXPECT_EQ(a.tint, (Ink{10, 132, 255, 0.05}));
    struct Case {
        Side side;
        int position;
        Hue hue;
    } cases[] = {
        {Side::parts, 4, Hue::red},           {Side::parts, 5, Hue::red},         {Side::parts, 99, Hue::red},
        {Side::parts, -1, Hue::blue},         {Side::architecture, 0, Hue::teal}, {Side::architecture, 1, Hue::yellow},
        {Side::architecture, 2, Hue::indigo}, {Side::architecture, 3, Hue::pink}, {Side::board, 1, Hue::teal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accent(c.side, c.position, Appearance::dark).base, hueInk(c.hue, Appearance::dark)) << c.position;
    for (Side s : {Side::parts, Side::architecture, Side::electrical, Side::board})
        for (int pos : {-3, 0, 2, 40}) {
            Accent l = accent(s, pos, Appearance::light);
            EXPECT_EQ(l.base.hex(), "#1a64d6");
            EXPECT_EQ(l.tint.alpha, 0);
        }
}

TEST(MorvoTheme, EnvironmentDefaultsAreLightAndTheBrandAccent) {
    ui::Environment env;
    EXPECT_EQ(appearance(env), Appearance::light);
    Accent a = accent(env);
    EXPECT_EQ(a, accent(Side::board, 3, Appearance::light));
    EXPECT_EQ(a.base, (Ink{26, 100, 214, 1}));
    EXPECT_DOUBLE_EQ(a.soft.alpha, 0.09);
    EXPECT_DOUBLE_EQ(a.line.alpha, 0.55);
    env.set(AppearanceKey, Appearance::dark);
    EXPECT_EQ(appearance(env), Appearance::dark);
}

TEST(MorvoTheme, RawValuesAreExactNames) {
    EXPECT_EQ(appearanceFromRaw("light"), Appearance::light);
    EXPECT_FALSE(appearanceFromRaw("Light"));
    EXPECT_FALSE(appearanceFromRaw(""));
    EXPECT_EQ(hueFromRaw("indigo"), Hue::indigo);
    EXPECT_FALSE(hueFromRaw("Indigo"));
    EXPECT_EQ(sideFromRaw("board"), Side::board);
    EXPECT_FALSE(sideFromRaw("Board"));
    EXPECT_EQ(rawValue(Side::electrical), "electrical");
}

TEST(MorvoTheme, PalettesAndShades) {
    EXPECT_EQ(palette(Appearance::light).panel.hex(), "#ffffff");
    EXPECT_EQ(palette(Appearance::dark).glass, (Ink{22, 24, 29, 0.66}));
    EXPECT_EQ(palette(Appearance::light).fg3.hex(), "#5f6670");
    const Shade& far = palette(Appearance::dark).shadowFar;
    EXPECT_EQ(far.radius, 32);
    EXPECT_EQ(far.y, 12);
    EXPECT_EQ(font(12, gfx::FontWeight::semibold).family, "Inter");
    EXPECT_EQ(font(12, gfx::FontWeight::regular, Design::monospaced).family, "JetBrains Mono");
}

TEST(MorvoTheme, BundledFontsAreRegisteredAndMissingOnesSkipped) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("morvo-fonts-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // A packaged face stands in for the bundled variable one; Inter's file is absent.
    fs::copy_file("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf",
                  folder / "JetBrainsMono-Variable.ttf", fs::copy_options::overwrite_existing);
    registerAppFonts(folder);
    registerAppFonts(folder);  // a second call adds nothing and says nothing
    gfx::TextLayout("Registered once text is laid out", gfx::TextStyle{});
    const auto files = gfx::FontRegistry::shared().files();
    auto registered = [&](const fs::path& file) {
        return std::find(files.begin(), files.end(), file.string()) != files.end();
    };
    EXPECT_TRUE(registered(folder / "JetBrainsMono-Variable.ttf"));
    EXPECT_FALSE(registered(folder / "Inter-Variable.ttf"));
    // The packaged faces are there as well, and the families still resolve by name.
    EXPECT_TRUE(registered("/usr/share/fonts/opentype/inter/Inter-Regular.otf"));
    const auto families = gfx::FontRegistry::shared().families();
    EXPECT_NE(std::find(families.begin(), families.end(), "JetBrains Mono"), families.end());
    fs::remove_all(folder);
}

TEST(MorvoTheme, ShadesDrawAsOffsetTranslucentSilhouettes) {
    // Black at 0.4, one point down, blurred by 2.
    const Shade near = palette(Appearance::dark).shadowNear;
    auto img = ui::renderOffscreen(
        [&] {
            return shaded(ui::ColorFill({255, 255, 255, 1}).frame(10, 10), near);
        },
        {.width = 20, .height = 20, .scale = 1});
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixel(10, 14), (Ink{255, 255, 255, 1}));
    // Under the bottom edge the shade fades out over its blur.
    double below = img->pixel(10, 15).alpha, further = img->pixel(10, 16).alpha;
    EXPECT_GT(below, further);
    EXPECT_LT(below, 0.4);
    EXPECT_GT(further, 0);
    EXPECT_EQ(img->pixel(10, 18).alpha, 0);
}
