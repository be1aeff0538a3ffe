#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "model/document/Document.h"
#include "model/document/DocumentRenderer.h"
#include "model/part/NotAvailable.h"
#include "model/persistence/package/tests/PackageTestSupport.h"
#include "model/script/ScriptRunner.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/paths/Paths.h"
#include "platform/tests/RunCommand.h"
#include "platform/text/Base64.h"
#include "sheets/model/LegacyDrawing.h"
#include "sheets/model/tests/SheetFixtures.h"

namespace morvo::ScriptRunner {
namespace {

namespace fs = std::filesystem;

using packagetest::processScratch;
using packagetest::ScratchEnvironment;
// Settings and Drafts live in a scratch folder for the whole process.
const auto* const scratchEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

struct FileCommandFixture : ::testing::Test {
    fs::path folder;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    void SetUp() override {
        folder = processScratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        doc->rebuildState.rebuildsSynchronously.set(true);
    }

    Outcome runLines(const std::string& text) { return run(text, doc.get()); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    void plate() {
        auto outcome = runLines("part\nsketch xy\nrect 0 0 40 30\nextrude 10");
        ASSERT_FALSE(outcome.failure) << *outcome.failure;
    }
};

// The drawing sheets read back by Debian's own readers.
TEST_F(FileCommandFixture, ExportingTheSheetsAsPdfDxfAndPng) {
    auto outcome = runLines("part\nexport pdf " + path("e.pdf") + "\nexport dxf " + path("e.dxf") + "\nexport png " +
                            path("e.png") + "\nexport png e.png");
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers, (std::vector<std::string>{"Exported e.pdf \u2014 1 page", "Exported e.dxf",
                                                          "Exported " + path("e.png"),
                                                          "Exported " + (temporaryFolder() / "e.png").string()}));
    const std::string script = path("check.py");
    writeFileAtomically(script,
                        "import sys, ezdxf\n"
                        "from PIL import Image\n"
                        "doc = ezdxf.readfile(sys.argv[1])\n"
                        "print('dxf', len(doc.audit().errors), doc.dxfversion)\n"
                        "image = Image.open(sys.argv[2]).convert('RGB')\n"
                        "print('png', image.size, image.getpixel((5, 5)), sum(image.getpixel((30, 419))) < 200)\n");
    int status = -1;
    const std::string read = test::runCommand("/usr/bin/python3 " + script + " " + path("e.dxf") + " " + path("e.png"),
                                              &status);
    EXPECT_EQ(read, "dxf 0 AC1015\npng (1295, 838) (255, 255, 255) True\n");
    const std::string check = test::runCommand("qpdf --check " + path("e.pdf"), &status);
    EXPECT_EQ(status, 0) << check;
    fs::remove(temporaryFolder() / "e.png");
}

TEST_F(FileCommandFixture, SavingAndExportingAPlate) {
    auto outcome = runLines("part\nsketch xy\nrect 0 0 40 30\nextrude 10\nsave " + path("plate.morvo") +
                            "\nexport stl " + path("plate.stl"));
    EXPECT_EQ(outcome.answers,
              (std::vector<std::string>{"extruded: 6 faces", "Saved plate.morvo", "Exported plate.stl (0.7 KB)"}));
    EXPECT_TRUE(outcomeReport(outcome).ends_with("SCRIPT OK\n"));
    EXPECT_EQ(fs::file_size(folder / "plate.stl"), 84u + 12u * 50u);
    EXPECT_EQ(doc->files.fileURL.get(), folder / "plate.morvo");
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());

    outcome = runLines("export step " + path("plate.step") + "\nexport 3mf " + path("plate.3mf"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_TRUE(fs::exists(folder / "plate.step"));
    EXPECT_TRUE(fs::exists(folder / "plate.3mf"));
}

TEST_F(FileCommandFixture, AFailedWriteOverAnOlderFileIsAFailure) {
    // Something of the name is already there, but nothing new was written.
    fs::create_directories(folder / "taken.morvo");
    fs::create_directories(folder / "taken.stl");
    plate();
    auto outcome = runLines("save " + path("taken.morvo"));
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.failure->starts_with("Save failed: ")) << *outcome.failure;
    outcome = runLines("export stl " + path("taken.stl"));
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.failure->starts_with("Export failed")) << *outcome.failure;

