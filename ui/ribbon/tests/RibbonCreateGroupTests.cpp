#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"

using namespace morvo;
using Mode = Document::Mode;

namespace {

struct Groups {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};

    size_t undoSteps() const { return doc->history.undoStack->size(); }
    // A sketch on the top plane holding a closed rectangle, back in the model.
    std::shared_ptr<Sketch> closedSketch() {
        auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        sketch->addRectangle({0, 0}, {20, 10});
        doc->exitSketch();
        return sketch;
    }
    // A block built at once; the name of one of its flat faces.
    std::string flatFaceOfABlock() {
        doc->rebuildState.rebuildsSynchronously.set(true);
        closedSketch();
        EXPECT_TRUE(doc->addExtrude(10, MKBooleanOp::none));
        doc->rebuild(true);
        if (!doc->shape()) return {};
        for (const std::string& name : doc->shape()->faceNamesById())
            if (!name.empty() && doc->shape()->planeForFaceNamed(name)) return name;
        return {};
    }
};

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.kind == ui::MenuItem::Kind::separator ? "—" : item.title);
    return out;
}

const ui::MenuItem& entry(const ui::Menu& menu, const std::string& title) {
    for (const auto& item : menu)
        if (item.title == title) return item;
    static ui::MenuItem none;
    ADD_FAILURE() << "no entry " << title;
    return none;
}

// Installs a panel behind some flags for the length of a test.
struct InstalledSheets {
    std::vector<RibbonFlag> flags;
    explicit InstalledSheets(std::vector<RibbonFlag> installed) : flags(std::move(installed)) {
        for (RibbonFlag f : flags) installRibbonSheet(f, [](Ribbon&, ui::Binding<bool>) { return ui::View(); });
    }
    ~InstalledSheets() {
        for (RibbonFlag f : flags) installRibbonSheet(f, nullptr);
    }
};

}  // namespace

TEST(RibbonSketchGroup, OffersTheFacePlaneOnlyForExactlyOneFace) {
    Groups g;
    using V = std::vector<std::string>;
    const V planes{"Top (XY)", "Front (XZ)", "Right (YZ)"};
    EXPECT_EQ(titles(newSketchMenu(g.doc)), planes);
    g.doc->selection.selectedFaceNames.set({"Extrude1.top", "Extrude1.side0"});
    EXPECT_EQ(titles(newSketchMenu(g.doc)), planes);
    g.doc->selection.selectedFaceNames.set({"Extrude1.top"});
    EXPECT_EQ(titles(newSketchMenu(g.doc)), (V{"Top (XY)", "Front (XZ)", "Right (YZ)", "—", "On Selected Face"}));
}

TEST(RibbonSketchGroup, EachPlaneEntryStartsANewSketchAsOneStep) {
    Groups g;
    for (int i = 1; i <= 2; ++i) {
        ui::runMenuAction(entry(newSketchMenu(g.doc), "Front (XZ)"));
        EXPECT_EQ(g.doc->part().sketches->size(), size_t(i));
        EXPECT_EQ(g.undoSteps(), size_t(i));
        EXPECT_EQ(g.doc->mode(), Mode::sketching);
        EXPECT_EQ(g.doc->part().sketches->back()->plane->base, SketchPlane::Base::xz);
        g.doc->exitSketch();
    }
}

