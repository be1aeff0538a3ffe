#pragma once
// Timeline views: content rebuilt from a date that moves on with the
// window's clock, no more often than a schedule's minimum interval. A paused
// schedule keeps the date it first showed. Under the still-drawing switch
// ("-UIProof") no timeline moves, so every headless picture is one frame.

#include <functional>

#include "platform/ui/core/View.h"

namespace morvo::ui {

// Whether the user has asked the desktop for less motion; the host reads it
// from the desktop (see platform/desktop/MotionSetting.h).
inline const EnvironmentKey<bool> reduceMotionKey{false};

struct TimelineSchedule {
    double minimumInterval = 1.0 / 60;  // seconds between updates, at least
    bool paused = false;
};

struct TimelineContext {
    double date = 0;  // seconds since 1970-01-01 UTC, by the window's clock
};

View TimelineView(TimelineSchedule schedule, std::function<View(const TimelineContext&)> content);

}  // namespace morvo::ui
