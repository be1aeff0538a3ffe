#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/tests/RunCommand.h"
#include "platform/tests/Scratch.h"
#include "sheets/scene/SceneBuilder.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

// Every text of a list, in item order.
std::vector<std::string> texts(const SheetDisplayList& list) {
    std::vector<std::string> all;
    for (const auto& item : list.items)
        for (const auto& text : item.texts) all.push_back(text.text);
    return all;
}

bool shows(const SheetDisplayList& list, const std::string& text) {
    const auto all = texts(list);
    return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

std::string run(const std::string& command) {
    int status = -1;
    return test::runCommand(command, &status);
}

ModelView view(std::int64_t id) {
    ModelView made;
    made.id = id;
    made.label = "V";
    return made;
}

TEST(SheetMutations, OneStepPerEditOnlyWhenTheSheetExists) {
    struct Case {
        const char* what;
        bool hasSet;
        std::function<void(Document&)> edit;
        bool stored;
        std::size_t steps;
    };
    const std::vector<Case> cases{
        {"no sheet id on no set: the default set", false,
         [](Document& doc) { doc.mutateSheet(std::nullopt, [](Sheet& s, SheetSet&) { s.name = "Edited"; }); }, true, 1},
        {"sheet 5 on no set: nothing at all", false,
         [](Document& doc) { doc.mutateSheet(5, [](Sheet& s, SheetSet&) { s.name = "Edited"; }); }, false, 0},
        {"a whole-set change on no set: the default set", false,
         [](Document& doc) { doc.mutateSheetSet([](SheetSet&) {}); }, true, 1},
        {"sheet 5 on a set without it: nothing at all", true,
         [](Document& doc) { doc.mutateSheet(5, [](Sheet& s, SheetSet&) { s.name = "Edited"; }); }, true, 0},
        {"an unknown view on the sheet: a step, nothing changed", true,
         [](Document& doc) { doc.mutateSheetView(std::nullopt, 99, [](ModelView& v) { v.label = "X"; }); }, true, 1},
        {"an unknown note: a step", true, [](Document& doc) { doc.mutateSheetNote(1, 99, [](SheetNote&) {}); }, true,
         1},
    };
    for (const Case& c : cases) {
        auto doc = test::syncDocument();
        if (c.hasSet) doc->sheets.sheetSet.set(SheetSet::init(PaperSize::a3));
        const auto before = doc->sheets.sheetSet.get();
        c.edit(*doc);
        EXPECT_EQ(doc->sheets.sheetSet->has_value(), c.stored) << c.what;
        EXPECT_EQ(doc->history.undoStack->size(), c.steps) << c.what;
        EXPECT_EQ(doc->sheets.sheetVersionStorage.get(), static_cast<std::int64_t>(c.steps)) << c.what;
        EXPECT_EQ(doc->files.hasUnsavedChanges.get(), c.steps > 0) << c.what;
        if (c.hasSet) {
            EXPECT_EQ(doc->sheets.sheetSet.get(), before) << c.what;
        }
    }

    auto doc = test::syncDocument();
    doc->mutateSheet(std::nullopt, [](Sheet& sheet, SheetSet& set) {
        sheet.views.push_back(view(set.nextId++));
        sheet.name = "Edited";
    });
    ASSERT_TRUE(doc->sheets.sheetSet->has_value());
    const SheetSet& set = *doc->sheets.sheetSet.get();
    EXPECT_EQ(set.sheets.front().name, "Edited");
    EXPECT_EQ(set.sheets.front().size, PaperSize::ansiB);
    EXPECT_EQ(set.nextId, 3);
    doc->mutateSheetView(1, 2, [](ModelView& v) { v.label = "FRONT"; });
    EXPECT_EQ(doc->sheets.sheetSet.get()->sheets.front().views.front().label, "FRONT");
    EXPECT_EQ(doc->sheets.sheetVersionStorage.get(), 2);

    // Undo brings the set back as it was and raises the version again.
    doc->undo();
    EXPECT_EQ(doc->sheets.sheetSet.get()->sheets.front().views.front().label, "V");
    EXPECT_EQ(doc->sheets.sheetVersionStorage.get(), 3);
    // The first step's snapshot holds the default set the document stood for.
    doc->undo();
    EXPECT_EQ(doc->sheets.sheetSet.get(), SheetSet::init(PaperSize::ansiB));
}

TEST(SheetMutations, TheSelectionTellsOnlyOfARealChange) {
    auto doc = test::syncDocument();
    int heard = 0;
    auto subscription = doc->sheets.sheetSelectionStorage.observe([&] { ++heard; });
    const std::set<SceneOwner> picked{SceneOwner::of(SceneOwner::Case::note, 4),
                                      SceneOwner::centreline(2, "F1|side^F1|end")};
    doc->sheets.sheetSelectionStorage.set(picked);
    doc->sheets.sheetSelectionStorage.set(picked);
    EXPECT_EQ(heard, 1);
    doc->sheets.sheetSelectionStorage.set({SceneOwner::of(SceneOwner::Case::note, 5)});
    EXPECT_EQ(heard, 2);
}

TEST(SheetScene, TheBuilderGetsTheDocumentsNamesMaterialAndMass) {
    auto doc = test::syncDocument();
    SheetSet set = SheetSet::init(PaperSize::a3);
    Sheet second = set.sheets.front();
    second.id = 7;
    set.sheets.push_back(second);
    doc->sheets.sheetSet.set(set);
    doc->part().partMaterialId.set("steel");
    MassProperties mass;
    mass.volume = 1e6;
    doc->massProperties.set(mass);

    // A sheet id that is not in the set draws the first sheet.
    const auto list = doc->sheetScene(42, {}, std::nullopt, false);
    ASSERT_TRUE(list);
    EXPECT_TRUE(shows(*list, "1 OF 2"));
    EXPECT_TRUE(shows(*list, "MATERIAL: Mild steel"));
    EXPECT_TRUE(shows(*list, "7.85 kg"));
    EXPECT_TRUE(shows(*list, "UNTITLED"));
    EXPECT_TRUE(shows(*doc->sheetScene(7, {}, std::nullopt, false), "2 OF 2"));

    // No material: no mass, whatever the volume.
    doc->part().partMaterialId.set(std::nullopt);
    EXPECT_FALSE(shows(*doc->sheetScene(std::nullopt, {}, std::nullopt, false), "7.85 kg"));

    set.sheets.clear();
    doc->sheets.sheetSet.set(set);
    EXPECT_FALSE(doc->sheetScene(std::nullopt, {}, std::nullopt, false));

    const auto drawnBy = doc->sheetDrawnBy();
    if (drawnBy) {
        EXPECT_FALSE(drawnBy->empty());
        EXPECT_EQ(drawnBy->find(','), std::string::npos);
        EXPECT_NE(drawnBy->front(), ' ');
        EXPECT_NE(drawnBy->back(), '\t');
    }
}

TEST(SheetScene, TheBuilderGetsTheTappedThreads) {
    auto doc = test::blockDocument(10, {{0, 0, 40, 30}});
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    sketch->addPoint(20, 15);
    doc->exitSketch();
    doc->part().features.edit([&](std::vector<Feature>& features) {
        Feature hole = test::holeFeature(90, "M6", HoleStyle::tapped);
        hole.sketchId = static_cast<int>(sketch->id);
        hole.value = 8;
        features.push_back(hole);
    });
    ASSERT_EQ(doc->sheetThreads().size(), 1u);
    const auto list = doc->sheetScene(std::nullopt, {}, std::nullopt, false);
    EXPECT_TRUE(list->notDrawn.empty());
}

class SheetExportTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    std::shared_ptr<Document> doc = test::syncDocument();
};

