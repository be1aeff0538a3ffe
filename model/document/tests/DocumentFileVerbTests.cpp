#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

class DocumentFileVerbTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    fs::path flatFile(const std::string& name, const Json& json) {
        writeFileAtomically(folder / name, writeJson(json));
        return folder / name;
    }
    static Json plainPart() {
        return Json{{"version", 2},      {"namingVersion", 2}, {"sketches", Json::array()}, {"features", Json::array()},
                    {"nextSketchId", 1}, {"nextFeatureId", 1}};
    }
    static std::string refusal(const std::variant<DocumentFile, Document::OpenRefusal>& read) {
        return std::holds_alternative<Document::OpenRefusal>(read) ? std::get<Document::OpenRefusal>(read).message
                                                                   : "(read)";
    }
};

}  // namespace

TEST_F(DocumentFileVerbTest, TheSavedFormFollowsTheExtensionInAnyCase) {
    struct Case {
        std::optional<fs::path> url;
        bool package, flat;
    };
    for (const auto& c : {Case{std::nullopt, false, false}, Case{"/a/P.MORVODOC", true, false},
                          Case{"/a/p.morvo", false, true}, Case{"/a/p.json", false, false}}) {
        doc->files.fileURL.set(c.url);
        EXPECT_EQ(doc->isSavedAsPackage(), c.package);
        EXPECT_EQ(doc->isSavedAsFlatFile(), c.flat);
    }
}

TEST_F(DocumentFileVerbTest, ReadingRefusesNewerAndDamagedFiles) {
    auto json = plainPart();
    EXPECT_EQ(refusal(Document::readDocumentFile(flatFile("ok.morvo", json))), "(read)");

    json["version"] = 6;
    EXPECT_EQ(refusal(Document::readDocumentFile(flatFile("new.morvo", json))),
              "That file was written by a newer version of Morvo");

    DocumentFile odd;
    odd.features.emplace_back();
    odd.features[0].id = 1;
    odd.features[0].kind = "warp";
    json = odd.toJson();
    const auto unknown = refusal(Document::readDocumentFile(flatFile("odd.morvo", json)));
    EXPECT_TRUE(unknown.starts_with("odd.morvo was made by a newer version of Morvo — it has ")) << unknown;
    EXPECT_TRUE(unknown.ends_with(". Update Morvo to open it; opening it here would lose them")) << unknown;

    writeFileAtomically(folder / "junk.morvo", "{ not json");
    EXPECT_TRUE(refusal(Document::readDocumentFile(folder / "junk.morvo")).starts_with("Open failed: "));
    EXPECT_TRUE(refusal(Document::readDocumentFile(folder / "missing.morvo")).starts_with("Open failed: "));
}

TEST_F(DocumentFileVerbTest, AnAssemblyOpensThroughItsModelAndABadPlacementFailsTheFile) {
    auto json = plainPart();
    json["assembly"] = Json::parse(R"({"occurrences":[{"id":1,"name":"Plate:1","path":"/p/Plate.morvodoc",
        "placement":{"rotation":[2,0,0,0],"translation":[0,0,5]},"grounded":true,"visible":true}],
        "nextOccurrenceId":2})");
    const auto read = Document::readDocumentFile(flatFile("a.morvo", json));
    ASSERT_EQ(refusal(read), "(read)");
    doc->applyDocumentFile(std::get<DocumentFile>(read));
    ASSERT_TRUE(doc->assembly->has_value());
    EXPECT_EQ(doc->mode(), Document::Mode::assembly);
    const Occurrence& plate = doc->assembly.get()->occurrences.at(0);
    EXPECT_EQ(plate.placement, Placement({0, 0, 0, 1}, {0, 0, 5}));
    EXPECT_EQ(doc->makeDocumentFile().assembly, doc->assembly.get());

    json["assembly"]["occurrences"][0]["placement"]["rotation"] = {0, 0, 0, 0};
    const auto why = refusal(Document::readDocumentFile(flatFile("bad.morvo", json)));
    EXPECT_TRUE(why.starts_with("Open failed: A placement is a rotation [w, x, y, z] and a translation [x, y, z]"))
        << why;
}

