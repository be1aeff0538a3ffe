#include <gtest/gtest.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>

#include <cmath>
#include <numbers>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/exchange/tests/TestShapes.h"

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

double capVolume(double base, double height) {
    const double sphere = (base * base + height * height) / (2 * height);
    return kPi * height * height * (3 * sphere - height) / 3;
}

struct Corner {
    double x, y, angle;
};

std::vector<Corner> corners(const MKShapeRef& shape, double maxAngle) {
    return unpackRecords<Corner>(MKKernel::bedCornersOf(shape, maxAngle));
}

std::vector<TopoDS_Shape> solidsOf(const MKShapeRef& shape) {
    std::vector<TopoDS_Shape> solids;
    for (TopExp_Explorer e(shape->impl().shape, TopAbs_SOLID); e.More(); e.Next()) solids.push_back(e.Current());
    return solids;
}

TEST(Dome, FittedCapOnATopFace) {
    const MKShapeRef box = testshapes::box(0, 0, 40, 20, 10);
    KernelError error;
    const MKShapeRef dome = MKKernel::domeOn(box, "t|end", 5, 0, "d", &error);
    ASSERT_TRUE(dome) << error.sentence;
    // Base radius 10 (half the shorter side), sphere radius 12.5.
    EXPECT_NEAR(MKKernel::volumeOf(dome) - 8000, capVolume(10, 5), 1e-3);
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(dome, min, max));
    EXPECT_NEAR(max[2], 15, 1e-4);
    EXPECT_GT(dome->faceIdForName("t|end"), 0);
    EXPECT_GT(dome->faceIdForName("d|?0"), 0);

    const MKShapeRef dish = MKKernel::domeOn(box, "t|end", -5, 0, "d", &error);
    ASSERT_TRUE(dish) << error.sentence;
    EXPECT_NEAR(8000 - MKKernel::volumeOf(dish), capVolume(10, 5), 1e-3);
}

TEST(Dome, HemisphereAndTallCap) {
    const MKShapeRef box = testshapes::box(0, 0, 40, 40, 10);
    const MKShapeRef half = MKKernel::domeOn(box, "t|end", 6, 6, "d");
    ASSERT_TRUE(half);
    EXPECT_NEAR(MKKernel::volumeOf(half) - 16000, 2 * kPi * 216 / 3, 1e-3);
    const MKShapeRef tall = MKKernel::domeOn(box, "t|end", 9, 6, "d");
    ASSERT_TRUE(tall);
    EXPECT_NEAR(MKKernel::volumeOf(tall) - 16000, capVolume(6, 9), 1e-3);
}

TEST(Dome, Refusals) {
    const MKShapeRef box = testshapes::box(0, 0, 40, 20, 10);
    const MKShapeRef cylinder = testshapes::cylinder(0, 0, 5, 10);
    struct Case {
        MKShapeRef body;
        const char* face;
        double height, radius;
        const char* sentence;
    };
    const Case cases[] = {
        {box, "t|end", 5e-7, 0, "A dome has to rise or sink by something"},
        {box, "t|gone", 5, 0, "The face to dome, t|gone, is no longer on the model"},
        {nullptr, "t|end", 5, 0, "The face to dome, t|end, is no longer on the model"},
        {cylinder, "c|s|L0S0", 5, 0, "A dome needs a flat face to stand on"},
        {box, "t|end", 5, 1e-7, "The dome's base circle is too small to build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        KernelError error;
        EXPECT_FALSE(MKKernel::domeOn(c.body, c.face, c.height, c.radius, "d", &error));
        EXPECT_EQ(error.code, 96);
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

TEST(Lattice, BallsFromWholeRecordsOnly) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 20, 10);
    MKBytes one = packRecords(std::vector<double>{10, 10, 5});
    one.resize(47);  // the trailing bytes make no second record
    KernelError error;
    const MKShapeRef cut = MKKernel::cutBallsIn(box, one, 2, "l", &error);
    ASSERT_TRUE(cut) << error.sentence;
    EXPECT_NEAR(4000 - MKKernel::volumeOf(cut), 4 * kPi * 8 / 3, 1e-3);
    EXPECT_GT(cut->faceIdForName("l|?0"), 0);
    EXPECT_GT(cut->faceIdForName("t|end"), 0);

    one.resize(23);
    EXPECT_FALSE(MKKernel::cutBallsIn(box, one, 2, "l", &error));
    EXPECT_EQ(error.code, 75);
    EXPECT_EQ(error.sentence, "No lattice positions");
    EXPECT_FALSE(MKKernel::cutBallsIn(box, packRecords(std::vector<double>{10, 10, 5}), 0, "l", &error));
    EXPECT_EQ(error.sentence, "No lattice positions");
}

TEST(Lattice, RodsPassOverUnusableRecords) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 20, 10);
    // A rod down from the top face, 4 mm deep, and two records to pass over.
    const MKBytes rods = packRecords(std::vector<double>{10, 10, 10, 0, 0, -2, 4,  //
                                                         5,  5,  10, 0, 0, 0,  4,  //
                                                         5,  5,  10, 0, 0, -1, 0});
    KernelError error;
    const MKShapeRef cut = MKKernel::cutRodsIn(box, rods, 1, "r", &error);
    ASSERT_TRUE(cut) << error.sentence;
    EXPECT_NEAR(4000 - MKKernel::volumeOf(cut), kPi * 4, 1e-3);

    const MKBytes useless = packRecords(std::vector<double>{5, 5, 10, 0, 0, 0, 4});
    EXPECT_FALSE(MKKernel::cutRodsIn(box, useless, 1, "r", &error));
    EXPECT_EQ(error.code, 75);
    EXPECT_EQ(error.sentence, "No lattice positions");
}

