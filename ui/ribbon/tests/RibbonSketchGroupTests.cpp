#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "platform/ui/draw/Draw.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandCard.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonSketchGroups.h"

using namespace morvo;
using Kind = MKConstraintKind;
using EditCommand = SketchController::EditCommand;

namespace {

// A document sketching on the top plane, counting its rebuilds, with a
// ribbon that keeps its toasts.
struct Sketching {
    int rebuilds = 0;
    std::shared_ptr<Document> doc;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    std::unique_ptr<Ribbon> ribbon;
    std::shared_ptr<Sketch> sketch;

    explicit Sketching(MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light, bool countRebuilds = true) {
        DocumentServices services;
        if (countRebuilds) services.window.rebuild = [this](Document&) { ++rebuilds; };
        doc = Document::make(nullptr, services);
        ribbon = std::make_unique<Ribbon>(
            doc, [this](const std::string& t) { toasts.push_back(t); }, appearance, nullptr, defaults.get());
        sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    }
    SketchController& controller() { return doc->controller(); }
    std::int64_t line(Point2D a, Point2D b) { return sketch->addLine(sketch->addPoint(a.x, a.y), sketch->addPoint(b.x, b.y)); }
    void click(std::int64_t lineId) { controller().selectRecordingOrder(SketchSelection::line(lineId)); }
    std::string lastToast() const { return toasts.empty() ? "" : toasts.back(); }
};

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.kind == ui::MenuItem::Kind::separator ? "—" : item.title);
    return out;
}

const ui::MenuItem& entry(const ui::Menu& menu, const std::string& title) {
    for (const auto& item : menu) {
        if (item.title == title) return item;
        for (const auto& inner : item.items)
            if (inner.title == title) return inner;
    }
    static ui::MenuItem none;
    ADD_FAILURE() << "no entry " << title;
    return none;
}

struct InstalledSheets {
    std::vector<RibbonFlag> flags;
    explicit InstalledSheets(std::vector<RibbonFlag> installed) : flags(std::move(installed)) {
        for (RibbonFlag f : flags)
            installRibbonSheet(f, [f](Ribbon&, ui::Binding<bool>) {
                return ui::Text(std::string(ribbonSheetTitle(f))).testId(std::string(ribbonSheetTitle(f)));
            });
    }
    ~InstalledSheets() {
        for (RibbonFlag f : flags) installRibbonSheet(f, nullptr);
    }
};

}  // namespace

// ---- the shared actions

TEST(RibbonSketchActions, AConstraintClosesTheEntryAndRebuildsAndARefusalBeeps) {
    Sketching s;
    const auto a = s.line({0, 0}, {10, 3});
    s.controller().setSelection({SketchSelection::line(a)});
    s.ribbon->dimensionKind.set(Kind::distance);
    int beeps = ui::beepCount();
    s.ribbon->applyConstraint(Kind::horizontal, 0);
    EXPECT_EQ(s.sketch->constraints->size(), 1u);
    EXPECT_FALSE(s.ribbon->dimensionKind.get());
    EXPECT_EQ(s.rebuilds, 1);
    EXPECT_EQ(ui::beepCount(), beeps);
    // Nothing selected: refused, beeped, still rebuilt.
    s.controller().setSelection({});
    s.ribbon->dimensionKind.set(Kind::distance);
    s.ribbon->applyConstraint(Kind::vertical, 0);
    EXPECT_EQ(s.sketch->constraints->size(), 1u);
    EXPECT_FALSE(s.ribbon->dimensionKind.get());
    EXPECT_EQ(s.rebuilds, 2);
    EXPECT_EQ(ui::beepCount(), beeps + 1);
    EXPECT_EQ(dimensionEntryLabel(Kind::diameter), "Radius");
    EXPECT_EQ(dimensionEntryLabel(Kind::angle), "Distance");
    EXPECT_EQ(dimensionEntryLabel(Kind::distance), "Distance");
}

