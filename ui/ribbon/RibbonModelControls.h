#pragma once
// What the modelling groups' files share among themselves: the installed
// supplies they read, the redraw triggers of the document, and the two
// control kinds the command button does not cover.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/ribbon/RibbonModelGroups.h"

namespace morvo {

class Document;
struct Ribbon;

const MeasureCardView& installedMeasureCard();

// Draws the group again when the shape, the features or the selection change.
void observeModelState(ui::BuildContext& bc, Document& document);

// A mode button's highlight: a rounded rectangle of this radius in the
// accent's soft ink behind the label while on, clear while off.
inline constexpr double kToggleRadius = 6;
ui::View ribbonToggleButton(const std::string& title, const std::string& symbol, bool isOn,
                            std::function<void()> action);
// A command button whose action learns whether Alt was held at the press,
// for the tools that open their sheet instead when it is.
ui::View ribbonArmingButton(const std::string& title, const std::string& symbol, bool enabled,
                            std::function<void(bool altHeld)> action);

ui::View groupControls(std::vector<ui::View> controls);

}  // namespace morvo
