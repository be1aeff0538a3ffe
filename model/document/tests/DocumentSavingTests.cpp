#include <gtest/gtest.h>

#include <filesystem>

#include "model/document/Document.h"
#include "model/persistence/drafts/Drafts.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

class SavingTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    std::shared_ptr<Document> doc = test::syncDocument();

    void SetUp() override { setApplicationSupportOverride(scratch / "support"); }
    void TearDown() override { setApplicationSupportOverride({}); }

    fs::path drafts() const { return scratch / "support" / "Drafts"; }
    static Json documentJson(const fs::path& package) { return readJson(readFile(package / "document.json")); }
};

}  // namespace

TEST_F(SavingTest, AFlatSaveIsOnePrettySortedFileOfTheLowestVersion) {
    test::addBlock(*doc, 4);
    ASSERT_TRUE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(doc->save(scratch / "p.morvo"), "Saved p.morvo");
    EXPECT_EQ(doc->files.fileURL.get(), scratch / "p.morvo");
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());

    const std::string text = readFile(scratch / "p.morvo");
    EXPECT_NE(text.find("\n  \"features\""), std::string::npos) << "pretty-printed";
    EXPECT_LT(text.find("\"features\""), text.find("\"namingVersion\""));
    EXPECT_LT(text.find("\"namingVersion\""), text.find("\"version\""));
    const Json json = readJson(text);
    EXPECT_EQ(json["version"], 2);
    EXPECT_EQ(json["namingVersion"], 2);
    EXPECT_FALSE(json.contains("lengthUnit"));
    EXPECT_FALSE(json.contains("variables"));
    // Neither a package nor a draft comes of a flat save.
    EXPECT_FALSE(fs::exists(drafts() / (doc->files.draftId.get() + ".morvodoc")));

    // Any other extension is a flat file too.
    EXPECT_EQ(doc->save(scratch / "part.json"), "Saved part.json");
    EXPECT_TRUE(fs::is_regular_file(scratch / "part.json"));
}

TEST_F(SavingTest, AFlatSaveDropsTheDraftAndTheWriteStillWaiting) {
    test::addBlock(*doc, 4);
    doc->files.autoSaver.noteChange();
    doc->files.autoSaver.flush();
    const fs::path draft = drafts() / (doc->files.draftId.get() + ".morvodoc");
    ASSERT_TRUE(fs::exists(draft));
    doc->files.autoSaver.noteChange();

    EXPECT_EQ(doc->save(scratch / "p.morvo"), "Saved p.morvo");
    EXPECT_FALSE(fs::exists(draft)) << "the start screen would list a second copy of the saved work";
    EXPECT_FALSE(doc->files.autoSaver.needsWrite);
    doc->files.autoSaver.flush();
    EXPECT_FALSE(fs::exists(draft));
}

TEST_F(SavingTest, APackageSaveByExtensionInAnyCase) {
    test::addBlock(*doc, 4);
    EXPECT_EQ(doc->save(scratch / "P.MORVODOC", std::string("png")), "Saved P.MORVODOC");
    ASSERT_TRUE(fs::is_directory(scratch / "P.MORVODOC"));
    EXPECT_EQ(documentJson(scratch / "P.MORVODOC")["version"], 3);
    EXPECT_EQ(readFile(scratch / "P.MORVODOC" / "thumbnail.png"), "png");
    EXPECT_TRUE(doc->isSavedAsPackage());
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    EXPECT_TRUE(doc->files.presenter.get()) << "a saved package is watched";
}

TEST_F(SavingTest, AFailedSaveKeepsTheFileAndTheUnsavedState) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(scratch / "a.morvo"), "Saved a.morvo");
    test::addBlock(*doc, 4);
    writeFileAtomically(scratch / "plain", "a file, not a folder");
    for (const auto& target : {scratch / "plain" / "b.morvo", scratch / "plain" / "b.morvodoc"}) {
        const auto answer = doc->save(target);
        EXPECT_TRUE(answer.starts_with("Save failed: ")) << answer;
        EXPECT_EQ(doc->files.fileURL.get(), scratch / "a.morvo");
        EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    }
}