    writeFileAtomically(folder / "old.stl", "solid old\nendsolid old\n");
    outcome = runLines("part\nexport stl " + path("old.stl"));
    EXPECT_EQ(outcome.failure, "Nothing to export");
}

TEST_F(FileCommandFixture, ExportGCodeAnswersTheWritersSentence) {
    plate();
    auto outcome = runLines("export gcode " + path("plate.nc"));
    EXPECT_EQ(outcome.failure, "Set up the stock first");
    outcome = runLines("export gcode:linuxcnc " + path("plate.nc"));
    EXPECT_EQ(outcome.failure, "Set up the stock first");
    EXPECT_FALSE(fs::exists(folder / "plate.nc"));
}

TEST_F(FileCommandFixture, RefusalsAndCommandsThisBuildCannotDoYet) {
    DocumentFile newer;
    newer.version = 6;
    const std::string six = base64Encode(newer.encoded());
    struct Case {
        std::string line;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"open " + path("missing.morvo"), "open: no file at " + path("missing.morvo")},
        {"load", "load needs the file as base64"},
        {"load not*base64", "load needs the file as base64"},
        {"load " + six, "load: written by a newer version"},
        {"draft", "draft needs a name"},
        {"draft \"  \"", "draft needs a name"},
        {"export", "export needs a kind and a path"},
        {"export stl", "export needs a path"},
        {"export STL " + path("a.stl"), "export: STL is not step, stl, 3mf, dxf, pdf, png or gcode"},
        {"export pdf " + path("missing/a.pdf"), "Could not write a.pdf"},
        {"export png " + path("missing/a.png"), "export png: could not write " + path("missing/a.png")},
        {"export gcode:mill " + path("a.nc"), "export gcode: no post named mill — grbl, linuxcnc"},
        {"render pic", "render needs a name, and a solid"},
        {"sample", "sample: only bracket"},
        {"sample Bracket", "sample: only bracket"},
    };
    for (const auto& c : cases) EXPECT_EQ(runLines(c.line).failure, c.failure) << c.line;

    const std::string notADocument = base64Encode("[1, 2]");
    auto outcome = runLines("load " + notADocument);
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(outcome.failure->starts_with("load: ")) << *outcome.failure;
    EXPECT_GT(outcome.failure->size(), 6u);
}

TEST_F(FileCommandFixture, SampleReplacesThePartWithTheBracket) {
    auto outcome = runLines("part\nsketch xy\nrect 0 0 5 5\nextrude 1\nsample bracket\ntree");
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_EQ(outcome.answers.size(), 3u);  // extrude, sample, tree
    EXPECT_TRUE(outcome.answers[1].starts_with("bracket: ")) << outcome.answers[1];
    EXPECT_TRUE(outcome.answers[1].ends_with(" faces")) << outcome.answers[1];
    EXPECT_NE(outcome.answers[1], "bracket: 0 faces");
    for (const char* line : {"  2 Extrude 12 sketch=1", "  4 Extrude 16 \u222a sketch=2", "  6 Cut 6 sketch=3"})
        EXPECT_NE(outcome.answers[2].find(line), std::string::npos) << line << "\n" << outcome.answers[2];
}

