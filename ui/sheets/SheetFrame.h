#pragma once
// What every feature sheet shares: reading typed lengths in the document's
// unit, the Apply contract's tail (rebuild, toast), the header and button
// titles of sheets that edit a feature, and the common forms drawn in the
// two faces at fixed sizes. A sheet keeps its state in a plain object that
// tests drive on a headless document; its view only draws that object.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

class Document;

using SheetToast = std::function<void(const std::string&)>;

inline constexpr const char* kCannotReadLength = "Cannot read that as a length";

// The document's unit as a LengthUnit; millimetres for a name it does not know.
LengthUnit documentUnit(const Document& document);

// The read-out under a length field: blank while the trimmed text is empty,
// the refusal when it cannot be read, else "= %.4g mm" of its millimetres.
struct LengthReadout {
    enum class Kind { blank, unreadable, value };
    Kind kind = Kind::blank;
    std::string text;
    bool operator==(const LengthReadout&) const = default;
};
LengthReadout lengthReadout(const std::string& text, LengthUnit unit);

// Texts trimmed of spaces and tabs at both ends.
std::string trimmedOfBlanks(const std::string& text);

// A remembered millimetre value as field text in `unit`, so the field reads
// back the same length whatever unit the document is in; millimetres are
// written as formatPlainNumber writes them.
std::string seededLengthText(double millimetres, LengthUnit unit);

// A plain decimal number (an angle in degrees): no unit, no expression;
// blanks around it are allowed, nothing else is.
std::optional<double> readPlainNumber(const std::string& text);

// " — EDIT" after the title of a sheet that edits a feature; "Apply" in
// place of its verb.
std::string sheetHeaderTitle(const std::string& title, bool editing);
std::string applyButtonTitle(const std::string& verb, bool editing);

// After a successful change: the rebuild, at once exactly when the document
// rebuilds synchronously.
void rebuildAfterApply(Document& document);
// The last step of every Apply: the document's error message when one is
// set now, else the sheet's summary.
void toastAfterApply(const Document& document, const SheetToast& showToast, const std::string& summary);

// ---- the common forms
namespace sheetform {

// "Inter" at `size`, or "JetBrains Mono" for the monospaced design.
ui::View font(ui::View view, double size, gfx::FontWeight weight = gfx::FontWeight::regular, bool monospaced = false);
// The column: leading, `spacing` between items, 14 inside every edge, `width` wide.
ui::View column(std::vector<ui::View> items, double width, double spacing = 10);
// A label in "Inter" 10 in a fixed leading column, then the control.
ui::View labelledRow(const std::string& label, double labelWidth, ui::View control);
// A single-line field in "JetBrains Mono" 11 with the shared field look.
ui::View field(ui::Binding<std::string> text, const std::string& placeholder, ui::TextFieldOptions options = {});
ui::View readout(const LengthReadout& readout, MorvoTheme::Appearance appearance);
// "Inter" 9, tertiary; it may wrap.
ui::View caption(const std::string& text, MorvoTheme::Appearance appearance, double width);
// "Inter" 9, warning: what the user must still do.
ui::View warningCaption(const std::string& text, MorvoTheme::Appearance appearance, double width);
// A face or edge name: "JetBrains Mono" 9, secondary, one line.
ui::View nameLine(const std::string& text, MorvoTheme::Appearance appearance);
// A live check: the warning triangle when something is wrong, the tick when fine.
ui::View statusLine(bool fine, const std::string& text, MorvoTheme::Appearance appearance);
// Two to four choices, label hidden.
ui::View segmented(const std::string& label, std::vector<ui::PickerOption> choices, ui::Binding<std::string> selection);
// A longer choice: a menu picker in "Inter" 10, label hidden.
ui::View menu(const std::string& label, std::vector<ui::PickerOption> choices, ui::Binding<std::string> selection);
// A flexible space, "Cancel", and the prominent Apply button (the default
// action, answering Return), both small; the Apply button disabled unless
// `enabled`.
ui::View buttonRow(std::function<void()> cancel, const std::string& verb, std::function<void()> apply,
                   bool enabled);

}  // namespace sheetform

// A binding to one member of a sheet's state that redraws `window` when set.
template <class S, class T>
ui::Binding<T> stateBinding(std::shared_ptr<S> state, T S::*member, ui::Window* window) {
    return {[state, member] { return (*state).*member; },
            [state, member, window](const T& value) {
                (*state).*member = value;
                ui::markNeedsUpdate(window);
            }};
}

}  // namespace morvo
