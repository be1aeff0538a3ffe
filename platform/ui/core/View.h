#pragma once
// Views: a small declarative tree, rebuilt from the model whenever it
// changes, then sized by the proposal protocol, drawn and hit-tested.
// A View is a handle to one node; modifiers wrap it or set its properties.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/geom/Path.h"
#include "platform/gfx/text/Fonts.h"
#include "platform/ui/anim/Animation.h"
#include "platform/ui/core/Environment.h"
#include "platform/ui/core/Input.h"

namespace morvo::gfx {
class Canvas;
}

namespace morvo::ui {

using gfx::Color;
using gfx::FontWeight;
using gfx::infinity;
using gfx::Insets;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// A size offered to a child per axis; no value asks for its ideal size.
struct ProposedSize {
    std::optional<double> width, height;
};

enum class HAlign { leading, center, trailing };
enum class VAlign { top, center, bottom };
struct Alignment {
    HAlign h = HAlign::center;
    VAlign v = VAlign::center;
    static constexpr Alignment center() { return {}; }
    static constexpr Alignment leading() { return {HAlign::leading, VAlign::center}; }
    static constexpr Alignment trailing() { return {HAlign::trailing, VAlign::center}; }
    static constexpr Alignment top() { return {HAlign::center, VAlign::top}; }
    static constexpr Alignment bottom() { return {HAlign::center, VAlign::bottom}; }
};
// Where a child of `size` sits inside `bounds`.
Rect aligned(Size size, Rect bounds, Alignment a);

class Window;
class Node;
class View;

struct ResolveContext {
    std::shared_ptr<const Environment> env;
    std::string path;  // structural identity of the node being resolved
    Window* window = nullptr;
};

class Node {
public:
    virtual ~Node() = default;
    virtual const char* kind() const = 0;

    // Takes the environment, expands components and gives children identities.
    virtual void resolve(ResolveContext& ctx);
    virtual Size sizeThatFits(ProposedSize proposal) = 0;
    // Takes the frame (window coordinates, points) and places the children.
    virtual void place(Rect frame);
    virtual void draw(gfx::Canvas& canvas);
    // The frontmost node that takes a pointer event at `p`, if any.
    virtual Node* hitTest(Point p);
    virtual bool isInteractive() const { return false; }

    // Controls answer these; plain views keep the defaults.
    virtual bool isEnabled() const { return true; }
    virtual void click() {}  // a completed click on this node
    virtual bool isFocused() const { return false; }
    virtual void takeFocus() {}
    virtual void resignFocus() {}                        // ends editing; the binding keeps the last text
    virtual bool acceptsFocus() const { return false; }  // reached by Tab
    virtual bool keyDown(const KeyEvent&) { return false; }
    virtual void textInput(const std::string&) {}
    // Text editing: whether the view takes typed text while focused (the
    // host runs the input method only then), the input method's text still
    // being composed (`cursor` in characters; empty ends it), and where the
    // caret stands, for the input method's candidate window.
    virtual bool takesTextInput() const { return false; }
    virtual void textEditing(const std::string& /*utf8*/, int /*cursor*/) {}
    virtual std::optional<Rect> textInputRect() const { return std::nullopt; }
    // Every pointer, scroll and key event routed to this view, in window
    // points; true when the view used it.
    virtual bool handleEvent(const InputEvent&) { return false; }

    // Insertion and removal transitions (see View::transition): whether this
    // node, or the single child it wraps, carries one; and, for a node that
    // has just been removed, the start of its removal.
    virtual bool hasTransition() const { return children.size() == 1 && children[0]->hasTransition(); }
    virtual void beginRemoval(double now, const Animation& animation) {
        if (children.size() == 1) children[0]->beginRemoval(now, animation);
    }
    virtual bool removalFinished(double now) const {
        return children.size() != 1 || children[0]->removalFinished(now);
    }
    // Stacks keep drawing their removed children until their transitions end.
    virtual bool keepsRemovedChildren() const { return false; }
    // What this node itself does to the drawing of its subtree, as drawn now:
    // its opacity and its transform (about the frame), for layout reports.
    virtual double ownOpacity() const { return 1; }
    virtual gfx::Affine ownTransform() const { return {}; }

    std::vector<std::shared_ptr<Node>> children;
    std::shared_ptr<const Environment> env;
    std::string identity;
    Rect frame;

