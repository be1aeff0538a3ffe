#include <gtest/gtest.h>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

std::vector<const Feature*> moves(const Document& doc) {
    std::vector<const Feature*> found;
    for (const Feature& f : doc.part().features.get())
        if (f.kind == Feature::Kind::moveBody) found.push_back(&f);
    return found;
}

MKVec3 translationOf(const Feature& f) { return {f.moveX, f.moveY, f.moveZ}; }

}  // namespace

TEST(MoveBody, ArmingWithoutASolidSaysSo) {
    auto doc = test::syncDocument();
    doc->armMoveBody();
    EXPECT_EQ(doc->messages.errorMessage.get(), "There is no body here yet to move");
    EXPECT_FALSE(doc->tools.armedBodyMove->has_value());
    EXPECT_FALSE(doc->moveBodyStatus());
}

TEST(MoveBody, ASingleSolidIsPickedAtOnceAndTheStatusNamesTheGridStep) {
    auto doc = test::blockDocument(5);
    ASSERT_TRUE(doc->shape());
    doc->selection.selectedFaceNames.set({"F2|end"});
    doc->armMoveBody();
    ASSERT_TRUE(doc->tools.armedBodyMove->has_value());
    EXPECT_TRUE(doc->tools.armedBodyMove.get()->picked);
    EXPECT_TRUE(doc->selection.selectedFaceNames->empty());
    EXPECT_EQ(
        doc->moveBodyStatus(),
        "Move Body \u2014 drag it on the grid (step 5), or type X Y Z \u00B7 Alt lifts it \u00B7 Esc puts it down");
    doc->controller().gridSpacing.set(0);
    EXPECT_EQ(
        doc->moveBodyStatus(),
        "Move Body \u2014 drag it on the grid (step 1), or type X Y Z \u00B7 Alt lifts it \u00B7 Esc puts it down");
    doc->beginBodyDrag({0, 0, 0});
    EXPECT_EQ(doc->tools.bodyDrag.get()->step, 1);
    doc->dragBody(false, {2.4, -0.6, 9});
    EXPECT_EQ(doc->moveBodyStatus(), "Move Body \u00B7 \u0394 2, -1, 0 mm \u00B7 grid 1");
    doc->disarmMoveBody();
    EXPECT_FALSE(doc->moveBodyStatus());
}

TEST(MoveBody, TwoSolidsWaitForAPickAndHoverHighlightsOne) {
    auto doc = test::blockDocument(5, {{0, 0, 10, 10}, {20, 0, 30, 10}});
    ASSERT_TRUE(doc->shape());
    ASSERT_EQ(MKKernel::solidCountOf(doc->shape()), 2);
    doc->armMoveBody();
    EXPECT_FALSE(doc->tools.armedBodyMove.get()->picked);
    EXPECT_EQ(doc->moveBodyStatus(), "Move Body \u2014 click the body to move (2 bodies) \u00B7 Esc puts it down");
    EXPECT_FALSE(doc->moveBodyFields());

    std::int64_t face = doc->shape()->faceIdForName("F2|end");
    ASSERT_NE(face, 0);
    auto body = doc->shape()->faceIdsOfLumpHoldingFaceId(face);
    doc->highlightBodyUnderCursor(face);
    EXPECT_EQ(doc->renderer().bodyFaceIds, body);
    EXPECT_EQ(doc->tools.armedBodyMove.get()->faceIds, body);
    EXPECT_FALSE(doc->tools.armedBodyMove.get()->picked);
    doc->highlightBodyUnderCursor(std::nullopt);
    EXPECT_TRUE(doc->renderer().bodyFaceIds.empty());

    // Pressing with nothing picked does nothing.
    doc->beginBodyDrag({0, 0, 0});
    EXPECT_FALSE(doc->tools.bodyDrag->has_value());

    std::string name = *doc->shape()->nameForFaceId(face);
    EXPECT_TRUE(doc->pickBodyToMove(face));
    EXPECT_EQ(doc->tools.armedBodyMove.get()->faceName, name);
    EXPECT_EQ(doc->renderer().bodyFaceIds, body);
    EXPECT_FALSE(doc->pickBodyToMove(0));
    EXPECT_EQ(doc->tools.armedBodyMove.get()->faceName, name);

    // The move names the picked face, so only that body moves.
    doc->beginBodyDrag({0, 0, 0});
    doc->dragBody(false, {0, 10, 0});
    doc->endBodyDrag();
    ASSERT_EQ(moves(*doc).size(), 1u);
    EXPECT_EQ(moves(*doc)[0]->faceNames, (std::vector<std::string>{name}));
}

TEST(MoveBody, ADragSnapsToTheGridAndLiftsWithAlt) {
    struct Case {
        bool lifting;
        MKVec3 point;
        MKVec3 translation;
    };
    const Case cases[] = {
        {false, {12.4, 0, 3}, {10, 0, 0}},
        {false, {12.5, 0, 0}, {15, 0, 0}},
        {false, {-2.5, 7.4, 0}, {-5, 5, 0}},
        {true, {12.5, 7, 12.6}, {0, 0, 15}},
    };
    for (const Case& c : cases) {
        auto doc = test::blockDocument(5);
        doc->armMoveBody();
        doc->beginBodyDrag({0, 0, 0});
        doc->dragBody(c.lifting, c.point);
        ASSERT_EQ(moves(*doc).size(), 1u);
        EXPECT_EQ(translationOf(*moves(*doc)[0]), c.translation) << c.point.x;
        EXPECT_TRUE(moves(*doc)[0]->faceNames.empty());  // the whole part moves
    }
}

