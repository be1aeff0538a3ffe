#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/defaults/UserDefaults.h"
#include "sheets/model/SheetSet.h"
#include "ui/commands/CommandPalette.h"
#include "ui/commands/PaletteCommands.h"
#include "ui/viewport/HeadlessDocument.h"
#include "ui/viewport/NavigationPreset.h"
#include "ui/viewport/ViewportRenderer.h"

using namespace morvo;
using Mode = Document::Mode;

namespace {

// A part document on a renderer that never draws, its settings in memory,
// and every toast and dismiss recorded. The palette's services start empty
// and are emptied again afterwards.
struct Palette {
    HeadlessDocument headless = *tryMakeHeadlessDocument();
    Document& doc = *headless.document;
    ViewportRenderer& renderer = *headless.renderer;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    int dismissed = 0;
    bool hostToasts = true;

    Palette() {
        paletteServices() = PaletteServices{};
        doc.rebuildState.rebuildsSynchronously.set(true);
    }
    ~Palette() { paletteServices() = PaletteServices{}; }

    std::vector<PaletteCommand> list() {
        PaletteHost host;
        host.dismiss = [this] { ++dismissed; };
        if (hostToasts) host.showToast = [this](const std::string& text) { toasts.push_back(text); };
        return paletteCommands(doc, renderer, host, *defaults);
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const PaletteCommand& c : list()) out.push_back(c.id);
        return out;
    }
    const PaletteCommand* find(const std::vector<PaletteCommand>& commands, const std::string& id) {
        for (const PaletteCommand& c : commands)
            if (c.id == id) return &c;
        return nullptr;
    }
    bool has(const std::string& id) {
        auto commands = list();
        return find(commands, id) != nullptr;
    }
    // Runs the row as the palette would; false when it is not offered.
    bool run(const std::string& id) {
        auto commands = list();
        const PaletteCommand* c = find(commands, id);
        if (!c) return false;
        c->action();
        return true;
    }

    // A 40 × 30 × 10 block from a rectangle on the top plane.
    void block() {
        auto sketch = doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        sketch->addRectangle({0, 0}, {40, 30});
        ASSERT_TRUE(doc.addExtrude(10, MKBooleanOp::none));
        ASSERT_TRUE(doc.shape());
    }
};

std::vector<std::string> slice(const std::vector<std::string>& ids, const std::string& from, const std::string& to) {
    auto a = std::find(ids.begin(), ids.end(), from);
    auto b = std::find(ids.begin(), ids.end(), to);
    if (a == ids.end() || b == ids.end() || b < a) return {};
    return {a, b + 1};
}

}  // namespace

TEST(PaletteCommands, AnEmptyPartInModellingListsItsSectionsInOrder) {
    Palette p;
    ASSERT_EQ(p.doc.mode(), Mode::modeling);
    const std::vector<std::string> ids = p.ids();
    const std::vector<std::string> expected{
        "tab-sketch", "tab-model", "guides", "check-updates", "report-problem", "fastener-sizes", "nav-cad",
        "style-massing", "style-wireframe", "unit-centimetres", "unit-metres", "unit-inches", "unit-feetInches",
        "fillet", "chamfer", "shell", "knob", "gridfinity-baseplate", "cable-clip", "box-with-lid", "box-lid",
        "spacer", "skadis-hook", "skadis-coupon", "snap-fit", "fit-coupon", "cable-coupon", "sketch-text",
        "cut-sketch", "sketch-face", "new-sketch", "drawing", "view-isometric", "view-top", "view-bottom",
        "view-front", "view-back", "view-right", "view-left", "view-fit", "undo", "redo"};
    EXPECT_EQ(ids, expected);

    auto commands = p.list();
    EXPECT_EQ(p.find(commands, "view-fit")->title, "View: Fit to Part");
    EXPECT_EQ(p.find(commands, "tab-model")->subtitle, std::optional<std::string>("Where you are"));
    EXPECT_EQ(p.find(commands, "tab-sketch")->subtitle, std::nullopt);
    EXPECT_EQ(p.find(commands, "knob")->subtitle,
              std::optional<std::string>("\u230030 \u00d7 14, twelve flutes, a D-shaft bore for a 6 mm pot"));
    EXPECT_EQ(CommandPalette::rank("blueprint", commands).front().id, "drawing");
    EXPECT_EQ(CommandPalette::rank("redo", commands).front().id, "redo");
    // Ids are distinct: they are the rows' identities.
    std::vector<std::string> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(PaletteCommands, OtherWorkspacesDropThePartRowsAndTheViews) {
    Palette p;
    p.doc.switchMode(Mode::printing);
    const std::vector<std::string> ids = p.ids();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "fillet"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "view-top"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "view-fit"), ids.end());
    EXPECT_EQ(ids.back(), "redo");
}