TEST(RibbonSketchActions, EditsUseTheRememberedValuesAndARefusalShowsWithABeep) {
    Sketching s;
    const auto a = s.line({0, 0}, {20, 0});
    s.doc->tools.lastSketchOffset.set(4);
    s.doc->tools.lastSketchFilletRadius.set(1);
    s.controller().setSelection({SketchSelection::line(a)});
    const int beeps = ui::beepCount();
    runSketchEditWithLastValue(*s.ribbon, EditCommand::offset);
    ASSERT_EQ(s.sketch->lines->size(), 2u);
    const auto copy = s.sketch->lines->back();
    EXPECT_NEAR(std::fabs(s.sketch->point(copy.start)->y), 4, 1e-6);
    EXPECT_FALSE(s.doc->messages.errorMessage.get());
    EXPECT_EQ(s.rebuilds, 1);
    // A corner fillet on one line is refused: its sentence, a beep, and a rebuild anyway.
    runSketchEditWithLastValue(*s.ribbon, EditCommand::filletCorner);
    EXPECT_TRUE(s.doc->messages.errorMessage.get());
    EXPECT_EQ(ui::beepCount(), beeps + 1);
    EXPECT_EQ(s.rebuilds, 2);
    // A later edit that goes ahead clears the sentence.
    s.controller().setSelection({SketchSelection::line(a)});
    runSketchEdit(*s.ribbon, EditCommand::divide, 2);
    EXPECT_FALSE(s.doc->messages.errorMessage.get());
}

TEST(RibbonSketchActions, ArcWallArmsWithTheStoredThicknessOrSaysPlanToolsAreMissing) {
    Sketching s;
    s.ribbon->toggleArcWall();
    EXPECT_EQ(s.lastToast(), "Plan tools are not available in this build yet");
    EXPECT_FALSE(s.ribbon->arcWallIsActive());

    std::optional<double> armed;
    installArcWallTool({[&](double t) { return armed == t; }, [&](double t) { armed = t; }, [&] { armed.reset(); }});
    s.toasts.clear();
    s.ribbon->toggleArcWall();
    EXPECT_EQ(armed, 115);
    EXPECT_EQ(s.toasts, std::vector<std::string>{kArcWallHint});
    s.ribbon->toggleArcWall();
    EXPECT_FALSE(armed);
    EXPECT_EQ(s.toasts.size(), 1u);
    // A thickness changed while armed: the armed tool no longer counts, so the press arms again.
    s.ribbon->toggleArcWall();
    s.ribbon->setWallThickness(200);
    EXPECT_FALSE(s.ribbon->arcWallIsActive());
    s.ribbon->toggleArcWall();
    EXPECT_EQ(armed, 200);
    installArcWallTool({});
}

// ---- DRAW and MODIFY

TEST(RibbonSketchDraw, ElevenToolsInOrderThenModifysTwoTools) {
    std::vector<std::string> names;
    for (SketchTool tool : sketchDrawTools()) names.push_back(Ribbon::sketchToolTitle(tool));
    EXPECT_EQ(names, (std::vector<std::string>{"Select", "Line", "Rectangle", "Circle", "Ellipse", "Arc", "Point",
                                               "Polygon", "Slot", "Spline", "Text"}));

    Sketching s;
    ui::UiDriver d([&] { return ui::HStack({drawGroup(*s.ribbon), sketchModifyGroup(*s.ribbon)}, 0); }, {1400, 80});
    d.settle();
    ASSERT_TRUE(d.click("Slot"));
    d.settle();
    EXPECT_EQ(s.controller().tool.get(), SketchTool::slot);
    EXPECT_TRUE(d.find("Text"));
    EXPECT_TRUE(d.find("Modify"));
    ASSERT_TRUE(d.click("Trim"));
    EXPECT_EQ(s.controller().tool.get(), SketchTool::trim);
}

