#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

#include "model/document/Document.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/testing/UiDriver.h"
#include "sheets/model/ModelView.h"
#include "sheets/model/SheetSet.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonDrawingGroups.h"

using namespace morvo;

namespace {

struct DrawingStrip : ::testing::Test {
    std::shared_ptr<Document> doc = test::syncDocument();
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};

    void TearDown() override { installDrawingSheetVerbs({}); }

    void useSheet(PaperSize size, PaperOrientation orientation) {
        SheetSet set = SheetSet::init(size);
        set.sheets[0].orientation = orientation;
        doc->sheets.sheetSet.set(set);
    }
    Sheet sheet() const { return *doc->sheets.sheetSet.get()->activeSheet(); }
    const ui::MenuItem& item(const ui::Menu& menu, const std::string& title) {
        for (const auto& entry : menu)
            if (entry.title == title) return entry;
        static const ui::MenuItem none;
        ADD_FAILURE() << "no entry " << title;
        return none;
    }
    void choose(const ui::Menu& menu, const std::string& title) {
        const ui::MenuItem& entry = item(menu, title);
        ASSERT_TRUE(entry.enabled) << title;
        ui::runMenuAction(entry);
    }
    std::int64_t addDraftLine(Vec2 a, Vec2 b) {
        std::int64_t id = 0;
        doc->mutateSheet(std::nullopt, [&](Sheet& s, SheetSet& set) {
            id = set.takeId();
            s.draft.push_back(DraftEntity{DraftEntity::Line{id, a, b}});
        });
        return id;
    }
};

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& entry : menu) out.push_back(entry.kind == ui::MenuItem::Kind::separator ? "—" : entry.title);
    return out;
}

}  // namespace

TEST_F(DrawingStrip, TheSheetsMenuListsTheDefaultSheetThePaperAndTheZones) {
    using V = std::vector<std::string>;
    EXPECT_EQ(titles(sheetsMenu(ribbon)),
              (V{"Sheets", "1 · Sheet 1 ✓", "Add Sheet", "—", "Paper", "ANSI A (11 × 8.5 in)",
                 "ANSI B (17 × 11 in) ✓", "ANSI C (22 × 17 in)", "ANSI D (34 × 22 in)", "ANSI E (44 × 34 in)",
                 "ARCH A (12 × 9 in)", "ARCH B (18 × 12 in)", "ARCH C (24 × 18 in)", "ARCH D (36 × 24 in)",
                 "ARCH E (48 × 36 in)", "A4", "A3", "A2", "A1", "A0", "Hide Zones"}));
    // A verb the sheet editor has not supplied changes nothing and says so.
    choose(sheetsMenu(ribbon), "Add Sheet");
    EXPECT_EQ(toasts.back(), "Add Sheet is not available in this build yet");

    useSheet(PaperSize::a4, PaperOrientation::portrait);
    choose(sheetsMenu(ribbon), "A3");
    EXPECT_EQ(sheet().size, PaperSize::a3);
    EXPECT_EQ(sheet().orientation, PaperOrientation::portrait);

    std::optional<std::int64_t> removed;
    bool shown = true;
    DrawingSheetVerbs verbs;
    verbs.deleteSheet = [&](Document&, std::int64_t id) { removed = id; };
    verbs.setSheetShowZones = [&](Document&, std::optional<std::int64_t>, bool show) { shown = show; };
    installDrawingSheetVerbs(verbs);
    doc->mutateSheetSet([](SheetSet& set) {
        Sheet second = set.sheets[0];
        second.id = 5;
        second.number = "2";
        second.name = "Details";
        second.showZones = false;
        set.sheets.push_back(second);
        set.activeSheetId = 5;
    });
    const ui::Menu two = sheetsMenu(ribbon);
    EXPECT_EQ(titles(two)[1], "1 · Sheet 1");
    EXPECT_EQ(titles(two)[2], "2 · Details ✓");
    choose(two, "Remove This Sheet");
    EXPECT_EQ(removed, 5);
    choose(two, "Show Zones");
    EXPECT_TRUE(shown);
}

