#include "model/cam/CAMAdvice.h"

#include <cmath>
#include <numbers>

#include "platform/text/NumberText.h"

namespace morvo {
namespace {

constexpr double lengthTolerance = 0.000000001;

// Large numbers whole, the rest to three significant figures.
std::string num(double x) { return std::fabs(x) >= 1000 ? cformat("%.0f", x) : cformat("%.3g", x); }

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

CAMAdvice CAMAdvice::forTool(const CAMTool& tool, std::optional<CAMMaterial> material, std::optional<double> cap,
                             std::optional<double> stepdown, std::optional<double> stepover,
                             std::optional<double> depth) {
    const double d = tool.diameter;
    const int z = effectiveFlutes(tool.flutes);
    const double flute = tool.length;
    const CAMFeeds feeds = tool.cuttingData(material, cap);
    const double fz = feeds.rpm > 0 ? feeds.feed / (z * feeds.rpm) : 0;

    CAMAdvice advice;
    advice.summary = cformat("%.0f rpm · %.0f mm/min", feeds.rpm, feeds.feed);
    if (fz > 0) advice.summary += cformat(" · %.3f mm/tooth", fz);

    auto say = [&](bool fatal, std::string text) { advice.lines.push_back(Line{fatal, std::move(text)}); };

    if (material) {
        const std::string name = lowercase(label(*material));
        const double wanted = surfaceSpeed(*material) * 1000 / (std::numbers::pi * d);
        if (cap && *cap > 0 && d > 0 && *cap * 1.02 < wanted)
            say(false, "Spindle-limited: " + name + " wants " + cformat("%.0f", wanted) + " rpm on a ⌀" + num(d) +
                           "; capped at " + cformat("%.0f", *cap) + ", surface speed " +
                           cformat("%.0f", (1 - *cap / wanted) * 100) + "% down and the feed with it");
        if (fz > 0 && d > 0) {
            const double recommended = d * chipFactor(*material);
            if (fz < 0.3 * recommended)
                say(false, "Chip load " + num(fz) + " mm/tooth is under a third of the " + num(recommended) + " " +
                               name + " wants — the tool rubs and work-hardens rather than cuts");
            else if (fz > 2 * recommended)
                say(false, "Chip load " + num(fz) + " mm/tooth is twice the " + num(recommended) + " " + name +
                               " wants — heavy for the tool");
        }
    }
    if (stepdown && *stepdown > 0) {
        if (flute > 0 && *stepdown > flute + lengthTolerance)
            say(true, "Stepdown " + num(*stepdown) + " mm is past the tool's " + num(flute) + " mm of flute");
        else if (tool.kind == CAMTool::Kind::endmill && *stepdown > 1.5 * d)
            say(false, "Stepdown " + num(*stepdown) + " mm is " + num(*stepdown / d) +
                           "× the diameter — deep for a full-width cut; chips pack");
    }
    if (depth && *depth > 0) {
        if (flute > 0 && *depth > flute + lengthTolerance)
            say(true, "Depth " + num(*depth) + " mm is past the tool's " + num(flute) +
                          " mm of flute — the shank rubs the wall");
        if (tool.stickout && *tool.stickout > 0 && *depth > *tool.stickout + lengthTolerance)
            say(true, "Depth " + num(*depth) + " mm is past the " + num(*tool.stickout) +
                          " mm the tool stands out of its holder — the holder hits the stock");
    }
    if (stepover) {
        if (*stepover > 1)
            say(true, "Stepover " + num(*stepover) + "× is wider than the tool — material is left between passes");
        else if (*stepover > 0.85 && tool.kind == CAMTool::Kind::endmill)
            say(false, "Stepover " + num(*stepover) + "× leaves no overlap to speak of — cusps between passes");
    }
    return advice;
}

}  // namespace morvo