TEST(Lattice, HexagonFlatsFaceTheFlatDirection) {
    const MKShapeRef box = testshapes::box(0, 0, 20, 20, 10);
    const MKBytes cell = packRecords(std::vector<double>{10, 10, 0, 0, 0, 1, 10});
    KernelError error;
    const MKShapeRef cut = MKKernel::cutHexagonsIn(box, cell, 6, 0, 1, 0, "h", &error);
    ASSERT_TRUE(cut) << error.sentence;
    EXPECT_NEAR(4000 - MKKernel::volumeOf(cut), std::sqrt(3.0) / 2 * 36 * 10, 1e-3);

    // The hole's outline on the top face: flats 3 mm from the axis along y,
    // corners 3.464 mm from it along x.
    MKPlane top = testshapes::xyPlane(10);
    double maxX = 0, maxY = 0;
    for (const MKBytes& loop : MKKernel::sectionLoopsOf(cut, top)) {
        const std::vector<MKPoint2> points = unpackRecords<MKPoint2>(loop);
        if (points.size() != 6) continue;
        for (const MKPoint2& p : points) {
            maxX = std::max(maxX, std::abs(p.u - 10));
            maxY = std::max(maxY, std::abs(p.v - 10));
        }
    }
    EXPECT_NEAR(maxX, 6 / std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(maxY, 3, 1e-6);

    // A flat direction along the axis leaves nothing to cut.
    EXPECT_FALSE(MKKernel::cutHexagonsIn(box, cell, 6, 0, 0, 2, "h", &error));
    EXPECT_EQ(error.sentence, "No lattice positions");
}

TEST(Hinge, TwoHalvesThatDoNotTouch) {
    KernelError error;
    const MKShapeRef hinge = MKKernel::hingeOfLength(60, 12, 2, 6, 5, 3, 0.4, "hg", &error);
    ASSERT_TRUE(hinge) << error.sentence;
    const std::vector<TopoDS_Shape> solids = solidsOf(hinge);
    ASSERT_EQ(solids.size(), 2u);
    BRepAlgoAPI_Common common(solids[0], solids[1]);
    ASSERT_TRUE(common.IsDone());
    GProp_GProps props;
    BRepGProp::VolumeProperties(common.Shape(), props);
    EXPECT_NEAR(props.Mass(), 0, 1e-9);

    // Knuckles of (60 − 4 × 0.4) / 5 = 11.68: the first runs from x 0 to 11.68
    // on half A, the second from 12.08 on half B.
    const std::vector<std::string> names = hinge->faceNamesById();
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "hg|?" + std::to_string(i));
    double min[3], max[3];
    ASSERT_TRUE(MKKernel::tightBoundingBoxOf(hinge, min, max));
    EXPECT_NEAR(max[0] - min[0], 60, 1e-6);
    BRepAlgoAPI_Common firstGap(solids[1], BRepPrimAPI_MakeBox(gp_Pnt(11.69, -1, 0), gp_Pnt(12.07, 1, 6)).Shape());
    GProp_GProps gap;
    BRepGProp::VolumeProperties(firstGap.Shape(), gap);
    EXPECT_NEAR(gap.Mass(), 0, 1e-9);
}

