#pragma once
// The ribbon's three kinds of button. A strip supplies a title (also the
// glossary key of the tooltip), a symbol and what the control does:
// - a command button runs its action, then gives the keyboard back to the
//   viewport;
// - a sheet tool button arms one drawing-sheet tool, shows while it is armed,
//   and a second press puts the select tool back;
// - a sketch tool button arms one sketch tool and shows while it is armed.
// Each face is a ribbon label wearing the glossary help of its title, in the
// plain button style, so the ribbon's own look shows.

#include <functional>
#include <memory>
#include <string>

#include "model/sketch/SketchTool.h"
#include "platform/ui/core/View.h"

namespace morvo {

class Document;
class SheetController;
struct SheetTool;

namespace ui {
class Window;
}

struct Ribbon {
    // The corner radius of an armed tool's highlight.
    static constexpr double kHighlightRadius = 7;

    // A ribbon label of the title and symbol, wearing the help of the title.
    static ui::View ribbonLabel(const std::string& title, const std::string& symbol);
    static ui::View ribbonButtonLabel(const std::string& title, const std::string& symbol) {
        return ribbonLabel(title, symbol);
    }
    // The press of a command button: the action, then the keyboard back to
    // the viewport of `window`.
    static std::function<void()> ribbonButtonAction(std::function<void()> action, std::weak_ptr<ui::Window*> window);
    static ui::View commandButton(const std::string& title, const std::string& symbol, std::function<void()> action);

    // Whether `tool` counts as the controller's current tool: the same
    // dimension kind, datum flag or drafting tool; any payload of the other
    // placing tools; never while selecting, panning or dragging.
    static bool sheetToolIsActive(const SheetController& controller, const SheetTool& tool);
    // The press of a sheet tool button that was `active` when built: select
    // when it was, else its own tool; then the keyboard back to the viewport.
    static void activateSheetTool(SheetController& controller, bool active, const SheetTool& tool,
                                  std::weak_ptr<ui::Window*> window);
    // The label with the armed highlight behind it, clear when not armed.
    static ui::View sheetToolLabel(const std::string& title, const std::string& symbol, bool active);
    // Drawn again whenever the controller's tool changes.
    static ui::View sheetToolButton(std::shared_ptr<SheetController> controller, const SheetTool& tool,
                                    const std::string& title, const std::string& symbol);

    // The tool's case name with its first letter capitalised: "Select" … "Dimension".
    static std::string sketchToolTitle(SketchTool tool);
    // Highlighted while the document's sketch controller has this tool armed.
    static ui::View sketchToolLabel(const std::shared_ptr<Document>& document, SketchTool tool);
    // Arms the tool; pressing an armed one arms it again, and the keyboard
    // stays where it is.
    static void sketchToolAction(Document& document, SketchTool tool);
    static ui::View sketchToolButton(std::shared_ptr<Document> document, SketchTool tool);
};

}  // namespace morvo
