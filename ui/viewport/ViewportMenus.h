#pragma once

// The viewport's context menus, without a window: built fresh for each
// secondary click from the document's state as a plain tree whose command
// items name one of the view's actions and carry its payload. Choosing an
// item runs that action on the view; building a menu changes nothing except
// that the model menu first makes the hovered face or edge the selection.

#include "model/part/Feature.h"
#include "platform/ui/present/Menu.h"
#include "ui/viewport/InteractiveViewport.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

struct ViewportMenuItem {
    enum class Kind { command, submenu, header, separator, note };
    // The view's actions an item can run.
    enum class Action {
        none,
        colourBody,
        runContextAction,
        editSketchBehind,
        duplicateFeature,
        separateRegions,
        changeToCut,
        changeToJoin,
        suppressFeature,
        deleteFeature,
        runViewBlock,
        runConstraint,
        runSketchEdit,
        deleteSketchSelection,
        extrudeFromSketch,
        finishSketch,
    };

    Kind kind = Kind::command;
    std::string title;
    bool enabled = true;
    std::string tooltip;
    Action action = Action::none;
    std::any payload;
    std::vector<ViewportMenuItem> items;  // a submenu's
};
using ViewportMenu = std::vector<ViewportMenuItem>;

inline const std::string kSketchNeedsFlatFace = "This face is curved. A sketch needs a flat one.";

std::string constraintMenuTitle(MKConstraintKind kind);

// Makes the hovered face or edge the selection, unless it is already part of it.
void selectHoveredForMenu(InteractiveViewport& view);
ViewportMenu buildSketchMenu(InteractiveViewport& view);
ViewportMenu buildModelMenu(InteractiveViewport& view, const ViewportEvent& click);
ViewportMenuItem contextActionItem(Document::ContextAction action);
ViewportMenu featureItems(InteractiveViewport& view, const Feature& feature);
ViewportMenu viewItems(InteractiveViewport& view);
// "Hole Here" when the click lies on a flat face of the part, else nothing.
ViewportMenu holeHereItems(InteractiveViewport& view, const ViewportEvent& click);
// The menu of a secondary click: the sketch menu while sketching, else the
// model menu after the hovered face or edge is selected; none without a document.
std::optional<ViewportMenu> contextMenuFor(InteractiveViewport& view, const ViewportEvent& click);

// Runs an item's action on the view.
void performMenuItem(InteractiveViewport& view, const ViewportMenuItem& item);
// The toolkit's menu of the same tree, its items running on `view`.
ui::Menu toolkitMenu(InteractiveViewport& view, const ViewportMenu& menu);

}  // namespace morvo