TEST(RibbonSketchModify, MirrorTakesTheNewestClickedLineStillSelected) {
    Sketching s;
    const auto a = s.line({0, 0}, {0, 10});
    const auto b = s.line({5, 0}, {5, 10});
    const auto c = s.line({10, 0}, {10, 10});
    // One line alone: nothing is left to mirror once the axis is out.
    s.click(a);
    EXPECT_FALSE(s.doc->canMirrorInSketch());
    s.click(b);
    s.click(c);
    EXPECT_TRUE(s.doc->canMirrorInSketch());
    EXPECT_EQ(s.controller().mirrorAxisLineId(), c);
    // Deselecting C makes B the axis.
    auto selection = s.controller().selection.get();
    selection.erase(SketchSelection::line(c));
    s.controller().setSelection(selection);
    EXPECT_EQ(s.controller().mirrorAxisLineId(), b);
    s.controller().setSelection({SketchSelection::line(a), SketchSelection::line(b), SketchSelection::line(c)});
    mirrorSketchSelection(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Mirrored about the last line clicked");
    EXPECT_EQ(s.sketch->lines->size(), 5u);
    EXPECT_EQ(s.rebuilds, 1);
    // A refused mirror shows the edit's own sentence and rebuilds nothing.
    s.controller().setSelection({SketchSelection::line(c)});
    s.controller().clickOrder.set({SketchSelection::line(c)});
    mirrorSketchSelection(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Select geometry and an axis line");
    EXPECT_EQ(s.rebuilds, 1);
    // Outside a sketch the document says so.
    s.doc->exitSketch();
    mirrorSketchSelection(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Mirror works in a sketch");
}

TEST(RibbonSketchModify, TheModifyMenuOffersWhatFitsThenTheDivideSubmenus) {
    Sketching s;
    const auto a = s.line({0, 0}, {20, 0});
    EXPECT_EQ(titles(sketchEditMenuItems(*s.ribbon)), (std::vector<std::string>{"Divide into", "A point every"}));
    s.controller().setSelection({SketchSelection::line(a)});
    const ui::Menu menu = sketchEditMenuItems(*s.ribbon);
    EXPECT_EQ(titles(menu).front(), "Offset");
    const size_t points = s.sketch->points->size();
    ui::runMenuAction(entry(menu, "4 parts"));
    EXPECT_EQ(s.sketch->points->size(), points + 3);
    EXPECT_EQ(s.rebuilds, 1);
}

// ---- SNAP

TEST(RibbonSnapMenu, TogglesShowWhatIsInEffectAndWriteThePreference) {
    Sketching s;
    SketchController& c = s.controller();
    c.gridSnapPreference.set(true);
    c.polarPreference.set(true);
    c.setSnappingEnabled(false);
    ui::Menu menu = snapMenu(*s.ribbon);
    EXPECT_FALSE(entry(menu, "Snap to Grid").checked);
    EXPECT_FALSE(entry(menu, "Polar Tracking").checked);
    EXPECT_FALSE(entry(menu, "Snapping").checked);
    EXPECT_EQ(snapSymbol(c), "square.dashed");
    // The key is named as this platform names it.
    EXPECT_EQ(menu[1].title.find("⌥"), std::string::npos) << menu[1].title;
    // Pressing the grid toggle while snapping is off writes the preference only.
    c.gridSnapPreference.set(false);
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "Snap to Grid"));
    EXPECT_TRUE(c.gridSnapPreference.get());
    EXPECT_FALSE(c.snapToGrid.get());
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "Snapping"));
    EXPECT_TRUE(c.snapToGrid.get());
    EXPECT_TRUE(c.polarTracking.get());
    EXPECT_EQ(snapSymbol(c), "dot.squareshape.split.2x2");

    ui::runMenuAction(entry(snapMenu(*s.ribbon), "All Off"));
    EXPECT_EQ(c.objectSnapPreference->rawValue, 0);
    EXPECT_FALSE(entry(snapMenu(*s.ribbon), "Midpoint").checked);
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "Midpoint"));
    EXPECT_EQ(c.objectSnapPreference->rawValue, 2);
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "All On"));
    EXPECT_EQ(c.objectSnapPreference->rawValue, 2047);
    EXPECT_EQ(c.objectSnaps->rawValue, 2047);
}

