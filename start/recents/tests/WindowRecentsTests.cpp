#include "start/recents/WindowRecents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model/document/Document.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/tests/Scratch.h"
#include "start/projects/Project.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

struct WindowRecentsTest : ::testing::Test {
    test::ScratchFolder scratch;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::shared_ptr<Document> document = Document::make(nullptr);
    std::string savedDataHome;

    void SetUp() override {
        if (const char* home = std::getenv("XDG_DATA_HOME")) savedDataHome = home;
        fs::create_directories(scratch / "data");
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    }
    void TearDown() override { setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1); }

    std::string save(WindowRecents& window, const fs::path& target) {
        return window.fileSavedDocument(*document, target, document->save(target));
    }
};

TEST_F(WindowRecentsTest, ASavedPartJoinsItsProjectAndARenameIsFollowed) {
    WindowRecents window(*defaults);
    const fs::path project = Project::create("Oak Cottage", scratch.path);
    const fs::path target = project / "Bracket.morvodoc";
    EXPECT_EQ(save(window, target), "Saved Bracket.morvodoc · in Oak Cottage");
    EXPECT_EQ(save(window, target), "Saved Bracket.morvodoc · in Oak Cottage");
    EXPECT_EQ(Project::readManifest(project).documents,
              (std::vector<ProjectManifest::Entry>{{"Bracket", "Bracket.morvodoc", "part"}}));
    EXPECT_EQ(document->files.projectFolder.get(), project);
    ASSERT_EQ(window.documents().entries->size(), 1u);

    ASSERT_FALSE(document->rename("Brace"));
    const fs::path renamed = project / "Brace.morvodoc";
    ASSERT_EQ(document->files.fileURL.get(), renamed);
    EXPECT_TRUE(window.followRename(target, renamed));
    EXPECT_EQ(Project::readManifest(project).documents,
              (std::vector<ProjectManifest::Entry>{{"Brace", "Brace.morvodoc", "part"}}));
    const auto& entries = window.documents().entries.get();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().url, renamed);

    // A project whose list cannot be rewritten: the rename says so.
    writeFileAtomically(project / Project::manifestFileName, "{ broken");
    ASSERT_FALSE(document->rename("Strut"));
    EXPECT_FALSE(window.followRename(renamed, project / "Strut.morvodoc"));
    EXPECT_EQ(window.documents().entries->front().url, project / "Strut.morvodoc");
}

TEST_F(WindowRecentsTest, ASaveOutsideAProjectOrIntoABrokenOneKeepsItsLine) {
    WindowRecents window(*defaults);
    fs::create_directories(scratch / "Loose");
    EXPECT_EQ(save(window, scratch / "Loose" / "Part.morvo"), "Saved Part.morvo");
    EXPECT_FALSE(document->files.projectFolder.get());

    fs::create_directories(scratch / "Shed");
    writeFileAtomically(scratch / "Shed" / Project::manifestFileName, "[]");
    EXPECT_EQ(save(window, scratch / "Shed" / "Part.morvo"), "Saved Part.morvo · There is no project in Shed");
    EXPECT_FALSE(document->files.projectFolder.get());
    EXPECT_EQ(readFile(scratch / "Shed" / Project::manifestFileName), "[]");
    EXPECT_EQ(window.documents().entries->size(), 2u);
}

TEST_F(WindowRecentsTest, PicturesProjectFoldersAndAccessOfTheWindow) {
    WindowRecents window(*defaults);
    const fs::path project = Project::create("Shed", scratch.path);
    const fs::path part = project / "Part.morvo";
    save(window, part);

    auto image = gfx::Image::make(336, 240);
    image->clear({200, 100, 50, 1});
    const auto png = image->encodePng();
    window.notePicture(part, std::string(png.begin(), png.end()));
    ASSERT_TRUE(window.documents().entries->front().thumbnail);
    EXPECT_EQ(window.documents().entries->front().thumbnail->height(), 240);

    // Only a listed project gives its folder to a document opened in it.
    EXPECT_FALSE(window.recentProjectFolder(part));
    window.projects().noteOpened(project, "Shed");
    EXPECT_EQ(window.recentProjectFolder(part), project);
    EXPECT_FALSE(window.recentProjectFolder(scratch / "Elsewhere.morvo"));

    EXPECT_TRUE(window.documents().beginAccess(part));
    window.unregister();
    EXPECT_TRUE(window.documents().scopedURLs->empty());
    EXPECT_TRUE(window.projects().scopedURLs->empty());

    // Home reads the list again: a file gone meanwhile is listed from its path.
    fs::remove(part);
    window.goHome();
    EXPECT_TRUE(window.documents().entries->front().needsPermission);
}

}  // namespace
}  // namespace morvo

namespace morvo {
namespace {

TEST_F(WindowRecentsTest, FilesDroppedOntoAProjectAreBroughtInAndFollowed) {
    WindowRecents window(*defaults);
    const fs::path project = Project::create("Shed", scratch.path);
    window.projects().noteOpened(project, "Shed");
    const RecentProjects::Entry entry = window.projects().entries->front();

    fs::create_directories(scratch / "away");
    for (const char* name : {"Door.morvo", "Roof.MORVO", "Site.tillosurvey", "Taken.morvo"})
        writeFileAtomically(scratch / "away" / name, "{}");
    writeFileAtomically(project / "Taken.morvo", "mine");
    window.documents().noteOpened(scratch / "away" / "Door.morvo");

    EXPECT_FALSE(window.dropIntoProject(entry, {scratch / "away" / "Site.tillosurvey"}));
    EXPECT_TRUE(fs::exists(scratch / "away" / "Site.tillosurvey"));

    const auto line = window.dropIntoProject(
        entry, {scratch / "away" / "Door.morvo", scratch / "away" / "Site.tillosurvey", scratch / "away" / "Roof.MORVO",
                scratch / "away" / "Taken.morvo"});
    EXPECT_EQ(line, "Door.morvo, Roof.MORVO moved into Shed · Taken.morvo: The project could not be written: Shed "
                    "already has a Taken.morvo");
    EXPECT_EQ(Project::readManifest(project).documents.size(), 2u);
    EXPECT_EQ(readFile(project / "Taken.morvo"), "mine");
    // The recent entry of the moved file now names its new place.
    std::vector<fs::path> recent;
    for (const auto& listed : window.documents().entries.get()) recent.push_back(listed.url);
    EXPECT_EQ(recent, (std::vector<fs::path>{project / "Roof.MORVO", project / "Door.morvo"}));
    EXPECT_EQ(window.projects().entries->front().summary, "2 documents");
}

}  // namespace
}  // namespace morvo
