#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/tests/Scratch.h"

namespace morvo {
namespace {

// Two separate 20 × 20 × 10 blocks from one sketch.
std::shared_ptr<Document> twoBlocks() {
    return test::blockDocument(10, {test::Corners{0, 0, 20, 20}, test::Corners{40, 0, 60, 20}});
}

std::size_t facesDrawn(Document& doc) {
    const auto& mesh = doc.renderer().mesh();
    return mesh ? mesh->faces.size() : 0;
}

// A named face of the body with that lump.
std::string faceOfBody(Document& doc, int lump) {
    const auto& structure = doc.bodyStructure();
    return structure->faceNames[static_cast<std::size_t>(structure->lumps[static_cast<std::size_t>(lump)].faceIds[2] - 1)];
}

TEST(DocumentBodies, RowsListTwoBodiesOrNoneAndTheSplitIsKeptPerShape) {
    auto single = test::blockDocument(10);
    EXPECT_TRUE(single->bodyRows().empty());
    EXPECT_EQ(single->hiddenLumps(), std::set<int>{});

    auto doc = twoBlocks();
    const auto rows = doc->bodyRows();
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].name, "Body " + std::to_string(i + 1));
        EXPECT_NEAR(rows[static_cast<std::size_t>(i)].volume, 4000, 1e-6);
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].faceIds.size(), 6u);
        EXPECT_FALSE(rows[static_cast<std::size_t>(i)].hidden);
    }
    const auto* cached = &doc->bodyStructure()->lumps;
    EXPECT_EQ(&doc->bodyStructure()->lumps, cached);
    const MKShapeRef before = doc->shape();
    doc->clearReplayCache();
    doc->rebuild();
    ASSERT_NE(doc->shape(), before);
    EXPECT_EQ(doc->bodyStructure()->shape, doc->shape()) << "a new shape object is split again";

    // Two stored names on one body: the face name that sorts first wins.
    const std::string a = faceOfBody(*doc, 1);
    const std::string b = doc->bodyStructure()->lumps[1].anchorFaceName;
    doc->part().bodyNames.set({{std::max(a, b), "Second"}, {std::min(a, b), "First"}, {"gone|face", "Lost"}});
    EXPECT_EQ(doc->bodyRows()[1].name, "First");
    EXPECT_EQ(doc->bodyRows()[1].anchor, std::min(a, b));
    EXPECT_EQ(doc->bodyRows()[0].name, "Body 1");
}

TEST(DocumentBodies, HidingLeavesTheBodyOutOfTheMeshOnlyAndSurvivesUndoAndRebuild) {
    auto doc = twoBlocks();
    ASSERT_EQ(facesDrawn(*doc), 12u);
    const auto edgesBefore = doc->renderer().mesh()->edges.size();
    const auto steps = doc->history.undoStack->size();

    doc->setBodyHidden(1, true);
    const auto& mesh = doc->renderer().mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->faces.size(), 6u);
    std::int64_t next = 0;
    const auto& lumps = doc->bodyStructure()->faceLumps;
    for (const MKTessFace& face : mesh->faces) {
        EXPECT_EQ(face.indexStart, next);
        next += face.indexCount;
        EXPECT_EQ(lumps[static_cast<std::size_t>(face.faceId - 1)], 0);
    }
    EXPECT_EQ(static_cast<std::size_t>(next * 4), mesh->indices.size());
    EXPECT_EQ(mesh->edges.size(), edgesBefore - 12);
    EXPECT_NEAR(MKKernel::volumeOf(doc->shape()), 8000, 1e-6);
    EXPECT_TRUE(doc->bodyRows()[1].hidden);
    EXPECT_EQ(doc->history.undoStack->size(), steps + 1);

    doc->clearReplayCache();
    doc->rebuild();
    EXPECT_EQ(facesDrawn(*doc), 6u) << "still hidden after a rebuild";

    doc->undo();
    EXPECT_EQ(facesDrawn(*doc), 12u);
    EXPECT_FALSE(doc->bodyRows()[1].hidden);

    // Every body hidden: nothing drawn. Show Only isolates, then shows all.
    doc->setBodyHidden(0, true);
    doc->setBodyHidden(1, true);
    EXPECT_FALSE(doc->renderer().mesh());
    doc->showOnlyBody(1);
    EXPECT_EQ(facesDrawn(*doc), 6u);
    EXPECT_TRUE(doc->bodyRows()[0].hidden);
    doc->showOnlyBody(1);
    EXPECT_EQ(facesDrawn(*doc), 12u);

    // A lump without a row changes nothing.
    const auto stepsNow = doc->history.undoStack->size();
    doc->setBodyHidden(5, true);
    doc->renameBody(-1, "X");
    doc->showOnlyBody(2);
    EXPECT_EQ(doc->history.undoStack->size(), stepsNow);
}