TEST(RibbonSnapMenu, GridSpacingTicksOnlyTheFixedStepInUse) {
    Sketching s;
    SketchController& c = s.controller();
    auto ticked = [&] {
        std::vector<std::string> on;
        for (const auto& item : snapMenu(*s.ribbon))
            if (item.title.size() > 4 && item.title.ends_with(" ✓")) on.push_back(item.title);
        return on;
    };
    // Following the zoom at a step of 5 ticks no spacing.
    c.setGridSpacing(5);
    EXPECT_EQ(ticked(), std::vector<std::string>{"Follow the zoom ✓"});
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "2 mm"));
    EXPECT_FALSE(c.gridSpacingFollowsZoom.get());
    EXPECT_EQ(ticked(), std::vector<std::string>{"2 mm ✓"});
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "5 mm"));
    EXPECT_EQ(ticked(), std::vector<std::string>{"5 mm ✓"});
    ui::runMenuAction(entry(snapMenu(*s.ribbon), "Follow the zoom"));
    EXPECT_TRUE(c.gridSpacingFollowsZoom.get());
    EXPECT_EQ(ticked(), std::vector<std::string>{"Follow the zoom ✓"});
}

// ---- DERIVE

TEST(RibbonSketchDerive, ProjectWithNothingSaysSoAndLeavesNoUndoStep) {
    Sketching s;
    const size_t steps = s.doc->history.undoStack->size();
    projectIntoSketch(*s.ribbon);
    EXPECT_EQ(s.lastToast(),
              "Nothing to project — select model edges, or sketch on a face whose edges lie in this plane");
    EXPECT_EQ(s.doc->history.undoStack->size(), steps);
}