TEST_F(DrawingStrip, AddViewPlacesABaseViewAtTheSheetCentre) {
    useSheet(PaperSize::a3, PaperOrientation::portrait);
    choose(addViewMenu(ribbon), "Top");
    choose(addViewMenu(ribbon), "Top");
    ASSERT_EQ(sheet().views.size(), 2u);
    const ModelView view = sheet().views[0];
    EXPECT_EQ(view.label, "Top");
    ViewKind top;
    top.value = ViewKind::Base{ViewDirection::Case::top};
    EXPECT_EQ(view.kind, top);
    EXPECT_NEAR(view.centre.x, 148.5, 1e-9);
    EXPECT_NEAR(view.centre.y, 210, 1e-9);
    EXPECT_TRUE(view.showCentreMarks && view.showThreads && !view.showHidden);
    EXPECT_EQ(sheet().views[1].id, view.id + 1);
    EXPECT_EQ(sheet().views[1].centre, view.centre);

    useSheet(PaperSize::a3, PaperOrientation::landscape);
    choose(addViewMenu(ribbon), "Front");
    EXPECT_NEAR(sheet().views[0].centre.x, 210, 1e-9);
    EXPECT_NEAR(sheet().views[0].centre.y, 148.5, 1e-9);
    EXPECT_EQ(titles(addViewMenu(ribbon)),
              (std::vector<std::string>{"Front", "Top", "Right", "Left", "Back", "Bottom", "Isometric"}));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(DrawingStrip, ACustomTableSitsAtSevenTenthsAcrossAndIsSelected) {
    for (const auto& [orientation, x, y] : {std::tuple{PaperOrientation::landscape, 302.26, 223.52},
                                            std::tuple{PaperOrientation::portrait, 195.58, 345.44}}) {
        useSheet(PaperSize::ansiB, orientation);
        choose(tableMenu(ribbon), "Custom Table");
        ASSERT_EQ(sheet().tables.size(), 1u);
        const SheetTable table = sheet().tables[0];
        EXPECT_EQ(table.title, "TABLE");
        EXPECT_EQ(table.columns, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"", ""}}));
        EXPECT_NEAR(table.at.x, x, 1e-9);
        EXPECT_NEAR(table.at.y, y, 1e-9);
        EXPECT_EQ(doc->sheets.sheetSelectionStorage.get(),
                  std::set<SceneOwner>{SceneOwner::of(SceneOwner::Case::table, table.id)});
    }
}

TEST_F(DrawingStrip, TheTableMenuNeedsAViewForTheHoleTableAndDatesTheRevisionRow) {
    useSheet(PaperSize::ansiB, PaperOrientation::landscape);
    EXPECT_FALSE(item(tableMenu(ribbon), "Hole Table for Selected View").enabled);
    ui::runMenuAction(item(tableMenu(ribbon), "Hole Table for Selected View"));
    EXPECT_EQ(toasts.back(), kSelectAViewFirst);

    std::vector<std::int64_t> holeViews;
    std::vector<std::string> revision;
    DrawingSheetVerbs verbs;
    verbs.addHoleTable = [&](Document&, std::optional<std::int64_t>, std::int64_t view) -> std::optional<std::int64_t> {
        holeViews.push_back(view);
        return 40;
    };
    verbs.addSheetRevision = [&](Document&, std::optional<std::int64_t>, const std::string& rev,
                                 const std::string& note, const std::string& date) { revision = {rev, note, date}; };
    installDrawingSheetVerbs(verbs);
    doc->sheets.sheetSelectionStorage.set(
        {SceneOwner::of(SceneOwner::Case::view, 7), SceneOwner::of(SceneOwner::Case::view, 9)});
    choose(tableMenu(ribbon), "Hole Table for Selected View");
    EXPECT_EQ(holeViews, std::vector<std::int64_t>{7});
    EXPECT_EQ(doc->sheets.sheetSelectionStorage.get(), std::set<SceneOwner>{SceneOwner::of(SceneOwner::Case::table, 40)});

    std::tm day{};
    day.tm_year = 125;
    day.tm_mon = 2;
    day.tm_mday = 14;
    day.tm_hour = 12;
    const auto noon = std::chrono::system_clock::from_time_t(std::mktime(&day));
    choose(tableMenu(ribbon, [noon] { return noon; }), "Revision Row…");
    EXPECT_EQ(revision, (std::vector<std::string>{"A", "Initial release", "2025-03-14"}));
    choose(tableMenu(ribbon), "Parts List");
    EXPECT_EQ(toasts.back(), "Parts List is not available in this build yet");
}

