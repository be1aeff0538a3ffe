#include "ui/sheets/FilletSheet.h"

#include "model/document/Document.h"
#include "platform/text/NumberText.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/CommandHeader.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using namespace ui;

namespace {
constexpr double kLabelWidth = 42;
constexpr double kTextWidth = kFilletSheetWidth - 28;
}  // namespace

FilletSheet::FilletSheet(std::shared_ptr<Document> document, Binding<bool> isPresented, SheetToast showToast)
    : document_(std::move(document)), isPresented_(std::move(isPresented)), showToast_(std::move(showToast)) {}

void FilletSheet::prefill() {
    // The remembered radii are millimetres; written in the document's unit
    // the fields read back the same lengths.
    const LengthUnit unit = documentUnit(*document_);
    startText = seededLengthText(document_->tools.lastFilletRadius.get(), unit);
    const auto& end = document_->tools.lastFilletRadiusEnd.get();
    endText = end ? seededLengthText(*end, unit) : std::string();
    startFocused = true;
}

bool FilletSheet::endIsEmpty() const { return trimmedOfBlanks(endText).empty(); }

std::string FilletSheet::edgeCaption() const {
    return std::to_string(document_->selection.selectedEdgeNames->size()) + " edge(s) selected";
}

std::string FilletSheet::hint() const {
    return endIsEmpty() ? "Leave End empty for an ordinary constant round."
                        : "The round eases from one radius to the other along each edge.";
}

bool FilletSheet::canApply() const {
    const LengthUnit unit = documentUnit(*document_);
    if (!parseLength(startText, unit)) return false;
    return endIsEmpty() || parseLength(endText, unit).has_value();
}

void FilletSheet::apply() {
    Document& document = *document_;
    const LengthUnit unit = documentUnit(document);
    const auto start = parseLength(startText, unit);
    if (!start) return;
    isPresented_.set(false);
    const bool endGiven = !endIsEmpty();
    const std::optional<double> end = endGiven ? parseLength(endText, unit) : std::nullopt;
    document.addFillet(document.selection.selectedEdgeNames.get(), *start, end);
    // The toast names millimetres whatever the unit; an End that did not
    // read counts as the start radius.
    std::string summary = "Rounded " + formatPlainNumber(*start);
    if (endGiven) summary += " \u2192 " + formatPlainNumber(end.value_or(*start));
    toastAfterApply(document, showToast_, summary + " mm");
}

View FilletSheet::view(std::shared_ptr<Document> document, Binding<bool> isPresented, SheetToast showToast) {
    return Component([document, isPresented, showToast](BuildContext& bc) -> View {
        using namespace sheetform;
        auto state = bc.state<std::shared_ptr<FilletSheet>>("sheet", nullptr);
        if (!state.get()) {
            auto made = std::make_shared<FilletSheet>(document, isPresented, showToast);
            made->prefill();
            state.set(made);
        }
        bc.observeProperty(document->selection.selectedEdgeNames);
        bc.observeProperty(document->lengthUnit);
        const std::shared_ptr<FilletSheet> s = state.get();
        Window* window = bc.window();
        const MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        auto apply = [s] { s->apply(); };

        Binding<bool> startFocus = stateBinding(s, &FilletSheet::startFocused, window);
        Binding<bool> endFocus{[s] { return !s->startFocused; },
                               [s, window](const bool& on) {
                                   s->startFocused = !on;
                                   markNeedsUpdate(window);
                               }};
        auto row = [&](const std::string& label, std::string FilletSheet::*member, const std::string& placeholder,
                       Binding<bool> focus) {
            TextFieldOptions options;
            options.focused = focus;
            options.onSubmit = apply;
            return labelledRow(label, kLabelWidth,
                               field(stateBinding(s, member, window), placeholder, options).testId(label + " field"));
        };
        return column({CommandHeader{kFilletTitle}.view(),
                       font(Text(s->edgeCaption()), 9).foreground(MorvoInk{MorvoInk::Role::secondary}.resolve(a)),
                       row("Start", &FilletSheet::startText, "mm", startFocus),
                       row("End", &FilletSheet::endText, "same as start", endFocus),
                       caption(s->hint(), a, kTextWidth),
                       buttonRow([s] { s->cancel(); }, "Fillet", apply, s->canApply())},
                      kFilletSheetWidth)
            .testId("filletSheet");
    });
}

}  // namespace morvo