TEST(RibbonSketchDerive, ProjectCountsTheEdgesItBroughtIn) {
    Sketching s(MorvoTheme::Appearance::light, false);
    s.doc->rebuildState.rebuildsSynchronously.set(true);
    s.sketch->addRectangle({0, 0}, {20, 10});
    s.doc->exitSketch();
    ASSERT_TRUE(s.doc->addExtrude(5, MKBooleanOp::none));
    s.doc->rebuild(true);
    ASSERT_TRUE(s.doc->shape());
    s.doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    projectIntoSketch(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Projected 4 edges as construction geometry");
}

TEST(RibbonSketchDerive, PatternNeedsASelectionAndTheModesExcludeEachOther) {
    Sketching s;
    openSketchPattern(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Select sketch geometry to pattern first");
    const auto a = s.line({0, 0}, {0, 10});
    const auto b = s.line({5, 0}, {5, 10});
    s.click(a);
    // Without its panel the flag says the sheet is missing and falls back.
    openSketchPattern(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Sketch Pattern is not available in this build yet");
    EXPECT_FALSE(s.ribbon->isShowing(RibbonFlag::showingSketchPattern));
    {
        InstalledSheets sheets({RibbonFlag::showingSketchPattern, RibbonFlag::showingRepeatMode});
        openSketchPattern(*s.ribbon);
        EXPECT_TRUE(s.ribbon->isShowing(RibbonFlag::showingSketchPattern));
        toggleRepeatMode(*s.ribbon);
        EXPECT_TRUE(s.ribbon->isShowing(RibbonFlag::showingRepeatMode));
        s.ribbon->setShowing(RibbonFlag::showingRepeatMode, false);
    }

    s.controller().setLiveRepeat(SketchController::LiveRepeat::linear(3, {10, 0}));
    s.click(b);
    toggleMirrorMode(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Mirror mode on — everything you draw is reflected about the line");
    EXPECT_EQ(s.controller().liveMirrorAxisId.get(), b);
    EXPECT_FALSE(s.controller().liveRepeat.get());
    s.controller().setLiveRepeat(SketchController::LiveRepeat::circular(4, {0, 0}));
    EXPECT_FALSE(s.controller().liveMirrorAxisId.get());
    // Repeat mode while on: off at once, no panel.
    toggleRepeatMode(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Repeat mode off");
    EXPECT_FALSE(s.controller().liveRepeat.get());
    EXPECT_FALSE(s.ribbon->isShowing(RibbonFlag::showingRepeatMode));
    s.controller().setSelection({});
    toggleMirrorMode(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "Select the line to mirror about, then Mirror mode");
}

// ---- CONSTRAIN

TEST(RibbonSketchConstrain, ItemsFollowTheSelectionAndDimensionsSeedTheirValue) {
    Sketching s;
    const auto a = s.line({0, 0}, {10, 0});
    const auto b = s.line({0, 0}, {0, 10});
    auto enabled = [&](const std::string& title) { return entry(constrainMenu(*s.ribbon), title).enabled; };
    EXPECT_FALSE(enabled("Perpendicular"));
    EXPECT_FALSE(enabled("Angle"));
    s.controller().setSelection({SketchSelection::line(a), SketchSelection::line(b)});
    EXPECT_TRUE(enabled("Perpendicular"));
    EXPECT_TRUE(enabled("Angle"));
    EXPECT_FALSE(enabled("On Circle"));
    EXPECT_EQ(titles(constrainMenu(*s.ribbon)).front(), "Geometric");

    // The angle between the lines is offered; Radius with no circle keeps the last value.
    ui::runMenuAction(entry(constrainMenu(*s.ribbon), "Angle"));
    EXPECT_EQ(s.ribbon->dimensionKind.get(), Kind::angle);
    EXPECT_NEAR(std::fabs(s.ribbon->dimensionValue.get()), 90, 1e-6);
    s.ribbon->dimensionValue.set(12);
    askDimension(*s.ribbon, Kind::diameter);
    EXPECT_EQ(s.ribbon->dimensionKind.get(), Kind::diameter);
    EXPECT_EQ(s.ribbon->dimensionValue.get(), 12);
}

// ---- HOLES, SOLVER and FINISH

TEST(RibbonSketchHoles, TheMenuDrillsAtFreePointsOrSaysWhereToPutThem) {
    Sketching s;
    const ui::Menu missing = holeMenuItems(*s.doc, kSketchHoleFooter, nullptr);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_FALSE(missing[0].enabled);
    EXPECT_EQ(missing[0].title, "The hole menu is not available in this build yet");

    std::string footer;
    installHoleMenuItems([&](Document&, const std::string& f, HoleMenuChoice choose) {
        footer = f;
        return ui::Menu{ui::menuAction("M3", [choose] { choose("M3", HoleStyle::clearance); })};
    });
    ui::Menu menu = holeMenuItems(*s.doc, kSketchHoleFooter, [&](const std::string& size, HoleStyle style) {
        s.doc->holesFromActiveSketch(size, style);
    });
    EXPECT_EQ(footer, "Drills at this sketch's free points (P)");
    ui::runMenuAction(menu[0]);
    EXPECT_EQ(s.doc->messages.errorMessage.get(), "Place points where the holes should go — press P");
    EXPECT_EQ(s.doc->mode(), Document::Mode::sketching);
    installHoleMenuItems(nullptr);
}

TEST(RibbonSketchSolver, LockedNeedsOutlineAtZeroFreedomAndAConflictTurnsOrange) {
    Sketching s;
    // Nothing drawn: 0 DOF but never Locked.
    s.sketch->solve();
    SolverReadout r = solverReadout(*s.doc);
    EXPECT_FALSE(r.locked);
    EXPECT_EQ(r.text, "0 DOF");
    EXPECT_EQ(r.symbol, "lock.open");

    // A line with both ends fixed: locked.
    const auto a = s.line({0, 0}, {10, 0});
    for (std::int64_t end : {s.sketch->line(a)->start, s.sketch->line(a)->end}) {
        s.controller().setSelection({SketchSelection::point(end)});
        ASSERT_TRUE(s.controller().addConstraint(Kind::fixed, 0));
    }
    r = solverReadout(*s.doc);
    EXPECT_TRUE(r.locked);
    EXPECT_EQ(r.text, "Locked");
    EXPECT_EQ(r.symbol, "lock.fill");
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.tooltip, "Solver state");
    const ui::SystemInks& inks = ui::systemInks(ui::ColorScheme::light);
    EXPECT_EQ(solverReadoutColor(r, false), inks.green);

    // The same line all construction: 0 DOF, not Locked.
    s.sketch->toggleConstruction({SketchSelection::line(a)});
    EXPECT_FALSE(solverReadout(*s.doc).locked);
    EXPECT_EQ(solverReadout(*s.doc).text, "0 DOF");
    EXPECT_EQ(solverReadoutColor(solverReadout(*s.doc), false), inks.secondary);

    // A rejected constraint: orange, with the conflict as the tooltip.
    s.sketch->solveSucceeded.set(false);
    r = solverReadout(*s.doc);
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.tooltip, "Constraints conflict — the last one was rejected");
    EXPECT_EQ(solverReadoutColor(r, false), inks.orange);
    ui::UiDriver d([&] { return solverGroup(*s.ribbon); }, {80, 60});
    d.settle();
    EXPECT_EQ(d.find("solver")->help, r.tooltip);
}

TEST(RibbonSketchFinish, EnablementCutsToastAndDoneOnlyInTheDark) {
    Sketching s;
    EXPECT_FALSE(finishEnablement(*s.doc).extrude);
    const auto a = s.line({0, 0}, {10, 0});
    FinishEnablement e = finishEnablement(*s.doc);
    EXPECT_TRUE(e.extrude && e.revolve);
    EXPECT_FALSE(e.cut);  // no solid yet
    cutWithSketch(*s.ribbon);
    EXPECT_EQ(s.lastToast(), "There is nothing here yet to cut into");
    s.sketch->toggleConstruction({SketchSelection::line(a)});
    EXPECT_FALSE(finishEnablement(*s.doc).extrude);

    for (auto appearance : {MorvoTheme::Appearance::light, MorvoTheme::Appearance::dark}) {
        Sketching t(appearance);
        ui::UiDriver d([&] { return finishGroup(*t.ribbon); }, {400, 80});
        d.settle();
        EXPECT_TRUE(d.find("Cut"));
        EXPECT_EQ(bool(d.find("Done")), appearance == MorvoTheme::Appearance::dark);
        if (appearance == MorvoTheme::Appearance::dark) {
            ASSERT_TRUE(d.click("Done"));
            EXPECT_EQ(t.doc->mode(), Document::Mode::modeling);
        }
    }
}

// ---- the strip and its pop-ups

TEST(RibbonSketchStrip, EveryGroupIsBuiltAndTheDimensionEntryOpensAtTheConstrainMenu) {
    Sketching s;
    for (const auto& caption : ribbonStripCaptions(RibbonStripKind::sketch, *s.doc))
        EXPECT_TRUE(sketchStripGroup(ribbonGroupKey(RibbonStripKind::sketch, caption)) || caption == "UNITS")
            << caption;

    const auto a = s.line({0, 0}, {10, 0});
    s.controller().setSelection({SketchSelection::point(s.sketch->line(a)->start),
                                 SketchSelection::point(s.sketch->line(a)->end)});
    ui::UiDriver d([&] { return s.ribbon->withPopUps(ui::HStack({constrainGroup(*s.ribbon), ui::Spacer()}, 0)); },
                   {600, 300});
    d.settle();
    ASSERT_TRUE(s.ribbon->anchors->count("dimension"));
    askDimension(*s.ribbon, Kind::distance);
    d.settle();
    ASSERT_TRUE(d.find("dimension popover"));
    EXPECT_TRUE(d.find("dimension value"));
    EXPECT_NEAR(s.ribbon->dimensionValue.get(), 10, 1e-9);
    // Apply adds the dimension and closes the entry.
    ASSERT_TRUE(d.click("Apply"));
    d.settle();
    EXPECT_FALSE(s.ribbon->dimensionKind.get());
    EXPECT_FALSE(d.find("dimension popover"));
    EXPECT_EQ(s.sketch->constraints->size(), 1u);
    EXPECT_EQ(s.rebuilds, 1);
    // Dismissing the entry gives up the dimension without adding anything.
    askDimension(*s.ribbon, Kind::distance);
    d.settle();
    ASSERT_TRUE(d.find("dimension popover"));
    d.press(ui::Key::escape);
    d.settle();
    EXPECT_FALSE(s.ribbon->dimensionKind.get());
    EXPECT_EQ(s.sketch->constraints->size(), 1u);
}

TEST(RibbonSketchStrip, PanelsAreCardsInTheLightAndPopoversInTheDark) {
    InstalledSheets sheets({RibbonFlag::showingRepeatMode});
    for (auto appearance : {MorvoTheme::Appearance::light, MorvoTheme::Appearance::dark}) {
        Sketching s(appearance);
        auto host = std::make_shared<CommandCardHost>();
        ui::UiDriver d(
            [&] {
                return s.ribbon->withPopUps(ui::HStack({ui::Spacer(), deriveGroup(*s.ribbon)}, 0))
                    .environment(CommandCardHostKey, host)
                    .environment(MorvoTheme::AppearanceKey, appearance);
            },
            {800, 300});
        d.settle();
        ASSERT_TRUE(d.click("Repeat mode"));
        d.settle();
        const bool dark = appearance == MorvoTheme::Appearance::dark;
        EXPECT_EQ(bool(d.find("repeatMode popover")), dark);
        EXPECT_EQ(bool(host->card()), !dark);
        if (dark) {
            // At the Repeat mode button, not at the origin.
            EXPECT_GT(s.ribbon->anchors->at("repeatMode").x, 300);
        }
    }
}

// With no published anchor the entry still opens, at the layer's origin.
TEST(RibbonSketchStrip, AnUnpublishedAnchorPlacesTheEntryAtTheOrigin) {
    Sketching s;
    ui::UiDriver d([&] { return s.ribbon->withPopUps(ui::Spacer().frame(400, 60).testId("strip")); }, {400, 300});
    d.settle();
    s.ribbon->dimensionKind.set(Kind::diameter);
    d.settle();
    ASSERT_TRUE(d.find("dimension popover"));
    EXPECT_TRUE(d.find("dimension value"));
    // Just under the strip's top-leading corner.
    const ui::Rect strip = *d.frameOf("strip"), entry = *d.frameOf("dimension popover");
    EXPECT_NEAR(entry.y, strip.y, 20);
    EXPECT_LT(entry.x, strip.x + 20);
}

// Through the whole strip, whose ladder also lays out renderings it keeps out
// of sight: the entry opens at the Constrain menu on show.
TEST(RibbonSketchStrip, TheEntryOpensAtTheConstrainMenuTheStripShows) {
    Sketching s;
    ui::UiDriver d([&] { return s.ribbon->view(); }, {1900, 200});
    d.settle();
    // The published bounds are the menu on show: a click there opens it.
    const ui::Rect anchor = s.ribbon->anchors->at("dimension");
    ASSERT_GT(anchor.x, 0);
    ASSERT_TRUE(d.clickAt(anchor.center()));
    EXPECT_TRUE(ui::isMenuOpen(d.window()));
    ui::closeMenus(d.window());
    askDimension(*s.ribbon, Kind::angle);
    d.settle();
    const ui::Rect entry = *d.frameOf("dimension popover");
    EXPECT_LT(std::fabs(entry.midX() - anchor.midX()), entry.width / 2 + 1);
}
