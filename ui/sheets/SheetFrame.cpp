#include "ui/sheets/SheetFrame.h"

#include <charconv>
#include <cmath>

#include "model/document/Document.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Sheet.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

using namespace ui;

LengthUnit documentUnit(const Document& document) {
    return LengthUnit::fromRawValue(document.lengthUnit.get()).value_or(LengthUnit::millimetres);
}

std::string trimmedOfBlanks(const std::string& text) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

LengthReadout lengthReadout(const std::string& text, LengthUnit unit) {
    if (trimmedOfBlanks(text).empty()) return {LengthReadout::Kind::blank, " "};
    const auto millimetres = parseLength(text, unit);
    if (!millimetres) return {LengthReadout::Kind::unreadable, kCannotReadLength};
    return {LengthReadout::Kind::value, cformat("= %.4g mm", *millimetres)};
}

std::string seededLengthText(double millimetres, LengthUnit unit) {
    const double value = millimetres / LengthUnit::millimetresPerUnit(unit);
    if (unit == LengthUnit::millimetres || std::fabs(value - std::round(value)) <= 1e-9) return formatPlainNumber(value);
    // Enough digits that reading the text back gives the same millimetres,
    // so a remembered depth does not creep each time it is used.
    return cformat("%.10g", value);
}

std::optional<double> readPlainNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string sheetHeaderTitle(const std::string& title, bool editing) {
    return editing ? title + " \u2014 EDIT" : title;
}

std::string applyButtonTitle(const std::string& verb, bool editing) { return editing ? "Apply" : verb; }

void rebuildAfterApply(Document& document) { document.rebuild(document.rebuildState.rebuildsSynchronously.get()); }

void toastAfterApply(const Document& document, const SheetToast& showToast, const std::string& summary) {
    if (!showToast) return;
    const auto& error = document.messages.errorMessage.get();
    showToast(error ? *error : summary);
}

namespace sheetform {

namespace {

View inkText(const std::string& text, double size, bool monospaced, MorvoInk::Role role, MorvoTheme::Appearance a,
             std::optional<double> wrapWidth) {
    const gfx::FontSpec spec = MorvoTheme::font(size, gfx::FontWeight::regular,
                                                monospaced ? MorvoTheme::Design::monospaced : MorvoTheme::Design::regular);
    const Color ink = MorvoInk{role}.resolve(a);
    if (!wrapWidth) return Text(text).font(spec.size, spec.weight, spec.family).foreground(ink).accessibilityLabel(text);
    return RichText(gfx::AttributedText{{gfx::TextRun{text, spec}}})
        .foreground(ink)
        .frame(*wrapWidth, std::nullopt, Alignment::leading())
        .fixedSize(false, true)
        .accessibilityLabel(text);
}

}  // namespace

View font(View view, double size, gfx::FontWeight weight, bool monospaced) {
    const gfx::FontSpec spec =
        MorvoTheme::font(size, weight, monospaced ? MorvoTheme::Design::monospaced : MorvoTheme::Design::regular);
    return view.font(spec.size, spec.weight, spec.family);
}

View column(std::vector<View> items, double width, double spacing) {
    return VStack(std::move(items), spacing, HAlign::leading)
        .frame(width - 28, std::nullopt, Alignment::leading())
        .padding(14)
        .fixedSize(false, true);
}

View labelledRow(const std::string& label, double labelWidth, View control) {
    return HStack({font(Text(label), 10).frame(labelWidth, std::nullopt, Alignment::leading()), std::move(control)}, 8,
                  VAlign::center);
}

View field(Binding<std::string> text, const std::string& placeholder, TextFieldOptions options) {
    options.placeholder = placeholder;
    options.expands = true;
    return morvoField(font(TextField(std::move(text), std::move(options)), 11, gfx::FontWeight::regular, true));
}

View readout(const LengthReadout& value, MorvoTheme::Appearance a) {
    switch (value.kind) {
        case LengthReadout::Kind::blank:
            return font(Text(" "), 9);
        case LengthReadout::Kind::unreadable:
            return inkText(value.text, 9, false, MorvoInk::Role::warning, a, std::nullopt);
        case LengthReadout::Kind::value:
            break;
    }
    return inkText(value.text, 9, true, MorvoInk::Role::secondary, a, std::nullopt);
}

View caption(const std::string& text, MorvoTheme::Appearance a, double width) {
    return inkText(text, 9, false, MorvoInk::Role::tertiary, a, width);
}

View warningCaption(const std::string& text, MorvoTheme::Appearance a, double width) {
    return inkText(text, 9, false, MorvoInk::Role::warning, a, width);
}

View nameLine(const std::string& text, MorvoTheme::Appearance a) {
    return inkText(text, 9, true, MorvoInk::Role::secondary, a, std::nullopt);
}

View statusLine(bool fine, const std::string& text, MorvoTheme::Appearance a) {
    const Color ink = MorvoInk{fine ? MorvoInk::Role::success : MorvoInk::Role::warning}.resolve(a);
    return font(HStack({Symbol(fine ? "checkmark.circle" : "exclamationmark.triangle", ink), Text(text)}, 4), 9)
        .accessibilityLabel(text);
}

View segmented(const std::string& label, std::vector<PickerOption> choices, Binding<std::string> selection) {
    return Picker(label, std::move(choices), std::move(selection),
                  {.style = PickerStyle::segmented, .labelHidden = true});
}

View menu(const std::string& label, std::vector<PickerOption> choices, Binding<std::string> selection) {
    return font(Picker(label, std::move(choices), std::move(selection), {.style = PickerStyle::menu, .labelHidden = true}),
                10);
}

View buttonRow(std::function<void()> cancel, const std::string& verb, std::function<void()> apply, bool enabled) {
    View cancelButton = Button(std::move(cancel), Text("Cancel"))
                            .environment(buttonStyleKey, morvoBordered(false))
                            .accessibilityLabel("Cancel");
    View applyButton = buttonRole(Button(std::move(apply), Text(verb))
                                      .environment(buttonStyleKey, morvoProminent())
                                      .accessibilityLabel(verb),
                                  ButtonRole::defaultAction)
                           .disabled(!enabled);
    return HStack({Spacer(0), buttonRole(cancelButton, ButtonRole::cancel), applyButton}, 8)
        .environment(controlSizeKey, ControlSize::small);
}

}  // namespace sheetform

}  // namespace morvo