TEST(PaletteCommands, EveryActionClosesThePaletteFirstAndToastsFallBackToTheNote) {
    Palette p;
    ASSERT_TRUE(p.run("knob"));
    EXPECT_EQ(p.dismissed, 1);
    EXPECT_EQ(p.toasts, std::vector<std::string>{"Knob: not available in this build yet"});

    p.hostToasts = false;
    ASSERT_TRUE(p.run("box-lid"));
    EXPECT_EQ(p.dismissed, 2);
    EXPECT_EQ(p.doc.messages.noteMessage.get(), std::optional<std::string>("Box Lid: not available in this build yet"));

    ASSERT_TRUE(p.run("guides"));
    EXPECT_TRUE(p.doc.view.showingGuides.get());
    ASSERT_TRUE(p.run("fastener-sizes"));
    EXPECT_TRUE(p.doc.view.showingFastenerSizes.get());
    ASSERT_TRUE(p.run("check-updates"));
    EXPECT_TRUE(p.doc.view.showingUpdates.get());

    ASSERT_TRUE(p.run("tab-sketch"));
    EXPECT_EQ(p.doc.mode(), Mode::sketching);
    auto after = p.list();
    EXPECT_EQ(p.find(after, "tab-sketch")->subtitle, std::optional<std::string>("Where you are"));
}

TEST(PaletteCommands, GeneratorRowsToastSuccessTheReasonOrCouldNotGenerate) {
    Palette p;
    std::vector<std::string> made;
    bool succeed = true;
    std::optional<std::string> reason;
    auto& g = paletteServices().generators;
    g.generateKnob = [&](Document& d, const PaletteKnob& k) {
        made.push_back("knob " + std::to_string(int(k.diameter)) + " " + k.bore);
        d.messages.errorMessage.set(reason);
        return succeed;
    };
    g.generateBox = [&](Document&, const PaletteBox& b, bool lid) {
        made.push_back(std::string(lid ? "lid " : "box ") + std::to_string(int(b.outerLength)));
        return true;
    };
    g.generateSnapFit = [](Document&, const PaletteSnapFit&) { return true; };
    g.allowedStrain = [](const std::string& id) { return id == "pla" ? std::optional<double>(0.02) : std::nullopt; };

    p.run("knob");
    p.run("box-with-lid");
    p.run("box-lid");
    p.run("snap-fit");
    succeed = false;
    reason = "A knob needs a bore smaller than itself";
    p.run("knob");
    reason.reset();
    p.run("knob");
    EXPECT_EQ(made, (std::vector<std::string>{"knob 30 dShaft", "box 80", "lid 80", "knob 30 dShaft", "knob 30 dShaft"}));
    EXPECT_EQ(p.toasts, (std::vector<std::string>{
                            "Knob \u230030 \u2014 twelve flutes, D-shaft bore",
                            "Box 80 \u00d7 60 \u00d7 30 \u2014 now the lid, into a new part",
                            "Lid 80 \u00d7 60, 0.2 clearance on the lip",
                            "Snap-fit hook \u2014 arm 13.7 long, print it lying down",
                            "A knob needs a bore smaller than itself",
                            "Could not generate",
                        }));

    // Without a known strain the arm reads 0.0.
    g.allowedStrain = nullptr;
    p.run("snap-fit");
    EXPECT_EQ(p.toasts.back(), "Snap-fit hook \u2014 arm 0.0 long, print it lying down");
}

