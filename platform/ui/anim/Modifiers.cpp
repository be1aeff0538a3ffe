// The toolkit's animated modifiers: explicit identity with frame motion,
// matched geometry, offset, scale, clipping, transactions, transitions,
// cross-fades, keyframe tracks, lifecycle hooks and the spinner.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

using Wrapper = SingleChildNode;

std::optional<Animation> transactionOf(const Node& n) { return n.env ? n.env->get(transactionKey) : std::nullopt; }

// Frames move relative to the nearest ancestor whose frame moves too, so a
// row inside a moving card does not lag behind it.
std::vector<Point>& placementOrigins() {
    static thread_local std::vector<Point> origins;
    return origins;
}

class FrameMotionNode final : public Wrapper {
public:
    FrameMotionNode(std::shared_ptr<Node> c, std::string sharedKey) : Wrapper(std::move(c)), key_(std::move(sharedKey)) {}
    const char* kind() const override { return key_.empty() ? "Identified" : "MatchedGeometry"; }
    void place(Rect f) override {
        auto& origins = placementOrigins();
        Point base = origins.empty() ? Point{} : origins.back();
        Rect shown = f;
        if (window) {
            Rect rel = f.offset(-base.x, -base.y);
            shown = window->animator()
                        .present(key_.empty() ? identity + ".frame" : key_, rel, transactionOf(*this))
                        .offset(base.x, base.y);
        }
        frame = shown;
        origins.push_back(shown.origin());
        child().place(shown);
        origins.pop_back();
    }

private:
    std::string key_;
};

class OffsetNode final : public Wrapper {
public:
    OffsetNode(std::shared_ptr<Node> c, Point d) : Wrapper(std::move(c)), d_(d) {}
    const char* kind() const override { return "Offset"; }
    void place(Rect f) override {
        frame = f;
        Point d = window ? window->animator().present(identity + ".offset", d_, transactionOf(*this)) : d_;
        child().place(f.offset(d.x, d.y));
    }

private:
    Point d_;
};

gfx::Affine scaleAbout(Point anchor, double sx, double sy) {
    return gfx::Affine::translation(-anchor.x, -anchor.y)
        .then(gfx::Affine::scaling(sx, sy))
        .then(gfx::Affine::translation(anchor.x, anchor.y));
}

class ScaleNode final : public Wrapper {
public:
    ScaleNode(std::shared_ptr<Node> c, double s, Point anchor) : Wrapper(std::move(c)), target_(s), s_(s), anchor_(anchor) {}
    const char* kind() const override { return "Scale"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (window) s_ = window->animator().present(identity + ".scale", target_, transactionOf(*this));
    }
    gfx::Affine ownTransform() const override { return scaleAbout(anchorPoint(), s_, s_); }
    void draw(gfx::Canvas& c) override {
        if (!(std::abs(s_) > 1e-9)) return;
        c.save();
        c.concat(ownTransform());
        child().draw(c);
        c.restore();
    }
    Node* hitTest(Point p) override {
        if (!hitTesting || !(std::abs(s_) > 1e-9)) return nullptr;
        Point a = anchorPoint();
        return child().hitTest({a.x + (p.x - a.x) / s_, a.y + (p.y - a.y) / s_});
    }

private:
    Point anchorPoint() const { return {frame.x + anchor_.x * frame.width, frame.y + anchor_.y * frame.height}; }
    double target_, s_;
    Point anchor_;
};

class ClipNode final : public Wrapper {
public:
    ClipNode(std::shared_ptr<Node> c, std::function<gfx::Path(Rect)> shape) : Wrapper(std::move(c)), shape_(std::move(shape)) {}
    const char* kind() const override { return "Clip"; }
    void draw(gfx::Canvas& c) override {
        c.save();
        c.clip(path());
        child().draw(c);
        c.restore();
    }
    Node* hitTest(Point p) override {
        if (!hitTesting || !path().contains(p)) return nullptr;
        return child().hitTest(p);
    }

private:
    gfx::Path path() const { return shape_ ? shape_(frame) : gfx::Path::rect(frame); }
    std::function<gfx::Path(Rect)> shape_;
};

class AnimationNode final : public Wrapper {
public:
    AnimationNode(std::shared_ptr<Node> c, Animation a, std::string value)
        : Wrapper(std::move(c)), animation_(a), value_(std::move(value)) {}
    const char* kind() const override { return "Animation"; }
    void resolve(ResolveContext& ctx) override {
        bool changed = false;
        if (ctx.window) {
            auto slot = ctx.window->stateSlot(ctx.path + ".animatedValue", [&] { return std::any(value_); });
            auto& last = *std::any_cast<std::string>(&slot->value);
            if (last != value_) {
                last = value_;
                changed = true;
            }
        }
        if (!changed) return Node::resolve(ctx);
        auto e = std::make_shared<Environment>(*ctx.env);
        e->set(transactionKey, std::optional<Animation>(animation_));
        ResolveContext sub{e, ctx.path, ctx.window};
        Node::resolve(sub);
        env = ctx.env;
    }

private:
    Animation animation_;
    std::string value_;
};

