#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/ribbon/RibbonSketchGroups.h"
#include "ui/ribbon/RibbonStrips.h"

using namespace morvo;
using Kind = Feature::Kind;

namespace {

struct Groups {
    explicit Groups(std::shared_ptr<Document> document = test::syncDocument()) : doc(std::move(document)) {}
    std::shared_ptr<Document> doc;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};

    // The first face of the shape the kernel reads as flat, or as round.
    std::string face(bool round) const {
        for (const std::string& name : doc->shape()->faceNamesById()) {
            if (name.empty()) continue;
            double radius = 0, length = 0;
            bool inside = false;
            const bool isRound = doc->shape()->cylinderOfFaceNamed(name, &radius, &length, &inside);
            if (isRound == round && (round || doc->shape()->planeForFaceNamed(name))) return name;
        }
        return {};
    }
    void selectFaces(std::vector<std::string> faces) {
        doc->selection.selectedFaceNames.set(std::move(faces));
        doc->selection.selectedEdgeNames.set({});
    }
};

// Panels behind some flags for the length of a test.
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

TEST(RibbonHolesGroup, EnablementFollowsTheShapeAndTheFeatures) {
    Groups g;
    HolesEnablement e = holesEnablement(*g.doc);
    EXPECT_FALSE(e.hole || e.pattern || e.lattice);
    // A revolve alone does not enable Pattern; Pattern never looks at the shape.
    g.doc->part().features.edit([](auto& list) { list.push_back(test::makeFeature(5, Kind::revolve, 1)); });
    EXPECT_FALSE(holesEnablement(*g.doc).pattern);
    g.doc->part().features.edit([](auto& list) { list.push_back(test::makeFeature(6, Kind::hole, 1)); });
    e = holesEnablement(*g.doc);
    EXPECT_TRUE(e.pattern);
    EXPECT_FALSE(e.hole || e.lattice);

    Groups block(test::blockDocument(5));
    e = holesEnablement(*block.doc);
    EXPECT_TRUE(e.hole && e.pattern && e.lattice);
}

TEST(RibbonHolesGroup, LatticeArmsPutsDownOrOpensTheSheet) {
    InstalledSheets sheets({RibbonFlag::showingLattice});
    Groups g(test::blockDocument(5));
    Document& doc = *g.doc;
    doc.tools.armedText.set(ArmedText{"Hi"});
    doc.tools.holeGhost.set({{1, 2, 3}});
    latticeAction(g.ribbon, false);
    ArmedLattice expected;
    expected.style = LatticeStyle::lattice;
    EXPECT_EQ(doc.tools.armedLattice.get(), expected);
    EXPECT_FALSE(doc.tools.armedText->has_value());
    EXPECT_TRUE(doc.tools.holeGhost->empty());
    EXPECT_EQ(g.toasts, std::vector<std::string>{kLatticeHint});
    // In hand: put down, without a toast, even with Alt held.
    latticeAction(g.ribbon, true);
    EXPECT_FALSE(doc.tools.armedLattice->has_value());
    EXPECT_EQ(g.toasts.size(), 1u);
    EXPECT_FALSE(g.ribbon.isShowing(RibbonFlag::showingLattice));

    // Alt, a selected face or a lattice under edit open the sheet instead.
    struct Case {
        bool alt;
        bool face;
        bool editing;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        g.selectFaces(c.face ? std::vector<std::string>{g.face(false)} : std::vector<std::string>{});
        doc.tools.latticeToEdit.set(c.editing ? std::optional<int>(9) : std::nullopt);
        latticeAction(g.ribbon, c.alt);
        EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingLattice));
        EXPECT_FALSE(doc.tools.armedLattice->has_value());
        g.ribbon.setShowing(RibbonFlag::showingLattice, false);
    }
}

TEST(RibbonHolesGroup, WithoutItsSheetLatticeSaysSoAndTheHoleMenuSaysItIsMissing) {
    Groups g(test::blockDocument(5));
    g.selectFaces({g.face(false)});
    latticeAction(g.ribbon, false);
    EXPECT_EQ(g.toasts, std::vector<std::string>{"Lattice is not available in this build yet"});
    EXPECT_FALSE(g.ribbon.isShowing(RibbonFlag::showingLattice));

    ui::Menu menu = holeMenu(g.ribbon);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].title, "The hole menu is not available in this build yet");
    EXPECT_FALSE(menu[0].enabled);
    // The installed menu gets the footer, and a choice arms the hole tool.
    installHoleMenuItems([](Document&, const std::string& footer, HoleMenuChoice choose) {
        return ui::Menu{ui::menuAction("M3", [choose] { choose("M3", HoleStyle::clearance); }), ui::menuText(footer)};
    });
    menu = holeMenu(g.ribbon);
    installHoleMenuItems(nullptr);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[1].title, kHoleMenuFooter);
    ui::runMenuAction(menu[0]);
    EXPECT_EQ(g.doc->tools.armedHole.get(), (ArmedHole{"M3", HoleStyle::clearance}));
}

