#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "sheets/projection/ViewPlanes.h"
#include "sheets/projection/tests/ProjectionFixtures.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/tests/StandInSource.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

MKProjectedEdge hiddenLine(double x1, double y1, double x2, double y2, int source = 0) {
    MKProjectedEdge e = lineEdge(x1, y1, x2, y2, source);
    e.hidden = 1;
    return e;
}

MKProjectedEdge circleEdge(double cx, double cy, double r, bool full = true, int source = 0) {
    MKProjectedEdge e;
    e.kind = MKProjectedEdge::circle;
    e.cx = cx, e.cy = cy, e.r = r;
    e.a0 = 0, e.a1 = full ? 2 * kPi : kPi;
    e.full = full ? 1 : 0;
    e.sourceEdgeId = source;
    return e;
}

MKProjectedEdge silhouette(double x1, double y1, double x2, double y2) {
    MKProjectedEdge e = lineEdge(x1, y1, x2, y2);
    e.edgeClass = MKProjectedEdge::outline;
    return e;
}

ModelView modelView(std::int64_t id, ViewKind kind, std::string label = "") {
    ModelView view;
    view.id = id;
    view.kind = std::move(kind);
    view.centre = {100, 100};
    view.label = std::move(label);
    return view;
}

ViewKind baseKind(ViewDirection::Case direction = ViewDirection::Case::front) {
    return ViewKind{ViewKind::Base{direction}};
}

// A view whose projection-plane origin sits at its centre (100, 100), scale 1.
ProjectedView recordOf(ModelView view, std::vector<MKProjectedEdge> edges, std::map<std::int64_t, std::string> names = {}) {
    ProjectedView record = ProjectedView::bare(view, 1);
    record.plane = MKPlane{};
    record.projection = drawing(std::move(edges), {}, std::move(names));
    record.modelMin = {-20, -10};
    record.modelMax = {20, 10};
    record.modelOrigin = Vec2{0, 0};
    return record;
}

SceneBuilder builderWith(std::vector<ProjectedView> views) {
    SceneBuilder builder;
    builder.sheetSet = SheetSet::init(PaperSize::a3);
    builder.sheet = builder.sheetSet.sheets.front();
    for (const auto& view : views) builder.sheet.views.push_back(view.view);
    builder.views = std::move(views);
    return builder;
}

std::vector<SceneItem> owned(const SheetDisplayList& list, SceneOwner owner) { return list.itemsOwned(owner); }
std::vector<SceneItem> viewItems(const SheetDisplayList& list, std::int64_t id) {
    return list.itemsOwned(SceneOwner::of(SceneOwner::Case::view, id));
}
std::vector<std::string> badgeTexts(const SheetDisplayList& list) {
    std::vector<std::string> texts;
    for (const auto& item : list.itemsOwned(SceneOwner::of(SceneOwner::Case::badge)))
        for (const auto& run : item.texts) texts.push_back(run.text);
    return texts;
}
std::vector<SceneItem> centrelines(const SheetDisplayList& list) {
    std::vector<SceneItem> found;
    for (const auto& item : list.items)
        if (item.owner.which == SceneOwner::Case::centreline) found.push_back(item);
    return found;
}

