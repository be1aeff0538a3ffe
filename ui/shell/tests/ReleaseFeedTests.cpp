#include <gtest/gtest.h>

#include "platform/host/Host.h"
#include "ui/shell/ReleaseFeed.h"

namespace morvo {
namespace {

std::optional<std::string> parsed(const std::string& text) {
    auto version = SemanticVersion::parse(text);
    if (!version) return std::nullopt;
    return version->description();
}

TEST(SemanticVersion, ReadsUpToThreeNumbersAndNothingElse) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"0.2.0", "0.2.0"},
        {"0.2", "0.2.0"},
        {" 0.2.0 ", "0.2.0"},
        {"\n\t0.2.0\r\n", "0.2.0"},
        {"2", "2.0.0"},
        {"0.10.0", "0.10.0"},
        {"9223372036854775807.0.1", "9223372036854775807.0.1"},
        {"banana", std::nullopt},
        {"0.2.0.1", std::nullopt},
        {"1.x", std::nullopt},
        {"-1.0.0", std::nullopt},
        {"0.-1", std::nullopt},
        {"..", std::nullopt},
        {"0..1", std::nullopt},
        {"1.", std::nullopt},
        {".1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.2 .3", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parsed(text), want) << "\"" << text << "\"";
}

TEST(SemanticVersion, OrdersEachPartAsANumber) {
    auto v = [](const char* text) { return *SemanticVersion::parse(text); };
    EXPECT_GT(v("0.10.0"), v("0.9.0"));
    EXPECT_GT(v("1.0.0"), v("0.99.99"));
    EXPECT_GT(v("0.2.1"), v("0.2.0"));
    EXPECT_FALSE(v("0.2.0") > v("0.2.0"));
    EXPECT_EQ(v("0.2"), v("0.2.0"));
}

TEST(SemanticVersion, TheRunningVersionIsTheStampedOne) {
    auto stamped = SemanticVersion::parse(applicationVersion());
    ASSERT_TRUE(stamped.has_value()) << "this build stamps a readable version";
    EXPECT_EQ(runningVersion(), *stamped);
}

ReleaseFeed feedOf(const std::vector<std::string>& versions) {
    ReleaseFeed feed;
    for (const std::string& version : versions)
        feed.releases.push_back({version, "https://example.com/" + version, std::nullopt, std::nullopt});
    return feed;
}

TEST(ReleaseFeed, OffersTheNewestReleaseOnlyWhenItIsAboveTheRunningVersion) {
    ReleaseFeed feed = feedOf({"0.1.0", "0.3.0", "0.2.0"});
    ASSERT_TRUE(feed.newestRelease());
    EXPECT_EQ(feed.newestRelease()->version, "0.3.0");
    ASSERT_TRUE(feed.newerRelease({0, 2, 0}));
    EXPECT_EQ(feed.newerRelease({0, 2, 0})->url, "https://example.com/0.3.0");
    EXPECT_FALSE(feed.newerRelease({0, 3, 0}));
    EXPECT_FALSE(feed.newerRelease({9, 0, 0}));

    // Unreadable versions are skipped; of equal versions the first listed wins.
    ReleaseFeed mixed = feedOf({"banana", "0.4.0", "0.4", ""});
    EXPECT_EQ(mixed.newestRelease()->url, "https://example.com/0.4.0");
    EXPECT_FALSE(feedOf({"banana"}).newestRelease());
    EXPECT_FALSE(feedOf({"banana"}).newerRelease({0, 0, 0}));
}

TEST(ReleaseFeed, DecodesTheFeedAndWritesItBack) {
    ReleaseFeed feed = ReleaseFeed::decode(R"({"releases":[
        {"version":"0.3.0","url":"https://x/3","published":"2025-01-31","notes":"Faster","extra":1},
        {"version":"0.2.0","url":"https://x/2","published":null}],
        "channel":"beta"})");
    ASSERT_EQ(feed.releases.size(), 2u);
    EXPECT_EQ(feed.releases[0], (ReleaseEntry{"0.3.0", "https://x/3", "2025-01-31", "Faster"}));
    EXPECT_EQ(feed.releases[1], (ReleaseEntry{"0.2.0", "https://x/2", std::nullopt, std::nullopt}));

    Json written = readJson(feed.encoded());
    EXPECT_FALSE(written["releases"][1].contains("published"));
    EXPECT_FALSE(written["releases"][1].contains("notes"));
    EXPECT_EQ(ReleaseFeed::fromJson(written), feed);

    ReleaseFeed empty = ReleaseFeed::decode(R"({"releases":[]})");
    EXPECT_TRUE(empty.releases.empty());
    EXPECT_FALSE(empty.newestRelease());
    EXPECT_FALSE(empty.newerRelease({0, 0, 0}));
}

TEST(ReleaseFeed, RefusesAnythingButAnObjectWithAReleasesList) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},  // the parser's own sentence
        {"<html><body>Not found</body></html>", ""},
        {"[]", "The value at / is not an object."},
        {"{}", "The key “releases” is missing at /."},
        {R"({"releases":{}})", "The value at /releases is not a list."},
        {R"({"releases":["0.2.0"]})", "The value at /releases/0 is not an object."},
        {R"({"releases":[{"url":"u"}]})", "The key “version” is missing at /releases/0."},
        {R"({"releases":[{"version":"0.2.0"}]})", "The key “url” is missing at /releases/0."},
        {R"({"releases":[{"version":2,"url":"u"}]})", "The value at /releases/0/version is not a text."},
        {R"({"releases":[{"version":"2","url":"u","notes":5}]})", "The value at /releases/0/notes is not a text."},
    };
    for (const auto& [body, sentence] : cases) {
        try {
            ReleaseFeed::decode(body);
            ADD_FAILURE() << body << " decoded";
        } catch (const JsonError& error) {
            if (sentence.empty()) {
                EXPECT_NE(std::string(error.what()), "") << body;
            } else {
                EXPECT_EQ(error.what(), sentence) << body;
            }
        }
    }
}

}  // namespace
}  // namespace morvo
