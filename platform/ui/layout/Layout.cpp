// The containers and modifiers that size and place views.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::ui {

namespace {

enum class Axis { horizontal, vertical };

std::optional<double>& along(ProposedSize& p, Axis a) { return a == Axis::horizontal ? p.width : p.height; }
double along(Size s, Axis a) { return a == Axis::horizontal ? s.width : s.height; }
double across(Size s, Axis a) { return a == Axis::horizontal ? s.height : s.width; }

using SingleChild = SingleChildNode;

class SpacerNode final : public Node {
public:
    explicit SpacerNode(double minLength) : minLength_(minLength) {}
    const char* kind() const override { return "Spacer"; }
    Size sizeThatFits(ProposedSize p) override {
        // Flexible along the stack's axis only, never below its minimum.
        double main = std::max(minLength_, along(p, axis).value_or(minLength_));
        return axis == Axis::horizontal ? Size{main, 0} : Size{0, main};
    }
    Axis axis = Axis::horizontal;

private:
    double minLength_;
};

class EmptyNode final : public Node {
public:
    const char* kind() const override { return "Empty"; }
    Size sizeThatFits(ProposedSize) override { return {0, 0}; }
};

class StackNode final : public Node {
public:
    StackNode(Axis axis, double spacing, int crossAlign) : axis_(axis), spacing_(spacing), cross_(crossAlign) {}
    const char* kind() const override { return axis_ == Axis::horizontal ? "HStack" : "VStack"; }
    bool keepsRemovedChildren() const override { return true; }

    void resolve(ResolveContext& ctx) override {
        for (auto& c : children)
            if (auto* s = dynamic_cast<SpacerNode*>(c.get())) s->axis = axis_;
        Node::resolve(ctx);
    }

    Size sizeThatFits(ProposedSize p) override {
        measure(p);
        return total_;
    }

    void place(Rect f) override {
        frame = f;
        measure({f.width, f.height});
        double pos = axis_ == Axis::horizontal ? f.x : f.y;
        double crossStart = axis_ == Axis::horizontal ? f.y : f.x;
        double crossLen = axis_ == Axis::horizontal ? f.height : f.width;
        for (size_t i = 0; i < children.size(); ++i) {
            Size s = sizes_[i];
            double c = across(s, axis_);
            double off = cross_ < 0 ? 0 : cross_ > 0 ? crossLen - c : (crossLen - c) / 2;
            Rect r = axis_ == Axis::horizontal ? Rect{pos, crossStart + off, s.width, s.height}
                                               : Rect{crossStart + off, pos, s.width, s.height};
            children[i]->place(r);
            pos += along(s, axis_) + spacing_;
        }
    }

private:
    // The stack rule: higher layout priority first; within one priority the
    // least flexible child first; each is offered an equal share of what is
    // left, after keeping the minimum of every lower-ranked child.
    void measure(ProposedSize p) {
        size_t n = children.size();
        sizes_.assign(n, {});
        double gaps = n > 1 ? spacing_ * double(n - 1) : 0;
        auto offer = [&](size_t i, std::optional<double> main) {
            ProposedSize q = p;
            along(q, axis_) = main;
            return children[i]->sizeThatFits(q);
        };
        std::optional<double> mainProp = along(p, axis_);
        if (!mainProp) {
            for (size_t i = 0; i < n; ++i) sizes_[i] = offer(i, std::nullopt);
        } else {
            std::vector<double> minLen(n), flex(n);
            for (size_t i = 0; i < n; ++i) {
                minLen[i] = along(offer(i, 0.0), axis_);
                flex[i] = along(offer(i, infinity), axis_) - minLen[i];
            }
            // Spacers rank just below the other children of their priority, so
            // they take what is left once those have what they need.
            auto rank = [&](size_t i) {
                return std::pair(children[i]->layoutPriority, dynamic_cast<SpacerNode*>(children[i].get()) ? 0 : 1);
            };
            std::vector<size_t> order(n);
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return rank(a) != rank(b) ? rank(a) > rank(b) : flex[a] < flex[b];
            });
            double remaining = std::max(0.0, *mainProp - gaps);
            size_t k = 0;
            while (k < n) {
                auto groupRank = rank(order[k]);
                size_t end = k;
                while (end < n && rank(order[end]) == groupRank) ++end;
                double lowerMin = 0;
                for (size_t j = end; j < n; ++j) lowerMin += minLen[order[j]];
                double groupLeft = std::max(0.0, remaining - lowerMin);
                for (size_t j = k; j < end; ++j) {
                    size_t i = order[j];
                    sizes_[i] = offer(i, std::max(0.0, groupLeft) / double(end - j));
                    groupLeft -= along(sizes_[i], axis_);
                    remaining -= along(sizes_[i], axis_);
                }
                k = end;
            }
        }
        double main = gaps, cross = 0;
        for (const Size& s : sizes_) {
            main += along(s, axis_);
            cross = std::max(cross, across(s, axis_));
        }
        total_ = axis_ == Axis::horizontal ? Size{main, cross} : Size{cross, main};
    }

    Axis axis_;
    double spacing_;
    int cross_;  // -1 start, 0 centre, 1 end
    std::vector<Size> sizes_;
    Size total_;
};

