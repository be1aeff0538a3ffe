#pragma once
// One window's view tree: the root builder, its state, the update pass
// (build, resolve, layout), drawing and the routing of input. The SDL host,
// the offscreen renderer and the test driver all work through this.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/core/Clock.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::gfx {
class Image;
}

namespace morvo::ui {

inline const EnvironmentKey<std::shared_ptr<Clock>> clockKey{realClock()};

class Window {
public:
    explicit Window(std::function<View()> root);
    ~Window();

    // The environment at the root; writers in the tree override it below them.
    Environment& environment() { return rootEnv_; }
    void setSize(Size points);
    Size size() const { return size_; }

    void setNeedsUpdate();
    bool needsUpdate() const { return dirty_; }
    // Called (once per change burst) when the window needs an update; the host
    // uses it to schedule a redraw.
    std::function<void()> onNeedsUpdate;
    // Builds and lays out the tree when something changed (settling for at
    // most three passes when building itself changes state).
    void update();
    // Draws the tree onto the image (at the image's scale); false when it
    // could not be drawn.
    bool render(gfx::Image& image);
    // Whether the tree changed since it was last drawn.
    bool needsDisplay() const { return dirty_ || needsDisplay_; }

    // Input, in window points.
    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerMove(Point p);
    void pointerExit();
    bool keyDown(const KeyEvent& e);
    void textInput(const std::string& utf8);

    Node* root() const { return root_.get(); }
    Node* find(const std::function<bool(const Node&)>& match) const;
    Node* findByIdentity(const std::string& identity) const;
    Node* focusedNode() const;
    // Ends editing everywhere: no view keeps the keyboard focus.
    void clearFocus();
    // Gives the keyboard focus to `node` alone; false when it cannot take it.
    bool makeFocused(Node* node);
    // Called by a view that has just gained the focus: once the update pass
    // is done, every other focused view lets go, so the newest focus wins.
    void claimFocus(const std::string& identity) { focusClaim_ = identity; }
    // Whether the pointer went down on the view of `identity` and is still over it.
    bool isPressed(const std::string& identity) const {
        return !pressed_.empty() && pressed_ == identity && pressInside_;
    }
    // Tells work that runs later (on the main queue) whether this window still exists.
    std::weak_ptr<Window*> handle() const { return self_; }
    const std::string& hoveredIdentity() const { return hovered_; }

    // The store of view state (used by BuildContext).
    std::shared_ptr<StateSlot> stateSlot(const std::string& key, const std::function<std::any()>& make);

private:
    bool focusNext(bool backwards);

    std::function<View()> builder_;
    Environment rootEnv_;
    Size size_{800, 600};
    bool dirty_ = true;
    bool notified_ = false;
    bool needsDisplay_ = true;
    std::shared_ptr<Node> root_;
    std::unordered_map<std::string, std::shared_ptr<StateSlot>> states_;
    unsigned generation_ = 0;
    std::string pressed_, hovered_;
    Point pressPoint_;
    bool pressInside_ = false;
    std::string focusClaim_;
    std::shared_ptr<Window*> self_ = std::make_shared<Window*>(this);

public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

}  // namespace morvo::ui
