#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/persistence/checkpoints/CheckpointStore.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "model/persistence/package/tests/PackageTestSupport.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/files/Coordination.h"

namespace morvo {
namespace {

using namespace packagetest;
namespace Package = DocumentPackage;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

// A document saved in a package by this installation.
struct SavedDocument {
    fs::path url;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    explicit SavedDocument(const std::string& name, const std::string& fileName = "Part.morvodoc")
        : url(scratch(name) / fileName) {
        Package::write(doc->makeDocumentFile(), url, std::nullopt, std::nullopt, std::nullopt,
                       PackagePresenter::writerId(), std::string("Here"), "dev");
        doc->files.fileURL.set(url);
    }

    // Another installation's save.
    void foreignSave(const DocumentFile& content, std::optional<std::string> writerId = std::string("OTHER-WRITER"),
                     std::optional<std::string> host = std::string("Workshop")) const {
        Package::writeCoordinated(content, url, std::nullopt, std::nullopt, std::nullopt, writerId, host, "9.9");
    }

    std::vector<CheckpointRecord> records() const { return CheckpointStore(url).readIndex(); }
};

DocumentFile otherContent(double depth = 10) {
    DocumentFile file = plainDocument();
    file.features[1].value = depth;
    return file;
}

TEST(ExternalChange, OwnSavesRecordNothing) {
    SavedDocument saved("own");
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    // Even with different content on disk, this installation's id means it was ours.
    Package::write(otherContent(), saved.url, std::nullopt, std::nullopt, std::nullopt, PackagePresenter::writerId(),
                   std::string("Here"), "dev");
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    EXPECT_TRUE(saved.records().empty());
    EXPECT_EQ(saved.doc->history.historyVersion.get(), 0);
}

TEST(ExternalChange, AForeignSaveBecomesOneCheckpointAndOneOffer) {
    SavedDocument saved("foreign");
    const DocumentFile theirs = otherContent();
    saved.foreignSave(theirs);

    const auto record = saved.doc->checkExternalChange();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id, 1);
    EXPECT_EQ(record->kind, CheckpointRecord::Kind::external);
    EXPECT_EQ(record->label.rfind("From Workshop \u00B7 ", 0), 0u) << record->label;
    EXPECT_EQ(record->writer, "Workshop");
    EXPECT_EQ(record->metrics.features, 1) << "the sketch record is not counted";
    EXPECT_FALSE(record->hasThumbnail);
    EXPECT_FALSE(record->health.has_value());
    EXPECT_FALSE(record->parentMilestoneId.has_value());
    EXPECT_TRUE(fs::exists(saved.url / "checkpoints" / "000001.json"));
    EXPECT_EQ(saved.records().size(), 1u);
    EXPECT_EQ(saved.doc->files.externalChange.get(), (Document::ExternalChange{1, "Workshop"}));
    EXPECT_EQ(saved.doc->history.historyVersion.get(), 1);
    EXPECT_EQ(saved.doc->files.lastExternalDigest.get(), CheckpointStore::digest(Package::read(saved.url)));
    EXPECT_TRUE(saved.doc->makeDocumentFile().features.empty()) << "ours stands";

    // The same content reported again is not taken twice.
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    saved.foreignSave(theirs);
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    EXPECT_EQ(saved.records().size(), 1u);

