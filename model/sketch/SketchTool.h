#pragma once
// The sketch editor's tools: one case per tool, with the stored name, the key
// letter that picks it and the symbol of its button.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

class SketchTool {
public:
    enum Case : std::uint8_t {
        select,
        line,
        rectangle,
        circle,
        ellipse,
        arc,
        point,
        polygon,
        slot,
        spline,
        text,
        trim,
        dimension
    };

    constexpr SketchTool(Case tool = select) : case_(tool) {}
    constexpr operator Case() const { return case_; }

    // In declaration order; lookups walk them in this order.
    static constexpr std::array<SketchTool, 13> allCases() {
        return {select, line, rectangle, circle, ellipse, arc, point, polygon, slot, spline, text, trim, dimension};
    }

    // The case name ("select" … "dimension").
    std::string_view rawValue() const;
    // The one lower-case letter that picks the tool.
    std::string_view key() const;
    std::string_view symbolName() const;
    // Rectangle, circle and arc draw in two ways, swapped with M.
    bool hasSecondWay() const;
    // The tool's prompt for the status bar, key glyphs as this platform
    // names them.
    std::string statusPrompt() const;
    // The short prompt beside the cursor; empty for the select tool.
    std::string cursorPrompt() const;

    // The first tool whose key is exactly the text (case-sensitive: the
    // viewport lowers a typed letter first); nothing for any other text.
    static std::optional<SketchTool> init(std::string_view key);
    // Exactly a case name; nothing for any other text.
    static std::optional<SketchTool> fromRawValue(std::string_view raw);

private:
    Case case_;
};

}  // namespace morvo
