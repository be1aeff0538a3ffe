#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sheets/projection/tests/ProjectionFixtures.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/SceneRenderer.h"
#include "sheets/scene/tests/StandInSource.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;
using C = SceneOwner::Case;

ModelView modelView(std::int64_t id, ViewKind kind, Vec2 centre, std::string label = "") {
    ModelView view;
    view.id = id;
    view.kind = std::move(kind);
    view.centre = centre;
    view.label = std::move(label);
    return view;
}

// A 40 × 10 drawing whose box middle (20, 5) sits at the view's centre.
ProjectedView recordOf(ModelView view, double scale = 1) {
    ProjectedView record = ProjectedView::bare(view, scale);
    record.scale = scale;
    record.plane = MKPlane{};
    record.projection = drawing({lineEdge(0, 0, 40, 0), lineEdge(40, 0, 40, 10), lineEdge(40, 10, 0, 10),
                                 lineEdge(0, 10, 0, 0)});
    record.modelMin = {0, 0};
    record.modelMax = {40, 10};
    return record;
}

ProjectedView front() { return recordOf(modelView(2, ViewKind{ViewKind::Base{ViewDirection::Case::front}}, {120, 130})); }

SceneBuilder builderWith(std::vector<ProjectedView> views, PaperSize size = PaperSize::a3) {
    SceneBuilder builder;
    builder.sheetSet = SheetSet::init(size);
    builder.sheet = builder.sheetSet.sheets.front();
    for (const auto& view : views) builder.sheet.views.push_back(view.view);
    builder.views = std::move(views);
    return builder;
}

std::vector<SceneItem> owned(const SheetDisplayList& list, C which, std::int64_t id = 0) {
    return list.itemsOwned(SceneOwner::of(which, id));
}

void expectNear(Vec2 got, Vec2 want, const std::string& what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

ProjectedView sectionOf(std::int64_t id, Vec2 centre, std::vector<Vec2> line, std::string label) {
    ProjectedView section = recordOf(
        modelView(id, ViewKind{ViewKind::Section{2, line, SectionKind::full}}, centre, label));
    SectionGeometry geometry;
    geometry.line = std::move(line);
    geometry.lookInParent = {-3, 0};
    geometry.loops = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}};
    geometry.letter = std::move(label);
    section.section = geometry;
    return section;
}

TEST(SceneMarks, ASectionHatchesItsFaceAndMarksItsParent) {
    SceneBuilder builder = builderWith({front(), sectionOf(3, {250, 130}, {{20, -30}, {20, 30}}, "A")});
    const SheetDisplayList list = builder.build();
    const auto items = owned(list, C::view, 3);
    ASSERT_GE(items.size(), 8u);  // four edges, then face, two arrowheads and the cutting plane
    const SceneItem& face = items[4];
    EXPECT_EQ(face.pen, PenClass::hatch);
    ASSERT_TRUE(face.hatchLoops);
    EXPECT_EQ(face.hatchLoops->size(), 2u);
    EXPECT_EQ((*face.hatchLoops)[0][0], (Vec2{230, 125}));
    EXPECT_FALSE(face.paths.empty());
    for (int k : {5, 6}) {
        EXPECT_EQ(items[k].pen, PenClass::cuttingPlane);
        EXPECT_EQ(items[k].fill, SceneFill::solid());
    }
    const SceneItem& plane = items[7];
    ASSERT_EQ(plane.paths.size(), 5u);  // the cut, then run-out and shaft at each end
    EXPECT_EQ(plane.paths[0], ScenePath::line({120, 95}, {120, 155}));
    EXPECT_EQ(plane.paths[1], ScenePath::line({120, 95}, {120, 89}));
    EXPECT_EQ(plane.paths[2], ScenePath::line({120, 89}, {114, 89}));
    const double hl = 0.8 * builder.sheetSet.style.labelTextHeight;
    ASSERT_EQ(plane.texts.size(), 2u);
    EXPECT_EQ(plane.texts[0], (SceneText{{122, 85}, "A", hl, 0, TextAnchor::centre, true}));
    EXPECT_EQ(plane.texts[1].at, (Vec2{122, 165}));
    EXPECT_EQ(builder.placedSectionLetters, (std::vector<Vec2>{{122, 85}, {122, 165}}));

    // A second section on the same line steps its letters outward.
    builder = builderWith({front(), sectionOf(3, {250, 130}, {{20, -30}, {20, 30}}, "A"),
                           sectionOf(4, {330, 130}, {{20, -30}, {20, 30}}, "B")});
    const SheetDisplayList two = builder.build();
    const auto b = owned(two, C::view, 4);
    EXPECT_EQ(b.back().texts[0].at, (Vec2{122, 85 - (hl + 1)}));
    EXPECT_EQ(b.back().texts[1].at, (Vec2{122, 165 + (hl + 1)}));

    // With a floor plan the face is filled solid; without its parent nothing is marked.
    builder = builderWith({front(), sectionOf(3, {250, 130}, {{20, -30}, {20, 30}}, "A")});
    builder.plan = Json::object();
    const auto filled = owned(builder.build(), C::view, 3)[4];
    EXPECT_EQ(filled.pen, PenClass::visible);
    EXPECT_EQ(filled.fill, SceneFill::solid());
    EXPECT_EQ(filled.paths.size(), 2u);
    builder = builderWith({sectionOf(3, {250, 130}, {{20, -30}, {20, 30}}, "A")});
    EXPECT_EQ(owned(builder.build(), C::view, 3).size(), 4u);
}