class TransitionNode final : public Wrapper {
public:
    TransitionNode(std::shared_ptr<Node> c, Transition t) : Wrapper(std::move(c)), t_(t) {}
    const char* kind() const override { return "Transition"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        // A view seen for the first time under an animation comes in from
        // its transition's far state.
        if (window) presence_ = window->animator().present(identity + ".presence", 1.0, transactionOf(*this), 0.0);
    }
    bool hasTransition() const override { return true; }
    void beginRemoval(double now, const Animation& a) override { removal_ = Removal{now, a}; }
    bool removalFinished(double now) const override {
        return !removal_ || removal_->animation.finished(now - removal_->start, 1, 0, 0);
    }
    double ownOpacity() const override { return t_.fades ? std::clamp(presence(), 0.0, 1.0) : 1; }
    gfx::Affine ownTransform() const override {
        double p = presence();
        gfx::Affine m;
        if (t_.scale) {
            double s = *t_.scale + (1 - *t_.scale) * p;
            m = scaleAbout(frame.center(), s, s);
        }
        if (t_.edge) {
            double away = 1 - p;
            double dx = *t_.edge == Edge::leading ? -frame.width : *t_.edge == Edge::trailing ? frame.width : 0;
            double dy = *t_.edge == Edge::top ? -frame.height : *t_.edge == Edge::bottom ? frame.height : 0;
            m = m.then(gfx::Affine::translation(dx * away, dy * away));
        }
        return m;
    }
    void draw(gfx::Canvas& c) override {
        double o = ownOpacity();
        if (o <= 0) return;
        c.save();
        c.concat(ownTransform());
        if (o < 1) c.beginLayer(o);
        child().draw(c);
        if (o < 1) c.endLayer();
        c.restore();
    }
    Node* hitTest(Point p) override { return removal_ ? nullptr : Wrapper::hitTest(p); }

private:
    double presence() const {
        if (!removal_ || !window) return presence_;
        return removal_->animation.sample(window->now() - removal_->start, 1, 0, 0).position;
    }
    struct Removal {
        double start;
        Animation animation;
    };
    Transition t_;
    double presence_ = 1;
    std::optional<Removal> removal_;
};

struct CrossFadeRecord {
    std::string key;
    std::shared_ptr<Node> current, old;
    double start = 0;
    std::optional<Animation> animation;
};

class CrossFadeNode final : public Wrapper {
public:
    CrossFadeNode(std::shared_ptr<Node> c, std::string key) : Wrapper(std::move(c)), key_(std::move(key)) {}
    const char* kind() const override { return "CrossFade"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!window) return;
        auto slot = window->stateSlot(identity + ".crossFade", [&] { return std::any(CrossFadeRecord{key_, nullptr, nullptr, 0, std::nullopt}); });
        auto& r = *std::any_cast<CrossFadeRecord>(&slot->value);
        double now = window->now();
        auto tx = transactionOf(*this);
        if (r.key != key_ && tx && r.current) {
            r.old = r.current;
            r.start = now;
            r.animation = tx;
        }
        r.key = key_;
        r.current = children[0];
        if (r.old && r.animation->finished(now - r.start, 0, 0, 1)) r.old.reset();
        old_ = r.old;
        if (old_) {
            progress_ = std::clamp(r.animation->sample(now - r.start, 0, 0, 1).position, 0.0, 1.0);
            window->animator().requestFrames();
        }
    }
    void draw(gfx::Canvas& c) override {
        if (!old_) return child().draw(c);
        c.beginLayer(1 - progress_);
        old_->draw(c);
        c.endLayer();
        c.beginLayer(progress_);
        child().draw(c);
        c.endLayer();
    }

private:
    std::string key_;
    std::shared_ptr<Node> old_;
    double progress_ = 1;
};

struct KeyframeRecord {
    std::string trigger;
    std::optional<double> start;
};

class KeyframeNode final : public Node {
public:
    KeyframeNode(std::string trigger, KeyframeTrack track, std::function<View(double)> content)
        : trigger_(std::move(trigger)), track_(std::move(track)), content_(std::move(content)) {}
    const char* kind() const override { return "Keyframes"; }
    void resolve(ResolveContext& ctx) override {
        double value = track_.initial;
        if (ctx.window) {
            auto slot = ctx.window->stateSlot(ctx.path + ".keyframes", [&] { return std::any(KeyframeRecord{trigger_, std::nullopt}); });
            auto& r = *std::any_cast<KeyframeRecord>(&slot->value);
            double now = ctx.window->now();
            if (r.trigger != trigger_) {
                r.trigger = trigger_;
                r.start = now;
            }
            if (r.start) {
                double t = now - *r.start;
                value = track_.valueAt(t);
                if (t < track_.totalDuration()) ctx.window->animator().requestFrames();
            }
        }
        value_ = value;
        children = {content_(value).shared()};
        Node::resolve(ctx);
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }

private:
    std::string trigger_;
    KeyframeTrack track_;
    std::function<View(double)> content_;
    double value_ = 0;
};

