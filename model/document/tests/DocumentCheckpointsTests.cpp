#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/persistence/package/tests/PackageTestSupport.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

namespace morvo {

namespace {

namespace fs = std::filesystem;
using Record = CheckpointRecord;
using Kind = CheckpointRecord::Kind;

using packagetest::processScratch;
using packagetest::ScratchEnvironment;
using test::featureRecord;
using test::fileWith;
// Settings and Drafts live in a scratch folder for the whole process.
const auto* const scratchEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

// A saved package in a scratch folder.
struct CheckpointFixture : ::testing::Test {
    fs::path scratch;
    fs::path package;
    std::shared_ptr<Document> doc = test::syncDocument();

    void SetUp() override {
        scratch = processScratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        package = scratch / "Plate.morvodoc";
        fs::create_directories(package);
    }

    CheckpointStore store() const { return CheckpointStore(package); }
    void writeIndex(const std::vector<Record>& records) {
        fs::create_directories(store().folder());
        store().writeIndex(records);
    }
    void savedAsPackage() { doc->files.fileURL.set(package); }

    Record record(std::int64_t id, Kind kind, std::optional<std::int64_t> parent = std::nullopt) {
        Record r;
        r.id = id;
        r.kind = kind;
        r.label = "r" + std::to_string(id);
        r.digest = "d" + std::to_string(id);
        r.parentMilestoneId = parent;
        return r;
    }
};

}  // namespace

TEST_F(CheckpointFixture, FirstAutomaticCheckIsStartAndAnUndoIsNotRecorded) {
    test::addBlock(*doc, 10);
    savedAsPackage();
    doc->autoCheckpoint();

    auto records = doc->checkpoints();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 1);
    EXPECT_EQ(records[0].kind, Kind::automatic);
    EXPECT_EQ(records[0].label, "Start");
    EXPECT_FALSE(records[0].hasThumbnail);
    EXPECT_TRUE(fs::exists(package / "checkpoints" / "000001.json"));
    EXPECT_FALSE(fs::exists(package / "checkpoints" / "000001.png"));
    EXPECT_EQ(records[0].digest, CheckpointStore::digest(doc->makeDocumentFile()));
    EXPECT_EQ(doc->history.historyVersion.get(), 1);

    // A second extrusion is a change of features.
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::join));
    doc->autoCheckpoint();
    records = doc->checkpoints();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].label, "Add Extrude");

    doc->undo();
    ASSERT_TRUE(doc->files.suppressAutoCheckpoint.get());
    doc->autoCheckpoint();
    EXPECT_FALSE(doc->files.suppressAutoCheckpoint.get());
    EXPECT_EQ(doc->checkpoints().size(), 2u);
    // The undone state is the baseline now: nothing changed since.
    doc->autoCheckpoint();
    EXPECT_EQ(doc->checkpoints().size(), 2u);
}

TEST_F(CheckpointFixture, OnlyFeaturesOrTheAssemblyMakeAnAutomaticCheckpoint) {
    test::addBlock(*doc, 10);
    savedAsPackage();
    doc->autoCheckpoint();
    ASSERT_EQ(doc->checkpoints().size(), 1u);

    // The sketch's geometry changes, its feature records do not.
    doc->part().sketches->front()->addRectangle({20, 20}, {25, 25});
    doc->part().variables.set({{"w", 4}});
    doc->autoCheckpoint();
    EXPECT_EQ(doc->checkpoints().size(), 1u);
    EXPECT_EQ(doc->history.historyVersion.get(), 1) << "a check that found no change moves only the baseline";

    doc->assembly.set(AssemblyModel{});
    doc->autoCheckpoint();
    EXPECT_EQ(doc->checkpoints().size(), 2u);
}

TEST_F(CheckpointFixture, AnAutomaticRecordOfAKnownStateIsSkippedButMovesTheBaseline) {
    test::addBlock(*doc, 10);
    savedAsPackage();
    ASSERT_TRUE(doc->recordCheckpoint(Kind::milestone));
    EXPECT_TRUE(fs::exists(package / "lastgood.json")) << "a clean milestone is the last good state";
    const int version = doc->history.historyVersion.get();
    doc->files.lastCheckpointFile.set(std::nullopt);

    EXPECT_FALSE(doc->recordCheckpoint(Kind::automatic));
    EXPECT_EQ(doc->checkpoints().size(), 1u);
    EXPECT_EQ(doc->history.historyVersion.get(), version + 1);
    EXPECT_EQ(doc->files.lastCheckpointFile.get(), doc->makeDocumentFile().toJson());
    // Other kinds record the same state again.
    EXPECT_TRUE(doc->recordCheckpoint(Kind::prerestore));
}