TEST_F(SavingTest, TheFirstPackageSaveTakesTheDraftAlong) {
    test::addBlock(*doc, 4);
    ASSERT_TRUE(doc->writeAutosave());
    const fs::path draft = drafts() / (doc->files.draftId.get() + ".morvodoc");
    ASSERT_TRUE(fs::is_directory(draft));
    fs::create_directories(draft / "checkpoints");
    writeFileAtomically(draft / "checkpoints" / "index.json", "[]");

    EXPECT_EQ(doc->save(scratch / "Part.morvodoc"), "Saved Part.morvodoc");
    EXPECT_FALSE(fs::exists(draft));
    EXPECT_EQ(readFile(scratch / "Part.morvodoc" / "checkpoints" / "index.json"), "[]");
    EXPECT_EQ(DocumentPackage::read(scratch / "Part.morvodoc"), doc->makeDocumentFile());
}

TEST_F(SavingTest, SavingOverAPackageWritesInPlaceAndDropsTheDraft) {
    auto other = test::syncDocument();
    test::addBlock(*other, 4);
    ASSERT_EQ(other->save(scratch / "Old.morvodoc"), "Saved Old.morvodoc");
    writeFileAtomically(scratch / "Old.morvodoc" / "keep.txt", "kept");

    test::addBlock(*doc, 4);
    ASSERT_TRUE(doc->writeAutosave());
    const fs::path draft = drafts() / (doc->files.draftId.get() + ".morvodoc");
    ASSERT_TRUE(fs::exists(draft));
    EXPECT_EQ(doc->save(scratch / "Old.morvodoc"), "Saved Old.morvodoc");
    EXPECT_FALSE(fs::exists(draft));
    EXPECT_EQ(readFile(scratch / "Old.morvodoc" / "keep.txt"), "kept");
    EXPECT_EQ(DocumentPackage::read(scratch / "Old.morvodoc"), doc->makeDocumentFile());
}

TEST_F(SavingTest, OpeningAFileAnswersItsDriftNote) {
    test::addBlock(*doc, 4);
    Json json = doc->makeDocumentFile().toJson();
    json["version"] = 2;
    json["namingVersion"] = 1;
    writeFileAtomically(scratch / "x.morvo", writeJson(json));

    auto reader = test::syncDocument();
    const std::string note =
        "this file was named by scheme v1 and Morvo now uses v2 — check features that reference faces or edges";
    EXPECT_EQ(reader->open(scratch / "x.morvo"), "Opened x.morvo — " + note);
    EXPECT_EQ(reader->messages.errorMessage.get(), note);
    EXPECT_EQ(reader->files.fileURL.get(), scratch / "x.morvo");
    EXPECT_EQ(reader->makeDocumentFile().features, doc->makeDocumentFile().features);
    EXPECT_TRUE(reader->shape());
    EXPECT_FALSE(reader->files.hasUnsavedChanges.get());
    EXPECT_TRUE(reader->history.undoStack->empty());
}

TEST_F(SavingTest, ARefusedOpenChangesNothing) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(scratch / "mine.morvo"), "Saved mine.morvo");
    test::addBlock(*doc, 4);
    const auto content = doc->makeDocumentFile();
    const auto undoDepth = doc->history.undoStack->size();
    ASSERT_GT(undoDepth, 0u);

    Json newer = DocumentFile().toJson();
    newer["version"] = 6;
    writeFileAtomically(scratch / "newer.morvo", writeJson(newer));
    DocumentFile legacy;
    legacy.version = 2;
    // An older drawing that does not read fails the whole file.
    Json legacyJson = legacy.toJson();
    legacyJson["drawing"] = Json::object();
    writeFileAtomically(scratch / "legacy.morvo", writeJson(legacyJson));

    struct Case {
        fs::path url;
        std::string answer;
    };
    for (const auto& c : {Case{scratch / "newer.morvo", "That file was written by a newer version of Morvo"},
                          Case{scratch / "legacy.morvo", "Open failed: "},
                          Case{scratch / "none.morvodoc", "Open failed: "}}) {
        const auto answer = doc->open(c.url);
        EXPECT_TRUE(answer.starts_with(c.answer)) << answer;
        EXPECT_EQ(doc->files.fileURL.get(), scratch / "mine.morvo");
        EXPECT_EQ(doc->makeDocumentFile(), content);
        EXPECT_EQ(doc->history.undoStack->size(), undoDepth);
        EXPECT_TRUE(doc->files.hasUnsavedChanges.get());
    }
}

