#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/DirectEditTestSupport.h"
#include "model/part/PartModel.h"

namespace morvo {
namespace {

using test::CountingDocument;
using test::featureOf;
using test::makeFeature;
using Kind = Feature::Kind;

std::vector<int> idsOf(const std::vector<Feature>& features) {
    std::vector<int> ids;
    for (const Feature& f : features) ids.push_back(f.id);
    return ids;
}

// Sketch 1, extrudes 3 and 7, fillet 5.
void fillHistory(Document& doc) {
    doc.part().features.set({makeFeature(1, Kind::sketch), makeFeature(3, Kind::extrude, 1, 10),
                             makeFeature(5, Kind::fillet, {}, 2), makeFeature(7, Kind::extrude, 1, 4)});
}

void select(Document& doc, std::vector<std::string> faces, std::vector<std::string> edges) {
    doc.selection.selectedFaceNames.set(std::move(faces));
    doc.selection.selectedEdgeNames.set(std::move(edges));
}

}  // namespace

TEST(SelectedFeatures, ReadTheFeaturesOutOfThePickedNamesNewestFirst) {
    struct Case {
        std::vector<std::string> faces, edges;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {{}, {"F3|s|L0S1^F5|f2"}, {5, 3}},
        {{}, {"F5|f2^F3|s|L0S1"}, {5, 3}},
        {{"F3|end", "F3|s|L0S2~1"}, {}, {3}},
        {{"F3|end"}, {"F7|start^F3|end"}, {7, 3}},
        {{"F9|end"}, {}, {}},               // deleted from the history
        {{"F1|face"}, {"F1|a^F1|b"}, {}},   // sketch-made names only
        {{"Fx|end", "G3|a", "|F3"}, {"^^"}, {}},
        {{"F12|s|L0S3"}, {}, {}},
    };
    auto doc = Document::make(nullptr);
    fillHistory(*doc);
    for (const Case& c : cases) {
        select(*doc, c.faces, c.edges);
        EXPECT_EQ(idsOf(doc->selectedFeatures()), c.ids) << ::testing::PrintToString(c.faces);
        // Context actions, Separate and the ribbon read the same list.
        EXPECT_EQ(doc->services().part.featuresOfSelection(*doc), c.ids);
    }
}

TEST(SelectedFeatures, DeletingTakesTheCamOperationFirstElseEveryFeatureNewestFirst) {
    CountingDocument counted;
    Document& doc = *counted.doc;
    fillHistory(doc);
    select(doc, {"F3|end"}, {"F5|f1^F3|end"});

    doc.setMode(Document::Mode::manufacture);
    doc.selection.selectedOperation.set(7);
    doc.deleteSelectedFeatures();
    EXPECT_EQ(idsOf(doc.part().features.get()), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(doc.selection.selectedOperation.get(), std::nullopt);
    EXPECT_EQ(doc.undoDepth(), 1u);
    EXPECT_EQ(doc.selection.selectedFaceNames->size(), 1u);  // untouched

    // An operation id that names no feature falls through to the picks.
    doc.selection.selectedOperation.set(42);
    doc.deleteSelectedFeatures();
    EXPECT_EQ(idsOf(doc.part().features.get()), (std::vector<int>{1}));
    EXPECT_EQ(doc.undoDepth(), 3u);
    EXPECT_TRUE(doc.selection.selectedFaceNames->empty());
    EXPECT_TRUE(doc.selection.selectedEdgeNames->empty());

    // One step each: the first undo brings back the older feature alone.
    doc.undo();
    EXPECT_EQ(idsOf(doc.part().features.get()), (std::vector<int>{1, 3}));

    const int rebuilds = counted.rebuilds;
    const std::size_t depth = doc.undoDepth();
    doc.deleteSelectedFeatures();  // nothing selected
    EXPECT_EQ(doc.undoDepth(), depth);
    EXPECT_EQ(counted.rebuilds, rebuilds);
}

TEST(SelectedFeatures, SwitchingJoinAndCutMovesTheSignOfAnExtrudesDepth) {
    struct Case {
        Kind kind;
        MKBooleanOp from;
        double value;
        MKBooleanOp to;
        double after;
    };
    const Case cases[] = {
        {Kind::extrude, MKBooleanOp::cut, -5, MKBooleanOp::join, 5},
        {Kind::extrude, MKBooleanOp::join, 5, MKBooleanOp::cut, -5},
        {Kind::extrude, MKBooleanOp::cut, -5, MKBooleanOp::cut, -5},
        {Kind::extrude, MKBooleanOp::cut, -5, MKBooleanOp::none, -5},
        {Kind::revolve, MKBooleanOp::join, 90, MKBooleanOp::cut, 90},
    };
    for (const Case& c : cases) {
        CountingDocument counted;
        Document& doc = *counted.doc;
        Feature f = makeFeature(4, c.kind, {}, c.value, c.from);
        f.followsDragDirection = true;
        doc.part().features.set({f});
        doc.setFeatureOperation(c.to, 4);
        const Feature& now = featureOf(doc, 4);
        EXPECT_EQ(now.op, c.to);
        EXPECT_EQ(now.value, c.after);
        EXPECT_FALSE(now.followsDragDirection);
        EXPECT_EQ(doc.undoDepth(), 1u);
        EXPECT_EQ(counted.rebuilds, 1);
    }

    CountingDocument counted;
    counted.doc->part().features.set({makeFeature(4, Kind::extrude, {}, 5, MKBooleanOp::join)});
    counted.doc->setFeatureOperation(MKBooleanOp::cut, 9);
    EXPECT_EQ(counted.doc->undoDepth(), 0u);
    EXPECT_EQ(counted.rebuilds, 0);
    EXPECT_EQ(featureOf(*counted.doc, 4).value, 5);
}

}  // namespace morvo
