#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/commands/CommandPalette.h"

using namespace morvo;

namespace {

PaletteCommand command(std::string title, std::string keywords = "") {
    PaletteCommand c;
    c.id = title;
    c.title = std::move(title);
    c.keywords = std::move(keywords);
    return c;
}

std::vector<std::string> titles(const std::vector<PaletteCommand>& commands) {
    std::vector<std::string> out;
    for (const PaletteCommand& c : commands) out.push_back(c.title);
    return out;
}

}  // namespace

TEST(PaletteMatchScore, ScoresGreedyHitsWithWordStartsAndRuns) {
    struct Case {
        std::string query, text;
        std::optional<int> score;
    };
    const Case cases[] = {
        {"ext", "Extrude Sketch ", 19},
        {"es", "Extrude Sketch ", 18},
        {"ex", "Export STEP ", 14},
        {"fil", "Fillet Selected Edges ", 19},
        {"xyz", "Extrude Sketch ", std::nullopt},
        {"", "anything", 0},
        {"", "", 0},
        {"a", "", std::nullopt},
        {"EXT", "Extrude Sketch ", 19},
        {"Ext", "extrude sketch ", 19},
        // Only a plain space starts a word: after a tab or a hyphen it is 1.
        {"b", "a b", 9},
        {"b", "a\tb", 1},
        {"b", "a-b", 1},
        // Greedy: "s" takes the first s (of "Sketch"), not a later word start.
        {"ss", "Sketch Solid ", 9 + 9},
        {"sk", "Sketch Solid ", 9 + 5},
        // A single space matches every search text through the joining space.
        {" ", "Redo ", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(paletteMatchScore(c.query, c.text), c.score) << c.query << " in " << c.text;
}

TEST(PaletteMatchScore, ComparesUserPerceivedCharactersUpToCanonicalEquivalence) {
    const std::string composed = "Caf\u00e9 ";     // é as one code point
    const std::string decomposed = "Cafe\u0301 ";  // e and a combining acute
    EXPECT_EQ(paletteMatchScore("caf\u00e9", decomposed), 9 + 5 + 5 + 5);
    EXPECT_EQ(paletteMatchScore("cafe\u0301", composed), 9 + 5 + 5 + 5);
    // The accented letter is one character: a plain e does not match it.
    EXPECT_EQ(paletteMatchScore("cafe", decomposed), std::nullopt);
    // Full lower-casing, not ASCII only.
    EXPECT_EQ(paletteMatchScore("\u00c9T\u00c9", "\u00e9t\u00e9"), 9 + 5 + 5);
    EXPECT_EQ(paletteMatchScore("\u03a3\u0391", "\u03c3\u03b1"), 9 + 5);
}

TEST(PaletteRank, FiltersAndOrdersStablyByScore) {
    const std::vector<PaletteCommand> list{command("Shell \u2014 Open Selected Faces"), command("Extrude Sketch"),
                                           command("Export STEP")};
    EXPECT_EQ(titles(CommandPalette::rank("ex", list)), (std::vector<std::string>{"Extrude Sketch", "Export STEP"}));
    EXPECT_EQ(titles(CommandPalette::rank("fil", {command("Fillet Selected Edges"), command("View: Fit to Part")})),
              std::vector<std::string>{"Fillet Selected Edges"});
    // An empty query keeps everything as given; a single space matches all
    // without a bonus, so the given order stands too.
    EXPECT_EQ(titles(CommandPalette::rank("", list)), titles(list));
    EXPECT_EQ(titles(CommandPalette::rank(" ", list)), titles(list));
    EXPECT_TRUE(CommandPalette::rank("zzz", list).empty());
}

TEST(PaletteRank, AWholeKeywordLiftsItsCommandAboveAnyLetterScore) {
    const std::vector<PaletteCommand> list{
        command("Blue Print Room"),                                // letters only
        command("Open Drawing Sheet", "blueprint sheet views paper"),  // the keyword
        command("Blueprints", "blueprints"),                       // a longer word is no hit
    };
    for (const std::string query : {"blueprint", "Blueprint", "BLUEPRINT"}) {
        const auto ranked = CommandPalette::rank(query, list);
        ASSERT_FALSE(ranked.empty()) << query;
        EXPECT_EQ(ranked.front().title, "Open Drawing Sheet") << query;
    }
    // The title's words never earn it, and a query with a space cannot.
    EXPECT_EQ(CommandPalette::rank("room", {command("Room"), command("Zoom Out", "room")}).front().title, "Zoom Out");
    EXPECT_EQ(CommandPalette::rank("sheet views", list).front().title, "Open Drawing Sheet");
}
