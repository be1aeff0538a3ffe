#pragma once
// One per window: holds every animated property (opacity, offset, scale,
// colour, frame, plain numbers) by key and answers the value to show now.
// A change of target under a transaction's animation starts a motion from
// the value shown at that moment (a spring keeps its velocity); a change
// without one lands at once. Properties not asked for during an update pass
// are dropped, so animations of a view that disappears go with it.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/ui/anim/Animation.h"

namespace morvo::ui {

class Animator {
public:
    explicit Animator(std::function<double()> now) : now_(std::move(now)) {}

    double now() const { return now_(); }

    // The value to show for `key`. `initial`: where a property seen for the
    // first time starts when an animation is in force (an inserted view's
    // transition); without it a new property starts at its target.
    std::vector<double> present(const std::string& key, const std::vector<double>& target,
                                const std::optional<Animation>& animation,
                                const std::optional<std::vector<double>>& initial = std::nullopt);
    double present(const std::string& key, double target, const std::optional<Animation>& animation,
                   std::optional<double> initial = std::nullopt);
    gfx::Rect present(const std::string& key, gfx::Rect target, const std::optional<Animation>& animation);
    gfx::Point present(const std::string& key, gfx::Point target, const std::optional<Animation>& animation);
    gfx::Color present(const std::string& key, gfx::Color target, const std::optional<Animation>& animation);

    // Something drawn from the clock (a spinner, a keyframe track, a removed
    // view fading out) needs frames during this pass.
    void requestFrames() { framesRequested_ = true; }

    // Update passes: properties not asked for between begin and end are dropped.
    void beginPass();
    void endPass();
    // Whether any property is still moving (or frames were asked for).
    bool isAnimating() const;

private:
    struct Entry {
        std::vector<double> from, velocity, to;
        std::optional<Animation> animation;
        double start = 0;
        unsigned pass = 0;
    };
    // Value and velocity of every component at `t`.
    void sample(const Entry& e, double t, std::vector<double>& value, std::vector<double>& velocity) const;
    bool running(const Entry& e, double t) const;

    std::function<double()> now_;
    std::unordered_map<std::string, Entry> entries_;
    unsigned pass_ = 0;
    bool framesRequested_ = false;
};

}  // namespace morvo::ui
