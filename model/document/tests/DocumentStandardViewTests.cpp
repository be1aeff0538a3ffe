#include <gtest/gtest.h>

#include <chrono>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/testing/Builders.h"
#include "sheets/projection/ProjectionCache.h"
#include "sheets/projection/ViewPlanes.h"

namespace morvo {
namespace {

using Case = ViewDirection::Case;

const ModelView* viewLabelled(const Sheet& sheet, const std::string& label) {
    for (const auto& view : sheet.views)
        if (view.label == label) return &view;
    return nullptr;
}

Sheet activeSheet(const Document& doc) { return *doc.sheets.sheetSet.get()->activeSheet(); }

bool inside(Vec2 p, Vec2 min, Vec2 max) {
    return min.x - 1e-9 <= p.x && p.x <= max.x + 1e-9 && min.y - 1e-9 <= p.y && p.y <= max.y + 1e-9;
}

TEST(StandardViewSet, LaysFourViewsOnceInThirdAngleWithOneStepPerEdit) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    const auto stepsBefore = doc->history.undoStack->size();
    EXPECT_FALSE(doc->hasSheetViews());

    const auto layout = doc->addStandardViewSet();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(doc->hasStandardViewSet());
    EXPECT_TRUE(doc->hasSheetViews());
    // Four views, two alongParent edits, three hidden-line edits, the date
    // and the scale field; the paper stayed.
    EXPECT_EQ(doc->history.undoStack->size() - stepsBefore, 11u);

    const Sheet sheet = activeSheet(*doc);
    EXPECT_EQ(sheet.size, PaperSize::ansiB);
    ASSERT_EQ(sheet.views.size(), 4u);
    const ModelView* front = viewLabelled(sheet, "Front");
    const ModelView* top = viewLabelled(sheet, "Top");
    const ModelView* right = viewLabelled(sheet, "Right");
    const ModelView* iso = viewLabelled(sheet, "Isometric");
    ASSERT_TRUE(front && top && right && iso);
    EXPECT_EQ(front->kind, (ViewKind{ViewKind::Base{Case::front}}));
    EXPECT_EQ(top->kind, (ViewKind{ViewKind::Projected{front->id, Case::top}}));
    EXPECT_EQ(right->kind, (ViewKind{ViewKind::Projected{front->id, Case::right}}));
    EXPECT_EQ(iso->kind, (ViewKind{ViewKind::Base{Case::isometric}}));
    EXPECT_LT(front->id, top->id);
    EXPECT_LT(right->id, iso->id);

    EXPECT_EQ(top->centre.x, front->centre.x);
    EXPECT_EQ(right->centre.y, front->centre.y);
    EXPECT_EQ(iso->centre.x, right->centre.x);
    EXPECT_EQ(iso->centre.y, top->centre.y);
    EXPECT_EQ(top->alongParent, top->centre.y - front->centre.y);
    EXPECT_EQ(right->alongParent, right->centre.x - front->centre.x);
    EXPECT_EQ(front->alongParent, std::nullopt);
    for (const ModelView* view : {front, top, right, iso}) {
        EXPECT_EQ(view->scale, layout->scale) << view->label;
        EXPECT_TRUE(view->showCentreMarks && view->showThreads) << view->label;
        // A plain block hides nothing another view shows.
        EXPECT_FALSE(view->showHidden) << view->label;
        EXPECT_TRUE(inside(view->centre, layout->areaMin, layout->areaMax)) << view->label;
    }
    EXPECT_TRUE(inside(layout->blockMin, layout->areaMin, layout->areaMax));
    EXPECT_TRUE(inside(layout->blockMax, layout->areaMin, layout->areaMax));
    EXPECT_NEAR(layout->blockMin.x + layout->blockMax.x, layout->areaMin.x + layout->areaMax.x, 1e-9);
    EXPECT_NEAR(layout->blockMin.y + layout->blockMax.y, layout->areaMin.y + layout->areaMax.y, 1e-9);