TEST(Hinge, RefusesNumbersThatMakeNoHinge) {
    struct Case {
        double leaf, knuckle;
        std::int64_t knuckles;
        double pin, clearance;
        bool builds;
    };
    const Case cases[] = {
        {12, 6, 4, 3, 0.4, false},                               // even knuckle count
        {12, 6, 1, 3, 0.4, false},                               // too few
        {12, 6, 5, 3, 1.6, false},                               // pin / 2 + clearance not below R
        {12, 6, 5, 3, 1.4, true},   {3.4, 6, 5, 3, 0.4, false},  // leaf only R + clearance
        {3.41, 6, 5, 3, 0.4, true}, {12, 6, 5, 0, 0.4, false},  {12, 0, 5, 3, 0.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leaf << " " << c.knuckles << " " << c.clearance);
        KernelError error;
        const MKShapeRef hinge =
            MKKernel::hingeOfLength(60, c.leaf, 2, c.knuckle, c.knuckles, c.pin, c.clearance, "h", &error);
        EXPECT_EQ(static_cast<bool>(hinge), c.builds) << error.sentence;
        if (!c.builds) {
            EXPECT_EQ(error.code, 95);
            EXPECT_EQ(error.sentence, "Those numbers do not make a hinge");
        }
    }
}

TEST(BedCorners, BoxCornersAtNinetyDegrees) {
    const MKShapeRef box = testshapes::box(0, 0, 30, 20, 5);
    const std::vector<Corner> found = corners(box, 100);
    ASSERT_EQ(found.size(), 4u);
    for (const Corner& c : found) {
        EXPECT_NEAR(c.angle, 90, 1e-9);
        EXPECT_TRUE(std::abs(c.x) < 1e-9 || std::abs(c.x - 30) < 1e-9);
        EXPECT_TRUE(std::abs(c.y) < 1e-9 || std::abs(c.y - 20) < 1e-9);
    }
    EXPECT_TRUE(corners(box, 89).empty());
}

TEST(BedCorners, OnlyOutsideCornersOfTheFootprint) {
    const MKShapeRef l =
        MKKernel::extrudeLoops({testshapes::polygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}})},
                               testshapes::xyPlane(), 3, false, "l");
    const std::vector<Corner> found = corners(l, 100);
    EXPECT_EQ(found.size(), 5u);
    for (const Corner& c : found) EXPECT_FALSE(std::abs(c.x - 10) < 1e-9 && std::abs(c.y - 10) < 1e-9);

    const double tan30 = std::tan(kPi / 6);
    const MKShapeRef wedge = MKKernel::extrudeLoops({testshapes::polygon({{0, 0}, {20, 0}, {20, 20 * tan30}})},
                                                    testshapes::xyPlane(), 3, false, "w");
    const std::vector<Corner> sharp = corners(wedge, 45);
    ASSERT_EQ(sharp.size(), 1u);
    EXPECT_NEAR(sharp[0].x, 0, 1e-9);
    EXPECT_NEAR(sharp[0].angle, 30, 1e-6);

    EXPECT_TRUE(corners(testshapes::cylinder(0, 0, 5, 5), 179).empty());
    EXPECT_TRUE(corners(nullptr, 179).empty());
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

struct Station {
    double at, area, momentU, momentV, fibreV, fibreU, perimeter;
};

std::vector<Station> stationsOf(const MKShapeRef& part, std::int64_t axis, std::int64_t count, double skin = 0,
                                double infill = 0) {
    KernelError error;
    const std::optional<MKBytes> bytes = MKKernel::sectionPropertiesOf(part, axis, count, skin, infill, &error);
    EXPECT_TRUE(bytes) << error.sentence;
    return bytes ? unpackRecords<Station>(*bytes) : std::vector<Station>{};
}

