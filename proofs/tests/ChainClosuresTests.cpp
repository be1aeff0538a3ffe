#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/sketch/SketchPlane.h"
#include "proofs/ChainSteps.h"
#include "proofs/closures/ChainClosures.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;
using namespace morvo::chainsteps;

namespace {

// A 100 × 60 × 20 plate drilled M6 through the points on its top.
std::shared_ptr<Document> drilledPlate(const std::vector<Point2D>& points) {
    auto document = syncDocument({});
    plainPlate(*document);
    if (!points.empty()) {
        pointSketch(*document, 20, points);
        placeHoles(*document, "M6");
    }
    return document;
}

}  // namespace

TEST(ChainClosures, WorldToPlaneUndoesThePlanesOwnPlacement) {
    SketchPlane face = datum(SketchPlane::Base::xy, 0);
    face.faceOrigin = MKVec3{10, 0, 5};
    face.faceNormal = MKVec3{0, -1, 0};
    face.faceUAxis = MKVec3{1, 0, 0};
    for (const SketchPlane& plane : {datum(SketchPlane::Base::xy, 20), datum(SketchPlane::Base::xz, 0),
                                     datum(SketchPlane::Base::yz, -3), face}) {
        const Point2D back = worldToPlane(plane, plane.worldPoint(12.5, -7));
        EXPECT_NEAR(back.x, 12.5, 1e-9);
        EXPECT_NEAR(back.y, -7, 1e-9);
    }
}

TEST(ChainClosures, NoShapeGivesNothing) {
    EXPECT_TRUE(boreRimCentres(nullptr, 6.6, 20).empty());
    EXPECT_FALSE(edgeNameAt(nullptr, 0, 0));
    auto empty = syncDocument({});
    EXPECT_EQ(filletChamferSignature(empty->part()), "");
}

TEST(ChainClosures, BoreRimsAreTheTopCirclesOfTheSizeSortedByXThenY) {
    test::ScratchTemporaryFolder temp;
    auto document = drilledPlate({{50, 40}, {20, 30}, {50, 10}});
    const auto rims = boreRimCentres(document->shape(), 6.6, 20);
    ASSERT_EQ(rims.size(), 3u);
    const std::vector<Point2D> sorted = {{20, 30}, {50, 10}, {50, 40}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(rims[i].x, sorted[i].x, 1e-6);
        EXPECT_NEAR(rims[i].y, sorted[i].y, 1e-6);
    }
    // Another diameter, or a height no rim sits at, finds none.
    EXPECT_TRUE(boreRimCentres(document->shape(), 4.5, 20).empty());
    EXPECT_TRUE(boreRimCentres(document->shape(), 6.6, 10).empty());
    // The bottom rims are at z = 0.
    EXPECT_EQ(boreRimCentres(document->shape(), 6.6, 0).size(), 3u);
}

TEST(ChainClosures, CornerEdgesByPositionAndTheDressUpLetters) {
    test::ScratchTemporaryFolder temp;
    auto document = drilledPlate({});
    const auto a = edgeNameAt(document->shape(), 0, 0);
    const auto b = edgeNameAt(document->shape(), 100, 60);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_FALSE(edgeNameAt(document->shape(), 50, 30));
    EXPECT_EQ(filletChamferSignature(document->part()), "..");
    document->addChamfer({*b}, 4);
    document->addFillet({*a}, 6);
    EXPECT_EQ(filletChamferSignature(document->part()), "..CF");
}
