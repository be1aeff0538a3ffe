#pragma once
// Lookups the replay builder needs from the workspaces: text outlines, gear
// teeth and artwork outlines. They reach the replay through
// the document's services; while one is empty, the features that need it
// are refused with the not-available sentence for them. Text outlines come
// from the part tools unless a caller puts its own in.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kernel/MKTypes.h"
#include "model/parttools/TextOutlines.h"

namespace morvo {

class Document;

struct StepLookups {
    // Outlines in plane coordinates, placed at (x, y) and turned by `angle`
    // degrees; an empty list when the text draws nothing.
    std::function<MKLoops(const std::string& text, const std::optional<std::string>& font, double height, double x,
                          double y, double angle)>
        textOutlineLoops = [](const std::string& text, const std::optional<std::string>& font, double height, double x,
                              double y, double angle) { return placedTextLoops(text, font, height, {x, y}, angle); };
    // Outlines of stored SVG text, placed like text.
    std::function<MKLoops(const std::string& svg, double height, double x, double y, double angle)> artworkLoops;
    // The sentence that refuses a gear specification, or none.
    std::function<std::optional<std::string>(double module, int teeth, double pressureAngle, double thickness,
                                             double bore)>
        gearProblem;
    std::function<MKLoops(int teeth, double module, double pressureAngle, double bore)> involuteToothOutline;
};

}  // namespace morvo