TEST(SceneViews, EdgesAreFilteredKeyedAndDrawnInTheirPen) {
    MKProjectedEdge smoothDrawn = lineEdge(0, 5, 10, 5);
    smoothDrawn.edgeClass = MKProjectedEdge::smooth;
    smoothDrawn.facing = 0.08;
    MKProjectedEdge smoothSkipped = smoothDrawn;
    smoothSkipped.facing = 0.081;
    ModelView view = modelView(4, baseKind());
    const auto edges = std::vector<MKProjectedEdge>{
        lineEdge(-10, 0, 10, 0, 3),  // named
        hiddenLine(-10, -5, 10, -5), // hidden, not shown: no number taken
        smoothDrawn,
        smoothSkipped,
        lineEdge(-10, 8, 10, 8, 9),  // source without a name
        lineEdge(-10, 9, 10, 9),
    };
    SceneBuilder builder = builderWith({recordOf(view, edges, {{3, "e|top"}})});
    const SheetDisplayList list = builder.build();
    const auto items = viewItems(list, 4);
    std::vector<std::string> keys;
    for (const auto& item : items) {
        keys.push_back(item.sourceKey.value_or("?"));
        EXPECT_EQ(item.pen, PenClass::visible);
        EXPECT_FALSE(item.hidden);
        EXPECT_FALSE(item.overridden);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"e|top", "outline:0", "outline:0", "outline:1"}));
    EXPECT_EQ(items[0].paths, std::vector<ScenePath>{ScenePath::line({90, 100}, {110, 100})});

    // Shown hidden lines take the hidden pen and a number of their own.
    view.showHidden = true;
    builder = builderWith({recordOf(view, edges, {{3, "e|top"}})});
    const auto shown = viewItems(builder.build(), 4);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].pen, PenClass::hidden);
    EXPECT_TRUE(shown[1].hidden);
    EXPECT_EQ(shown[1].sourceKey, "outline:0");
    EXPECT_EQ(shown[4].sourceKey, "outline:2");
}

TEST(SceneViews, OverridesSuppressMoveAndTrimEdges) {
    ModelView view = modelView(4, baseKind());
    view.overrides = {
        {"a", {EdgeOverride::Action::Suppress{}}},
        {"b", {EdgeOverride::Action::Moved{{0, 5}}}},
        {"c", {EdgeOverride::Action::Trimmed{0.25, 0.75}}},
        {"d", {EdgeOverride::Action::Trimmed{0, 0.5}}},
        {"b", {EdgeOverride::Action::Suppress{}}},  // a second override of one key: the first wins
    };
    const auto edges = std::vector<MKProjectedEdge>{lineEdge(0, 0, 10, 0, 1), lineEdge(0, 0, 10, 0, 2),
                                                    lineEdge(0, 0, 8, 0, 3), circleEdge(0, 0, 4, true, 4)};
    SceneBuilder builder = builderWith({recordOf(view, edges, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}})});
    const SheetDisplayList list = builder.build();
    const auto items = viewItems(list, 4);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].paths[0], ScenePath::line({100, 105}, {110, 105}));
    EXPECT_EQ(items[1].paths[0], ScenePath::line({102, 100}, {106, 100}));
    EXPECT_EQ(items[2].paths[0], ScenePath::arc({100, 100}, 4, 0, kPi));
    for (const auto& item : items) EXPECT_TRUE(item.overridden);
    EXPECT_TRUE(badgeTexts(list).empty());
    EXPECT_TRUE(centrelines(list).empty());  // a trimmed circle gets no centre mark
}

TEST(SceneViews, OverridesOfGoneEdgesAreCountedInOneBadge) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<MKProjectedEdge> edges;
        std::vector<std::string> badges;
    };
    const auto named = lineEdge(0, 0, 10, 0, 1);
    const auto keyless = lineEdge(0, 2, 10, 2);
    const std::vector<Case> cases = {
        {{"a", "gone"}, {named}, {"1 edge override no longer apply"}},
        {{"x", "y", "z"}, {named}, {"3 edge overrides no longer apply"}},
        {{"outline:abc"}, {named}, {"1 edge override no longer apply"}},  // reads as outline:0
        {{"outline:abc", "outline:+0"}, {named, keyless}, {}},
        {{"outline:1", "outline:-1"}, {named, keyless}, {"1 edge override no longer apply"}},
    };
    for (const auto& c : cases) {
        ModelView view = modelView(4, baseKind());
        for (const auto& key : c.keys) view.overrides.push_back({key, {EdgeOverride::Action::Moved{{1, 1}}}});
        SceneBuilder builder = builderWith({recordOf(view, c.edges, {{1, "a"}})});
        EXPECT_EQ(badgeTexts(builder.build()), c.badges) << c.keys.front();
    }
}

