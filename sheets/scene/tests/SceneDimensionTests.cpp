#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sheets/projection/tests/ProjectionFixtures.h"
#include "sheets/scene/DimensionRuns.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/SceneRenderer.h"
#include "sheets/scene/tests/StandInSource.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

MKProjectedEdge wholeCircle(double cx, double cy, double r, int source = 0) {
    MKProjectedEdge e;
    e.kind = MKProjectedEdge::circle;
    e.cx = cx, e.cy = cy, e.r = r;
    e.a1 = 2 * kPi;
    e.full = 1;
    e.sourceEdgeId = source;
    return e;
}

// A 40 × 10 front view whose model (0, 0) lies at (100, 125) on the sheet.
ProjectedView frontView(std::int64_t id = 2, std::vector<MKProjectedEdge> extra = {},
                        std::map<std::int64_t, std::string> names = {}) {
    ModelView view;
    view.id = id;
    view.label = "Front";
    view.kind = {ViewKind::Base{ViewDirection::Case::front}};
    view.centre = {120, 130};
    ProjectedView record = ProjectedView::bare(view, 1);
    record.plane = MKPlane{};
    std::vector<MKProjectedEdge> edges{lineEdge(0, 0, 40, 0, 1), lineEdge(40, 0, 40, 10, 2),
                                       lineEdge(40, 10, 0, 10, 3), lineEdge(0, 10, 0, 0, 4)};
    edges.insert(edges.end(), extra.begin(), extra.end());
    names.insert({{1, "bottom"}, {2, "right"}, {3, "top"}, {4, "left"}});
    record.projection = drawing(edges, {}, names);
    record.modelMin = {0, 0};
    record.modelMax = {40, 10};
    return record;
}

SceneBuilder builderWith(std::vector<ProjectedView> views, std::vector<SheetDimension> dimensions) {
    SceneBuilder builder;
    builder.sheetSet = SheetSet::init(PaperSize::a3);
    builder.sheet = builder.sheetSet.sheets.front();
    for (const auto& view : views) builder.sheet.views.push_back(view.view);
    builder.views = std::move(views);
    builder.sheet.dimensions = std::move(dimensions);
    return builder;
}

DimAnchor at(double x, double y, std::optional<std::string> key = std::nullopt, double fraction = 0) {
    DimAnchor anchor;
    anchor.pointModel = {x, y};
    anchor.bboxFraction = {x / 40, y / 10};  // within the front view's box
    anchor.edgeKey = std::move(key);
    anchor.fraction = fraction;
    return anchor;
}

SheetDimension dim(std::int64_t id, DimensionKind kind, DimAnchor a, DimAnchor b, double offset,
                   std::int64_t viewId = 2) {
    SheetDimension d;
    d.id = id;
    d.viewId = viewId;
    d.kind = kind;
    d.a = std::move(a);
    d.b = std::move(b);
    d.offset = offset;
    return d;
}

std::vector<SceneItem> itemsOf(const SheetDisplayList& list, std::int64_t id) {
    return list.itemsOwned(SceneOwner::of(SceneOwner::Case::dimension, id));
}

void expectNear(Vec2 got, Vec2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

TEST(SceneDimensions, ALinearDimensionHasItsLinesArrowsTextAndRecord) {
    SceneBuilder builder =
        builderWith({frontView()}, {dim(7, DimensionKind::horizontal, at(0, 0), at(40, 0), -10)});
    const SheetDisplayList list = builder.build();
    const auto items = itemsOf(list, 7);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].pen, PenClass::dimension);
    EXPECT_EQ(items[1].pen, PenClass::extensionLine);
    EXPECT_EQ(items[2].pen, PenClass::dimension);
    EXPECT_EQ(items[2].fill, SceneFill::solid());
    EXPECT_EQ(items[3].pen, PenClass::text);
    EXPECT_EQ((std::vector<int>{items[0].z, items[1].z, items[2].z, items[3].z}), (std::vector<int>{1, 1, 1, 2}));

    const SheetStyle& style = builder.sheetSet.style;
    // Below both points: extension lines start a gap below them and end beyond the line.
    EXPECT_EQ(items[1].paths[0], ScenePath::line({100, 125 - style.extensionGap}, {100, 115 - style.extensionOvershoot}));
    EXPECT_EQ(items[1].paths[1], ScenePath::line({140, 125 - style.extensionGap}, {140, 115 - style.extensionOvershoot}));
    // Long enough: the line is broken around the text, a gap either side.
    ASSERT_EQ(items[0].paths.size(), 2u);
    const double W = DimensionGrammar::runsWidth(items[3].texts);
    EXPECT_EQ(items[0].paths[0], ScenePath::line({100, 115}, {120 - W / 2 - style.textGap, 115}));
    const auto* head = std::get_if<ScenePath::Polyline>(&items[2].paths[0].value);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->points[0], (Vec2{100, 115}));  // tip at the extension line, pointing outward
    EXPECT_EQ(head->points[1], (Vec2{100 + style.arrowLength, 115 - style.arrowWidth / 2}));
    EXPECT_EQ(items[3].texts[0].text, "40");
    EXPECT_EQ(items[3].texts[0].at, (Vec2{120, 115}));

    const SceneDimensionRecord& record = list.dimensionRecords.at(7);
    EXPECT_EQ(record.kind.value, SceneDimensionRecord::Kind{SceneDimensionRecord::Kind::Rotated{0}}.value);
    EXPECT_EQ(record.a, (Vec2{100, 125}));
    EXPECT_EQ(record.b, (Vec2{140, 125}));
    EXPECT_EQ(record.line, (Vec2{100, 115}));
    EXPECT_EQ(record.text, "40");
    EXPECT_TRUE(list.lostDimensions.empty());
    EXPECT_TRUE(list.notDrawn.empty());
}

