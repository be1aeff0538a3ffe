#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/guarded/tests/GuardedTestUtil.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <limits>

namespace morvo {
namespace {

using namespace guardedtest;

void expectBox(const MKShapeRef& shape, std::array<double, 3> min, std::array<double, 3> max) {
    const Box box = boxOf(shape);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.min[i], min[i], 1e-6) << "axis " << i;
        EXPECT_NEAR(box.max[i], max[i], 1e-6) << "axis " << i;
    }
}

// Two named boxes side by side in one compound: A|?N and B|?N.
MKShapeRef twoLumps() {
    const TopoDS_Shape a = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape();
    const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 10, 10, 10).Shape();
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    builder.Add(both, a);
    builder.Add(both, b);
    std::shared_ptr<MKShape> shape = wrapShape(both);
    int i = 0;
    for (TopExp_Explorer it(a, TopAbs_FACE); it.More(); it.Next())
        bindName(shape->impl().faceNames, it.Current(), "A|?" + std::to_string(i++));
    i = 0;
    for (TopExp_Explorer it(b, TopAbs_FACE); it.More(); it.Next())
        bindName(shape->impl().faceNames, it.Current(), "B|?" + std::to_string(i++));
    return shape;
}

TEST(TransformShape, TurnsAboutTheBoxCentreThenShiftsAndKeepsNames) {
    const MKShapeRef body = MKKernel::boxFromX(0, 0, 0, 20, 10, 5);
    const MKShapeRef shifted = MKKernel::transformShape(body, 10, 0, 0, 2, 1e-13);
    ASSERT_TRUE(shifted);
    expectBox(shifted, {10, 0, 0}, {30, 10, 5});
    EXPECT_EQ(shifted->faceNamesById(), body->faceNamesById());

    for (std::int64_t axis : {2, 7}) {
        const MKShapeRef turned = MKKernel::transformShape(body, 0, 0, 0, axis, 90);
        ASSERT_TRUE(turned);
        expectBox(turned, {5, -5, 0}, {15, 15, 5});
    }
    const MKShapeRef both = MKKernel::transformShape(body, 0, 0, 1, 0, 180);
    ASSERT_TRUE(both);
    expectBox(both, {0, 0, 1}, {20, 10, 6});
}

TEST(TransformShape, MovesOnlyTheLumpHoldingTheName) {
    const MKShapeRef shape = twoLumps();
    const MKShapeRef moved = MKKernel::transformShape(shape, "B|?1", 0, 0, 50, 2, 0);
    ASSERT_TRUE(moved);
    expectBox(moved, {0, 0, 0}, {30, 10, 60});
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(hasName(moved, "A|?" + std::to_string(i)));
        EXPECT_TRUE(hasName(moved, "B|?" + std::to_string(i)));
    }
    const MKShapeRef whole = MKKernel::transformShape(shape, "no such face", 0, 0, 50, 2, 0);
    ASSERT_TRUE(whole);
    expectBox(whole, {0, 0, 50}, {30, 10, 60});
    const MKShapeRef unnamed = MKKernel::transformShape(shape, "", 0, 0, 50, 2, 0);
    expectBox(unnamed, {0, 0, 50}, {30, 10, 60});
}

TEST(PlaceShape, NormalisesTheRotationAndRefusesNonNumbers) {
    const MKShapeRef body = MKKernel::boxFromX(0, 0, 0, 20, 10, 5);
    const MKShapeRef placed = MKKernel::placeShape(body, 2, 0, 0, 0, 1, 2, 3);
    ASSERT_TRUE(placed);
    expectBox(placed, {1, 2, 3}, {21, 12, 8});
    for (const std::string& name : placed->faceNamesById()) EXPECT_EQ(name, "");

    // A quarter turn about z: (x, y) -> (-y, x).
    const double h = std::sqrt(0.5);
    const MKShapeRef turned = MKKernel::placeShape(body, h, 0, 0, h, 0, 0, 0);
    ASSERT_TRUE(turned);
    expectBox(turned, {-10, 0, 0}, {0, 20, 5});

    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::array<std::array<double, 7>, 4> refused{
        {{0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, inf, 0, 0}, {nan, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, nan}}};
    for (const auto& v : refused) {
        KernelError error;
        EXPECT_FALSE(MKKernel::placeShape(body, v[0], v[1], v[2], v[3], v[4], v[5], v[6], &error));
        EXPECT_EQ(error.code, 33);
        EXPECT_EQ(error.sentence, "Not a placement: the rotation or the offset is not a number");
    }
}

TEST(OffsetShape, GrowsACubeWithRoundedEdgesNamedOffset) {
    const MKShapeRef cube = MKKernel::boxFromX(0, 0, 0, 10, 10, 10);
    KernelError error;
    const MKShapeRef grown = MKKernel::offsetShape(cube, 1, &error);
    ASSERT_TRUE(grown) << error.sentence;
    expectBox(grown, {-1, -1, -1}, {11, 11, 11});
    const auto names = grown->faceNamesById();
    ASSERT_EQ(names.size(), 26u);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "offset|?" + std::to_string(i));
    EXPECT_NEAR(MKKernel::volumeOf(grown), 1698.437, 1e-3);

    EXPECT_FALSE(MKKernel::offsetShape(nullptr, 1, &error));
    EXPECT_EQ(error.code, 30);
}

}  // namespace
}  // namespace morvo
