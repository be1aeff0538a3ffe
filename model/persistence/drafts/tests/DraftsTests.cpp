#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "model/persistence/DocumentFile.h"
#include "model/persistence/autosave/Autosave.h"
#include "model/persistence/drafts/Drafts.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

class DraftsTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    void SetUp() override { setApplicationSupportOverride(scratch / "support"); }
    void TearDown() override { setApplicationSupportOverride({}); }

    fs::path folder() const { return scratch / "support" / "Drafts"; }
    // A draft package with a header of the given name and time.
    fs::path draft(const std::string& id, const std::string& name, sys_seconds written) {
        const fs::path url = folder() / (id + ".morvodoc");
        DocumentPackage::write(DocumentFile(), url, std::nullopt, name, std::nullopt, std::nullopt, std::nullopt,
                               "dev");
        auto header = *DocumentPackage::readContainer(url);
        header.lastWritten = written;
        writeFileAtomically(url / "container.json", writeJson(header.toJson()));
        return url;
    }
    static std::vector<std::string> names(const std::vector<Drafts::Draft>& list) {
        std::vector<std::string> out;
        for (const auto& d : list) out.push_back(d.name);
        return out;
    }
};

const sys_seconds kMorning = sys_days{2026y / 3 / 1} + 9h;

}  // namespace

TEST_F(DraftsTest, AFreshInstallationListsNothingAndMakesTheFolder) {
    EXPECT_TRUE(Drafts::list().empty());
    EXPECT_TRUE(fs::is_directory(folder()));
}

TEST_F(DraftsTest, ListsNewestFirstAndDraftsWithoutAHeaderLast) {
    draft("A", "Older", kMorning);
    draft("B", "Newer", kMorning + 1h);
    fs::create_directories(folder() / "C.morvodoc");             // no container.json
    writeFileAtomically(folder() / "y.morvodoc", "plain file");  // not a folder
    fs::create_directories(folder() / "X.MORVODOC");             // wrong case
    writeFileAtomically(folder() / "notes.txt", "other");

    const auto list = Drafts::list();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, "B");
    EXPECT_EQ(list[0].name, "Newer");
    EXPECT_EQ(list[0].savedAt, kMorning + 1h);
    EXPECT_EQ(list[0].url, folder() / "B.morvodoc");
    EXPECT_EQ(list[1].id, "A");
    EXPECT_EQ((std::set<std::string>{list[2].id, list[3].id}), (std::set<std::string>{"C", "y"}));
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(list[i].name, "Untitled");
        EXPECT_EQ(list[i].savedAt, Drafts::distantPast);
    }
}

TEST_F(DraftsTest, EqualTimesKeepTheFoldersOrder) {
    for (const char* id : {"P", "Q", "R", "S"}) draft(id, id, kMorning);
    std::vector<std::string> listing;
    for (const auto& entry : fs::directory_iterator(folder())) listing.push_back(entry.path().stem().string());
    std::vector<std::string> listed;
    for (const auto& d : Drafts::list()) listed.push_back(d.id);
    EXPECT_EQ(listed, listing);
}

TEST_F(DraftsTest, OlderAutosaveCopiesBecomeDraftsOnce) {
    DocumentFile copy;
    copy.version = 2;
    copy.nextFeatureId = 7;
    ASSERT_TRUE(Autosave::write(copy, fs::path("/nowhere/Bracket.morvo"), "Part", "draft-ABC"));
    ASSERT_TRUE(Autosave::write(copy, std::nullopt, "Loose part", "legacy"));
    // A copy that does not decode stays where it is.
    ASSERT_TRUE(Autosave::write(copy, std::nullopt, "Broken", "draft-BAD"));
    writeFileAtomically(Autosave::url("draft-BAD", ".morvo"), "{ broken");

    auto list = Drafts::list();
    ASSERT_EQ(list.size(), 2u);
    std::map<std::string, Drafts::Draft> byName;
    for (const auto& d : list) byName[d.name] = d;
    ASSERT_TRUE(byName.count("Bracket"));
    EXPECT_EQ(byName["Bracket"].id, "ABC");
    EXPECT_EQ(byName["Bracket"].source, "/nowhere/Bracket.morvo");
    EXPECT_EQ(DocumentPackage::read(byName["Bracket"].url).nextFeatureId, 7);
    ASSERT_TRUE(byName.count("Loose part"));
    EXPECT_EQ(byName["Loose part"].id.size(), 36u);
    EXPECT_FALSE(byName["Loose part"].source);

    EXPECT_EQ(Drafts::list().size(), 2u) << "adopted once";
    const auto left = Autosave::pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].key, "draft-BAD");
}

TEST_F(DraftsTest, RemovalsDeleteWholePackagesButNeverFollowALinkOut) {
    const auto kept = draft("KEEP", "Keep", kMorning);
    draft("GONE", "Gone", kMorning);
    fs::create_directories(kept / "checkpoints");
    writeFileAtomically(kept / "checkpoints" / "index.json", "[]");
    fs::create_directories(scratch / "outside");
    writeFileAtomically(scratch / "outside" / "precious.txt", "mine");
    fs::create_directory_symlink(scratch / "outside", folder() / "LINK.morvodoc");

    Drafts::remove("GONE");
    Drafts::remove("NONE");  // nothing there: nothing happens
    Drafts::remove("..");    // not a draft's name
    EXPECT_EQ(names(Drafts::list()), (std::vector<std::string>{"Keep", "Untitled"}));

    Drafts::removeAt(folder() / "LINK.morvodoc");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder() / "LINK.morvodoc")));
    EXPECT_EQ(readFile(scratch / "outside" / "precious.txt"), "mine");

    fs::create_directory_symlink(scratch / "outside", folder() / "LINK.morvodoc");
    Drafts::removeAll();
    EXPECT_TRUE(Drafts::list().empty());
    EXPECT_EQ(readFile(scratch / "outside" / "precious.txt"), "mine");
    EXPECT_TRUE(fs::is_directory(folder()));
}

TEST_F(DraftsTest, AThumbnailOnlyWhenThePackageHasOne) {
    const auto url = draft("T", "T", kMorning);
    auto listed = Drafts::list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(listed[0].thumbnailURL());
    writeFileAtomically(url / "thumbnail.png", "png");
    EXPECT_EQ(listed[0].thumbnailURL(), url / "thumbnail.png");
}