TEST_F(DrawingStrip, MirrorCopiesAboutTheVerticalCentreLineAndSaysSoOnlyWhenItCopied) {
    // A stand-in of the sheet editor's verb: reflects a line about a-b.
    DrawingSheetVerbs verbs;
    verbs.mirrorDraftEntity = [](Document& d, std::optional<std::int64_t> sheetId, std::int64_t entity, Vec2 a,
                                 Vec2 b) {
        EXPECT_DOUBLE_EQ(a.x, b.x);
        bool copied = false;
        d.mutateSheet(sheetId, [&](Sheet& sheet, SheetSet& set) {
            for (const DraftEntity& e : std::vector<DraftEntity>(sheet.draft))
                if (const auto* line = std::get_if<DraftEntity::Line>(&e.value); line && line->id == entity) {
                    DraftEntity::Line image{set.takeId(), {2 * a.x - line->a.x, line->a.y},
                                            {2 * a.x - line->b.x, line->b.y}};
                    sheet.draft.push_back(DraftEntity{image});
                    copied = true;
                }
        });
        return copied;
    };
    installDrawingSheetVerbs(verbs);
    useSheet(PaperSize::a4, PaperOrientation::landscape);
    const std::int64_t line = addDraftLine({10, 20}, {50, 20});
    doc->sheets.sheetSelectionStorage.set({SceneOwner::of(SceneOwner::Case::draft, line)});
    mirrorDraftSelection(ribbon);
    ASSERT_EQ(sheet().draft.size(), 2u);
    EXPECT_EQ(std::get<DraftEntity::Line>(sheet().draft[0].value).a, (Vec2{10, 20}));
    const auto image = std::get<DraftEntity::Line>(sheet().draft[1].value);
    EXPECT_EQ(image.a, (Vec2{287, 20}));
    EXPECT_EQ(image.b, (Vec2{247, 20}));
    EXPECT_EQ(toasts.back(), kMirrorDone);

    // A selection that yields no copy is not reported as copied.
    doc->sheets.sheetSelectionStorage.set({SceneOwner::of(SceneOwner::Case::draft, 999)});
    mirrorDraftSelection(ribbon);
    EXPECT_EQ(sheet().draft.size(), 2u);
    EXPECT_EQ(toasts.back(), kNothingCopied);
    offsetDraftSelection(ribbon);
    EXPECT_EQ(toasts.back(), "Offset is not available in this build yet");
}

TEST_F(DrawingStrip, AutoDimensionsTheSelectedViewsElseTheFrontBaseViews) {
    std::vector<std::int64_t> asked;
    int each = 1;
    DrawingSheetVerbs verbs;
    verbs.autoDimensionView = [&](Document&, std::int64_t view) {
        asked.push_back(view);
        return each;
    };
    installDrawingSheetVerbs(verbs);
    useSheet(PaperSize::ansiB, PaperOrientation::landscape);
    autoDimension(ribbon);
    EXPECT_EQ(toasts.back(), kSelectAViewToDimension);

    choose(addViewMenu(ribbon), "Top");
    choose(addViewMenu(ribbon), "Front");
    const std::int64_t top = sheet().views[0].id, front = sheet().views[1].id;
    autoDimension(ribbon);
    EXPECT_EQ(asked, std::vector<std::int64_t>{front});
    EXPECT_EQ(toasts.back(), "1 dimension placed — drag any to move it");

    asked.clear();
    each = 6;
    doc->sheets.sheetSelectionStorage.set(
        {SceneOwner::of(SceneOwner::Case::note, 3), SceneOwner::of(SceneOwner::Case::view, top)});
    autoDimension(ribbon);
    EXPECT_EQ(asked, std::vector<std::int64_t>{top});
    EXPECT_EQ(toasts.back(), "6 dimensions placed — drag any to move it");
}

