#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using PatternKind = Feature::PatternKind;

// A 10 mm cube: sketch 1, extrude 2.
std::shared_ptr<Document> cube() { return test::blockDocument(10); }

TEST(AddPattern, RepeatsAnExtrudeAsOneUndoStepAndRebuilds) {
    auto doc = cube();
    const std::size_t depth = doc->undoDepth();
    doc->addPattern(2, PatternKind::linear, 3, 20, 0);
    const auto& features = doc->part().features.get();
    ASSERT_EQ(features.size(), 3u);
    const Feature& pattern = features.back();
    EXPECT_EQ(pattern.kind, Feature::Kind::pattern);
    EXPECT_EQ(pattern.id, 3);
    EXPECT_EQ(pattern.patternSource, 2);
    EXPECT_EQ(pattern.patternKind, PatternKind::linear);
    EXPECT_EQ(pattern.patternCount, 3);
    EXPECT_EQ(pattern.patternDX, 20);
    EXPECT_EQ(pattern.patternAngle, 0);
    EXPECT_EQ(doc->undoDepth(), depth + 1);
    EXPECT_FALSE(doc->messages.errorMessage.get());
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 3000, 1e-6);
    doc->undo();
    EXPECT_EQ(doc->part().features.get().size(), 2u);
}

TEST(AddPattern, CircularSharesTheTurnAndMirrorsAreTwoCopies) {
    auto doc = cube();
    doc->addPattern(2, PatternKind::circular, 4, 0, 0, 30, 30);
    EXPECT_EQ(doc->part().features.get().back().patternAngle, 90);
    EXPECT_EQ(doc->part().features.get().back().patternCX, 30);
    doc->addPattern(2, PatternKind::mirrorV, 0, 0, 0, 15, 0);
    EXPECT_EQ(doc->part().features.get().back().patternCount, 2);
}

TEST(AddPattern, RefusalsLeaveTheDocumentAlone) {
    struct Case {
        int source;
        PatternKind kind;
        int count;
        const char* sentence;
    };
    for (const Case& c : {Case{1, PatternKind::linear, 3, "Patterns repeat an extrude or a hole"},
                          Case{99, PatternKind::linear, 3, "Patterns repeat an extrude or a hole"},
                          Case{2, PatternKind::linear, 1, "A pattern needs a count of at least 2"},
                          Case{2, PatternKind::circular, 0, "A pattern needs a count of at least 2"}}) {
        auto doc = cube();
        const std::size_t depth = doc->undoDepth();
        doc->addPattern(c.source, c.kind, c.count, 20, 0);
        EXPECT_EQ(doc->messages.errorMessage.get(), std::optional<std::string>(c.sentence));
        EXPECT_EQ(doc->part().features.get().size(), 2u);
        EXPECT_EQ(doc->undoDepth(), depth);
    }
}

}  // namespace
}  // namespace morvo
