#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/StatusLines.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::syncDocument;

StatusFinding finding(std::string rule, bool fails) { return StatusFinding{std::move(rule), fails}; }

}  // namespace

TEST(StatusLines, TheBoardLineSumsSizePartsNetsAndFindings) {
    const std::vector<std::pair<double, double>> outline{{0, 0}, {49.6, 0}, {49.6, 30}, {0, 30}};
    struct Case {
        BoardSummary board;
        std::vector<StatusFinding> findings;
        std::string line;
    };
    const Case cases[] = {
        {{outline, 0, 3}, {finding("drc.clearance", true)}, "Place parts from the ribbon to begin"},
        {{outline, 1, 0}, {}, "50 × 30 mm · 1 part"},
        {{outline, 2, 1}, {}, "50 × 30 mm · 2 parts · 1 net · routed, DRC clean"},
        {{outline, 2, 3},
         {finding("drc.unrouted", false), finding("drc.unrouted", false)},
         "50 × 30 mm · 2 parts · 3 nets · 2 nets to route"},
        {{outline, 2, 1}, {finding("drc.clearance", true)}, "50 × 30 mm · 2 parts · 1 net · 1 DRC failure"},
        // A finding may count both as unrouted and as a failure.
        {{outline, 2, 2},
         {finding("drc.unrouted", true), finding("drc.width", true)},
         "50 × 30 mm · 2 parts · 2 nets · 1 net to route · 2 DRC failures"},
        {{{}, 1, 0}, {}, "0 × 0 mm · 1 part"},
    };
    for (const Case& c : cases) EXPECT_EQ(boardStatusLine(c.board, c.findings), c.line);
}

TEST(StatusLines, TheCamLineCountsOperationsAndAddsWhatApplies) {
    const StockBox stock{{0, 0, -20}, {100.4, 60, 0}};
    struct Case {
        CamStatus status;
        std::string line;
    };
    const Case cases[] = {
        {{}, "Set up the stock to begin"},
        {{0, {}, stock}, "Stock 100 × 60 × 20 mm · pick a face and add an operation"},
        {{1, {2.5, 0}}, "1 operation · 2:30"},
        {{3, {61.02, 2}, stock, 1, 0, false},
         "3 operations · 61:01 · 2 tool changes · stock 100 × 60 × 20 · ⚠︎ 1 warning"},
        {{2, {0.2, 1}, std::nullopt, 2, 1, true},
         "2 operations · 0:12 · 1 tool change · ⚠︎ 2 warnings · 1 not computed · simulated stock"},
    };
    for (const Case& c : cases) EXPECT_EQ(camStatusLine(c.status), c.line);
}

TEST(StatusLines, TheElectricalLineCountsDevicesCircuitsAndFailures) {
    using F = ElectricalPlan::Fixture;
    struct Case {
        ElectricalPlan plan;
        std::string line;
    };
    const Case cases[] = {
        {{}, "Trace or draw the walls, then place devices"},
        // A panelboard, and a fixture without a kind, are no devices.
        {{4, {F{"panelboard", true}, F{std::nullopt, false}}, 1, {}}, "4 walls · place devices from the ribbon"},
        {{1, {}, 0, {}}, "1 wall · place devices from the ribbon"},
        {{4, {F{"receptacle", true}, F{"meter", true}}, 1, {finding("code.spacing", false)}},
         "2 devices · 1 circuit · all wired, checks clean"},
        {{4, {F{"ceilingLight", false}, F{"switchSingle", true}}, 2, {}}, "2 devices · 2 circuits · 1 not wired"},
        {{4, {F{"thermostat", true}}, 1, {finding("code.gfci", true), finding("code.arc", true)}},
         "1 device · 1 circuit · 2 to fix"},
        // Without circuits nothing reads as all wired.
        {{0, {F{"dataJack", true}}, 0, {}}, "1 device"},
    };
    for (const Case& c : cases) EXPECT_EQ(electricalStatusLine(c.plan), c.line);
    EXPECT_FALSE(isElectricalDevice("sink"));
    EXPECT_TRUE(isElectricalDevice("subPanel"));
}

