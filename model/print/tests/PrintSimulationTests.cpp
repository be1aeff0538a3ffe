#include "model/print/PrintSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/print/PrinterProfile.h"
#include "model/print/tests/PrintTestShapes.h"

namespace morvo {
namespace {

using Layer = PrintSimulation::Layer;

PrintSimulation sliced(const MKShapeRef& shape, PrintSimulation::Settings settings = {},
                       const MKShapeRef& reference = nullptr) {
    KernelError error;
    auto simulation = PrintSimulation::slice(shape, reference, settings, &error);
    EXPECT_TRUE(simulation) << error.sentence;
    return simulation.value_or(PrintSimulation{});
}

// Layers of 0.2 mm with the given areas, each a square's outline.
PrintSimulation stacked(const std::vector<double>& areas) {
    PrintSimulation simulation;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        simulation.layers.push_back(
            {0.2 * (static_cast<double>(i) + 0.5), areas[i], 4 * std::sqrt(areas[i]), 0, 0, 0, 0});
    }
    return simulation;
}

TEST(PrintSimulation, SettingsForAPrinterFollowItsProfile) {
    PrinterProfile printer = PrinterProfile::presets()[3];
    printer.nozzle = 0.6;
    printer.materialId = "petg";
    printer.speed = 80;
    const auto settings = PrintSimulation::Settings::forPrinter(printer);
    EXPECT_NEAR(settings.extrusionWidth, 0.63, 1e-12);
    EXPECT_EQ(settings.walls, 2);
    EXPECT_EQ(settings.infill, 0.15);
    EXPECT_EQ(settings.overhead, 0.12);
    EXPECT_EQ(settings.speed, 80);
    EXPECT_EQ(settings.materialId, "petg");
    EXPECT_TRUE(settings.checksThinWalls);
    auto other = settings;
    other.checksThinWalls = false;
    EXPECT_NE(other, settings);
}

TEST(PrintSimulation, ABlockSlicesIntoEqualLayersAndTheEstimatesFollowThePath) {
    PrintSimulation::Settings settings;
    settings.layerHeight = 0.25;
    const auto simulation = sliced(test::raisedBox(0, 0, 20, 20, 0, 20, "b"), settings);
    ASSERT_EQ(simulation.layers.size(), 80u);
    double volume = 0;
    for (const auto& layer : simulation.layers) {
        EXPECT_NEAR(layer.area, 400, 1e-6);
        EXPECT_NEAR(layer.perimeter, 80, 1e-6);
        EXPECT_NEAR(layer.unsupported, 0, 1e-6);
        volume += layer.area * settings.layerHeight;
    }
    EXPECT_NEAR(volume, 8000, 1e-3);
    EXPECT_NEAR(simulation.layers.front().z, 0.125, 1e-9);
    EXPECT_EQ(simulation.settings, settings);

    const double w = 0.42, path = simulation.pathLength();
    EXPECT_NEAR(path, 80 * (2 * 80 + 0.15 * (400 - 80 * w * 2) / w), 1e-6);
    EXPECT_NEAR(simulation.grams(), path * 0.25 * w * 1.24 / 1000, 1e-9);
    EXPECT_LT(simulation.grams(), 8000 * 1.24 / 1000 / 2);
    EXPECT_NEAR(simulation.filamentMetres(), 0.25 * w * path / (M_PI * 0.875 * 0.875) / 1000, 1e-9);
    EXPECT_NEAR(simulation.cost(), 20 * simulation.grams() / 1000, 1e-12);
    const double inside = 400 - 80 * w * 2;
    const double first = (2 * 80 + inside / w) / 20;
    const double rest = (path - (2 * 80 + 0.15 * inside / w)) / 60;
    EXPECT_NEAR(simulation.minutes(), 1.12 * (first + rest) / 60, 1e-9);
    EXPECT_TRUE(simulation.warnings(1, 100).empty());
    EXPECT_TRUE(simulation.thinWalls().empty());

    auto unknown = simulation;
    unknown.settings.materialId = "unobtainium";
    EXPECT_NEAR(unknown.grams(), simulation.grams(), 1e-12);
    auto abs = simulation;
    abs.settings.materialId = "abs";
    EXPECT_NEAR(abs.grams(), simulation.grams() * 1.04 / 1.24, 1e-9);
}

TEST(PrintSimulation, KernelRefusalsComeBackAsTheError) {
    const auto block = test::raisedBox(0, 0, 10, 10, 0, 10, "b");
    struct Case {
        double layer, angle;
        MKShapeRef shape;
        std::string sentence;
    };
    const Case cases[] = {
        {0.2, 85, block, "A printable overhang is between 0\u00b0 and 80\u00b0 from vertical"},
        {0.001, 45, block, "A layer has to be between 0.01 and 10 mm"},
        {0.2, 45, nullptr, "That solid has no extent to slice"},
        {0.2, 45, test::raisedBox(0, 0, 10, 10, 0, 0.1, "b"), "The part is shorter than one layer"},
        {0.01, 45, test::raisedBox(0, 0, 1, 1, 0, 60, "b"),
         "6000 layers is more than this will slice \u2014 raise the layer height"},
    };
    for (const auto& c : cases) {
        PrintSimulation::Settings settings;
        settings.layerHeight = c.layer;
        settings.overhangAngle = c.angle;
        KernelError error;
        EXPECT_FALSE(PrintSimulation::slice(c.shape, nullptr, settings, &error)) << c.sentence;
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

TEST(PrintSimulation, AMatchingReferenceReplacesTheOverhangsAndAMismatchedOneIsIgnored) {
    const auto cap = test::capOnStem();  // 15 tall; the cap's undersides at z 10
    const auto own = sliced(cap);
    ASSERT_EQ(own.layers.size(), 75u);
    const auto worst = own.worstOverhangLayer();
    ASSERT_TRUE(worst);
    EXPECT_NEAR(worst->unsupported, 196, 1);
    EXPECT_NEAR(worst->z, 10.1, 1e-9);
    const auto warnings = own.warnings(1, 100);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0].title, "Needs supports");
    EXPECT_EQ(warnings[0].z, worst->z);

    const auto level = sliced(cap, {}, test::raisedBox(0, 0, 30, 10, 0, 15, "r"));
    EXPECT_NEAR(level.worstOverhangLayer()->unsupported, 0, 1e-6);
    EXPECT_NEAR(level.layers[60].area, own.layers[60].area, 1e-9);
    const auto shorter = sliced(cap, {}, test::raisedBox(0, 0, 30, 10, 0, 12, "r"));
    EXPECT_EQ(shorter.layers, own.layers);
    const auto failing = sliced(cap, {}, test::raisedBox(0, 0, 30, 10, 0, 0.05, "r"));
    EXPECT_EQ(failing.layers, own.layers);
}

TEST(PrintSimulation, AThinFinIsOneRunFromTheBedToTheTop) {
    // A 10 tall block with a 0.6 mm fin 10 long beside it, standing on the bed.
    const auto shape = MKKernel::fuseAll(
        {test::raisedBox(0, 0, 10, 10, 0, 10, "b"), test::raisedBox(10, 4, 20, 4.6, 0, 10, "f")}, "t");
    const auto simulation = sliced(shape);
    const auto runs = simulation.thinWalls();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].from, 0, 1e-9);
    EXPECT_NEAR(runs[0].to, 10, 1e-9);
    EXPECT_NEAR(runs[0].volume, 60, 5);
    EXPECT_NEAR(runs[0].worst.thin, 6, 0.5);
    EXPECT_NEAR(runs[0].worst.thinX, 15, 0.5);
    EXPECT_NEAR(runs[0].worst.thinY, 4.3, 0.1);
    EXPECT_NE(simulation.summary().find(" \u00b7 thin wall "), std::string::npos);

    PrintSimulation::Settings blind;
    blind.checksThinWalls = false;
    const auto unchecked = sliced(shape, blind);
    EXPECT_TRUE(unchecked.thinWalls().empty());
    for (const auto& warning : unchecked.warnings(1, 100)) EXPECT_NE(warning.title, "Walls too thin");
}

