#include "start/projects/Project.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "model/document/Document.h"
#include "model/persistence/DocumentFile.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/tests/Scratch.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    writeFileAtomically(file, text);
}

std::string documentText(bool withPlan) {
    DocumentFile file;
    if (withPlan) file.plan = Json::object();
    return file.encoded();
}

template <class Call>
Project::Failure failureOf(Call&& call) {
    try {
        call();
    } catch (const Project::Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return Project::Failure::cannotWrite("none");
}

struct ProjectTest : ::testing::Test {
    test::ScratchFolder scratch;
    fs::path project;

    void SetUp() override { project = Project::create("Oak Cottage", scratch.path); }
    std::string manifestText() const { return readFile(project / Project::manifestFileName); }
    ProjectManifest manifest() const { return Project::readManifest(project); }
    std::vector<std::string> files() const {
        std::vector<std::string> listed;
        for (const auto& entry : manifest().documents) listed.push_back(entry.file);
        return listed;
    }
};

TEST(ProjectName, FolderNamesNeverNameAnotherFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Front/Back: Extension", "Front-Back- Extension"},
        {"   ", "Untitled Project"},
        {"", "Untitled Project"},
        {"\n\tOak Cottage \u00a0\u3000", "Oak Cottage"},
        {".", "Untitled Project"},
        {" .. ", "Untitled Project"},
        {"../Above", "..-Above"},
        {"a:b", "a-b"},
    };
    for (const auto& [name, folder] : cases) EXPECT_EQ(Project::folderName(name), folder) << name;
}

TEST_F(ProjectTest, ANewProjectReadsBackEmptyAndIsNeverMadeTwice) {
    EXPECT_EQ(project, scratch.path / "Oak Cottage");
    EXPECT_EQ(manifestText(), "{\n  \"documents\": [],\n  \"name\": \"Oak Cottage\",\n  \"version\": 1\n}");
    const ProjectManifest read = manifest();
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(read.name, "Oak Cottage");
    EXPECT_TRUE(read.documents.empty());
    EXPECT_FALSE(read.notes || read.lengthUnit);
    EXPECT_EQ(Project::summary(read, project), "Empty project");

    // A name that cannot be written as JSON makes no folder at all.
    EXPECT_EQ(failureOf([&] { Project::create("Bad\xff", scratch.path); }).kind(), Project::Failure::Case::cannotWrite);
    EXPECT_FALSE(fs::exists(scratch / "Bad\xff"));

    // The name is kept as given; only the folder is made safe.
    const fs::path odd = Project::create(" A/B ", scratch.path);
    EXPECT_EQ(odd, scratch.path / "A-B");
    EXPECT_EQ(Project::readManifest(odd).name, " A/B ");

    put(project / "Plan.morvo", documentText(true));
    Project::addDocument(project / "Plan.morvo", std::nullopt, "plan", project);
    const std::string before = manifestText();
    const auto failure = failureOf([&] { Project::create("Oak Cottage", scratch.path); });
    EXPECT_EQ(failure.kind(), Project::Failure::Case::cannotWrite);
    EXPECT_EQ(failure.description(), "The project could not be written: There is already a project in Oak Cottage");
    EXPECT_EQ(manifestText(), before);
}