TEST(SceneDimensions, AShortDimensionKeepsItsLineWholeAndMovesTheTextToItsSide) {
    for (const double offset : {6.0, -6.0}) {
        SceneBuilder builder =
            builderWith({frontView()}, {dim(3, DimensionKind::vertical, at(40, 0), at(40, 2), offset)});
        builder.sheet.dimensions[0].tolerance = {Tolerance::Symmetric{0.05}};
        const auto items = itemsOf(builder.build(), 3);
        ASSERT_EQ(items.size(), 4u);
        ASSERT_EQ(items[0].paths.size(), 1u);
        const double lineX = offset > 0 ? 140 + offset : 140 + offset;
        EXPECT_EQ(items[0].paths[0], ScenePath::line({lineX, 125}, {lineX, 127}));
        const SceneText& text = items[3].texts[0];
        EXPECT_EQ(text.text, "2 \u00B10.05");
        EXPECT_NEAR(text.angle, kPi / 2, 1e-12);
        const double side = builder.sheetSet.style.textHeight / 2 + builder.sheetSet.style.textGap;
        EXPECT_NEAR(text.at.x, lineX + (offset > 0 ? side : -side), 1e-9) << offset;
    }
}

TEST(SceneDimensions, ALostEdgeIsDrawnAtItsFallbackWithAScreenOnlyBadge) {
    SheetDimension d = dim(4, DimensionKind::horizontal, at(0, 10, "top", 1), at(40, 10, "gone", 0), 8);
    SceneBuilder builder = builderWith({frontView()}, {d});
    const SheetDisplayList list = builder.build();
    EXPECT_EQ(list.lostDimensions, (std::set<std::int64_t>{4}));
    const auto badges = list.itemsOwned(SceneOwner::of(SceneOwner::Case::badge));
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0].z, 3);
    EXPECT_EQ(badges[0].pen, PenClass::screenOnly);
    EXPECT_EQ(badges[0].texts[0].text, "\u26A0 edge lost \u2014 reattach");
    // The anchor on "top" at fraction 1 is its end (0, 10); the lost one keeps its stored vertex.
    const auto& record = list.dimensionRecords.at(4);
    EXPECT_EQ(record.a, (Vec2{100, 135}));
    EXPECT_EQ(record.b, (Vec2{140, 135}));
    EXPECT_EQ(badges[0].texts[0].at.y, itemsOf(list, 4).back().texts[0].at.y + 1.4 * builder.sheetSet.style.textHeight);
    // The badge sits between the dimension's lines and its texts.
    EXPECT_EQ(list.items[list.items.size() - 4].owner, SceneOwner::of(SceneOwner::Case::badge));

    // A dimension whose view is not on the sheet draws nothing.
    d.viewId = 99;
    builder = builderWith({frontView()}, {d});
    const SheetDisplayList none = builder.build();
    EXPECT_TRUE(itemsOf(none, 4).empty());
    EXPECT_TRUE(none.dimensionRecords.empty());
}

