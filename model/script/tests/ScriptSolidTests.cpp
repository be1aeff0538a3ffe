#include <gtest/gtest.h>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/script/ScriptRunner.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo::ScriptRunner {
namespace {

std::shared_ptr<Document> scriptDocument() { return test::syncDocument(); }

TEST(ScriptSolids, ASketchedRectangleExtrudesIntoABlock) {
    auto doc = scriptDocument();
    auto outcome = run("sketch xy\nrect 0 0 10 10\nextrude 4\n", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers, std::vector<std::string>{"extruded: 6 faces"});
    ASSERT_TRUE(doc->shape());
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 400, 1e-6);
    ASSERT_EQ(doc->part().features->size(), 2u);
    EXPECT_EQ(doc->part().features.get()[1].op, MKBooleanOp::none);

    // With a body in place the next extrude joins unless told to cut.
    outcome = run("sketch xy 4\ncircle 5 5 2\nextrude 3\nsketch xy 7\ncircle 5 5 1\nextrude -7 join cut", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const auto& features = doc->part().features.get();
    EXPECT_EQ(features[3].op, MKBooleanOp::join);
    EXPECT_EQ(features[5].op, MKBooleanOp::cut);
    EXPECT_EQ(doc->part().sketches.get()[1]->plane.get().offset, 4);
}

TEST(ScriptSolids, APartScriptBuildsFromANewDocumentAndReportsARefusedExtrude) {
    auto doc = scriptDocument();
    doc->files.fileURL.set("/tmp/old.morvo");
    auto outcome = run("part\nsketch xy\nrect 0 0 10 10\nextrude 4\n", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 400, 1e-6);
    EXPECT_FALSE(doc->files.fileURL->has_value());

    // part starts over: the sketch above is gone, so there is nothing to extrude.
    outcome = run("part\nextrude 5", doc.get());
    EXPECT_EQ(outcomeReport(outcome), "SCRIPT FAILED: line 2: No sketch to extrude\n");
    EXPECT_TRUE(doc->part().features->empty());
    EXPECT_FALSE(doc->shape());
}

TEST(ScriptSolids, AVerbsRefusalFailsTheLineWithItsSentence) {
    auto doc = scriptDocument();
    auto outcome = run("sketch xy\nextrude 5", doc.get());
    EXPECT_EQ(outcome.failedLine, 2);
    auto profile = doc->part().sketches.get()[0]->profileLoops();
    ASSERT_TRUE(std::holds_alternative<Sketch::ProfileError>(profile));
    EXPECT_EQ(outcome.failure,
              doc->part().sketches.get()[0]->profileErrorMessage(std::get<Sketch::ProfileError>(profile)));

    auto empty = scriptDocument();
    outcome = run("extrude 5", empty.get());
    EXPECT_EQ(outcome.failure, "No sketch to extrude");
    outcome = run("revolve", empty.get());
    EXPECT_EQ(outcome.failure, "revolve: No sketch to revolve");
    outcome = run("line 0 0 1 1", empty.get());
    EXPECT_EQ(outcome.failure, "No sketch to draw in — start one with sketch xy, xz or yz");
}

TEST(ScriptSolids, DrawingCommandsAddToTheHeldSketchAndRevolveAnswersItsAngle) {
    auto doc = scriptDocument();
    auto outcome = run("sketch xz\npolyline 2 0 6 0 6 3\nline 6 3 2 3\nline 2 3 2 0\nrevolve 90 join", doc.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const auto& sketch = *doc->part().sketches.get()[0];
    EXPECT_EQ(sketch.points->size(), 7u);
    EXPECT_EQ(sketch.lines->size(), 4u);
    ASSERT_EQ(outcome.answers.size(), 1u);
    EXPECT_EQ(outcome.answers[0].rfind("revolved 90°: ", 0), 0u) << outcome.answers[0];
    EXPECT_EQ(doc->part().features.get().back().value, 90);
    EXPECT_TRUE(doc->part().features.get().back().axisIsVertical);
}

}  // namespace
}  // namespace morvo::ScriptRunner
