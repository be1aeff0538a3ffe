#include <gtest/gtest.h>

#include <filesystem>

#include "model/document/Document.h"
#include "model/persistence/checkpoints/CheckpointStore.h"
#include "model/persistence/checkpoints/LastGood.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

class LastGoodTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    std::shared_ptr<Document> doc = test::syncDocument();
    fs::path package;

    void SetUp() override {
        setApplicationSupportOverride(scratch / "support");
        package = scratch / "Part.morvodoc";
    }
    void TearDown() override { setApplicationSupportOverride({}); }

    // An extrude of a sketch that is not there: the rebuild fails it.
    void breakBuild(Document& into) {
        into.pushUndoStep();
        Feature broken;
        broken.id = into.part().nextFeatureId.get();
        broken.kind = Feature::Kind::fillet;
        broken.edgeNames = {"no such edge"};
        broken.value = 2;
        into.addFeature(broken);
        into.part().nextFeatureId.set(broken.id + 1);
        into.rebuild();
        ASSERT_FALSE(into.checkpointHealth().clean)
            << into.messages.errorMessage->value_or("(none)") << into.messages.failedFeatures->size();
    }
    std::string lastGoodJson() const { return readFile(package / LastGood::snapshotName); }
    std::string lastGoodStl() const { return readFile(package / LastGood::meshName); }
};

std::uint32_t stlCount(const std::string& bytes) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(bytes.at(80 + i));
    return n;
}

}  // namespace

TEST_F(LastGoodTest, ACleanPackageSaveWritesBothFiles) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(package), "Saved Part.morvodoc");
    const auto content = LastGood::readSnapshot(package);
    ASSERT_TRUE(content);
    EXPECT_EQ(*content, doc->makeDocumentFile());
    const auto mesh = LastGood::readMesh(package);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->faces.size(), 1u);
    EXPECT_EQ(mesh->faces[0].indexCount / 3, stlCount(lastGoodStl()));
    EXPECT_GT(stlCount(lastGoodStl()), 0u);

    // A flat file has no package, so nothing is recorded beside it.
    auto flat = test::syncDocument();
    test::addBlock(*flat, 4);
    ASSERT_EQ(flat->save(scratch / "flat.morvo"), "Saved flat.morvo");
    EXPECT_FALSE(flat->packageURL());
    EXPECT_FALSE(fs::exists(scratch / LastGood::snapshotName));
}

TEST_F(LastGoodTest, AutosavesFollowTheContentButTheMeshAtMostOnceAMinute) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(package), "Saved Part.morvodoc");
    const auto stl = lastGoodStl();

    test::addBlock(*doc, 6);
    ASSERT_TRUE(doc->writeAutosave());
    EXPECT_EQ(*LastGood::readSnapshot(package), doc->makeDocumentFile());
    EXPECT_EQ(lastGoodStl(), stl) << "the mesh waits for the minute to pass";

    fs::remove(package / LastGood::meshName);
    ASSERT_TRUE(doc->writeAutosave());
    EXPECT_TRUE(fs::exists(package / LastGood::meshName)) << "a missing mesh is written at once";

    // A broken build leaves both files alone.
    const auto json = lastGoodJson();
    const auto mesh = lastGoodStl();
    breakBuild(*doc);
    ASSERT_TRUE(doc->writeAutosave());
    EXPECT_EQ(lastGoodJson(), json);
    EXPECT_EQ(lastGoodStl(), mesh);
}

TEST_F(LastGoodTest, AnUnsavedDocumentRecordsIntoItsDraftOnceWritten) {
    test::addBlock(*doc, 4);
    EXPECT_FALSE(doc->packageURL()) << "no draft package yet";
    ASSERT_TRUE(doc->writeAutosave());
    ASSERT_EQ(doc->packageURL(), doc->draftPackageURL());
    EXPECT_TRUE(fs::exists(doc->draftPackageURL() / LastGood::snapshotName));
    EXPECT_TRUE(fs::exists(doc->draftPackageURL() / LastGood::meshName));
}

TEST_F(LastGoodTest, AFileThatNoLongerBuildsIsOfferedItsLastGoodState) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(package), "Saved Part.morvodoc");
    const auto good = doc->makeDocumentFile();

    auto clean = test::syncDocument();
    ASSERT_EQ(clean->open(package), "Opened Part.morvodoc");
    EXPECT_FALSE(clean->files.lastGoodOffer->has_value()) << "a clean file is offered nothing";

    breakBuild(*doc);
    ASSERT_TRUE(doc->writeAutosave());
    const auto broken = doc->makeDocumentFile();

    auto reader = test::syncDocument();
    ASSERT_EQ(reader->open(package), "Opened Part.morvodoc");
    ASSERT_TRUE(reader->files.lastGoodOffer->has_value());
    EXPECT_EQ(reader->files.lastGoodOffer.get()->digest, CheckpointStore::digest(good));
    EXPECT_TRUE(reader->files.lastGoodOffer.get()->hasMesh);

    reader->files.comparingCheckpointId.set(3);
    reader->showLastGood();
    EXPECT_TRUE(reader->renderer().ghost());
    EXPECT_FALSE(reader->files.comparingCheckpointId->has_value());

    EXPECT_EQ(reader->restoreLastGood(), "Restored the last state that built cleanly");
    EXPECT_EQ(reader->makeDocumentFile(), good);
    EXPECT_TRUE(reader->checkpointHealth().clean);
    EXPECT_FALSE(reader->files.lastGoodOffer->has_value());
    EXPECT_FALSE(reader->renderer().ghost());
    EXPECT_TRUE(reader->files.hasUnsavedChanges.get());
    const auto records = reader->checkpoints();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, CheckpointRecord::Kind::prerestore);
    EXPECT_EQ(records.back().digest, CheckpointStore::digest(broken));

    reader->undo();
    EXPECT_EQ(reader->makeDocumentFile(), broken);
    EXPECT_EQ(reader->restoreLastGood(), "Nothing to restore");
}

TEST_F(LastGoodTest, TheOfferFindsItsCheckpointAndMissingFilesAreSaidPlainly) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(package), "Saved Part.morvodoc");
    const auto record = doc->recordCheckpoint(CheckpointRecord::Kind::milestone, std::string("good"));
    ASSERT_TRUE(record);
    breakBuild(*doc);
    ASSERT_TRUE(doc->writeAutosave());

    doc->refreshLastGoodOffer();
    ASSERT_TRUE(doc->files.lastGoodOffer->has_value());
    EXPECT_EQ(doc->files.lastGoodOffer.get()->checkpointId, record->id);

    fs::remove(package / LastGood::meshName);
    fs::remove(package / LastGood::snapshotName);
    doc->refreshLastGoodOffer();
    EXPECT_FALSE(doc->files.lastGoodOffer->has_value()) << "nothing on record, nothing offered";
    doc->showLastGood();
    EXPECT_EQ(doc->messages.errorMessage.get(), "No saved build of the last good state to show");
    EXPECT_FALSE(doc->renderer().ghost());

    doc->files.lastGoodOffer.set(LastGood::Offer{"0", std::nullopt, false});
    EXPECT_EQ(doc->restoreLastGood(), "The last good state is gone");
    EXPECT_FALSE(doc->files.lastGoodOffer->has_value());
}
