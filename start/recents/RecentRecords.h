#pragma once
// What the two recent lists share: their dates, and their records kept as one
// compact JSON array in a data value (Base64 text) of the user defaults.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace morvo {

class UserDefaults;

// Seconds, kept as a floating-point number in the stored form.
using RecentDate = std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>;

RecentDate recentNow();
// Seconds since 2001-01-01 00:00:00 UTC, the stored form of a date.
double referenceSeconds(RecentDate date);
RecentDate fromReferenceSeconds(double seconds);
// "2026-12-17 16:38:32 +0000".
std::string utcStampText(RecentDate date);

// The JSON array stored under the key; none when there is no value, it is
// not data (Base64 text) or not a JSON array.
std::optional<Json> loadRecordArray(const UserDefaults& defaults, const std::string& key);
// Stores the array's compact text as data; a failure to encode or to save
// leaves the stored value as it was.
void saveRecordArray(UserDefaults& defaults, const std::string& key, const Json& records);

// The djb2 hash of the text's Unicode scalar values (a malformed byte
// counts as U+FFFD), 64-bit, wrapping.
std::uint64_t unicodeScalarHash(std::string_view text);

}  // namespace morvo
