#include "ui/sheets/ExtrudeSheetPicks.h"

#include <gtest/gtest.h>

using namespace morvo;

namespace {

struct PickCase {
    std::vector<std::string> picks;
    bool wantsStart, wantsEnd;
    std::optional<std::string> start, end;
};

}  // namespace

TEST(ExtrudeSheetPicks, SplitsPicksIntoStartAndEnd) {
    const std::vector<std::string> one{"F1|end"}, two{"F1|end", "F2|end"};
    const std::vector<PickCase> cases = {
        {{}, true, true, std::nullopt, std::nullopt},
        {{}, false, true, std::nullopt, std::nullopt},
        {one, false, false, std::nullopt, std::nullopt},
        {one, false, true, std::nullopt, "F1|end"},
        {two, false, true, std::nullopt, "F1|end"},
        {one, true, false, "F1|end", std::nullopt},
        {two, true, false, "F1|end", std::nullopt},
        // One pick with both wanted starts there and leaves the end open,
        // never the same face at both ends.
        {one, true, true, "F1|end", std::nullopt},
        {two, true, true, "F1|end", "F2|end"},
    };
    for (const auto& c : cases) {
        const auto split = splitFacePicks(c.picks, c.wantsStart, c.wantsEnd);
        EXPECT_EQ(split.start, c.start) << c.picks.size() << " picks, start " << c.wantsStart << ", end " << c.wantsEnd;
        EXPECT_EQ(split.end, c.end) << c.picks.size() << " picks, start " << c.wantsStart << ", end " << c.wantsEnd;
    }
}
