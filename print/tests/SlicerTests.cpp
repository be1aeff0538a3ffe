#include "print/Slicer.h"

#include <gtest/gtest.h>

#include <set>

#include "exchange/tests/ExchangeTestSupport.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/paths/Paths.h"

namespace morvo {
namespace {

using Kind = Slicer::Kind;

// A desktop that knows the entries and programs it is told of, and keeps
// what it was asked to open.
struct FakeDesktop : AppLauncher {
    std::set<std::string> entries;
    std::set<std::filesystem::path> programs;
    std::vector<std::filesystem::path> folders{"/home/maker/Applications", "/opt"};
    std::vector<std::pair<AppLocation, std::filesystem::path>> opened;
    std::optional<std::string> failure;

    std::optional<AppLocation> desktopEntry(const std::string& id) override {
        if (!entries.count(id)) return std::nullopt;
        return AppLocation{AppLocation::Kind::desktopEntry, id, {}};
    }
    std::vector<std::filesystem::path> applicationFolders() override { return folders; }
    bool isProgram(const std::filesystem::path& path) override { return programs.count(path) > 0; }
    void open(const AppLocation& app, const std::filesystem::path& file, Failed failed) override {
        opened.emplace_back(app, file);
        if (failure) failed(*failure);
    }
};

std::filesystem::path sendFolder() { return temporaryFolder() / "Send to Slicer"; }

TEST(Slicer, FourSlicersFoundByDesktopEntryFirstThenInTheApplicationsFolders) {
    std::vector<std::string> names;
    for (Kind s : Slicer::all()) names.push_back(Slicer::displayName(s));
    EXPECT_EQ(names, (std::vector<std::string>{"Bambu Studio", "OrcaSlicer", "PrusaSlicer", "Cura"}));

    FakeDesktop desktop;
    EXPECT_TRUE(Slicer::installed(desktop).empty());
    desktop.entries = {"com.bambulab.BambuStudio.desktop"};
    desktop.programs = {"/home/maker/Applications/BambuStudio.AppImage", "/opt/PrusaSlicer/prusa-slicer",
                        "/home/maker/Applications/UltiMaker-Cura.AppImage"};
    EXPECT_EQ(Slicer::applicationURL(Kind::bambuStudio, desktop),
              (AppLocation{AppLocation::Kind::desktopEntry, "com.bambulab.BambuStudio.desktop", {}}));
    EXPECT_EQ(Slicer::applicationURL(Kind::prusaSlicer, desktop)->executable, "/opt/PrusaSlicer/prusa-slicer");
    EXPECT_EQ(Slicer::installed(desktop), (std::vector<Kind>{Kind::bambuStudio, Kind::prusaSlicer, Kind::cura}));
}

// Both cases share the one "Send to Slicer" folder, so they run in one test.
TEST(Slicer, ExportsOneValidPackagePerPartNameAndOpensItInTheSlicer) {
    auto empty = test::syncDocument();
    EXPECT_EQ(Slicer::exportPart(*empty).first, "There is no solid to print");

    auto doc = test::blockDocument(10);
    const std::string name = doc->exportName() + ".3mf";
    std::filesystem::remove_all(sendFolder());
    const auto [message, file] = Slicer::exportPart(*doc);
    ASSERT_TRUE(file) << message;
    EXPECT_TRUE(message.starts_with("Exported " + name)) << message;
    EXPECT_EQ(*file, sendFolder() / name);
    Slicer::exportPart(*doc);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sendFolder()), {}), 1);

    const auto check = testing::runCommand("unzip -t " + testing::quoted(*file));
    EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
    const auto out = std::filesystem::temp_directory_path() / "slicer-unpacked";
    std::filesystem::remove_all(out);
    ASSERT_EQ(testing::runCommand("unzip -q -d " + testing::quoted(out) + " " + testing::quoted(*file)).status, 0);
    const auto schema =
        std::filesystem::path(std::getenv("MORVO_SOURCE_DIR")) / "exchange/tests/schemas/3mf-core-1.2.2.xsd";
    const auto valid = testing::runCommand("xmllint --noout --schema " + testing::quoted(schema) + " " +
                                           testing::quoted(out / "3D/3dmodel.model"));
    EXPECT_EQ(valid.status, 0) << valid.output;
    std::filesystem::remove_all(out);

    // Sending: a slicer that is not installed writes nothing.
    auto defaults = makeMemoryUserDefaults();
    FakeDesktop desktop;
    std::filesystem::remove_all(sendFolder());
    EXPECT_EQ(Slicer::send(Kind::cura, *doc, desktop, *defaults), "Cura is not installed on this computer");
    EXPECT_FALSE(std::filesystem::exists(sendFolder()));

    desktop.entries = {"PrusaSlicer.desktop"};
    EXPECT_EQ(Slicer::send(Kind::prusaSlicer, *doc, desktop, *defaults), "Sent to PrusaSlicer \u2014 " + name);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].first.desktopId, "PrusaSlicer.desktop");
    EXPECT_EQ(desktop.opened[0].second, sendFolder() / name);

    // A failure to open arrives later, on the main queue.
    desktop.failure = "No such file";
    Slicer::send(Kind::prusaSlicer, *doc, desktop, *defaults);
    EXPECT_FALSE(doc->messages.errorMessage.get());
    mainQueue().drain();
    EXPECT_EQ(doc->messages.errorMessage.get(), "PrusaSlicer would not open it: No such file");

    // The export's own refusal passes on and nothing is opened.
    doc->messages.buildFailure.set(std::string("the fillet would not fit"));
    const auto refused = Slicer::send(Kind::prusaSlicer, *doc, desktop, *defaults);
    ASSERT_TRUE(doc->exportRefusal());
    EXPECT_EQ(refused, *doc->exportRefusal());
    EXPECT_EQ(desktop.opened.size(), 2u);
    std::filesystem::remove_all(sendFolder());
}

TEST(Slicer, TheSentenceListsTheStopsToAddByHeight) {
    EXPECT_EQ(Slicer::sentSentence("Bambu Studio", "Lid.3mf", {}), "Sent to Bambu Studio \u2014 Lid.3mf");
    EXPECT_EQ(Slicer::sentSentence("OrcaSlicer", "Lid.3mf",
                                   {{LayerChange::Kind::pause, 12.4}, {LayerChange::Kind::colour, 20}}),
              "Sent to OrcaSlicer. Add the stops on its layer slider \u2014 pause at 12.40 mm, filament change at "
              "20.00 mm");
}

}  // namespace
}  // namespace morvo