TEST(MoveBody, OneDragIsOneUndoStepAndOneFeature) {
    auto doc = test::blockDocument(5);
    std::size_t steps = doc->history.undoStack->size();
    auto features = doc->part().features->size();
    doc->armMoveBody();
    doc->beginBodyDrag({1, 1, 0});
    doc->dragBody(false, {1.5, 1, 0});  // within half a step: nothing yet
    EXPECT_EQ(doc->part().features->size(), features);
    EXPECT_EQ(doc->history.undoStack->size(), steps);
    for (double x : {4.0, 9.0, 14.0, 21.0}) doc->dragBody(false, {x, 1, 0});
    EXPECT_FALSE(doc->rebuildState.validateGeometry.get());
    doc->dragBody(true, {21, 1, 6});  // Alt: x and y go back, z follows
    EXPECT_EQ(translationOf(*moves(*doc)[0]), (MKVec3{0, 0, 5}));
    doc->dragBody(false, {21, 1, 6});
    EXPECT_EQ(translationOf(*moves(*doc)[0]), (MKVec3{20, 0, 0}));
    doc->endBodyDrag();

    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);
    EXPECT_EQ(moves(*doc).size(), 1u);
    EXPECT_EQ(doc->part().features->size(), features + 1);
    EXPECT_TRUE(doc->rebuildState.validateGeometry.get());
    EXPECT_FALSE(doc->tools.armedBodyMove->has_value());
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::boundingBoxOf(doc->shape(), min, max));
    EXPECT_NEAR(min[0], 20, 1e-6);

    doc->undo();
    EXPECT_TRUE(moves(*doc).empty());
}

TEST(MoveBody, APressWithoutMovementKeepsTheToolAndEscapeEndsADrag) {
    auto doc = test::blockDocument(5);
    doc->armMoveBody();
    doc->beginBodyDrag({0, 0, 0});
    doc->endBodyDrag();
    ASSERT_TRUE(doc->tools.armedBodyMove->has_value());
    EXPECT_TRUE(doc->tools.armedBodyMove.get()->picked);

    doc->beginBodyDrag({0, 0, 0});
    doc->dragBody(false, {5, 0, 0});
    doc->disarmMoveBody();
    EXPECT_FALSE(doc->tools.bodyDrag->has_value());
    EXPECT_FALSE(doc->tools.armedBodyMove->has_value());
    EXPECT_TRUE(doc->rebuildState.validateGeometry.get());
    EXPECT_EQ(moves(*doc).size(), 1u);
}

TEST(MoveBody, TypedFieldsMakeOrChangeTheMove) {
    auto doc = test::blockDocument(5);
    doc->armMoveBody();
    auto fields = doc->moveBodyFields();
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 3u);
    EXPECT_EQ((*fields)[0].label, "X");
    EXPECT_EQ((*fields)[2].unit, "mm");
    EXPECT_EQ((*fields)[1].text, "0");

    std::size_t steps = doc->history.undoStack->size();
    doc->applyMoveBodyFields({"", "   ", ""});
    EXPECT_TRUE(moves(*doc).empty());
    EXPECT_EQ(doc->history.undoStack->size(), steps);
    EXPECT_FALSE(doc->tools.armedBodyMove->has_value());

    doc->armMoveBody();
    doc->applyMoveBodyFields({"10", "wide"});
    ASSERT_EQ(moves(*doc).size(), 1u);
    EXPECT_EQ(translationOf(*moves(*doc)[0]), (MKVec3{10, 0, 0}));
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);

    // Re-opened in inches: the fields show the move, typed values change it.
    int id = moves(*doc)[0]->id;
    doc->lengthUnit.set("inches");
    doc->editMoveBody(id);
    ASSERT_TRUE(doc->tools.armedBodyMove->has_value());
    EXPECT_EQ(doc->tools.armedBodyMove.get()->editing, id);
    EXPECT_EQ(doc->renderer().bodyFaceIds.size(), static_cast<std::size_t>(doc->shape()->faceCount()));
    EXPECT_EQ(doc->moveBodyStatus(),
              "Move Body \u2014 drag the body to adjust its move (step 5), or type X Y Z "
              "\u00B7 Alt lifts \u00B7 Esc keeps it");
    fields = doc->moveBodyFields();
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[0].unit, "in");
    EXPECT_EQ((*fields)[0].text, "0.394");
    EXPECT_EQ((*fields)[0].value, 10);
    doc->applyMoveBodyFields({"", "", "1 1/2"});
    ASSERT_EQ(moves(*doc).size(), 1u);
    EXPECT_EQ(moves(*doc)[0]->moveX, 10);
    EXPECT_NEAR(moves(*doc)[0]->moveZ, 38.1, 1e-12);

    // A drag of the re-opened move starts from its translation.
    doc->editMoveBody(id);
    doc->beginBodyDrag({0, 0, 0});
    doc->dragBody(false, {5, 0, 0});
    EXPECT_EQ(moves(*doc)[0]->moveX, 15);
    EXPECT_NEAR(moves(*doc)[0]->moveZ, 38.1, 1e-12);
    doc->endBodyDrag();
    EXPECT_EQ(moves(*doc).size(), 1u);
}

}  // namespace morvo
