// The feature card's texts, read from a headless document's real history.
#include "ui/viewport/FeatureCard.h"

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

std::shared_ptr<ViewportRenderer> deviceless() {
    return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
}

struct CardFixture : ::testing::Test {
    HeadlessDocument made = *tryMakeHeadlessDocument(deviceless);
    Document& doc() { return *made.document; }

    // A 60 × 40 plate 20 deep; answers the extrude.
    Feature plate() {
        auto sketch = doc().addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        sketch->addRectangle({0, 0}, {60, 40});
        sketch->solve();
        EXPECT_TRUE(doc().addExtrude(20, MKBooleanOp::none));
        doc().exitSketch();
        return feature(Feature::Kind::extrude);
    }
    Feature feature(Feature::Kind kind) {
        for (const Feature& f : doc().part().features.get())
            if (f.kind == kind) return f;
        ADD_FAILURE() << "no such feature";
        return {};
    }
};

TEST_F(CardFixture, ExtrudeAndSketchRows) {
    const Feature extrude = plate();
    const std::string label = *doc().sketchPlaneLabel(*extrude.sketchId);
    auto lines = FeatureCard::lines(extrude, doc(), true);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "Extrude 20");
    EXPECT_EQ(lines[1], "On: " + label);
    EXPECT_EQ(lines.back(), "Click arms its number on the model, where it can be dragged or typed.");

    Feature cut = extrude;
    cut.op = MKBooleanOp::cut;
    EXPECT_EQ(FeatureCard::Parts::make(cut, doc(), true).operation, "cut from the body");
    cut.op = MKBooleanOp::join;
    EXPECT_EQ(FeatureCard::Parts::make(cut, doc(), true).operation, "joined to the body");

    // A sketch never names itself as what it is built on.
    const Feature sketch = feature(Feature::Kind::sketch);
    EXPECT_EQ(FeatureCard::lines(sketch, doc(), true),
              (std::vector<std::string>{FeatureCard::Parts::make(sketch, doc(), true).title,
                                        "Click opens the sketch."}));
}

TEST_F(CardFixture, PickedEdgesStateTimingAndWarnings) {
    Feature fillet;
    fillet.id = 90;
    fillet.kind = Feature::Kind::fillet;
    fillet.edgeNames = {"a^b"};
    EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), true).on, "1 edge picked on the model");
    fillet.edgeNames.push_back("b^c");
    EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), true).on, "2 edges picked on the model");
    fillet.edgeNames.clear();
    fillet.faceNames = {"F1|end"};
    EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), true).on, "1 face picked on the model");

    // Suppression wins over the history marker.
    fillet.suppressed = true;
    EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), false).state, "suppressed — the build skips it");
    fillet.suppressed = false;
    EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), false).state,
              "after the history marker — not in the model you see");
    EXPECT_FALSE(FeatureCard::Parts::make(fillet, doc(), true).state);

    const std::pair<double, std::optional<std::string>> timings[] = {
        {0.0002, std::nullopt}, {-1, std::nullopt}, {0.25, "250 ms"}, {1.5, "1.50 s"}};
    for (const auto& [seconds, shown] : timings) {
        doc().rebuildState.lastStepSeconds.set({{90, seconds}});
        EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), true).timing, shown) << seconds;
    }

    doc().messages.featureWarnings.set({{90, "thin wall"}});
    EXPECT_EQ(FeatureCard::lines(fillet, doc(), true).at(3), "Warning: thin wall");
    doc().messages.unbuiltFeatures.set({{90, "needs a face"}});
    EXPECT_EQ(FeatureCard::Parts::make(fillet, doc(), true).warning, "needs a face");
}

// The view shows the rows by their short labels and the warning by its
// symbol, never by the word the plain text uses.
TEST_F(CardFixture, TheViewShowsTheSameParts) {
    FeatureCard card{&doc(), plate(), true};
    doc().messages.featureWarnings.set({{card.feature.id, "thin wall"}});
    ui::UiDriver driver([&] { return card.view(); }, {300, 300});
    driver.advance(0);
    auto shown = [&](const std::string& text) {
        return driver.window().find([&](const ui::Node& n) { return ui::textOf(n) == text; }) != nullptr;
    };
    EXPECT_TRUE(shown("Extrude 20"));
    EXPECT_TRUE(shown("On"));
    EXPECT_FALSE(shown("Warning"));
    EXPECT_TRUE(shown("thin wall"));
    EXPECT_TRUE(driver.window().find(
        [](const ui::Node& n) { return ui::symbolNameOf(n) == "exclamationmark.triangle.fill"; }));
    EXPECT_FALSE(shown("Does"));
}

TEST(FeatureCardHints, ByKind) {
    const std::pair<Feature::Kind, const char*> hints[] = {
        {Feature::Kind::shell, "Click arms the wall thickness."},
        {Feature::Kind::pattern, "Click opens the pattern's sheet."},
        {Feature::Kind::moveBody, "Click arms the move — drag the body on the grid, or type X, Y and Z."},
        {Feature::Kind::camPocket, "Click picks this operation out on the model; double-click selects it."},
        {Feature::Kind::hole, "Click arms its number on the model, where it can be dragged or typed."}};
    for (const auto& [kind, hint] : hints) {
        Feature f;
        f.kind = kind;
        EXPECT_EQ(FeatureCard::clickHint(f), hint);
    }
}

}  // namespace
}  // namespace morvo
