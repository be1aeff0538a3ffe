#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/parttools/Threads.h"
#include "model/part/PartModel.h"
#include "model/print/PrinterProfile.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

using namespace morvo;
using test::Corners;

namespace {

PrinterProfile bedOf(double x, double y, double z) {
    PrinterProfile profile;
    profile.bed = {x, y, z};
    profile.fitClearance = 0.2;
    return profile;
}

int countKind(const Document& doc, Feature::Kind kind) {
    const auto& features = doc.part().features.get();
    return int(std::count_if(features.begin(), features.end(), [kind](const Feature& f) { return f.kind == kind; }));
}

// A cylinder of the diameter standing on XY, or a block with such a hole through it.
std::shared_ptr<Document> roundDocument(double diameter, double length, bool hole) {
    auto doc = test::syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    if (hole) sketch->addRectangle({-15, -15}, {15, 15});
    sketch->addCircle(sketch->addPoint(0, 0), diameter / 2);
    if (hole) doc->controller().pickedRegionSeeds.set({Vec2{-12, -12}});
    EXPECT_TRUE(doc->addExtrude(length, MKBooleanOp::none)) << doc->messages.errorMessage->value_or("");
    doc->exitSketch();
    EXPECT_TRUE(doc->shape());
    return doc;
}

std::string roundFaceName(const Document& doc) {
    for (const std::string& name : doc.shape()->faceNamesById()) {
        double r, l;
        bool inside;
        if (!name.empty() && doc.shape()->cylinderOfFaceNamed(name, &r, &l, &inside)) return name;
    }
    return {};
}

}  // namespace

TEST(SplitForBed, BarsAreCutIntoPiecesThatFitTheBed) {
    const PrinterProfile bed = bedOf(256, 256, 256);
    struct Case {
        double length;
        int pieces;
    };
    for (const Case& c : {Case{400, 2}, Case{252, 2}}) {
        SCOPED_TRACE(c.length);
        auto doc = test::blockDocument(20, {Corners{0, 0, c.length, 20}});
        const double before = MKKernel::volumeOf(doc->shape());
        EXPECT_EQ(doc->splitForBed(bed), c.pieces);
        EXPECT_FALSE(doc->messages.errorMessage.get());
        ASSERT_TRUE(doc->shape());
        EXPECT_EQ(MKKernel::solidsOf(doc->shape()).size(), 2u);
        EXPECT_EQ(countKind(*doc, Feature::Kind::splitBody), 1);
        EXPECT_EQ(countKind(*doc, Feature::Kind::moveBody), 1);
        // Two pin holes of ⌀3.4 run 6 mm into each piece.
        const double pins = 2 * M_PI * 1.7 * 1.7 * 12;
        EXPECT_NEAR(before - MKKernel::volumeOf(doc->shape()), pins, 0.02 * pins);
        // The second piece lies 10 mm further along x.
        double lo[3], hi[3];
        ASSERT_TRUE(MKKernel::boundingBoxOf(doc->shape(), lo, hi));
        EXPECT_NEAR(hi[0], c.length + 10, 0.01);
    }
}

TEST(SplitForBed, PiecesAreLaidApartOnTheBed) {
    // A tower too tall for the bed: the upper slab goes beside the lower one.
    auto tower = test::blockDocument(300, {Corners{0, 0, 40, 40}});
    EXPECT_EQ(tower->splitForBed(bedOf(256, 256, 256)), 2);
    ASSERT_TRUE(tower->shape());
    double lo[3], hi[3];
    ASSERT_TRUE(MKKernel::boundingBoxOf(tower->shape(), lo, hi));
    EXPECT_NEAR(hi[0], 40 + 50, 0.01);
    EXPECT_NEAR(hi[2], 150, 0.01);
    EXPECT_NEAR(lo[2], 0, 0.01);

    // A plate in a grid of three by two: the cell (ix, iy) moves by (10 ix, 10 iy).
    auto plate = test::blockDocument(4, {Corners{0, 0, 600, 400}});
    EXPECT_EQ(plate->splitForBed(bedOf(256, 256, 256)), 6);
    ASSERT_TRUE(plate->shape());
    EXPECT_EQ(MKKernel::solidsOf(plate->shape()).size(), 6u);
    EXPECT_EQ(countKind(*plate, Feature::Kind::moveBody), 5);
    ASSERT_TRUE(MKKernel::boundingBoxOf(plate->shape(), lo, hi));
    EXPECT_NEAR(hi[0], 620, 0.01);
    EXPECT_NEAR(hi[1], 410, 0.01);
}