TEST(RibbonCreateGroup, EnablementFollowsSketchSelectionSolidAndSketchCount) {
    Groups g;
    // Nothing drawn, nothing selected.
    CreateEnablement e = createEnablement(*g.doc);
    EXPECT_FALSE(e.extrude);
    EXPECT_FALSE(e.revolve);
    // One face enables Extrude for Push / Pull, not Revolve.
    g.doc->selection.selectedFaceNames.set({"Extrude1.top"});
    e = createEnablement(*g.doc);
    EXPECT_TRUE(e.extrude);
    EXPECT_FALSE(e.revolve);
    g.doc->selection.selectedFaceNames.set({});
    // Outline geometry but no solid: Extrude and Revolve, not the solid's tools.
    g.closedSketch();
    g.doc->controller().setSketch(g.doc->part().sketches->back());
    e = createEnablement(*g.doc);
    EXPECT_TRUE(e.extrude);
    EXPECT_TRUE(e.revolve);
    EXPECT_FALSE(e.text || e.artwork || e.rib || e.channel);
    EXPECT_FALSE(e.loft || e.sweep);
    ui::Menu menu = extrudeMenu(g.ribbon);
    for (const char* title : {"Extrude…", "Push / Pull", "Up to Face", "Thin wall…"})
        EXPECT_TRUE(entry(menu, title).enabled) << title;
    EXPECT_FALSE(entry(menu, "Rib to the body…").enabled);
    EXPECT_FALSE(entry(menu, "Channel along the line…").enabled);
    // A second sketch enables Loft and Sweep.
    g.closedSketch();
    e = createEnablement(*g.doc);
    EXPECT_TRUE(e.loft && e.sweep);
}

TEST(RibbonCreateGroup, TheExtrudeEntryShowsItsShortcutInThePlatformsKeys) {
    Groups g;
    const ui::Menu menu = extrudeMenu(g.ribbon);
    const ui::MenuItem& extrude = entry(menu, "Extrude…");
    EXPECT_EQ(ui::shortcutText(extrude), "Ctrl+E");
    // Without its sheet the entry says so and the flag falls back.
    ui::runMenuAction(extrude);
    EXPECT_FALSE(g.ribbon.isShowing(RibbonFlag::showingExtrude));
    EXPECT_EQ(g.toasts.back(), "Extrude is not available in this build yet");
    InstalledSheets sheets({RibbonFlag::showingExtrude, RibbonFlag::showingThin});
    ui::runMenuAction(extrude);
    ui::runMenuAction(entry(menu, "Thin wall…"));
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingExtrude));
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingThin));
}

TEST(RibbonCreateGroup, UpToFaceRefusesWithoutAFaceASketchOrAProfile) {
    Groups g;
    extrudeUpToFace(g.ribbon);
    EXPECT_EQ(g.toasts.back(), "Select the face to extrude up to, then try again");
    g.doc->selection.selectedFaceNames.set({"Extrude1.top"});
    extrudeUpToFace(g.ribbon);
    EXPECT_EQ(g.doc->messages.errorMessage.get(), "No sketch to extrude");
    // An open chain: the profile's own sentence.
    auto sketch = g.doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(10, 0));
    g.doc->exitSketch();
    const size_t steps = g.undoSteps();
    const size_t features = g.doc->part().features->size();
    extrudeUpToFace(g.ribbon);
    auto profile = sketch->profileLoops();
    ASSERT_TRUE(std::holds_alternative<Sketch::ProfileError>(profile));
    EXPECT_EQ(g.doc->messages.errorMessage.get(),
              sketch->profileErrorMessage(std::get<Sketch::ProfileError>(profile)));
    EXPECT_EQ(g.undoSteps(), steps);
    EXPECT_EQ(g.doc->part().features->size(), features);
    EXPECT_EQ(g.toasts.size(), 1u);
}

TEST(RibbonCreateGroup, UpToFaceExtrudesToTheFirstSelectedFace) {
    Groups g;
    auto sketch = g.closedSketch();
    g.doc->controller().setPickedRegionSeeds({Vec2{5, 5}});
    g.doc->selection.selectedFaceNames.set({"Extrude1.top", "Extrude1.side0"});
    const size_t steps = g.undoSteps();
    const size_t features = g.doc->part().features->size();
    extrudeUpToFace(g.ribbon);
    EXPECT_EQ(g.undoSteps(), steps + 1);
    ASSERT_EQ(g.doc->part().features->size(), features + 1);
    const Feature& f = g.doc->part().features->back();
    EXPECT_EQ(f.kind, Feature::Kind::extrude);
    EXPECT_EQ(f.endCondition, Feature::EndCondition::upToFace);
    EXPECT_EQ(f.faceNames, std::vector<std::string>{"Extrude1.top"});
    EXPECT_EQ(f.value, 1);
    EXPECT_EQ(f.op, MKBooleanOp::join);
    EXPECT_EQ(f.sketchId, int(sketch->id));
    EXPECT_EQ(f.regionSeeds, (std::vector<std::pair<double, double>>{{5, 5}}));
    EXPECT_TRUE(g.doc->controller().pickedRegionSeeds->empty());
    EXPECT_EQ(g.toasts.back(), "Extruded up to the face — it follows the face if the model changes");
}