TEST_F(DrawingStrip, HatchOffersEightMaterialsAndTakeoffFollowsTheElectricalPlan) {
    EXPECT_EQ(titles(hatchMenu(ribbon)), (std::vector<std::string>{"Concrete", "Earth", "Insulation", "Brick", "Block",
                                                                  "Steel", "Timber", "Gravel"}));
    choose(hatchMenu(ribbon), "Steel");
    EXPECT_EQ(doc->sheetController().tool.get(), SheetTool{SheetTool::Hatch{MaterialHatch::steel}});
    choose(hatchMenu(ribbon), "Steel");
    EXPECT_EQ(doc->sheetController().tool.get(), SheetTool{SheetTool::Hatch{MaterialHatch::steel}});

    EXPECT_FALSE(takeoffShown(*doc));
    doc->plan.set(Json{{"disciplineStored", "architecture"}});
    EXPECT_FALSE(takeoffShown(*doc));
    doc->plan.set(Json{{"disciplineStored", "electrical"}, {"fixturesStored", Json::array({Json{{"kind", "sink"}}})}});
    EXPECT_TRUE(takeoffShown(*doc));
    EXPECT_FALSE(takeoffEnabled(*doc));
    doc->plan.set(Json{{"disciplineStored", "electrical"}, {"fixturesStored", Json::array({Json{{"kind", "meter"}}})}});
    EXPECT_TRUE(takeoffEnabled(*doc));
}

TEST_F(DrawingStrip, TheGroupsDrawTheirControlsWithTheShapeAndSelectionDecidingWhatIsEnabled) {
    ui::UiDriver driver(
        [this] {
            return ui::HStack({sheetGroup(ribbon), viewsGroup(ribbon), dimensionGroup(ribbon), annotateGroup(ribbon),
                               draftGroup(ribbon), outputGroup(ribbon)},
                              8);
        },
        ui::Size{3000, 80});
    driver.window().update();
    for (const char* title : {"Sheets", "Title Block", "Section", "Detail", "Smart", "Ordinate", "Note", "Table",
                              "Line", "Hatch", "PDF", "DXF", "Plot"})
        EXPECT_TRUE(driver.find(title)) << title;
    EXPECT_FALSE(driver.isEnabled("Standard Set"));
    EXPECT_FALSE(driver.isEnabled("Auto"));
    EXPECT_FALSE(driver.isEnabled("Mirror"));
    EXPECT_FALSE(driver.find("Takeoff"));
    EXPECT_TRUE(drawingStripGroup("drawing/OUTPUT"));
    EXPECT_FALSE(drawingStripGroup("drawing/UNITS"));
}

TEST(DrawingStripViews, StandardSetLaysOutTheSetOnceAndSaysWhereItWent) {
    auto doc = test::blockDocument(5);
    auto defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [&](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};
    doc->sheets.sheetSet.set(SheetSet::init(PaperSize::ansiB));
    placeStandardSet(ribbon);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].rfind("Front, Top, Right and Isometric at ", 0), 0u) << toasts[0];
    EXPECT_NE(toasts[0].find(" — drag a view to move it"), std::string::npos) << toasts[0];
    const size_t views = doc->sheets.sheetSet.get()->activeSheet()->views.size();
    EXPECT_EQ(views, 4u);
    placeStandardSet(ribbon);
    EXPECT_EQ(toasts.back(), kStandardSetThere);
    EXPECT_EQ(doc->sheets.sheetSet.get()->activeSheet()->views.size(), views);
}