TEST(SceneMarks, DetailBoundariesAndBreakLines) {
    ProjectedView detail =
        recordOf(modelView(5, ViewKind{ViewKind::Detail{2, DetailClip{DetailClip::Circle{{20, 5}, 10}}, 2}},
                           {300, 100}, "C"),
                 2);
    detail.detailClip = DetailClip{DetailClip::Circle{{20, 5}, 10}};
    SceneBuilder builder = builderWith({front(), detail});
    auto items = owned(builder.build(), C::view, 5);
    ASSERT_GE(items.size(), 2u);
    const SceneItem& onParent = items[items.size() - 2];
    EXPECT_EQ(onParent.pen, PenClass::extensionLine);
    EXPECT_EQ(onParent.paths[0], ScenePath::circle({120, 130}, 10));
    EXPECT_EQ(onParent.texts[0].at, (Vec2{133, 140}));
    EXPECT_EQ(items.back().paths[0], ScenePath::circle({300, 100}, 20));

    ProjectedView broken = ProjectedView::bare(
        modelView(6, ViewKind{ViewKind::Broken{2, Axis::x, 10, 30}}, {200, 60}), 1);
    broken.modelMin = {0, 0};
    broken.modelMax = {40, 14};
    broken.broken = BrokenGeometry{Axis::x, 10, 30};
    builder = builderWith({broken});
    items = owned(builder.build(), C::view, 6);
    ASSERT_EQ(items.size(), 2u);
    const auto& zigzag = std::get<ScenePath::Polyline>(items[0].paths[0].value);
    ASSERT_EQ(zigzag.points.size(), 8u);
    EXPECT_EQ(zigzag.points[0], broken.pagePoint({8.5, 0}));
    EXPECT_EQ(zigzag.points[7], broken.pagePoint({11.5, 14}));
}

