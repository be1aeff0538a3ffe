#pragma once
// How far a moment lies from now, in English words, in the two ways lists
// show it: always a count and a unit ("3 days ago"), or a word where one
// fits ("yesterday") and the count otherwise. `now` is passed in so a
// caller's clock decides, and checks stay fixed.
#include <chrono>
#include <string>

namespace morvo {

enum class RelativeDateStyle { numeric, named };

// The largest whole unit of the difference (seconds, minutes, hours, days,
// weeks, months of 30 days, years of 365 days) as "<n> <unit>[s] ago" or
// "in <n> <unit>[s]"; under a second "now" when named, "0 seconds ago" when
// numeric. The named style says "yesterday", "tomorrow", "last week",
// "next week", "last month", "next month", "last year" or "next year" for
// exactly one of those units.
std::string relativeDate(std::chrono::sys_seconds when, std::chrono::sys_seconds now, RelativeDateStyle style);

}  // namespace morvo