TEST(RibbonGenerateMenu, EntriesFlagsAndTheRefreshSeam) {
    Groups g;
    ui::Menu menu = generateMenu(g.ribbon);
    EXPECT_EQ(titles(menu).size(), 17u);
    EXPECT_EQ(titles(menu)[4], "Enclosure…");
    EXPECT_EQ(titles(menu)[5], "Gridfinity Bin…");
    // No solid: clips on a face cannot be offered.
    g.doc->selection.selectedFaceNames.set({"Extrude1.top"});
    EXPECT_FALSE(entry(generateMenu(g.ribbon), "Skådis Clips on Face…").enabled);
    EXPECT_TRUE(entry(generateMenu(g.ribbon), "Skådis Hook…").enabled);

    // One sheet for the three pegboard entries, keyed by kind.
    InstalledSheets sheets({RibbonFlag::showingSkadis, RibbonFlag::showingGear});
    ui::runMenuAction(entry(menu, "Skådis Fit Coupon…"));
    EXPECT_EQ(g.ribbon.showingSkadis(), SkadisKind::coupon);
    ui::runMenuAction(entry(menu, "Skådis Hook…"));
    EXPECT_EQ(g.ribbon.showingSkadis(), SkadisKind::hook);
    ui::runMenuAction(entry(menu, "Gear…"));
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingGear));

    // The refresh entry only for an enclosure made from a board; until the
    // refresh is installed it says so and changes nothing.
    g.doc->enclosureSource.set(Json{{"wall", 2}});
    menu = generateMenu(g.ribbon);
    ASSERT_EQ(titles(menu)[5], "Refresh Enclosure from Board");
    const size_t steps = g.undoSteps();
    ui::runMenuAction(menu[5]);
    EXPECT_EQ(g.toasts.back(), kEnclosureRefreshMissing);
    EXPECT_EQ(g.undoSteps(), steps);
    installEnclosureRefresh([](Document&) { return std::string("Enclosure refreshed"); });
    ui::runMenuAction(menu[5]);
    EXPECT_EQ(g.toasts.back(), "Enclosure refreshed");
    installEnclosureRefresh(nullptr);
}

TEST(RibbonGenerateMenu, ClipsOnAFaceNeedOneFlatFaceOfTheSolid) {
    Groups g;
    const std::string flat = g.flatFaceOfABlock();
    ASSERT_FALSE(flat.empty());
    g.doc->selection.selectedFaceNames.set({flat});
    EXPECT_TRUE(skadisClipsEnabled(*g.doc));
    g.doc->selection.selectedFaceNames.set({flat, flat + "x"});
    EXPECT_FALSE(skadisClipsEnabled(*g.doc));
}

TEST(RibbonSketchGroup, OnSelectedFaceSketchesOnThatFace) {
    Groups g;
    const std::string flat = g.flatFaceOfABlock();
    ASSERT_FALSE(flat.empty());
    g.doc->selection.selectedFaceNames.set({flat});
    const size_t sketches = g.doc->part().sketches->size();
    ui::runMenuAction(entry(newSketchMenu(g.doc), "On Selected Face"));
    EXPECT_EQ(g.doc->part().sketches->size(), sketches + 1);
    EXPECT_EQ(g.doc->mode(), Mode::sketching);
}
