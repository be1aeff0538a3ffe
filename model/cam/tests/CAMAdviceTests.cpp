#include "model/cam/CAMAdvice.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

using Line = CAMAdvice::Line;
const CAMTool& endmill() { return CAMTool::builtIn()[0]; }
const CAMTool& ballNose() { return CAMTool::builtIn()[5]; }

TEST(CAMAdvice, SpindleLimitAndItsTwoPercent) {
    const auto capped = CAMAdvice::forTool(endmill(), CAMMaterial::aluminium, 10000, {}, {}, {});
    EXPECT_EQ(capped.summary, "10000 rpm · 600 mm/min · 0.030 mm/tooth");
    EXPECT_EQ(capped.lines, (std::vector<Line>{{false,
                                                "Spindle-limited: aluminium wants 13263 rpm on a ⌀6; capped at "
                                                "10000, surface speed 25% down and the feed with it"}}));
    EXPECT_TRUE(CAMAdvice::forTool(endmill(), CAMMaterial::aluminium, 13200, {}, {}, {}).lines.empty());
    // No material: the summary and the cut lines only.
    const auto bare = CAMAdvice::forTool(endmill(), std::nullopt, 10000, {}, {}, {});
    EXPECT_EQ(bare.summary, "10000 rpm · 600 mm/min · 0.030 mm/tooth");
    EXPECT_TRUE(bare.lines.empty());
}

TEST(CAMAdvice, ChipLoadLines) {
    CAMTool slow = endmill();
    slow.feeds.reset();
    slow.rpm = 20000;
    slow.feed = 120;
    const auto thin = CAMAdvice::forTool(slow, CAMMaterial::aluminium, std::nullopt, {}, {}, {});
    EXPECT_EQ(thin.summary, "20000 rpm · 120 mm/min · 0.003 mm/tooth");
    EXPECT_EQ(thin.lines, (std::vector<Line>{{false,
                                              "Chip load 0.003 mm/tooth is under a third of the 0.03 aluminium wants "
                                              "— the tool rubs and work-hardens rather than cuts"}}));
    slow.feed = 2600;  // 0.065 mm a tooth, over twice 0.03
    const auto heavy = CAMAdvice::forTool(slow, CAMMaterial::aluminium, std::nullopt, {}, {}, {});
    ASSERT_EQ(heavy.lines.size(), 1u);
    EXPECT_EQ(heavy.lines[0].text, "Chip load 0.065 mm/tooth is twice the 0.03 aluminium wants — heavy for the tool");

    CAMTool still = slow;
    still.diameter = 0;  // no speed at all: no chip part and no chip line
    const auto none = CAMAdvice::forTool(still, CAMMaterial::aluminium, std::nullopt, {}, {}, {});
    EXPECT_EQ(none.summary, "0 rpm · 0 mm/min");
    EXPECT_TRUE(none.lines.empty());
}

TEST(CAMAdvice, StepdownDepthAndStepoverLines) {
    const struct {
        const CAMTool tool;
        std::optional<double> stepdown, stepover, depth;
        std::vector<Line> lines;
    } cases[] = {
        {endmill(), 25, {}, {}, {{true, "Stepdown 25 mm is past the tool's 20 mm of flute"}}},
        {endmill(),
         10,
         {},
         {},
         {{false, "Stepdown 10 mm is 1.67× the diameter — deep for a full-width cut; chips pack"}}},
        {ballNose(), 10, {}, {}, {}},
        {endmill(), {}, 1.2, {}, {{true, "Stepover 1.2× is wider than the tool — material is left between passes"}}},
        {endmill(), {}, 0.9, {}, {{false, "Stepover 0.9× leaves no overlap to speak of — cusps between passes"}}},
        {ballNose(), {}, 0.9, {}, {}},
        {ballNose(), 20, 1.0, 20, {}},  // at the limits, nothing
        {endmill(), 9, 0.85, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAMAdvice::forTool(c.tool, std::nullopt, std::nullopt, c.stepdown, c.stepover, c.depth).lines,
                  c.lines)
            << c.tool.name;

    CAMTool held = endmill();
    held.stickout = 21;
    EXPECT_EQ(
        CAMAdvice::forTool(held, std::nullopt, std::nullopt, {}, {}, 22).lines,
        (std::vector<Line>{
            {true, "Depth 22 mm is past the tool's 20 mm of flute — the shank rubs the wall"},
            {true, "Depth 22 mm is past the 21 mm the tool stands out of its holder — the holder hits the stock"}}));
}

}  // namespace
}  // namespace morvo