TEST_F(CheckpointFixture, AMilestoneIsNumberedAndAdoptsTheLooseRecordsBeforeIt) {
    savedAsPackage();
    writeIndex({record(1, Kind::automatic, 2), record(2, Kind::milestone), record(3, Kind::milestone),
                record(4, Kind::automatic), record(5, Kind::prerestore), record(6, Kind::external),
                record(7, Kind::automatic), record(8, Kind::automatic)});

    auto made = doc->recordCheckpoint(Kind::milestone, std::string("ready"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, 9);
    EXPECT_EQ(made->label, "Milestone 3");
    EXPECT_EQ(made->note, "ready");
    auto records = doc->checkpoints();
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0].parentMilestoneId, 2) << "an adopted record keeps its milestone";
    EXPECT_EQ(records[1].parentMilestoneId, std::nullopt);
    EXPECT_EQ(records[2].parentMilestoneId, std::nullopt);
    for (int i = 3; i < 8; ++i) EXPECT_EQ(records[i].parentMilestoneId, 9) << "record " << i + 1;
    EXPECT_EQ(records[8], *made);
    EXPECT_FALSE(fs::exists(package / "lastgood.json")) << "nothing built";
    EXPECT_EQ(doc->recordCheckpoint(Kind::prerestore)->label, "Before revert");
}