// Children at their ideal sizes side by side, the first baselines of their
// texts on one line; a child without text stands on that line.
class BaselineRowNode final : public Node {
public:
    explicit BaselineRowNode(double spacing) : spacing_(spacing) {}
    const char* kind() const override { return "BaselineHStack"; }
    Size sizeThatFits(ProposedSize) override {
        arrange();
        return total_;
    }
    void place(Rect f) override {
        frame = f;
        arrange();
        double x = f.x, y = f.y + (f.height - total_.height) / 2;
        for (size_t i = 0; i < children.size(); ++i) {
            children[i]->place({x, y + tops_[i], sizes_[i].width, sizes_[i].height});
            x += sizes_[i].width + spacing_;
        }
    }

private:
    void arrange() {
        size_t n = children.size();
        sizes_.assign(n, {});
        tops_.assign(n, 0);
        std::vector<double> baselines(n);
        double above = 0, width = n > 1 ? spacing_ * double(n - 1) : 0;
        for (size_t i = 0; i < n; ++i) {
            sizes_[i] = children[i]->sizeThatFits({});
            // Placed at the origin once, to learn where its text sits.
            children[i]->place({0, 0, sizes_[i].width, sizes_[i].height});
            baselines[i] = firstTextBaseline(*children[i]).value_or(sizes_[i].height);
            above = std::max(above, baselines[i]);
            width += sizes_[i].width;
        }
        double height = 0;
        for (size_t i = 0; i < n; ++i) {
            tops_[i] = above - baselines[i];
            height = std::max(height, tops_[i] + sizes_[i].height);
        }
        total_ = {width, height};
    }
    double spacing_;
    std::vector<Size> sizes_;
    std::vector<double> tops_;
    Size total_;
};

class ZStackNode final : public Node {
public:
    explicit ZStackNode(Alignment a) : align_(a) {}
    const char* kind() const override { return "ZStack"; }
    bool keepsRemovedChildren() const override { return true; }
    Size sizeThatFits(ProposedSize p) override {
        Size out;
        for (auto& c : children) {
            Size s = c->sizeThatFits(p);
            out = {std::max(out.width, s.width), std::max(out.height, s.height)};
        }
        return out;
    }
    void place(Rect f) override {
        frame = f;
        for (auto& c : children) c->place(aligned(c->sizeThatFits({f.width, f.height}), f, align_));
    }

private:
    Alignment align_;
};

class PaddingNode final : public SingleChild {
public:
    PaddingNode(std::shared_ptr<Node> c, Insets e) : SingleChild(std::move(c)), e_(e) {}
    const char* kind() const override { return "Padding"; }
    Size sizeThatFits(ProposedSize p) override {
        double h = e_.leading + e_.trailing, v = e_.top + e_.bottom;
        ProposedSize q;
        if (p.width) q.width = std::max(0.0, *p.width - h);
        if (p.height) q.height = std::max(0.0, *p.height - v);
        Size s = child().sizeThatFits(q);
        // Negative insets let the content reach past the padded frame.
        return {std::max(0.0, s.width + h), std::max(0.0, s.height + v)};
    }
    void place(Rect f) override {
        frame = f;
        child().place(f.inset(e_));
    }

private:
    Insets e_;
};