TEST(SectionProperties, BoxAlongZ) {
    const MKShapeRef beam = testshapes::box(0, 0, 10, 20, 100);
    const std::vector<Station> stations = stationsOf(beam, 2, 4);
    ASSERT_EQ(stations.size(), 4u);
    const double at[] = {12.5, 37.5, 62.5, 87.5};
    for (int i = 0; i < 4; ++i) {
        const Station& s = stations[i];
        EXPECT_NEAR(s.at, at[i], 1e-9);
        EXPECT_NEAR(s.area, 200, 1e-6);
        EXPECT_NEAR(s.momentU, 10 * 20 * 20 * 20 / 12.0, 1e-6);
        EXPECT_NEAR(s.momentV, 20 * 10 * 10 * 10 / 12.0, 1e-6);
        EXPECT_NEAR(s.fibreV, 10, 1e-6);
        EXPECT_NEAR(s.fibreU, 5, 1e-6);
        EXPECT_NEAR(s.perimeter, 60, 1e-6);
    }
    // Along X the cross axes are Y and Z.
    const std::vector<Station> across = stationsOf(beam, 0, 2);
    ASSERT_EQ(across.size(), 2u);
    EXPECT_NEAR(across[0].at, 2.5, 1e-9);
    EXPECT_NEAR(across[0].area, 2000, 1e-6);
    EXPECT_NEAR(across[0].fibreU, 10, 1e-6);
    EXPECT_NEAR(across[0].fibreV, 50, 1e-6);
}

TEST(SectionProperties, SkinAroundAPartlyFilledCore) {
    const MKShapeRef beam = testshapes::box(0, 0, 10, 20, 100);
    const Station solid = stationsOf(beam, 2, 2)[0];
    const Station full = stationsOf(beam, 2, 2, 1, 1)[0];
    EXPECT_NEAR(full.area, solid.area, 1e-9);
    const Station hollow = stationsOf(beam, 2, 2, 1, 0)[0];
    EXPECT_NEAR(hollow.area, 200 - 8 * 18, 1e-6);
    EXPECT_NEAR(hollow.momentU, solid.momentU - 8 * 18.0 * 18 * 18 / 12, 1e-6);
    const Station half = stationsOf(beam, 2, 2, 1, 0.5)[0];
    EXPECT_NEAR(half.area, 200 - 72, 1e-6);

    // A tube's core is the ring inside its two skins, not the whole inner disc.
    const MKShapeRef tube = MKKernel::extrudeLoops({testshapes::circle(0, 0, 10), testshapes::circle(0, 0, 5)},
                                                   testshapes::xyPlane(), 50, false, "tube");
    const Station ring = stationsOf(tube, 2, 2, 1, 0)[0];
    EXPECT_NEAR(ring.area, kPi * (100 - 25) - kPi * (81 - 36), 1e-3);
}

