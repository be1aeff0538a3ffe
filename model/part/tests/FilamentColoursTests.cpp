#include <gtest/gtest.h>

#include "model/part/FilamentColours.h"

namespace morvo {
namespace {

TEST(FilamentColours, ColourWordsReadAsNamedOrHexColours) {
    struct Case {
        const char* word;
        std::optional<std::string> hex;
    };
    const Case cases[] = {
        {"red", "#C8102E"},     {"PURPLE", "#6D2077"}, {"Grey", "#8C8C8C"},  {"#00ff7f", "#00FF7F"},
        {"abcdef", "#ABCDEF"},  {"gray", std::nullopt}, {"#12345", std::nullopt}, {"", std::nullopt},
        {"#", std::nullopt},    {"12345g", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(colourHex(c.word), c.hex) << c.word;
}

}  // namespace
}  // namespace morvo