class FrameNode final : public SingleChild {
public:
    FrameNode(std::shared_ptr<Node> c, std::optional<double> w, std::optional<double> h, Alignment a)
        : SingleChild(std::move(c)), w_(w), h_(h), a_(a) {}
    const char* kind() const override { return "Frame"; }
    Size sizeThatFits(ProposedSize p) override {
        if (w_ && h_) return {*w_, *h_};
        Size s = child().sizeThatFits({w_ ? w_ : p.width, h_ ? h_ : p.height});
        return {w_.value_or(s.width), h_.value_or(s.height)};
    }
    void place(Rect f) override {
        frame = f;
        child().place(aligned(child().sizeThatFits({f.width, f.height}), f, a_));
    }

private:
    std::optional<double> w_, h_;
    Alignment a_;
};

class FlexFrameNode final : public SingleChild {
public:
    FlexFrameNode(std::shared_ptr<Node> c, const View::Flex& f) : SingleChild(std::move(c)), f_(f) {}
    const char* kind() const override { return "FlexFrame"; }
    Size sizeThatFits(ProposedSize p) override {
        std::optional<double> pw = axisProposal(p.width, f_.minWidth, f_.idealWidth, f_.maxWidth);
        std::optional<double> ph = axisProposal(p.height, f_.minHeight, f_.idealHeight, f_.maxHeight);
        Size c = child().sizeThatFits({pw, ph});
        return {axisSize(c.width, pw, f_.minWidth, f_.maxWidth), axisSize(c.height, ph, f_.minHeight, f_.maxHeight)};
    }
    void place(Rect f) override {
        frame = f;
        child().place(aligned(child().sizeThatFits({f.width, f.height}), f, f_.alignment));
    }

private:
    static std::optional<double> axisProposal(std::optional<double> p, std::optional<double> mn,
                                              std::optional<double> ideal, std::optional<double> mx) {
        if (!mn && !ideal && !mx) return p;
        std::optional<double> q = p ? p : ideal;
        if (q && mn && *mn > *q) q = mn;
        if (q && mx && *mx < *q) q = mx;
        return q;
    }
    static double axisSize(double c, std::optional<double> p, std::optional<double> mn, std::optional<double> mx) {
        double pv = p.value_or(c);
        if (mn) c = std::max(*mn, std::min(c, pv));
        if (mx) c = std::min(*mx, std::max(c, pv));
        return c;
    }
    View::Flex f_;
};

class BackgroundNode final : public Node {
public:
    BackgroundNode(std::shared_ptr<Node> primary, std::shared_ptr<Node> secondary, bool overlay, Alignment a)
        : overlay_(overlay), a_(a) {
        children = {std::move(primary), std::move(secondary)};
    }
    const char* kind() const override { return overlay_ ? "Overlay" : "Background"; }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    void place(Rect f) override {
        frame = f;
        children[0]->place(f);
        children[1]->place(aligned(children[1]->sizeThatFits({f.width, f.height}), f, a_));
    }
    void draw(gfx::Canvas& c) override {
        if (overlay_) {
            children[0]->draw(c);
            children[1]->draw(c);
        } else {
            children[1]->draw(c);
            children[0]->draw(c);
        }
    }
    Node* hitTest(Point p) override {
        if (!hitTesting) return nullptr;
        Node* front = overlay_ ? children[1].get() : children[0].get();
        Node* back = overlay_ ? children[0].get() : children[1].get();
        if (Node* hit = front->hitTest(p)) return hit;
        return back->hitTest(p);
    }

private:
    bool overlay_;
    Alignment a_;
};