TEST(SectionProperties, Refusals) {
    const MKShapeRef beam = testshapes::box(0, 0, 10, 20, 100);
    struct Case {
        MKShapeRef part;
        std::int64_t axis, stations;
        const char* sentence;
    };
    const Case cases[] = {
        {beam, 3, 4, "The axis is X, Y or Z"},
        {beam, -1, 4, "The axis is X, Y or Z"},
        {beam, 2, 1, "Between 2 and 2000 stations"},
        {beam, 2, 2001, "Between 2 and 2000 stations"},
        {nullptr, 2, 4, "That solid has no extent to section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        KernelError error;
        EXPECT_FALSE(MKKernel::sectionPropertiesOf(c.part, c.axis, c.stations, 0, 0, &error));
        EXPECT_EQ(error.code, 98);
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

struct PrintLayer {
    double z, area, perimeter, unsupported, thin, thinX, thinY;
};

std::vector<PrintLayer> layersOf(const MKShapeRef& part, double layer, double overhang, double thinWall) {
    KernelError error;
    const std::optional<MKBytes> bytes = MKKernel::printProfileOf(part, layer, overhang, thinWall, &error);
    EXPECT_TRUE(bytes) << error.sentence;
    return bytes ? unpackRecords<PrintLayer>(*bytes) : std::vector<PrintLayer>{};
}

TEST(PrintProfile, CubeLayersAreAllSupported) {
    const MKShapeRef cube = testshapes::box(0, 0, 20, 20, 20);
    const std::vector<PrintLayer> layers = layersOf(cube, 0.2, 45, 0);
    ASSERT_EQ(layers.size(), 100u);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(layers[i].z, 0.1 + 0.2 * i, 1e-9);
        EXPECT_NEAR(layers[i].area, 400, 1e-6);
        EXPECT_NEAR(layers[i].perimeter, 80, 1e-6);
        EXPECT_EQ(layers[i].unsupported, 0);
        EXPECT_EQ(layers[i].thin, 0);
    }

    // The short form is the first four fields of each record.
    const std::optional<MKBytes> full = MKKernel::printProfileOf(cube, 0.5, 45, 0.0);
    const std::optional<MKBytes> brief = MKKernel::printProfileOf(cube, 0.5, 45);
    ASSERT_TRUE(full && brief);
    ASSERT_EQ(brief->size(), full->size() / 56 * 32);
    for (std::size_t i = 0; i < full->size() / 56; ++i)
        EXPECT_TRUE(std::equal(brief->begin() + i * 32, brief->begin() + i * 32 + 32, full->begin() + i * 56));
}

TEST(PrintProfile, ArmsOfATOverhangLessTheAllowance) {
    // A T standing on its stem, drawn in the XZ plane and pushed 10 mm along −Y.
    MKPlane front;
    front.normalX = 0, front.normalY = -1, front.normalZ = 0;
    const MKShapeRef tee = MKKernel::extrudeLoops(
        {testshapes::polygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 15}, {-10, 15}, {-10, 10}, {0, 10}})}, front,
        10, false, "tee");
    ASSERT_TRUE(tee);
    const std::vector<PrintLayer> layers = layersOf(tee, 0.2, 45, 0);
    ASSERT_EQ(layers.size(), 75u);
    EXPECT_EQ(layers[49].unsupported, 0);
    EXPECT_NEAR(layers[50].area, 300, 1e-6);
    EXPECT_NEAR(layers[50].unsupported, 200 - 2 * 0.2 * 10, 1e-3);
    for (std::size_t i = 51; i < layers.size(); ++i) EXPECT_NEAR(layers[i].unsupported, 0, 1e-9) << i;
}

TEST(PrintProfile, ThinWallsUnderTwiceTheWidth) {
    const std::vector<PrintLayer> thin = layersOf(testshapes::box(0, 0, 0.5, 20, 1), 0.2, 45, 0.4);
    ASSERT_EQ(thin.size(), 5u);
    EXPECT_NEAR(thin[0].thin, 0.5 * 20, 0.1);
    EXPECT_GT(thin[0].thinX, 0);
    EXPECT_LT(thin[0].thinX, 0.5);
    EXPECT_NEAR(thin[0].thinY, 10, 0.1);

    const std::vector<PrintLayer> thick = layersOf(testshapes::box(0, 0, 1, 20, 1), 0.2, 45, 0.4);
    ASSERT_EQ(thick.size(), 5u);
    EXPECT_EQ(thick[0].thin, 0);
    EXPECT_EQ(thick[0].thinX, 0);
}

TEST(PrintProfile, Refusals) {
    const MKShapeRef cube = testshapes::box(0, 0, 20, 20, 20);
    struct Case {
        MKShapeRef part;
        double layer, overhang;
        const char* sentence;
    };
    const Case cases[] = {
        {cube, 0.2, -1, "A printable overhang is between 0° and 80° from vertical"},
        {cube, 0.2, 81, "A printable overhang is between 0° and 80° from vertical"},
        {cube, 0.005, 45, "A layer has to be between 0.01 and 10 mm"},
        {cube, 11, 45, "A layer has to be between 0.01 and 10 mm"},
        {nullptr, 0.2, 45, "That solid has no extent to slice"},
        {testshapes::box(0, 0, 20, 20, 0.19), 0.2, 45, "The part is shorter than one layer"},
        {testshapes::box(0, 0, 1, 1, 1001), 0.2, 45,
         "5005 layers is more than this will slice — raise the layer height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        KernelError error;
        EXPECT_FALSE(MKKernel::printProfileOf(c.part, c.layer, c.overhang, &error));
        EXPECT_EQ(error.code, 97);
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

}  // namespace
}  // namespace morvo
