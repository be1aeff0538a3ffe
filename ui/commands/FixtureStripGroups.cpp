#include "ui/commands/FixtureStripGroups.h"

#include <algorithm>
#include <sstream>

#include "platform/text/NumberText.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"

namespace morvo {

using namespace ui;

namespace {
const char* densityName(RibbonDensity d) {
    switch (d) {
    case RibbonDensity::full: return "full";
    case RibbonDensity::tight: return "tight";
    case RibbonDensity::icons: return "icons";
    case RibbonDensity::dense: return "dense";
    }
    return "?";
}
}  // namespace

StripGroup fixtureStripGroup(const FixtureGroupSpec& spec) {
    // The group adds 6 points of inset on each side.
    return StripGroup(spec.name, [spec] {
        return Component([spec](BuildContext& bc) {
            RibbonDensity d = bc.env().get(RibbonDensityKey);
            double width = std::max(0.0, (d == RibbonDensity::full ? spec.full : spec.compact) - 12);
            return Fill(shapes::roundedRect(6), Color{120, 120, 128, 0.25})
                .frame(width, 36)
                .testId("fixture " + spec.name + " " + densityName(d));
        });
    });
}

std::optional<std::vector<FixtureGroupSpec>> parseFixtureGroups(const std::string& text, std::string* error) {
    std::vector<FixtureGroupSpec> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t colon = item.find(':'), slash = item.find('/');
        auto full = colon == std::string::npos || slash == std::string::npos || slash < colon
                        ? std::nullopt
                        : readNumber(item.substr(colon + 1, slash - colon - 1));
        auto compact = full ? readNumber(item.substr(slash + 1)) : std::nullopt;
        if (colon == 0 || !full || !compact || !(*full >= 0 && *full <= 16000) || !(*compact >= 0 && *compact <= 16000)) {
            if (error) *error = "\"" + item + "\" is not a group; write NAME:FULL/COMPACT in points.";
            return std::nullopt;
        }
        out.push_back({item.substr(0, colon), *full, *compact});
    }
    return out;
}

}  // namespace morvo