TEST(SceneDimensions, RadiusDiameterAndHoleCalloutLeaders) {
    SheetDimension radius = dim(5, DimensionKind::radius, at(20, 5, "hole"), at(0, 0), 0);
    SceneBuilder builder = builderWith({frontView(2, {wholeCircle(20, 5, 3, 9)}, {{9, "hole"}})}, {radius});
    SheetDisplayList list = builder.build();
    auto items = itemsOf(list, 5);
    ASSERT_EQ(items.size(), 3u);  // no extension lines
    const Vec2 C{120, 130};
    const Vec2 u{std::cos(kPi / 4), std::sin(kPi / 4)};
    const Vec2 Q{C.x + 7 * u.x, C.y + 7 * u.y};  // 3 to the circle, then the 4 mm least leader
    ASSERT_EQ(items[0].paths.size(), 2u);
    const auto& leader = std::get<ScenePath::Line>(items[0].paths[0].value);
    expectNear(leader.to, Q, "leader end");
    const auto& landing = std::get<ScenePath::Line>(items[0].paths[1].value);
    expectNear(landing.to, {Q.x + 6, Q.y}, "landing");
    const SceneText& text = items[2].texts[0];
    EXPECT_EQ(text.text, "R3");
    EXPECT_NEAR(text.at.x - SceneRenderer::textWidth(text) / 2, Q.x + 7, 1e-9);
    EXPECT_TRUE(std::holds_alternative<SceneDimensionRecord::Kind::Radius>(list.dimensionRecords.at(5).kind.value));

    // A hole callout counts the view's equal visible holes when it has no count.
    SheetDimension hole = dim(6, DimensionKind::holeCallout, at(20, 5, "hole"), at(0, 0), 5);
    builder = builderWith({frontView(2, {wholeCircle(20, 5, 3, 9), wholeCircle(5, 5, 3.02), wholeCircle(35, 5, 3),
                                         wholeCircle(10, 5, 1)},
                                     {{9, "hole"}})},
                          {hole});
    auto source = std::make_shared<testing::StandInSource>();
    std::vector<std::pair<int, double>> asked;
    source->callout = [&](int count, double diameter) -> std::optional<std::string> {
        asked.emplace_back(count, diameter);
        return "3\u00D7 \u23006 THRU";
    };
    builder.calloutSource = source;
    list = builder.build();
    EXPECT_EQ(asked, (std::vector<std::pair<int, double>>{{3, 6}}));
    items = itemsOf(list, 6);
    ASSERT_EQ(items.back().texts.size(), 1u);
    EXPECT_EQ(items.back().texts[0].text, "3\u00D7 \u23006 THRU");
    EXPECT_EQ(items[1].paths.size(), 2u);  // both arrowheads of the diameter line
    EXPECT_EQ(list.dimensionRecords.at(6).text, "3\u00D7 \u23006 THRU");
    EXPECT_TRUE(std::holds_alternative<SceneDimensionRecord::Kind::Diameter>(list.dimensionRecords.at(6).kind.value));

    // No matching feature, or the document gone: the plain diameter.
    source->callout = [](int, double) { return std::optional<std::string>(); };
    EXPECT_EQ(itemsOf(builder.build(), 6).back().texts[0].text, "\u23006");
    builder.calloutSource.reset();
    EXPECT_EQ(itemsOf(builder.build(), 6).back().texts[0].text, "\u23006");
}

TEST(SceneDimensions, AnglesOrdinatesAndArcLengths) {
    // Points straddling the ±180° direction around the vertex: the smaller angle.
    SheetDimension angle = dim(8, DimensionKind::angle, at(0, 9), at(0, 1), 10);
    angle.vertex = at(20, 5);
    SheetDimension ordinate = dim(9, DimensionKind::ordinateX, at(0, 0), at(30, 10), 12);
    SheetDimension arc = dim(10, DimensionKind::arcLength, at(23, 5, "hole"), at(20, 8), 2);
    SceneBuilder builder = builderWith({frontView(2, {wholeCircle(20, 5, 3, 9)}, {{9, "hole"}})},
                                       {angle, ordinate, arc});
    const SheetDisplayList list = builder.build();

    const auto angleItems = itemsOf(list, 8);
    const auto& sweep = std::get<ScenePath::Arc>(angleItems[0].paths[0].value);
    EXPECT_NEAR(sweep.end - sweep.start, 2 * std::atan2(4, 20), 1e-9);
    EXPECT_NEAR(sweep.radius, 10, 1e-12);
    EXPECT_EQ(angleItems.back().texts[0].text, "22.6\u00B0");
    EXPECT_EQ(list.dimensionRecords.at(8).c, (Vec2{120, 130}));

    const auto ordinateItems = itemsOf(list, 9);
    ASSERT_EQ(ordinateItems.size(), 3u);  // no lines and no arrowheads beside the leader
    EXPECT_TRUE(ordinateItems[0].paths.empty());
    EXPECT_EQ(ordinateItems[1].paths[0], ScenePath::line({130, 135}, {130, 147}));
    EXPECT_EQ(ordinateItems[2].texts[0].text, "30");
    EXPECT_NEAR(ordinateItems[2].texts[0].angle, kPi / 2, 1e-12);
    const auto& ordinateRecord = list.dimensionRecords.at(9);
    EXPECT_EQ(ordinateRecord.kind.value, SceneDimensionRecord::Kind{SceneDimensionRecord::Kind::Ordinate{true}}.value);

    const auto arcItems = itemsOf(list, 10);
    EXPECT_EQ(arcItems[0].paths[0], ScenePath::arc({120, 130}, 5, 0, kPi / 2));
    EXPECT_EQ(arcItems.back().texts[0].text, "\u23124.71");
    EXPECT_FALSE(list.dimensionRecords.contains(10));
}

