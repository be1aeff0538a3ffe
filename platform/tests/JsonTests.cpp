#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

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

TEST(Json, CompactTextIsSortedAndRefusesNonFinite) {
    Json value = {{"b", {1, 2.5}}, {"a", "x"}};
    EXPECT_EQ(writeCompactJson(value), R"({"a":"x","b":[1,2.5]})");
    value["c"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(writeCompactJson(value), JsonError);
}

TEST(Json, StrictWholeNumbers) {
    struct Case {
        const char* text;
        std::int64_t low, high;
        std::optional<std::int64_t> whole;  // none: refused
    };
    constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"7", min64, max64, 7},
        {"-7", min64, max64, -7},
        {"7.0", min64, max64, 7},
        {"1e3", min64, max64, 1000},
        {"7.5", min64, max64, std::nullopt},
        {"\"7\"", min64, max64, std::nullopt},
        {"true", min64, max64, std::nullopt},
        {"9223372036854775807", min64, max64, max64},
        {"9223372036854775808", min64, max64, std::nullopt},
        {"18446744073709551615", min64, max64, std::nullopt},
        {"-9223372036854775808", min64, max64, min64},
        {"9.3e18", min64, max64, std::nullopt},
        {"2147483647", -2147483648LL, 2147483647, 2147483647},
        {"2147483648", -2147483648LL, 2147483647, std::nullopt},
        {"-2147483649", -2147483648LL, 2147483647, std::nullopt},
        {"5", min64, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        Json value = readJson(c.text);
        if (c.whole) {
            EXPECT_EQ(readJsonInteger(value, "/n", c.low, c.high), *c.whole) << c.text;
        } else {
            EXPECT_THROW(readJsonInteger(value, "/n", c.low, c.high), JsonError) << c.text;
        }
    }
}

TEST(Json, MembersTreatNullAsAbsent) {
    Json object = readJson(R"({"a": null, "b": 0})");
    EXPECT_EQ(jsonMember(object, "a"), nullptr);
    EXPECT_EQ(jsonMember(object, "c"), nullptr);
    EXPECT_EQ(*jsonMember(object, "b"), 0);
    EXPECT_EQ(requiredJsonMember(object, "b", "/x"), 0);
    try {
        requiredJsonMember(object, "a", "/x");
        FAIL();
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "The key “a” is missing at /x.");
    }
}