TEST(SceneViews, HiddenLinesOnVisibleOnesAreNotDrawnTwice) {
    ModelView view = modelView(4, baseKind());
    view.showHidden = true;
    const auto edges = std::vector<MKProjectedEdge>{
        lineEdge(0, 0, 10, 0),      hiddenLine(2, 0, 8, 0),       hiddenLine(2, 0, 10.01, 0),
        circleEdge(0, 0, 4),        [] { auto e = circleEdge(0, 0, 4, false); e.hidden = 1; return e; }(),
        hiddenLine(0, 3, 10, 3),
    };
    SceneBuilder builder = builderWith({recordOf(view, edges)});
    const auto items = viewItems(builder.build(), 4);
    std::vector<bool> hidden;
    for (const auto& item : items) hidden.push_back(item.hidden);
    // Kept: the line, the hidden line running past it, the circle, the free hidden line.
    EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(items[1].paths[0], ScenePath::line({102, 100}, {110.01, 100}));

    EXPECT_TRUE(isCovered(ScenePath::arc({0, 0}, 4, 0.5, 1), {[] {
                              SceneItem arc;
                              arc.paths = {ScenePath::arc({0, 0}, 4, 0, 2)};
                              return arc;
                          }()}));
    EXPECT_FALSE(isCovered(ScenePath::ellipse({0, 0}, 2, 1, {1, 0}, 0, 1), {[] {
                               SceneItem e;
                               e.paths = {ScenePath::ellipse({0, 0}, 2, 1, {1, 0}, 0, 1)};
                               return e;
                           }()}));
}

TEST(SceneViews, BreaksSplitLinesAndDetailClipsCutThem) {
    ModelView broken = modelView(5, ViewKind{ViewKind::Broken{1, Axis::x, 10, 30}});
    ProjectedView record = recordOf(broken, {lineEdge(0, 0, 40, 0), lineEdge(12, 5, 28, 5), lineEdge(0, 7, 5, 7)});
    record.broken = BrokenGeometry{Axis::x, 10, 30};
    SceneBuilder builder = builderWith({record});
    auto items = viewItems(builder.build(), 5);
    ASSERT_EQ(items.size(), 4u);  // the two edges, then the two break lines
    ASSERT_EQ(items[0].paths.size(), 2u);
    EXPECT_EQ(items[0].paths[0], ScenePath::line(record.pagePoint({0, 0}), record.pagePoint({10, 0})));
    EXPECT_EQ(items[0].paths[1], ScenePath::line(record.pagePoint({30, 0}), record.pagePoint({40, 0})));
    EXPECT_EQ(items[1].paths.size(), 1u);

    ModelView detail = modelView(6, ViewKind{ViewKind::Detail{1, DetailClip{DetailClip::Circle{{0, 0}, 5}}, 2}});
    MKProjectedEdge outside = circleEdge(20, 20, 1);
    outside.x1 = 21, outside.y1 = 20;  // neither its centre nor its start lies in the clip
    record = recordOf(detail, {lineEdge(-10, 0, 10, 0), lineEdge(-10, 8, 10, 8), outside});
    record.detailClip = DetailClip{DetailClip::Circle{{0, 0}, 5}};
    builder = builderWith({record});
    items = viewItems(builder.build(), 6);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].paths[0], ScenePath::line({95, 100}, {105, 100}));

    record.detailClip = DetailClip{DetailClip::Box{{0, -1}, {20, 1}}};
    record.projection = drawing({lineEdge(-10, 0, 10, 0), lineEdge(-10, 8, 10, 8)});
    builder = builderWith({record});
    items = viewItems(builder.build(), 6);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].paths[0], ScenePath::line({90, 100}, {110, 100}));  // drawn whole

    struct ClipCase {
        Vec2 p, q;
        std::optional<std::pair<Vec2, Vec2>> clipped;
    };
    for (const auto& c : std::vector<ClipCase>{{{-10, 0}, {10, 0}, std::pair{Vec2{-5, 0}, Vec2{5, 0}}},
                                               {{0, 0}, {10, 0}, std::pair{Vec2{0, 0}, Vec2{5, 0}}},
                                               {{1, 1}, {2, 1}, std::pair{Vec2{1, 1}, Vec2{2, 1}}},
                                               {{-10, 6}, {10, 6}, std::nullopt},
                                               {{6, 0}, {10, 0}, std::nullopt},
                                               {{1, 1}, {1, 1}, std::nullopt}})
        EXPECT_EQ(clipSegmentToCircle(c.p, c.q, {0, 0}, 5), c.clipped);
}