TEST_F(ProjectTest, WhatIsNoManifestIsNeverTakenForOne) {
    fs::create_directories(scratch / "Plain");
    const std::vector<std::string> malformed = {
        "{ broken",
        "[]",
        R"({"name": "A", "documents": []})",
        R"({"version": 1, "documents": []})",
        R"({"version": 1, "name": "A"})",
        R"({"version": "1", "name": "A", "documents": []})",
        R"({"version": 1.5, "name": "A", "documents": []})",
        R"({"version": 1, "name": "A", "documents": [{"name": "x"}]})",
        R"({"version": 1, "name": "A", "documents": [{"name": "x", "file": "x.morvo", "kind": 2}]})",
        R"({"version": 1, "name": "A", "documents": [], "lengthUnit": null, "notes": 3})",
    };
    auto refused = [&](const std::string& label) {
        const auto failure = failureOf([&] { Project::readManifest(scratch / "Plain"); });
        EXPECT_EQ(failure.kind(), Project::Failure::Case::notAProject) << label;
        EXPECT_EQ(failure.description(), "There is no project in Plain") << label;
    };
    refused("no manifest");
    EXPECT_FALSE(fs::exists(scratch / "Plain" / Project::manifestFileName));
    EXPECT_FALSE(Project::enclosingFolder(scratch / "Plain" / "Part.morvo"));
    for (const auto& text : malformed) {
        put(scratch / "Plain" / Project::manifestFileName, text);
        refused(text);
        EXPECT_EQ(readFile(scratch / "Plain" / Project::manifestFileName), text);
    }
    // A FIFO in the manifest's place must not block the reader.
    fs::remove(scratch / "Plain" / Project::manifestFileName);
    ASSERT_EQ(::mkfifo((scratch / "Plain" / Project::manifestFileName).c_str(), 0600), 0);
    refused("a FIFO");
    // Adding to a folder that is no project changes nothing there.
    put(scratch / "Plain" / "Part.morvo", documentText(false));
    EXPECT_EQ(failureOf([&] { Project::addDocument(scratch / "Plain" / "Part.morvo", std::nullopt, "part",
                                                   scratch / "Plain"); })
                  .kind(),
              Project::Failure::Case::notAProject);
}

TEST_F(ProjectTest, RewritesKeepWhatTheyReadInTheOneWrittenForm) {
    put(project / Project::manifestFileName,
        R"({"version": 7, "name": "Shed", "notes": "n/b", "extra": 1, "lengthUnit": null,
            "documents": [{"name": "Floor", "file": "plans/Floor.morvo", "kind": "plan", "colour": "red"},
                          {"name": "Door", "file": "Door.morvo", "kind": null}]})");
    Project::setLengthUnit(LengthUnit::inches, project);
    EXPECT_EQ(manifestText(),
              "{\n"
              "  \"documents\": [\n"
              "    {\n"
              "      \"file\": \"plans\\/Floor.morvo\",\n"
              "      \"kind\": \"plan\",\n"
              "      \"name\": \"Floor\"\n"
              "    },\n"
              "    {\n"
              "      \"file\": \"Door.morvo\",\n"
              "      \"name\": \"Door\"\n"
              "    }\n"
              "  ],\n"
              "  \"lengthUnit\": \"inches\",\n"
              "  \"name\": \"Shed\",\n"
              "  \"notes\": \"n\\/b\",\n"
              "  \"version\": 7\n"
              "}");
    const ProjectManifest read = manifest();
    EXPECT_EQ(read.documents.at(0).file, "plans/Floor.morvo");
    EXPECT_EQ(read.notes, "n/b");
    EXPECT_EQ(Project::decodeManifest(Project::encodeManifest(read)), read);

    // New parts of the project start in its unit.
    auto document = Document::make(nullptr);
    document->files.projectFolder.set(project);
    EXPECT_EQ(document->projectLengthUnit(), "inches");
    document->newDocument();
    EXPECT_EQ(document->lengthUnit.get(), "inches");
}