TEST(DocumentBodies, SavedNamesAndHiddenBodiesComeBackWithTheFile) {
    auto doc = twoBlocks();
    doc->renameBody(0, "  Lid \n");
    doc->setBodyHidden(1, true);
    auto reopened = test::syncDocument();
    reopened->applyDocumentFile(doc->makeDocumentFile());
    const auto rows = reopened->bodyRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Lid");
    EXPECT_TRUE(rows[1].hidden);
    EXPECT_EQ(facesDrawn(*reopened), 6u);
}

TEST(DocumentBodies, RenamingToBlankOrTheDefaultNameClearsIt) {
    auto doc = twoBlocks();
    doc->renameBody(1, "Lid");
    EXPECT_EQ(doc->bodyRows()[1].name, "Lid");
    EXPECT_EQ(doc->part().bodyNames->size(), 1u);
    for (const char* text : {"   ", "Body 2"}) {
        doc->renameBody(1, "Lid");
        doc->renameBody(1, text);
        EXPECT_EQ(doc->bodyRows()[1].name, "Body 2") << text;
        EXPECT_TRUE(doc->part().bodyNames->empty()) << text;
    }
}

TEST(DocumentBodies, ColouringPaintsOneBodyAndRefusesAFaceThatDoesNotResolve) {
    auto doc = twoBlocks();
    const auto steps = doc->history.undoStack->size();
    doc->colourBody("no|such|face", std::string("#C8102E"));
    EXPECT_EQ(doc->messages.errorMessage.get(), "Pick a face on the body to colour");
    EXPECT_EQ(doc->history.undoStack->size(), steps);
    doc->messages.errorMessage.set(std::nullopt);

    const std::string face = faceOfBody(*doc, 1);
    doc->colourBody(doc->bodyStructure()->lumps[1].anchorFaceName, std::string("#0057B8"));
    doc->colourBody(face, std::string("#C8102E"));
    EXPECT_EQ(doc->part().bodyColours.get(), (std::map<std::string, std::string>{{face, "#C8102E"}}))
        << "one entry per body";
    EXPECT_EQ(doc->bodyColourByLump(doc->shape()), (std::map<int, std::string>{{1, "#C8102E"}}));
    EXPECT_EQ(doc->bodyRows()[1].colour, "#C8102E");
    const auto& tints = doc->renderer().faceTints;
    ASSERT_EQ(tints.size(), 6u);
    EXPECT_FLOAT_EQ(tints[0].rgba[0], 200.0f / 255);
    EXPECT_FLOAT_EQ(tints[0].rgba[3], 1.0f);

    // Tints follow a rebuild, which sets a fresh mesh.
    doc->clearReplayCache();
    doc->rebuild();
    EXPECT_EQ(doc->renderer().faceTints.size(), 6u);

    doc->colourBody(face, std::nullopt);
    EXPECT_TRUE(doc->part().bodyColours->empty());
    EXPECT_TRUE(doc->renderer().faceTints.empty());
    EXPECT_FALSE(doc->hasBodyColours());
}

TEST(DocumentBodies, OneBodyGoesToAnStlFileAndAMissingBodyIsNamed) {
    test::ScratchFolder folder;
    auto doc = twoBlocks();
    EXPECT_TRUE(doc->exportBodySTL(1, folder / "body-2.stl"));
    // Binary STL: every vertex of the written box lies on the second block.
    std::ifstream file(folder / "body-2.stl", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GT(bytes.size(), 84u);
    std::uint32_t triangles = 0;
    std::memcpy(&triangles, bytes.data() + 80, 4);
    EXPECT_EQ(bytes.size(), 84u + 50u * triangles);
    EXPECT_EQ(triangles, 12u);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        for (int v = 0; v < 3; ++v) {
            float x = 0;
            std::memcpy(&x, bytes.data() + 84 + 50 * t + 12 + 12 * v, 4);
            EXPECT_GE(x, 40 - 1e-4);
            EXPECT_LE(x, 60 + 1e-4);
        }
    }
    EXPECT_FALSE(doc->exportBodySTL(5, folder / "body-6.stl"));
    EXPECT_EQ(doc->messages.errorMessage.get(), "There is no body 6 to export");
    EXPECT_FALSE(std::filesystem::exists(folder / "body-6.stl"));
    auto empty = test::syncDocument();
    EXPECT_FALSE(empty->exportBodySTL(0, folder / "none.stl"));
    EXPECT_FALSE(empty->messages.errorMessage.get());
}

}  // namespace
}  // namespace morvo
