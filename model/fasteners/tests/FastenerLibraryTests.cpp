#include "model/fasteners/FastenerLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

FastenerSize printed() { return {"M3 printed", 3, 3.6, 3.4, 2.5, 0.5, 6.8, 3.4, 6.4, {}, {}, {}}; }

FastenerSize named(std::string name) {
    FastenerSize s = printed();
    s.name = std::move(name);
    return s;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct FastenerLibraryTest : ::testing::Test {
    test::ScratchFolder scratch;
    fs::path file = scratch / "fasteners.json";
};

}  // namespace

TEST_F(FastenerLibraryTest, AddedSizeIsSavedAsSortedPrettyJsonAndReadBack) {
    FastenerLibrary library(file);
    EXPECT_TRUE(library.sizes().empty());
    EXPECT_FALSE(fs::exists(file));  // a missing file is no error and is not written until a change
    int told = 0;
    auto watching = library.observeSizes([&] { ++told; });

    EXPECT_EQ(library.add(named("  M3 printed\n")), std::nullopt);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(library.sizes().size(), 1u);
    EXPECT_EQ(library.sizes()[0], printed());  // stored under the trimmed name

    std::string text = readFile(file);
    EXPECT_EQ(text.rfind("[\n  {\n    \"cboreDepth\": 3.4,", 0), 0u) << text;
    std::vector<size_t> keyPlaces;
    for (const char* key : {"cboreDepth", "cboreDiameter", "clearanceClose", "clearanceNormal", "cskDiameter", "name",
                            "pitch", "tapDrill", "thread"})
        keyPlaces.push_back(text.find(std::string("\"") + key + "\""));
    EXPECT_TRUE(std::is_sorted(keyPlaces.begin(), keyPlaces.end())) << text;
    EXPECT_EQ(text.find("Stored"), std::string::npos);
    Json parsed = readJson(text);
    ASSERT_TRUE(parsed.is_array());
    EXPECT_EQ(parsed.size(), 1u);

    FastenerLibrary again(file);
    EXPECT_EQ(again.sizes(), library.sizes());
    EXPECT_EQ(again.size("M3 printed"), printed());
}

TEST_F(FastenerLibraryTest, EditsAndRemovalsReachTheFile) {
    FastenerLibrary library(file);
    ASSERT_EQ(library.add(named("A")), std::nullopt);
    ASSERT_EQ(library.add(named("B")), std::nullopt);

    FastenerSize wider = named("B");
    wider.clearanceNormal = 5;
    wider.insertDiameterStored = 4.2;
    EXPECT_EQ(library.replace("B", wider), std::nullopt);  // keeping its own name passes
    FastenerSize renamed = named(" C ");
    EXPECT_EQ(library.replace("A", renamed), std::nullopt);
    EXPECT_EQ(FastenerLibrary(file).sizes(), (std::vector<FastenerSize>{named("C"), wider}));

    library.remove("C");
    EXPECT_EQ(FastenerLibrary(file).sizes(), (std::vector<FastenerSize>{wider}));

    // Removing what is not there still writes the list.
    fs::remove(file);
    library.remove("nothing");
    EXPECT_EQ(FastenerLibrary(file).sizes(), (std::vector<FastenerSize>{wider}));
}

TEST_F(FastenerLibraryTest, RefusalsChangeAndWriteNothing) {
    FastenerLibrary library(file);
    EXPECT_EQ(library.add(named("M3")), "“M3” is already a size");
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(library.add(named("Mine")), std::nullopt);
    ASSERT_EQ(library.add(named("Other")), std::nullopt);
    std::string before = readFile(file);

    EXPECT_EQ(library.add(named(" Mine ")), "“Mine” is already a size");
    EXPECT_EQ(library.replace("Mine", named("#10-32")), "“#10-32” is already a size");
    EXPECT_EQ(library.replace("Mine", named("Other")), "“Other” is already a size");
    EXPECT_EQ(library.replace("Absent", named("New")), "No size called “Absent” in the library");
    FastenerSize bad = named("Mine");
    bad.tapDrill = 3;
    EXPECT_EQ(library.replace("Mine", bad), "The tap drill must be smaller than the thread");

    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(library.sizes(), (std::vector<FastenerSize>{named("Mine"), named("Other")}));
}