TEST_F(FileCommandFixture, RenderKeepsItsPictureInsideTheTemporaryFolder) {
    plate();
    for (const std::string name : {"../x", ".", "..", "a/b", "/etc/passwd"})
        EXPECT_EQ(runLines("render " + name).failure, "render needs a name, and a solid") << name;
    // This document's renderer draws nothing, so there is no picture; the
    // camera is turned and framed all the same, an unknown view as iso.
    doc->renderer().setCamera(OrbitView{{0, 0, 0}, 10, 1, 1});
    EXPECT_EQ(runLines("render pic left").failure, "render: nothing to draw");
    EXPECT_FALSE(fs::exists(temporaryFolder() / "pic.png"));
    const OrbitView iso = doc->renderer().camera();
    EXPECT_DOUBLE_EQ(iso.azimuth, -std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(iso.elevation, std::numbers::pi / 7);
    EXPECT_NEAR(iso.target.x, 20, 1e-6);
    EXPECT_NEAR(iso.target.y, 15, 1e-6);
    EXPECT_NEAR(iso.target.z, 5, 1e-6);
    EXPECT_NEAR(iso.distance, 1.4 * std::hypot(40.0, 30.0, 10.0), 1e-6);

    struct Turn {
        const char* word;
        double azimuth, elevation, targetZ;
    };
    const double pi = std::numbers::pi;
    const Turn turns[] = {{"top", -pi / 2, pi / 2 - 0.02, 5},
                          {"bottom", -pi / 2, -(pi / 2 - 0.02), 5},
                          {"front", -pi / 2, 0.001, 5},
                          {"right", 0, 0.001, 5}};
    for (const Turn& turn : turns) {
        runLines(std::string("render pic ") + turn.word);
        const OrbitView view = doc->renderer().camera();
        EXPECT_DOUBLE_EQ(view.azimuth, turn.azimuth) << turn.word;
        EXPECT_DOUBLE_EQ(view.elevation, turn.elevation) << turn.word;
        EXPECT_NEAR(view.target.z, turn.targetZ, 1e-9) << turn.word << ": framing aims at the box";
    }
}

TEST_F(FileCommandFixture, LoadReadsOnlyTheFirstWordAndStartsAFreshHistory) {
    plate();
    const std::string saved = doc->makeDocumentFile().encoded();
    auto outcome = runLines("part\nload " + base64Encode(saved) + " ignored");
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(),
              "Loaded v" + std::to_string(DocumentFile::decode(saved).version) +
                  " — sheet ANSI B 0 views 0 dimensions 0 notes");
    EXPECT_EQ(doc->part().features->size(), 2u);
    ASSERT_TRUE(doc->shape());
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());

    // A board is a version 4 file.
    DocumentFile board = DocumentFile::decode(saved);
    board.version = 4;
    board.board = Json::object();
    outcome = runLines("load " + base64Encode(board.encoded()));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(), "Loaded v4 — sheet ANSI B 0 views 0 dimensions 0 notes");
}

