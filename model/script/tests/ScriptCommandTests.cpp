#include <gtest/gtest.h>

#include <cstring>

#include "model/part/NotAvailable.h"
#include "model/script/ScriptRunner.h"

namespace morvo::ScriptRunner {
namespace {

// The sketch and solid commands read and check their words before they touch
// the document, so every word failure shows without one.
TEST(SketchAndSolidCommands, RefuseBadWordsWithTheirSentences) {
    struct Case {
        const char* line;
        const char* failure;
    } cases[] = {
        {"sketch", "sketch needs a plane: xy, xz or yz"},
        {"sketch XY", "sketch needs a plane: xy, xz or yz"},
        {"sketch xy five", "five is not a number"},
        {"sketch xy inf", "inf is not a number"},
        {"line 0 0 1", "line needs 4 numbers, got 3"},
        {"line 0 0 1 y", "line: y is not a number"},
        {"line 0 nan 1 2", "line: nan is not a number"},
        {"rect 0 0 40", "rect needs 4 numbers, got 3"},
        {"rect 0 0 -inf 30", "rect: -inf is not a number"},
        {"polyline 0 0", "polyline needs at least two points, as x y pairs"},
        {"polyline 0 0 1", "polyline needs at least two points, as x y pairs"},
        {"polyline 0 0 1 1 2", "polyline needs at least two points, as x y pairs"},
        {"polyline 0 0 1 1 2 z", "polyline: z is not a number"},
        {"circle 0 0", "circle needs 3 numbers, got 2"},
        {"circle 0 0 0", "circle needs a radius above zero"},
        {"circle 0 0 -1", "circle needs a radius above zero"},
        {"circle 0 0 nan", "circle needs a radius above zero"},
        {"circle 0 0 r", "circle: r is not a number"},
        {"circle 0 0 inf", "circle: inf is not a number"},
        {"extrude", "extrude needs a depth"},
        {"extrude cut", "cut is not a number"},
        {"extrude inf", "inf is not a number"},
        {"extrude 10 deep", "extrude: deep is not cut, join or through"},
        {"extrude 10 cut Join", "extrude: Join is not cut, join or through"},
        {"revolve 0", "revolve: 0 is not an angle (0–360], u, v, cut or join"},
        {"revolve 400", "revolve: 400 is not an angle (0–360], u, v, cut or join"},
        {"revolve -90", "revolve: -90 is not an angle (0–360], u, v, cut or join"},
        {"revolve nan", "revolve: nan is not an angle (0–360], u, v, cut or join"},
        {"revolve inf", "revolve: inf is not an angle (0–360], u, v, cut or join"},
        {"revolve 90 w", "revolve: w is not an angle (0–360], u, v, cut or join"},
        {"loft twisted", "loft: twisted is not smooth, ruled, cut or join"},
        {"loft smooth 2", "loft: 2 is not smooth, ruled, cut or join"},
    };
    for (const auto& c : cases) {
        auto outcome = run(c.line, nullptr);
        EXPECT_EQ(outcome.failure.value_or("(none)"), c.failure) << c.line;
        EXPECT_EQ(outcome.failedLine, 1) << c.line;
    }
}

// Well-formed lines reach the point where they need the document's verbs,
// and without them answer with the not-available sentence.
TEST(SketchAndSolidCommands, WithoutTheirVerbsSayTheyAreNotAvailable) {
    const char* lines[] = {"part",           "plan",
                           "sketch xy",      "sketch yz -5",
                           "line 0 0 1 2",   "polyline 0 0 1 1 2 0",
                           "rect 0 0 40 30", "circle 0 0 3",
                           "presspull",      "extrude 10 join cut through",
                           "revolve",        "revolve 90 u cut",
                           "revolve 360",    "loft smooth join"};
    for (const char* line : lines) {
        auto outcome = run(line, nullptr);
        std::string name(line, std::string_view(line).find(' ') == std::string_view::npos
                                   ? std::strlen(line)
                                   : std::string_view(line).find(' '));
        EXPECT_EQ(outcome.failure.value_or("(none)"), notAvailableColon(name)) << line;
    }
    auto bracket = run("# bracket\npart\nsketch xy\nrect 0 0 40 30\nextrude 10\n", nullptr);
    EXPECT_EQ(bracket.failedLine, 2);
}

}  // namespace
}  // namespace morvo::ScriptRunner
