#include "model/replay/ReplayResult.h"

#include <gtest/gtest.h>

#include "model/replay/ReplayNotes.h"
#include "model/replay/ReplayStep.h"

namespace morvo {

TEST(NoteRule, JoinsDistinctPiecesOnceAndIgnoresEmptyMessages) {
    std::optional<std::string> note;
    for (const char* message : {"A", "B", "A", ""}) appendNote(message, note);
    EXPECT_EQ(note, "A \u00B7 B");
}

TEST(NoteRule, AMessageHoldingTheSeparatorIsAppendedWholeEachTime) {
    std::optional<std::string> note = "A";
    const std::string joined = "x \u00B7 y";
    appendNote(joined, note);
    appendNote(joined, note);
    EXPECT_EQ(note, "A \u00B7 x \u00B7 y \u00B7 x \u00B7 y");
}

TEST(NoteRule, NoteAndWarnFillsTheFeatureEntryOnlyWithAnId) {
    ReplayResult result = ReplayResult::empty();
    noteAndWarn("A", result, 4);
    noteAndWarn("B", result, std::nullopt);
    noteAndWarn("A", result, 4);
    noteAndWarn("C", result, 4);
    EXPECT_EQ(result.note, "A \u00B7 B \u00B7 C");
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[4], "A \u00B7 C");
}

TEST(ReplayError, Sentences) {
    EXPECT_EQ(ReplayError::lostFace(4).message(), "Sketch 4: the face it was drawn on no longer exists");
    EXPECT_EQ(ReplayError::lostEdge("F2|s|L0S1^F2|end").message(),
              "The edge this extrude runs along no longer exists (F2|s|L0S1^F2|end)");
    EXPECT_EQ(ReplayError::lostPlane().message(), "This sketch's plane could not be resolved");
    EXPECT_EQ(ReplayError::nothingToBuild("x").message(), "x");
    EXPECT_EQ(ReplayError::kernel(kernelError(3, "Cut failed")).message(), "Cut failed");
    EXPECT_EQ(ReplayError::kernel("y").errorCase(), ReplayError::Case::kernel);
}

TEST(ReplayStepTag, FeatureIdIsTheDigitsAfterTheLeadingF) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"F12", 12},           {"F12i3", 12},         {"F7x", 7},         {"F", std::nullopt},
        {"Fi2", std::nullopt}, {"G12", std::nullopt}, {"", std::nullopt}, {"F99999999999999", std::nullopt},
    };
    for (const auto& [tag, id] : cases) EXPECT_EQ(featureIdFromTag(tag), id) << tag;
}

TEST(ReplayResult, StartsEmptyAndValid) {
    ReplayResult result = ReplayResult::empty();
    EXPECT_TRUE(result.isValid);
    EXPECT_FALSE(result.shape);
    EXPECT_FALSE(result.errorMessage);
    EXPECT_TRUE(result.stepShapes.empty());
}

TEST(EdgeReferenceNote, CountsSkippedThenLost) {
    EXPECT_EQ(edgeReferenceNote(2, 1), "2 edge(s) rejected at this size \u00B7 1 reference(s) lost");
    EXPECT_EQ(edgeReferenceNote(0, 3), "3 reference(s) lost");
    EXPECT_EQ(edgeReferenceNote(1, 0), "1 edge(s) rejected at this size");
    EXPECT_FALSE(edgeReferenceNote(0, 0));
}

}  // namespace morvo