TEST_F(CheckpointFixture, LabelsNameWhatChanged) {
    const auto sketch = featureRecord(1, "sketch");
    const auto extrude = featureRecord(2, "extrude");
    const auto hole = featureRecord(3, "hole");
    DocumentFile edited = fileWith({sketch, extrude});
    edited.features[1].value = 12;
    DocumentFile withVariable = fileWith({sketch, extrude});
    withVariable.variables = std::vector<DocumentFile::VariableFile>{{"w", 3}};
    DocumentFile withSketch = fileWith({sketch, extrude});
    withSketch.sketches.push_back(DocumentFile::SketchFile{});
    DocumentFile stamped = fileWith({sketch, extrude});
    stamped.version = 5;
    stamped.occtVersion = "7.6.3";

    struct Case {
        DocumentFile previous, current;
        std::string label;
    };
    const std::vector<Case> cases = {
        {fileWith({sketch}), fileWith({sketch, extrude}), "Add Extrude"},
        {fileWith({}), fileWith({sketch, extrude}), "Add Extrude"},
        {fileWith({extrude}), fileWith({extrude, featureRecord(4, "fillet"), featureRecord(5, "fillet")}),
         "Add Fillet +1 features"},
        {fileWith({}), fileWith({featureRecord(4, "mirrorBody"), hole, featureRecord(6, "shell")}),
         "Add Mirrorbody +2 features"},
        {fileWith({extrude}), fileWith({extrude, featureRecord(7, "sketch")}), "Add Sketch"},
        {fileWith({extrude, hole}), fileWith({extrude}), "Delete Hole"},
        {fileWith({sketch, extrude}), edited, "Edit Extrude"},
        {fileWith({sketch, extrude}), withSketch, "Edit sketch"},
        {fileWith({sketch, extrude}), withVariable, "Edit variables"},
        {fileWith({sketch, extrude}), stamped, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Document::checkpointLabel(c.previous, c.current), c.label) << c.label;
}

TEST_F(CheckpointFixture, MetricsAndHealthDescribeTheBuild) {
    test::addBlock(*doc, 10);
    auto metrics = doc->checkpointMetrics();
    EXPECT_EQ(metrics.features, 1) << "sketches do not count";
    ASSERT_TRUE(metrics.volumeMM3);
    EXPECT_NEAR(*metrics.volumeMM3, 1000, 1e-6);
    EXPECT_FALSE(metrics.massG) << "no material";
    ASSERT_TRUE(metrics.bbox);
    ASSERT_EQ(metrics.bbox->size(), 6u);
    EXPECT_NEAR((*metrics.bbox)[3] - (*metrics.bbox)[0], 10, 1e-3);
    EXPECT_NEAR((*metrics.bbox)[5] - (*metrics.bbox)[2], 10, 1e-3);
    EXPECT_TRUE(doc->checkpointHealth().clean);

    doc->part().partMaterialId.set("pla");
    EXPECT_NEAR(*doc->checkpointMetrics().massG, 1.24, 1e-9);

    doc->messages.featureWarnings.set({{7, "a"}, {3, "b"}});
    doc->part().sketches->front()->referenceLost.set(true);
    auto health = doc->checkpointHealth();
    EXPECT_FALSE(health.clean);
    EXPECT_EQ(health.failedFeatureIds, (std::vector<std::int64_t>{3, 7}));
    EXPECT_EQ(health.lostSketchIds, (std::vector<std::int64_t>{doc->part().sketches->front()->id}));

    auto empty = test::syncDocument();
    EXPECT_EQ(empty->checkpointMetrics(), Record::Metrics{});
}

TEST_F(CheckpointFixture, ARebuildBringsTheHealthOfMatchingRecordsUpToDate) {
    test::addBlock(*doc, 10);
    savedAsPackage();
    doc->autoCheckpoint();
    auto records = store().readIndex();
    ASSERT_EQ(records.size(), 1u);
    records[0].health = Record::Health{false, {2}, {}};
    store().writeIndex(records);

    doc->clearReplayCache();
    doc->rebuild();
    EXPECT_EQ(store().readIndex()[0].health, (Record::Health{true, {}, {}}));
}

TEST_F(CheckpointFixture, TheDraftPackageHoldsTheHistoryOnceWritten) {
    test::addBlock(*doc, 10);
    EXPECT_FALSE(doc->checkpointStore());
    EXPECT_FALSE(doc->recordCheckpoint(Kind::milestone));
    EXPECT_EQ(doc->history.historyVersion.get(), 0);
    EXPECT_FALSE(doc->files.lastCheckpointFile.get());

    const fs::path draft = applicationSupportFolder() / "Drafts" / (doc->files.draftId.get() + ".morvodoc");
    ASSERT_TRUE(doc->writeAutosave());
    ASSERT_TRUE(fs::is_directory(draft));
    ASSERT_EQ(CheckpointStore(draft).readIndex().size(), 1u);
    EXPECT_EQ(CheckpointStore(draft).readIndex()[0].label, "Start");

    // The next write finds nothing new to record.
    ASSERT_TRUE(doc->writeAutosave());
    EXPECT_EQ(CheckpointStore(draft).readIndex().size(), 1u);

    // A saved flat file keeps using its draft package; a saved package wins.
    doc->files.fileURL.set(scratch / "Plate.morvo");
    EXPECT_EQ(doc->checkpointStore()->root(), draft);
    savedAsPackage();
    EXPECT_EQ(doc->checkpointStore()->root(), package);

    doc->isComponent.set(true);
    EXPECT_FALSE(doc->checkpointStore());
    doc->files.lastCheckpointFile.set(std::nullopt);
    doc->autoCheckpoint();
    doc->recordCheckpoint(Kind::milestone);
    EXPECT_FALSE(fs::exists(package / "checkpoints"));
}

TEST_F(CheckpointFixture, RestoreRecordsThePresentRevertsWithOneUndoStepAndSuppressesOneCheck) {
    test::addBlock(*doc, 10);
    savedAsPackage();
    doc->autoCheckpoint();  // 1: Start
    const DocumentFile start = doc->makeDocumentFile();
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::join));
    doc->autoCheckpoint();  // 2: Add Extrude
    const DocumentFile before = doc->makeDocumentFile();
    const std::size_t undoSteps = doc->history.undoStack->size();

    EXPECT_EQ(doc->restoreCheckpoint(1), "Reverted to Start");
    auto records = doc->checkpoints();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].kind, Kind::prerestore);
    EXPECT_EQ(records[2].label, "Before revert");
    EXPECT_EQ(doc->makeDocumentFile().features, start.features);
    EXPECT_TRUE(doc->shape());
    EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(doc->history.undoStack->size(), undoSteps + 1);

    doc->autoCheckpoint();
    EXPECT_EQ(doc->checkpoints().size(), 3u) << "the restored state is not recorded again";
    ASSERT_TRUE(doc->addExtrude(2, MKBooleanOp::join));
    doc->autoCheckpoint();
    records = doc->checkpoints();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].label, "Add Extrude");

    doc->undo();
    doc->undo();
    EXPECT_EQ(doc->makeDocumentFile().features, before.features) << "one undo step per revert";
}

