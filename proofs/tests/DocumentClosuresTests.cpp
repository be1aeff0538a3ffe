#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/DocumentClosures.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

using namespace morvo;
using namespace morvo::proofsteps;

namespace {

// A 30 × 20 × 10 box, as the naming proof's fixture.
std::shared_ptr<Document> box() {
    auto document = syncDocument({});
    rectangleSketch(*document, {0, 0}, {30, 20});
    extrude(*document, 10, MKBooleanOp::none);
    return document;
}

int boxId(const Document& document) { return lastOfKind(document, Feature::Kind::extrude)->id; }

std::int64_t faces(const Document& document) { return document.shape() ? document.shape()->faceCount() : -1; }

}  // namespace

TEST(DocumentClosures, WithoutAShapeTheListsAreEmpty) {
    test::ScratchTemporaryFolder temp;
    auto empty = syncDocument({});
    EXPECT_TRUE(allFaceNames(nullptr).empty());
    EXPECT_TRUE(allFaceNames(empty->shape()).empty());
    EXPECT_TRUE(fallbackFaceCentres(*empty).empty());
}

TEST(DocumentClosures, FallbackCentresAreTheIndexNamedFacesOfTheNames) {
    test::ScratchTemporaryFolder temp;
    auto plain = box();
    const auto names = allFaceNames(plain->shape());
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "F2|end"), 1);
    EXPECT_TRUE(fallbackFaceCentres(*plain).empty()) << "a plain extrusion names every face by rule";

    plain->addFillet({}, 2);
    const auto rounded = allFaceNames(plain->shape());
    EXPECT_EQ(static_cast<std::int64_t>(rounded.size()), faces(*plain));
    const auto centres = fallbackFaceCentres(*plain);
    ASSERT_FALSE(centres.empty());
    const auto indexed = std::count_if(rounded.begin(), rounded.end(),
                                       [](const std::string& n) { return n.find("|?") != std::string::npos; });
    EXPECT_EQ(static_cast<std::int64_t>(centres.size()), indexed);
    for (const auto& [name, centre] : centres) {
        EXPECT_NE(name.find("|?"), std::string::npos) << name;
        // Every rounded face of the box lies within its footprint.
        EXPECT_GE(centre.first, -0.01) << name;
        EXPECT_LE(centre.first, 30.01) << name;
        EXPECT_GE(centre.second, -0.01) << name;
        EXPECT_LE(centre.second, 20.01) << name;
    }
}

TEST(DocumentClosures, TheSnapshotIsStableAndMovesWithEveryEdit) {
    test::ScratchTemporaryFolder temp;
    auto document = box();
    const auto first = documentSnapshot(*document);
    ASSERT_TRUE(first);
    EXPECT_EQ(documentSnapshot(*document), first);
    // Keys sorted: the text reads back and writes out the same.
    EXPECT_EQ(writeJson(readJson(*first)), *first);

    document->setVariable("width", 40);
    const auto edited = documentSnapshot(*document);
    EXPECT_NE(edited, first);
    document->undo();
    EXPECT_EQ(documentSnapshot(*document), first);
}

TEST(DocumentClosures, FilletFirstEdgeRoundsThatEdgeOrEveryEdge) {
    test::ScratchTemporaryFolder temp;
    struct Case {
        bool named;
        std::int64_t faces;
    };
    for (const Case c : {Case{true, 7}, Case{false, 26}}) {
        auto document = box();
        const auto edge = document->shape()->nameForEdgeId(1);
        ASSERT_TRUE(edge);
        const std::size_t steps = document->undoDepth();
        filletFirstEdge(*document, c.named ? edge : std::nullopt);
        const auto fillet = lastOfKind(*document, Feature::Kind::fillet);
        ASSERT_TRUE(fillet) << c.named;
        EXPECT_EQ(fillet->value, 2);
        EXPECT_EQ(fillet->edgeNames.empty(), !c.named);
        EXPECT_EQ(faces(*document), c.faces) << c.named;
        EXPECT_EQ(document->undoDepth(), steps + 1);
    }
}

TEST(DocumentClosures, PatternFeatureRepeatsOnlyAnExtrudeOrAHole) {
    test::ScratchTemporaryFolder temp;
    enum class Source { extrude, hole, sketch, missing };
    for (const Source source : {Source::extrude, Source::hole, Source::sketch, Source::missing}) {
        auto document = box();
        auto top = document->addSketch(datum(SketchPlane::Base::xy, 10));
        top->addPoint(15, 10);
        document->holesFromActiveSketch("M6", HoleStyle::clearance);
        ASSERT_TRUE(lastOfKind(*document, Feature::Kind::hole));
        int id = 999;
        if (source == Source::extrude) id = boxId(*document);
        if (source == Source::hole) id = lastOfKind(*document, Feature::Kind::hole)->id;
        if (source == Source::sketch) id = firstOfKind(*document, Feature::Kind::sketch)->id;
        document->messages.errorMessage.set(std::nullopt);
        const auto before = documentSnapshot(*document);
        const std::size_t steps = document->undoDepth();
        const std::int64_t next = document->part().nextFeatureId.get();

        patternFeature(*document, id);
        const auto pattern = lastOfKind(*document, Feature::Kind::pattern);
        if (source == Source::extrude || source == Source::hole) {
            ASSERT_TRUE(pattern);
            EXPECT_EQ(pattern->id, next);
            EXPECT_EQ(pattern->patternSource, id);
            EXPECT_EQ(pattern->patternKind, Feature::PatternKind::linear);
            EXPECT_EQ(pattern->patternCount, 3);
            EXPECT_EQ(pattern->patternDX, 60);
            EXPECT_EQ(pattern->patternDY, 0);
            EXPECT_EQ(document->undoDepth(), steps + 1);
            EXPECT_FALSE(document->messages.errorMessage.get()) << *document->messages.errorMessage.get();
            document->undo();
            EXPECT_EQ(documentSnapshot(*document), before);
        } else {
            EXPECT_FALSE(pattern);
            EXPECT_EQ(document->messages.errorMessage.get(), std::optional<std::string>(kPatternNeedsSource));
            EXPECT_EQ(document->undoDepth(), steps);
            EXPECT_EQ(documentSnapshot(*document), before) << "a refused pattern changes nothing else";
        }
    }
}
