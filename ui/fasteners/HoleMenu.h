#pragma once
// The hole menu behind the ribbons' Hole buttons: every fastener size the
// document knows, once under each hole style, then the teardrop preference
// for new holes and the way into the custom sizes sheet. The menu drills
// nothing itself; a pick hands the size's name and the style to `choose`.

#include <string>

#include "model/part/HoleStyle.h"
#include "platform/ui/present/Menu.h"
#include "ui/ribbon/RibbonSketchGroups.h"

namespace morvo {

class Document;
struct FastenerSize;

// The user default every new hole's teardrop flag is copied from.
inline constexpr const char* kTeardropNewHolesDefault = "teardropNewHoles";
inline constexpr const char* kTeardropItemTitle = "Teardrop Sideways Holes, for Printing";
inline constexpr const char* kCustomSizesItemTitle = "Custom Sizes\u2026";

// The line under a style's sizes.
const char* holeStyleDescription(HoleStyle style);

// "M3 · ⌀3.4": the size's name and the bore the style cuts, in millimetres.
std::string holeMenuSizeLabel(const FastenerSize& size, HoleStyle style);

// The menu's items for `document`, built afresh from its sizes and the
// stored teardrop preference each time it is asked for.
ui::Menu fastenerHoleMenu(Document& document, const std::string& footer, HoleMenuChoice choose);

// Makes every ribbon's Hole button offer fastenerHoleMenu.
void installFastenerHoleMenu();

}  // namespace morvo
