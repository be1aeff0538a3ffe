#include "ui/sheets/VariablesSheet.h"

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/CommandHeader.h"
#include "ui/look/MorvoInk.h"
#include "ui/sheets/SheetFrame.h"

namespace morvo {

using namespace ui;

VariablesSheet::VariablesSheet(std::shared_ptr<Document> document) : document_(std::move(document)) {}

std::vector<VariablesSheet::Row> VariablesSheet::featureRows() const {
    std::vector<Row> rows;
    for (const Feature& feature : document_->part().features.get()) rows.push_back({feature.expressionName(), feature.value});
    return rows;
}

std::vector<VariablesSheet::Row> VariablesSheet::variableRows() const {
    std::vector<Row> rows;
    for (const PartVariable& variable : document_->part().variables.get()) rows.push_back({variable.name, variable.value});
    return rows;
}

bool VariablesSheet::canAdd() const { return !trimmedOfBlanks(newName).empty(); }

void VariablesSheet::addVariable() {
    const std::string name = trimmedOfBlanks(newName);
    if (name.empty()) return;
    document_->setVariable(name, newValue);
    newName.clear();
}

void VariablesSheet::commitValue(const std::string& name, double value) { document_->setVariable(name, value); }

void VariablesSheet::remove(const std::string& name) { document_->removeVariable(name); }

View VariablesSheet::view(std::shared_ptr<Document> document) {
    return Component([document](BuildContext& bc) -> View {
        using namespace sheetform;
        auto state = bc.state<std::shared_ptr<VariablesSheet>>("sheet", nullptr);
        if (!state.get()) state.set(std::make_shared<VariablesSheet>(document));
        bc.observeProperty(document->part().features);
        bc.observeProperty(document->part().variables);
        const std::shared_ptr<VariablesSheet> s = state.get();
        Window* window = bc.window();
        const MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        const Color secondary = MorvoInk{MorvoInk::Role::secondary}.resolve(a);
        const double textWidth = kVariablesSheetWidth - 28;

        std::vector<View> items{
            CommandHeader{kVariablesTitle}.view(),
            caption("Any field takes an expression: w/2, h+1.5, Extrude2*2\u2026", a, textWidth)};
        const auto features = s->featureRows();
        if (!features.empty()) {
            items.push_back(Divider());
            const std::string heading = "FEATURES \u2014 usable in any expression";
            items.push_back(font(Text(heading), 9, gfx::FontWeight::semibold, true)
                                .foreground(secondary)
                                .accessibilityLabel(heading));
            items.push_back(caption("A feature can only reference one ABOVE it in the tree, which is what makes a "
                                    "circular reference impossible rather than merely caught.",
                                    a, textWidth));
            for (const Row& row : features)
                items.push_back(HStack({font(Text(row.name), 10, gfx::FontWeight::regular, true), Spacer(0),
                                        font(Text(formatPlainNumber(row.value)), 10, gfx::FontWeight::regular, true)
                                            .foreground(secondary)})
                                    .id("feature " + row.name));
            items.push_back(Divider());
        }
        for (const Row& row : s->variableRows()) {
            const std::string name = row.name;
            Binding<double> value{[s, name] {
                                      for (const Row& held : s->variableRows())
                                          if (held.name == name) return held.value;
                                      return 0.0;
                                  },
                                  [s, name](const double& v) { s->commitValue(name, v); }};
            View minus = Button([s, name] { s->remove(name); }, Symbol("minus.circle"))
                             .accessibilityLabel("Remove " + name);
            items.push_back(HStack({font(Text(name), 11, gfx::FontWeight::regular, true)
                                        .frame(60, std::nullopt, Alignment::leading()),
                                    morvoField(NumberField(value, {.maxFractionDigits = 6, .expands = true}))
                                        .testId("value " + name),
                                    minus},
                                   6)
                                .id("variable " + name));
        }
        items.push_back(Divider());
        View plus = Button(
                        [s, window] {
                            s->addVariable();
                            markNeedsUpdate(window);
                        },
                        Symbol("plus.circle.fill"))
                        .accessibilityLabel("Add variable")
                        .disabled(!s->canAdd());
        items.push_back(
            morvoField(HStack({TextField(stateBinding(s, &VariablesSheet::newName, window), {.placeholder = "name"})
                                   .frame(60, std::nullopt)
                                   .testId("new name"),
                               NumberField(stateBinding(s, &VariablesSheet::newValue, window),
                                           {.maxFractionDigits = 6, .placeholder = "value", .expands = true})
                                   .testId("new value"),
                               plus},
                              6)));
        return column(std::move(items), kVariablesSheetWidth, 8).testId("variablesSheet");
    });
}

}  // namespace morvo