TEST_F(SheetExportTest, PrintableSheetsBecomeOnePdfPageEach) {
    EXPECT_EQ(doc->exportSheetsPDF(folder / "e.pdf", true), "Exported e.pdf \u2014 1 page");
    EXPECT_FALSE(doc->sheets.sheetSet->has_value()) << "an export changes nothing";
    EXPECT_TRUE(doc->history.undoStack->empty());
    int status = -1;
    const std::string check = test::runCommand("qpdf --check '" + (folder / "e.pdf").string() + "'", &status);
    EXPECT_EQ(status, 0) << check;
    const std::string info = run("pdfinfo '" + (folder / "e.pdf").string() + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       1224 x 792 pts"), std::string::npos) << info;
    const std::string text = run("pdftotext '" + (folder / "e.pdf").string() + "' -");
    EXPECT_NE(text.find("THIRD ANGLE PROJECTION"), std::string::npos) << text;
    EXPECT_NE(text.find("UNTITLED"), std::string::npos) << text;

    SheetSet set = SheetSet::init(PaperSize::a3);
    for (std::int64_t id : {2, 3}) {
        Sheet sheet = set.sheets.front();
        sheet.id = id;
        sheet.size = id == 2 ? PaperSize::a4 : PaperSize::a2;
        sheet.print = id != 2;
        set.sheets.push_back(sheet);
    }
    doc->sheets.sheetSet.set(set);
    EXPECT_EQ(doc->exportSheetsPDF(folder / "two.pdf", false), "Exported two.pdf \u2014 2 pages");
    const std::string two = run("pdfinfo -f 1 -l 2 '" + (folder / "two.pdf").string() + "'");
    EXPECT_NE(two.find("Page    1 size:  1190.55 x 841.89 pts"), std::string::npos) << two;
    EXPECT_NE(two.find("Page    2 size:  1683.78 x 1190.55 pts"), std::string::npos) << two;

    for (auto& sheet : set.sheets) sheet.print = false;
    doc->sheets.sheetSet.set(set);
    EXPECT_EQ(doc->exportSheetsPDF(folder / "none.pdf", true), "There is no sheet to export");
    EXPECT_FALSE(fs::exists(folder / "none.pdf"));
    EXPECT_EQ(doc->exportSheetsPDF(folder / "missing" / "e.pdf", true), "There is no sheet to export");
    set.sheets.front().print = true;
    doc->sheets.sheetSet.set(set);
    EXPECT_EQ(doc->exportSheetsPDF(folder / "missing" / "e.pdf", true), "Could not write e.pdf");
}

TEST_F(SheetExportTest, TheCurrentSheetBecomesADxfThatReadsBack) {
    EXPECT_EQ(doc->exportSheetDXF(folder / "e.dxf", true), "Exported e.dxf");
    const std::string dxf = readFile(folder / "e.dxf");
    EXPECT_TRUE(dxf.ends_with("0\nEOF\n"));
    for (char c : dxf) ASSERT_TRUE(c != '\r' && static_cast<unsigned char>(c) < 0x80);
    writeFileAtomically(folder / "check.py",
                        "import sys, ezdxf\n"
                        "doc = ezdxf.readfile(sys.argv[1])\n"
                        "print('errors', len(doc.audit().errors))\n"
                        "print('version', doc.dxfversion)\n"
                        "print('extmax', tuple(round(v, 3) for v in doc.header['$EXTMAX'])[:2])\n"
                        "print('layers', len([l for l in doc.layers if l.dxf.name != 'Defpoints']))\n"
                        "print('dimensions', len(doc.modelspace().query('DIMENSION')))\n");
    const std::string read =
        run("/usr/bin/python3 '" + (folder / "check.py").string() + "' '" + (folder / "e.dxf").string() + "'");
    EXPECT_NE(read.find("errors 0\nversion AC1015\nextmax (431.8, 279.4)\nlayers 11\ndimensions 0\n"),
              std::string::npos)
        << read;

    // A folder in the way: the reason is given, the folder left alone.
    fs::create_directories(folder / "taken.dxf" / "inside");
    const std::string refused = doc->exportSheetDXF(folder / "taken.dxf", true);
    EXPECT_TRUE(refused.starts_with("Could not write taken.dxf: ")) << refused;
    EXPECT_GT(refused.size(), std::string("Could not write taken.dxf: ").size());

    // Annotations are drawn, so nothing is named as left out.
    doc->mutateSheet(std::nullopt, [](Sheet& sheet, SheetSet& set) {
        SheetNote note;
        note.id = set.nextId++;
        note.text = "CHAMFER ALL EDGES";
        sheet.notes.push_back(note);
    });
    EXPECT_EQ(doc->exportSheetDXF(folder / "n.dxf", true), "Exported n.dxf");
    EXPECT_EQ(doc->exportSheetsPDF(folder / "n.pdf", true), "Exported n.pdf \u2014 1 page");
    EXPECT_NE(readFile(folder / "n.dxf").find("CHAMFER ALL EDGES"), std::string::npos);
}

TEST_F(SheetExportTest, OnlyAFileWrittenJustNowIsRemembered) {
    const fs::path package = folder / "Part.morvodoc";
    ASSERT_TRUE(doc->save(package).starts_with("Saved"));
    EXPECT_TRUE(doc->exportSheetsPDF(folder / "a.pdf", false).starts_with("Exported"));
    EXPECT_TRUE(doc->rememberedExports().empty());
    EXPECT_TRUE(doc->exportSheetsPDF(folder / "a.pdf", true).starts_with("Exported"));
    EXPECT_TRUE(doc->exportSheetDXF(folder / "a.dxf", true).starts_with("Exported"));
    auto list = doc->rememberedExports();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, RememberedExport::Kind::pdfSheet);
    EXPECT_EQ(list[1].kind, RememberedExport::Kind::dxfSheet);

    // An old file that a failed export leaves in place is not remembered.
    writeFileAtomically(folder / "old.pdf", "old");
    fs::last_write_time(folder / "old.pdf", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    doc->rememberSheetExport(true, folder / "old.pdf", RememberedExport::Kind::pdfSheet);
    doc->rememberSheetExport(true, folder / "gone.pdf", RememberedExport::Kind::pdfSheet);
    EXPECT_EQ(doc->rememberedExports().size(), 2u);
}

}  // namespace
}  // namespace morvo
