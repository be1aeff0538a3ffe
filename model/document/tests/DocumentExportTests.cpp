#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "exchange/threemf/Export3MF.h"
#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/print/PrinterProfile.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/paths/Paths.h"
#include "platform/text/NumberText.h"
#include "platform/tests/RunCommand.h"
#include "platform/tests/Scratch.h"

using namespace morvo;

namespace {

using test::runCommand;

MKShapeRef box(double x, double y, double z, double size) {
    return MKKernel::boxFromX(x, y, z, x + size, y + size, z + size);
}

class DocumentExportTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    test::ScratchFolder packageFolder;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    // Saved as a package, the document remembers its exports.
    void SetUp() override { ASSERT_TRUE(doc->save(packageFolder / "Part.morvodoc").starts_with("Saved")); }
    std::vector<RememberedExport> remembered() const { return doc->rememberedExports(); }
    std::string sizeLine(const std::string& name) {
        return cformat("Exported %s (%.1f KB)", name.c_str(),
                       static_cast<double>(std::filesystem::file_size(folder / name)) / 1024.0);
    }
};

}  // namespace

TEST_F(DocumentExportTest, TheExportNameFollowsTitleSheetTitleAndContent) {
    doc = Document::make(nullptr);  // not yet saved
    EXPECT_EQ(doc->exportName(), "part");
    doc->board.set(Json::object());
    EXPECT_EQ(doc->exportName(), "board");
    doc->board.set(std::nullopt);

    doc->plan.set(Json::object());
    EXPECT_EQ(doc->exportName(), "plan") << "a fresh sheet set has no title";
    auto sheets = [](const std::string& title) {
        SheetSet set = SheetSet::init(PaperSize::a3);
        set.sheets.push_back(Sheet{});
        set.sheets[1].id = 7;
        set.sheets[1].titleFields["title"] = title;
        set.activeSheetId = 7;
        return set;
    };
    doc->sheets.sheetSet.set(sheets("Ground Floor"));
    EXPECT_EQ(doc->exportName(), "Ground Floor");
    doc->sheets.sheetSet.set(sheets(""));
    EXPECT_EQ(doc->exportName(), "plan");

    doc->files.fileURL.set(folder / "Bracket.morvodoc");
    EXPECT_EQ(doc->exportName(), "Bracket");
}

TEST_F(DocumentExportTest, ExportsRefuseWithoutASolidOrAfterAnIncompleteRebuild) {
    const std::string expected =
        "The model didn't fully rebuild (Fillet 3 failed, and 1 more) — an export now would leave out what "
        "failed. Fix it, suppress it, or roll back above it, then export";
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            doc->setShape(box(0, 0, 0, 10));
            doc->messages.buildFailure.set("Fillet 3 failed");
            doc->messages.failedFeatures.set({{3, "a"}, {5, "b"}});
        }
        const std::string answer = round == 0 ? "Nothing to export" : expected;
        EXPECT_EQ(doc->exportSTEP(folder / "a.step", true), answer);
        EXPECT_EQ(doc->exportSTL(folder / "a.stl", true, 0.1, 0), answer);
        EXPECT_EQ(doc->export3MF(folder / "a.3mf", true, 0.1, 0), answer);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path));
        EXPECT_TRUE(remembered().empty());
    }
    doc->messages.failedFeatures.set({{3, "a"}});
    EXPECT_EQ(doc->exportBlocker(),
              "The model didn't fully rebuild (Fillet 3 failed) — an export now would leave "
              "out what failed. Fix it, suppress it, or roll back above it, then export");
}

