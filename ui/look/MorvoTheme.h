#pragma once
// Every colour decision of the interface: inks, the two palettes, the hues,
// the workspace accent, shades, the typefaces, and the environment values
// that carry the appearance and the accent down the view tree.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/text/Fonts.h"
#include "platform/ui/core/Environment.h"
#include "platform/ui/core/View.h"

namespace morvo::MorvoTheme {

// Channels 0-255 and an opacity; converted to a drawing colour as it is.
using Ink = gfx::Color;

enum class Appearance { dark, light };
enum class Hue { blue, green, orange, purple, teal, indigo, pink, yellow, red };
enum class Side { parts, architecture, electrical, board };

struct Accent {
    Ink base, soft, line, tint;
    friend bool operator==(const Accent&, const Accent&) = default;
};

struct Shade {
    Ink ink;
    double radius = 0;  // blur radius
    double y = 0;       // downward offset
    friend bool operator==(const Shade&, const Shade&) = default;
};
// The view with the shade under it: the view's silhouette filled with the
// shade's translucent ink, moved `y` points down and blurred by `radius`.
// Two calls stack two shades, the later one under the earlier one and its
// shade.
ui::View shaded(ui::View view, const Shade& shade);

struct Palette {
    Ink background, glass, glassRaised, glassBorder, glassHighlight, panel, panelRaised, fg1, fg2, fg3, fg4, line,
        lineStrong, hover, active, accentForeground, grid, wire, wireDim;
    Shade shadowFar, shadowNear;

    static const Palette& dark();
    static const Palette& light();
};

const Palette& palette(Appearance appearance);

// The two hex digits `offset` characters into `hex` as a number; 0 when
// they are missing or not hexadecimal.
int hexComponent(size_t offset, std::string_view hex);
// Drops one leading "#", then reads red, green and blue.
Ink inkFromHex(std::string_view hex, double alpha = 1);

Ink hueInk(Hue hue, Appearance appearance);
Accent makeAccent(Ink base, Appearance appearance);
// The workspace accent: the brand blue in light; in dark the side's hue at
// the tab position (clamped to the side's list).
Accent accent(Side side, int position, Appearance appearance);

Ink brandBlue();
Ink axisX();
Ink axisY();
Ink axisZ();
Ink architectureInk();
Ink electricalInk();
Ink boardInk();
Ink artGrey1();
Ink artGrey2();
Ink artGrey3();
Ink artGrey4();
Ink artGrey5();

// Raw values are the case names; anything else (another letter case, empty) gives none.
std::optional<Appearance> appearanceFromRaw(std::string_view raw);
std::optional<Hue> hueFromRaw(std::string_view raw);
std::optional<Side> sideFromRaw(std::string_view raw);
std::string_view rawValue(Appearance a);
std::string_view rawValue(Hue h);
std::string_view rawValue(Side s);

enum class Design { regular, monospaced };
// "JetBrains Mono" for the monospaced design, else "Inter", at exactly `size` points.
gfx::FontSpec font(double size, gfx::FontWeight weight = gfx::FontWeight::regular, Design design = Design::regular);

// Registers the two bundled faces, "Inter-Variable.ttf" and
// "JetBrainsMono-Variable.ttf", from `resourceFolder` for this process, after
// the faces the system packages give, when text is first laid out (a headless
// run that draws nothing reads no font); a file that is not there is skipped
// without a word. Called once by the program entry before any window or
// headless run; later calls add nothing.
void registerAppFonts(const std::filesystem::path& resourceFolder);
// The same with the application's resource folder: "resources" beside the
// running program.
void registerAppFonts();
std::filesystem::path appResourceFolder();

// The light accent: what a view sees when no ancestor wrote one.
const Accent& defaultAccent();

inline const ui::EnvironmentKey<Appearance> AppearanceKey{Appearance::light};
inline const ui::EnvironmentKey<Accent> AccentKey{defaultAccent()};

inline Appearance appearance(const ui::Environment& env) { return env.get(AppearanceKey); }
inline Accent accent(const ui::Environment& env) { return env.get(AccentKey); }

}  // namespace morvo::MorvoTheme
