#include "model/sketch/SketchTool.h"

namespace morvo {
namespace {

struct ToolRow {
    std::string_view raw;
    std::string_view key;
    std::string_view symbol;
};

// In case order.
constexpr std::array<ToolRow, 13> kTools{{
    {"select", "s", "cursorarrow"},
    {"line", "l", "line.diagonal"},
    {"rectangle", "r", "rectangle"},
    {"circle", "c", "circle"},
    {"ellipse", "o", "oval"},
    {"arc", "a", "arrow.clockwise"},
    {"point", "p", "smallcircle.filled.circle"},
    {"polygon", "g", "hexagon"},
    {"slot", "u", "capsule"},
    {"spline", "n", "scribble"},
    {"text", "x", "textformat"},
    {"trim", "t", "scissors"},
    {"dimension", "d", "ruler"},
}};

const ToolRow& rowOf(SketchTool tool) { return kTools[static_cast<SketchTool::Case>(tool)]; }

}  // namespace

std::string_view SketchTool::rawValue() const { return rowOf(*this).raw; }

std::string_view SketchTool::key() const { return rowOf(*this).key; }

std::string_view SketchTool::symbolName() const { return rowOf(*this).symbol; }

bool SketchTool::hasSecondWay() const { return case_ == rectangle || case_ == circle || case_ == arc; }

std::optional<SketchTool> SketchTool::init(std::string_view key) {
    for (SketchTool tool : allCases())
        if (tool.key() == key) return tool;
    return std::nullopt;
}

std::optional<SketchTool> SketchTool::fromRawValue(std::string_view raw) {
    for (SketchTool tool : allCases())
        if (tool.rawValue() == raw) return tool;
    return std::nullopt;
}

}  // namespace morvo
