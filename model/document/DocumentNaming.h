#pragma once
// Names for documents that have none of their own yet.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

class Document;

// A free text cut to a name: its first four words (split at white space,
// "/" and ":") joined by single spaces, then its first 40 user-perceived
// characters; "Untitled" when no word is left.
std::string tidyName(std::string_view text);

// What names read of the models other workspaces own: the sheet set as its
// typed value, the board and plan as their saved JSON, of which this reads
// the few members it needs; a member that is missing or does not read is
// taken as absent, never guessed.
class NamingContent {
public:
    struct Plan {
        bool electrical = false;
        std::int64_t rooms = 0;
        std::int64_t circuits = 0;
        bool hasWall = false;
        bool hasFixture = false;
    };

    virtual ~NamingContent() = default;
    // The "title" title field of each sheet that has one, in sheet order.
    virtual std::vector<std::string> sheetTitles() const = 0;
    // Components on the board; none without a board.
    virtual std::optional<std::int64_t> boardComponents() const = 0;
    // None without a floor plan.
    virtual std::optional<Plan> plan() const = 0;

    // Reads the document's carried sheet set, board and plan.
    static std::unique_ptr<NamingContent> ofDocument(const Document& document);
};

}  // namespace morvo
