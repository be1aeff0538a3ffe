#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <limits>

using namespace morvo;

TEST(Json, SortedPrettyAndRoundTrip) {
    Json value = {{"zeta", 1}, {"alpha", {{"b", 2.5}, {"a", "x"}}}};
    std::string text = writeJson(value);
    EXPECT_EQ(text, "{\n  \"alpha\": {\n    \"a\": \"x\",\n    \"b\": 2.5\n  },\n  \"zeta\": 1\n}");
    EXPECT_EQ(readJson(text), value);
}

TEST(Json, RefusesNonFiniteAndBadText) {
    Json value = {{"part", {{"depths", {1.0, std::numeric_limits<double>::infinity()}}}}};
    try {
        writeJson(value);
        FAIL() << "infinity was written";
    } catch (const JsonError& error) {
        EXPECT_NE(std::string(error.what()).find("/part/depths/1"), std::string::npos);
    }
    EXPECT_THROW(readJson("{\"a\": "), JsonError);
}
