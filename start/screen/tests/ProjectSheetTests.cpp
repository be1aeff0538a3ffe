#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Sheet.h"
#include "platform/ui/testing/UiDriver.h"
#include "start/screen/ProjectSheet.h"
#include "start/screen/StartScreen.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;
using ui::UiDriver;

struct ProjectSheetTest : ::testing::Test {
    test::ScratchFolder scratch;
    fs::path folder = scratch / "Oak Cottage";
    std::vector<std::string> calls;

    void SetUp() override { fs::create_directories(folder); }
    void touch(const std::string& file) { writeFileAtomically(folder / file, "{}"); }

    ProjectSheet sheet(std::vector<ProjectManifest::Entry> documents) {
        ProjectSheet s;
        s.folder = folder;
        s.manifest.name = "Oak Cottage";
        s.manifest.documents = std::move(documents);
        s.onOpen = [this](const fs::path& url) { calls.push_back("onOpen " + url.string()); };
        s.onClose = [this] { calls.push_back("onClose"); };
        return s;
    }
    std::unique_ptr<UiDriver> drive(const ProjectSheet& s) {
        return std::make_unique<UiDriver>(
            [this, s] {
                return s.view().environment(revealFileKey,
                                            RevealFile([this](const fs::path& p) { calls.push_back("reveal " + p.string()); }));
            },
            ui::Size{500, 500});
    }
};

TEST_F(ProjectSheetTest, RowsInManifestOrderOpenPresentFilesAndMarkMissingOnes) {
    touch("Ground Floor.morvodoc");
    touch("Hinge.morvodoc");
    auto d = drive(sheet({{"Ground Floor", "Ground Floor.morvodoc", "plan"},
                          {"Hinge", "Hinge.morvodoc", "part"},
                          {"Latch", "parts/Latch.morvodoc", std::nullopt}}));
    EXPECT_EQ(d->frameOf("project.sheet")->width, kProjectSheetWidth);
    EXPECT_TRUE(d->find("3 documents · 1 missing"));
    ASSERT_TRUE(d->find("Ground Floor") && d->find("Hinge") && d->find("Latch"));
    EXPECT_LT(d->frameOf("Ground Floor")->y, d->frameOf("Hinge")->y);
    EXPECT_LT(d->frameOf("Hinge")->y, d->frameOf("Latch")->y);
    EXPECT_EQ(ui::symbolNameOf(*d->find("square.split.bottomrightquarter")), "square.split.bottomrightquarter");
    EXPECT_LT(d->frameOf("square.split.bottomrightquarter")->y, d->frameOf("Hinge")->y);
    EXPECT_EQ(d->find("Ground Floor")->help, (folder / "Ground Floor.morvodoc").string());

    EXPECT_FALSE(d->isEnabled("Latch"));
    EXPECT_EQ(d->find("Latch")->help, "This file is not where the project expects it");
    d->click("Latch");
    d->click("Ground Floor");
    EXPECT_EQ(calls, std::vector<std::string>{"onOpen " + (folder / "Ground Floor.morvodoc").string()});

    // Each drawing asks the disk again.
    fs::create_directories(folder / "parts");
    touch("parts/Latch.morvodoc");
    d->window().setNeedsUpdate();
    EXPECT_TRUE(d->isEnabled("Latch"));

    d->click("Show in File Manager");
    EXPECT_EQ(calls.back(), "reveal " + folder.string());
}

TEST_F(ProjectSheetTest, EmptyStateButtonsOnlyWhenGivenAndDoneOnReturn) {
    auto s = sheet({});
    auto d = drive(s);
    EXPECT_TRUE(d->find("Nothing in it yet."));
    EXPECT_TRUE(d->find("New Part starts one here; saving a plan or a part into Oak Cottage adds it to the project."));
    EXPECT_FALSE(d->find("New Part"));
    EXPECT_FALSE(d->find("Add the Open Document"));
    ASSERT_TRUE(d->find("Done"));
    d->click("Done");
    EXPECT_EQ(calls, std::vector<std::string>{"onClose"});

    s.onNewPart = [this] { calls.push_back("onNewPart"); };
    s.onAddCurrent = [this] { calls.push_back("onAddCurrent"); };
    calls.clear();
    UiDriver host([s] { return ui::Spacer(0); }, {600, 600});
    ui::presentSheet(host.window(), [s] { return s.view(); });
    host.window().update();
    ASSERT_TRUE(host.find("New Part") && host.find("Add the Open Document"));
    EXPECT_LT(host.frameOf("New Part")->x, host.frameOf("Add the Open Document")->x);
    EXPECT_LT(host.frameOf("Add the Open Document")->x, host.frameOf("Done")->x);
    host.click("New Part");
    host.press(ui::Key::returnKey);
    EXPECT_EQ(calls, (std::vector<std::string>{"onNewPart", "onClose"}));
}

}  // namespace
}  // namespace morvo