TEST(PaletteCommands, NavigationStyleAndUnitRowsOfferOnlyWhatWouldChange) {
    Palette p;
    p.defaults->setValue(kNavigationKey, "CAD");  // not a scheme: modeller is in force
    EXPECT_TRUE(p.has("nav-cad"));
    EXPECT_FALSE(p.has("nav-modeller"));
    ASSERT_TRUE(p.run("nav-cad"));
    EXPECT_EQ(p.defaults->get<std::string>(kNavigationKey), std::optional<std::string>("cad"));
    EXPECT_TRUE(p.has("nav-modeller"));
    EXPECT_FALSE(p.has("nav-cad"));

    p.renderer.style = ViewportRenderer::Style::massing;
    auto ids = p.ids();
    EXPECT_EQ(slice(ids, "style-solid", "style-wireframe"), (std::vector<std::string>{"style-solid", "style-wireframe"}));
    ASSERT_TRUE(p.run("style-wireframe"));
    EXPECT_TRUE(p.doc.view.viewportStyleChosen.get());
    EXPECT_EQ(p.doc.renderer().style, DocumentRenderer::Style::wireframe);
    EXPECT_EQ(p.renderer.style, ViewportRenderer::Style::wireframe);

    p.doc.lengthUnit.set("inches");
    ids = p.ids();
    EXPECT_EQ(slice(ids, "unit-millimetres", "unit-feetInches"),
              (std::vector<std::string>{"unit-millimetres", "unit-centimetres", "unit-metres", "unit-feetInches"}));
    auto commands = p.list();
    const std::size_t steps = p.doc.history.undoStack.get().size();
    // A unit that has become current since the list was built changes nothing.
    p.doc.lengthUnit.set("metres");
    p.find(commands, "unit-metres")->action();
    EXPECT_EQ(p.doc.history.undoStack.get().size(), steps);
    p.find(commands, "unit-feetInches")->action();
    EXPECT_EQ(p.doc.lengthUnit.get(), "feetInches");
    EXPECT_EQ(p.doc.history.undoStack.get().size(), steps + 1);
    ASSERT_TRUE(p.run("undo"));
    EXPECT_EQ(p.doc.lengthUnit.get(), "metres");
}

TEST(PaletteCommands, ViewRowsTurnTheCamera) {
    Palette p;
    ASSERT_TRUE(p.run("view-top"));
    EXPECT_NEAR(p.renderer.camera.elevation, 3.14159265 / 2 - 0.02, 1e-4);
    ASSERT_TRUE(p.run("view-right"));
    EXPECT_NEAR(p.renderer.camera.azimuth, 0, 1e-6);
    EXPECT_NEAR(p.renderer.camera.elevation, 0.001, 1e-6);
}

TEST(PaletteCommands, ChannelsAndTheShapeSuffixNeedASolid) {
    Palette p;
    p.block();
    auto commands = p.list();
    EXPECT_EQ(p.find(commands, "knob")->subtitle,
              std::optional<std::string>("\u230030 \u00d7 14, twelve flutes, a D-shaft bore for a 6 mm pot, joined to "
                                         "this part"));
    EXPECT_TRUE(p.find(commands, "guide-job"));

    // A closed loop in the edited sketch: one groove along it.
    auto sketch = p.doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    sketch->addRectangle({5, 5}, {35, 25});
    ASSERT_EQ(p.doc.mode(), Mode::sketching);
    ASSERT_TRUE(p.has("channel"));
    ASSERT_TRUE(p.has("extrude"));
    const std::size_t features = p.doc.part().features.get().size();
    p.doc.messages.errorMessage.set(std::nullopt);
    p.doc.messages.noteMessage.set(std::nullopt);
    ASSERT_TRUE(p.run("channel"));
    EXPECT_EQ(p.doc.part().features.get().size(), features + 1);
    ASSERT_FALSE(p.toasts.empty());
    EXPECT_EQ(p.toasts.back(), p.doc.messages.noteMessage.get().value_or("Channel 4 wide, 2 deep"));
}

