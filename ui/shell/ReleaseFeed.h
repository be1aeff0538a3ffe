#pragma once
// The release feed the update checker downloads, and the version numbers the
// feed and the program speak: which release is the newest, and whether it is
// newer than the running build.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace morvo {

struct SemanticVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    // By major, then minor, then patch, each as a number (0.10.0 > 0.9.0).
    auto operator<=>(const SemanticVersion&) const = default;

    // Up to three non-negative decimal numbers joined by "." after trimming
    // white space from both ends; missing ones are 0 ("2" is 2.0.0). Empty
    // pieces, more than three, signs below zero or anything else: none.
    static std::optional<SemanticVersion> parse(std::string_view text);
    // "0.10.0".
    std::string description() const;
};

// The running build's version, read from the version the build stamps;
// 0.0.0 when there is none or it is unreadable.
SemanticVersion runningVersion();

struct ReleaseEntry {
    std::string version;
    std::string url;
    std::optional<std::string> published;
    std::optional<std::string> notes;

    bool operator==(const ReleaseEntry&) const = default;
};

struct ReleaseFeed {
    std::vector<ReleaseEntry> releases;  // in the feed's order

    bool operator==(const ReleaseFeed&) const = default;

    // The feed's JSON: {"releases": [{"version", "url", "published"?,
    // "notes"?}]}, other keys ignored. Throws JsonError with the decoder's
    // sentence for anything else.
    static ReleaseFeed decode(const std::string& body);
    static ReleaseFeed fromJson(const Json& json);
    // "published" and "notes" are left out when they have no value.
    Json toJson() const;
    std::string encoded() const;

    // The release with the highest readable version, the first listed of
    // equals; releases whose version does not read are skipped.
    std::optional<ReleaseEntry> newestRelease() const;
    // The newest release when it is strictly above the running version.
    std::optional<ReleaseEntry> newerRelease(const SemanticVersion& running) const;
};

}  // namespace morvo
