// What a change of workspace does to the state the previous one left behind.
#include <string>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"

namespace morvo {

namespace {

const std::string kPlanRunsOffSheet = "The plan runs off the sheet — Arrange Views centres it.";
const std::string kPlanBiggerThanSheet =
    "The plan is bigger than this sheet at this scale — a larger sheet or a smaller scale will hold it.";

}  // namespace

// Also run for the workspace already shown (switchMode), so choosing it
// again still clears what its tools left on the model.
void Document::runWorkspaceEffects(Mode previous) {
    using M = Mode;
    const Mode now = mode();

    tools.cursorClearances.set({});
    tools.cursorClearanceAngle.set(std::nullopt);
    tools.holeGhostDimensions.set({});
    tools.holeGhostAngle.set(std::nullopt);
    tools.holeGhost.set({});

    // The drawings and the machining do not place features on the model.
    if (now == M::drawing || now == M::manufacture) {
        disarmHole();
        disarmText();
        disarmLattice();
    }
    if (now != M::modeling) disarmMoveBody();
    // A drag keeps the values in hand until it ends.
    if (!selection.isDraggingParameter.get()) refreshEditableParameters();
    if ((now == M::sketching || now == M::modeling || now == M::printing) && services_->window.focusViewport)
        services_->window.focusViewport(*this);

    if (previous == M::printing || now == M::printing) {
        if (now != M::printing) printing.printScrubZ.set(std::nullopt);
        updateOverlay();
    }
    if (const auto& running = view.guide.get()) running->advance(*this);

    if (now == M::modeling && hasPlan() && planNeedsBuild()) buildPlanModel();
    if (now == M::modeling && boardNeedsBuild()) buildBoard();

    if (now == M::drawing && hasPlan() && services_->sheets.planSheetFit) {
        switch (services_->sheets.planSheetFit(*this)) {
        case PlanSheetFit::runsOff:
            messages.noteMessage.set(kPlanRunsOffSheet);
            break;
        case PlanSheetFit::tooBig:
            messages.noteMessage.set(kPlanBiggerThanSheet);
            break;
        case PlanSheetFit::fits:
            break;
        }
    }
}

}  // namespace morvo