TEST(SplitForBed, RefusalsChangeNothing) {
    auto fits = test::blockDocument(20, {Corners{0, 0, 200, 20}});
    const auto history = fits->part().features.get().size();
    EXPECT_EQ(fits->splitForBed(bedOf(256, 256, 256)), 0);
    EXPECT_EQ(fits->messages.noteMessage.get(), "It already fits the bed");
    EXPECT_FALSE(fits->messages.errorMessage.get());
    EXPECT_EQ(fits->part().features.get().size(), history);

    auto bar = test::blockDocument(20, {Corners{0, 0, 400, 20}});
    const auto file = bar->makeDocumentFile();
    const auto undoDepth = bar->undoDepth();
    EXPECT_EQ(bar->splitForBed(bedOf(5, 256, 256)), 0);
    EXPECT_EQ(bar->messages.errorMessage.get(), "The bed is too small to split for");
    EXPECT_EQ(bar->makeDocumentFile(), file);
    EXPECT_EQ(bar->undoDepth(), undoDepth);

    auto empty = test::syncDocument();
    EXPECT_EQ(empty->splitForBed(bedOf(256, 256, 256)), 0);
    EXPECT_EQ(empty->messages.errorMessage.get(), "There is no solid to split");
}

TEST(Threads, ARodTakesItsIsoThread) {
    auto doc = roundDocument(8, 20, false);
    const std::string side = roundFaceName(*doc);
    ASSERT_FALSE(side.empty());
    doc->selection.selectedFaceNames.set({side});
    auto face = doc->selectedRoundFace();
    ASSERT_TRUE(face);
    EXPECT_NEAR(face->radius, 4, 1e-9);
    EXPECT_NEAR(face->length, 20, 1e-9);
    EXPECT_FALSE(face->inside);
    const double pitch = defaultThreadPitch(face->inside, face->radius);
    EXPECT_EQ(pitch, 1.25);

    const double before = MKKernel::volumeOf(doc->shape());
    auto id = doc->addThread(side, pitch, 0);
    ASSERT_TRUE(id);
    const Feature& thread = doc->part().features.get().back();
    EXPECT_EQ(thread.id, *id);
    EXPECT_EQ(thread.kind, Feature::Kind::thread);
    EXPECT_EQ(thread.faceNames, std::vector<std::string>{side});
    EXPECT_EQ(thread.value, 1.25);
    EXPECT_EQ(thread.threadNominal, 8);
    EXPECT_FALSE(thread.threadInside);
    EXPECT_TRUE(doc->messages.unbuiltFeatures.get().empty());
    EXPECT_LT(MKKernel::volumeOf(doc->shape()), before - 50);

    // Two faces selected: no reading.
    doc->selection.selectedFaceNames.set({side, side});
    EXPECT_FALSE(doc->selectedRoundFace());
}

TEST(Threads, AHoleIsNamedByTheSizeItCutsOutTo) {
    auto doc = roundDocument(6.8, 20, true);
    const std::string bore = roundFaceName(*doc);
    doc->selection.selectedFaceNames.set({bore});
    auto face = doc->selectedRoundFace();
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->inside);
    EXPECT_FALSE(isoCoarseSize(true, face->radius));
    EXPECT_EQ(defaultThreadPitch(true, face->radius), 1.0);
    EXPECT_EQ(ThreadSheet::summary(*face, 1.0), "M7.88 × 1 · not an ISO size — check the pitch · 20.0 long");
    auto id = doc->addThread(bore, 1.0, 0.1);
    ASSERT_TRUE(id);
    EXPECT_NEAR(doc->part().features.get().back().threadNominal, 6.8 + 2 * kThreadDepthPerPitch, 1e-12);
    EXPECT_TRUE(doc->part().features.get().back().threadInside);
}

TEST(Threads, RefusalsLeaveTheHistoryAlone) {
    // Short, so that the finest pitch accepted cuts quickly.
    auto doc = roundDocument(8, 2, false);
    const std::string side = roundFaceName(*doc);
    const auto file = doc->makeDocumentFile();
    const auto undoDepth = doc->undoDepth();
    struct Case {
        std::string face;
        double pitch;
        const char* sentence;
    };
    const Case cases[] = {
        {side, 0.19, "A thread needs a pitch"},
        {side, NAN, "A thread needs a pitch"},
        {"F2|end", 1.25, "A thread goes on a round face — a rod or a hole"},
        {"gone", 1.25, "A thread goes on a round face — a rod or a hole"},
    };
    for (const Case& c : cases) {
        doc->messages.errorMessage.set(std::nullopt);
        EXPECT_FALSE(doc->addThread(c.face, c.pitch, 0));
        EXPECT_EQ(doc->messages.errorMessage.get(), c.sentence);
        EXPECT_EQ(doc->makeDocumentFile(), file);
        EXPECT_EQ(doc->undoDepth(), undoDepth);
    }
    EXPECT_TRUE(doc->addThread(side, 0.2, 0));

    auto empty = test::syncDocument();
    EXPECT_FALSE(empty->addThread("F2|side", 1.25, 0));
    EXPECT_EQ(empty->messages.errorMessage.get(), "There is no solid to thread");
}
