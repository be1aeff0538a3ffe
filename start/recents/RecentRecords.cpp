#include "start/recents/RecentRecords.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/defaults/UserDefaults.h"
#include "platform/text/Base64.h"

namespace morvo {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double referenceEpoch = 978307200;

// The scalar at the front of `text`, and how many bytes it takes; a
// malformed sequence is one byte standing for U+FFFD.
std::pair<char32_t, std::size_t> nextScalar(std::string_view text) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || text.size() < length) return {U'\uFFFD', 1};
    char32_t scalar = lead & (0xFF >> (length + 1));
    for (std::size_t index = 1; index < length; ++index) {
        if ((byte(index) & 0xC0) != 0x80) return {U'\uFFFD', 1};
        scalar = (scalar << 6) | (byte(index) & 0x3F);
    }
    const bool overlong = (length == 3 && scalar < 0x800) || (length == 4 && scalar < 0x10000);
    if (overlong || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return {U'\uFFFD', 1};
    return {scalar, length};
}

}  // namespace

RecentDate recentNow() { return std::chrono::time_point_cast<RecentDate::duration>(std::chrono::system_clock::now()); }

double referenceSeconds(RecentDate date) { return date.time_since_epoch().count() - referenceEpoch; }

RecentDate fromReferenceSeconds(double seconds) { return RecentDate(RecentDate::duration(seconds + referenceEpoch)); }

std::string utcStampText(RecentDate date) {
    const double seconds = std::floor(date.time_since_epoch().count());
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!std::isfinite(seconds) || !::gmtime_r(&whole, &parts)) return "?";
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0000", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::optional<Json> loadRecordArray(const UserDefaults& defaults, const std::string& key) {
    const auto text = defaults.get<std::string>(key);
    if (!text) return std::nullopt;
    const auto bytes = base64Decode(*text);
    if (!bytes) return std::nullopt;
    try {
        Json records = readJson(*bytes);
        if (records.is_array()) return records;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

void saveRecordArray(UserDefaults& defaults, const std::string& key, const Json& records) {
    try {
        defaults.set(key, base64Encode(writeCompactJson(records)));
    } catch (const std::exception&) {
        // The lists fall back silently: the next save tries again.
    }
}

std::uint64_t unicodeScalarHash(std::string_view text) {
    std::uint64_t hash = 5381;
    while (!text.empty()) {
        const auto [scalar, length] = nextScalar(text);
        hash = hash * 33 + scalar;
        text.remove_prefix(length);
    }
    return hash;
}

}  // namespace morvo