TEST(SceneViews, CaptionsByKindAndScaleTextUnderThem) {
    struct Case {
        ViewKind kind;
        std::string label;
        std::optional<std::string> caption;
    };
    const std::vector<Case> cases = {
        {baseKind(), "Front", std::nullopt},
        {baseKind(), "A", "A"},
        {baseKind(ViewDirection::Case::top), "Front", "Front"},
        {baseKind(ViewDirection::Case::isometric), "A", std::nullopt},
        {ViewKind{ViewKind::Base{ViewDirection::custom({1, 1, 0}, {0, 0, 1})}}, "View", std::nullopt},
        {ViewKind{ViewKind::Projected{1, ViewDirection::Case::top}}, "P", std::nullopt},
        {ViewKind{ViewKind::Section{}}, "B", "SECTION B-B"},
        {ViewKind{ViewKind::Detail{}}, "C", "DETAIL C"},
        {ViewKind{ViewKind::Auxiliary{}}, "D", "VIEW D"},
        {ViewKind{ViewKind::Broken{}}, "E", std::nullopt},
        {ViewKind{ViewKind::Plan{}}, "Ground floor", "GROUND FLOOR"},
        {ViewKind{ViewKind::Elevation{PlanElevation::Facing::south}}, "", "SOUTH ELEVATION"},
        {ViewKind{ViewKind::BuildingSection{}}, "1", "SECTION 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(viewCaption(recordOf(modelView(1, c.kind, c.label), {})), c.caption);

    ProjectedView base = recordOf(modelView(1, baseKind(), "A"), {});
    ProjectedView half = recordOf(modelView(2, ViewKind{ViewKind::Detail{1, {}, 0.5}}, "C"), {});
    half.scale = 0.5;
    SceneBuilder builder = builderWith({base, half});
    const SheetDisplayList list = builder.build();
    const double h = builder.sheetSet.style.labelTextHeight;
    const auto label = owned(list, SceneOwner::of(SceneOwner::Case::viewLabel, 2));
    ASSERT_EQ(label.size(), 2u);
    EXPECT_EQ(label[0].texts[0].text, "DETAIL C");
    EXPECT_EQ(label[0].texts[0].at, (Vec2{100, 95 - 6 - h / 2}));
    EXPECT_EQ(label[0].pen, PenClass::label);
    EXPECT_EQ(label[1].texts[0].text, "SCALE 1:2");
    EXPECT_EQ(label[1].texts[0].at, (Vec2{100, 95 - 6 - h / 2 - (h + 1)}));
    EXPECT_EQ(label[1].texts[0].height, builder.sheetSet.style.textHeight);
    EXPECT_EQ(owned(list, SceneOwner::of(SceneOwner::Case::viewLabel, 1)).size(), 1u);  // same scale as itself

    // Without a base view the reference scale is 1.
    half.view.kind = ViewKind{ViewKind::Auxiliary{1, "f"}};
    EXPECT_EQ(builderWith({half}).viewScaleText(half), "SCALE 1:2");
}

TEST(SceneViews, AViewStillProjectingShowsItsCaptionAndBadges) {
    ModelView view = modelView(3, ViewKind{ViewKind::Section{1, {{0, 0}, {0, 1}}, SectionKind::full}}, "A");
    view.overrides = {{"a", {EdgeOverride::Action::Suppress{}}}, {"outline:0", {EdgeOverride::Action::Suppress{}}}};
    ProjectedView record = recordOf(view, {});
    record.projection = nullptr;
    SceneBuilder builder = builderWith({record});
    const SheetDisplayList list = builder.build();
    EXPECT_TRUE(viewItems(list, 3).empty());
    EXPECT_EQ(owned(list, SceneOwner::of(SceneOwner::Case::viewLabel, 3)).size(), 1u);
    EXPECT_EQ(badgeTexts(list),
              (std::vector<std::string>{"projecting\u2026", "2 edge overrides no longer apply"}));
    const auto badges = owned(list, SceneOwner::of(SceneOwner::Case::badge));
    EXPECT_EQ(badges[0].texts[0].at, (Vec2{100, 100}));
    EXPECT_EQ(badges[1].texts[0].at, (Vec2{120, 113}));
    EXPECT_EQ(badges[1].texts[0].anchor, TextAnchor::right);
    for (const auto& badge : badges) EXPECT_EQ(badge.pen, PenClass::screenOnly);

    // Without a plane (nothing to project) there is no projecting badge.
    record.plane.reset();
    record.view.overrides.clear();
    EXPECT_TRUE(badgeTexts(builderWith({record}).build()).empty());
}

TEST(SceneViews, PlanViewsWithoutPlanDrawingsSaySo) {
    ModelView view = modelView(7, ViewKind{ViewKind::Plan{0}}, "Level 1");
    SceneBuilder builder = builderWith({recordOf(view, {})});
    builder.views[0].projection = nullptr;
    builder.plan = Json::object();
    const SheetDisplayList list = builder.build();
    EXPECT_EQ(badgeTexts(list), (std::vector<std::string>{"Plan drawings are not available in this build yet",
                                                          "Plan drawings are not available in this build yet"}));
    EXPECT_EQ(list.notDrawn, std::vector<std::string>{kPlanDrawingsNotDrawn});
    EXPECT_EQ(owned(list, SceneOwner::of(SceneOwner::Case::viewLabel, 7))[0].texts[0].text, "LEVEL 1");
}

using Source = testing::StandInSource;

TEST(SceneViews, PlanViewsTakeTheFloorPlanDrawingAndItsCaption) {
    const PlanSceneProducer saved = planSceneProducer();
    planSceneProducer().planView = [](const ModelView&, const Json&, const SceneCalloutSource&, WallFill, bool schedule,
                                      bool, std::int64_t& counter) -> std::optional<PlanSceneProducer::Drawing> {
        PlanSceneProducer::Drawing made;
        for (int i = 0; i < 2; ++i) {
            SceneItem wall;
            wall.id = counter++;
            wall.paths = {ScenePath::line({50, 60}, {150, 60})};
            made.items.push_back(wall);
        }
        made.left = 50, made.bottom = 60 + (schedule ? 1 : 0), made.right = 150, made.top = 160;
        return made;
    };
    auto source = std::make_shared<Source>();
    ModelView view = modelView(7, ViewKind{ViewKind::Plan{0}}, "Level 1");
    SceneBuilder builder = builderWith({recordOf(view, {})});
    builder.plan = Json::object();
    builder.calloutSource = source;
    SheetDimension below;
    below.viewId = 7;
    below.offset = -12;
    builder.sheet.dimensions = {below};
    SceneBuilder again = builder;
    const SheetDisplayList list = builder.build();

    // The builder never keeps the document alive; once it is gone the view
    // is drawn like any view without a drawing.
    source.reset();
    EXPECT_TRUE(again.calloutSource.expired());
    const SheetDisplayList orphan = again.build();
    planSceneProducer() = saved;
    EXPECT_EQ(orphan.items.size(), list.items.size() - 2);
    EXPECT_EQ(owned(orphan, SceneOwner::of(SceneOwner::Case::viewLabel, 7)).size(), 1u);

    const double h = builder.sheetSet.style.labelTextHeight;
    // Border, zones and title block come first; the drawing is numbered on.
    EXPECT_EQ(list.items[5].id, 6);
    EXPECT_EQ(list.items[6].id, 7);
    EXPECT_EQ(list.items[6].paths[0], ScenePath::line({50, 60}, {150, 60}));
    const auto caption = owned(list, SceneOwner::of(SceneOwner::Case::viewLabel, 7));
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].id, 8);
    EXPECT_EQ(caption[0].texts[0].at, (Vec2{100, 60 - 12 - 6 - h / 2}));
    EXPECT_TRUE(badgeTexts(list).empty());
}

