#include "platform/ui/anim/TimelineView.h"

#include <any>

#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

struct TimelineState {
    bool started = false;
    double date = 0;
};

class TimelineNode final : public Node {
public:
    TimelineNode(TimelineSchedule schedule, std::function<View(const TimelineContext&)> content)
        : schedule_(schedule), content_(std::move(content)) {
        children.push_back(View().shared());  // until the first update builds the content
    }
    const char* kind() const override { return "TimelineView"; }
    void resolve(ResolveContext& ctx) override {
        bool paused = schedule_.paused || RunFlags::current().uiProof;
        double now = ctx.window ? ctx.window->now() : ctx.env->get(clockKey)->now();
        TimelineState local;
        TimelineState& s = ctx.window ? *std::any_cast<TimelineState>(&ctx.window->stateSlot(ctx.path + ".timeline", [] {
            return std::any(TimelineState{});
        })->value)
                                      : local;
        // A microsecond of slack: dates near 2e9 s round at that order, and
        // a step of exactly the interval must count.
        if (!s.started)
            s = {true, now};
        else if (!paused && now - s.date >= schedule_.minimumInterval - 1e-6)
            s.date = now;
        children.assign(1, content_ ? content_({s.date}).shared() : View().shared());
        Node::resolve(ctx);
        if (!paused && ctx.window) ctx.window->animator().requestFrames();
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }

private:
    TimelineSchedule schedule_;
    std::function<View(const TimelineContext&)> content_;
};

}  // namespace

View TimelineView(TimelineSchedule schedule, std::function<View(const TimelineContext&)> content) {
    return View(std::make_shared<TimelineNode>(schedule, std::move(content)));
}

}  // namespace morvo::ui
