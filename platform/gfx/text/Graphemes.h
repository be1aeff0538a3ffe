#pragma once
// User-perceived characters (grapheme clusters) of UTF-8 text, as the text
// layout draws them: a letter with its combining marks, a flag or a joined
// emoji counts once. Its own small library over Pango's break rules, so
// code that only names things need not link the drawing layers.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

// The first `count` user-perceived characters of the text, the whole text
// when it has no more. Invalid UTF-8 is cut at code points.
std::string firstGraphemes(std::string_view utf8, std::size_t count);

// How many user-perceived characters the text has.
std::size_t graphemeCount(std::string_view utf8);

// The text cut into its user-perceived characters, in order.
std::vector<std::string> splitGraphemes(std::string_view utf8);

// Where a caret may stand in a text and where its words begin and end, as
// byte offsets in ascending order. `cursor` always holds 0 and the text's
// size. Text that is not valid UTF-8 stops at every byte and has no words.
struct TextStops {
    std::vector<std::size_t> cursor, wordStarts, wordEnds;
};
TextStops textStops(std::string_view utf8);

}  // namespace morvo