    double layoutPriority = 0;
    bool hitTesting = true;
    PointerStyle pointerStyle = PointerStyle::inherit;  // the shape under the pointer over this view
    std::string help;                // shown as a help tag when the pointer rests on the view
    std::string accessibilityLabel;  // also what the test driver finds views by
    std::string accessibilityValue;  // what the element holds, read after its label
    std::string accessibilityHint;   // what using the element does, read last
    bool accessibilityChildrenIgnored = false;  // one element: the labels below it are not read
    // The shape that takes the pointer within the frame (the whole frame when unset).
    std::function<gfx::Path(Rect)> contentShape;
    std::function<void(bool inside)> hoverAction;  // see View::onHover
    std::function<void(std::optional<Point> at)> hoverTrackAction;  // see View::onContinuousHover
    std::string testId;
    std::string explicitId;  // joins the structural identity
    Window* window = nullptr;
    // Children removed during an animation, drawn (not laid out or hit) at
    // their last frames until their removal transitions end.
    std::vector<std::shared_ptr<Node>> removed;
};

// A node that sizes itself as its one child does: the base of the modifiers.
class SingleChildNode : public Node {
public:
    explicit SingleChildNode(std::shared_ptr<Node> child) { children.push_back(std::move(child)); }
    Node& child() const { return *children.front(); }
    Size sizeThatFits(ProposedSize p) override { return child().sizeThatFits(p); }
};

// The few toolkit-wide environment values.
inline const EnvironmentKey<gfx::FontSpec> fontKey{{"Inter", 13, FontWeight::regular}};
inline const EnvironmentKey<Color> foregroundKey{{0, 0, 0, 1}};
inline const EnvironmentKey<bool> enabledKey{true};
inline const EnvironmentKey<bool> showsCaretKey{true};  // off in still renders
// Device pixels per point where the view is shown (2 without a window).
inline const EnvironmentKey<double> displayScaleKey{2};
// The animation of the change being shown: set for one update pass by
// withAnimation or by animation(_, value:) when its value changed.
inline const EnvironmentKey<std::optional<Animation>> transactionKey{std::nullopt};

enum class Edge { leading, trailing, top, bottom };
// How a view comes in and goes out: fading, scaling from a factor about its
// centre, moving from an edge, or any combination of these.
struct Transition {
    bool fades = false;
    std::optional<double> scale = std::nullopt;
    std::optional<Edge> edge = std::nullopt;
    static Transition opacity() { return {true, std::nullopt, std::nullopt}; }
    static Transition scaled(double from) { return {false, from, std::nullopt}; }
    static Transition move(Edge edge) { return {false, std::nullopt, edge}; }
    Transition combined(const Transition& o) const {
        return {fades || o.fades, scale ? scale : o.scale, edge ? edge : o.edge};
    }
};

class TaskContext;

class View {
public:
    View();  // an empty view of zero size
    explicit View(std::shared_ptr<Node> node) : node_(std::move(node)) {}
    Node* node() const { return node_.get(); }
    const std::shared_ptr<Node>& shared() const { return node_; }

    View padding(double all) const { return padding(Insets::all(all)); }
    View padding(Insets insets) const;
    View frame(std::optional<double> width, std::optional<double> height,
               Alignment alignment = Alignment::center()) const;
    struct Flex {
        std::optional<double> minWidth = std::nullopt, idealWidth = std::nullopt, maxWidth = std::nullopt;
        std::optional<double> minHeight = std::nullopt, idealHeight = std::nullopt, maxHeight = std::nullopt;
        Alignment alignment = Alignment::center();
    };
    View frame(const Flex& flex) const;
    View background(View back, Alignment alignment = Alignment::center()) const;
    View overlay(View front, Alignment alignment = Alignment::center()) const;
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    View opacity(double value) const;
    // A drop shadow: the view's silhouette in `color`, moved by `offset`,
    // drawn under it, sharp.
    View shadow(Color color, Point offset) const;
    // The same blurred by `radius` (a gaussian of sigma radius / 2); radius
    // 0 is the sharp silhouette. Colour, offset and radius animate.
    View shadow(Color color, Point offset, double radius) const;
    View font(double size, FontWeight weight = FontWeight::regular, std::string family = "Inter") const;
    View foreground(Color color) const;
    View disabled(bool isDisabled) const;
    View environment(std::function<void(Environment&)> writer) const;
    template <class T>
    View environment(const EnvironmentKey<T>& key, T value) const {
        return environment([&key, value](Environment& e) { e.set(key, value); });
    }
    // Below this view the key reads its default again, whatever was written above.
    template <class T>
    View environmentRemoved(const EnvironmentKey<T>& key) const {
        return environment([&key](Environment& e) { e.remove(key); });
    }

    // Properties of this view's own node.
    View layoutPriority(double p) const;
    View help(std::string text) const;
    View accessibilityLabel(std::string text) const;
    View testId(std::string id) const;
    View accessibilityValue(std::string text) const;
    View accessibilityHint(std::string text) const;
    // Makes this view one accessibility element whose children are not read.
    View accessibilityElement() const;
    // Only points inside `shape` (made for the view's frame) take clicks and
    // hovering, here and in a button whose label this view is.
    View contentShape(std::function<gfx::Path(Rect)> shape) const;
    // An explicit identity: state and animations follow it, a new one
    // replaces the view (with its transitions); under an animation the view's
    // frame moves from where it was.
    View id(std::string id) const;
    View allowsHitTesting(bool on) const;
    // The pointer's shape while it is over this view (and no view in front names one).
    View pointerStyle(PointerStyle style) const;

