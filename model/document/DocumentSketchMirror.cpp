#include "model/document/DocumentSketchMirror.h"

#include "model/document/Document.h"
#include "model/sketch/SketchController.h"

namespace morvo {

void fillSketchMirror(DocumentServices::SketchEditor& editor) {
    if (!editor.sketchSelectionCanMirror) {
        // The axis is itself selected, so anything more is something to mirror.
        editor.sketchSelectionCanMirror = [](Document& document) {
            const SketchController& controller = document.controller();
            return controller.mirrorAxisLineId() && controller.selection->size() > 1;
        };
    }
    if (!editor.mirrorInSketch) {
        editor.mirrorInSketch = [](Document& document) -> std::optional<std::string> {
            SketchController& controller = document.controller();
            if (!controller.mirrorAxisLineId()) return "Select the geometry, then click the line to mirror about";
            return controller.performEditCommand(SketchController::EditCommand::mirror, 2);
        };
    }
}

}  // namespace morvo
