#pragma once
// The text tool's small card: the word to place, the letter height in
// millimetres and a hint. Edits go straight to the sketch controller and
// redraw the preview, so it follows the typing.
#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace morvo {

class Document;

struct SketchTextField {
    std::shared_ptr<Document> document;

    // "then click where it goes" while the word is empty, else "click to place".
    std::string hint() const;
    void setWord(std::string word) const;
    // Kept as at least 0.1 mm, which letters nothing.
    void setHeight(double millimetres) const;

    ui::View body() const;
};

inline constexpr const char* kSketchTextToolTip =
    "The letters land as sketch lines \u2014 hundreds of them, one sketch entity each. To letter a face, "
    "Model \u25B8 Text engraves or embosses the same letters as one feature, and the sketch stays light.";

}  // namespace morvo