    // A 40 mm plate is drawn enlarged, and the title block says so.
    EXPECT_GE(layout->scale, 2);
    EXPECT_EQ(sheet.titleFields.at("scale"), std::to_string(static_cast<int>(layout->scale)) + ":1");
    EXPECT_TRUE(sheet.created);

    // The second run finds the set and changes nothing.
    const auto set = doc->sheets.sheetSet.get();
    const auto steps = doc->history.undoStack->size();
    EXPECT_FALSE(doc->addStandardViewSet());
    EXPECT_EQ(doc->sheets.sheetSet.get(), set);
    EXPECT_EQ(doc->history.undoStack->size(), steps);
}

TEST(StandardViewSet, AFrontWithOnlyItsTopIsNotTheSet) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    doc->mutateSheet(std::nullopt, [](Sheet& sheet, SheetSet& set) {
        ModelView front;
        front.id = set.takeId();
        front.kind = ViewKind{ViewKind::Base{Case::front}};
        ModelView top;
        top.id = set.takeId();
        top.kind = ViewKind{ViewKind::Projected{front.id, Case::top}};
        sheet.views = {front, top};
    });
    EXPECT_TRUE(doc->hasSheetViews());
    EXPECT_FALSE(doc->hasStandardViewSet());
    ASSERT_TRUE(doc->addStandardViewSet());
    EXPECT_EQ(activeSheet(*doc).views.size(), 6u);
}

TEST(StandardViewSet, ScaleAndPaperFollowThePartsSize) {
    // A 2 m beam is drawn reduced on the sheet's own paper.
    auto beam = test::blockDocument(50, {{0, 0, 2000, 80}});
    const auto reduced = beam->addStandardViewSet();
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->scale, 0.1);
    EXPECT_EQ(activeSheet(*beam).titleFields.at("scale"), "1:10");

    // A part too tall for a portrait ANSI A sheet at 1:100 moves to a larger
    // paper of the family and keeps the sheet upright.
    auto tall = test::blockDocument(10, {{0, 0, 10000, 20000}});
    SheetSet portrait = SheetSet::init(PaperSize::ansiA);
    portrait.sheets.front().orientation = PaperOrientation::portrait;
    tall->sheets.sheetSet.set(portrait);
    const auto grown = tall->addStandardViewSet();
    ASSERT_TRUE(grown);
    EXPECT_NE(grown->paper, PaperSize::ansiA);
    EXPECT_EQ(grown->scale, 0.01);
    EXPECT_EQ(activeSheet(*tall).size, grown->paper);
    EXPECT_EQ(activeSheet(*tall).orientation, PaperOrientation::portrait);
    EXPECT_EQ(activeSheet(*tall).titleFields.at("scale"), "1:100");
}

TEST(StandardViewSet, StopsWithoutAStepWhereNothingCanBeLaidOut) {
    // Too large for A0 at 1:100, starting from ISO paper.
    auto huge = test::blockDocument(100000, {{0, 0, 100000, 100000}});
    huge->sheets.sheetSet.set(SheetSet::init(PaperSize::a4));
    const auto set = huge->sheets.sheetSet.get();
    const auto steps = huge->history.undoStack->size();
    EXPECT_FALSE(huge->addStandardViewSet());
    EXPECT_EQ(huge->sheets.sheetSet.get(), set);
    EXPECT_EQ(huge->history.undoStack->size(), steps);

    // No solid: not even a default set is made.
    auto empty = test::syncDocument();
    EXPECT_FALSE(empty->addStandardViewSet());
    EXPECT_FALSE(empty->sheets.sheetSet->has_value());
    EXPECT_TRUE(empty->history.undoStack->empty());
    EXPECT_FALSE(empty->hasSheetViews());

    // No active sheet.
    auto orphan = test::blockDocument(10, {{0, 0, 40, 30}});
    SheetSet lost = SheetSet::init(PaperSize::ansiB);
    lost.activeSheetId = 99;
    orphan->sheets.sheetSet.set(lost);
    const auto orphanSteps = orphan->history.undoStack->size();
    EXPECT_FALSE(orphan->addStandardViewSet());
    EXPECT_EQ(orphan->history.undoStack->size(), orphanSteps);
}