TEST(SceneAnnotations, NotesHangFromTheirAnchorsOnAShoulder) {
    SceneBuilder builder = builderWith({front()});
    const double th = builder.sheetSet.style.textHeight;
    SheetNote left{1, 2, "FIRST\n\nSECOND", Vec2{40, 10}, std::nullopt, {-20, 8}};
    SheetNote free{2, std::nullopt, "FREE", std::nullopt, std::nullopt, {50, 50}};
    builder.sheet.notes = {left, free};
    builder.sheet.generalNotes = {"DEBURR", "BREAK EDGES"};
    const SheetDisplayList list = builder.build();

    auto items = owned(list, C::note, 1);
    ASSERT_EQ(items.size(), 3u);
    const Vec2 P{140, 135}, E{120, 143}, K{124, 143};
    EXPECT_EQ(items[0].paths, (std::vector<ScenePath>{ScenePath::line(P, K), ScenePath::line(K, E)}));
    EXPECT_EQ(items[1].fill, SceneFill::solid());
    ASSERT_EQ(items[2].texts.size(), 2u);
    EXPECT_EQ(items[2].texts[0], (SceneText{{121, 143}, "FIRST", th, 0, TextAnchor::right, false}));
    EXPECT_EQ(items[2].texts[1].at, (Vec2{121, 143 - (th + 1.2)}));
    EXPECT_EQ(items[2].z, 2);

    items = owned(list, C::note, 2);
    ASSERT_EQ(items.size(), 2u);  // no arrowhead
    EXPECT_TRUE(items[0].paths.empty());
    EXPECT_EQ(items[1].texts[0], (SceneText{{50, 50}, "FREE", th, 0, TextAnchor::left, false}));

    // A3 landscape: left margin 20 and others 10, with the 6 mm zone band.
    const auto general = owned(list, C::sheet);
    ASSERT_EQ(general.size(), 1u);
    EXPECT_EQ(general[0].texts[0], (SceneText{{30, 297 - 10 - 6 - 6}, "NOTES:", th, 0, TextAnchor::left, true}));
    EXPECT_EQ(general[0].texts[2].text, "2. BREAK EDGES");
    EXPECT_EQ(general[0].texts[2].at.y, general[0].texts[0].at.y - 2 * (th + 1.5));
}

TEST(SceneAnnotations, FramesDatumsAndBalloonsArePlacedClearOfWhatIsDrawn) {
    SceneBuilder builder = builderWith({front()});
    const double th = builder.sheetSet.style.textHeight;
    SheetGdt frame;
    frame.id = 1;
    frame.viewId = 2;
    frame.anchor = {0, 0};
    frame.offset = {-14, 10};
    frame.symbol = "\u2316";
    frame.tolerance = "0.1";
    frame.datums = "A  B";
    SheetGdt datum = frame;
    datum.id = 2;
    datum.isDatum = true;
    datum.letter = "WIDE";
    datum.offset = {0, 12};
    builder.sheet.gdt = {frame, datum};
    SheetDisplayList list = builder.build();
    auto items = owned(list, C::gdt, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fill, SceneFill::solid());
    EXPECT_EQ(items[1].texts.size(), 4u);  // the double space makes no empty cell
    EXPECT_EQ(items[1].pen, PenClass::dimension);
    items = owned(list, C::gdt, 2);
    EXPECT_EQ(items[1].paths[0], ScenePath::rectangle({100 - (th + 2) / 2, 137 - (th + 2) / 2},
                                                      {100 + (th + 2) / 2, 137 + (th + 2) / 2}));
    EXPECT_TRUE(list.resolvedOffsets.empty());

    // A balloon at its default offset keeps it in an empty area …
    SheetBalloon balloon;
    balloon.id = 3;
    balloon.itemNumber = 7;
    balloon.viewId = 2;
    balloon.anchor = {40, 10};
    builder = builderWith({front()});
    builder.sheet.balloons = {balloon};
    list = builder.build();
    items = owned(list, C::balloon, 3);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].paths[0], ScenePath::circle({149, 144}, 1.4 * th));
    EXPECT_EQ(items[1].texts[0].text, "7");
    EXPECT_TRUE(list.resolvedOffsets.empty());

    // … and moves on when a note covers that spot.
    builder.sheet.notes = {SheetNote{9, std::nullopt, "XXXXXX", std::nullopt, std::nullopt, {144, 144}}};
    list = builder.build();
    const auto moved = list.resolvedOffsets.at(SceneOwner::of(C::balloon, 3));
    EXPECT_NE(moved, SheetBalloon::defaultOffset);
    EXPECT_NEAR(std::hypot(moved.x, moved.y), std::hypot(9, 9) * (std::hypot(moved.x, moved.y) > 13 ? 1.5 : 1), 1e-9);
    EXPECT_EQ(owned(list, C::balloon, 3)[1].paths[0], ScenePath::circle({140 + moved.x, 135 + moved.y}, 1.4 * th));

    // Every spot blocked: the preferred offset.
    SheetDisplayList blocked;
    SceneItem wall;
    wall.owner = SceneOwner::of(C::view, 1);
    wall.paths = {ScenePath::rectangle({-100, -100}, {100, 100})};
    wall.fill = SceneFill::solid();
    wall.texts = {{{0, 0}, std::string(200, 'X'), 100, 0, TextAnchor::centre, false}};
    blocked.append(wall);
    EXPECT_EQ(builder.placeCircle(blocked, {0, 0}, {9, 9}, 4), (Vec2{9, 9}));
}

