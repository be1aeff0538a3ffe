#pragma once
// One laid-out line (or paragraph) of text: measure it, then draw it with a
// Canvas. Widths are typographic advances including tracking.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/text/Fonts.h"

namespace morvo::gfx {

enum class Truncation { end, middle };

struct TextStyle {
    FontSpec font;
    double tracking = 0;  // extra points between letters
    Truncation truncation = Truncation::end;
    bool monospacedDigits = false;  // every digit one advance wide ("tnum"), so counts do not jiggle
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class TextLayout {
public:
    // One line; with a width the text is shortened with "…" to fit it.
    TextLayout(const std::string& text, const TextStyle& style, std::optional<double> width = std::nullopt);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    Size size() const;        // logical size in points
    double baseline() const;  // from the top
    bool isTruncated() const;
    // The characters shown (with "…" standing in for what was cut).
    std::string shownText() const;

private:
    friend class Canvas;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvo::gfx