TEST(StandardViewSet, ExtentsComeThroughTheCacheAndAFailureIsRemembered) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    const auto before = doc->projectionCache->kernelCalls;
    const auto front = doc->viewExtent(Case::front);
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->width, 40, 0.1);
    EXPECT_NEAR(front->height, 10, 0.1);
    EXPECT_EQ(doc->projectionCache->kernelCalls, before + 1);
    EXPECT_EQ(doc->viewExtent(Case::front), front);
    EXPECT_EQ(doc->projectionCache->kernelCalls, before + 1);

    // A key the kernel failed on before gives nothing and no kernel call;
    // one failed direction fails the set.
    const auto vectors = ViewDirection(Case::right).vectors();
    const auto key = ProjectionKey::make(doc->shapeKey(), viewPlane(vectors.normal, vectors.up), 0.05);
    doc->projectionCache->failed.insert(*key);
    EXPECT_FALSE(doc->viewExtent(Case::right));
    EXPECT_FALSE(doc->standardViewExtents());
    EXPECT_FALSE(doc->addStandardViewSet());
    EXPECT_FALSE(doc->sheets.sheetSet->has_value());
}

TEST(StandardViewSet, HiddenLinesWhereAnotherViewShowsTheEdge) {
    // A step cut from the back of the top: the foot of its back edge is
    // hidden from the front and seen from the top; the side shows the step
    // as its outline.
    auto doc = test::blockDocument(20, {{0, 0, 40, 30}});
    test::rectangleSketch(*doc, {{0, 20, 40, 30}}, 20);
    ASSERT_TRUE(doc->addExtrude(-10, MKBooleanOp::cut)) << doc->messages.errorMessage->value_or("");
    doc->exitSketch();
    ASSERT_TRUE(doc->addStandardViewSet());
    const Sheet sheet = activeSheet(*doc);
    EXPECT_TRUE(viewLabelled(sheet, "Front")->showHidden);
    EXPECT_FALSE(viewLabelled(sheet, "Right")->showHidden);
    EXPECT_FALSE(viewLabelled(sheet, "Top")->showHidden);
    EXPECT_FALSE(viewLabelled(sheet, "Isometric")->showHidden);
}

TEST(SheetEdits, EachIsOneStepAndTheDateIsKept) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    const auto stepsBefore = doc->history.undoStack->size();
    doc->setSheetSize(std::nullopt, PaperSize::a3, PaperOrientation::portrait);
    doc->setSheetSize(std::nullopt, PaperSize::a2, std::nullopt);
    doc->stampSheetCreated(std::nullopt, 1000);
    doc->setSheetTitleField(std::nullopt, "Bracket", "title");
    doc->setSheetTitleField(42, "never", "title");  // no such sheet: no step
    EXPECT_EQ(doc->history.undoStack->size() - stepsBefore, 4u);
    Sheet sheet = activeSheet(*doc);
    EXPECT_EQ(sheet.size, PaperSize::a2);
    EXPECT_EQ(sheet.orientation, PaperOrientation::portrait);
    EXPECT_EQ(sheet.created, 1000);
    EXPECT_EQ(sheet.titleFields.at("title"), "Bracket");

    // The layout keeps a date the sheet has, and stamps now on one without.
    ASSERT_TRUE(doc->addStandardViewSet());
    EXPECT_EQ(activeSheet(*doc).created, 1000);
    auto fresh = test::blockDocument(10, {{0, 0, 40, 30}});
    ASSERT_TRUE(fresh->addStandardViewSet());
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
                       978307200;
    EXPECT_NEAR(*activeSheet(*fresh).created, now, 60);
}

TEST(SheetEdits, TheDocumentsOwnViewCheckYieldsToAnInstalledOne) {
    DocumentServices services;
    services.sheets.hasSheetViews = [](const Document&) { return true; };
    auto doc = Document::make(nullptr, services);
    EXPECT_TRUE(doc->hasSheetViews());
}

}  // namespace
}  // namespace morvo
