#pragma once
// The panels a ribbon can present, one flag each, and the one place that
// says which view a flag presents. A group raises a flag; the panel behind
// it is looked up here by the flag, so each panel's own code installs it and
// the ribbon never names the panel's type.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo {

struct Ribbon;

// In the order the ribbon keeps them. `showingSkadis` stands for the pegboard
// generator of any kind: it is set while a kind is chosen.
enum class RibbonFlag {
    showingShaft,
    showingSkadis,
    showingCableCoupon,
    showingFitCoupon,
    showingSnapFit,
    showingThread,
    showingCaptive,
    showingBox,
    showingCableClip,
    showingKnob,
    showingHinge,
    showingBestWayUp,
    showingPlot,
    showingSurface,
    showingBaseplate,
    showingSpacer,
    showingGear,
    showingEnclosure,
    showingBoardEnclosure,
    showingGridfinity,
    showingPattern,
    showingLattice,
    showingStrength,
    showingMirrorBody,
    showingSplitBody,
    showingLoft,
    showingThin,
    showingRib,
    showingChannel,
    showingExtrude,
    showingDrive,
    showingSketchPattern,
    showingRepeatMode,
    showingMakeBlock,
    showingBlockValues,
    showingMoveBody,
    showingNotes,
    showingSweep,
    showingText,
    showingArtwork,
    showingVariables,
    showingMass,
    showingFillet,
    showingSetup,
    showingTools,
    showingContour,
    showingPocket,
    showingFace,
    showingChamfer,
    showingEngrave,
    showingBore,
    showingManual,
    showingPost,
    showingDrill,
};
inline constexpr int kRibbonFlagCount = int(RibbonFlag::showingDrill) + 1;
const std::array<RibbonFlag, kRibbonFlagCount>& allRibbonFlags();

// The pegboard generator's three kinds.
enum class SkadisKind { clips, hook, coupon };

// The property name ("showingShaft" …).
std::string_view ribbonFlagName(RibbonFlag flag);
// The title of the panel the flag presents, as the user knows it ("Shaft Generator").
std::string_view ribbonSheetTitle(RibbonFlag flag);

// The view of the panel behind a flag, made with the ribbon and a binding to
// the flag as the panel's `isPresented`: the panel closes itself by writing
// false.
using RibbonSheet = std::function<ui::View(Ribbon& ribbon, ui::Binding<bool> isPresented)>;
// Installs the panel of `flag` for every ribbon; an empty one removes it.
void installRibbonSheet(RibbonFlag flag, RibbonSheet sheet);
// The installed panel, or none.
const RibbonSheet* ribbonSheet(RibbonFlag flag);

}  // namespace morvo
