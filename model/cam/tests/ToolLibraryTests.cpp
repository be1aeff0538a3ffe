#include "model/cam/ToolLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/json/Json.h"

namespace morvo {
namespace {
namespace fs = std::filesystem;

class ToolLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tool-library-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "tools.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    static CAMTool tool(std::string name, double diameter = 4) {
        CAMTool t;
        t.id = 99;
        t.name = std::move(name);
        t.diameter = diameter;
        t.flutes = 2;
        t.length = 12;
        t.rpm = 10000;
        t.feed = 1000;
        t.plunge = 300;
        return t;
    }

    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("tools.json.unreadable-")) found.push_back(entry.path());
        return found;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(ToolLibraryTest, AddRefusesAndNamesInOrder) {
    ToolLibrary library(file);
    EXPECT_EQ(library.add(tool(" \t ", 0)), "A tool needs a name");
    EXPECT_EQ(library.add(tool("x", 0)), "A tool needs a diameter");
    EXPECT_EQ(library.add(tool("6 mm endmill")), "There is already a tool called 6 mm endmill");
    EXPECT_FALSE(fs::exists(file));  // a refusal writes nothing
    EXPECT_EQ(library.add(tool("  4 mm endmill ")), std::nullopt);
    EXPECT_EQ(library.add(tool("6 mm Endmill")), std::nullopt);
    EXPECT_EQ(library.add(tool("4 mm endmill")), "There is already a tool called 4 mm endmill");
    ASSERT_EQ(library.custom().size(), 2u);
    EXPECT_EQ(library.custom()[0].name, "4 mm endmill");
    EXPECT_EQ(library.custom()[0].id, 7);
    EXPECT_EQ(library.custom()[1].id, 8);
    EXPECT_EQ(library.allTools().size(), 8u);
    EXPECT_EQ(library.allTools().front().id, 1);
}

TEST_F(ToolLibraryTest, NewIdsFollowTheHighestAndFeedsAreDerived) {
    ToolLibrary library(file);
    ASSERT_EQ(library.add(tool("a", 6)), std::nullopt);
    const CAMTool added = library.custom().front();
    ASSERT_TRUE(added.feeds);
    EXPECT_EQ(added.feeds->size(), 7u);
    const CAMFeeds& ply = added.feeds->at("plywood");
    EXPECT_EQ(ply.rpm, 18000);
    EXPECT_EQ(ply.feed, 4320);
    EXPECT_EQ(ply.plunge, 1440);

    CAMTool own = tool("b");
    own.feeds = std::map<std::string, CAMFeeds>{};  // an empty table stays empty
    ASSERT_EQ(library.add(own), std::nullopt);
    EXPECT_TRUE(library.custom().back().feeds->empty());

    library.remove(7);
    library.remove(8);
    ASSERT_EQ(library.add(tool("c")), std::nullopt);
    EXPECT_EQ(library.custom().front().id, 7);
}

TEST_F(ToolLibraryTest, TheFileHoldsOnlyTheCustomToolsAndReadsBack) {
    {
        ToolLibrary library(file);
        ASSERT_EQ(library.add(tool("a")), std::nullopt);
        ASSERT_EQ(library.add(tool("b")), std::nullopt);
    }
    const std::string text = readFile(file);
    EXPECT_EQ(text, writeJson(readJson(text)));  // pretty-printed, keys sorted
    ToolLibrary reopened(file);
    ASSERT_EQ(reopened.custom().size(), 2u);
    EXPECT_EQ(reopened.custom()[1].name, "b");
    EXPECT_EQ(reopened.tool(8)->name, "b");
    EXPECT_FALSE(reopened.tool(42));

    // Removing an id no tool has still rewrites the file.
    fs::remove(file);
    reopened.remove(42);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(ToolLibraryTest, ABuiltInIdWinsOverAStoredOne) {
    CAMTool clash = tool("mine");
    clash.id = 3;
    writeFileAtomically(file, writeJson(Json::array({clash.toJson()})));
    ToolLibrary library(file);
    ASSERT_EQ(library.custom().size(), 1u);
    EXPECT_EQ(library.tool(3)->name, "1/8\" endmill");
}

TEST_F(ToolLibraryTest, AnUnreadableFileIsKeptAsideBeforeTheFirstWrite) {
    for (const std::string& bad : {std::string("not json"), std::string(R"([{"id": 7, "name": "no kind"}])")}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeFileAtomically(file, bad);
        ToolLibrary library(file);
        EXPECT_TRUE(library.custom().empty());
        EXPECT_TRUE(asideFiles().empty());  // reading alone moves nothing
        ASSERT_EQ(library.add(tool("new")), std::nullopt);
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u) << bad;
        EXPECT_EQ(readFile(aside.front()), bad);
        ToolLibrary reopened(file);
        ASSERT_EQ(reopened.custom().size(), 1u);
        EXPECT_EQ(reopened.custom().front().id, 7);
        // Only the first write moves a file aside.
        reopened.remove(7);
        EXPECT_EQ(asideFiles().size(), 1u);
    }
}

TEST_F(ToolLibraryTest, WithoutALocationTheLibraryLivesInMemory) {
    ToolLibrary library(std::nullopt);
    ASSERT_EQ(library.add(tool("a")), std::nullopt);
    EXPECT_EQ(library.custom().size(), 1u);

    // Write failures are silent and keep the list.
    ToolLibrary unwritable(folder / "missing-folder" / "tools.json");
    ASSERT_EQ(unwritable.add(tool("a")), std::nullopt);
    EXPECT_EQ(unwritable.custom().size(), 1u);
}

TEST_F(ToolLibraryTest, TheFileLivesInTheUsersDataFolder) {
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data) << "tests run with their own data folder";
    const auto url = ToolLibrary::fileURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, fs::path(data) / "Morvo" / "tools.json");
    EXPECT_TRUE(fs::is_directory(url->parent_path()));
}

}  // namespace
}  // namespace morvo