TEST(SceneViews, CentreMarksOnVisibleWholeCircles) {
    ModelView view = modelView(4, baseKind());
    view.showCentreMarks = true;
    auto hiddenCircle = circleEdge(0, 0, 9);
    hiddenCircle.hidden = 1;
    view.showHidden = true;
    SceneBuilder builder = builderWith({recordOf(view, {circleEdge(0, 0, 5), circleEdge(10.26, -3.33, 1),
                                                        hiddenCircle, circleEdge(0, 0, 7, false)})});
    const auto marks = centrelines(builder.build());
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].owner, SceneOwner::centreline(4, "circle:1000,1000"));
    EXPECT_EQ(marks[1].owner, SceneOwner::centreline(4, "circle:1102,966"));
    EXPECT_EQ(marks[0].pen, PenClass::centre);
    EXPECT_EQ(marks[0].paths, (std::vector<ScenePath>{
                                  ScenePath::line({97, 100}, {103, 100}), ScenePath::line({100, 97}, {100, 103}),
                                  ScenePath::line({104.5, 100}, {107, 100}), ScenePath::line({95.5, 100}, {93, 100}),
                                  ScenePath::line({100, 104.5}, {100, 107}), ScenePath::line({100, 95.5}, {100, 93})}));
    // A small circle still gets its lines, running back towards the centre.
    const auto& small = std::get<ScenePath::Line>(marks[1].paths[2].value);
    EXPECT_NEAR(small.from.x - 110.26, 4.5, 1e-9);
    EXPECT_NEAR(small.to.x - 110.26, 3, 1e-9);

    view.showCentreMarks = false;
    builder = builderWith({recordOf(view, {circleEdge(0, 0, 5)})});
    EXPECT_TRUE(centrelines(builder.build()).empty());
}

