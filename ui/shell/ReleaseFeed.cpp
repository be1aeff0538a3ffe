#include "ui/shell/ReleaseFeed.h"

#include <charconv>

#include "platform/host/Host.h"

namespace morvo {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A whole base-10 number that fits 64 bits, with an optional sign, as a
// number reader takes it; nothing else.
std::optional<std::int64_t> readWhole(std::string_view piece) {
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), magnitude);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    if (negative) {
        if (magnitude > std::uint64_t{1} << 63) return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

ReleaseEntry releaseFromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    ReleaseEntry entry;
    entry.version = readJsonText(requiredJsonMember(json, "version", path), path + "/version");
    entry.url = readJsonText(requiredJsonMember(json, "url", path), path + "/url");
    if (const Json* published = jsonMember(json, "published"))
        entry.published = readJsonText(*published, path + "/published");
    if (const Json* notes = jsonMember(json, "notes")) entry.notes = readJsonText(*notes, path + "/notes");
    return entry;
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        std::size_t dot = text.find('.', start);
        pieces.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (pieces.size() > 3) return std::nullopt;
    std::int64_t numbers[3] = {0, 0, 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::optional<std::int64_t> number = readWhole(pieces[i]);
        if (!number || *number < 0) return std::nullopt;
        numbers[i] = *number;
    }
    return SemanticVersion{numbers[0], numbers[1], numbers[2]};
}

std::string SemanticVersion::description() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

SemanticVersion runningVersion() { return SemanticVersion::parse(applicationVersion()).value_or(SemanticVersion{}); }

ReleaseFeed ReleaseFeed::decode(const std::string& body) { return fromJson(readJson(body)); }

ReleaseFeed ReleaseFeed::fromJson(const Json& json) {
    requireJsonObject(json, "");
    const Json& releases = requiredJsonMember(json, "releases", "");
    requireJsonArray(releases, "/releases");
    ReleaseFeed feed;
    for (std::size_t i = 0; i < releases.size(); ++i)
        feed.releases.push_back(releaseFromJson(releases[i], "/releases/" + std::to_string(i)));
    return feed;
}

Json ReleaseFeed::toJson() const {
    Json list = Json::array();
    for (const ReleaseEntry& entry : releases) {
        Json item = {{"version", entry.version}, {"url", entry.url}};
        if (entry.published) item["published"] = *entry.published;
        if (entry.notes) item["notes"] = *entry.notes;
        list.push_back(std::move(item));
    }
    return Json{{"releases", std::move(list)}};
}

std::string ReleaseFeed::encoded() const { return writeJson(toJson()); }

std::optional<ReleaseEntry> ReleaseFeed::newestRelease() const {
    const ReleaseEntry* newest = nullptr;
    SemanticVersion highest;
    for (const ReleaseEntry& entry : releases) {
        std::optional<SemanticVersion> version = SemanticVersion::parse(entry.version);
        if (!version) continue;
        if (!newest || *version > highest) {
            newest = &entry;
            highest = *version;
        }
    }
    if (!newest) return std::nullopt;
    return *newest;
}

std::optional<ReleaseEntry> ReleaseFeed::newerRelease(const SemanticVersion& running) const {
    std::optional<ReleaseEntry> newest = newestRelease();
    if (!newest) return std::nullopt;
    // newestRelease only returns releases whose version reads.
    if (!(*SemanticVersion::parse(newest->version) > running)) return std::nullopt;
    return newest;
}

}  // namespace morvo
