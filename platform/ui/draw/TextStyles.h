#pragma once
// The platform text styles at fixed Inter sizes (they never follow a desktop
// setting), and text that wraps within a width.

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/text/Fonts.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

enum class TextStyleName { title1, title2, title3, headline, body, callout, subheadline, footnote, caption };

// title-1 22, title-2 17, title-3 15, headline 13 semibold, body 13,
// callout 12, subheadline 11, footnote and caption 10.
gfx::FontSpec fontFor(TextStyleName style);

struct WrapOptions {
    gfx::FontSpec font = {};
    double width = 0;                 // the widest a line may be
    bool centred = false;             // each line centred, else leading
    std::optional<int> lineLimit = {};  // the last line shown ends with "…" when more would follow
    std::optional<Color> color = {};
    double lineSpacing = 2;
};
// Breaks `text` into lines at spaces (a word wider than the width stands
// alone and is shortened); explicit line breaks start new lines.
std::vector<std::string> wrapLines(const std::string& text, const gfx::FontSpec& font, double width);
// The lines, one Text each, in a stack as wide as the widest.
View WrappedText(const std::string& text, WrapOptions options);

}  // namespace morvo::ui
