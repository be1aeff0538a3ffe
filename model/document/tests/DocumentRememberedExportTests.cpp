#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "platform/files/Files.h"
#include "platform/tests/RunCommand.h"
#include "platform/tests/Scratch.h"

using namespace morvo;

namespace {

namespace fs = std::filesystem;
using Kind = RememberedExport::Kind;

using test::runCommand;

MKShapeRef box(double size) { return MKKernel::boxFromX(0, 0, 0, size, size, size); }

class RememberedExportTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    std::shared_ptr<Document> doc = Document::make(nullptr);
    fs::path package = folder / "Part.morvodoc";

    void SetUp() override {
        ASSERT_TRUE(doc->save(package).starts_with("Saved"));
        doc->setShape(box(10));
    }
    std::string header() const { return readFile(package / "container.json"); }
    // A change the document's digest sees.
    void changeModel(const std::string& material) {
        doc->part().partMaterialId.set(material);
        doc->setShape(box(12));
    }
};

}  // namespace

TEST_F(RememberedExportTest, OneRecordPerPathAndKindUpdatedInPlace) {
    const int version = doc->history.historyVersion.get();
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.05, 0.2).starts_with("Exported"));
    auto list = doc->rememberedExports();
    ASSERT_EQ(list.size(), 1u);
    const RememberedExport first = list[0];
    EXPECT_EQ(first.kind, Kind::stl);
    EXPECT_EQ(first.path, (folder / "part.stl").string());
    EXPECT_TRUE(first.bookmark);
    EXPECT_EQ(first.deflection, 0.05);
    EXPECT_EQ(first.clearance, 0.2);
    EXPECT_TRUE(first.refresh);
    EXPECT_EQ(first.digestAtWrite, doc->currentDigest());
    EXPECT_EQ(first.writerId, PackagePresenter::writerId());
    EXPECT_EQ(first.id.size(), 36u);
    EXPECT_GT(doc->history.historyVersion.get(), version);

    // Again at the same path, without a clearance: the same record, cleared.
    changeModel("pla");
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.1, 0).starts_with("Exported"));
    list = doc->rememberedExports();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, first.id);
    EXPECT_EQ(list[0].deflection, 0.1);
    EXPECT_EQ(list[0].clearance, 0.0);
    EXPECT_NE(list[0].digestAtWrite, first.digestAtWrite);
    doc->rememberExport(Kind::stl, folder / "part.stl", 0.1, std::nullopt, std::nullopt);
    EXPECT_FALSE(doc->rememberedExports()[0].clearance);

    // The same path as STEP is a second record; the header keeps both in order.
    ASSERT_TRUE(doc->exportSTEP(folder / "part.stl", true).starts_with("Exported"));
    list = doc->rememberedExports();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].kind, Kind::step);
    const auto container = DocumentPackage::readContainer(package);
    ASSERT_TRUE(container && container->exports);
    EXPECT_EQ((*container->exports)[1]["kind"], "step");

    // Forgetting: an unknown id keeps both, the last one removes the key.
    doc->forgetExport("no such id");
    EXPECT_EQ(doc->rememberedExports().size(), 2u);
    doc->forgetExport(list[0].id);
    doc->forgetExport(list[1].id);
    EXPECT_TRUE(doc->rememberedExports().empty());
    EXPECT_EQ(header().find("\"exports\""), std::string::npos) << header();
}

TEST_F(RememberedExportTest, TheAutomaticRefreshWritesStaleMarkedRecordsOnly) {
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.05, 0).starts_with("Exported"));
    EXPECT_FALSE(doc->refreshExports(false)) << "nothing changed";

    changeModel("pla");
    EXPECT_EQ(doc->refreshExports(false), "Refreshed 1 export");
    int status = -1;
    const auto report = runCommand("admesh '" + (folder / "part.stl").string() + "'", &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("Max X =  12.000000"), std::string::npos) << report;
    for (const char* clean : {"Degenerate facets     :     0", "Total disconnected facets        :     0",
                              "Facets reversed       :     0"})
        EXPECT_NE(report.find(clean), std::string::npos) << clean << "\n" << report;
    EXPECT_FALSE(doc->refreshExports(false)) << "written again, so current";

    // Switched off: the automatic refresh leaves it alone; asking for all does not.
    doc->setExportRefresh(doc->rememberedExports()[0].id, false);
    doc->setExportRefresh("no such id", true);
    EXPECT_FALSE(doc->rememberedExports()[0].refresh);
    changeModel("abs");
    EXPECT_FALSE(doc->refreshExports(false));
    EXPECT_EQ(doc->refreshExports(true), "Refreshed 1 export");
}

