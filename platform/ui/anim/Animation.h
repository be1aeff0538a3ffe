#pragma once
// How a value moves from where it is shown to where it should be: timing
// curves (cubic Bézier through (0,0) and (1,1)), damped springs evaluated in
// closed form, and keyframe tracks made of linear and spring steps.
// Everything is a pure function of the time since the change, so a virtual
// or frozen clock gives the same picture every time.

#include <optional>
#include <vector>

namespace morvo::ui {

// A cubic Bézier timing curve from (0,0) to (1,1) with the two given control
// points: progress as a function of the fraction of the duration gone.
struct TimingCurve {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    double progress(double fraction) const;
};

// Mass 1, stiffness (2π/response)², damping ratio `damping`. Positions are
// displacements from the target: they start at x0 with velocity v0 and decay
// towards 0.
struct Spring {
    double response = 0.5;
    double damping = 1;  // ζ: below 1 it overshoots, 1 is critical
    // The duration/bounce form: response = duration, ζ = 1 − bounce.
    static Spring withDuration(double duration, double bounce) { return {duration, 1 - bounce}; }
    struct State {
        double position = 0, velocity = 0;
    };
    State at(double t, double x0, double v0) const;
    // When what is left of the motion is too small to see.
    double settlingTime(double x0, double v0) const;
};

class Animation {
public:
    enum class Kind { curve, spring };

    static Animation timingCurve(double x1, double y1, double x2, double y2, double duration);
    static Animation linear(double duration);
    static Animation easeInOut(double duration);
    static Animation easeOut(double duration);
    // The interface's one curve: (0.22, 1)(0.36, 1) over 0.22 s.
    static Animation standard() { return timingCurve(0.22, 1, 0.36, 1, 0.22); }
    // The same curve at 0.12 s (tooltips).
    static Animation standardQuick() { return timingCurve(0.22, 1, 0.36, 1, 0.12); }
    // The framework's plain "default animation": ease-in-out over 0.35 s.
    static Animation defaultAnimation() { return easeInOut(0.35); }
    static Animation spring(double response, double dampingFraction);
    static Animation spring(Spring s);

    Kind kind() const { return kind_; }
    double duration() const { return duration_; }
    const Spring& springParameters() const { return spring_; }
    const TimingCurve& curve() const { return curve_; }

    // One component moving from `from` (at velocity `v0`) to `to`, `t`
    // seconds after the change. Nothing to animate (a non-positive duration or
    // response) lands at `to` at once.
    Spring::State sample(double t, double from, double v0, double to) const;
    // Whether a motion of `from`→`to` started `t` seconds ago has ended.
    bool finished(double t, double from, double v0, double to) const;

    friend bool operator==(const Animation& a, const Animation& b) {
        return a.kind_ == b.kind_ && a.duration_ == b.duration_ && a.curve_.x1 == b.curve_.x1 &&
               a.curve_.y1 == b.curve_.y1 && a.curve_.x2 == b.curve_.x2 && a.curve_.y2 == b.curve_.y2 &&
               a.spring_.response == b.spring_.response && a.spring_.damping == b.spring_.damping;
    }

private:
    Kind kind_ = Kind::curve;
    double duration_ = 0;
    TimingCurve curve_;
    Spring spring_;
};

// A track of one number through keyframes, started by a change of a trigger.
// A linear keyframe moves in a straight line from the previous value to its
// own over its duration; a spring keyframe runs the spring from the previous
// value and velocity toward its own value for its duration, then hands value
// and velocity on. After the last keyframe the value is the last keyframe's.
struct Keyframe {
    enum class Kind { linear, spring };
    Kind kind = Kind::linear;
    double value = 0;
    double duration = 0;
    Spring spring = {};
    static Keyframe linear(double value, double duration) { return {Kind::linear, value, duration, {}}; }
    static Keyframe springTo(double value, double duration, Spring s) { return {Kind::spring, value, duration, s}; }
};

struct KeyframeTrack {
    double initial = 0;
    std::vector<Keyframe> keyframes;
    double totalDuration() const;
    // The value `t` seconds after the trigger (the initial value before it).
    double valueAt(double t) const;
};

}  // namespace morvo::ui
