#include <cctype>

#include "model/document/Document.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/fields/ViewportFocus.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonHelp.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonLabel.h"

namespace morvo {

using ui::View;

namespace {

std::weak_ptr<ui::Window*> windowOf(ui::BuildContext& bc) {
    return bc.window() ? bc.window()->handle() : std::weak_ptr<ui::Window*>();
}

// A button in the plain style, whatever style the strip around it sets,
// wearing the help of its title on the whole button so the tag shows
// wherever the pointer rests on it.
View plainButton(std::function<void()> action, View face, const std::string& title) {
    View button = ui::Button(std::move(action), std::move(face)).environment(ui::buttonStyleKey, ui::ButtonStyle{});
    return ribbonHelp(button, title).accessibilityLabel(title);
}

// The armed highlight behind a label; clear when not armed, so the button
// keeps its size either way.
View withHighlight(View label, const std::string& title, bool armed) {
    return ui::Component([label, title, armed](ui::BuildContext& bc) {
        MorvoTheme::Ink fill = armed ? MorvoTheme::accent(bc.env()).soft : MorvoTheme::Ink{0, 0, 0, 0};
        return label.background(
            ui::Fill(ui::shapes::roundedRect(Ribbon::kHighlightRadius, true), fill).testId(title + " highlight"));
    });
}

}  // namespace

View Ribbon::ribbonLabel(const std::string& title, const std::string& symbol) {
    // The face carries the help too, for a label that no control wraps.
    return ribbonHelp(RibbonLabel{title, symbol, RibbonHelp::fullText(title)}.view(), title);
}

std::function<void()> Ribbon::ribbonButtonAction(std::function<void()> action, std::weak_ptr<ui::Window*> window) {
    return [action = std::move(action), window = std::move(window)] {
        if (action) action();
        focusViewport(window);
    };
}

View Ribbon::commandButton(const std::string& title, const std::string& symbol, std::function<void()> action) {
    return ui::Component([title, symbol, action](ui::BuildContext& bc) {
        return plainButton(ribbonButtonAction(action, windowOf(bc)), ribbonButtonLabel(title, symbol), title);
    });
}

bool Ribbon::sheetToolIsActive(const SheetController& controller, const SheetTool& tool) {
    const SheetTool& current = controller.tool.get();
    using Case = SheetTool::Case;
    if (current.which() != tool.which()) return false;
    switch (current.which()) {
    case Case::dimension:
        return current.as<SheetTool::Dimension>()->kind == tool.as<SheetTool::Dimension>()->kind;
    case Case::gdt:
        return current.as<SheetTool::Gdt>()->isDatum == tool.as<SheetTool::Gdt>()->isDatum;
    case Case::draft:
        return current.as<SheetTool::Draft>()->tool == tool.as<SheetTool::Draft>()->tool;
    case Case::moveView:
    case Case::dragOffset:
    case Case::moveAnnotation:
    case Case::marquee:
    case Case::select:
    case Case::pan:
        return false;
    default:
        return true;
    }
}

void Ribbon::activateSheetTool(SheetController& controller, bool active, const SheetTool& tool,
                               std::weak_ptr<ui::Window*> window) {
    controller.setTool(active ? SheetTool(SheetTool::Select{}) : tool);
    focusViewport(std::move(window));
}

View Ribbon::sheetToolLabel(const std::string& title, const std::string& symbol, bool active) {
    return withHighlight(ribbonLabel(title, symbol), title, active);
}

View Ribbon::sheetToolButton(std::shared_ptr<SheetController> controller, const SheetTool& tool,
                             const std::string& title, const std::string& symbol) {
    return ui::Component([controller, tool, title, symbol](ui::BuildContext& bc) {
        bc.observeProperty(controller->tool);
        // Worked out once per build; the button is built again whenever the tool changes.
        bool active = sheetToolIsActive(*controller, tool);
        auto window = windowOf(bc);
        return plainButton([controller, active, tool, window] { activateSheetTool(*controller, active, tool, window); },
                           sheetToolLabel(title, symbol, active), title);
    });
}

std::string Ribbon::sketchToolTitle(SketchTool tool) {
    std::string title(tool.rawValue());
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

View Ribbon::sketchToolLabel(const std::shared_ptr<Document>& document, SketchTool tool) {
    return ui::Component([document, tool](ui::BuildContext& bc) {
        SketchController& controller = document->controller();
        bc.observeProperty(controller.tool);
        std::string title = sketchToolTitle(tool);
        return withHighlight(ribbonLabel(title, std::string(tool.symbolName())), title, controller.tool.get() == tool);
    });
}

void Ribbon::sketchToolAction(Document& document, SketchTool tool) { document.controller().setTool(tool); }

View Ribbon::sketchToolButton(std::shared_ptr<Document> document, SketchTool tool) {
    return plainButton([document, tool] { sketchToolAction(*document, tool); }, sketchToolLabel(document, tool),
                       sketchToolTitle(tool));
}

}  // namespace morvo
