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
#include "platform/gfx/text/Fonts.h"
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

    std::vector<std::shared_ptr<Node>> children;
    std::shared_ptr<const Environment> env;
    std::string identity;
    Rect frame;

    double layoutPriority = 0;
    bool hitTesting = true;
    std::string help;                // tooltip text; the node itself draws none
    std::string accessibilityLabel;  // also what the test driver finds views by
    std::string testId;
    std::string explicitId;  // joins the structural identity
};

// The few toolkit-wide environment values.
inline const EnvironmentKey<gfx::FontSpec> fontKey{{"Inter", 13, FontWeight::regular}};
inline const EnvironmentKey<Color> foregroundKey{{0, 0, 0, 1}};
inline const EnvironmentKey<bool> enabledKey{true};
inline const EnvironmentKey<bool> showsCaretKey{true};  // off in still renders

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
    // drawn under it. Unblurred: the canvas has no blur.
    View shadow(Color color, Point offset) const;
    View font(double size, FontWeight weight = FontWeight::regular, std::string family = "Inter") const;
    View foreground(Color color) const;
    View disabled(bool isDisabled) const;
    View environment(std::function<void(Environment&)> writer) const;
    template <class T>
    View environment(const EnvironmentKey<T>& key, T value) const {
        return environment([&key, value](Environment& e) { e.set(key, value); });
    }

    // Properties of this view's own node.
    View layoutPriority(double p) const;
    View help(std::string text) const;
    View accessibilityLabel(std::string text) const;
    View testId(std::string id) const;
    View id(std::string id) const;
    View allowsHitTesting(bool on) const;

private:
    std::shared_ptr<Node> node_;
};

// Containers.
View HStack(std::vector<View> children, double spacing = 8, VAlign alignment = VAlign::center);
View VStack(std::vector<View> children, double spacing = 8, HAlign alignment = HAlign::center);
View ZStack(std::vector<View> children, Alignment alignment = Alignment::center());
View Spacer(double minLength = 8);
View EmptyView();

// A view with its own state, built by `body` on every update.
class BuildContext;
View Component(std::function<View(BuildContext&)> body);

}  // namespace morvo::ui