TEST(SceneTables, TablesMeasureTheirColumnsAndRevisionsHugTheCorner) {
    SceneBuilder builder = builderWith({front()});
    const double th = builder.sheetSet.style.textHeight;
    SheetTable generic;
    generic.id = 1;
    generic.title = "";
    generic.columns = {"A", "WIDE COLUMN TEXT"};
    generic.rows = {{"1", "x"}, {"2"}, {"3", "y", "ignored"}};
    generic.at = {50, 100};
    builder.sheet.tables = {generic};
    builder.sheet.revisions = {{1, "A", "FIRST RELEASE", "2026-01-02"}};
    builder.sheet.isCover = true;
    Sheet second = builder.sheet;
    second.id = 2;
    second.number = "2";
    second.name = "Details";
    builder.sheetSet.sheets.push_back(second);
    SheetDisplayList list = builder.build();

    auto table = owned(list, C::table, 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].z, 1);
    EXPECT_EQ(table[0].pen, PenClass::titleThin);
    const double wide =
        SceneRenderer::textWidth({{}, "WIDE COLUMN TEXT", th, 0, TextAnchor::centre, true}) + 4;
    // No title bar: the heading starts at the corner; short rows leave cells out.
    EXPECT_EQ(table[0].paths[0], ScenePath::rectangle({50, 94}, {64, 100}));
    EXPECT_EQ(table[0].paths[1], ScenePath::rectangle({64, 94}, {64 + wide, 100}));
    EXPECT_EQ(table[0].paths.size(), 2u + 2 + 1 + 2);
    EXPECT_TRUE(table[0].texts[0].bold);
    EXPECT_FALSE(table[0].texts[2].bold);

    const auto revisions = owned(list, C::revisions);
    ASSERT_EQ(revisions.size(), 1u);
    const auto box = revisions[0].bounds();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->high.x, 420 - 10 - 6, 1e-9);  // the drawing area's right edge
    EXPECT_NEAR(box->high.y, 297 - 10 - 6, 1e-9);
    EXPECT_EQ(revisions[0].texts[0].text, "REVISIONS");

    const auto index = owned(list, C::sheet);
    ASSERT_EQ(index.size(), 1u);
    std::vector<std::string> texts;
    for (const auto& t : index[0].texts) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"SHEET INDEX", "NO.", "SHEET", "1", "Sheet 1", "2", "Details"}));
    const auto widths = builder.columnWidths({"NO.", "SHEET"}, {{"1", "Sheet 1"}, {"2", "Details"}});
    EXPECT_EQ(widths[0], 14);
    EXPECT_EQ(index[0].texts[0].at, (Vec2{20 + 6 + 10 + (widths[0] + widths[1]) / 2, 297 - 10 - 6 - 10 - 3}));
}

