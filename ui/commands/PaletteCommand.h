#pragma once
// One entry of the command palette and the ranking that narrows and orders a
// list of them for a typed query. Every command builder produces these
// records; the palette view and the proofs rank them with the same rules.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

struct PaletteCommand {
    std::string id;  // the row identity; never shown
    std::string title;
    std::optional<std::string> subtitle;  // not searched
    std::string symbol;                   // a symbol name; not searched
    std::string keywords;                 // lower-case words apart by spaces; searched
    std::function<void()> action;         // builders wrap it to close the palette first

    // The title, one space, then the keywords: what a query is matched against.
    std::string searchText() const { return title + " " + keywords; }
};

// The score of the query against the text, higher is better; none when the
// text does not hold every character of the query in order. An empty query
// scores 0. Both are lower-cased in full and compared as user-perceived
// characters, canonically equivalent ones being equal. Each query character
// takes the first equal text character after the previous hit: 9 at a word
// start (after a plain space only), 1 elsewhere, and 4 more when it directly
// follows the previous hit.
std::optional<int> paletteMatchScore(std::string_view query, std::string_view text);

// The lower-case form the palette compares: the full Unicode lower-casing in
// normal form C.
std::string paletteLowercase(std::string_view text);

}  // namespace morvo
