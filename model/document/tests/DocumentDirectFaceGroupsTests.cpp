#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using Grouping = Document::FaceGrouping;

// Two 20 × 20 blocks 10 high (F2, F4) and a round post 20 high (F6), apart.
struct SteppedParts : ::testing::Test {
    std::shared_ptr<Document> doc = test::syncDocument();

    void SetUp() override {
        auto first = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        first->addRectangle({0, 0}, {20, 20});
        ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::none));
        auto second = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        second->addRectangle({30, 0}, {50, 20});
        ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::join));
        auto post = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        post->addCircle(post->addPoint(70, 10), 5);
        ASSERT_TRUE(doc->addExtrude(20, MKBooleanOp::join));
        doc->exitSketch();
        ASSERT_TRUE(doc->shape());
    }

    std::vector<std::string> sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    // The post's wall, in however many faces the kernel splits it.
    std::vector<std::string> curvedFaces() const {
        std::vector<std::string> names;
        for (std::int64_t id = 1; id <= doc->shape()->faceCount(); ++id) {
            auto name = doc->shape()->nameForFaceId(id);
            if (name && name->starts_with("F6|") && !doc->shape()->planeForFaceNamed(*name)) names.push_back(*name);
        }
        return names;
    }
};

}  // namespace

TEST_F(SteppedParts, FacesGroupWithAFlatPickedFace) {
    EXPECT_EQ(sorted(doc->similarFaceNames("F2|end", Grouping::coplanar)),
              (std::vector<std::string>{"F2|end", "F4|end"}));
    EXPECT_EQ(sorted(doc->similarFaceNames("F2|end", Grouping::parallel)),
              (std::vector<std::string>{"F2|end", "F2|start", "F4|end", "F4|start", "F6|end", "F6|start"}));
    EXPECT_EQ(sorted(doc->similarFaceNames("F2|end", Grouping::sameArea)),
              (std::vector<std::string>{"F2|end", "F2|start", "F4|end", "F4|start"}));
    // Centres at the height of the blocks' tops: the tops and the post's wall.
    std::vector<std::string> wall = curvedFaces();
    ASSERT_FALSE(wall.empty());
    std::vector<std::string> tied = wall;
    tied.insert(tied.end(), {"F2|end", "F4|end"});
    EXPECT_EQ(sorted(doc->similarFaceNames("F2|end", Grouping::tiedAtTop)), sorted(tied));

    // A curved pick groups nothing under any grouping.
    for (Grouping grouping : {Grouping::coplanar, Grouping::parallel, Grouping::sameArea, Grouping::tiedAtTop}) {
        EXPECT_TRUE(doc->similarFaceNames(wall.front(), grouping).empty());
    }
}

TEST_F(SteppedParts, SelectingAGroupNeedsExactlyOnePickedFace) {
    doc->selectFace(doc->shape()->faceIdForName("F4|end"), false);
    EXPECT_EQ(doc->selectSimilarFaces(Grouping::coplanar), 2);
    EXPECT_EQ(sorted(doc->selection.selectedFaceNames.get()), (std::vector<std::string>{"F2|end", "F4|end"}));

    EXPECT_EQ(doc->selectSimilarFaces(Grouping::parallel), 0);
    EXPECT_EQ(doc->selection.selectedFaceNames->size(), 2u);

    doc->selectFace(doc->shape()->faceIdForName(curvedFaces().front()), false);
    EXPECT_EQ(doc->selectSimilarFaces(Grouping::sameArea), 0);
    EXPECT_EQ(doc->selection.selectedFaceNames->size(), 1u);
    EXPECT_FALSE(doc->faceCentreHeight(0));
}

}  // namespace morvo
