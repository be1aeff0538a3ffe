#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/panels/FilePanel.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonMenus.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/ribbon/RibbonSketchGroups.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

struct Menus : ::testing::Test {
    std::shared_ptr<Document> doc = test::blockDocument(5);
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};
    fs::path folder;
    std::vector<ui::FilePanelRequest> asked;

    void SetUp() override {
        static int serial = 0;
        folder = fs::temp_directory_path() / ("ribbon-menus-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Answers every panel with `answer` (none: cancelled) and records the request.
    ui::ScopedFilePanelResponder answering(std::optional<fs::path> answer) {
        return ui::ScopedFilePanelResponder([this, answer](const ui::FilePanelRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
    const ui::MenuItem& item(const ui::Menu& menu, const std::string& title) {
        for (const auto& entry : menu)
            if (entry.title == title) return entry;
        static const ui::MenuItem none;
        ADD_FAILURE() << "no entry " << title;
        return none;
    }
    void choose(const ui::Menu& menu, const std::string& title) {
        const ui::MenuItem& entry = item(menu, title);
        ASSERT_TRUE(entry.enabled) << title;
        ui::runMenuAction(entry);
    }
};

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& entry : menu) out.push_back(entry.kind == ui::MenuItem::Kind::separator ? "—" : entry.title);
    return out;
}

}  // namespace

TEST_F(Menus, TheExportMenuListsFilesThenTheCutSectionAndTheSettingsTickedAtTheirDefaults) {
    using V = std::vector<std::string>;
    EXPECT_EQ(titles(exportMenu(ribbon)),
              (V{"STEP…", "STL…", "3MF…", "—", "Cut profile of the selected face", "DXF…", "SVG…",
                 "Cut sheet of every selected face — DXF…", "Cut sheet of every selected face — SVG…", "Kerf — none",
                 "—", "Mesh quality", "Fine", "Normal ✓", "Coarse", "Print clearance", "None ✓", "0.1 mm", "0.15 mm",
                 "0.2 mm", "0.3 mm"}));
    const ui::Menu kerf = item(exportMenu(ribbon), "Kerf — none").items;
    EXPECT_EQ(titles(kerf), (V{"None — the edge itself ✓", "0.10 mm", "0.15 mm", "0.20 mm", "0.30 mm", "0.50 mm",
                               "1.00 mm"}));
}

TEST_F(Menus, ChoosingASettingStoresItAndMovesTheTick) {
    doc->selection.selectedFaceNames.set({"face-1"});
    choose(item(exportMenu(ribbon), "Kerf — none").items, "0.15 mm");
    EXPECT_DOUBLE_EQ(ribbon.cutKerf(), 0.15);
    EXPECT_EQ(kerfMenuTitle(ribbon.cutKerf()), "Kerf 0.15 mm");
    EXPECT_EQ(titles(item(exportMenu(ribbon), "Kerf 0.15 mm").items)[2], "0.15 mm ✓");

    choose(exportMenu(ribbon), "Coarse");
    EXPECT_DOUBLE_EQ(ribbon.exportDeflection(), 0.2);
    choose(exportMenu(ribbon), "0.15 mm");
    EXPECT_DOUBLE_EQ(ribbon.exportClearance(), 0.15);
    EXPECT_TRUE(item(exportMenu(ribbon), "0.15 mm ✓").enabled);

    // A value typed elsewhere that is no option ticks nothing, and the kerf
    // title still shows it.
    ribbon.setExportDeflection(0.1);
    ribbon.setCutKerf(0.25);
    ribbon.setExportClearance(0.12);
    for (const std::string& title : titles(exportMenu(ribbon))) {
        if (title == "Kerf 0.25 mm") continue;
        EXPECT_EQ(title.find("✓"), std::string::npos) << title;
    }
    EXPECT_EQ(kerfMenuTitle(0), "Kerf — none");
    EXPECT_EQ(kerfMenuTitle(-1), "Kerf — none");
}

TEST_F(Menus, TheCutSectionNeedsExactlyOneFace) {
    const char* cutItems[] = {"DXF…", "SVG…", "Cut sheet of every selected face — DXF…",
                              "Cut sheet of every selected face — SVG…", "Kerf — none"};
    for (const std::vector<std::string>& faces :
         {std::vector<std::string>{}, std::vector<std::string>{"a"}, std::vector<std::string>{"a", "b"}}) {
        doc->selection.selectedFaceNames.set(faces);
        const ui::Menu menu = exportMenu(ribbon);
        for (const char* title : cutItems) EXPECT_EQ(item(menu, title).enabled, faces.size() == 1) << title;
        for (const auto& kerf : item(menu, "Kerf — none").items) EXPECT_EQ(kerf.enabled, faces.size() == 1);
    }
}

TEST_F(Menus, AnExportAsksForAFileNamedForTheDocumentAndWritesWhereTheUserChose) {
    const fs::path target = folder / "out.stl";
    {
        auto responder = answering(target);
        choose(exportMenu(ribbon), "STL…");
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ui::FilePanelRequest::Kind::save);
    EXPECT_EQ(asked[0].proposedName, doc->exportName() + ".stl");
    EXPECT_EQ(asked[0].allowedExtensions, std::vector<std::string>{"stl"});
    EXPECT_TRUE(fs::exists(target));
    ASSERT_EQ(toasts.size(), 1u);

    // The cut files keep their own names whatever the document is called.
    doc->selection.selectedFaceNames.set({"face-1"});
    {
        auto responder = answering(std::nullopt);
        choose(exportMenu(ribbon), "SVG…");
        choose(exportMenu(ribbon), "Cut sheet of every selected face — DXF…");
    }
    EXPECT_EQ(asked[1].proposedName, "cut.svg");
    EXPECT_EQ(asked[2].proposedName, "sheet.dxf");
}

TEST_F(Menus, ACancelledPanelWritesAndShowsNothingAndAMissingPanelSaysSo) {
    {
        auto responder = answering(std::nullopt);
        choose(exportMenu(ribbon), "STL…");
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(fs::is_empty(folder));

    auto none = ui::ScopedFilePanelResponder(nullptr);
    choose(exportMenu(ribbon), "STEP…");
    EXPECT_EQ(toasts, std::vector<std::string>{"Choosing a file is not available in this build yet"});
}

TEST_F(Menus, ArchiveIsOfferedForASavedPackageInAnyCaseAndWritesAWholeZipOrNothing) {
    EXPECT_EQ(titles(exportMenu(ribbon))[1], "STL…");
    doc->files.fileURL.set(folder / "Part.morvo");
    EXPECT_EQ(titles(exportMenu(ribbon))[1], "STL…");

    const fs::path package = folder / "Part.MORVODOC";
    fs::create_directories(package);
    std::ofstream(package / "document.json") << "{}";
    doc->files.fileURL.set(package);
    const fs::path zip = folder / "out.zip";
    {
        auto responder = answering(zip);
        choose(exportMenu(ribbon), "Archive (.zip)…");
    }
    EXPECT_EQ(asked.back().proposedName, doc->exportName() + ".zip");
    EXPECT_EQ(toasts.back(), "Archived Part.MORVODOC as out.zip");
    std::stringstream bytes;
    bytes << std::ifstream(zip, std::ios::binary).rdbuf();
    EXPECT_NE(bytes.str().find("Part.MORVODOC/document.json"), std::string::npos);

    const std::string failed = archivePackage(folder / "Gone.morvodoc", folder / "gone.zip");
    EXPECT_EQ(failed.rfind("Archive failed: ", 0), 0u) << failed;
    EXPECT_FALSE(fs::exists(folder / "gone.zip"));
}

TEST_F(Menus, OneUndoBringsBackThePartASampleReplaced) {
    ASSERT_EQ(doc->part().features->size(), 2u);
    const auto before = doc->part().features.get();
    for (const auto& entry : samplesMenu(ribbon)) {
        ui::runMenuAction(entry);
        EXPECT_TRUE(doc->shape()) << entry.title;
        doc->undo();
        ASSERT_EQ(doc->part().features->size(), before.size()) << entry.title;
        EXPECT_EQ(doc->part().features->at(1).kind, Feature::Kind::extrude);
    }
    EXPECT_TRUE(toasts.empty());
}

TEST(FeatureSheetSupport, ThePatternUnderEditIsTheFirstPatternWithItsId) {
    EXPECT_EQ(kPatternSheetStart.mode, PatternSheetStart::Mode::linear);
    EXPECT_TRUE(kPatternSheetStart.mirrorVertical);
    EXPECT_EQ(kPatternSheetStart.count, 4);
    EXPECT_EQ(kPatternSheetStart.dx, 15);
    EXPECT_EQ(kPatternSheetStart.dy + kPatternSheetStart.cx + kPatternSheetStart.cy, 0);

    auto doc = test::syncDocument();
    EXPECT_FALSE(editedPattern(*doc));
    doc->tools.patternToEdit.set(7);
    EXPECT_FALSE(editedPattern(*doc));
    Feature sketch, first, second;
    sketch.id = 7;
    sketch.kind = Feature::Kind::sketch;
    first.id = 7;
    first.kind = Feature::Kind::pattern;
    first.patternCount = 9;
    second = first;
    second.patternCount = 3;
    doc->part().features.set({sketch, first, second});
    ASSERT_TRUE(editedPattern(*doc));
    EXPECT_EQ(editedPattern(*doc)->patternCount, 9);
    doc->tools.patternToEdit.set(8);
    EXPECT_FALSE(editedPattern(*doc));
}

TEST(FeatureSheetSupport, FilledValuesKeepEveryEntryWithAValue) {
    const std::map<std::string, std::string> values{{"a", ""}, {"b", " "}, {"", "x"}, {"c", "12"}};
    EXPECT_EQ(filledValues(values), (std::map<std::string, std::string>{{"b", " "}, {"", "x"}, {"c", "12"}}));
    EXPECT_TRUE(filledValues({{"a", ""}}).empty());
}

TEST(SketchModifyMenu, DividingIsOfferedForALineAndMeasuresInMillimetresInAnyUnit) {
    auto doc = test::syncDocument();
    auto defaults = makeMemoryUserDefaults();
    Ribbon ribbon{doc, nullptr, MorvoTheme::Appearance::light, nullptr, defaults.get()};
    doc->lengthUnit.set("inches");
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    const auto line = sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(100, 0));
    const auto first = [](const ui::Menu& menu, const std::string& title) -> const ui::MenuItem& {
        for (const auto& item : menu)
            if (item.title == title) return item;
        throw std::runtime_error("no entry " + title);
    };
    for (const auto& item : sketchEditMenuItems(ribbon)) EXPECT_NE(item.title, "Divide into");

    doc->controller().setSelection({SketchSelection::line(line)});
    const size_t points = sketch->points->size();
    ui::runMenuAction(first(first(sketchEditMenuItems(ribbon), "Divide into").items, "3 parts"));
    EXPECT_EQ(sketch->points->size(), points + 2);
}
