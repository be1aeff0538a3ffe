#include <gtest/gtest.h>

#include <chrono>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/testing/Builders.h"
#include "platform/dispatch/Dispatch.h"

namespace morvo {
namespace {

using namespace std::chrono_literals;
using test::blockDocument;
using test::syncDocument;

ModelView placed(std::int64_t id, ViewKind kind, Vec2 centre, std::string label = "") {
    ModelView view;
    view.id = id;
    view.kind = std::move(kind);
    view.centre = centre;
    view.label = std::move(label);
    return view;
}

ModelView front(std::int64_t id = 2, Vec2 centre = {120, 130}) {
    return placed(id, ViewKind{ViewKind::Base{ViewDirection::Case::front}}, centre);
}

ModelView sectionA(std::int64_t id = 3, std::int64_t parent = 2) {
    return placed(id, ViewKind{ViewKind::Section{parent, {{20, -30}, {20, 30}}, SectionKind::full}}, {250, 130}, "A");
}

Sheet sheetOf(std::vector<ModelView> views) {
    Sheet sheet = SheetSet::init(PaperSize::a3).sheets.front();
    sheet.views = std::move(views);
    return sheet;
}

struct Box {
    Vec2 low, high;
};

// The box of a record on the sheet.
Box pageBox(const ProjectedView& record) {
    return {record.pagePoint(record.modelMin), record.pagePoint(record.modelMax)};
}

void expectBox(const ProjectedView& record, Box wanted) {
    const Box box = pageBox(record);
    EXPECT_NEAR(box.low.x, wanted.low.x, 1e-6);
    EXPECT_NEAR(box.low.y, wanted.low.y, 1e-6);
    EXPECT_NEAR(box.high.x, wanted.high.x, 1e-6);
    EXPECT_NEAR(box.high.y, wanted.high.y, 1e-6);
}

std::shared_ptr<Document> plate() { return blockDocument(10, {{0, 0, 40, 30}}); }

TEST(SheetViews, BaseAndSectionViewsAreProjectedAndPlacedOnTheSheet) {
    auto doc = plate();
    auto views = doc->projectedViews(sheetOf({front(), sectionA()}));
    ASSERT_EQ(views.size(), 2u);
    ASSERT_TRUE(views[0].projection);
    expectBox(views[0], {{100, 125}, {140, 135}});
    // The cut keeps x < 20 and is seen along −x: 10 deep by 30 wide.
    ASSERT_TRUE(views[1].projection);
    ASSERT_TRUE(views[1].section);
    EXPECT_EQ(views[1].section->letter, "A");
    EXPECT_EQ(views[1].section->loops.size(), 1u);
    expectBox(views[1], {{245, 115}, {255, 145}});
    EXPECT_EQ(doc->projectionCache->kernelCalls, 2);

    // Drawn again: everything comes from the cache, but the cut outlines.
    views = doc->projectedViews(sheetOf({front(), sectionA()}));
    EXPECT_EQ(doc->projectionCache->kernelCalls, 2);
    EXPECT_EQ(doc->projectionCache->derivedShapes.size(), 1u);
}

TEST(SheetViews, DependentViewsTakeTheirParentsRecordsByKind) {
    auto doc = plate();
    auto detailOf = [](std::int64_t id, std::int64_t parent) {
        return placed(id, ViewKind{ViewKind::Detail{parent, DetailClip{DetailClip::Circle{{5, 5}, 3}}, 2}}, {0, 0});
    };
    const Sheet sheet = sheetOf({
        detailOf(10, 2),  // before its base view, still found
        detailOf(11, 3),  // before its section: not done yet
        front(),
        sectionA(),
        detailOf(12, 3),
        placed(13, ViewKind{ViewKind::Broken{2, Axis::x, 10, 30}}, {0, 0}),
        placed(14, ViewKind{ViewKind::Projected{99, ViewDirection::Case::top}}, {60, 70}),
        placed(15, ViewKind{ViewKind::Auxiliary{2, "no such face"}}, {0, 0}),
    });
    const auto views = doc->projectedViews(sheet);
    ASSERT_EQ(views.size(), 8u);
    const auto& base = views[2];
    const auto& section = views[3];

    EXPECT_EQ(views[0].plane, base.plane);
    EXPECT_EQ(views[0].projection, base.projection);
    EXPECT_EQ(views[0].modelMin, (Vec2{2, 2}));
    EXPECT_EQ(views[0].modelMax, (Vec2{8, 8}));
    EXPECT_TRUE(views[0].detailClip);

    EXPECT_FALSE(views[1].plane);
    EXPECT_FALSE(views[1].projection);
    EXPECT_EQ(views[4].plane, section.plane);
    EXPECT_EQ(views[4].projection, section.projection);

    EXPECT_EQ(views[5].projection, base.projection);
    EXPECT_EQ(views[5].modelMax, base.modelMax);
    ASSERT_TRUE(views[5].broken);
    EXPECT_EQ(views[5].broken->gapTo, 30);

    // A parent on no sheet: a bare record, drawn as the point of its centre.
    EXPECT_FALSE(views[6].plane);
    expectBox(views[6], {{60, 70}, {60, 70}});
    EXPECT_FALSE(views[7].plane);
    EXPECT_EQ(views[7].scale, 1);

    // Only the base view and the section cost kernel projections.
    EXPECT_EQ(doc->projectionCache->kernelCalls, 2);
}

TEST(SheetViews, AQueuedProjectionLandsAndRaisesTheSheetVersion) {
    auto doc = plate();
    doc->rebuildState.rebuildsSynchronously.set(false);
    const Sheet sheet = sheetOf({front(), placed(3, ViewKind{ViewKind::Broken{2, Axis::x, 10, 30}}, {0, 0})});
    const std::int64_t version = doc->sheets.sheetVersionStorage.get();

    auto views = doc->projectedViews(sheet);
    EXPECT_TRUE(views[0].plane);
    EXPECT_FALSE(views[0].projection);
    EXPECT_TRUE(views[1].plane);  // the broken view has its parent's plane, still no drawing
    EXPECT_EQ(views[1].modelMax, (Vec2{0, 0}));
    doc->projectedViews(sheet);
    EXPECT_EQ(doc->projectionCache->kernelCalls, 1);

    ASSERT_TRUE(mainQueue().runUntil([&] { return doc->projectionCache->inFlight.empty(); }, 60s));
    EXPECT_EQ(doc->sheets.sheetVersionStorage.get(), version + 1);
    views = doc->projectedViews(sheet);
    EXPECT_TRUE(views[0].projection);
    EXPECT_TRUE(views[1].projection);
    EXPECT_EQ(doc->projectionCache->kernelCalls, 1);

    // A projection made for the standard view set does not wait.
    ModelView top = placed(4, ViewKind{ViewKind::Base{ViewDirection::Case::top}}, {0, 0});
    EXPECT_TRUE(doc->projectedViews(sheetOf({top}), true)[0].projection);
}

TEST(SheetViews, ViewsWithoutAnythingToDrawGetBareRecords) {
    // No solid: one bare record per view.
    auto empty = syncDocument();
    auto views = empty->projectedViews(sheetOf({front(), sectionA(), front(7)}));
    ASSERT_EQ(views.size(), 3u);
    for (const auto& record : views) EXPECT_FALSE(record.plane);
    // No sheet given and no sheet set: the fresh set's one sheet is empty.
    EXPECT_TRUE(empty->projectedViews().empty());

    auto doc = plate();
    ModelView zero = placed(5, ViewKind{ViewKind::Base{ViewDirection::custom({0, 0, 0}, {0, 0, 1})}}, {1, 2});
    ModelView loopA = placed(6, ViewKind{ViewKind::Detail{7, {}, 2}}, {0, 0});
    ModelView loopB = placed(7, ViewKind{ViewKind::Broken{6, Axis::x, 0, 1}}, {0, 0});
    ModelView plan = placed(8, ViewKind{ViewKind::Plan{1}}, {0, 0});
    ModelView building = placed(9, ViewKind{ViewKind::BuildingSection{{{0, 0}, {1, 0}}}}, {0, 0});
    views = doc->projectedViews(sheetOf({zero, loopA, loopB, plan, building}));
    for (const auto& record : views) {
        EXPECT_FALSE(record.plane) << record.view.id;
        EXPECT_FALSE(record.projection) << record.view.id;
    }
    EXPECT_EQ(doc->projectionCache->kernelCalls, 0);
}

TEST(SheetViews, ElevationsOfAPartLookAlongTheirFacing) {
    auto doc = plate();
    ModelView south = placed(2, ViewKind{ViewKind::Elevation{PlanElevation::Facing::south}}, {120, 130});
    auto views = doc->projectedViews(sheetOf({south, front(3)}));
    ASSERT_TRUE(views[0].projection);
    EXPECT_EQ(views[0].projection, views[1].projection);  // south looks along +y, as the front view does
    EXPECT_EQ(doc->projectionCache->kernelCalls, 1);
}

TEST(SheetViews, PlanViewsArePlacedFromTheFloorPlansDrawing) {
    DocumentServices services;
    services.sheets.planDrawingExtent = [](const Document&, const ModelView&,
                                           const Sheet&) -> std::optional<PlanDrawingExtent> {
        return PlanDrawingExtent{{100, 50}, {300, 150}};
    };
    auto doc = Document::make(nullptr, std::move(services));
    ModelView plan = placed(2, ViewKind{ViewKind::Plan{1}}, {200, 100});
    plan.scale = 0.5;
    plan.planAnchor = Vec2{1000, 2000};
    ModelView elevation = placed(3, ViewKind{ViewKind::Elevation{PlanElevation::Facing::north}}, {200, 100});
    const Sheet sheet = sheetOf({plan, elevation});

    EXPECT_FALSE(doc->planSheetView(plan, sheet, 1));  // no floor plan yet
    doc->plan.set(Json::object());
    auto views = doc->projectedViews(sheet);
    ASSERT_TRUE(views[0].plane);
    EXPECT_EQ(views[0].modelMin, (Vec2{800, 1900}));
    EXPECT_EQ(views[0].modelMax, (Vec2{1200, 2100}));
    EXPECT_EQ(views[0].modelOrigin, (Vec2{1000, 2000}));
    EXPECT_EQ(views[0].pagePoint({1000, 2000}), (Vec2{200, 100}));
    EXPECT_FALSE(views[1].plane);
    EXPECT_EQ(views[1].modelMin, (Vec2{-100, -50}));
    EXPECT_FALSE(views[1].modelOrigin);

    // Without the floor plan's drawings installed there is nothing to place.
    auto bare = syncDocument();
    bare->plan.set(Json::object());
    EXPECT_FALSE(bare->planSheetView(plan, sheet, 1));
    EXPECT_EQ(planDrawingsNotBuilt(), "Plan drawings are not available in this build yet");
}

}  // namespace
}  // namespace morvo