TEST_F(ProjectTest, DocumentsAreListedOnceByTheirPlaceInsideTheFolder) {
    put(project / "Ground Floor.morvo", documentText(true));
    put(project / "sheets" / "A1.morvo", documentText(false));
    put(scratch / "Loose.morvo", documentText(false));
    fs::create_directory_symlink(project, scratch / "Link");

    Project::addDocument(project / "Ground Floor.morvo", std::nullopt, "plan", project);
    Project::addDocument(scratch / "Link" / "sheets" / "A1.morvo", std::nullopt, std::nullopt, project);
    const ProjectManifest again = Project::addDocument(project / "Ground Floor.morvo", "Ground", "plan", project);
    EXPECT_EQ(again, manifest());
    EXPECT_EQ(files(), (std::vector<std::string>{"sheets/A1.morvo", "Ground Floor.morvo"}));
    EXPECT_EQ(manifest().documents.back(), (ProjectManifest::Entry{"Ground", "Ground Floor.morvo", "plan"}));
    EXPECT_EQ(manifest().documents.front(), (ProjectManifest::Entry{"A1", "sheets/A1.morvo", std::nullopt}));

    const std::string before = manifestText();
    const auto outside =
        failureOf([&] { Project::addDocument(scratch / "Loose.morvo", std::nullopt, "part", project); });
    EXPECT_EQ(outside.description(),
              "The project could not be written: Loose.morvo is outside the project folder — move it in first, so "
              "the project can be moved as one thing");
    EXPECT_EQ(failureOf([&] { Project::addDocument(project, std::nullopt, "part", project); }).kind(),
              Project::Failure::Case::cannotWrite);
    EXPECT_EQ(manifestText(), before);

    const std::vector<std::pair<fs::path, std::optional<std::string>>> paths = {
        {project / "a.morvo", "a.morvo"},
        {project / "x" / ".." / "b.morvo", "b.morvo"},
        {scratch / "Link" / "c.morvo", "c.morvo"},
        {project, std::nullopt},
        {scratch / "Oak Cottage Two" / "d.morvo", std::nullopt},
        {scratch / "d.morvo", std::nullopt},
    };
    for (const auto& [path, relative] : paths) EXPECT_EQ(Project::relativePath(path, project), relative) << path;
    // A folder name typed in the other Unicode form is the same folder.
    EXPECT_EQ(Project::relativePath("/p/Cafe\u0301/a.morvo", "/p/Caf\u00e9"), "a.morvo");

    EXPECT_EQ(Project::enclosingFolder(project / "Ground Floor.morvo"), project);
    EXPECT_FALSE(Project::enclosingFolder(project / "sheets" / "A1.morvo"));
    EXPECT_FALSE(Project::enclosingFolder(scratch / "Loose.morvo"));
}

TEST_F(ProjectTest, RenamedDocumentsAreFollowedAndMissingOnesMarked) {
    put(project / "Garage.morvo", documentText(false));
    put(project / "Shed.morvo", documentText(false));
    Project::addDocument(project / "Garage.morvo", std::nullopt, "part", project);
    Project::addDocument(project / "Shed.morvo", "The shed", "part", project);

    fs::rename(project / "Garage.morvo", project / "Car Port.morvo");
    fs::rename(project / "Shed.morvo", project / "Store.morvo");
    Project::relocateDocument(project / "Garage.morvo", project / "Car Port.morvo", project);
    Project::relocateDocument(project / "Shed.morvo", project / "Store.morvo", project);
    EXPECT_EQ(manifest().documents, (std::vector<ProjectManifest::Entry>{{"Car Port", "Car Port.morvo", "part"},
                                                                        {"The shed", "Store.morvo", "part"}}));
    EXPECT_EQ(Project::summary(manifest(), project), "2 documents");

    // Nothing to follow: the manifest is neither changed nor rewritten.
    put(project / Project::manifestFileName, Project::encodeManifest(manifest()) + "\n\n");
    const std::string before = manifestText();
    Project::relocateDocument(project / "Unlisted.morvo", project / "Other.morvo", project);
    Project::relocateDocument(project / "Store.morvo", scratch / "Away.morvo", project);
    EXPECT_EQ(manifestText(), before);

    fs::remove(project / "Store.morvo");
    const auto resolved = Project::resolvedEntries(manifest(), project);
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ(resolved[1].url, project / "Store.morvo");
    EXPECT_TRUE(resolved[0].exists);
    EXPECT_FALSE(resolved[1].exists);
    EXPECT_EQ(Project::summary(manifest(), project), "2 documents · 1 missing");

    Project::removeDocument("Car Port.morvo", project);
    EXPECT_EQ(Project::summary(manifest(), project), "1 document · 1 missing");
    Project::removeDocument("Nothing.morvo", project);
    EXPECT_EQ(files(), std::vector<std::string>{"Store.morvo"});

    // The whole folder moved elsewhere still reads, and its entries follow.
    put(project / "Store.morvo", documentText(false));
    fs::rename(project, scratch / "Moved");
    EXPECT_EQ(Project::summary(Project::readManifest(scratch / "Moved"), scratch / "Moved"), "1 document");
}