TEST_F(DocumentExportTest, AStepExportAnswersItsSizeAndIsRememberedOnlyWhenWritten) {
    doc->setShape(box(0, 0, 0, 10));
    auto answer = doc->exportSTEP(folder / "a.step", false);
    EXPECT_EQ(answer, sizeLine("a.step"));
    EXPECT_TRUE(remembered().empty()) << "not asked to remember";
    answer = doc->exportSTEP(folder / "b.step", true);
    EXPECT_EQ(answer, sizeLine("b.step"));
    ASSERT_EQ(remembered().size(), 1u);
    EXPECT_EQ(remembered()[0].kind, RememberedExport::Kind::step);
    EXPECT_EQ(remembered()[0].path, (folder / "b.step").string());
    auto back = MKKernel::readSTEPFromPath((folder / "b.step").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->faceCount(), 6);

    // A fresh item at the path that the write cannot replace: the failure is
    // answered and the item is not remembered as an export.
    std::filesystem::create_directory(folder / "c.step");
    answer = doc->exportSTEP(folder / "c.step", true);
    EXPECT_TRUE(answer.starts_with("Export failed: ")) << answer;
    EXPECT_EQ(remembered().size(), 1u);
}

TEST_F(DocumentExportTest, ClearanceShrinksEverySolidByHalfOnEachFace) {
    auto three = MKKernel::compoundOf({box(0, 0, 0, 10), box(20, 0, 0, 10), box(40, 0, 0, 10)});
    KernelError error;
    auto shrunk = Document::clearanceShape(three, 0.2, &error);
    ASSERT_TRUE(shrunk) << error.sentence;
    const auto solids = MKKernel::solidsOf(shrunk);
    ASSERT_EQ(solids.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        double low[3], high[3];
        ASSERT_TRUE(MKKernel::boundingBoxOf(solids[i], low, high));
        EXPECT_NEAR(high[0] - low[0], 9.8, 3e-3);  // boxes carry a small gap
        EXPECT_NEAR(low[0], 20.0 * i + 0.1, 3e-3);
    }
    EXPECT_EQ(Document::clearanceShape(three, 0, &error), three);
}

TEST_F(DocumentExportTest, AnStlExportWithClearanceReadsBackShrunk) {
    doc->setShape(box(0, 0, 0, 10));
    const auto answer = doc->exportSTL(folder / "part.stl", true, 0.05, 0.2);
    EXPECT_EQ(answer, sizeLine("part.stl") + " · 0.2 mm clearance applied");
    ASSERT_EQ(remembered().size(), 1u);
    EXPECT_EQ(remembered()[0].kind, RememberedExport::Kind::stl);
    EXPECT_EQ(remembered()[0].deflection, 0.05);
    EXPECT_EQ(remembered()[0].clearance, 0.2);

    int status = -1;
    const auto report = runCommand("admesh '" + (folder / "part.stl").string() + "'", &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("Min X =  0.100000, Max X =  9.900000"), std::string::npos) << report;
    EXPECT_NE(report.find("Total disconnected facets        :     0"), std::string::npos) << report;

    const auto plain = doc->exportSTL(folder / "plain.stl", false, 0.05, 0);
    EXPECT_EQ(plain, sizeLine("plain.stl"));
}