TEST(SceneDimensions, StackingRespacesAllButPlanViews) {
    ProjectedView planView = frontView(3);
    planView.view.kind = {ViewKind::Plan{0}};
    planView.view.centre = {300, 130};
    std::vector<SheetDimension> dims{dim(1, DimensionKind::horizontal, at(0, 10), at(40, 10), 10),
                                     dim(2, DimensionKind::horizontal, at(0, 10), at(20, 10), 12),
                                     dim(3, DimensionKind::horizontal, at(0, 10), at(40, 10), 10, 3),
                                     dim(4, DimensionKind::horizontal, at(0, 10), at(20, 10), 12, 3)};
    SceneBuilder builder = builderWith({frontView(), planView}, dims);
    const SheetDisplayList list = builder.build();
    EXPECT_EQ(list.dimensionRecords.at(2).line.y, 135 + 10 + builder.sheetSet.style.dimensionStack);
    EXPECT_EQ(list.dimensionRecords.at(4).line.y, 135 + 12);  // the plan's keeps its stored offset
    EXPECT_EQ(builder.sheet.dimensions[1].offset, 12);          // the stored dimension is unchanged
}

TEST(SceneDimensions, ToleranceRunsStackLimitsAndDeviations) {
    SheetDimension d;
    d.kind = DimensionKind::horizontal;
    d.tolerance = {Tolerance::Deviation{0.1, 0}};
    auto runs = DimensionGrammar::textRuns(d, LengthTextUnit::millimetres, false, 40, {50, 50}, 3, 0);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "40");
    EXPECT_EQ(runs[1].text, "+0.1");
    EXPECT_EQ(runs[2].text, "0");
    EXPECT_EQ(runs[1].height, 2);
    EXPECT_GT(runs[1].at.y, runs[2].at.y);
    EXPECT_EQ(runs[1].anchor, TextAnchor::left);
    const double w = SceneRenderer::textWidth(runs[0]);
    EXPECT_NEAR(runs[0].at.x, 50 - w / 4, 1e-9);
    EXPECT_NEAR(runs[1].at.x, 50 - w / 4 + w / 2 + 1.2, 1e-9);
    EXPECT_NEAR(DimensionGrammar::runsWidth(runs), w + SceneRenderer::textWidth(runs[1]) + 1.2, 1e-9);

    d.kind = DimensionKind::diameter;
    d.tolerance = {Tolerance::Limits{40.05, 39.95}};
    runs = DimensionGrammar::textRuns(d, LengthTextUnit::millimetres, false, 40, {50, 50}, 3, 0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "\u230040.05");
    EXPECT_EQ(runs[1].text, "\u230039.95");
    EXPECT_NEAR(runs[0].at.y - 50, 0.6 * 0.85 * 3, 1e-12);
    EXPECT_NEAR(DimensionGrammar::runsWidth(runs), SceneRenderer::textWidth(runs[0]), 1e-12);

    d.textOverride = "";  // an empty override turns the stacking off
    EXPECT_EQ(DimensionGrammar::textRuns(d, LengthTextUnit::millimetres, false, 40, {50, 50}, 3, 0).size(), 1u);
    EXPECT_EQ(DimensionGrammar::runsWidth({}), 0);
}

}  // namespace
}  // namespace morvo
