#include "platform/text/RelativeDate.h"

namespace morvo {

std::string relativeDate(std::chrono::sys_seconds when, std::chrono::sys_seconds now, RelativeDateStyle style) {
    const long long delta = (now - when).count();
    const long long span = delta < 0 ? -delta : delta;
    const bool past = delta >= 0;
    struct Unit {
        long long seconds;
        const char* name;
        const char* lastOne;  // the word for exactly one unit back, when there is one
        const char* nextOne;
    };
    static const Unit units[] = {
        {365LL * 86400, "year", "last year", "next year"}, {30LL * 86400, "month", "last month", "next month"},
        {7LL * 86400, "week", "last week", "next week"},   {86400, "day", "yesterday", "tomorrow"},
        {3600, "hour", nullptr, nullptr},                  {60, "minute", nullptr, nullptr},
        {1, "second", nullptr, nullptr},
    };
    const bool named = style == RelativeDateStyle::named;
    for (const Unit& unit : units) {
        const long long count = span / unit.seconds;
        if (count == 0) continue;
        if (named && count == 1 && unit.lastOne) return past ? unit.lastOne : unit.nextOne;
        std::string amount = std::to_string(count) + " " + unit.name + (count == 1 ? "" : "s");
        return past ? amount + " ago" : "in " + amount;
    }
    return named ? "now" : "0 seconds ago";
}

}  // namespace morvo
