#pragma once
// The groups of the sketch strip after DRAW's tools: MODIFY, SNAP, DERIVE,
// CONSTRAIN, HOLES, SOLVER and FINISH, with the sketch edit runners they
// share. Menus are plain data and every enabled state and read-out is a
// plain function of the document, so each can be read without a window.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/solver/MKSolveRecords.h"
#include "model/part/HoleStyle.h"
#include "model/sketch/SketchController.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/ribbon/RibbonStrips.h"

namespace morvo {

class Document;
struct Ribbon;

// The builder of a sketch strip group this file provides, or none.
RibbonGroupBuilder sketchStripGroup(const std::string& key);

// ---- DRAW and MODIFY
// The drawing tools in button order: every tool but trim and dimension.
const std::vector<SketchTool>& sketchDrawTools();
// The two editing tools of MODIFY.
const std::vector<SketchTool>& sketchModifyTools();
ui::View sketchModifyGroup(Ribbon& ribbon);
// Mirror's press: the document's mirror in the sketch, its sentence toasted.
void mirrorSketchSelection(Ribbon& ribbon);

// The sketch edit runners behind the Modify menu. A refusal goes to the
// error line with a beep; the part is rebuilt either way.
void runSketchEdit(Ribbon& ribbon, SketchController::EditCommand command, double value);
// With the value the document remembers: the last offset for an offset,
// the last corner radius for every other command.
void runSketchEditWithLastValue(Ribbon& ribbon, SketchController::EditCommand command);
// The edits that fit the selection, then "Divide into" and "A point every".
ui::Menu sketchEditMenuItems(Ribbon& ribbon);

// ---- SNAP
ui::Menu snapMenu(Ribbon& ribbon);
// "dot.squareshape.split.2x2" while snapping is on, else "square.dashed".
std::string snapSymbol(const SketchController& controller);
ui::View snapGroup(Ribbon& ribbon);

// ---- DERIVE
void projectIntoSketch(Ribbon& ribbon);
void openSketchPattern(Ribbon& ribbon);
void toggleMirrorMode(Ribbon& ribbon);
void toggleRepeatMode(Ribbon& ribbon);
ui::View deriveGroup(Ribbon& ribbon);

// ---- CONSTRAIN
struct ConstraintItem {
    const char* title;
    MKConstraintKind kind;
};
const std::vector<ConstraintItem>& geometricConstraintItems();
const std::vector<ConstraintItem>& dimensionalConstraintItems();
// The two sections, each item enabled only when its kind fits the selection.
ui::Menu constrainMenu(Ribbon& ribbon);
// A dimensional item: the measured value when there is one, else the last
// one offered; then the value pop-over opens for `kind`.
void askDimension(Ribbon& ribbon, MKConstraintKind kind);
ui::View constrainGroup(Ribbon& ribbon);
// "Radius" for the radius kind, "Distance" for every other.
std::string dimensionEntryLabel(MKConstraintKind kind);

// ---- HOLES
// The hole menu's items for a document: the fastener sizes and hole styles,
// ending with `footer`; `choose` gets the size name and style picked.
using HoleMenuChoice = std::function<void(const std::string& size, HoleStyle style)>;
using HoleMenuItemsBuilder =
    std::function<ui::Menu(Document& document, const std::string& footer, HoleMenuChoice choose)>;
// Installs the hole menu for every ribbon; an empty one removes it.
void installHoleMenuItems(HoleMenuItemsBuilder builder);
// The installed items, or one disabled entry saying the menu is not there.
ui::Menu holeMenuItems(Document& document, const std::string& footer, HoleMenuChoice choose);
inline constexpr const char* kSketchHoleFooter = "Drills at this sketch's free points (P)";
ui::View sketchHolesGroup(Ribbon& ribbon);

// ---- SOLVER
struct SolverReadout {
    bool locked = false;
    std::string symbol;  // "lock.fill" or "lock.open"
    std::string text;    // "Locked" or "3 DOF"
    int level = 0;       // the solve badge's level
    std::string tooltip;
};
// No sketch reads as an unlocked, untroubled 0 DOF.
SolverReadout solverReadout(Document& document);
// Yellow for a degenerate solve, orange for a conflict; green when locked,
// else the secondary text ink.
ui::Color solverReadoutColor(const SolverReadout& readout, bool dark);
ui::View solverGroup(Ribbon& ribbon);

// ---- FINISH
struct FinishEnablement {
    bool extrude = false, revolve = false, cut = false;
};
FinishEnablement finishEnablement(Document& document);
// Cut's press: the document's cut through the body, its sentence toasted.
void cutWithSketch(Ribbon& ribbon);
ui::View finishGroup(Ribbon& ribbon);
// The face of the large Finish Sketch button.
ui::View finishSketchLabel();

// ---- Arc Wall
// The plan canvas's arc wall tool, as the plan tools provide it.
struct ArcWallTool {
    // Whether the armed plan tool is the arc wall of this thickness with no wall type.
    std::function<bool(double thickness)> isArmed;
    std::function<void(double thickness)> arm;
    std::function<void()> putDown;
};
void installArcWallTool(ArcWallTool tool);
inline constexpr const char* kArcWallHint = "Click both ends of the wall, then click off it to say how far it curves";

}  // namespace morvo