TEST(SceneTables, ComputedTablesTakeTheirRowsFromTheirSources) {
    SceneBuilder builder = builderWith({front()});
    SheetTable holes;
    holes.id = 1;
    holes.title = "HOLES";
    holes.at = {200, 200};
    holes.kind.value = SheetTable::Kind::HoleTable{2};
    SheetTable parts = holes;
    parts.id = 2;
    parts.kind.value = SheetTable::Kind::PartsList{};
    parts.rows = {{"stored"}};
    SheetTable schedule = holes;
    schedule.id = 3;
    schedule.kind.value = SheetTable::Kind::Schedule{};
    schedule.rows = {{"D1", "Door", "900", "2100"}};
    SheetTable legend = holes;
    legend.id = 4;
    legend.kind.value = SheetTable::Kind::ElectricalLegend{};
    builder.sheet.tables = {holes, parts, schedule, legend};

    // No document and no plan: stored rows where there are some, else nothing.
    SheetDisplayList list = builder.build();
    EXPECT_TRUE(owned(list, C::table, 1).empty());
    EXPECT_EQ(owned(list, C::table, 2)[0].texts.back().text, "stored");
    EXPECT_EQ(owned(list, C::table, 3)[0].texts.back().text, "2100");
    EXPECT_TRUE(owned(list, C::table, 4).empty());
    EXPECT_TRUE(list.notDrawn.empty());

    auto source = std::make_shared<testing::StandInSource>();
    source->partsList = {{"1", "1", "BRACKET", "steel"}};
    source->holes = {{"A1", {10, 5}, 10, 5, 3.4, "\u23003.4 THRU"}};
    builder.calloutSource = source;
    builder.plan = Json::object();
    list = builder.build();
    auto hole = owned(list, C::table, 1);
    ASSERT_EQ(hole.size(), 2u);
    std::vector<std::string> cells;
    for (const auto& t : hole[0].texts) cells.push_back(t.text);
    EXPECT_EQ(cells, (std::vector<std::string>{"HOLES", "HOLE", "X", "Y", "\u2300", "NOTE", "A1", "10", "5",
                                               "\u23003.4", "\u23003.4 THRU"}));
    EXPECT_EQ(hole[1].z, 2);
    EXPECT_EQ(hole[1].paths[2], ScenePath::circle({100, 125}, 1.5));
    EXPECT_EQ(hole[1].texts[0].at, (Vec2{110 + 1.7 + 2.5, 130 + 2.5}));
    EXPECT_EQ(hole[1].texts[1], (SceneText{{97, 120}, "0,0", 2, 0, TextAnchor::right, false}));
    EXPECT_EQ(owned(list, C::table, 2)[0].texts.back().text, "steel");

    // Plan sources this build lacks say so in the table, and the list names them.
    const auto scheduled = owned(list, C::table, 3)[0];
    EXPECT_EQ(scheduled.texts[1].text, "MARK");
    EXPECT_EQ(scheduled.texts.back().text, "Rows are not available in this build yet");
    EXPECT_EQ(owned(list, C::table, 4)[0].texts, (std::vector<SceneText>{{{200, 200},
                                                                            "Rows are not available in this build yet",
                                                                            builder.sheetSet.style.textHeight, 0,
                                                                            TextAnchor::left, false}}));
    EXPECT_EQ(list.notDrawn, std::vector<std::string>{kTableRowsNotDrawn});
    const auto badges = owned(list, C::badge);
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0].texts[0].text, "Table rows are not available in this build yet");

    // A filled source: the schedule's words and the legend in group order.
    const PlanTableProducer saved = planTableProducer();
    planTableProducer().scheduleRows = [](const Json&) {
        return std::vector<PlanTableProducer::ScheduleRow>{{"W1", true, std::nullopt, 1200, "900\u20132100"},
                                                           {"D2", false, "bifold", 800.5, "2100"}};
    };
    planTableProducer().electricalKinds = [](const Json&) {
        return std::vector<PlanTableProducer::LegendKind>{{2, "Switch", {10, 20}, {{{0, 0}, {0, 10}}, {{1, 1}}}},
                                                          {0, "Receptacle", {10, 10}, {}}};
    };
    list = builder.build();
    planTableProducer() = saved;
    cells.clear();
    for (const auto& t : owned(list, C::table, 3)[0].texts) cells.push_back(t.text);
    EXPECT_EQ(cells, (std::vector<std::string>{"HOLES", "MARK", "TYPE", "WIDTH", "HEIGHT", "W1", "Window", "1200",
                                               "900\u20132100", "D2", "Bifold door", "800.5", "2100"}));
    // A panel's schedule is titled by the panel; an unknown panel keeps the stored title.
    SheetTable panel = holes;
    panel.id = 5;
    panel.kind.value = SheetTable::Kind::PanelScheduleFor{8};
    SheetTable unknown = panel;
    unknown.id = 6;
    unknown.kind.value = SheetTable::Kind::PanelScheduleFor{9};
    builder.sheet.tables = {panel, unknown};
    std::vector<std::optional<std::int64_t>> panelsAsked;
    planTableProducer().panelTitle = [](const Json&, std::int64_t id) {
        return id == 8 ? std::optional<std::string>("Main panel") : std::nullopt;
    };
    planTableProducer().panelScheduleRows = [&](const Json&, std::optional<std::int64_t> id) {
        panelsAsked.push_back(id);
        return PlanTableProducer::Rows{{"1", "LIGHTS"}};
    };
    const SheetDisplayList panels = builder.build();
    planTableProducer() = saved;
    EXPECT_EQ(owned(panels, C::table, 5)[0].texts[0].text, "PANEL SCHEDULE \u2014 MAIN PANEL");
    EXPECT_EQ(owned(panels, C::table, 6)[0].texts[0].text, "HOLES");
    EXPECT_EQ(panelsAsked, (std::vector<std::optional<std::int64_t>>{8, std::nullopt}));
    EXPECT_TRUE(panels.notDrawn.empty());

    const auto legendItem = owned(list, C::table, 4)[0];
    ASSERT_EQ(legendItem.texts.size(), 3u);
    EXPECT_EQ(legendItem.texts[1].text, "Receptacle");
    EXPECT_EQ(legendItem.paths.size(), 1u + 2 + 1);  // title bar, two rows, one stroke of two points
    const auto& stroke = std::get<ScenePath::Polyline>(legendItem.paths.back().value);
    EXPECT_FALSE(stroke.closed);
    ASSERT_EQ(stroke.points.size(), 2u);
    expectNear(stroke.points[0], {206, 185});  // scaled by 3.6 / 20 about the second row's symbol spot
    expectNear(stroke.points[1], {206, 186.8});
}