class LifecycleNode final : public Wrapper {
public:
    LifecycleNode(std::shared_ptr<Node> c, LifecycleHooks h) : Wrapper(std::move(c)), hooks_(std::move(h)) {}
    const char* kind() const override { return "Lifecycle"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (window) window->registerHooks(identity, hooks_);
    }

private:
    LifecycleHooks hooks_;
};

class SpinnerNode final : public Node {
public:
    explicit SpinnerNode(ControlSize size) : size_(size) {}
    const char* kind() const override { return "ProgressSpinner"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (window) window->animator().requestFrames();
    }
    Size sizeThatFits(ProposedSize) override {
        double d = diameter();
        return {d, d};
    }
    void draw(gfx::Canvas& c) override {
        // Eight spokes; the bright one steps round once a second.
        constexpr int spokes = 8;
        double now = window ? window->now() : 0;
        int lead = int(std::floor(std::fmod(now, 1.0) * spokes));
        Color ink = env->get(foregroundKey);
        double d = diameter(), cx = frame.midX(), cy = frame.midY();
        gfx::StrokeStyle style;
        style.width = d * 0.09;
        style.cap = gfx::LineCap::round;
        for (int i = 0; i < spokes; ++i) {
            double a = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
            int age = ((lead - i) % spokes + spokes) % spokes;
            double alpha = ink.alpha * (1.0 - 0.75 * age / (spokes - 1));
            gfx::Point p0{cx + std::cos(a) * d * 0.25, cy + std::sin(a) * d * 0.25};
            gfx::Point p1{cx + std::cos(a) * d * 0.45, cy + std::sin(a) * d * 0.45};
            c.stroke(gfx::Path::line(p0, p1), ink.withAlpha(alpha), style);
        }
    }

private:
    double diameter() const { return size_ == ControlSize::small ? 16 : size_ == ControlSize::mini ? 10 : 32; }
    ControlSize size_;
};

View wrap(std::shared_ptr<Node> n) { return View(std::move(n)); }

}  // namespace

View View::id(std::string t) const {
    auto n = std::make_shared<FrameMotionNode>(node_, std::string());
    n->explicitId = std::move(t);
    return wrap(n);
}
View View::offset(double dx, double dy) const { return wrap(std::make_shared<OffsetNode>(node_, Point{dx, dy})); }
View View::scaleEffect(double s, Point anchor) const { return wrap(std::make_shared<ScaleNode>(node_, s, anchor)); }
View View::clipped() const { return wrap(std::make_shared<ClipNode>(node_, nullptr)); }
View View::clipShape(std::function<gfx::Path(Rect)> shape) const {
    return wrap(std::make_shared<ClipNode>(node_, std::move(shape)));
}
View View::animation(const Animation& a, std::string value) const {
    return wrap(std::make_shared<AnimationNode>(node_, a, std::move(value)));
}
View View::transition(const Transition& t) const { return wrap(std::make_shared<TransitionNode>(node_, t)); }
View View::matchedGeometry(std::string id, std::string nameSpace) const {
    return wrap(std::make_shared<FrameMotionNode>(node_, "matched:" + nameSpace + "/" + id));
}
View View::crossFade(std::string key) const { return wrap(std::make_shared<CrossFadeNode>(node_, std::move(key))); }

View View::symbolBounce(std::string trigger, double speed) const {
    double k = speed > 0 ? 1 / speed : 1;
    KeyframeTrack pulse{1, {Keyframe::springTo(1.25, 0.12 * k, Spring{0.2 * k, 1}),
                            Keyframe::springTo(1, 0.3 * k, Spring{0.3 * k, 0.6})}};
    View self = *this;
    return KeyframeAnimator(std::move(trigger), pulse, [self](double s) { return self.scaleEffect(s); });
}

View View::onAppear(std::function<void()> action) const {
    LifecycleHooks h;
    h.onAppear = std::move(action);
    return wrap(std::make_shared<LifecycleNode>(node_, std::move(h)));
}
View View::onDisappear(std::function<void()> action) const {
    LifecycleHooks h;
    h.onDisappear = std::move(action);
    return wrap(std::make_shared<LifecycleNode>(node_, std::move(h)));
}
View View::onChangeErased(
    std::shared_ptr<void> value, std::function<bool(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> equal,
    std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> fire) const {
    LifecycleHooks h;
    h.change = LifecycleHooks::Change{std::move(value), std::move(equal), std::move(fire)};
    return wrap(std::make_shared<LifecycleNode>(node_, std::move(h)));
}
View View::task(std::string id, std::function<void(TaskContext&)> body) const {
    LifecycleHooks h;
    h.taskId = std::move(id);
    h.task = std::move(body);
    return wrap(std::make_shared<LifecycleNode>(node_, std::move(h)));
}

View KeyframeAnimator(std::string trigger, KeyframeTrack track, std::function<View(double)> content) {
    return wrap(std::make_shared<KeyframeNode>(std::move(trigger), std::move(track), std::move(content)));
}

View ProgressSpinner(ControlSize size) { return wrap(std::make_shared<SpinnerNode>(size)); }

void withAnimation(Window* window, const Animation& animation, const std::function<void()>& changes) {
    if (window) window->setPendingTransaction(animation);
    changes();
}

}  // namespace morvo::ui