TEST_F(FastenerLibraryTest, TakenNamesAreTheShippedThenTheLibrarys) {
    FastenerLibrary library;
    ASSERT_EQ(library.add(named("Z")), std::nullopt);
    ASSERT_EQ(library.add(named("A")), std::nullopt);
    auto taken = library.takenNames();
    ASSERT_EQ(taken.size(), 18u);
    EXPECT_EQ(taken.front(), "M2");
    EXPECT_EQ(taken[15], "3/8-16");
    EXPECT_EQ(taken[16], "Z");
    EXPECT_EQ(taken[17], "A");
}

TEST_F(FastenerLibraryTest, WithoutAFileEverythingStaysInMemory) {
    FastenerLibrary library;
    EXPECT_FALSE(library.url());
    ASSERT_EQ(library.add(named("A")), std::nullopt);
    ASSERT_EQ(library.replace("A", named("B")), std::nullopt);
    library.add(named("C"));
    library.remove("C");
    EXPECT_EQ(library.sizes(), (std::vector<FastenerSize>{named("B")}));
    EXPECT_TRUE(filesIn(scratch.path).empty());
    EXPECT_FALSE(library.takeNotice());
}

TEST_F(FastenerLibraryTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
    const std::string kept[] = {
        "not json at all",
        // One bad entry fails the whole list, and the good one must not be lost either.
        R"([{"name": "Good", "thread": 3, "clearanceNormal": 3.6, "clearanceClose": 3.4, "tapDrill": 2.5,
            "pitch": 0.5, "cboreDiameter": 0, "cboreDepth": 0, "cskDiameter": 0}, {"name": "Half"}])",
        "{}",
    };
    for (const auto& content : kept) {
        test::ScratchFolder folder;
        fs::path here = folder / "fasteners.json";
        writeFileAtomically(here, content);

        FastenerLibrary library(here);
        EXPECT_TRUE(library.sizes().empty());
        EXPECT_FALSE(library.takeNotice());  // nothing to say until something would be written

        ASSERT_EQ(library.add(printed()), std::nullopt);
        auto names = filesIn(folder.path);
        ASSERT_EQ(names.size(), 2u) << content;
        EXPECT_EQ(names[0], "fasteners.json");
        EXPECT_EQ(names[1].string().rfind("fasteners.json.unreadable-", 0), 0u);
        EXPECT_EQ(readFile(folder.path / names[1]), content);
        EXPECT_EQ(FastenerLibrary(here).sizes(), (std::vector<FastenerSize>{printed()}));

        auto notice = library.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find(names[1].string()), std::string::npos) << *notice;
        EXPECT_FALSE(library.takeNotice());  // said once

        library.remove("M3 printed");  // later saves write in place
        EXPECT_EQ(filesIn(folder.path).size(), 2u);
        EXPECT_FALSE(library.takeNotice());
        EXPECT_EQ(readJson(readFile(here)), Json::array());
    }
}

TEST_F(FastenerLibraryTest, AFileThatCannotBeKeptAsideIsNotWrittenOver) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    writeFileAtomically(file, "garbage");
    FastenerLibrary library(file);
    ASSERT_EQ(chmod(scratch.path.c_str(), 0555), 0);
    EXPECT_EQ(library.add(printed()), std::nullopt);
    EXPECT_EQ(library.add(named("Second")), std::nullopt);
    chmod(scratch.path.c_str(), 0755);

    EXPECT_EQ(readFile(file), "garbage");
    EXPECT_EQ(library.sizes().size(), 2u);  // kept in memory
    auto notice = library.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("not being saved"), std::string::npos);
    EXPECT_FALSE(library.takeNotice());
}

TEST_F(FastenerLibraryTest, TheDefaultPlaceIsInTheApplicationSupportFolder) {
    setApplicationSupportOverride(scratch.path / "support");
    EXPECT_EQ(FastenerLibrary::defaultLocation(), scratch.path / "support" / "fasteners.json");
    EXPECT_TRUE(fs::is_directory(scratch.path / "support"));
    writeFileAtomically(scratch / "blocked", "a file where the folder should be");
    setApplicationSupportOverride(scratch.path / "blocked" / "inside");
    EXPECT_EQ(FastenerLibrary::defaultLocation(), std::nullopt);
    setApplicationSupportOverride({});
}