    // Moves drawing and hit testing, not layout.
    View offset(double dx, double dy) const;
    // Scales drawing and hit testing about `anchor` (unit coordinates of the frame).
    View scaleEffect(double scale, Point anchor = {0.5, 0.5}) const;
    View clipped() const;
    View clipShape(std::function<gfx::Path(Rect)> shape) const;

    // Animates what changes below when `value` differs from the last update's.
    View animation(const Animation& animation, std::string value) const;
    View transition(const Transition& transition) const;
    // One element per id within a namespace: when it is drawn somewhere else,
    // it slides from its old frame to its new one.
    View matchedGeometry(std::string id, std::string nameSpace) const;
    // A change of `key` under an animation fades the old content out and the
    // new one in.
    View crossFade(std::string key) const;
    // One scale pulse each time `trigger` changes; `speed` scales its tempo.
    View symbolBounce(std::string trigger, double speed = 1) const;

    // Told true when the pointer comes over this view (or over a control that
    // holds it, within its content shape) and false when it leaves.
    View onHover(std::function<void(bool inside)> action) const;
    // Told where the pointer is, in this view's own points (origin at its
    // top-leading corner), on every move while it is over the view as
    // onHover counts it, and none once it has left. The whole frame takes the
    // pointer, so the gaps between the controls inside count as over it (a
    // press there reaches nothing).
    View onContinuousHover(std::function<void(std::optional<Point> at)> action) const;
    View onAppear(std::function<void()> action) const;
    View onDisappear(std::function<void()> action) const;
    template <class T>
    View onChange(T value, std::function<void(const T& oldValue, const T& newValue)> action) const {
        auto stored = std::make_shared<T>(std::move(value));
        return onChangeErased(
            stored, [](const std::shared_ptr<void>& a, const std::shared_ptr<void>& b) {
                return *std::static_pointer_cast<T>(a) == *std::static_pointer_cast<T>(b);
            },
            [action](const std::shared_ptr<void>& a, const std::shared_ptr<void>& b) {
                action(*std::static_pointer_cast<T>(a), *std::static_pointer_cast<T>(b));
            });
    }
    // Work started when the view appears, cancelled when it disappears or
    // when `id` changes (and then started afresh).
    View task(std::string id, std::function<void(TaskContext&)> body) const;

private:
    View onChangeErased(std::shared_ptr<void> value,
                        std::function<bool(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> equal,
                        std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> fire) const;

public:

private:
    std::shared_ptr<Node> node_;
};

// Whether `p` lies in the node's frame and in the first content shape set on
// it or on the single-child chain below it.
bool acceptsPointer(const Node& node, Point p);

// Containers.
View HStack(std::vector<View> children, double spacing = 8, VAlign alignment = VAlign::center);
View VStack(std::vector<View> children, double spacing = 8, HAlign alignment = HAlign::center);
// Children at their ideal sizes, side by side, aligned on the first baseline
// of their texts (a child without text stands on that line).
View BaselineHStack(std::vector<View> children, double spacing = 8);
View ZStack(std::vector<View> children, Alignment alignment = Alignment::center());
View Spacer(double minLength = 8);
View EmptyView();
// Takes the room it is offered and receives every event routed to it:
// presses, drags, releases, clicks, context requests, moves, enter and exit,
// scrolls, magnification, keys and text. It takes the keyboard focus when
// pressed (or through Window::makeFocused).
View EventCatcher(std::function<bool(const InputEvent&)> handler);

// A view with its own state, built by `body` on every update.
class BuildContext;
View Component(std::function<View(BuildContext&)> body);

// Rows identified by `id`: per-row state and animations follow the id when
// rows before it come and go.
template <class Item, class IdFn, class RowFn>
std::vector<View> ForEach(const std::vector<Item>& items, IdFn id, RowFn row) {
    std::vector<View> out;
    for (const auto& item : items) out.push_back(View(row(item)).id(id(item)));
    return out;
}

// A view drawn from a keyframe track's value: the track runs from its start
// each time `trigger` changes, and shows its initial value otherwise.
View KeyframeAnimator(std::string trigger, KeyframeTrack track, std::function<View(double value)> content);

// The spinner of an operation without a known end: 16 points across at
// small size, 10 at mini, 32 at regular. A frozen clock draws one fixed frame.
enum class ControlSize { small, mini, regular };
View ProgressSpinner(ControlSize size = ControlSize::small);

// Runs `changes` so that what they change is shown under `animation`.
void withAnimation(Window* window, const Animation& animation, const std::function<void()>& changes);

}  // namespace morvo::ui
