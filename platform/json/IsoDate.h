#pragma once
// Dates in our JSON files: ISO 8601 internet date-time in UTC with whole
// seconds and a Z ("2024-05-01T08:30:00Z").
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

std::string isoDateText(std::chrono::sys_seconds date);

// Reads "YYYY-MM-DDTHH:MM:SSZ" or the same with a "+hh:mm"/"-hh:mm" offset
// (a lower-case t or z too); nothing for any other text or an impossible date.
std::optional<std::chrono::sys_seconds> readIsoDate(std::string_view text);

}  // namespace morvo
