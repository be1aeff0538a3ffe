#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "proofs/LabelText.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/PrintingClosures.h"
#include "proofs/closures/ProofOrderings.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;
using namespace morvo::proofsteps;

TEST(LabelText, ValuesReadAsTheVerdictLinesPrintThem) {
    EXPECT_EQ(labelText(10.0), "10.0");
    EXPECT_EQ(labelText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(labelText(-3), "-3");
    EXPECT_EQ(labelText(std::size_t{2}), "2");
    EXPECT_EQ(labelText(true), "true");
    EXPECT_EQ(labelText("a"), "\"a\"");
    EXPECT_EQ(labelText(std::optional<double>()), "nil");
    EXPECT_EQ(labelText(std::vector<std::string>{"x", "y"}), "[\"x\", \"y\"]");
    EXPECT_EQ(labelText(std::set<std::int64_t>{}), "[]");
    EXPECT_EQ(labelText(std::vector<Span>{{0, 10}, {20, 30}}), "[(0.0, 10.0), (20.0, 30.0)]");
}

TEST(PrintingClosures, ALineSpansTheXAxisOnlyWhenBothEndsLieOnIt) {
    Sketch sketch(1, SketchPlane::datum(SketchPlane::Base::xy, 0));
    const auto from = sketch.addPoint(10, 0);
    const auto closeBy = sketch.addLine(from, sketch.addPoint(-5, 0.0000005));
    const auto tooFar = sketch.addLine(from, sketch.addPoint(-5, 0.000002));
    const auto missingEnd = sketch.addLine(from, 999);
    EXPECT_EQ(lineSpanOnXAxis(*sketch.line(closeBy), sketch), std::make_pair(-5.0, 10.0));
    EXPECT_FALSE(lineSpanOnXAxis(*sketch.line(tooFar), sketch));
    EXPECT_FALSE(lineSpanOnXAxis(*sketch.line(missingEnd), sketch));
}

TEST(PrintingClosures, SpansSortByTheirLowEndAndKeepTiesInOrder) {
    std::vector<Span> spans = {{20, 30}, {3, 9}, {3, 4}, {-1, 0}};
    sortSpans(spans);
    EXPECT_EQ(spans, (std::vector<Span>{{-1, 0}, {3, 9}, {3, 4}, {20, 30}}));
}

TEST(PrintingClosures, EveryGrammarFixtureEvaluatesAndNothingIsNoValue) {
    const auto variables = expressionFixtureVariables();
    EXPECT_EQ(expressionFixtures().size(), 14u);
    for (const auto& fixture : expressionFixtures())
        EXPECT_TRUE(evaluatesTo(fixture.text, variables, fixture.expected)) << fixture.text;
    EXPECT_FALSE(evaluatesTo("", variables, 0));
    EXPECT_FALSE(evaluatesTo("1 in", variables, 25.4 + 1e-8));
}

TEST(PrintingClosures, TheEndCapIsSelectedByNameAndAFailedFeatureShowsInTheTree) {
    test::ScratchTemporaryFolder temp;
    auto document = syncDocument({});
    EXPECT_EQ(shapeVolumeOrMinusOne(*document), -1);
    rectangleSketch(*document, {0, 0}, {30, 30});
    extrude(*document, 10, MKBooleanOp::none);
    const auto block = lastOfKind(*document, Feature::Kind::extrude);
    ASSERT_TRUE(block);
    EXPECT_NEAR(shapeVolumeOrMinusOne(*document), 9000, 1e-6);

    Feature unknown = *block;
    unknown.id = 999;
    selectEndCap(*document, unknown);
    EXPECT_TRUE(document->selection.selectedFaceNames.get().empty());
    selectEndCap(*document, *block);
    EXPECT_EQ(document->selection.selectedFaceNames.get(),
              (std::vector<std::string>{"F" + std::to_string(block->id) + "|end"}));

    EXPECT_FALSE(failedInTheTree(*document, block));
    EXPECT_FALSE(failedInTheTree(*document, std::nullopt));
    document->addFillet({}, 100000);
    EXPECT_TRUE(failedInTheTree(*document, lastOfKind(*document, Feature::Kind::fillet)));
}
