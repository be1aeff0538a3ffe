#include "ui/shell/ProgramEntry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/tests/Scratch.h"
#include "ui/app/QuitGuard.h"

using namespace morvo;
using namespace morvo::entry;

namespace {

std::vector<std::string> line(std::initializer_list<const char*> words) {
    std::vector<std::string> arguments{"/usr/bin/morvo"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return arguments;
}

}  // namespace

TEST(ProgramEntry, theFirstModeOfTheFixedOrderRunsWhereverItsSwitchStands) {
    struct Case {
        std::vector<std::string> arguments;
        Mode mode;
        std::string argument;
        bool hasArgument;
    } cases[] = {
        {line({}), Mode::application, "", false},
        {line({"-CAMProof", "-SketchProof"}), Mode::sketchProof, "", false},
        {line({"-CAMProof"}), Mode::camProof, "", false},
        {line({"-Doughnut", "-AssemblyProof"}), Mode::assemblyProof, "", false},
        {line({"-UIProof", "-DumpRenders"}), Mode::uiProof, "", false},
        {line({"-Script", "a.txt", "-MoveProfile"}), Mode::moveProfile, "", false},
        {line({"-Script", "-UIProof"}), Mode::uiProof, "", false},
        {line({"-Script", "a.txt", "-Script", "b.txt"}), Mode::script, "a.txt", true},
        {line({"-Script", "-"}), Mode::script, "-", true},
        {line({"-Script", "-odd-name.txt"}), Mode::script, "-odd-name.txt", true},
        {line({"-Script"}), Mode::application, "", false},
        {line({"-DumpRenders", "-Script"}), Mode::dumpRenders, "", false},
        {line({"-DumpRenders", "home"}), Mode::dumpRenders, "home", true},
        {line({"-DumpRenders", "-x"}), Mode::dumpRenders, "", false},
        {line({"-DumpRenders"}), Mode::dumpRenders, "", false},
        {line({"-autoproof", "-SCRIPT", "x", "--AutoProof", "AutoProof"}), Mode::application, "", false},
        {line({"note.txt", "-AutoProof"}), Mode::autoProof, "", false},
    };
    for (const auto& c : cases) {
        const Choice choice = chooseMode(c.arguments);
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        EXPECT_EQ(choice.mode, c.mode) << shown;
        EXPECT_EQ(choice.argument, c.argument) << shown;
        EXPECT_EQ(choice.hasArgument, c.hasArgument) << shown;
    }
}

TEST(ProgramEntry, theNineHeadlessSwitchesAloneRedirectTheStores) {
    for (const char* word : {"-SketchProof", "-CAMProof", "-Doughnut", "-SketchScene", "-Snapshot", "-AutoProof",
                             "-UIProof", "-Script", "-AssemblyProof"})
        EXPECT_TRUE(redirectsStores(line({"x", word}))) << word;
    for (const char* word : {"-MoveProfile", "-DumpRenders", "-script", "Script"})
        EXPECT_FALSE(redirectsStores(line({word}))) << word;
    EXPECT_FALSE(redirectsStores({"-Script"}));  // the executable's own path is no switch
}

TEST(ProgramEntry, TheLaunchArgumentsQueueOnlyExistingFilesInTheirOrder) {
    morvo::test::ScratchFolder folder;
    const auto a = folder / "a.morvodoc", b = folder / "b.morvo";
    std::filesystem::create_directories(a);  // a package is a folder
    std::ofstream(b) << "{}";
    const std::vector<std::string> arguments{"morvo", a.string(), "-x", (folder / "missing.morvo").string(),
                                             b.string()};
    ExternalOpens::shared().enqueue(entry::fileArguments(arguments));
    EXPECT_EQ(ExternalOpens::shared().pending(), (std::vector<std::filesystem::path>{a, b}));
    ExternalOpens::shared().registerHandler("taker", [] { return true; }, [](const std::filesystem::path&) {});
    ExternalOpens::shared().unregister("taker");
}
