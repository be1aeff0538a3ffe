#include <gtest/gtest.h>

#include "platform/gfx/text/Graphemes.h"

using namespace morvo;

TEST(Graphemes, CutsAfterUserPerceivedCharacters) {
    struct Case {
        std::string text;
        std::size_t count;
        std::string expected;
    };
    const std::string eAcute = "e\xCC\x81";                       // e + combining acute
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // regional indicators D E
    std::vector<Case> cases = {
        {"Plate with holes", 5, "Plate"},
        {"short", 40, "short"},
        {"", 3, ""},
        {"abc", 0, ""},
        {eAcute + eAcute + "x", 2, eAcute + eAcute},
        {flag + "ab", 1, flag},
        {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},
        {"ab ", 3, "ab "},
    };
    for (const auto& c : cases) EXPECT_EQ(firstGraphemes(c.text, c.count), c.expected) << c.text;
}

TEST(Graphemes, CountsAndSplitsUserPerceivedCharacters) {
    const std::string eAcute = "e\xCC\x81";
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    std::vector<Case> cases = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"\xC2\xB1" "0.5\xC2\xB0", {"\xC2\xB1", "0", ".", "5", "\xC2\xB0"}},  // ±0.5°
        {eAcute + flag + " ", {eAcute, flag, " "}},
        {"a\xFF", {"a", "\xEF\xBF\xBD"}},  // an invalid byte is one replacement character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(graphemeCount(c.text), c.pieces.size()) << c.text;
        EXPECT_EQ(splitGraphemes(c.text), c.pieces) << c.text;
    }
}

TEST(Graphemes, StopsStandBetweenCharactersAndAtWordEdges) {
    const std::string eAcute = "e\xCC\x81";
    TextStops s = textStops("a" + eAcute + " bc");
    EXPECT_EQ(s.cursor, (std::vector<std::size_t>{0, 1, 4, 5, 6, 7}));
    EXPECT_EQ(s.wordStarts, (std::vector<std::size_t>{0, 5}));
    EXPECT_EQ(s.wordEnds, (std::vector<std::size_t>{4, 7}));
    EXPECT_EQ(textStops("").cursor, std::vector<std::size_t>{0});
    EXPECT_EQ(textStops("a\xFF").cursor, (std::vector<std::size_t>{0, 1, 2}));  // invalid: every byte
}