    // New foreign content is.
    saved.foreignSave(otherContent(20), std::string("OTHER-WRITER"), std::nullopt);
    const auto second = saved.doc->checkExternalChange();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(second->writer, "another Mac");
    EXPECT_EQ(second->label.rfind("From another Mac \u00B7 ", 0), 0u);
    EXPECT_EQ(saved.doc->files.externalChange.get(), (Document::ExternalChange{2, "another Mac"}));
}

TEST(ExternalChange, ContentEqualToTheOpenDocumentIsNoChange) {
    SavedDocument saved("equal");
    saved.foreignSave(saved.doc->makeDocumentFile());
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    // A header without a writer id is judged by content alone.
    saved.foreignSave(saved.doc->makeDocumentFile(), std::nullopt);
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    saved.foreignSave(otherContent(), std::nullopt);
    EXPECT_TRUE(saved.doc->checkExternalChange().has_value());
}

TEST(ExternalChange, AFailedRecordingIsTriedAgain) {
    SavedDocument saved("retry");
    saved.foreignSave(otherContent());
    // Something in the way of the checkpoints folder.
    writeFileAtomically(saved.url / "checkpoints", "in the way");
    EXPECT_EQ(saved.doc->checkExternalChange(), std::nullopt);
    EXPECT_EQ(saved.doc->files.lastExternalDigest.get(), std::nullopt) << "not marked as taken";
    EXPECT_EQ(saved.doc->files.externalChange.get(), std::nullopt);
    EXPECT_EQ(saved.doc->history.historyVersion.get(), 0);

    fs::remove(saved.url / "checkpoints");
    const auto record = saved.doc->checkExternalChange();
    ASSERT_TRUE(record.has_value()) << "the other writer's save is still taken in";
    EXPECT_EQ(saved.records().size(), 1u);
}

TEST(ExternalChange, OnlySavedPackagesAreWatched) {
    SavedDocument upper("upper", "PART.MORVODOC");
    upper.doc->watchPackage();
    EXPECT_NE(upper.doc->files.presenter.get(), nullptr) << "the extension test ignores case";
    upper.foreignSave(otherContent());
    EXPECT_TRUE(upper.doc->checkExternalChange().has_value());

    SavedDocument flat("flat", "Part.morvo");
    flat.doc->watchPackage();
    EXPECT_EQ(flat.doc->files.presenter.get(), nullptr);
    EXPECT_EQ(flat.doc->checkExternalChange(), std::nullopt);

    SavedDocument component("component");
    component.doc->isComponent.set(true);
    component.doc->watchPackage();
    EXPECT_EQ(component.doc->files.presenter.get(), nullptr);
    component.foreignSave(otherContent());
    EXPECT_EQ(component.doc->checkExternalChange(), std::nullopt);

    auto unsaved = Document::make(nullptr);
    unsaved->watchPackage();
    EXPECT_EQ(unsaved->files.presenter.get(), nullptr);
    EXPECT_EQ(unsaved->checkExternalChange(), std::nullopt);

    // Watching again replaces the presenter; a flat file drops it.
    upper.doc->watchPackage();
    const auto first = upper.doc->files.presenter.get();
    upper.doc->watchPackage();
    EXPECT_NE(upper.doc->files.presenter.get(), first);
    upper.doc->files.fileURL.set(upper.url.parent_path() / "Part.morvo");
    upper.doc->watchPackage();
    EXPECT_EQ(upper.doc->files.presenter.get(), nullptr);
}

TEST(ExternalChange, ThePresenterTurnsAnotherWritersSaveIntoOneOffer) {
    SavedDocument saved("presenter");
    saved.doc->watchPackage();
    mainQueue().drain();

    // A save from another process, seen only through the folder watch.
    Package::write(otherContent(), saved.url, std::nullopt, std::nullopt, std::nullopt, std::string("OTHER"),
                   std::string("Laptop"), "9.9");
    const bool offered = mainQueue().runUntil([&] { return saved.doc->files.externalChange.get().has_value(); },
                                              std::chrono::seconds(5));
    ASSERT_TRUE(offered);
    mainQueue().runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(saved.records().size(), 1u) << "many notifications, one checkpoint";
    EXPECT_EQ(saved.doc->files.externalChange.get()->host, "Laptop");

    // Our own coordinated save is heard too, and records nothing.
    Package::writeCoordinated(saved.doc->makeDocumentFile(), saved.url, std::nullopt, std::nullopt, std::nullopt,
                              PackagePresenter::writerId(), std::string("Here"), "dev");
    mainQueue().runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(saved.records().size(), 1u);

    // A document that went away leaves its presenter's closures harmless.
    auto presenter = saved.doc->files.presenter.get();
    saved.doc.reset();
    presenter->presentedItemDidChange();
    EXPECT_NO_THROW(mainQueue().drain());
}

TEST(ConflictVersions, EachReadableCopyBecomesACheckpointWithoutAnOffer) {
    SavedDocument saved("conflicts");
    const fs::path copy = scratch("conflict-copy") / "Part.morvodoc";
    Package::write(otherContent(), copy, std::nullopt, std::nullopt, std::nullopt, std::string("X"), std::string("Y"),
                   "dev");
    std::vector<fs::path> resolved;
    setConflictVersionSource({[&](const fs::path&) {
                                  return std::vector<FileVersion>{
                                      {copy, std::string("Laptop"), std::nullopt},
                                      {copy.parent_path() / "Gone.morvodoc", std::nullopt, std::nullopt},
                                      {copy, std::nullopt, std::chrono::system_clock::now()},
                                  };
                              },
                              [&](const FileVersion& version) { resolved.push_back(version.url); }});
    saved.doc->adoptConflictVersions();
    setConflictVersionSource({});

    EXPECT_EQ(resolved.size(), 3u) << "unreadable copies are resolved too";
    const auto records = saved.records();
    ASSERT_EQ(records.size(), 2u) << "the same content twice is still recorded twice";
    EXPECT_EQ(records[0].label.rfind("Conflict from Laptop \u00B7 ", 0), 0u) << records[0].label;
    EXPECT_EQ(records[0].writer, "Laptop");
    EXPECT_EQ(records[0].metrics.features, 2) << "every feature record counts";
    EXPECT_EQ(records[1].writer, "another Mac");
    EXPECT_EQ(saved.doc->history.historyVersion.get(), 1);
    EXPECT_EQ(saved.doc->files.externalChange.get(), std::nullopt);
    EXPECT_EQ(saved.doc->files.lastExternalDigest.get(), std::nullopt);

    // Without a source there are none on this desktop: nothing changes.
    saved.doc->adoptConflictVersions();
    EXPECT_EQ(saved.doc->history.historyVersion.get(), 1);
}

}  // namespace
}  // namespace morvo
