#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

constexpr double pi = std::numbers::pi;

struct Box {
    double min[3]{}, max[3]{};
};

Box boundsOf(const Document& doc) {
    Box box;
    EXPECT_TRUE(MKKernel::boundingBoxOf(doc.shape(), box.min, box.max));
    return box;
}

void expectBox(const Document& doc, std::array<double, 3> min, std::array<double, 3> max) {
    const Box box = boundsOf(doc);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.min[i], min[i], 1e-3) << "axis " << i;
        EXPECT_NEAR(box.max[i], max[i], 1e-3) << "axis " << i;
    }
}

struct Probe {
    double x, y, z;
    bool inside;
};

void expectProbes(const Document& doc, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(doc.shape()->containsPointX(p.x, p.y, p.z), p.inside) << p.x << ", " << p.y << ", " << p.z;
}

}  // namespace

TEST(SampleParts, EachBuildsItsSolidAndIsShownFromTheIsometricView) {
    struct Case {
        const char* name;
        void (Document::*load)();
        double volume;
        std::array<double, 3> min, max;
        std::initializer_list<Probe> probes;
    };
    const Case cases[] = {
        {"plate",
         &Document::loadSamplePlate,
         60 * 40 * 10 - 2 * pi * 25 * 10,
         {-30, -20, 0},
         {30, 20, 10},
         {{0, 0, 5, true}, {-20, 0, 5, false}, {20, 0, 5, false}, {20, 5.5, 5, true}}},
        // A cylinder on the plate and a pocket cut 6 down from its top.
        {"bracket",
         &Document::loadSampleBracket,
         70 * 50 * 12 + pi * 196 * 16 - 14 * 24 * 6,
         {-35, -25, 0},
         {35, 25, 28},
         {{0, 0, 20, true}, {-15, 0, 9, false}, {-15, 0, 3, true}, {-5, 0, 9, true}}},
        {"slot",
         &Document::loadSampleSlot,
         (50 * 20 + pi * 100) * 8,
         {-35, -10, 0},
         {35, 10, 8},
         {{-34, 0, 4, true}, {34, 0, 4, true}, {0, 9, 4, true}}},
        {"rounded plate",
         &Document::loadSampleRoundedPlate,
         (60 * 40 - 4 * (36 - pi * 9)) * 8,
         {-30, -20, 0},
         {30, 20, 8},
         {{-29.5, -19.5, 4, false}, {-29.5, 0, 4, true}}},
        {"face boss",
         &Document::loadSampleFaceBoss,
         60 * 40 * 12 + pi * 144 * 14,
         {-30, -20, 0},
         {30, 20, 26},
         {{0, 0, 20, true}, {20, 0, 20, false}}},
        // A ring with a V groove: the groove's triangle turned about its
        // centroid's radius comes off the full ring.
        {"pulley",
         &Document::loadSamplePulley,
         pi * (26 * 26 - 6 * 6) * 20 - 2 * pi * (70.0 / 3) * 32,
         {-26, -26, -10},
         {26, 26, 10},
         {{0, 0, 0, false}, {12, 0, 0, true}, {22, 0, 0, false}, {0, 25, 8, true}, {-8, 0, 9, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = test::syncDocument();
        doc->setMode(Document::Mode::drawing);
        (doc.get()->*c.load)();
        ASSERT_TRUE(doc->shape());
        EXPECT_EQ(doc->messages.buildFailure.get(), std::nullopt);
        EXPECT_TRUE(doc->messages.failedFeatures->empty());
        EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), c.volume, 0.5);
        expectBox(*doc, c.min, c.max);
        expectProbes(*doc, c.probes);

        EXPECT_EQ(doc->mode(), Document::Mode::modeling);
        EXPECT_EQ(doc->controller().sketch.get(), doc->part().sketches.get().front());
        EXPECT_TRUE(doc->history.undoStack->empty());
        for (const auto& sketch : doc->part().sketches.get()) EXPECT_TRUE(sketch->solveSucceeded.get());
        const OrbitView camera = doc->renderer().camera();
        EXPECT_EQ(camera.target, (MKVec3{0, 0, 0}));
        EXPECT_EQ(camera.distance, 140);
        EXPECT_NEAR(camera.azimuth, -pi / 4, 1e-9);
        EXPECT_NEAR(camera.elevation, pi / 7, 1e-9);
    }
}

TEST(SampleParts, TheBracketIsAParametricHistory) {
    auto doc = test::syncDocument();
    doc->loadSamplePlate();
    doc->loadSampleBracket();  // the counters start again at 1
    struct Row {
        int id;
        Feature::Kind kind;
        int sketchId;
        std::string label;
    };
    const Row rows[] = {
        {1, Feature::Kind::sketch, 1, "Sketch 1 · Top (XY)"},     {2, Feature::Kind::extrude, 1, "Extrude 12"},
        {3, Feature::Kind::sketch, 2, "Sketch 2 · Top (XY) +12"}, {4, Feature::Kind::extrude, 2, "Extrude 16 ∪"},
        {5, Feature::Kind::sketch, 3, "Sketch 3 · Top (XY) +12"}, {6, Feature::Kind::extrude, 3, "Cut 6"},
    };
    const auto& features = doc->part().features.get();
    ASSERT_EQ(features.size(), std::size(rows));
    for (std::size_t i = 0; i < features.size(); ++i) {
        EXPECT_EQ(features[i].id, rows[i].id);
        EXPECT_EQ(features[i].kind, rows[i].kind);
        EXPECT_EQ(features[i].sketchId, rows[i].sketchId);
        EXPECT_EQ(features[i].displayName(doc->sketchPlaneLabel(features[i].sketchId)), rows[i].label);
    }
    EXPECT_EQ(doc->part().nextFeatureId.get(), 7);
    EXPECT_EQ(doc->part().nextSketchId.get(), 4);

    // It rebuilds from its parameters: a taller boss makes a taller part.
    doc->setFeatureValue(4, true, 20);
    expectBox(*doc, {-35, -25, 0}, {35, 25, 32});
}

TEST(SampleParts, SketchContentsOfTheSlotAndTheRoundedPlate) {
    auto doc = test::syncDocument();
    doc->loadSampleSlot();
    const Sketch& slot = *doc->part().sketches.get().front();
    EXPECT_EQ(slot.points->size(), 6u);
    EXPECT_EQ(slot.lines->size(), 2u);
    EXPECT_EQ(slot.constraints->size(), 2u);
    EXPECT_EQ(slot.arcs->size(), 2u);
    for (const auto& constraint : slot.constraints.get()) EXPECT_EQ(constraint.kind, MKConstraintKind::horizontal);

    doc->loadSampleRoundedPlate();
    const Sketch& rounded = *doc->part().sketches.get().front();
    EXPECT_EQ(rounded.arcs->size(), 4u);
    ASSERT_FALSE(rounded.lines->empty());
    EXPECT_TRUE(rounded.lines->back().isConstruction);
    int construction = 0;
    for (const auto& line : rounded.lines.get()) construction += line.isConstruction;
    EXPECT_EQ(construction, 1);
}

TEST(SampleParts, TheFaceBossBuildsWhenTheRebuildRunsInTheBackground) {
    auto doc = Document::make(nullptr);
    doc->loadSampleFaceBoss();
    ASSERT_TRUE(mainQueue().runUntil([&] { return !doc->rebuildState.isRebuilding.get() && doc->shape(); },
                                     std::chrono::seconds(20)));
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 60 * 40 * 12 + pi * 144 * 14, 0.5);
    const auto& boss = doc->part().sketches.get().back();
    EXPECT_EQ(boss->planeRef->faceName, "F2|end");
    EXPECT_EQ(boss->plane->faceOrigin, (MKVec3{0, 0, 12}));
}

}  // namespace morvo
