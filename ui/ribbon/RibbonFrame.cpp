// The ribbon's shared state: presentation flags with the panels installed
// behind them, the stored settings, the edit requests of the document kept in
// step with their flags, and the guide's target.

#include <map>

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/ribbon/Ribbon.h"

namespace morvo {

namespace {

struct FlagInfo {
    std::string_view name, title;
};

constexpr FlagInfo kFlags[kRibbonFlagCount] = {
    {"showingShaft", "Shaft Generator"},
    {"showingSkadis", "Skådis Generator"},
    {"showingCableCoupon", "Cable Clip Coupon"},
    {"showingFitCoupon", "Fit Coupon"},
    {"showingSnapFit", "Snap-Fit Hook"},
    {"showingThread", "Thread"},
    {"showingCaptive", "Captive Pocket"},
    {"showingBox", "Box with Lid"},
    {"showingCableClip", "Cable Clip"},
    {"showingKnob", "Knob Generator"},
    {"showingHinge", "Print-in-Place Hinge"},
    {"showingBestWayUp", "Best Way Up"},
    {"showingPlot", "Plot"},
    {"showingSurface", "3D Surface Operation"},
    {"showingBaseplate", "Gridfinity Baseplate"},
    {"showingSpacer", "Spacer Generator"},
    {"showingGear", "Gear Generator"},
    {"showingEnclosure", "Enclosure Generator"},
    {"showingBoardEnclosure", "Board Enclosure"},
    {"showingGridfinity", "Gridfinity Bin"},
    {"showingPattern", "Pattern"},
    {"showingLattice", "Lattice"},
    {"showingStrength", "Strength Check"},
    {"showingMirrorBody", "Mirror Body"},
    {"showingSplitBody", "Split Body"},
    {"showingLoft", "Loft"},
    {"showingThin", "Thin Wall"},
    {"showingRib", "Rib"},
    {"showingChannel", "Channel"},
    {"showingExtrude", "Extrude"},
    {"showingDrive", "Set Distance"},
    {"showingSketchPattern", "Sketch Pattern"},
    {"showingRepeatMode", "Repeat Mode"},
    {"showingMakeBlock", "Make Block"},
    {"showingBlockValues", "Block Values"},
    {"showingMoveBody", "Move Body"},
    {"showingNotes", "General Notes"},
    {"showingSweep", "Sweep"},
    {"showingText", "Text"},
    {"showingArtwork", "Artwork"},
    {"showingVariables", "Variables"},
    {"showingMass", "Mass Properties"},
    {"showingFillet", "Fillet"},
    {"showingSetup", "CAM Setup"},
    {"showingTools", "Tool Library"},
    {"showingContour", "Contour Operation"},
    {"showingPocket", "Pocket Operation"},
    {"showingFace", "Facing Operation"},
    {"showingChamfer", "Edge Chamfer Operation"},
    {"showingEngrave", "Engrave Operation"},
    {"showingBore", "Bore Operation"},
    {"showingManual", "Manual NC Operation"},
    {"showingPost", "Post Processor"},
    {"showingDrill", "Drill Operation"},
};

std::map<RibbonFlag, RibbonSheet>& installedSheets() {
    static std::map<RibbonFlag, RibbonSheet> sheets;
    return sheets;
}

constexpr const char* kPlanLineTypeKey = "planLineType";
constexpr const char* kWallThicknessKey = "wallThickness";
constexpr const char* kExportDeflectionKey = "exportDeflection";
constexpr const char* kCutKerfKey = "cutKerf";
constexpr const char* kExportClearanceKey = "exportClearance";

}  // namespace

const std::array<RibbonFlag, kRibbonFlagCount>& allRibbonFlags() {
    static const std::array<RibbonFlag, kRibbonFlagCount> flags = [] {
        std::array<RibbonFlag, kRibbonFlagCount> all{};
        for (int i = 0; i < kRibbonFlagCount; ++i) all[i] = RibbonFlag(i);
        return all;
    }();
    return flags;
}

std::string_view ribbonFlagName(RibbonFlag flag) { return kFlags[int(flag)].name; }
std::string_view ribbonSheetTitle(RibbonFlag flag) { return kFlags[int(flag)].title; }

void installRibbonSheet(RibbonFlag flag, RibbonSheet sheet) {
    if (sheet)
        installedSheets()[flag] = std::move(sheet);
    else
        installedSheets().erase(flag);
}

const RibbonSheet* ribbonSheet(RibbonFlag flag) {
    auto found = installedSheets().find(flag);
    return found == installedSheets().end() ? nullptr : &found->second;
}

Ribbon::Ribbon(std::shared_ptr<Document> document, ShowToast showToast, MorvoTheme::Appearance appearance,
               std::function<void()> onGoHome, UserDefaults* defaults)
    : document(std::move(document)),
      showToast(std::move(showToast)),
      appearance(appearance),
      onGoHome(std::move(onGoHome)),
      defaults_(defaults) {
    for (auto& flag : flags_) subscriptions_.push_back(flag.observe([this] { flagsChanged_.notify(); }));
    subscriptions_.push_back(skadis_.observe([this] { flagsChanged_.notify(); }));
    if (this->document) followEditRequests();
}

Ribbon::~Ribbon() = default;

bool Ribbon::isShowing(RibbonFlag flag) const {
    if (flag == RibbonFlag::showingSkadis) return skadis_->has_value();
    return flags_[int(flag)].get();
}

void Ribbon::setShowing(RibbonFlag flag, bool showing) {
    if (flag == RibbonFlag::showingSkadis) {
        // Only a kind opens the pegboard sheet; writing true alone does nothing.
        if (!showing) setShowingSkadis(std::nullopt);
        return;
    }
    flags_[int(flag)].set(showing);
    if (showing && !ribbonSheet(flag)) {
        if (showToast) showToast(notAvailableIs(ribbonSheetTitle(flag)));
        flags_[int(flag)].set(false);
    }
}

void Ribbon::setShowingSkadis(std::optional<SkadisKind> kind) {
    skadis_.set(kind);
    if (kind && !ribbonSheet(RibbonFlag::showingSkadis)) {
        if (showToast) showToast(notAvailableIs(ribbonSheetTitle(RibbonFlag::showingSkadis)));
        skadis_.set(std::nullopt);
    }
}

ui::Binding<bool> Ribbon::flagBinding(RibbonFlag flag) {
    return {[this, flag] { return isShowing(flag); }, [this, flag](const bool& on) { setShowing(flag, on); }};
}

void Ribbon::followEditRequests() {
    ToolState& tools = document->tools;
    const std::pair<ObservedProperty<std::optional<int>>*, RibbonFlag> pairs[] = {
        {&tools.moveBodyToEdit, RibbonFlag::showingMoveBody},   {&tools.patternToEdit, RibbonFlag::showingPattern},
        {&tools.latticeToEdit, RibbonFlag::showingLattice},     {&tools.mirrorBodyToEdit, RibbonFlag::showingMirrorBody},
        {&tools.splitBodyToEdit, RibbonFlag::showingSplitBody}, {&tools.gearToEdit, RibbonFlag::showingGear},
    };
    // Observers run after a change only, so requests the document held when
    // the ribbon was made open nothing.
    for (auto [request, flag] : pairs) {
        subscriptions_.push_back(request->observe([this, request, flag] {
            if (request->get()) setShowing(flag, true);
        }));
        subscriptions_.push_back(flags_[int(flag)].observe([this, request, flag] {
            // An equal assignment publishes nothing, so a request already
            // cleared stays quiet.
            if (!flags_[int(flag)].get()) request->set(std::nullopt);
        }));
    }
}

UserDefaults& Ribbon::defaults() const { return defaults_ ? *defaults_ : standardUserDefaults(); }

void Ribbon::storeNumber(const char* key, double value) {
    try {
        defaults().set(key, value);
    } catch (const std::exception& error) {
        if (showToast) showToast(error.what());
    }
}

std::string Ribbon::planLineTypeRaw() const { return defaults().get<std::string>(kPlanLineTypeKey, "continuous"); }
void Ribbon::setPlanLineTypeRaw(const std::string& raw) {
    try {
        defaults().set(kPlanLineTypeKey, raw);
    } catch (const std::exception& error) {
        if (showToast) showToast(error.what());
    }
}
double Ribbon::wallThickness() const { return defaults().get<double>(kWallThicknessKey, 115.0); }
void Ribbon::setWallThickness(double millimetres) { storeNumber(kWallThicknessKey, millimetres); }
double Ribbon::exportDeflection() const { return defaults().get<double>(kExportDeflectionKey, 0.05); }
void Ribbon::setExportDeflection(double deflection) { storeNumber(kExportDeflectionKey, deflection); }
double Ribbon::cutKerf() const { return defaults().get<double>(kCutKerfKey, 0.0); }
void Ribbon::setCutKerf(double kerf) { storeNumber(kCutKerfKey, kerf); }
double Ribbon::exportClearance() const { return defaults().get<double>(kExportClearanceKey, 0.0); }
void Ribbon::setExportClearance(double clearance) { storeNumber(kExportClearanceKey, clearance); }

std::optional<std::string> Ribbon::guideTarget(const Document& document) {
    const std::shared_ptr<Guide>& guide = document.view.guide.get();
    if (!guide) return std::nullopt;
    int index = guide->index.get();
    if (index < 0 || size_t(index) >= guide->steps.size()) return std::nullopt;
    return guide->steps[size_t(index)].target;
}

}  // namespace morvo
