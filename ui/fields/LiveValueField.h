#pragma once
// The small capsule of typed values beside the cursor. At rest it shows each
// value with its label and unit and the hint "type to set"; when the
// document asks for value entry every value becomes a text field, the first
// takes the focus (holding the typed seed, if any), Return moves on and on
// the last field hands all texts to the owner, Escape abandons the entry,
// and the arrow keys step the focused value through `onStep`. Afterwards
// the keyboard focus goes back to the viewport. The capsule only collects
// text: reading and applying it is the owner's business.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"
#include "ui/fields/SketchLiveInput.h"

namespace morvo {

class Document;

struct LiveValueField {
    std::shared_ptr<Document> document;
    std::vector<SketchLiveInput::Field> fields;
    std::optional<std::string> trailing = std::nullopt;
    // Direction (true: up) and the field's current text → its new text.
    std::function<std::string(bool up, const std::string& text)> onStep = nullptr;
    std::function<void(const std::vector<std::string>& texts)> commit = nullptr;

    ui::View view() const;
};

// What a field shows at rest: its text, else its value in millimetres.
std::string liveValueShownText(const SketchLiveInput::Field& field);

inline constexpr const char* kTypeToSetHint = "type to set";

}  // namespace morvo
