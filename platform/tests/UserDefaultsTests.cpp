#include "platform/defaults/UserDefaults.h"

#include "platform/files/Files.h"
#include "Scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

using namespace morvo;
namespace fs = std::filesystem;

namespace {

void typedRoundTrip(UserDefaults& defaults) {
    defaults.set("snapEnabled", true);
    defaults.set("morvoCanvas", std::string("dark"));
    defaults.set("exportDeflection", 0.05);
    defaults.set("morvoRailExpanded", 3);

    EXPECT_EQ(defaults.get<bool>("snapEnabled"), true);
    EXPECT_EQ(defaults.get<std::string>("morvoCanvas"), "dark");
    EXPECT_EQ(defaults.get<double>("exportDeflection"), 0.05);
    EXPECT_EQ(defaults.get<double>("morvoRailExpanded"), 3.0);  // a whole number reads as a double too
    EXPECT_EQ(defaults.get<int>("morvoRailExpanded"), 3);

    // The wrong kind of value reads as missing, never as a converted guess.
    EXPECT_FALSE(defaults.get<int>("exportDeflection"));
    EXPECT_FALSE(defaults.get<bool>("morvoRailExpanded"));
    EXPECT_FALSE(defaults.get<std::string>("snapEnabled"));
    EXPECT_FALSE(defaults.get<double>("morvoCanvas"));
    EXPECT_EQ(defaults.get<double>("exportClearance", 0.2), 0.2);

    defaults.remove("morvoCanvas");
    defaults.remove("neverSet");
    EXPECT_FALSE(defaults.value("morvoCanvas"));

    EXPECT_THROW(defaults.set("exportClearance", std::numeric_limits<double>::quiet_NaN()), JsonError);
    EXPECT_FALSE(defaults.value("exportClearance"));
}

}  // namespace

TEST(UserDefaults, MemoryStoreTypedValues) {
    auto defaults = makeMemoryUserDefaults();
    typedRoundTrip(*defaults);
}

TEST(UserDefaults, FileStoreTypedValuesSurviveARestart) {
    test::ScratchFolder scratch;
    fs::path file = scratch / "config" / "Morvo" / "settings.json";
    {
        FileUserDefaults defaults(file);
        EXPECT_EQ(defaults.loadProblem(), "");
        typedRoundTrip(defaults);
    }
    Json saved = readJson(readFile(file));
    EXPECT_EQ(saved, Json({{"snapEnabled", true}, {"exportDeflection", 0.05}, {"morvoRailExpanded", 3}}));

    auto again = makeFileUserDefaults(file);
    EXPECT_EQ(again->get<double>("exportDeflection"), 0.05);
    EXPECT_EQ(again->get<bool>("snapEnabled"), true);
}

TEST(UserDefaults, UnreadableFileIsKeptAsideNotOverwritten) {
    test::ScratchFolder scratch;
    fs::path file = scratch / "settings.json";
    for (const char* text : {"{\"snapEnabled\": tru", "[1, 2]"}) {
        std::ofstream(file) << text;
        FileUserDefaults defaults(file);
        EXPECT_NE(defaults.loadProblem().find("it was kept as “settings.json.unreadable"), std::string::npos)
            << defaults.loadProblem();
        EXPECT_FALSE(defaults.value("snapEnabled"));
        defaults.set("snapEnabled", false);
    }
    EXPECT_EQ(readFile(scratch / "settings.json.unreadable"), "{\"snapEnabled\": tru");
    EXPECT_EQ(readFile(scratch / "settings.json.unreadable-1"), "[1, 2]");
    EXPECT_EQ(FileUserDefaults(file).get<bool>("snapEnabled"), false);
}

TEST(UserDefaults, FailedSaveChangesNothing) {
    test::ScratchFolder scratch;
    std::ofstream(scratch / "config") << "a file where the folder should be";
    FileUserDefaults defaults(scratch / "config" / "settings.json");
    EXPECT_THROW(defaults.set("wallThickness", 200.0), FileError);
    EXPECT_FALSE(defaults.value("wallThickness"));
}

TEST(UserDefaults, SettingsFileLivesInTheConfigFolder) {
    EXPECT_EQ(userDefaultsFile().filename(), "settings.json");
    EXPECT_EQ(userDefaultsFile().parent_path().filename(), "Morvo");
}