TEST_F(DocumentFileVerbTest, TheDriftNoteNamesTheSchemeOrTheKernel) {
    DocumentFile file;
    EXPECT_EQ(Document::driftNote(file), std::nullopt);
    file.namingVersion = 2;
    file.occtVersion = MKKernel::occtVersion();
    EXPECT_EQ(Document::driftNote(file), std::nullopt);
    file.occtVersion = "7.5.0";
    EXPECT_EQ(Document::driftNote(file), "this file was built with OpenCascade 7.5.0 and Morvo now uses " +
                                             MKKernel::occtVersion() +
                                             " — check features that reference faces or edges");
    file.namingVersion = 1;
    EXPECT_EQ(Document::driftNote(file),
              "this file was named by scheme v1 and Morvo now uses v2 — check features "
              "that reference faces or edges");
}

TEST_F(DocumentFileVerbTest, ABoardIsReadOnlyFromAFileThatHasOne) {
    auto describe = [](const std::variant<Json, Document::ReadBoardError>& read) {
        return std::holds_alternative<Json>(read) ? std::string("(board)")
                                                  : std::get<Document::ReadBoardError>(read).description;
    };
    auto json = plainPart();
    EXPECT_EQ(describe(Document::readBoardFile(flatFile("x.morvo", json))),
              "x.morvo is not a board — a Morvo board file has one");
    json["board"] = Json{{"width", 50}};
    const auto read = Document::readBoardFile(flatFile("b.morvo", json));
    ASSERT_TRUE(std::holds_alternative<Json>(read));
    EXPECT_EQ(std::get<Json>(read), (Json{{"width", 50}}));
    json["version"] = 6;
    EXPECT_EQ(describe(Document::readBoardFile(flatFile("n.morvo", json))),
              "n.morvo was written by a newer version of Morvo");
    const auto unreadable = describe(Document::readBoardFile(folder / "gone.morvo"));
    EXPECT_TRUE(unreadable.starts_with("gone.morvo could not be read: ")) << unreadable;
}

TEST_F(DocumentFileVerbTest, RenameRefusesBadNamesAndNamesAnUnsavedDocument) {
    for (const auto& [name, sentence] :
         std::vector<std::pair<std::string, std::string>>{{"   \n", "A name is needed."},
                                                          {"a/b", "A name cannot contain / or :."},
                                                          {"a:b", "A name cannot contain / or :."}}) {
        EXPECT_EQ(doc->rename(name), sentence) << name;
    }
    EXPECT_FALSE(doc->files.draftName->has_value());
    EXPECT_EQ(doc->rename(" Bracket\t"), std::nullopt);
    EXPECT_EQ(doc->files.draftName.get(), "Bracket");
    EXPECT_FALSE(doc->files.fileURL->has_value());
    EXPECT_TRUE(fs::is_empty(folder.path)) << "nothing is written for an unsaved document";
}

TEST_F(DocumentFileVerbTest, RenameMovesTheSavedPackageBesideItselfAndNeverReplaces) {
    fs::create_directories(folder / "Part.morvodoc");
    writeFileAtomically(folder / "Part.morvodoc" / "document.json", "{}");
    doc->files.fileURL.set(folder / "Part.morvodoc");

    EXPECT_EQ(doc->rename("Part"), std::nullopt);
    EXPECT_TRUE(fs::exists(folder / "Part.morvodoc"));

    EXPECT_EQ(doc->rename("  Bracket "), std::nullopt);
    EXPECT_EQ(doc->files.fileURL.get(), folder / "Bracket.morvodoc");
    EXPECT_FALSE(fs::exists(folder / "Part.morvodoc"));
    EXPECT_EQ(readFile(folder / "Bracket.morvodoc" / "document.json"), "{}");

    fs::create_directories(folder / "Taken.morvodoc");
    EXPECT_EQ(doc->rename("Taken"), "There is already a file called Taken in that folder.");
    EXPECT_EQ(doc->files.fileURL.get(), folder / "Bracket.morvodoc");
    EXPECT_TRUE(fs::exists(folder / "Bracket.morvodoc" / "document.json"));

    // The file went missing behind the document's back.
    fs::remove_all(folder / "Bracket.morvodoc");
    const auto failed = doc->rename("Other");
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->starts_with("Could not rename the file — ")) << *failed;
    EXPECT_TRUE(failed->ends_with(" Use Save As to save it under the new name.")) << *failed;
    EXPECT_EQ(doc->files.fileURL.get(), folder / "Bracket.morvodoc");
}
