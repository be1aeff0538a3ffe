#include "model/mass/MassProperties.h"

#include <gtest/gtest.h>

using namespace morvo;

TEST(MassProperties, VolumeTextSwitchesToCubicCentimetresAt1000) {
    struct Case { double volume; const char* text; };
    const Case cases[] = {
        {0, "0.0 mm³"},          {999.94, "999.9 mm³"},   {999.96, "1000.0 mm³"},  // rounds, but the unit follows the value
        {1000, "1.00 cm³"},      {16387.064, "16.39 cm³"}, {-500, "-500.0 mm³"},
        {-2500, "-2.50 cm³"},    {1.5e6, "1500.00 cm³"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatVolume(c.volume), c.text) << c.volume;
}
