#include "model/part/NotAvailable.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvo;

// Every shape of the sentence, byte for byte: the seams and their tests only
// ever compare against the builder, so this table is what holds the words.
TEST(NotAvailable, buildsEachShapeOfTheSentenceFromTheName) {
    const struct {
        std::string built;
        const char* expected;
    } cases[] = {
        {notAvailableIs("Machining"), "Machining is not available in this build yet"},
        {notAvailableAre("Guides"), "Guides are not available in this build yet"},
        {notAvailableColon("export gcode"), "export gcode: not available in this build yet"},
        {notAvailableAfter("CAMPROOF FAILED:"), "CAMPROOF FAILED: not available in this build yet"},
        {notAvailableAfter(" — sheets:"), " — sheets: not available in this build yet"},
        {notAvailableAfter(" —"), " — not available in this build yet"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}