TEST_F(FileCommandFixture, OpenReadsASavedPackageBack) {
    plate();
    auto outcome = runLines("save " + path("plate.morvodoc") + "\npart\nopen " + path("plate.morvodoc"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(), "Opened plate.morvodoc — sheet ANSI B 0 views 0 dimensions");
    EXPECT_EQ(doc->part().features->size(), 2u);
    EXPECT_TRUE(fs::exists(folder / "plate.morvodoc" / "document.json"));
    EXPECT_FALSE(fs::exists(folder / "plate.morvodoc" / "thumbnail.png")) << "no picture without a renderer";
}

TEST_F(FileCommandFixture, OpenAndLoadSummariseTheActiveSheet) {
    plate();
    DocumentFile file = doc->makeDocumentFile();
    SheetSet set = SheetSet::init(PaperSize::a3);
    Sheet& sheet = set.sheets.front();
    sheet.views.resize(3);
    for (int i = 0; i < 3; ++i) sheet.views[size_t(i)].id = 2 + i;
    sheet.dimensions.resize(2);
    sheet.notes.resize(1);
    file.sheetSet = set;
    writeFileAtomically(folder / "sheets.morvo", file.encoded());

    auto outcome = runLines("load " + base64Encode(file.encoded()));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_TRUE(outcome.answers.back().ends_with(" — sheet A3 3 views 2 dimensions 1 notes")) << outcome.answers.back();
    outcome = runLines("open " + path("sheets.morvo"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const std::string front = " base{\"_0\":{\"front\":{}}} centre 0,0 anchor none box -20,-5…20,5";
    EXPECT_EQ(outcome.answers.back(), "Opened sheets.morvo — sheet A3 3 views 2 dimensions\n  view 2" + front +
                                          "\n  view 3" + front + "\n  view 4" + front);

    // No active sheet: a question mark and nothing counted.
    file.sheetSet->activeSheetId = 9;
    outcome = runLines("load " + base64Encode(file.encoded()));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_TRUE(outcome.answers.back().ends_with(" — sheet ? 0 views 0 dimensions 0 notes")) << outcome.answers.back();
}

TEST_F(FileCommandFixture, OpenListsTheProjectedViewsOfTheActiveSheet) {
    auto outcome = runLines("part\nsketch xy\nrect 0 0 40 30\ncircle 20 15 5\nextrude 10");
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    DocumentFile file = doc->makeDocumentFile();
    SheetSet set = SheetSet::init(PaperSize::a3);
    ModelView front;
    front.id = 2;
    front.kind = ViewKind{ViewKind::Base{ViewDirection::Case::front}};
    front.centre = {120, 130};
    ModelView section;
    section.id = 3;
    section.label = "A";
    section.kind = ViewKind{ViewKind::Section{2, {{20, -30}, {20, 30}}, SectionKind::full}};
    section.centre = {250, 130};
    section.planAnchor = Vec2{1, 2.5};
    ModelView orphan;
    orphan.id = 4;
    orphan.kind = ViewKind{ViewKind::Projected{9, ViewDirection::Case::top}};
    orphan.centre = {60, 70};
    set.sheets.front().views = {front, section, orphan};
    file.sheetSet = set;
    writeFileAtomically(folder / "b.morvo", file.encoded());

    outcome = runLines("open " + path("b.morvo"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(),
              "Opened b.morvo — sheet A3 3 views 0 dimensions"
              "\n  view 2 base{\"_0\":{\"front\":{}}} centre 120,130 anchor none box 100,125…140,135"
              "\n  view 3 section{\"kind\":\"full\",\"line\":[[20.0,-30.0],[20.0,30.0]],\"parent\":2} centre 250,130 "
              "anchor 1,2.5 box 245,115…255,145"
              "\n  view 4 projected{\"direction\":{\"top\":{}},\"parent\":9} centre 60,70 anchor none box "
              "60,70…60,70");
}

TEST_F(FileCommandFixture, DimensionsSectionsAndCloudsExportAsDxfEntities) {
    auto outcome = runLines("part\nsketch xy\nrect 0 0 40 30\ncircle 20 15 5\nextrude 10");
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    DocumentFile file = doc->makeDocumentFile();
    SheetSet set = SheetSet::init(PaperSize::a3);
    ModelView front;
    front.id = 2;
    front.kind = ViewKind{ViewKind::Base{ViewDirection::Case::front}};
    front.centre = {120, 130};
    ModelView section;
    section.id = 3;
    section.label = "A";
    section.kind = ViewKind{ViewKind::Section{2, {{20, -30}, {20, 30}}, SectionKind::full}};
    section.centre = {250, 130};
    SheetDimension width;
    width.id = 4;
    width.viewId = 2;
    width.kind = DimensionKind::horizontal;
    width.a.pointModel = {0, 0};
    width.b.pointModel = {40, 0};
    width.b.bboxFraction = {1, 0};
    width.offset = -10;
    SheetCloud cloud;
    cloud.id = 5;
    cloud.min = {300, 200};
    cloud.max = {320, 210};
    cloud.tag = 1;
    set.sheets.front().views = {front, section};
    set.sheets.front().dimensions = {width};
    set.sheets.front().clouds = {cloud};
    set.nextId = 6;
    file.sheetSet = set;
    writeFileAtomically(folder / "b.morvo", file.encoded());

    outcome = runLines("open " + path("b.morvo") + "\nexport dxf " + path("b.dxf"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(), "Exported b.dxf");

    writeFileAtomically(folder / "check.py",
                        "import sys, ezdxf\n"
                        "doc = ezdxf.readfile(sys.argv[1])\n"
                        "print('errors', len(doc.audit().errors))\n"
                        "msp = doc.modelspace()\n"
                        "r = lambda p: tuple(round(v, 3) for v in p)[:2]\n"
                        "for d in msp.query('DIMENSION'):\n"
                        "    print('dim', d.dxf.geometry, d.dxf.dimtype, r(d.dxf.defpoint), r(d.dxf.defpoint2),"
                        " r(d.dxf.defpoint3), d.dxf.text, round(d.get_measurement(), 6))\n"
                        "for l in msp.query('LINE[layer==\"CUTTING_PLANE\"]'):\n"
                        "    print('cut', r(l.dxf.start), r(l.dxf.end))\n"
                        "for t in msp.query('TEXT'):\n"
                        "    if t.dxf.text in ('A', '1'):\n"
                        "        print('text', t.dxf.text, r(t.dxf.insert), t.dxf.height, t.dxf.layer)\n"
                        "for h in msp.query('HATCH'):\n"
                        "    print('hatch', h.dxf.pattern_name, [len(p.vertices) for p in h.paths])\n"
                        "arcs = msp.query('ARC[layer==\"PHANTOM\"]')\n"
                        "print('arcs', len(arcs), sorted(set(round(a.dxf.radius, 6) for a in arcs)))\n");
    int status = -1;
    const std::string read = test::runCommand("/usr/bin/python3 " + path("check.py") + " " + path("b.dxf"), &status);
    EXPECT_NE(read.find("errors 0\n"), std::string::npos) << read;
    EXPECT_NE(read.find("dim *D1 32 (100.0, 115.0) (100.0, 125.0) (140.0, 125.0) 40 40.0\n"), std::string::npos)
        << read;
    EXPECT_NE(read.find("cut (120.0, 95.0) (120.0, 155.0)\n"), std::string::npos) << read;
    EXPECT_NE(read.find("text A (122.0, 85.0) 4.8"), std::string::npos) << read;
    EXPECT_NE(read.find("text A (122.0, 165.0) 4.8"), std::string::npos) << read;
    EXPECT_NE(read.find("hatch ANSI31 [4, 4]\n"), std::string::npos) << read;
    EXPECT_NE(read.find("arcs 12 [2.5]\n"), std::string::npos) << read;
    EXPECT_NE(read.find("text 1 "), std::string::npos) << read;
}

TEST_F(FileCommandFixture, AFileWithAnOlderDrawingLoadsAsASheetSet) {
    using D = DrawingView::Direction;
    Drawing drawing;
    auto view = [](std::int64_t id, const char* label, D direction, Vec2 centre) {
        DrawingView v;
        v.id = id;
        v.label = label;
        v.direction = direction;
        v.centre = centre;
        return v;
    };
    drawing.views = {view(1, "Front", D::front, {150, 120}), view(2, "Top", D::top, {150, 220}),
                     view(3, "Right", D::right, {290, 120})};
    DrawingDimension dimension;
    dimension.id = 1;
    dimension.viewId = 1;
    dimension.b = {40, 0};
    dimension.tolerance = "±0.05";
    drawing.dimensions = {dimension};
    Json json = readJson(DocumentFile{}.encoded());
    json["drawing"] = drawing.toJson();

    auto outcome = runLines("part\nload " + base64Encode(json.dump()) + "\nsave " + path("converted.morvo"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_GE(outcome.answers.size(), 2u);
    const std::string& loaded = outcome.answers[outcome.answers.size() - 2];
    EXPECT_TRUE(loaded.ends_with(" — sheet A3 3 views 1 dimensions 0 notes")) << loaded;
    const Json saved = readJson(readFile(folder / "converted.morvo"));
    EXPECT_FALSE(saved.contains("drawing"));
    const Json& sheet = saved.at("sheetSet").at("sheets").at(0);
    const Json& front = sheet.at("views").at(0);
    for (int i : {1, 2}) {
        const Json& projected = sheet.at("views").at(i);
        EXPECT_EQ(projected.at("kind").at("projected").at("parent"), front.at("id")) << i;
    }
    EXPECT_EQ(sheet.at("views").at(1).at("alongParent"), 100);
    EXPECT_EQ(sheet.at("views").at(2).at("alongParent"), 140);
    EXPECT_EQ(sheet.at("dimensions").at(0).at("tolerance"), Json({{"symmetric", {{"_0", 0.05}}}}));
}

TEST_F(FileCommandFixture, SavedSheetSetsAreTheDefaultOrTheOneRead) {
    auto outcome = runLines("part\nsave " + path("empty.morvo"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    const Json saved = readJson(readFile(folder / "empty.morvo"));
    EXPECT_EQ(saved.at("sheetSet"), SheetSet::init(PaperSize::ansiB).toJson());
    EXPECT_EQ(saved.at("sheetSet").at("nextId"), 2);

    plate();
    DocumentFile file = doc->makeDocumentFile();
    file.sheetSet = morvo::testing::everyKindSheetSet();
    writeFileAtomically(folder / "every.morvo", file.encoded());
    outcome = runLines("part\nopen " + path("every.morvo") + "\nsave " + path("again.morvo"));
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(readJson(readFile(folder / "again.morvo")).at("sheetSet"), readJson(file.encoded()).at("sheetSet"));
}

TEST_F(FileCommandFixture, AnUnreadableSheetSetFailsTheLoad) {
    Json json = readJson(DocumentFile{}.encoded());
    json["sheetSet"] = morvo::testing::everyKindSheetSet().toJson();
    json["sheetSet"]["sheets"][0].erase("print");
    auto outcome = runLines("part\nload " + base64Encode(json.dump()));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failedLine, 2);
    EXPECT_TRUE(outcome.failure->starts_with("load: ")) << *outcome.failure;
    EXPECT_NE(outcome.failure->find("print"), std::string::npos) << *outcome.failure;
    EXPECT_EQ(outcomeStatus(outcome), 1);

    json["sheetSet"] = morvo::testing::everyKindSheetSet().toJson();
    json["sheetSet"]["sheets"][0]["views"][0]["kind"]["projected"] = {{"parent", 1},
                                                                      {"direction", {{"top", Json::object()}}}};
    outcome = runLines("load " + base64Encode(json.dump()));
    ASSERT_TRUE(outcome.failure);
    EXPECT_NE(outcome.failure->find("Invalid number of keys found, expected one."), std::string::npos)
        << *outcome.failure;
    EXPECT_TRUE(outcomeReport(outcome).find("SCRIPT FAILED: line 1: load: ") != std::string::npos)
        << outcomeReport(outcome);
}

TEST_F(FileCommandFixture, DraftKeepsTheDocumentUnderItsName) {
    plate();
    auto outcome = runLines("draft \"Bench plate\"");
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.back(), "draft Bench plate · on Home under Drafts");
    EXPECT_FALSE(doc->files.fileURL.get()) << "the document itself stays where it was";

    std::vector<fs::path> drafts;
    for (const auto& entry : fs::directory_iterator(draftsFolder())) drafts.push_back(entry.path());
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0].string().starts_with((processScratch() / "data").string()));
    EXPECT_EQ(drafts[0].extension(), ".morvodoc");
    EXPECT_EQ(drafts[0].stem().string().size(), 36u);
    const Json header = readJson(readFile(drafts[0] / "container.json"));
    EXPECT_EQ(header.at("draftName"), "Bench plate");
    EXPECT_TRUE(fs::exists(drafts[0] / "document.json"));
}

}  // namespace
}  // namespace morvo::ScriptRunner