TEST(SceneDraft, SheetAndViewEntitiesTakeTheirPensAndTheViewsScale) {
    ProjectedView view = recordOf(modelView(2, ViewKind{ViewKind::Base{ViewDirection::Case::front}}, {120, 130}), 0.5);
    view.view.draft = {DraftEntity{DraftEntity::Circle{10, {20, 5}, 10, DraftStyle::centre}},
                       DraftEntity{DraftEntity::Text{11, {20, 5}, "NOTE", 5, 0.3}},
                       DraftEntity{DraftEntity::Point{12, {20, 5}}}};
    SceneBuilder builder = builderWith({view});
    builder.sheet.draft = {DraftEntity{DraftEntity::Line{20, {0, 0}, {10, 0}, DraftStyle::phantom}},
                           DraftEntity{DraftEntity::Hatch{21, {{0, 0}, {10, 0}, {10, 10}}, MaterialHatch::none}},
                           DraftEntity{DraftEntity::Hatch{22, {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, MaterialHatch::steel}}};
    const SheetDisplayList list = builder.build();
    auto item = [&](std::int64_t id) { return owned(list, C::draft, id).at(0); };
    EXPECT_EQ(item(20).pen, PenClass::phantom);
    EXPECT_EQ(item(20).sourceKey, "draft:20");
    EXPECT_EQ(item(21).paths, (std::vector<ScenePath>{ScenePath::polyline({{0, 0}, {10, 0}, {10, 10}}, true)}));
    EXPECT_EQ(item(21).pen, PenClass::hatch);
    EXPECT_FALSE(item(21).sourceKey);
    EXPECT_GT(item(22).paths.size(), 1u);
    EXPECT_EQ(item(10).paths[0], ScenePath::circle({120, 130}, 5));
    EXPECT_EQ(item(10).pen, PenClass::draftCentre);
    EXPECT_EQ(item(11).texts[0], (SceneText{{120, 130}, "NOTE", 2.5, 0.3, TextAnchor::left, false}));
    EXPECT_EQ(item(12).paths[0], ScenePath::line({119, 130}, {121, 130}));
    EXPECT_EQ(draftPen(DraftStyle::thin), PenClass::draftThin);
    EXPECT_EQ(draftPen(DraftStyle::hidden), PenClass::draftHidden);
    EXPECT_EQ(draftPen(DraftStyle::visible), PenClass::draftVisible);
}

TEST(SceneSymbols, CloudsWipeoutsStampNorthArrowAndScaleBar) {
    ProjectedView plan = recordOf(modelView(2, ViewKind{ViewKind::Plan{0}}, {120, 130}), 0.02);
    SceneBuilder builder = builderWith({plan});
    builder.sheet.clouds = {{1, {300, 200}, {320, 210}, 4}};
    builder.sheet.wipeouts = {{2, {10, 10}, {20, 20}}};
    builder.sheet.statusStamp = "prelim";
    builder.sheet.northArrowAt = Vec2{50, 50};
    builder.sheet.northAngle = kPi / 2;
    builder.sheet.scaleBarAt = Vec2{60, 20};
    const SheetDisplayList list = builder.build();

    const auto cloud = owned(list, C::cloud, 1);
    ASSERT_EQ(cloud.size(), 1u);
    EXPECT_EQ(cloud[0].paths.size(), 13u);  // 4 + 2 + 4 + 2 scallops and the triangle
    const auto& first = std::get<ScenePath::Arc>(cloud[0].paths[0].value);
    EXPECT_NEAR(first.radius, 2.5, 1e-12);
    expectNear(first.centre, {302.5, 200});
    EXPECT_NEAR(first.start, kPi, 1e-12);  // bulging down, out of the bottom side
    EXPECT_EQ(cloud[0].texts[0].text, "4");
    EXPECT_EQ(cloud[0].z, 1);

    const auto wipeout = owned(list, C::wipeout, 2);
    EXPECT_EQ(wipeout[0].z, 3);
    EXPECT_EQ(wipeout[0].fill, SceneFill::paper());
    EXPECT_EQ(wipeout[0].pen, PenClass::screenOnly);

    const auto sheetItems = owned(list, C::sheet);
    ASSERT_EQ(sheetItems.size(), 1u + 3 + 2);
    EXPECT_EQ(sheetItems[0].texts[0], (SceneText{{(26 + 404) / 2.0, 297 - 10 - 6 - 12}, "PRELIM", 8, 0,
                                                 TextAnchor::centre, true}));
    const auto& needle = std::get<ScenePath::Polyline>(sheetItems[2].paths[0].value);
    expectNear(needle.points[0], {50 - 4.68, 50});  // a quarter turn points it left
    EXPECT_EQ(sheetItems[2].fill, SceneFill::solid());
    expectNear(sheetItems[3].texts[0].at, {50 - 8.6, 50});
    EXPECT_EQ(sheetItems[4].paths.size(), 3u);
    EXPECT_EQ(sheetItems[5].paths[0], ScenePath::rectangle({60, 20}, {80, 22.2}));
    EXPECT_EQ(sheetItems[5].texts.back().text, "5 m");
    EXPECT_EQ(sheetItems[5].texts.back().at.x, 160);
}

TEST(SceneSymbols, HugeFileValuesStillBuildAtOnce) {
    SceneBuilder builder = builderWith({front()});
    SheetDimension d;
    d.id = 1;
    d.viewId = 2;
    d.kind = DimensionKind::horizontal;
    d.b.pointModel = {40, 0};
    d.b.bboxFraction = {1, 0};
    d.precision = 1000000000;
    d.tolerance = {Tolerance::Symmetric{1.0 / 3}};
    builder.sheet.dimensions = {d};
    builder.sheet.clouds = {{2, {0, 0}, {1e12, 10}, 1}};
    const SheetDisplayList list = builder.build();
    const std::string text = list.dimensionRecords.at(1).text;
    EXPECT_EQ(text, "40 \u00B10.333333333333333");
    const auto cloud = owned(list, C::cloud, 2);
    ASSERT_EQ(cloud.size(), 1u);
    // The long sides are drawn plain; the short ones keep their two scallops.
    EXPECT_EQ(cloud[0].paths.size(), 1u + 2 + 1 + 2 + 1);
    EXPECT_TRUE(std::holds_alternative<ScenePath::Line>(cloud[0].paths[0].value));
}

}  // namespace
}  // namespace morvo
