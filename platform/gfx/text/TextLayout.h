#pragma once
// One laid-out line (or paragraph) of text: measure it, then draw it with a
// Canvas. Widths are typographic advances including tracking.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geom/Color.h"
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

// A piece of text in its own font, weight and colour.
struct TextRun {
    std::string text;
    FontSpec font;
    std::optional<Color> color = std::nullopt;  // else the colour the text is drawn with
    double tracking = 0;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};
// Several runs shown as one text; explicit line breaks start new lines, and
// `lineSpacing` points go between lines on top of the fonts' own leading.
struct AttributedText {
    std::vector<TextRun> runs;
    double lineSpacing = 0;
    friend bool operator==(const AttributedText&, const AttributedText&) = default;
    std::string plainText() const;
};

class TextLayout {
public:
    // One line; with a width the text is shortened with "…" to fit it.
    TextLayout(const std::string& text, const TextStyle& style, std::optional<double> width = std::nullopt);
    // Attributed text; with a width its lines wrap at word boundaries to fit it.
    explicit TextLayout(const AttributedText& text, std::optional<double> wrapWidth = std::nullopt);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    Size size() const;        // logical size in points
    double baseline() const;  // from the top
    bool isTruncated() const;
    // The characters shown (with "…" standing in for what was cut).
    std::string shownText() const;
    // Glyphs no registered face could draw (shown as boxes); 0 when every
    // character found a face, through the fallbacks if need be.
    int unknownGlyphCount() const;
    int lineCount() const;

    // Caret geometry and hit testing, in the layout's own points (origin at
    // its top-left corner); indices are byte offsets into the laid-out text.
    // Where the caret stands before the character at `index`, one line high.
    Rect caretRect(std::size_t index) const;
    // The caret position nearest to `p`: before a character when `p` falls
    // in its first half, after it in its second.
    std::size_t indexAt(Point p) const;
    // The boxes that cover the text from `from` to `to`, one per line.
    std::vector<Rect> rangeRects(std::size_t from, std::size_t to) const;

private:
    friend class Canvas;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvo::gfx
