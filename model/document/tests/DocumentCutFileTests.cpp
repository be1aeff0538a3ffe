#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/cut/CutSheet.h"
#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "platform/files/Files.h"
#include "platform/tests/Scratch.h"
#include "platform/ui/core/KeyNames.h"

using namespace morvo;

namespace {

namespace fs = std::filesystem;

// A 60 × 40 plate, 5 thick, with a ⌀10 hole; its top is "p|end", the
// hole's wall "p|s|L1S0".
MKShapeRef plateWithHole() {
    const std::vector<MKProfileSeg> outline{profileLine(0, 0, 60, 0), profileLine(60, 0, 60, 40),
                                            profileLine(60, 40, 0, 40), profileLine(0, 40, 0, 0)};
    const std::vector<MKProfileSeg> hole{profileArc(35, 20, 25, 20, 30, 20, true),
                                         profileArc(25, 20, 35, 20, 30, 20, true)};
    return MKKernel::extrudeLoops({packRecords(outline), packRecords(hole)}, MKPlane{}, 5, false, "p");
}

class CutFileTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    void SetUp() override {
        doc->setShape(plateWithHole());
        ASSERT_TRUE(doc->shape());
        doc->setMode(Document::Mode::modeling);
    }
    void select(std::vector<std::string> faces) { doc->selection.selectedFaceNames.set(std::move(faces)); }
};

}  // namespace

TEST_F(CutFileTest, OneFacesProfileIsWrittenAsDxfOrSvgByTheExtension) {
    select({"p|end"});
    EXPECT_EQ(doc->exportCutProfile(folder / "top.dxf", 0.2), "Wrote top.dxf — 2 loops, kerf 0.20 mm");
    EXPECT_TRUE(readFile(folder / "top.dxf").starts_with("0\nSECTION\n2\nHEADER\n"));
    EXPECT_EQ(doc->exportCutProfile(folder / "top.SVG", 0), "Wrote top.SVG — 2 loops");
    EXPECT_NE(readFile(folder / "top.SVG").find("width=\"64.0000mm\""), std::string::npos);
    EXPECT_EQ(doc->exportCutProfile(folder / "top.txt", 0), "Wrote top.txt — 2 loops");
    EXPECT_TRUE(readFile(folder / "top.txt").ends_with("0\nEOF\n"));
}

TEST_F(CutFileTest, RefusalsAndFailuresAnswerAndWriteNothing) {
    const fs::path file = folder / "cut.dxf";
    const struct {
        const char* what;
        Document::Mode mode;
        std::vector<std::string> faces;
        fs::path target;
        std::string answer;
    } cases[] = {
        {"drawing", Document::Mode::drawing, {"p|end"}, file, "Select a flat face of the model first"},
        {"two faces", Document::Mode::manufacture, {"p|end", "p|start"}, file,
         "Select one flat face — the outline to cut"},
        {"none", Document::Mode::modeling, {}, file, "Select one flat face — the outline to cut"},
        {"curved", Document::Mode::modeling, {"p|s|L1S0"}, file,
         "Could not write the cut profile: Cut profiles come from flat faces"},
        {"gone", Document::Mode::modeling, {"F9|end"}, file,
         "Could not write the cut profile: That face is no longer on the model"},
    };
    for (const auto& c : cases) {
        doc->setMode(c.mode);
        select(c.faces);
        EXPECT_EQ(doc->exportCutProfile(c.target, 0), c.answer) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
    }
    doc->setMode(Document::Mode::modeling);
    select({"p|end"});
    const auto answer = doc->exportCutProfile(folder / "missing" / "cut.dxf", 0);
    EXPECT_TRUE(answer.starts_with("Could not write the cut profile: ")) << answer;
    doc->setShape(nullptr);
    EXPECT_EQ(doc->exportCutProfile(file, 0), "Select a flat face of the model first");
}

TEST_F(CutFileTest, ASheetNestsCopiesOfTheSelectedFaces) {
    select({"p|end", "p|start"});
    auto made = doc->makeCutSheet(0, 5, 2);
    ASSERT_TRUE(std::holds_alternative<CutSheet>(made)) << std::get<std::string>(made);
    const CutSheet& sheet = std::get<CutSheet>(made);
    ASSERT_EQ(sheet.parts.size(), 4u);
    EXPECT_EQ(sheet.parts[0].name, "p|end ×1");
    EXPECT_EQ(sheet.parts[1].name, "p|end ×2");
    EXPECT_EQ(sheet.parts[3].name, "p|start ×2");

    select({"p|end"});
    // 2 × (65 × 45) padded: rows about 88 wide, so the copies stack.
    EXPECT_EQ(doc->exportCutSheet(folder / "sheet.dxf", 0, 5, 2), "Wrote sheet.dxf — 2 parts on 60 × 85 mm");
    EXPECT_EQ(doc->exportCutSheet(folder / "sheet.svg", 0.2, 5), "Wrote sheet.svg — 1 part on 60 × 40 mm, kerf 0.20 mm");
    EXPECT_NE(readFile(folder / "sheet.svg").find("<g id=\"p-end\">"), std::string::npos);

    const std::string pick = ui::platformKeyText("Select one or more flat faces — ⇧-click adds to the selection");
    EXPECT_EQ(pick.find("⇧"), std::string::npos) << pick;
    const struct {
        Document::Mode mode;
        std::vector<std::string> faces;
        std::string answer;
    } refusals[] = {
        {Document::Mode::plan, {"p|end"}, "Select the flat faces to cut first"},
        {Document::Mode::modeling, {}, pick},
        {Document::Mode::modeling, {"p|end", "p|s|L1S0"},
         "p|s|L1S0 is not a flat face — a cut sheet takes flat outlines"},
    };
    for (const auto& r : refusals) {
        doc->setMode(r.mode);
        select(r.faces);
        EXPECT_EQ(doc->exportCutSheet(folder / "refused.dxf", 0, 5), r.answer);
        EXPECT_FALSE(fs::exists(folder / "refused.dxf"));
    }
    doc->setMode(Document::Mode::modeling);
    select({"p|end"});
    EXPECT_TRUE(doc->exportCutSheet(folder / "missing" / "s.dxf", 0, 5).starts_with("Could not write the cut sheet: "));
}
