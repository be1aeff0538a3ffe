#include <gtest/gtest.h>

#include "model/script/ScriptRunner.h"

namespace morvo::ScriptRunner {
namespace {

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    for (auto line : scriptLines(text)) out.emplace_back(line);
    return out;
}

TEST(ScriptText, EveryBreakCharacterEndsALineByItself) {
    using V = std::vector<std::string>;
    EXPECT_EQ(lines("a\nb"), (V{"a", "b"}));
    EXPECT_EQ(lines("a\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(lines("a\vb\fc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(lines("a\xC2\x85"
                    "b\xE2\x80\xA8"
                    "c\xE2\x80\xA9"
                    "d"),
              (V{"a", "b", "c", "d"}));
    EXPECT_EQ(lines("a\n"), (V{"a"}));
    EXPECT_EQ(lines("\n\na"), (V{"", "", "a"}));
    EXPECT_TRUE(lines("").empty());
    // U+2027 and a lone C2 are ordinary text.
    EXPECT_EQ(lines("a\xE2\x80\xA7"
                    "b"),
              (V{"a\xE2\x80\xA7"
                 "b"}));
}

TEST(ScriptText, TrimsSpaceSeparatorsAndTabsOnly) {
    EXPECT_EQ(trimmedLine(" \t line 1 \t "), "line 1");
    EXPECT_EQ(trimmedLine("\xC2\xA0\xE2\x80\x83help\xE3\x80\x80\xE2\x80\xAF"),
              "help");                                               // NBSP, em space, ideographic, narrow NBSP
    EXPECT_EQ(trimmedLine("\xE2\x80\x8Bhelp"), "\xE2\x80\x8Bhelp");  // a zero-width space is not a separator
    EXPECT_EQ(trimmedLine(" \t "), "");
}

TEST(ScriptText, WordsSplitAtTheSpaceCharacterOnly) {
    EXPECT_EQ(lineWords("line  0   0 1 2"), (Words{"line", "0", "0", "1", "2"}));
    EXPECT_EQ(lineWords("line\t0 1"), (Words{"line\t0", "1"}));
    EXPECT_EQ(lineWords("a\xC2\xA0"
                        "b"),
              (Words{"a\xC2\xA0"
                     "b"}));
}

TEST(ScriptText, MalformedUtf8BecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
        bool valid;
    } cases[] = {
        {"plain é ✓ 😀", "plain é ✓ 😀", true},
        {"a\xFF"
         "b",
         "a" + fffd + "b", false},
        {"\xC0\xAF", fffd + fffd, false},             // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd, false},  // a surrogate
        {"\xE2\x82", fffd, false},                    // cut short at the end
        {"\xE2\x82"
         "x",
         fffd + "x", false},                                     // cut short before text
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, false},  // past U+10FFFF
        {"\x80\x80", fffd + fffd, false},                        // stray continuation bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8Lossy(c.in), c.out) << c.in;
        EXPECT_EQ(isValidUtf8(c.in), c.valid) << c.in;
        EXPECT_TRUE(isValidUtf8(decodeUtf8Lossy(c.in)));
    }
}

}  // namespace
}  // namespace morvo::ScriptRunner