TEST(StatusLines, GridStepsCaptionsAndVolumes) {
    EXPECT_EQ(gridStepText(1, "millimetres"), "Grid 1 mm");
    EXPECT_EQ(gridStepText(0.25, "millimetres"), "Grid 0.25 mm");
    EXPECT_EQ(gridStepText(25.4, "inches"), "Grid 1\"");
    EXPECT_EQ(gridStepText(50, "centimetres"), "Grid 5 cm");
    EXPECT_EQ(issuesLabel(0), "Issues");
    EXPECT_EQ(issuesLabel(12), "Issues 12");
    EXPECT_EQ(issuesLabel(1234567), "Issues 1234567");

    const double volume = 16387.064 * 2;  // 32.77 cm³, exactly 2 in³
    EXPECT_EQ(rewriteVolume("6 faces · 12 tris · 32.77 cm³ · rolled back", volume, "inches"),
              "6 faces · 12 tris · 2.000 in³ · rolled back");
    EXPECT_EQ(rewriteVolume("6 faces · 2.000 in³", volume, "millimetres"), "6 faces · 32.77 cm³");
    EXPECT_EQ(rewriteVolume("6 faces · 999.0 mm³", 999, "feetInches"), "6 faces · 0.061 in³");
    EXPECT_FALSE(rewriteVolume("Showing the previous result", volume, "inches").has_value());
}

TEST(StatusLines, AUnitChangeRewritesTheReadoutAndTheVolume) {
    auto doc = syncDocument();
    doc->massProperties.set(MassProperties{16387.064, 0, {}, {}, {}});
    doc->messages.statusMessage.set("6 faces · 12 tris · 16.39 cm³");
    doc->noteGridStep(25.4);
    const auto told = doc->messages.statusMessage.notifications();
    doc->lengthUnit.set("millimetres");
    EXPECT_EQ(doc->messages.statusMessage.notifications(), told);

    doc->lengthUnit.set("inches");
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 1.000 in³");
    EXPECT_EQ(doc->view.gridStepReadout.get(), "Grid 1\"");
    EXPECT_EQ(doc->controller().lengthUnit.get(), "inches");

    // Without mass properties the message is left alone.
    doc->massProperties.set(std::nullopt);
    doc->lengthUnit.set("millimetres");
    EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 12 tris · 1.000 in³");
    EXPECT_EQ(doc->view.gridStepReadout.get(), "Grid 25.4 mm");
}

TEST(StatusLines, ThePartLineSaysWhatToDoNext) {
    auto doc = syncDocument();
    EXPECT_EQ(doc->partStatusLine(), "Create a sketch to begin");
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    auto line = sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(10, 0));
    sketch->toggleConstruction({SketchSelection::line(line)});
    EXPECT_EQ(doc->partStatusLine(), "Draw a closed profile — then extrude or revolve it");
    sketch->addRectangle({0, 0}, {10, 10});
    EXPECT_EQ(doc->partStatusLine(), "Sketch ready — extrude or revolve it");
    ASSERT_TRUE(doc->addExtrude(5, MKBooleanOp::none));
    ASSERT_TRUE(doc->shape());
    // With a solid the rebuild's message stands, whatever the sketch holds.
    doc->controller().sketch.set(std::make_shared<Sketch>(0, SketchPlane::datum(SketchPlane::Base::xy, 0)));
    EXPECT_EQ(doc->partStatusLine(), doc->messages.statusMessage.get());
    EXPECT_NE(doc->messages.statusMessage->find("6 faces"), std::string::npos);
}

TEST(StatusLines, LinesOfUnbuiltSubsystemsSaySo) {
    auto doc = syncDocument();
    EXPECT_EQ(doc->boardStatusLine(), kCircuitBoardsNotBuilt);
    EXPECT_EQ(doc->electricalStatusLine(), "");
    EXPECT_EQ(doc->issuesLabel(), "Issues");
    doc->plan.set(Json::object());
    EXPECT_EQ(doc->electricalStatusLine(), kElectricalNotBuilt);
    EXPECT_EQ(doc->issuesLabel(), kDesignChecksNotBuilt);

    // Once filled, the document hands in its own figures.
    doc->services().plans.issues = [](const Document&) {
        return std::vector<StatusFinding>(12, StatusFinding{"code", false});
    };
    EXPECT_EQ(doc->issuesLabel(), "Issues 12");
    doc->part().features.set({Feature{}, Feature{}});
    doc->part().features.edit([](std::vector<Feature>& features) {
        features[0].id = 4;
        features[1].id = 5;
    });
    // A minute and a half of cutting: 1500 mm at 1000 mm/min.
    Toolpath path;
    Toolpath::Move cut;
    cut.kind = Toolpath::Move::Kind::feed;
    cut.to = {1500, 0, 0};
    cut.feed = 1000;
    path.moves.push_back(cut);
    doc->machining.toolpaths.set({{4, path}});
    doc->machining.toolpathErrors.set({{5, "No tool"}});
    doc->machining.showingSimulation.set(true);
    EXPECT_EQ(doc->camStatusLine(), "2 operations · 1:30 · 1 not computed · simulated stock");
}

}  // namespace morvo
