#include "model/mass/MassProperties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "model/testing/ReplayTestShapes.h"

using namespace morvo;

namespace {

// A 40 × 60 × 20 block, turned about z by `degrees` around its corner.
MKShapeRef block(double degrees) {
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    auto at = [&](double x, double y) { return std::pair{x * c - y * s, x * s + y * c}; };
    auto [x0, y0] = at(0, 0);
    auto [x1, y1] = at(40, 0);
    auto [x2, y2] = at(40, 60);
    auto [x3, y3] = at(0, 60);
    MKBytes loop = packRecords(std::vector<MKProfileSeg>{profileLine(x0, y0, x1, y1), profileLine(x1, y1, x2, y2),
                                                         profileLine(x2, y2, x3, y3), profileLine(x3, y3, x0, y0)});
    return MKKernel::extrudeLoops({loop}, MKPlane{}, 20, false, "F1");
}

}  // namespace

TEST(MassProperties, VolumeTextSwitchesToCubicCentimetresAt1000) {
    struct Case {
        double volume;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.0 mm³"},         {999.94, "999.9 mm³"},    {999.96, "1000.0 mm³"},  // rounds, but the unit follows the value
        {1000, "1.00 cm³"},     {16387.064, "16.39 cm³"}, {-500, "-500.0 mm³"},   {-2500, "-2.50 cm³"},
        {1.5e6, "1500.00 cm³"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatVolume(c.volume), c.text) << c.volume;
}

TEST(MassProperties, AreaMassAxisAndInertiaTexts) {
    EXPECT_EQ(formatArea(9999.9), "9999.9 mm²");
    EXPECT_EQ(formatArea(10000), "100.00 cm²");
    EXPECT_EQ(formatArea(-12345), "-123.45 cm²");

    struct Case {
        double grams;
        const char* text;
    };
    const Case masses[] = {{999.96, "1000.0 g"}, {1000, "1.000 kg"}, {0.25, "0.250 g"},
                           {1, "1.0 g"},         {129.6, "129.6 g"}, {-2500, "-2.500 kg"}};
    for (const auto& c : masses) EXPECT_EQ(formatMass(c.grams), c.text) << c.grams;

    EXPECT_EQ(formatAxis({-0.00004, 1, 0}), "(0.0000, 1.0000, 0.0000)");
    EXPECT_EQ(formatAxis({-0.00006, -0.5, 0.25}), "(-0.0001, -0.5000, 0.2500)");

    EXPECT_EQ(formatInertia({100, 200, 5000}), "0.10 · 0.20 · 5.00 kg·mm²");
    EXPECT_EQ(formatInertia({100, -200, 999.99}), "100.00 · -200.00 · 999.99 g·mm²");
    EXPECT_EQ(formatInertia({1, 2, -1000}), "0.00 · 0.00 · -1.00 kg·mm²");
}

TEST(MassProperties, TheThirteenMaterialsAndTheirLookUp) {
    const auto& materials = PartMaterial::builtIn();
    ASSERT_EQ(materials.size(), 13u);
    EXPECT_EQ(materials.front(), (PartMaterial{"al6061", "Aluminium 6061", 2.70, 270}));
    EXPECT_EQ(materials[8], (PartMaterial{"pla", "PLA", 1.24, 50}));
    EXPECT_EQ(materials.back(), (PartMaterial{"pc", "Polycarbonate", 1.20, 60}));
    EXPECT_EQ(PartMaterial::withId("pom")->name, "Delrin (POM)");
    EXPECT_EQ(PartMaterial::withId("ss304")->density, 8.00);
    for (const std::optional<std::string>& id :
         {std::optional<std::string>{}, std::optional<std::string>{"PLA"}, std::optional<std::string>{"unobtainium"}}) {
        EXPECT_EQ(PartMaterial::withId(id), std::nullopt);
    }
}

TEST(MassProperties, ABlockMeasuredAndWeighedInAluminium) {
    auto properties = massPropertiesOf(block(0));
    ASSERT_TRUE(properties);
    EXPECT_NEAR(properties->volume, 48000, 1e-6);
    EXPECT_NEAR(properties->surfaceArea, 2 * (40 * 60 + 40 * 20 + 60 * 20), 1e-6);
    EXPECT_NEAR(properties->centreOfMass.x, 20, 1e-9);
    EXPECT_NEAR(properties->centreOfMass.y, 30, 1e-9);
    EXPECT_NEAR(properties->centreOfMass.z, 10, 1e-9);
    ASSERT_TRUE(axesAreModelAxes(*properties));

    // The largest moment stays paired with the z axis.
    const MKVec3& m = properties->principalMoments;
    double moments[3] = {m.x, m.y, m.z};
    int largest = static_cast<int>(std::max_element(moments, moments + 3) - moments);
    EXPECT_NEAR(moments[largest], 20'800'000, 1);
    EXPECT_NEAR(std::fabs(properties->principalAxes[static_cast<size_t>(largest)].z), 1, 1e-9);

    auto aluminium = PartMaterial::withId("al6061");
    EXPECT_EQ(formatMass(properties->volume / 1000 * aluminium->density), "129.6 g");
    auto weighed = massMoments(*properties, aluminium);
    ASSERT_TRUE(weighed);
    EXPECT_NEAR((*weighed)[static_cast<size_t>(largest)], 56'160, 1e-3);
    EXPECT_EQ(massMoments(*properties, std::nullopt), std::nullopt);

    auto turned = massPropertiesOf(block(30));
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->volume, 48000, 1e-6);
    EXPECT_FALSE(axesAreModelAxes(*turned));

    EXPECT_EQ(massPropertiesOf(nullptr), std::nullopt);
    MassProperties noAxes;
    EXPECT_FALSE(axesAreModelAxes(noAxes));
}