TEST_F(RememberedExportTest, WhatCouldNotBeWrittenIsListedAndNotCounted) {
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.05, 0).starts_with("Exported"));
    auto list = doc->rememberedExports();
    RememberedExport sheets = list[0];
    sheets.id = "SHEETS";
    sheets.kind = Kind::pdfSheet;
    sheets.path = (folder / "plan.pdf").string();
    sheets.bookmark.reset();
    RememberedExport program = sheets;
    program.id = "PROGRAM";
    program.kind = Kind::gcode;
    program.path = (folder / "part.nc").string();
    program.post = "Mill 2";
    list.push_back(sheets);
    list.push_back(program);
    doc->saveExports(list);

    EXPECT_EQ(doc->refreshExports(true), "Refreshed 2 exports · could not: part.nc: The post Mill 2 is gone");
    EXPECT_TRUE(fs::exists(folder / "plan.pdf"));
    EXPECT_FALSE(fs::exists(folder / "part.nc"));
    program.post.reset();
    EXPECT_EQ(doc->reexport(program, folder / "part.nc"), "The post ? is gone");

    // Nothing to export: the STL fails too, under its file name; the sheets
    // need no solid.
    doc->setShape(nullptr);
    EXPECT_EQ(doc->refreshExports(true),
              "Refreshed 1 export · could not: part.stl: Nothing to export; part.nc: The post Mill 2 is gone");
}

// A folder that has gone is never made again for an export: the file is
// reported as not written and its record stays.
TEST_F(RememberedExportTest, AnExportWhoseFolderIsGoneFailsAndIsKept) {
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.05, 0).starts_with("Exported"));
    auto list = doc->rememberedExports();
    list[0].path = (folder / "nowhere" / "part.stl").string();
    list[0].bookmark.reset();
    doc->saveExports(list);
    changeModel("steel");

    const auto message = doc->refreshExports(false);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with("Refreshed 0 exports · could not: part.stl: ")) << *message;
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(doc->rememberedExports().size(), 1u);
}

// A package from elsewhere may remember files anywhere: the automatic refresh
// writes only what this installation remembered.
TEST_F(RememberedExportTest, RecordsOfAnotherInstallationWaitForAnExplicitRefresh) {
    const fs::path victim = folder / "notes.txt";
    writeFileAtomically(victim, "keep me\n");
    RememberedExport planted;
    planted.id = "PLANTED";
    planted.kind = Kind::stl;
    planted.path = victim.string();
    planted.refresh = true;
    planted.digestAtWrite = "stale";
    planted.writerId = "SOMEONE-ELSE";
    RememberedExport older = planted;
    older.id = "OLDER";
    older.writerId.reset();
    doc->saveExports({planted, older});
    ASSERT_EQ(doc->rememberedExports().size(), 2u);

    EXPECT_FALSE(doc->refreshExports(false));
    EXPECT_EQ(readFile(victim), "keep me\n");
    EXPECT_EQ(doc->refreshExports(true), "Refreshed 2 exports");
    EXPECT_NE(readFile(victim), "keep me\n");
}

TEST_F(RememberedExportTest, AnUnreadableHeaderIsAnEmptyListAndIsNeverWrittenOver) {
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.05, 0).starts_with("Exported"));
    Json json = readJson(header());
    json["exports"][0]["kind"] = "usdz";
    writeFileAtomically(package / "container.json", writeJson(json));
    const std::string before = header();

    EXPECT_TRUE(doc->rememberedExports().empty());
    ASSERT_TRUE(doc->exportSTEP(folder / "part.step", true).starts_with("Exported"));
    doc->forgetExport("anything");
    EXPECT_FALSE(doc->refreshExports(true));
    EXPECT_EQ(header(), before);
}

TEST(RememberedExportFlatFile, ADocumentSavedAsOneFileRemembersNothing) {
    test::ScratchFolder folder;
    auto doc = Document::make(nullptr);
    ASSERT_TRUE(doc->save(folder / "Part.morvo").starts_with("Saved"));
    ASSERT_FALSE(doc->packageURL());
    doc->setShape(box(10));
    ASSERT_TRUE(doc->exportSTL(folder / "part.stl", true, 0.05, 0).starts_with("Exported"));
    EXPECT_TRUE(doc->rememberedExports().empty());
    EXPECT_FALSE(doc->refreshExports(true));
    const int version = doc->history.historyVersion.get();
    doc->saveExports({});
    EXPECT_EQ(doc->history.historyVersion.get(), version);
}