TEST(RibbonModifyGroup, EnablementFollowsTheSelection) {
    Groups g(test::blockDocument(5));
    Document& doc = *g.doc;
    ModifyEnablement e = modifyEnablement(doc);
    EXPECT_FALSE(e.fillet || e.chamfer || e.vary || e.shell || e.draft || e.dome || e.dish || e.thread);
    EXPECT_TRUE(e.moveBody && e.mirrorBody && e.splitBody && e.separate);

    doc.selection.selectedEdgeNames.set({"an edge"});
    e = modifyEnablement(doc);
    EXPECT_TRUE(e.fillet && e.chamfer && e.vary);
    EXPECT_FALSE(e.shell || e.draft || e.dome || e.dish || e.thread || e.captivePocket);

    const std::string flat = g.face(false);
    g.selectFaces({flat});
    e = modifyEnablement(doc);
    EXPECT_TRUE(e.shell && e.draft && e.dome && e.dish);
    EXPECT_FALSE(e.fillet || e.thread);
    // Without a site finder Captive Pocket stays off; with one it asks about the face.
    EXPECT_FALSE(e.captivePocket);
    std::string asked;
    installCaptivePocketSite([&asked](Document&, const std::string& face) {
        asked = face;
        return true;
    });
    EXPECT_TRUE(modifyEnablement(doc).captivePocket);
    installCaptivePocketSite(nullptr);
    EXPECT_EQ(asked, flat);

    g.selectFaces({flat, "another face"});
    e = modifyEnablement(doc);
    EXPECT_TRUE(e.shell && e.draft);
    EXPECT_FALSE(e.dome || e.dish || e.thread || e.captivePocket);

    Groups empty;
    e = modifyEnablement(*empty.doc);
    EXPECT_FALSE(e.moveBody || e.mirrorBody || e.splitBody);
    EXPECT_TRUE(e.separate);
}

TEST(RibbonModifyGroup, ThreadNeedsOneSelectedRoundFace) {
    auto doc = test::syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addCircle(sketch->addPoint(0, 0), 4);
    ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::none));
    doc->exitSketch();
    ASSERT_TRUE(doc->shape());
    Groups g(doc);
    const std::string round = g.face(true);
    ASSERT_FALSE(round.empty());
    g.selectFaces({round});
    const std::optional<RoundFace> face = selectedCylinder(*doc);
    ASSERT_TRUE(face);
    EXPECT_NEAR(face->radius, 4, 1e-6);
    EXPECT_FALSE(face->inside);
    EXPECT_TRUE(modifyEnablement(*doc).thread);
    g.selectFaces({g.face(false)});
    EXPECT_FALSE(modifyEnablement(*doc).thread);
}

TEST(RibbonModifyGroup, MoveBodyTogglesTheToolOrOpensItsSheet) {
    InstalledSheets sheets({RibbonFlag::showingMoveBody});
    Groups g(test::blockDocument(5));
    Document& doc = *g.doc;
    moveBodyAction(g.ribbon, false);
    EXPECT_TRUE(doc.tools.armedBodyMove->has_value());
    moveBodyAction(g.ribbon, false);
    EXPECT_FALSE(doc.tools.armedBodyMove->has_value());
    moveBodyAction(g.ribbon, true);
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingMoveBody));
    EXPECT_FALSE(doc.tools.armedBodyMove->has_value());
    g.ribbon.setShowing(RibbonFlag::showingMoveBody, false);

    // A move behind the selection opens its sheet.
    doc.part().features.edit([](auto& list) { list.push_back(test::makeFeature(7, Kind::moveBody)); });
    g.selectFaces({"F7:side"});
    ASSERT_FALSE(doc.selectedFeatures().empty());
    moveBodyAction(g.ribbon, false);
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingMoveBody));
    EXPECT_FALSE(doc.tools.armedBodyMove->has_value());

    // A stale press without a shape is refused by the document.
    Groups empty;
    moveBodyAction(empty.ribbon, false);
    EXPECT_FALSE(empty.doc->tools.armedBodyMove->has_value());
    EXPECT_EQ(empty.doc->messages.errorMessage.get(), std::optional<std::string>("There is no body here yet to move"));
}