TEST(PrintSimulation, ThinRunsNeedAMillimetreAndSortByVolumeKeepingTies) {
    auto simulation = stacked(std::vector<double>(30, 100));
    const double w = simulation.settings.extrusionWidth;
    auto thinAt = [&](std::size_t from, std::size_t count, double area) {
        for (std::size_t k = from; k < from + count; ++k) simulation.layers[k].thin = area;
    };
    thinAt(0, 2, 5);              // 0.4 mm: too short
    thinAt(3, 5, 2);              // 1.0 mm: counts, 2 mm³
    thinAt(10, 5, w * w);         // exactly the floor area: thin; 1.0 mm
    thinAt(16, 6, w * w - 1e-9);  // under it: not thin
    thinAt(23, 5, 2);             // ties the first run
    const auto runs = simulation.thinWalls();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NEAR(runs[0].from, 0.6, 1e-9);
    EXPECT_NEAR(runs[0].to, 1.6, 1e-9);
    EXPECT_NEAR(runs[0].volume, 2, 1e-9);
    EXPECT_NEAR(runs[1].from, 4.6, 1e-9);
    EXPECT_NEAR(runs[2].volume, 0.2 * 5 * w * w, 1e-12);

    const auto warnings = simulation.warnings(1, 100);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "Walls too thin");
    EXPECT_EQ(warnings[0].detail,
              "From z 0.60 to 1.60 a wall is under 0.84 mm \u2014 two extrusion widths \u2014 2.0 mm\u00b2 of it on "
              "the worst layer, round x 0.0, y 0.0 (and 2 more stretches). A slicer lays one bead there, or leaves "
              "it out.");
    thinAt(10, 5, 0);
    EXPECT_NE(simulation.warnings(1, 100)[0].detail.find(" (and 1 more stretch)."), std::string::npos);
}

