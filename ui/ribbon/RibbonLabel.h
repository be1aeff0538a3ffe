#pragma once
// The face of every ribbon button and menu: a symbol over a short title,
// sized by the environment's ribbon density. The label is passive: the
// control around it owns the action, and whoever builds it attaches the
// glossary tooltip.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/View.h"
#include "platform/ui/layout/Geometry.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/RibbonDensity.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

// The title of the control a running guide points at; absent when no guide runs.
inline const ui::EnvironmentKey<std::optional<std::string>> GuideTargetKey{std::nullopt};

// The bounds of named ribbon controls, carried up to the ribbon, which anchors
// popovers to them; for a name published twice the later one wins. The
// strip measures its groups in renderings it parks outside the window, and a
// parked control anchors nothing a user could see: it never replaces bounds
// that lie in the window.
bool ribbonAnchorIsParked(const ui::Rect& bounds);
inline const ui::PreferenceKey<ui::Anchors> RibbonAnchorKey = {{}, [](ui::Anchors& value, const ui::Anchors& next) {
                                                                  for (const auto& [name, rect] : next) {
                                                                      auto kept = value.find(name);
                                                                      if (kept != value.end() &&
                                                                          ribbonAnchorIsParked(rect) &&
                                                                          !ribbonAnchorIsParked(kept->second))
                                                                          continue;
                                                                      value[name] = rect;
                                                                  }
                                                              }};

// The ring a running guide draws around the control it points at. The guides
// install it; until they do, a ring that is asked for is reported once and
// not drawn.
using GuideRing = std::function<ui::View(ui::View content, bool on, MorvoTheme::Appearance appearance,
                                         const MorvoTheme::Accent& accent)>;
void installGuideRing(GuideRing ring);
// `content` with the installed ring, switched on when `on`.
ui::View withGuideRing(ui::View content, bool on, MorvoTheme::Appearance appearance, const MorvoTheme::Accent& accent);
inline constexpr const char* kGuideRingMissing = "Guide rings are not available in this build yet.";

// The speed of the symbol's bounce when the pointer arrives.
inline constexpr double kRibbonBounceSpeed = 1.4;
// The corner radius of a ribbon face's hit area.
inline constexpr double kRibbonHitRadius = 7;

struct RibbonLabel {
    std::string title;
    std::string symbol;  // a symbol name
    // The help tag of the face; the title when none is given.
    std::optional<std::string> help = std::nullopt;
    ui::View view() const;
};

struct UnitsRibbonLabel {
    LengthUnit unit;
    ui::View view() const;
};

// "mm", "cm", "m", "in", "ft in".
std::string_view unitMark(LengthUnit unit);
// "Millimetres", "Centimetres", "Metres", "Inches", "Feet & Inches".
std::string_view unitFullName(LengthUnit unit);

}  // namespace morvo