TEST_F(SavingTest, APackageOpensAsItWasSaved) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(scratch / "Box.morvodoc"), "Saved Box.morvodoc");
    auto reader = test::syncDocument();
    EXPECT_EQ(reader->open(scratch / "Box.morvodoc"), "Opened Box.morvodoc");
    EXPECT_EQ(reader->makeDocumentFile(), doc->makeDocumentFile());
    EXPECT_TRUE(reader->files.presenter.get());
    EXPECT_FALSE(reader->files.checkLastGoodAfterBuild.get());
}

TEST_F(SavingTest, ANewDocumentIsEmptyWithAFreshDraftAndTheProjectsUnit) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(scratch / "Box.morvodoc"), "Saved Box.morvodoc");
    test::addBlock(*doc, 4);
    doc->files.draftName.set("Named");
    const auto oldDraft = doc->files.draftId.get();
    fs::create_directories(scratch / "project");
    writeFileAtomically(scratch / "project" / "Project.morvoproject", R"({"lengthUnit": "inches"})");
    doc->files.projectFolder.set(scratch / "project");

    doc->newDocument();
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_TRUE(doc->history.redoStack->empty());
    EXPECT_FALSE(doc->files.fileURL->has_value());
    EXPECT_FALSE(doc->files.draftName->has_value());
    EXPECT_NE(doc->files.draftId.get(), oldDraft);
    EXPECT_EQ(doc->files.draftId->size(), 36u);
    EXPECT_EQ(doc->lengthUnit.get(), "inches");
    EXPECT_TRUE(doc->part().features->empty());
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    EXPECT_FALSE(doc->files.presenter.get());
    EXPECT_FALSE(doc->hasContent());

    // A manifest without a known unit, or none at all, means millimetres.
    for (const char* manifest : {R"({"lengthUnit": "cubits"})", "{ broken"}) {
        writeFileAtomically(scratch / "project" / "Project.morvoproject", manifest);
        EXPECT_EQ(doc->projectLengthUnit(), "millimetres") << manifest;
    }
    doc->files.projectFolder.set(std::nullopt);
    EXPECT_EQ(doc->projectLengthUnit(), "millimetres");
}

TEST_F(SavingTest, ContentWorthKeeping) {
    EXPECT_FALSE(doc->hasContent());
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    EXPECT_FALSE(doc->hasContent()) << "an empty sketch";
    sketch->addRectangle({0, 0}, {2, 2});
    EXPECT_TRUE(doc->hasContent());

    auto other = test::syncDocument();
    other->board.set(Json::object());
    EXPECT_FALSE(other->hasContent()) << "a board alone";
    other->assembly.set(AssemblyModel{});
    EXPECT_FALSE(other->hasContent()) << "an assembly without occurrences";
    AssemblyModel placed;
    placed.occurrences.push_back(Occurrence{});
    other->assembly.set(placed);
    EXPECT_TRUE(other->hasContent());
    other->assembly.set(std::nullopt);
    other->plan.set(Json::object());
    EXPECT_TRUE(other->hasContent()) << "any plan";
}