TEST(PrintSimulation, BedAndNeckWarnings) {
    // A 4 × 4 stem under a 60 × 60 slab is a neck; a dome's shrinking top is not.
    auto stem = stacked({3600, 16, 16, 3600, 3600});
    auto warnings = stem.warnings(1, 100);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "A neck this thin");
    EXPECT_EQ(warnings[0].detail,
              "At z 0.30 the part is down to 16.0 mm\u00b2 \u2014 0.4% of its widest layer. That is what the rest of "
              "the print is held up by.");
    EXPECT_EQ(warnings[0].z, stem.layers[1].z);
    EXPECT_TRUE(stacked({3600, 2000, 400, 40, 4}).warnings(1, 100).empty());

    auto small = stacked({50, 50});
    warnings = small.warnings(1, 100);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "Barely on the bed");
    EXPECT_EQ(warnings[0].detail,
              "The first layer is only 50 mm\u00b2. A print this size holds on by that alone \u2014 a brim, or a "
              "flat face turned down, is the fix.");
    EXPECT_EQ(warnings[0].z, small.layers[0].z);

    const PrintSimulation none;
    EXPECT_EQ(none.pathLength(), 0);
    EXPECT_EQ(none.minutes(), 0);
    EXPECT_FALSE(none.worstOverhangLayer());
    warnings = none.warnings(1, 100);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(warnings[0].z);
    EXPECT_TRUE(none.warnings(1, 0).empty());
    EXPECT_EQ(none.summary(),
              "0 layers \u00b7 0 min \u00b7 0.0 g \u00b7 0.0 m of filament \u00b7 0.00 \u00b7 bed 0 mm\u00b2 \u00b7 "
              "overhang 0 mm\u00b2");
}

TEST(PrintSimulation, PrintTimeTextInHoursAndMinutes) {
    const std::pair<double, const char*> cases[] = {
        {59.4, "59 min"},
        {59.6, "1 h 00 min"},
        {65, "1 h 05 min"},
        {0, "0 min"},
        {0.5, "1 min"},
        {725, "12 h 05 min"},
        {std::numeric_limits<double>::infinity(), "\u2014"},
        {std::nan(""), "\u2014"},
    };
    for (const auto& [minutes, text] : cases) EXPECT_EQ(printTimeText(minutes), text) << minutes;
}

}  // namespace
}  // namespace morvo
