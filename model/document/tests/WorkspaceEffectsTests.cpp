#include <gtest/gtest.h>

#include <stdexcept>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/testing/Builders.h"

using namespace morvo;
using Mode = Document::Mode;

namespace {

struct Counters {
    int overlays = 0;
    int parameterRefreshes = 0;
    int planBuilds = 0;
    int focus = 0;
};

// A headless document whose overlay, parameter and plan services count
// their calls; the plan builds a 10 m × 5 m × 3 m block.
std::shared_ptr<Document> countingDocument(Counters& counters) {
    DocumentServices services;
    services.window.updateOverlay = [&](Document&) { ++counters.overlays; };
    services.window.focusViewport = [&](Document&) { ++counters.focus; };
    services.part.editableParametersOfSelection = [&](Document&) {
        ++counters.parameterRefreshes;
        return std::vector<EditableParameter>{};
    };
    services.plans.buildSolid = [&](const Json&) {
        ++counters.planBuilds;
        return MKKernel::boxFromX(0, 0, 0, 10000, 5000, 3000);
    };
    auto doc = Document::make(nullptr, std::move(services));
    doc->rebuildState.rebuildsSynchronously.set(true);
    return doc;
}

Json planWithWalls(std::vector<int> walls) {
    Json plan{{"walls", Json::array()}, {"rooms", Json::array()}};
    for (int id : walls) plan["walls"].push_back(Json{{"id", id}});
    return plan;
}

const std::vector<std::array<float, 3>> kGhost{{0, 0, 0}, {1, 0, 0}};

}  // namespace

TEST(WorkspaceEffects, HoleToolAndGhostsByWorkspace) {
    struct Case {
        const char* name;
        Mode from, to;
        bool viaSetMode;
        bool toolDown, ghostCleared;
    } cases[] = {
        {"into drawing", Mode::modeling, Mode::drawing, true, true, true},
        {"into manufacture", Mode::modeling, Mode::manufacture, true, true, true},
        {"into plan", Mode::modeling, Mode::plan, true, false, true},
        {"same mode assigned", Mode::modeling, Mode::modeling, true, false, false},
        {"same mode switched", Mode::modeling, Mode::modeling, false, false, true},
    };
    for (const auto& c : cases) {
        Counters counters;
        auto doc = countingDocument(counters);
        doc->setMode(c.from);
        doc->armHole("M3", HoleStyle::clearance);
        ASSERT_TRUE(doc->tools.armedHole->has_value()) << c.name;
        doc->tools.holeGhost.set(kGhost);
        doc->tools.cursorClearanceAngle.set(30.0);
        if (c.viaSetMode)
            doc->setMode(c.to);
        else
            doc->switchMode(c.to);
        EXPECT_EQ(!doc->tools.armedHole->has_value(), c.toolDown) << c.name;
        EXPECT_EQ(doc->tools.holeGhost->empty(), c.ghostCleared) << c.name;
        EXPECT_EQ(!doc->tools.cursorClearanceAngle->has_value(), c.ghostCleared) << c.name;
    }
}

TEST(WorkspaceEffects, LeavingPrintingClearsTheScrubAndRedrawsTheOverlay) {
    Counters counters;
    auto doc = countingDocument(counters);
    doc->printing.printScrubZ.set(4.0);
    doc->setMode(Mode::printing);
    EXPECT_EQ(doc->printing.printScrubZ.get(), 4.0) << "entering printing keeps the scrub height";
    EXPECT_EQ(counters.overlays, 1);

    doc->setMode(Mode::modeling);
    EXPECT_FALSE(doc->printing.printScrubZ->has_value());
    EXPECT_EQ(counters.overlays, 2);

    doc->setMode(Mode::drawing);
    EXPECT_EQ(counters.overlays, 2) << "printing on neither side";
}

TEST(WorkspaceEffects, ParametersWaitForTheDragAndFocusReturnsToTheViewport) {
    Counters counters;
    auto doc = countingDocument(counters);
    doc->setMode(Mode::plan);
    EXPECT_EQ(counters.parameterRefreshes, 1);
    EXPECT_EQ(counters.focus, 0);

    doc->selection.isDraggingParameter.set(true);
    doc->setMode(Mode::modeling);
    EXPECT_EQ(counters.parameterRefreshes, 1) << "not recomputed during a drag";
    EXPECT_EQ(counters.focus, 1);
}

TEST(WorkspaceEffects, EnteringModellingBuildsAStalePlanOnce) {
    Counters counters;
    auto doc = countingDocument(counters);
    doc->plan.set(planWithWalls({1, 2}));
    doc->setMode(Mode::plan);
    doc->setMode(Mode::modeling);
    EXPECT_EQ(counters.planBuilds, 1);
    EXPECT_FALSE(doc->planNeedsBuild());

    doc->setMode(Mode::plan);
    doc->setMode(Mode::modeling);
    EXPECT_EQ(counters.planBuilds, 1) << "the same plan is not built again";

    doc->setMode(Mode::plan);
    doc->plan.set(planWithWalls({1}));
    EXPECT_TRUE(doc->planNeedsBuild());
    doc->setMode(Mode::modeling);
    EXPECT_EQ(counters.planBuilds, 2);
}

