// Typed values from the cursor's value capsule, read and handed to the
// sketch editor.
#include "model/document/DocumentSketchTyping.h"

#include "model/document/Document.h"
#include "model/sketch/SketchController.h"
#include "platform/text/LengthText.h"

#include <charconv>
#include <optional>

namespace morvo {

namespace {

std::optional<double> plainDegrees(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ')) text.remove_suffix(1);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "°") text.remove_suffix(2);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

bool commitSketchLiveInput(Document& document, const std::vector<std::string>& texts) {
    SketchController& editor = document.controller();
    const auto offered = editor.liveInput();
    if (!offered || texts.size() != offered->fields.size()) return false;
    const LengthTextUnit unit = lengthTextUnitNamed(document.lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    std::vector<double> values;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const bool angle = offered->fields[k].unit == "°";
        const auto value = angle ? plainDegrees(texts[k]) : parseLengthText(texts[k], unit);
        // One text that does not read stops the whole entry.
        if (!value) return false;
        values.push_back(*value);
    }
    const bool placed = editor.applyLiveInput(values);
    if (placed)
        document.rebuild();
    else
        document.updateOverlay();
    return placed;
}

}  // namespace morvo