class FixedSizeNode final : public SingleChild {
public:
    FixedSizeNode(std::shared_ptr<Node> c, bool h, bool v) : SingleChild(std::move(c)), h_(h), v_(v) {}
    const char* kind() const override { return "FixedSize"; }
    Size sizeThatFits(ProposedSize p) override {
        return child().sizeThatFits({h_ ? std::nullopt : p.width, v_ ? std::nullopt : p.height});
    }
    void place(Rect f) override {
        frame = f;
        Size s = child().sizeThatFits(
            {h_ ? std::nullopt : std::optional(f.width), v_ ? std::nullopt : std::optional(f.height)});
        child().place(aligned(s, f, Alignment::center()));
    }

private:
    bool h_, v_;
};

class OpacityNode final : public SingleChild {
public:
    OpacityNode(std::shared_ptr<Node> c, double o) : SingleChild(std::move(c)), target_(o), o_(o) {}
    const char* kind() const override { return "Opacity"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (window) o_ = window->animator().present(identity + ".opacity", target_, env->get(transactionKey));
    }
    double ownOpacity() const override { return std::clamp(o_, 0.0, 1.0); }
    void draw(gfx::Canvas& c) override {
        // Transparent views keep their place but draw nothing.
        if (o_ <= 0) return;
        if (o_ >= 1) return child().draw(c);
        c.beginLayer(o_);
        child().draw(c);
        c.endLayer();
    }

private:
    double target_, o_;
};

class ShadowNode final : public SingleChild {
public:
    ShadowNode(std::shared_ptr<Node> c, Color color, Point offset, double radius)
        : SingleChild(std::move(c)), color_(color), offset_(offset), radius_(radius) {}
    const char* kind() const override { return "Shadow"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!window) return;
        // Colour, offset and blur move like any other animated value.
        auto transaction = env->get(transactionKey);
        color_ = window->animator().present(identity + ".shadowColor", color_, transaction);
        offset_ = window->animator().present(identity + ".shadowOffset", offset_, transaction);
        radius_ = window->animator().present(identity + ".shadowRadius", radius_, transaction);
    }
    void draw(gfx::Canvas& c) override {
        if (color_.alpha <= 0) return child().draw(c);
        c.beginShadowed();
        child().draw(c);
        c.endShadowed(color_, offset_, std::max(0.0, radius_));
    }

private:
    Color color_;
    Point offset_;
    double radius_;
};

class EnvironmentNode final : public SingleChild {
public:
    EnvironmentNode(std::shared_ptr<Node> c, std::function<void(Environment&)> w)
        : SingleChild(std::move(c)), writer_(std::move(w)) {}
    const char* kind() const override { return "Environment"; }
    void resolve(ResolveContext& ctx) override {
        auto changed = std::make_shared<Environment>(*ctx.env);
        writer_(*changed);
        ResolveContext sub{changed, ctx.path, ctx.window};
        Node::resolve(sub);
        env = ctx.env;
    }

private:
    std::function<void(Environment&)> writer_;
};

class ComponentNode final : public Node {
public:
    explicit ComponentNode(std::function<View(BuildContext&)> body) : body_(std::move(body)) {}
    const char* kind() const override { return "Component"; }
    void resolve(ResolveContext& ctx) override {
        BuildContext bc(*ctx.env, ctx.path, ctx.window);
        children = {body_(bc).shared()};
        Node::resolve(ctx);
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }

private:
    std::function<View(BuildContext&)> body_;
};

View wrap(std::shared_ptr<Node> n) { return View(std::move(n)); }

}  // namespace

View::View() : node_(std::make_shared<EmptyNode>()) {}