TEST_F(ProjectTest, EntriesThatPointOutsideTheFolderCountAsMissing) {
    put(scratch / "outside.morvo", documentText(false));
    put(project / "inside.morvo", documentText(false));
    const std::string hostile = R"({"version": 1, "name": "Oak Cottage", "documents": [
        {"name": "a", "file": ")" + (scratch / "outside.morvo").string() + R"("},
        {"name": "b", "file": ""},
        {"name": "c", "file": "../outside.morvo"},
        {"name": "d", "file": "sub/../../outside.morvo"},
        {"name": "e", "file": "inside.morvo"}]})";
    put(project / Project::manifestFileName, hostile);
    const auto resolved = Project::resolvedEntries(manifest(), project);
    ASSERT_EQ(resolved.size(), 5u);
    for (std::size_t index = 0; index < 4; ++index) EXPECT_FALSE(resolved[index].exists) << resolved[index].entry.file;
    EXPECT_TRUE(resolved[4].exists);
    EXPECT_EQ(resolved[0].url, fs::path(project.string() + (scratch / "outside.morvo").string()));
    EXPECT_EQ(Project::summary(manifest(), project), "5 documents · 4 missing");
    EXPECT_EQ(manifestText(), hostile);
}

TEST_F(ProjectTest, AdoptingMovesADocumentInWithItsKind) {
    put(scratch / "away" / "Bracket.morvo", documentText(false));
    put(scratch / "away" / "House.morvodoc" / "document.json", documentText(true));
    put(scratch / "away" / "Junk.morvo", "not a document");
    put(project / "Inside.morvo", documentText(true));

    struct Case {
        fs::path from;
        ProjectManifest::Entry entry;
    };
    const std::vector<Case> cases = {
        {scratch / "away" / "Bracket.morvo", {"Bracket", "Bracket.morvo", "part"}},
        {scratch / "away" / "House.morvodoc", {"House", "House.morvodoc", "plan"}},
        {scratch / "away" / "Junk.morvo", {"Junk", "Junk.morvo", "part"}},
        {project / "Inside.morvo", {"Inside", "Inside.morvo", "plan"}},
    };
    for (const auto& c : cases) {
        const auto adopted = Project::adoptDocument(c.from, project);
        EXPECT_EQ(adopted.url, project / c.entry.file);
        EXPECT_FALSE(adopted.copied);
        EXPECT_TRUE(fs::exists(adopted.url));
        EXPECT_EQ(fs::exists(c.from), c.from == adopted.url) << c.from;
        EXPECT_EQ(manifest().documents.back(), c.entry);
    }
    EXPECT_EQ(manifest().documents.size(), 4u);

    // A name already taken in the folder leaves both files as they were.
    put(scratch / "away" / "Inside.morvo", "the other one");
    const std::string before = manifestText();
    const auto taken = failureOf([&] { Project::adoptDocument(scratch / "away" / "Inside.morvo", project); });
    EXPECT_EQ(taken.description(), "The project could not be written: Oak Cottage already has a Inside.morvo");
    EXPECT_EQ(readFile(scratch / "away" / "Inside.morvo"), "the other one");
    EXPECT_EQ(readFile(project / "Inside.morvo"), documentText(true));
    EXPECT_EQ(manifestText(), before);
}

}  // namespace
}  // namespace morvo