TEST(SceneViews, CylinderAxesRunBetweenPairedSilhouettes) {
    struct Case {
        ViewKind kind;
        std::vector<MKProjectedEdge> edges;
        std::vector<ScenePath> axes;
    };
    const auto pair = std::vector<MKProjectedEdge>{silhouette(0, 0, 30, 0), silhouette(30, 10, 0, 10)};
    const std::vector<Case> cases = {
        {baseKind(), pair, {ScenePath::line({97, 105}, {133, 105})}},
        {baseKind(), {silhouette(0, 0, 30, 0), silhouette(0, 10, 29.9, 10)}, {}},
        {baseKind(),
         {silhouette(0, 0, 30, 0), silhouette(0, 10, 30, 10), silhouette(0, 20, 30, 20)},
         {ScenePath::line({97, 105}, {133, 105})}},
        {baseKind(ViewDirection::Case::isometric), pair, {}},
        {ViewKind{ViewKind::Projected{1, ViewDirection::Case::isometric}}, pair,
         {ScenePath::line({97, 105}, {133, 105})}},
    };
    for (const auto& c : cases) {
        ModelView view = modelView(4, c.kind);  // centre marks off: axes still come
        SceneBuilder builder = builderWith({recordOf(view, c.edges)});
        std::vector<ScenePath> axes;
        for (const auto& item : centrelines(builder.build())) {
            EXPECT_EQ(item.owner, SceneOwner::centreline(4, "axis:0"));
            axes.push_back(item.paths[0]);
        }
        EXPECT_EQ(axes, c.axes);
    }
}

