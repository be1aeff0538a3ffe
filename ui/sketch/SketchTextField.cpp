#include "ui/sketch/SketchTextField.h"

#include "model/document/Document.h"
#include "model/sketch/SketchController.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/draw/Draw.h"
#include "ui/window/GlassPanel.h"

#include <algorithm>
#include <cmath>

namespace morvo {

using ui::View;

std::string SketchTextField::hint() const {
    const bool empty = !document || document->controller().textToPlace->empty();
    return empty ? "then click where it goes" : "click to place";
}

void SketchTextField::setWord(std::string word) const {
    if (!document) return;
    document->controller().setTextToPlace(std::move(word));
    document->updateOverlay();
}

void SketchTextField::setHeight(double millimetres) const {
    if (!document) return;
    // Anything up to the floor is kept as the floor, which letters nothing.
    document->controller().setTextHeight(std::isfinite(millimetres) ? std::max(millimetres, 0.1) : 0.1);
    document->updateOverlay();
}

View SketchTextField::body() const {
    const SketchTextField card = *this;
    return ui::Component([card](ui::BuildContext& bc) -> View {
        if (!card.document) return ui::EmptyView();
        SketchController& c = card.document->controller();
        bc.observeProperty(c.textToPlace);
        bc.observeProperty(c.textHeight);
        auto focused = bc.state<bool>("focused", false);
        const auto& inks = ui::systemInks(bc.env().get(ui::colorSchemeKey));

        ui::TextFieldOptions wordOptions;
        wordOptions.placeholder = "Word to place";
        wordOptions.focused = focused.binding();
        ui::Binding<std::string> word{[card] { return card.document->controller().textToPlace.get(); },
                                      [card](const std::string& text) { card.setWord(text); }};
        View wordField = ui::TextField(word, wordOptions)
                             .font(13)
                             .frame(View::Flex{140, std::nullopt, 260, std::nullopt, std::nullopt, std::nullopt})
                             .accessibilityLabel("Word to place")
                             .onAppear([focused] { focused.set(true); });

        ui::NumberFieldOptions heightOptions;
        heightOptions.placeholder = "mm";
        heightOptions.alignment = ui::HAlign::trailing;
        ui::Binding<double> height{[card] { return card.document->controller().textHeight.get(); },
                                   [card](const double& value) { card.setHeight(value); }};
        View heightField =
            ui::NumberField(height, heightOptions).font(13).frame(48, std::nullopt).accessibilityLabel("Height field");

        View divider = ui::ColorFill(inks.quaternary).frame(1, 14);
        View row =
            ui::HStack(
                {ui::Symbol("textformat").font(12), wordField, divider,
                 ui::Text("Height").font(11).foreground(inks.primary), heightField,
                 ui::Text(card.hint()).font(11).foreground(inks.secondary).help(kSketchTextToolTip).testId("textHint")},
                10)
                .padding(gfx::Insets{7, 12, 7, 12})
                .fixedSize();
        return GlassPanel(row, ui::shapes::roundedRect(14, true), true);
    });
}

}  // namespace morvo
