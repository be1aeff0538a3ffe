#include <algorithm>
#include <cmath>

#include "model/document/DocumentHolders.h"

namespace morvo {

AutoSaver::~AutoSaver() {
    if (work) work->cancel();
}

void AutoSaver::noteChange() {
    needsWrite = true;
    if (!firstPending) {
        firstPending = Clock::now();
        firstPendingTick_ = mainQueue().now();
    }
    schedule();
}

void AutoSaver::schedule() {
    if (work) work->cancel();
    const double elapsed =
        firstPendingTick_ ? std::chrono::duration<double>(mainQueue().now() - *firstPendingTick_).count() : 0.0;
    double delay = maximumDelay - elapsed < debounce ? maximumDelay - elapsed : debounce;
    delay = std::max(delay, 0.0);
    std::weak_ptr<AutoSaver*> weak = self_;
    work = mainQueue().postAfter(std::chrono::milliseconds(std::llround(delay * 1000.0)), [weak] {
        if (auto self = weak.lock()) (*self)->flush();
    });
}

void AutoSaver::flush() {
    if (work) work->cancel();
    work.reset();
    if (!needsWrite || !writer) return;
    // A failed write stays pending, silently; the next change is then
    // written sooner once the longest delay has passed.
    if (!writer()) return;
    needsWrite = false;
    firstPending.reset();
    firstPendingTick_.reset();
    ++writes;
}

void AutoSaver::cancel() {
    if (work) work->cancel();
    work.reset();
    needsWrite = false;
    firstPending.reset();
    firstPendingTick_.reset();
}

}  // namespace morvo