TEST_F(SavingTest, TheAutosaveWritesTheDraftOrTheSavedPackage) {
    EXPECT_FALSE(doc->writeAutosave()) << "nothing worth keeping";
    EXPECT_FALSE(fs::exists(drafts() / (doc->files.draftId.get() + ".morvodoc")));
    test::addBlock(*doc, 4);
    doc->isComponent.set(true);
    EXPECT_FALSE(doc->writeAutosave()) << "a component";
    doc->isComponent.set(false);

    ASSERT_TRUE(doc->writeAutosave());
    const fs::path draft = drafts() / (doc->files.draftId.get() + ".morvodoc");
    auto header = DocumentPackage::readContainer(draft);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->draftName, doc->proposedName());
    EXPECT_FALSE(header->source);
    EXPECT_EQ(DocumentPackage::read(draft), doc->makeDocumentFile());

    // A document from a flat file keeps its draft, naming the file as source.
    ASSERT_EQ(doc->save(scratch / "flat.morvo"), "Saved flat.morvo");
    ASSERT_TRUE(doc->writeAutosave());
    header = DocumentPackage::readContainer(draft);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->source, (scratch / "flat.morvo").string());
    EXPECT_EQ(header->draftName, doc->proposedName());

    // A saved package is written in place; no draft is made.
    auto packaged = test::syncDocument();
    test::addBlock(*packaged, 4);
    ASSERT_EQ(packaged->save(scratch / "Kept.morvodoc"), "Saved Kept.morvodoc");
    test::addBlock(*packaged, 4);
    ASSERT_TRUE(packaged->writeAutosave());
    EXPECT_EQ(DocumentPackage::read(scratch / "Kept.morvodoc"), packaged->makeDocumentFile());
    EXPECT_FALSE(fs::exists(drafts() / (packaged->files.draftId.get() + ".morvodoc")));
}

TEST_F(SavingTest, ADraftOpensDetachedAndGoesOnWritingIntoItself) {
    test::addBlock(*doc, 4);
    doc->files.draftName.set("Bracket");
    ASSERT_TRUE(doc->writeAutosave());
    const auto listed = Drafts::list();
    ASSERT_EQ(listed.size(), 1u);

    auto reader = test::syncDocument();
    EXPECT_EQ(reader->openDraft(listed[0]), "Opened the draft Bracket");
    EXPECT_FALSE(reader->files.fileURL->has_value());
    EXPECT_EQ(reader->files.draftId.get(), doc->files.draftId.get());
    EXPECT_EQ(reader->files.draftName.get(), "Bracket");
    EXPECT_FALSE(reader->files.lastSavedAt->has_value());
    EXPECT_TRUE(reader->files.hasUnsavedChanges.get());
    EXPECT_TRUE(reader->files.autoSaver.needsWrite);
    EXPECT_EQ(reader->makeDocumentFile(), doc->makeDocumentFile());
    reader->files.autoSaver.cancel();

    // "Untitled" is the list's word for no name, not a name.
    auto untitled = listed[0];
    untitled.name = "Untitled";
    EXPECT_EQ(reader->openDraft(untitled), "Opened the draft Untitled");
    EXPECT_FALSE(reader->files.draftName->has_value());
    reader->files.autoSaver.cancel();

    // A draft the reader refuses leaves the document and its draft alone.
    writeFileAtomically(listed[0].url / "document.json", "{ broken");
    const auto before = reader->files.draftId.get();
    reader->files.draftId.set("OTHER");
    EXPECT_TRUE(reader->openDraft(listed[0]).starts_with("Open failed: "));
    EXPECT_EQ(reader->files.draftId.get(), "OTHER");
    reader->files.draftId.set(before);
}

TEST_F(SavingTest, RenamingASavedPackageMovesItBesideItself) {
    test::addBlock(*doc, 4);
    ASSERT_EQ(doc->save(scratch / "Part.morvodoc"), "Saved Part.morvodoc");
    EXPECT_EQ(doc->rename("  Bracket "), std::nullopt);
    EXPECT_TRUE(fs::is_directory(scratch / "Bracket.morvodoc"));
    EXPECT_FALSE(fs::exists(scratch / "Part.morvodoc"));
    EXPECT_EQ(doc->files.fileURL.get(), scratch / "Bracket.morvodoc");
}
