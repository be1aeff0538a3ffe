#include "print/SlicerScript.h"

#include <gtest/gtest.h>

#include <set>

#include "model/document/Document.h"
#include "model/script/ScriptRunner.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

// A desktop that knows only the entries and programs it is told of.
struct KnownDesktop : AppLauncher {
    std::set<std::string> entries;
    std::set<std::filesystem::path> programs;

    std::optional<AppLocation> desktopEntry(const std::string& id) override {
        if (!entries.count(id)) return std::nullopt;
        return AppLocation{AppLocation::Kind::desktopEntry, id, {}};
    }
    std::vector<std::filesystem::path> applicationFolders() override { return {"/opt"}; }
    bool isProgram(const std::filesystem::path& path) override { return programs.count(path) > 0; }
    void open(const AppLocation&, const std::filesystem::path&, Failed) override {}
};

TEST(SlicerScript, TheSlicerRowListsWhatThisComputerHas) {
    KnownDesktop desktop;
    installSlicerScriptServices(ScriptRunner::makingServices(), desktop);
    auto doc = test::syncDocument();
    EXPECT_EQ(ScriptRunner::run("slicer", doc.get()).answers, std::vector<std::string>{"no slicer found"});

    desktop.entries = {"com.bambulab.BambuStudio.desktop"};
    desktop.programs = {"/opt/PrusaSlicer/prusa-slicer"};
    EXPECT_EQ(ScriptRunner::run("slicer", doc.get()).answers,
              std::vector<std::string>{"Bambu Studio → com.bambulab.BambuStudio.desktop\n"
                                       "PrusaSlicer → /opt/PrusaSlicer/prusa-slicer"});
    // Writing needs a solid; nothing is written without one.
    EXPECT_EQ(ScriptRunner::run("slicer write", doc.get()).failure.value_or(""),
              "slicer: There is no solid to print");
    ScriptRunner::makingServices() = ScriptRunner::MakingServices{};
}

}  // namespace
}  // namespace morvo
