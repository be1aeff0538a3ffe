#pragma once
// One typed-input value shown beside the cursor while a sketch tool draws or
// an on-model parameter is active. The sketch editor fills these; the value
// entry capsule shows them; the document fills them for its own typed values.

#include <optional>
#include <string>

namespace morvo::SketchLiveInput {

struct Field {
    std::string label;
    std::string unit;                      // shown as a caption
    double value = 0;                      // millimetres
    std::optional<std::string> text = {};  // shown in place of the value
    friend bool operator==(const Field&, const Field&) = default;
};

}  // namespace morvo::SketchLiveInput
