#include "platform/ui/layout/Geometry.h"

#include <utility>

#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

class Wrapper : public Node {
public:
    explicit Wrapper(std::shared_ptr<Node> child) { children.push_back(std::move(child)); }
    Node& child() const { return *children.front(); }
    Size sizeThatFits(ProposedSize p) override { return child().sizeThatFits(p); }
};

// The named spaces around the view being placed, innermost last.
std::vector<std::pair<std::string, Point>>& spaces() {
    static thread_local std::vector<std::pair<std::string, Point>> stack;
    return stack;
}

class GeometryReaderNode final : public Node {
public:
    explicit GeometryReaderNode(std::function<View(const GeometryProxy&)> content) : content_(std::move(content)) {}
    const char* kind() const override { return "GeometryReader"; }
    void resolve(ResolveContext& ctx) override {
        GeometryProxy proxy;
        if (ctx.window) {
            slot_ = ctx.window->stateSlot(ctx.path + ".geometry", [] { return std::any(GeometryProxy{}); });
            proxy = *std::any_cast<GeometryProxy>(&slot_->value);
        }
        children = {content_(proxy).shared()};
        Node::resolve(ctx);
    }
    Size sizeThatFits(ProposedSize p) override {
        children[0]->sizeThatFits(p);
        auto room = [](std::optional<double> v) { return v && std::isfinite(*v) ? std::max(0.0, *v) : 10.0; };
        return {room(p.width), room(p.height)};
    }
    void place(Rect f) override {
        frame = f;
        Node& c = *children[0];
        c.place(aligned(c.sizeThatFits({f.width, f.height}), f, {HAlign::leading, VAlign::top}));
        if (!window || !slot_) return;
        const auto& last = *std::any_cast<GeometryProxy>(&slot_->value);
        if (last.frame == f) return;
        window->publishAfterLayout(identity + ".geometry", [slot = slot_, f, w = window] {
            slot->value = GeometryProxy{f.size(), f};
            w->setNeedsUpdate();
        });
    }

private:
    std::function<View(const GeometryProxy&)> content_;
    std::shared_ptr<StateSlot> slot_;
};

class CoordinateSpaceNode final : public Wrapper {
public:
    CoordinateSpaceNode(std::shared_ptr<Node> c, std::string name) : Wrapper(std::move(c)), name_(std::move(name)) {}
    const char* kind() const override { return "CoordinateSpace"; }
    void place(Rect f) override {
        frame = f;
        spaces().emplace_back(name_, f.origin());
        child().place(f);
        spaces().pop_back();
    }

private:
    std::string name_;
};

class FrameReportNode final : public Wrapper {
public:
    FrameReportNode(std::shared_ptr<Node> c, std::string space, std::function<void(Rect)> report)
        : Wrapper(std::move(c)), space_(std::move(space)), report_(std::move(report)) {}
    const char* kind() const override { return "FrameReport"; }
    void place(Rect f) override {
        frame = f;
        child().place(f);
        Rect in = f;
        if (!space_.empty())
            for (auto it = spaces().rbegin(); it != spaces().rend(); ++it)
                if (it->first == space_) {
                    in = f.offset(-it->second.x, -it->second.y);
                    break;
                }
        if (!window) return;
        auto slot = window->stateSlot(identity + ".reportedFrame", [] { return std::any(std::optional<Rect>()); });
        auto& last = *std::any_cast<std::optional<Rect>>(&slot->value);
        if (last && *last == in) return;
        window->publishAfterLayout(identity + ".reportedFrame", [slot, in, report = report_] {
            *std::any_cast<std::optional<Rect>>(&slot->value) = in;
            if (report) report(in);
        });
    }

private:
    std::string space_;
    std::function<void(Rect)> report_;
};

class PreferenceSetterNode final : public Wrapper {
public:
    PreferenceSetterNode(std::shared_ptr<Node> c, const void* key, std::function<std::any(Rect)> make)
        : Wrapper(std::move(c)), key(key), make(std::move(make)) {}
    const char* kind() const override { return "Preference"; }
    const void* key;
    std::function<std::any(Rect)> make;
};

void collect(const Node& n, const void* key, std::vector<std::any>& out) {
    if (auto* s = dynamic_cast<const PreferenceSetterNode*>(&n); s && s->key == key) out.push_back(s->make(n.frame));
    for (const auto& c : n.children) collect(*c, key, out);
}

class PreferenceReaderNode final : public Wrapper {
public:
    PreferenceReaderNode(std::shared_ptr<Node> c, const void* key, detail::PreferenceStep step)
        : Wrapper(std::move(c)), key_(key), step_(std::move(step)) {}
    const char* kind() const override { return "PreferenceReader"; }
    void place(Rect f) override {
        frame = f;
        child().place(f);
        if (!window) return;
        std::vector<std::any> values;
        collect(child(), key_, values);
        auto slot = window->stateSlot(identity + ".preference", [] { return std::any(std::make_shared<std::any>()); });
        auto kept = *std::any_cast<std::shared_ptr<std::any>>(&slot->value);
        // The step compares against a copy: only the write keeps the new value.
        std::any next = *kept;
        if (auto write = step_(values, next))
            window->publishAfterLayout(identity + ".preference", [kept, next, write] {
                *kept = next;
                write();
            });
    }

private:
    const void* key_;
    detail::PreferenceStep step_;
};

}  // namespace

View GeometryReader(std::function<View(const GeometryProxy&)> content) {
    return View(std::make_shared<GeometryReaderNode>(std::move(content)));
}

View coordinateSpace(View content, std::string name) {
    return View(std::make_shared<CoordinateSpaceNode>(content.shared(), std::move(name)));
}

View onFrameChange(View content, std::string space, std::function<void(Rect)> report) {
    return View(std::make_shared<FrameReportNode>(content.shared(), std::move(space), std::move(report)));
}

namespace detail {
View preferenceSetter(View content, const void* key, std::function<std::any(Rect)> make) {
    return View(std::make_shared<PreferenceSetterNode>(content.shared(), key, std::move(make)));
}
View preferenceReader(View content, const void* key, PreferenceStep step) {
    return View(std::make_shared<PreferenceReaderNode>(content.shared(), key, std::move(step)));
}
}  // namespace detail

View anchorPreference(View content, const PreferenceKey<Anchors>& key, std::string name) {
    return detail::preferenceSetter(std::move(content), &key,
                                    [name](Rect frame) { return std::any(Anchors{{name, frame}}); });
}

Rect resolveAnchor(const Anchors& anchors, const std::string& name, Rect in) {
    auto it = anchors.find(name);
    if (it == anchors.end()) return {};
    return it->second.offset(-in.x, -in.y);
}

}  // namespace morvo::ui