TEST(WorkspaceEffects, EnteringDrawingSaysWhereThePlanStands) {
    struct Case {
        PlanSheetFit fit;
        std::optional<std::string> note;
    } cases[] = {
        {PlanSheetFit::fits, "kept"},
        {PlanSheetFit::runsOff, "The plan runs off the sheet — Arrange Views centres it."},
        {PlanSheetFit::tooBig,
         "The plan is bigger than this sheet at this scale — a larger sheet or a smaller scale will hold it."},
    };
    for (const auto& c : cases) {
        DocumentServices services;
        services.sheets.planSheetFit = [&](const Document&) { return c.fit; };
        auto doc = Document::make(nullptr, std::move(services));
        doc->plan.set(planWithWalls({}));
        doc->messages.noteMessage.set("kept");
        doc->setMode(Mode::drawing);
        EXPECT_EQ(doc->messages.noteMessage.get(), c.note);
    }
    // Without the sheets' answer nothing is said.
    auto doc = Document::make(nullptr);
    doc->plan.set(planWithWalls({}));
    doc->setMode(Mode::drawing);
    EXPECT_FALSE(doc->messages.noteMessage->has_value());
}

TEST(PlanBuild, RefusalsChangeNothing) {
    Counters counters;
    auto doc = countingDocument(counters);
    EXPECT_EQ(doc->buildPlanModel(), "Not a floor plan");
    doc->plan.set(planWithWalls({}));
    EXPECT_FALSE(doc->planNeedsBuild());
    const auto status = doc->messages.statusMessage.get();
    EXPECT_EQ(doc->buildPlanModel(), "Draw some walls first");
    EXPECT_EQ(doc->messages.statusMessage.get(), status);
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_FALSE(doc->planSolidSource->has_value());
    EXPECT_EQ(counters.planBuilds, 0);
}

TEST(PlanBuild, ShowsTheBuildingInMassingUnlessAStyleWasChosen) {
    for (bool chosen : {false, true}) {
        Counters counters;
        auto doc = countingDocument(counters);
        doc->view.viewportStyleChosen.set(chosen);
        doc->plan.set(planWithWalls({1}));
        const auto generation = doc->shapeGeneration.get();
        EXPECT_EQ(doc->buildPlanModel(), "6 faces · 150.0 m³");
        EXPECT_EQ(doc->messages.statusMessage.get(), "6 faces · 150.0 m³");
        EXPECT_TRUE(doc->shape());
        EXPECT_GT(doc->shapeGeneration.get(), generation);
        EXPECT_TRUE(doc->renderer().mesh());
        EXPECT_EQ(doc->renderer().style,
                  chosen ? DocumentRenderer::Style::solid : DocumentRenderer::Style::massing);
        EXPECT_FALSE(doc->planNeedsBuild());
        EXPECT_TRUE(doc->history.undoStack->empty()) << "no undo step";
    }
}

TEST(PlanBuild, FailuresAndEmptyBuilds) {
    // Without the plan solids: the failure sentence, and everything kept
    // for the next try.
    auto doc = test::blockDocument(5);
    const auto shape = doc->shape();
    doc->plan.set(planWithWalls({1}));
    const std::string missing = "Could not build the model: plan solids are not available in this build yet";
    EXPECT_EQ(doc->buildPlanModel(), missing);
    EXPECT_EQ(doc->messages.errorMessage.get(), missing);
    EXPECT_EQ(doc->shape(), shape);
    EXPECT_TRUE(doc->planNeedsBuild());

    DocumentServices throwing;
    throwing.plans.buildSolid = [](const Json&) -> MKShapeRef { throw std::runtime_error("The walls overlap"); };
    auto failing = Document::make(nullptr, std::move(throwing));
    failing->plan.set(planWithWalls({1}));
    EXPECT_EQ(failing->buildPlanModel(), "Could not build the model: The walls overlap");
    EXPECT_FALSE(failing->planSolidSource->has_value());

    DocumentServices empty;
    empty.plans.buildSolid = [](const Json&) { return MKShapeRef{}; };
    auto nothing = Document::make(nullptr, std::move(empty));
    nothing->plan.set(planWithWalls({1}));
    EXPECT_EQ(nothing->buildPlanModel(), "Nothing visible to build");
    EXPECT_EQ(nothing->planSolidSource.get(), nothing->plan.get());
    EXPECT_FALSE(nothing->planNeedsBuild());
}

TEST(PlanBuild, RecomputesASetSection) {
    Counters counters;
    auto doc = countingDocument(counters);
    doc->view.sectionAxis.set(Document::SectionAxis::z);
    doc->view.sectionOffset.set(1000);
    EXPECT_TRUE(doc->renderer().sectionOutline.empty());
    doc->plan.set(planWithWalls({1}));
    doc->buildPlanModel();
    EXPECT_FALSE(doc->renderer().sectionOutline.empty());
}

TEST(PlanBuild, TheStatusLineAsksForABuildThroughTheSameCheck) {
    Counters counters;
    auto doc = countingDocument(counters);
    doc->setMode(Mode::plan);
    doc->plan.set(planWithWalls({1}));
    EXPECT_EQ(doc->statusText(), "1 wall · Build 3D to see it as a solid");
    doc->buildPlanModel();
    EXPECT_EQ(doc->statusText(), "1 wall");
}
