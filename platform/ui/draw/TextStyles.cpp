#include "platform/ui/draw/TextStyles.h"

#include <sstream>

#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::ui {

gfx::FontSpec fontFor(TextStyleName style) {
    using W = FontWeight;
    switch (style) {
    case TextStyleName::title1: return {"Inter", 22, W::regular};
    case TextStyleName::title2: return {"Inter", 17, W::regular};
    case TextStyleName::title3: return {"Inter", 15, W::regular};
    case TextStyleName::headline: return {"Inter", 13, W::semibold};
    case TextStyleName::body: return {"Inter", 13, W::regular};
    case TextStyleName::callout: return {"Inter", 12, W::regular};
    case TextStyleName::subheadline: return {"Inter", 11, W::regular};
    case TextStyleName::footnote: return {"Inter", 10, W::regular};
    case TextStyleName::caption: return {"Inter", 10, W::regular};
    }
    return {};
}

std::vector<std::string> wrapLines(const std::string& text, const gfx::FontSpec& font, double width) {
    auto measure = [&](const std::string& s) { return gfx::TextLayout(s, gfx::TextStyle{.font = font}).size().width; };
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph, '\n')) {
        std::istringstream words(paragraph);
        std::string word, line;
        bool any = false;
        while (words >> word) {
            any = true;
            std::string candidate = line.empty() ? word : line + " " + word;
            if (line.empty() || measure(candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(any ? line : std::string());
    }
    if (lines.empty()) lines.push_back({});
    return lines;
}

View WrappedText(const std::string& text, WrapOptions o) {
    std::vector<std::string> lines = wrapLines(text, o.font, o.width);
    if (o.lineLimit && *o.lineLimit > 0 && int(lines.size()) > *o.lineLimit) {
        lines.resize(size_t(*o.lineLimit));
        lines.back() += " …";
    }
    std::vector<View> rows;
    for (const auto& line : lines) {
        TextOptions t;
        t.color = o.color;
        rows.push_back(Text(line, t).font(o.font.size, o.font.weight, o.font.family).frame(
            {.maxWidth = o.width, .alignment = o.centred ? Alignment::center() : Alignment::leading()}));
    }
    return VStack(rows, o.lineSpacing, o.centred ? HAlign::center : HAlign::leading)
        .fixedSize(false, true)
        .frame({.maxWidth = o.width})
        .accessibilityLabel(text);
}

}  // namespace morvo::ui