TEST_F(DocumentExportTest, A3mfExportIsAZipWithTheLayerFilesOfItsStops) {
    doc->setShape(MKKernel::compoundOf({box(0, 0, 0, 10), box(20, 0, 0, 10)}));
    const auto answer = doc->export3MF(folder / "part.3mf", true, 0.1, 0.4);
    EXPECT_EQ(answer, sizeLine("part.3mf") + " · 0.4 mm clearance applied");
    ASSERT_EQ(remembered().size(), 1u);
    EXPECT_EQ(remembered()[0].kind, RememberedExport::Kind::threeMF);
    int status = -1;
    auto report = runCommand("unzip -t '" + (folder / "part.3mf").string() + "'", &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("3D/3dmodel.model"), std::string::npos) << report;
    EXPECT_EQ(report.find("Metadata/"), std::string::npos) << "no stops, no layer files";

    // One filament change: both slicer files, and the answer names it.
    doc->setShape(box(0, 0, 0, 10));
    doc->layerChanges.set(
        {LayerChange{1, LayerChange::Kind::colour, std::nullopt, 5, "#C8102E", "load the red filament"}});
    const double layerHeight = PrinterProfile::load().layerHeight;
    const auto events = doc->layerEvents(layerHeight);
    ASSERT_EQ(events.size(), 1u);
    const auto changed = doc->export3MF(folder / "changed.3mf", false, 0.1, 0);
    EXPECT_EQ(changed, sizeLine("changed.3mf") + cformat(" · change filament at %.2f mm (load the red filament)",
                                                         events[0].z));
    EXPECT_GT(events[0].z, 5.0);
    EXPECT_LE(events[0].z, 5.0 + layerHeight + 1e-9);
    report = runCommand("unzip -p '" + (folder / "changed.3mf").string() +
                            "' Metadata/custom_gcode_per_layer.xml Metadata/Prusa_Slicer_custom_gcode_per_print_z.xml",
                        &status);
    EXPECT_EQ(status, 0) << report;
    const std::string z = cformat("%.4g", events[0].z);
    EXPECT_NE(report.find("<layer top_z=\"" + z + "\" type=\"0\" extruder=\"1\" color=\"#C8102E\" "
                          "extra=\"load the red filament\" gcode=\"M600\"/>"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("<code print_z=\"" + z + "\" type=\"0\""), std::string::npos) << report;

    EXPECT_EQ(remembered().size(), 1u);
}

TEST_F(DocumentExportTest, A3mfExportCarriesTheBodyColours) {
    doc = test::blockDocument(10, {test::Corners{0, 0, 20, 20}, test::Corners{40, 0, 60, 20}});
    const auto& structure = doc->bodyStructure();
    doc->colourBody(structure->lumps[1].anchorFaceName, std::string("#C8102E"));
    auto modelOf = [&](const std::string& name) {
        int status = -1;
        const auto text = runCommand("unzip -p '" + (folder / name).string() + "' 3D/3dmodel.model", &status);
        EXPECT_EQ(status, 0) << text;
        return text;
    };
    const auto coloured = doc->export3MF(folder / "coloured.3mf", false, 0.1, 0);
    EXPECT_EQ(coloured, sizeLine("coloured.3mf"));
    EXPECT_NE(modelOf("coloured.3mf").find("C8102E"), std::string::npos);
    // A clearance that keeps both solids keeps the colour.
    const auto shrunk = doc->export3MF(folder / "shrunk.3mf", false, 0.1, 0.2);
    EXPECT_EQ(shrunk, sizeLine("shrunk.3mf") + " · 0.2 mm clearance applied");
    EXPECT_NE(modelOf("shrunk.3mf").find("C8102E"), std::string::npos);
}

TEST_F(DocumentExportTest, ImportingAStepFileAddsOneImportedBody) {
    ASSERT_TRUE(MKKernel::writeSTEP(box(0, 0, 0, 10), (folder / "block.step").string()));
    EXPECT_EQ(doc->importSTEP(folder / "block.step"), "Imported block.step — 6 faces");
    ASSERT_EQ(doc->part().features->size(), 1u);
    const auto& feature = doc->part().features->front();
    EXPECT_EQ(feature.kind, Feature::Kind::imported);
    ASSERT_TRUE(feature.brep.has_value());
    EXPECT_TRUE(MKKernel::shapeFromBREPString(*feature.brep));

    std::filesystem::create_directories(folder / "bad");
    {
        std::FILE* file = std::fopen((folder / "bad" / "junk.step").c_str(), "w");
        std::fputs("not a step file", file);
        std::fclose(file);
    }
    const auto refused = doc->importSTEP(folder / "bad" / "junk.step");
    EXPECT_TRUE(refused.starts_with("Import failed: ")) << refused;
    EXPECT_EQ(doc->part().features->size(), 1u);
}

TEST_F(DocumentExportTest, AnImportedBodyEntersAtTheRollbackMarker) {
    Feature first;
    first.id = static_cast<int>(doc->part().takeFeatureId());
    first.kind = Feature::Kind::extrude;
    Feature second = first;
    second.id = static_cast<int>(doc->part().takeFeatureId());
    doc->part().features.set({first, second});
    doc->part().rollbackIndex.set(1);
    doc->addImportedBody("brep");
    ASSERT_EQ(doc->part().features->size(), 3u);
    EXPECT_EQ(doc->part().features.get()[1].kind, Feature::Kind::imported);
    EXPECT_EQ(doc->part().rollbackIndex.get(), 2);
}