TEST(SceneViews, ThreadsEndOnAndSideOn) {
    ModelView view = modelView(4, baseKind(ViewDirection::Case::front));
    view.showThreads = true;
    ProjectedView record = recordOf(view, {});
    record.plane = namedViewPlane("front");
    SceneBuilder builder = builderWith({record});
    const MKPlane& plane = *record.plane;
    const SheetVector normal{plane.normalX, plane.normalY, plane.normalZ};
    const SheetVector u{plane.uX, plane.uY, plane.uZ};
    builder.threads = {
        {{0, 0, 0}, {normal.x * 3, normal.y * 3, normal.z * 3}, 6, 5, 0},  // end-on
        {{0, 0, 0}, u, 6, 5, 8},                                            // side-on along u
        {{0, 0, 0}, u, 6, 5, 0},                                            // side-on, no depth
        {{0, 0, 0}, {u.x + normal.x, u.y + normal.y, u.z + normal.z}, 6, 5, 0},  // slanted
    };
    const auto made = centrelines(builder.build());
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(made[0].owner, SceneOwner::centreline(4, "thread:0"));
    EXPECT_EQ(made[0].pen, PenClass::extensionLine);
    EXPECT_EQ(made[0].paths[0], ScenePath::arc({100, 100}, 3, kPi / 2, 2 * kPi));
    EXPECT_EQ(made[1].pen, PenClass::hidden);
    EXPECT_EQ(made[1].paths[0], ScenePath::line({100, 97}, {108, 97}));
    EXPECT_EQ(made[2].paths[0], ScenePath::line({100, 103}, {108, 103}));
    EXPECT_EQ(made[3].owner, SceneOwner::centreline(4, "thread:2"));
    EXPECT_EQ(made[4].paths[0], ScenePath::line({100, 103}, {115, 103}));

    record.projection = nullptr;  // still projecting: no thread symbols
    builder.views = {record};
    EXPECT_TRUE(centrelines(builder.build()).empty());
}

TEST(SceneViews, AHoleSeenFromAboveGetsItsCentreMarkOnTheSheet) {
    const MKShapeRef box = MKKernel::boxFromX(0, 0, 0, 40, 30, 10);
    ASSERT_TRUE(box);
    MKPlane top;
    top.originZ = 10;
    const MKShapeRef plate =
        MKKernel::cutHolesIn(box, top, packRecords(std::vector<MKPoint2>{{20, 15}}), 10, 10, 0, 0, 0, 0, "h");
    ASSERT_TRUE(plate);
    const auto plane = namedViewPlane("top");
    ASSERT_TRUE(plane);

    ModelView view = modelView(2, ViewKind{ViewKind::Projected{1, ViewDirection::Case::top}}, "Top");
    view.centre = {120, 210};
    view.showCentreMarks = true;
    ProjectedView record = ProjectedView::bare(view, 1);
    record.plane = plane;
    record.projection = MKKernel::typedProjectionOf(plate, *plane, 0.05);
    ASSERT_TRUE(record.projection);
    record.modelMin = {record.projection->minX, record.projection->minY};
    record.modelMax = {record.projection->maxX, record.projection->maxY};

    SceneBuilder builder = builderWith({record});
    const auto marks = centrelines(builder.build());
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_EQ(marks[0].paths.size(), 6u);
    auto near = [](const ScenePath& path, Vec2 a, Vec2 b) {
        const auto& line = std::get<ScenePath::Line>(path.value);
        return std::hypot(line.from.x - a.x, line.from.y - a.y) < 1e-6 &&
               std::hypot(line.to.x - b.x, line.to.y - b.y) < 1e-6;
    };
    EXPECT_TRUE(near(marks[0].paths[0], {117, 210}, {123, 210}));
    EXPECT_TRUE(near(marks[0].paths[2], {124.5, 210}, {127, 210}));
}

}  // namespace
}  // namespace morvo