TEST(PaletteCommands, AddingAViewPlacesItAtTheSheetCentreWithTheFirstViewsScale) {
    Palette p;
    SheetSet set = SheetSet::init(PaperSize::a3);
    ModelView first;
    first.id = set.takeId();
    first.kind.value = ViewKind::Section{};
    first.scale = 0.5;
    set.sheets.front().views.push_back(first);
    p.doc.sheets.sheetSet.set(set);
    p.doc.switchMode(Mode::drawing);

    auto ids = p.ids();
    EXPECT_EQ(ids.front(), "tab-sketch");
    EXPECT_EQ(slice(ids, "model", "add-view-bottom").size(), 9u);
    EXPECT_FALSE(p.has("auto-dimension"));  // a section view only
    EXPECT_FALSE(p.has("paper-style-all"));

    const std::size_t steps = p.doc.history.undoStack.get().size();
    const std::int64_t version = p.doc.sheets.sheetVersionStorage.get();
    ASSERT_TRUE(p.run("add-view-top"));
    const Sheet sheet = *p.doc.sheets.sheetSet.get()->activeSheet();
    ASSERT_EQ(sheet.views.size(), 2u);
    const ModelView& added = sheet.views.back();
    EXPECT_EQ(added.label, "Top");
    EXPECT_EQ(added.centre.x, 210);
    EXPECT_EQ(added.centre.y, 148.5);
    EXPECT_EQ(added.scale, std::optional<double>(0.5));
    EXPECT_TRUE(added.showCentreMarks && added.showThreads && !added.showHidden);
    EXPECT_NE(added.id, first.id);
    EXPECT_EQ(p.doc.history.undoStack.get().size(), steps + 1);
    EXPECT_EQ(p.doc.sheets.sheetVersionStorage.get(), version + 1);
    EXPECT_EQ(p.doc.sheets.sheetSelectionStorage.get(),
              (std::set<SceneOwner>{SceneOwner::of(SceneOwner::Case::view, added.id)}));
    EXPECT_TRUE(p.has("auto-dimension"));

    // A portrait A4 sheet, and a second sheet for the whole-set style row.
    SheetSet portrait = *p.doc.sheets.sheetSet.get();
    portrait.sheets.front().size = PaperSize::a4;
    portrait.sheets.front().orientation = PaperOrientation::portrait;
    portrait.sheets.front().views.clear();
    Sheet second = portrait.sheets.front();
    second.id = portrait.takeId();
    portrait.sheets.push_back(second);
    p.doc.sheets.sheetSet.set(portrait);
    ASSERT_TRUE(p.run("add-view-front"));
    const ModelView& front = p.doc.sheets.sheetSet.get()->activeSheet()->views.back();
    EXPECT_EQ(front.centre.x, 105);
    EXPECT_EQ(front.centre.y, 148.5);
    EXPECT_EQ(front.scale, std::nullopt);
    EXPECT_TRUE(p.has("paper-style-all"));

    ASSERT_TRUE(p.run("sheet-a2"));
    EXPECT_EQ(p.doc.sheets.sheetSet.get()->activeSheet()->size, PaperSize::a2);
    ASSERT_TRUE(p.run("paper-style-vellum"));
    EXPECT_EQ(p.toasts.back(), "Paper Style: Ink on Vellum: not available in this build yet");
    ASSERT_TRUE(p.run("model"));
    EXPECT_EQ(p.doc.mode(), Mode::modeling);
}

TEST(PaletteCommands, DrawingTypedAsItsTitlesComeFirst) {
    Palette p;
    p.doc.switchMode(Mode::drawing);
    auto commands = p.list();
    for (const PaletteCommand& c : commands)
        EXPECT_EQ(CommandPalette::rank(c.title, commands).front().title, c.title) << c.title;
    EXPECT_NE(CommandPalette::rank("bom", commands).front().title.find("Parts List"), std::string::npos);
    EXPECT_NE(CommandPalette::rank("paper", commands).front().title.find("Sheet Size"), std::string::npos);
}

