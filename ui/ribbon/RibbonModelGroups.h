#pragma once
// The modelling strip's groups after CREATE: HOLES, MODIFY, SECTION, MEASURE
// (with its Set Distance panel), PART and VIEW. What each button does and
// when it is enabled is plain code over the ribbon and its document, so it
// can be read and pressed without a window; the group views only draw it.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "model/part/HoleStyle.h"
#include "model/parttools/Threads.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"

namespace morvo {

class Document;
struct Ribbon;
namespace ui {
class Window;
}

// Installs the six groups and the Set Distance panel for every ribbon.
void installModelRibbonGroups();

// ---- what other parts of the program supply
// The Hole menu's items come from `holeMenuItems` (RibbonSketchGroups.h),
// shared with the sketch strip; here they end with this footer.
inline constexpr const char* kHoleMenuFooter = "Then click a face · Esc cancels";
// The Export menu's files and settings, which live with the exports. Until
// they are installed the menu holds one disabled line saying so.
using RibbonMenuItems = std::function<ui::Menu(Ribbon&)>;
void installExportMenuItems(RibbonMenuItems items);
std::string exportMenuMissing();

// The section view: the range the plane can move through along the
// document's axis, and the redraw after a change of axis, offset or side.
// Until both are installed the Section menu is disabled with
// sectionViewsMissing() as its help.
struct SectionViews {
    std::function<std::pair<double, double>(Document&)> offsetRange;
    std::function<void(Document&)> refresh;
};
void installSectionViews(SectionViews views);
bool sectionViewsInstalled();
std::string sectionViewsMissing();

// Whether a captive pocket can sit on the named face. Until one is installed
// Captive Pocket is disabled with captivePocketsMissing() as its help.
using CaptivePocketSite = std::function<bool(Document&, const std::string& faceName)>;
void installCaptivePocketSite(CaptivePocketSite site);
std::string captivePocketsMissing();

// The card that shows measurements in the light appearance. Until one is
// installed, Measure reports by toast in both appearances.
using MeasureCardView = std::function<ui::View(Ribbon&)>;
void installMeasureCard(MeasureCardView card);

// ---- HOLES
struct HolesEnablement {
    bool hole = false, pattern = false, lattice = false;
};
HolesEnablement holesEnablement(const Document& document);
ui::Menu holeMenu(Ribbon& ribbon);
// Puts a lattice tool in hand down; opens the lattice sheet with Alt held, a
// face selected or a lattice under edit; otherwise arms the tool.
void latticeAction(Ribbon& ribbon, bool altHeld);
inline constexpr const char* kLatticeHint = "Hover a flat face to see the bowls, click to cut — Esc puts it down";
ui::View holesGroup(Ribbon& ribbon);

// ---- MODIFY
// The one selected face, when the kernel reads it as a round face.
std::optional<RoundFace> selectedCylinder(const Document& document);
struct ModifyEnablement {
    bool fillet = false, chamfer = false, shell = false, draft = false, dome = false, dish = false;
    bool thread = false, captivePocket = false, moveBody = false, mirrorBody = false, splitBody = false;
    bool separate = true, vary = false;
};
ModifyEnablement modifyEnablement(Document& document);
// Opens the Move Body sheet with Alt held or a move among the features
// behind the selection; otherwise puts the tool down or arms it.
void moveBodyAction(Ribbon& ribbon, bool altHeld);
// Splits the newest separable feature behind the selection.
void separateAction(Ribbon& ribbon);
inline constexpr const char* kAlreadyOnItsOwn = "That one is already on its own";
inline constexpr const char* kClickAShapeFirst = "Click one of the shapes first — Separate gives each its own height";
ui::View modifyGroup(Ribbon& ribbon);

// ---- SECTION
bool sectionMenuEnabled(const Document& document);
ui::Menu sectionMenu(Ribbon& ribbon);
// The slider's range, read afresh at each draw; -1…1 without the section view.
std::pair<double, double> sectionSliderRange(Document& document);
// Writes the offset and redraws the section.
void setSectionOffset(Document& document, double offset);
ui::View sectionGroup(Ribbon& ribbon);

// ---- MEASURE
struct MeasureEnablement {
    bool printRun = false, strength = false, setDistance = false, pin = false, clear = false;
};
MeasureEnablement measureEnablement(Document& document);
void measureAction(Ribbon& ribbon);
void printCheckAction(Ribbon& ribbon);
// Switches to the print workspace, with the chrome's motion in `window`,
// when the document's side offers it now.
void printRunAction(Ribbon& ribbon, ui::Window* window = nullptr);
// Seeds the panel's text with the gap and opens it.
void setDistanceAction(Ribbon& ribbon);
void pinAction(Ribbon& ribbon);
ui::View measureGroup(Ribbon& ribbon);

// ---- the Set Distance panel
// Millimetres, or none when the text does not read as a length.
std::optional<double> readDrivingText(const std::string& text);
// Nothing for an empty text, the warning for one that does not read, else
// the length ("= 25.4 mm").
std::string drivingReadout(const std::string& text);
inline constexpr const char* kCannotReadLength = "Cannot read that as a length";
// Closes the panel and hands the length to the document, toasting its
// answer; an unreadable text does nothing and leaves the panel open.
void applyDrivingText(Ribbon& ribbon);
inline constexpr double kSetDistancePanelWidth = 280;
ui::View setDistancePanel(Ribbon& ribbon, ui::Binding<bool> isPresented);

// ---- PART
// Material is left out while the document holds a floor plan.
bool partShowsMaterial(const Document& document);
bool exportEnabled(const Document& document);
ui::Menu samplesMenu(Ribbon& ribbon);
ui::Menu exportMenu(Ribbon& ribbon);
ui::View partGroup(Ribbon& ribbon);

// ---- VIEW
ui::Menu cameraMenu(Ribbon& ribbon);
ui::Menu historyMenu(Ribbon& ribbon);
inline constexpr int kHistoryMenuEntries = 12;
// Undoes up to `steps` changes (at least one) and toasts how many were undone.
void goBackInHistory(Ribbon& ribbon, int steps);
ui::View viewGroup(Ribbon& ribbon);

}  // namespace morvo