View View::padding(Insets e) const { return wrap(std::make_shared<PaddingNode>(node_, e)); }
View View::frame(std::optional<double> w, std::optional<double> h, Alignment a) const {
    return wrap(std::make_shared<FrameNode>(node_, w, h, a));
}
View View::frame(const Flex& f) const { return wrap(std::make_shared<FlexFrameNode>(node_, f)); }
View View::background(View back, Alignment a) const {
    return wrap(std::make_shared<BackgroundNode>(node_, back.node_, false, a));
}
View View::overlay(View front, Alignment a) const {
    return wrap(std::make_shared<BackgroundNode>(node_, front.node_, true, a));
}
View View::fixedSize(bool h, bool v) const { return wrap(std::make_shared<FixedSizeNode>(node_, h, v)); }
View View::opacity(double o) const { return wrap(std::make_shared<OpacityNode>(node_, o)); }
View View::shadow(Color color, Point offset) const { return shadow(color, offset, 0); }
View View::shadow(Color color, Point offset, double radius) const {
    return wrap(std::make_shared<ShadowNode>(node_, color, offset, radius));
}
View View::environment(std::function<void(Environment&)> w) const {
    return wrap(std::make_shared<EnvironmentNode>(node_, std::move(w)));
}
View View::font(double size, FontWeight weight, std::string family) const {
    return environment(fontKey, gfx::FontSpec{std::move(family), size, weight});
}
View View::foreground(Color c) const { return environment(foregroundKey, c); }
View View::disabled(bool d) const {
    if (!d) return *this;
    return environment(enabledKey, false);
}

View View::layoutPriority(double p) const {
    node_->layoutPriority = p;
    return *this;
}
View View::help(std::string t) const {
    node_->help = std::move(t);
    return *this;
}
View View::accessibilityLabel(std::string t) const {
    node_->accessibilityLabel = std::move(t);
    return *this;
}
View View::testId(std::string t) const {
    node_->testId = std::move(t);
    return *this;
}
View View::accessibilityValue(std::string t) const {
    node_->accessibilityValue = std::move(t);
    return *this;
}
View View::accessibilityHint(std::string t) const {
    node_->accessibilityHint = std::move(t);
    return *this;
}
View View::accessibilityElement() const {
    node_->accessibilityChildrenIgnored = true;
    return *this;
}
View View::contentShape(std::function<gfx::Path(Rect)> shape) const {
    node_->contentShape = std::move(shape);
    return *this;
}
View View::onHover(std::function<void(bool inside)> action) const {
    node_->hoverAction = std::move(action);
    return *this;
}

namespace {
// Takes the pointer wherever no view inside does, so the whole frame counts
// as under the pointer.
class HoverTrackNode final : public SingleChild {
public:
    using SingleChild::SingleChild;
    const char* kind() const override { return "HoverTrack"; }
    bool isInteractive() const override { return true; }
};
}  // namespace

View View::onContinuousHover(std::function<void(std::optional<Point> at)> action) const {
    auto n = std::make_shared<HoverTrackNode>(node_);
    n->hoverTrackAction = std::move(action);
    return wrap(n);
}
View View::allowsHitTesting(bool on) const {
    node_->hitTesting = on;
    return *this;
}

static std::vector<std::shared_ptr<Node>> nodes(std::vector<View>& views) {
    std::vector<std::shared_ptr<Node>> out;
    for (auto& v : views) out.push_back(v.shared());
    return out;
}

View HStack(std::vector<View> c, double spacing, VAlign a) {
    auto n = std::make_shared<StackNode>(Axis::horizontal, spacing,
                                         a == VAlign::top      ? -1
                                         : a == VAlign::bottom ? 1
                                                               : 0);
    n->children = nodes(c);
    return wrap(n);
}
View BaselineHStack(std::vector<View> c, double spacing) {
    auto n = std::make_shared<BaselineRowNode>(spacing);
    n->children = nodes(c);
    return wrap(n);
}
View VStack(std::vector<View> c, double spacing, HAlign a) {
    auto n = std::make_shared<StackNode>(Axis::vertical, spacing,
                                         a == HAlign::leading    ? -1
                                         : a == HAlign::trailing ? 1
                                                                 : 0);
    n->children = nodes(c);
    return wrap(n);
}
View ZStack(std::vector<View> c, Alignment a) {
    auto n = std::make_shared<ZStackNode>(a);
    n->children = nodes(c);
    return wrap(n);
}
View Spacer(double minLength) { return wrap(std::make_shared<SpacerNode>(minLength)); }
View EmptyView() { return View(); }
View Component(std::function<View(BuildContext&)> body) {
    return wrap(std::make_shared<ComponentNode>(std::move(body)));
}

}  // namespace morvo::ui