TEST(RibbonModifyGroup, SeparateSplitsTheNewestSeparableFeatureOrSaysWhy) {
    Groups none(test::blockDocument(5));
    separateAction(none.ribbon);
    EXPECT_EQ(none.toasts, std::vector<std::string>{kClickAShapeFirst});
    none.selectFaces({none.face(false)});
    separateAction(none.ribbon);
    EXPECT_EQ(none.toasts.back(), kAlreadyOnItsOwn);

    Groups two(test::blockDocument(5, {{0, 0, 10, 10}, {20, 0, 30, 10}}));
    two.selectFaces({two.face(false)});
    ASSERT_FALSE(two.doc->selectedFeatures().empty());
    separateAction(two.ribbon);
    ASSERT_EQ(two.toasts.size(), 1u);
    EXPECT_EQ(two.toasts[0], "Separated 2 shapes — each has its own sketch and its own height now");
    int extrudes = 0;
    for (const Feature& f : two.doc->part().features.get()) extrudes += f.kind == Kind::extrude;
    EXPECT_EQ(extrudes, 2);

    // Two separable extrudes behind the picks: only the newer splits.
    auto doc = test::blockDocument(5, {{0, 0, 10, 10}, {20, 0, 30, 10}});
    test::addBlock(*doc, 5, {{0, 0, 10, 10}, {20, 0, 30, 10}}, 5);
    ASSERT_TRUE(doc->separableParts(2) && doc->separableParts(4));
    Groups both(doc);
    both.doc->selection.selectedFaceNames.set({"F2:side0", "F4:side0"});
    separateAction(both.ribbon);
    EXPECT_TRUE(both.doc->separableParts(2));
    EXPECT_FALSE(both.doc->separableParts(4));
}

TEST(RibbonModelGroups, InstallingReplacesTheNotBuiltGroupsOfTheModelStrip) {
    Groups g(test::blockDocument(5));
    installModelRibbonGroups();
    for (const char* caption : {"HOLES", "MODIFY", "SECTION", "MEASURE", "PART", "VIEW"})
        EXPECT_TRUE(hasRibbonGroup(ribbonGroupKey(RibbonStripKind::model, caption))) << caption;
    EXPECT_TRUE(ribbonSheet(RibbonFlag::showingDrive));
    {
        ui::UiDriver driver([&g] { return g.ribbon.view(); }, ui::Size{4000, 120});
        mainQueue().drain();
        driver.window().update();
        EXPECT_FALSE(driver.find(kGroupNotBuilt));
        for (const char* title : {"Hole", "Lattice", "Fillet", "Separate", "Vary", "Section", "Measure", "Print Check",
                                  "Set Distance", "Clear", "Variables", "Material", "Samples", "Export", "Camera",
                                  "History"})
            EXPECT_TRUE(driver.find(title)) << title;
    }
    for (const char* caption : {"HOLES", "MODIFY", "SECTION", "MEASURE", "PART", "VIEW"})
        installRibbonGroup(ribbonGroupKey(RibbonStripKind::model, caption), nullptr);
    installRibbonSheet(RibbonFlag::showingDrive, nullptr);
}

TEST(RibbonModelGroups, TogglesWearTheSoftAccentWhileOnAndAltOpensTheToolSheet) {
    InstalledSheets sheets({RibbonFlag::showingLattice});
    Groups g(test::blockDocument(5));
    g.ribbon.appearance = MorvoTheme::Appearance::dark;
    const MorvoTheme::Ink soft{200, 40, 40, 1}, white{255, 255, 255, 1};
    auto accented = [soft, white](ui::View group) {
        MorvoTheme::Accent accent = MorvoTheme::defaultAccent();
        accent.soft = soft;
        return ui::ZStack({ui::ColorFill(white), group}).environment(MorvoTheme::AccentKey, accent);
    };
    ui::UiDriver driver([&] { return ui::VStack({accented(measureGroup(g.ribbon)), accented(holesGroup(g.ribbon))}); },
                        ui::Size{1200, 200});
    mainQueue().drain();
    driver.window().update();
    auto probe = [&driver](const std::string& title) {
        ui::Rect f = *driver.frameOf(title);
        return driver.render(2)->pixel(int((f.x + 2) * 2), int(f.midY() * 2));
    };
    EXPECT_EQ(probe("Measure"), white);
    ASSERT_TRUE(driver.click("Measure"));
    mainQueue().drain();
    driver.window().update();
    EXPECT_TRUE(g.doc->view.showsFaceDimensions.get());
    EXPECT_EQ(probe("Measure"), soft);
    EXPECT_EQ(probe("Print Check"), white);

    // A click with Alt held opens the lattice sheet; without, it arms the tool.
    auto clickLattice = [&driver](bool alt) {
        ui::Modifiers modifiers;
        modifiers.alt = alt;
        const ui::Point centre = driver.frameOf("Lattice")->center();
        driver.window().pointerDown(centre, ui::PointerButton::left, 1, modifiers);
        driver.window().pointerUp(centre, ui::PointerButton::left, modifiers);
        mainQueue().drain();
        driver.window().update();
    };
    clickLattice(false);
    EXPECT_TRUE(g.doc->tools.armedLattice->has_value());
    clickLattice(false);
    EXPECT_FALSE(g.doc->tools.armedLattice->has_value());
    clickLattice(true);
    EXPECT_TRUE(g.ribbon.isShowing(RibbonFlag::showingLattice));
    EXPECT_FALSE(g.doc->tools.armedLattice->has_value());
}

