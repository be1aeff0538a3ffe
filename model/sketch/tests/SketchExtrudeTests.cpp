#include "kernel/MKKernel.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/tests/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;
using test::drawRectangle;

namespace {

MKShapeRef extrude(const Sketch& sketch, const char* tag) {
    const auto profile = sketch.profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    if (!loops) return nullptr;
    MKLoops buffers;
    for (const auto& loop : *loops) buffers.push_back(packRecords(loop));
    KernelError error;
    MKShapeRef shape = MKKernel::extrudeLoops(buffers, sketch.plane->kernelPlane(), 10, false, tag, &error);
    EXPECT_TRUE(shape) << error.sentence;
    return shape;
}

}  // namespace

TEST(SketchExtrude, LoopOrderNamesTheSideFaces) {
    Sketch sketch(1, SketchPlane::datum(SketchPlane::Base::xz, 5));
    drawRectangle(sketch, 0, 0, 40, 20);
    sketch.addCircle(sketch.addPoint(20, 10), 5);
    ASSERT_TRUE(sketch.solve());
    const MKShapeRef first = extrude(sketch, "t");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->faceCount(), 8);  // four sides, two half walls, top and bottom
    // The circle is loop 0: its two halves make the hole walls.
    for (const char* wall : {"t|s|L0S0", "t|s|L0S1"}) {
        double radius = 0, length = 0;
        EXPECT_TRUE(first->cylinderOfFaceNamed(wall, &radius, &length, nullptr)) << wall;
        EXPECT_NEAR(radius, 5, 1e-6) << wall;
    }
    const MKShapeRef again = extrude(sketch, "t");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->faceNamesById(), first->faceNamesById());
}

TEST(SketchExtrude, FilletedAndChamferedCornersGiveSevenFaces) {
    for (bool fillet : {true, false}) {
        Sketch sketch(1, SketchPlane{});
        sketch.addRectangle({0, 0}, {40, 20});
        if (fillet)
            sketch.filletCorner(5, 6, 5);
        else
            sketch.chamferCorner(5, 6, 5);
        const MKShapeRef shape = extrude(sketch, "c");
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->faceCount(), 7) << (fillet ? "fillet" : "chamfer");
        EXPECT_NEAR(MKKernel::volumeOf(shape), (800 - (fillet ? 25 - 25 * M_PI / 4 : 12.5)) * 10, 1e-3);
    }
}