TEST(PaletteCommands, SketchingOffersSelectUnconstrained) {
    Palette p;
    p.doc.switchMode(Mode::sketching);
    auto commands = p.list();
    const PaletteCommand* row = p.find(commands, "select-unconstrained");
    ASSERT_TRUE(row);
    // Nothing drawn: every curve (none) is construction, so no "fully constrained".
    EXPECT_EQ(row->subtitle, std::optional<std::string>("0 degrees of freedom left"));
    EXPECT_FALSE(p.find(commands, "dimension-selection"));
    EXPECT_FALSE(p.find(commands, "extrude"));
}

TEST(PaletteCommands, TheJobRowsFollowTheSimulationAndTheGuideRowTheSolid) {
    Palette p;
    p.doc.switchMode(Mode::manufacture);
    EXPECT_FALSE(p.has("simulate"));
    EXPECT_FALSE(p.has("drill-all"));
    EXPECT_FALSE(p.has("guide-job"));  // no solid

    p.doc.machining.showingSimulation.set(true);
    auto commands = p.list();
    const PaletteCommand* simulate = p.find(commands, "simulate");
    ASSERT_TRUE(simulate);
    EXPECT_EQ(simulate->title, "Back to the Part");
    EXPECT_EQ(simulate->subtitle, std::nullopt);
    // Running it without the simulation's provider says so and changes nothing.
    p.doc.switchMode(Mode::modeling);
    simulate->action();
    EXPECT_EQ(p.toasts.back(), "Back to the Part: not available in this build yet");
    EXPECT_EQ(p.doc.mode(), Mode::modeling);
}

TEST(PaletteCommands, OneSelectedFaceOffersItsGroupsOfTwoOrMore) {
    Palette p;
    p.block();
    p.doc.switchMode(Mode::modeling);
    p.doc.selectFace(1, false);
    ASSERT_EQ(p.doc.selection.selectedFaceNames.get().size(), 1u);
    auto commands = p.list();
    EXPECT_FALSE(p.find(commands, "faces-coplanar"));  // a box face stands alone in its plane
    const PaletteCommand* parallel = p.find(commands, "faces-parallel");
    ASSERT_TRUE(parallel);
    EXPECT_EQ(parallel->title, "Select Parallel Faces");
    EXPECT_EQ(parallel->subtitle, std::optional<std::string>("2 faces"));
    parallel->action();
    EXPECT_EQ(p.doc.selection.selectedFaceNames.get().size(), 2u);

    // A running guide, a plan or a board leave the job guide out; here it runs.
    ASSERT_TRUE(p.run("guide-job"));
    EXPECT_EQ(p.doc.mode(), Mode::manufacture);
}

TEST(PaletteCommands, TheDimensionRowLocksTheSelectedLineAtItsLength) {
    Palette p;
    auto sketch = p.doc.addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    const std::int64_t line = sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(12.5, 0));
    p.doc.controller().setSelection({SketchSelection::line(line)});
    auto commands = p.list();
    const PaletteCommand* row = p.find(commands, "dimension-selection");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->subtitle, std::optional<std::string>("Lock the length at 12.5"));
    const std::size_t before = sketch->constraints.get().size();
    row->action();
    ASSERT_EQ(sketch->constraints.get().size(), before + 1);
    EXPECT_EQ(sketch->constraints.get().back().value, 12.5);
}

TEST(PaletteCommands, AnActionStillRunsWhenClosingThePaletteDropsItsList) {
    Palette p;
    auto list = std::make_shared<std::vector<PaletteCommand>>();
    PaletteHost host;
    host.dismiss = [&list] { list.reset(); };  // the window lets go of the palette
    *list = paletteCommands(p.doc, p.renderer, host, *p.defaults);
    std::function<void()>* guides = nullptr;
    for (PaletteCommand& c : *list)
        if (c.id == "guides") guides = &c.action;
    ASSERT_TRUE(guides);
    (*guides)();
    EXPECT_FALSE(list);
    EXPECT_TRUE(p.doc.view.showingGuides.get());
}
