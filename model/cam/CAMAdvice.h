#pragma once
// The speeds-and-feeds line an operation sheet shows for a tool, and the
// plain warnings below it: the spindle cannot reach the wanted speed, the
// chip is too thin or too thick, a cut goes past the flutes or the holder,
// a stepover leaves material or cusps. Words only; changes nothing.
#include <optional>
#include <string>
#include <vector>

#include "model/cam/CAMTool.h"

namespace morvo {

struct CAMAdvice {
    struct Line {
        bool fatal = false;  // the setting cannot work as set
        std::string text;
        bool operator==(const Line&) const = default;
    };

    std::string summary;
    std::vector<Line> lines;

    bool operator==(const CAMAdvice&) const = default;

    // stepdown and depth in mm, stepover a fraction of the diameter. Pure.
    static CAMAdvice forTool(const CAMTool& tool, std::optional<CAMMaterial> material, std::optional<double> cap,
                             std::optional<double> stepdown, std::optional<double> stepover,
                             std::optional<double> depth);
};

}  // namespace morvo