TEST_F(CheckpointFixture, RestoringWhatIsGoneChangesNothing) {
    test::addBlock(*doc, 10);
    EXPECT_EQ(doc->restoreCheckpoint(1), "That checkpoint is gone") << "no store";
    savedAsPackage();
    doc->autoCheckpoint();
    doc->autoCheckpoint();
    const DocumentFile present = doc->makeDocumentFile();
    const std::size_t undoSteps = doc->history.undoStack->size();
    // A snapshot without its record, and a record without its snapshot.
    fs::copy_file(package / "checkpoints" / "000001.json", package / "checkpoints" / "000005.json");
    fs::remove(package / "checkpoints" / "000001.json");
    for (std::int64_t id : {1, 5, 9}) EXPECT_EQ(doc->restoreCheckpoint(id), "That checkpoint is gone") << id;
    EXPECT_EQ(doc->checkpoints().size(), 1u) << "no pre-restore record";
    EXPECT_EQ(doc->history.undoStack->size(), undoSteps);
    EXPECT_EQ(doc->makeDocumentFile(), present);
}

TEST_F(CheckpointFixture, LatestMilestoneAndLatestCheckpoint) {
    EXPECT_FALSE(doc->latestMilestone());
    savedAsPackage();
    writeIndex({record(1, Kind::automatic), record(2, Kind::milestone), record(3, Kind::automatic),
                record(4, Kind::prerestore)});
    EXPECT_EQ(doc->latestMilestone()->id, 2);
    EXPECT_EQ(doc->latestCheckpoint()->id, 3);

    doc->setCheckpointNote(3, std::string("x"));
    EXPECT_EQ(doc->checkpoints()[2].note, "x");
    EXPECT_EQ(doc->history.historyVersion.get(), 1);
    doc->files.fileURL.set(std::nullopt);
    doc->setCheckpointNote(3, std::nullopt);
    EXPECT_EQ(doc->history.historyVersion.get(), 2) << "bumped even without a store";
}

TEST_F(CheckpointFixture, ComparingShowsAndHidesTheGhostOfACheckpoint) {
    test::addBlock(*doc, 10);
    savedAsPackage();
    doc->autoCheckpoint();  // 1
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::join));
    doc->autoCheckpoint();  // 2
    // 3 holds an extrusion of a sketch that does not exist.
    DocumentFile broken;
    auto extrude = featureRecord(1, "extrude");
    extrude.sketchId = 42;
    extrude.value = 5;
    broken.features = {extrude};
    broken.nextFeatureId = 2;
    CheckpointStore::writeNewFile(store().snapshotFile(3), CheckpointStore::encoder().encode(broken));
    auto records = store().readIndex();
    records.push_back(record(3, Kind::automatic));
    store().writeIndex(records);

    doc->compareCheckpoint(1);
    EXPECT_EQ(doc->files.comparingCheckpointId.get(), 1);
    ASSERT_TRUE(doc->renderer().ghost());
    EXPECT_FALSE(doc->renderer().ghostTinted());
    EXPECT_NE(doc->renderer().ghost(), doc->renderer().mesh()) << "drawn by a document of its own";
    EXPECT_EQ(doc->checkpoints().size(), 3u) << "comparing records nothing";

    doc->compareCheckpoint(2);
    EXPECT_EQ(doc->files.comparingCheckpointId.get(), 2);
    auto shown = doc->renderer().ghost();
    doc->compareCheckpoint(3);
    EXPECT_EQ(doc->messages.errorMessage.get(), "That checkpoint does not build, so there is nothing to show");
    EXPECT_EQ(doc->files.comparingCheckpointId.get(), 2);
    EXPECT_EQ(doc->renderer().ghost(), shown);

    doc->compareCheckpoint(2);
    EXPECT_EQ(doc->files.comparingCheckpointId.get(), std::nullopt);
    EXPECT_FALSE(doc->renderer().ghost());

    doc->compareCheckpoint(1);
    doc->compareCheckpoint(77);  // no such snapshot
    EXPECT_EQ(doc->files.comparingCheckpointId.get(), std::nullopt);
    EXPECT_FALSE(doc->renderer().ghost());
}

TEST_F(CheckpointFixture, TheComparedCheckpointIsBuiltWithTheDocumentsServices) {
    test::addBlock(*doc, 10);
    int outlines = 0;
    doc->services().stepLookups.textOutlineLoops = [&](const std::string&, const std::optional<std::string>&, double,
                                                       double, double, double) {
        ++outlines;
        return MKLoops{};
    };
    Feature text;
    text.id = 3;
    text.kind = Feature::Kind::text;
    text.sketchId = doc->part().sketches->front()->id;
    text.textString = "Hi";
    text.textHeight = 2;
    doc->part().features.edit([&](std::vector<Feature>& features) { features.push_back(text); });
    savedAsPackage();
    doc->autoCheckpoint();  // 1

    outlines = 0;
    doc->compareCheckpoint(1);
    ASSERT_TRUE(doc->renderer().ghost());
    EXPECT_GT(outlines, 0) << "the text's outlines come from the same lookups";
}

}  // namespace morvo
