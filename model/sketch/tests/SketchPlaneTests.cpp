#include "model/sketch/SketchPlane.h"

#include <gtest/gtest.h>

using namespace morvo;
using Base = SketchPlane::Base;

namespace {

void expectVec(const MKVec3& got, MKVec3 want) {
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.z, want.z);
}

SketchPlane facePlane(MKVec3 origin, MKVec3 normal, std::optional<MKVec3> uAxis) {
    SketchPlane plane;
    plane.faceOrigin = origin;
    plane.faceNormal = normal;
    plane.faceUAxis = uAxis;
    return plane;
}

}  // namespace

TEST(SketchPlane, DatumFramesPlaceSketchPoints) {
    const SketchPlane front = SketchPlane::datum(Base::xz, 10);
    expectVec(front.origin(), {0, -10, 0});
    expectVec(front.worldPoint(2, 3), {2, -10, 3});
    const SketchPlane right = SketchPlane::datum(Base::yz, 0);
    expectVec(right.worldPoint(2, 3), {0, 2, 3});
    expectVec(SketchPlane::datum(Base::xy, 4).vAxis(), {0, 1, 0});

    const MKPlane kernel = front.kernelPlane();
    EXPECT_EQ(kernel, (MKPlane{0, -10, 0, 0, -1, 0, 1, 0, 0}));
}

TEST(SketchPlane, MissingFaceFieldsFallBackOneByOne) {
    const SketchPlane plane = facePlane({1, 2, 3}, {0, 0, -1}, std::nullopt);
    expectVec(plane.origin(), {1, 2, 3});
    expectVec(plane.uAxis(), {1, 0, 0});
    expectVec(plane.vAxis(), {0, -1, 0});
    expectVec(plane.worldPoint(1, 1), {2, 1, 3});
    const MKPlane kernel = plane.kernelPlane();
    EXPECT_EQ(kernel.normalZ, -1);
    EXPECT_EQ(kernel.uX, 1);
}

TEST(SketchPlane, Labels) {
    struct Case {
        Base base;
        double offset;
        const char* text;
    };
    const Case cases[] = {
        {Base::xy, 0, "Top (XY)"},        {Base::xy, -0.0, "Top (XY)"},
        {Base::xy, 5, "Top (XY) +5"},     {Base::xz, -12.5, "Front (XZ) -12.5"},
        {Base::xz, 10, "Front (XZ) +10"}, {Base::yz, 1234, "Right (YZ) +1.23e+03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SketchPlane::datum(c.base, c.offset).label(), c.text);
        EXPECT_EQ(PlaneRef::datum(c.base, c.offset).label(), c.text);
    }
    EXPECT_EQ(facePlane({}, {0, 0, 1}, MKVec3{1, 0, 0}).label(), "On face");
    EXPECT_EQ(PlaneRef::face("body|end").label(), "On face");
}

TEST(SketchPlane, ViewAngles) {
    EXPECT_EQ(SketchPlane{}.viewAngles(), std::make_pair(-1.5707963f, 1.5507963f));
    EXPECT_EQ((SketchPlane::datum(Base::xz, 3).viewAngles()), std::make_pair(-1.5707963f, 0.0f));
    EXPECT_EQ((SketchPlane::datum(Base::yz, 3).viewAngles()), std::make_pair(0.0f, 0.0f));

    auto angles = facePlane({}, {0, 0, 1}, MKVec3{1, 0, 0}).viewAngles();
    EXPECT_FLOAT_EQ(angles.first, -1.5707963f);
    EXPECT_FLOAT_EQ(angles.second, 1.5507963f);  // stops short of straight down
    angles = facePlane({}, {0, -1, 0}, MKVec3{1, 0, 0}).viewAngles();
    EXPECT_FLOAT_EQ(angles.first, -1.5707963f);
    EXPECT_FLOAT_EQ(angles.second, 0);
}

TEST(SketchPlane, BasesAndReferences) {
    EXPECT_EQ(SketchPlane::baseNamed("xz"), Base::xz);
    EXPECT_EQ(SketchPlane::baseNamed("XY"), std::nullopt);
    EXPECT_EQ(SketchPlane::baseNamed(""), std::nullopt);
    for (Base base : SketchPlane::allBases()) EXPECT_EQ(SketchPlane::baseNamed(SketchPlane::rawValue(base)), base);

    EXPECT_EQ(PlaneRef::datum(Base::xy, 2), PlaneRef::datum(Base::xy, 2));
    EXPECT_NE(PlaneRef::datum(Base::xy, 2), PlaneRef::datum(Base::xz, 2));
    EXPECT_NE(PlaneRef::datum(Base::xy, 0), PlaneRef::face(""));
    EXPECT_EQ(PlaneRef::face("a|s|L0S0"), PlaneRef::face("a|s|L0S0"));

    EXPECT_NE(SketchPlane{}, facePlane({0, 0, 0}, {0, 0, 1}, MKVec3{1, 0, 0}));
}
