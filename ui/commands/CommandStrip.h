#pragma once
// The frame of every ribbon: an 82-point band of titled groups across the
// top of a document window. The groups are drawn three ways inside a
// StripLadder, which picks the full row, the compact row, or the first
// groups with the rest behind a More button that opens them in a popover.
// The strip tells the groups how compactly to draw through RibbonDensityKey
// and otherwise knows nothing of their controls.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"
#include "ui/commands/StripLadder.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/RibbonDensity.h"

namespace morvo {

struct StripGroup {
    std::string name;  // the caption, in capitals
    // Builds the group's controls; called once for each place the group is
    // drawn, so each occurrence has its own identity and state.
    std::function<ui::View()> content;
    std::string id;  // fresh for every group made
    StripGroup(std::string name, std::function<ui::View()> content);
};

inline constexpr double kStripHeight = 82;
inline constexpr double kStripInset = 8;
inline constexpr double kStripMoreWidth = 42;

// The groups behind More: from position `fit.count` to the end when the fit
// overflows and its count is below the number of groups; else none.
std::vector<StripGroup> hiddenGroups(const std::vector<StripGroup>& groups, StripFit fit);
// The More button's help: "N more: A, B", or empty when nothing is hidden.
std::string moreHelpText(const std::vector<StripGroup>& hidden);
// The density of the compact renderings: icons in the dark appearance,
// tight in the light one.
RibbonDensity compactDensity(MorvoTheme::Appearance appearance);

// The caption under a group: the name on one line in Inter 10 semibold,
// shrinking to 70 % and tightening before it truncates, then a chevron.
ui::View StripCaption(std::string name, const MorvoTheme::Palette& palette);

struct CommandStrip {
    std::vector<StripGroup> groups;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    // Told each fit the ladder publishes (for traces).
    std::function<void(StripFit)> onFit = nullptr;

    ui::View view() const;
};

}  // namespace morvo
