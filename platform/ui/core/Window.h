#pragma once
// One window's view tree: the root builder, its state, the update pass
// (build, resolve, layout), drawing and the routing of input. The SDL host,
// the offscreen renderer and the test driver all work through this.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/core/Animator.h"
#include "platform/ui/core/Clock.h"
#include "platform/ui/core/Shortcuts.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::gfx {
class Image;
}

namespace morvo::ui {

class OverlayHost;

inline const EnvironmentKey<std::shared_ptr<Clock>> clockKey{realClock()};

// What a view asks to hear of its own life: shown, gone, a watched value
// changed, and work that lives as long as it is shown.
struct LifecycleHooks {
    std::function<void()> onAppear, onDisappear;
    struct Change {
        std::shared_ptr<void> value;
        std::function<bool(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> equal;
        std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> fire;
    };
    std::optional<Change> change;
    std::optional<std::string> taskId;
    std::function<void(TaskContext&)> task;
};

class Window {
public:
    explicit Window(std::function<View()> root);
    ~Window();

    // The environment at the root; writers in the tree override it below them.
    Environment& environment() { return rootEnv_; }
    void setSize(Size points);
    Size size() const { return size_; }

    void setNeedsUpdate();
    // The same without telling onNeedsUpdate: a host drawing the frames of a
    // running animation paces them itself.
    void setNeedsFrame() { dirty_ = true; }
    bool needsUpdate() const { return dirty_; }
    // Called (once per change burst) when the window needs an update; the host
    // uses it to schedule a redraw.
    std::function<void()> onNeedsUpdate;
    // Builds and lays out the tree when something changed (settling for at
    // most three passes when building itself changes state).
    void update();
    // A layout pass writes no state. A decision it wants kept is queued here
    // under `key` (a later one of the same key replaces it) and written once
    // the pass is done: by update's settling, which then lays out again, or
    // on the next main-queue turn. Callers compare before they queue, so an
    // unchanged layout queues nothing.
    void publishAfterLayout(const std::string& key, std::function<void()> write);
    // How many publications the last layout pass queued.
    int publicationsLastPass() const { return publishedLastPass_; }
    // Draws the tree onto the image (at the image's scale); false when it
    // could not be drawn.
    bool render(gfx::Image& image);
    // Whether the tree changed since it was last drawn.
    bool needsDisplay() const { return dirty_ || needsDisplay_; }

    // Input, in window points. A press and release within 4 points on the
    // same view is a click; past 4 points the pressed view gets drags and
    // keeps the pointer until the release. A right press is a context request.
    void pointerDown(Point p, PointerButton button = PointerButton::left, int clicks = 1, Modifiers modifiers = {},
                     int buttonNumber = 0);
    void pointerUp(Point p, PointerButton button = PointerButton::left, Modifiers modifiers = {}, int buttonNumber = 0);
    void pointerMove(Point p, Modifiers modifiers = {});
    void pointerExit();
    // To the view under `p`.
    void scroll(Point p, Point delta, bool precise, Modifiers modifiers = {});
    void magnify(Point p, double magnification, Modifiers modifiers = {});
    // A key goes to the overlay layers (open menus, the menu bar, the top
    // modal panel), then to the focused view and its ancestors, then Tab
    // moves the focus, then the window's shortcuts and the application's
    // take it; false when nothing used it.
    bool keyDown(const KeyEvent& e);
    void keyUp(const KeyEvent& e);
    void textInput(const std::string& utf8);
    // The input method's text still being composed, for the focused view.
    void textEditing(const std::string& utf8, int cursor);
    // Whether the focused view takes typed text, and where its caret stands.
    bool wantsTextInput() const;
    std::optional<Rect> textInputRect() const;
    // The window became (or stopped being) the one that takes the keys.
    // Losing it lets go of hover and press and shows a hidden pointer.
    void setFocused(bool focused);
    bool isFocused() const { return focused_; }
    // Hands `e` straight to `node`, as though it had been routed there.
    bool deliver(Node* node, const InputEvent& e);
    // Taps see every press, key press and scroll before it is dispatched (a
    // help tag closes on any of them). The answer removes the tap.
    int addEventTap(std::function<void(const InputEvent&)> tap);
    void removeEventTap(int tap);

    // The shape the views under `p` ask for (the arrow when none does).
    PointerStyle pointerStyleAt(Point p) const;
    Point pointerLocation() const { return pointer_; }
    // Counted: each hide needs a show; a show with none pending does nothing.
    void hidePointer();
    void showPointer();
    bool pointerHidden() const { return pointerHides_ > 0; }

    // The deepest view whose frame holds `p`, front to back, skipping views
    // that take no pointer events; the root when nothing else does.
    Node* deepestAt(Point p) const;
    // The first view of this kind (Node::kind()) in drawing order.
    Node* findKind(const std::string& kind) const;

    Node* root() const { return root_.get(); }
    // Layers above the content: menus, the menu bar, sheets and alerts.
    OverlayHost& overlays();
    ShortcutTable& shortcuts() { return shortcuts_; }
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
    // The slot of `key` when it exists (kept for this pass), else none.
    std::shared_ptr<StateSlot> existingSlot(const std::string& key);

    // Time as the window's clock tells it; every animation reads it.
    double now() const;
    Animator& animator() { return animator_; }
    // Whether something is moving, so the host should draw another frame soon.
    bool isAnimating() const { return animator_.isAnimating(); }
    // The next update pass shows its changes under `animation`.
    void setPendingTransaction(std::optional<Animation> animation) { pendingTransaction_ = std::move(animation); }
    // Called by views while they resolve; compared after each pass.
    void registerHooks(const std::string& identity, LifecycleHooks hooks);

private:
    bool focusNext(bool backwards);
    void tap(const InputEvent& e);
    Node* hitAt(Point p);
    void setHovered(Node* hit, Point p, Modifiers modifiers);
    // Tells the views that watch hovering whether the pointer at `p` is now over them.
    void refreshHoverWatchers(Point p);
    void runHooks();
    void runPublications();
    // The gesture views over `p` that hold `hit` (outermost first), and
    // telling them of the pointer while their press lasts.
    std::vector<std::string> gesturesHolding(const Node* hit, Point p) const;
    void tellGestures(const InputEvent& e);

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
    PointerButton pressButton_ = PointerButton::none;
    bool dragging_ = false;
    std::vector<std::string> gestures_;  // the gesture views of the current press
    int lastClicks_ = 1;
    Point pointer_{-1, -1};
    bool focused_ = true;
    int pointerHides_ = 0;
    int nextTap_ = 0;
    std::map<int, std::function<void(const InputEvent&)>> taps_;
    std::string focusClaim_;
    std::shared_ptr<Window*> self_ = std::make_shared<Window*>(this);
    Animator animator_{[this] { return now(); }};
    std::optional<Animation> pendingTransaction_;
    std::map<std::string, LifecycleHooks> shownHooks_, passHooks_;
    std::map<std::string, std::shared_ptr<TaskContext>> tasks_;
    std::unique_ptr<OverlayHost> overlays_;
    std::vector<std::pair<std::string, std::function<void()>>> publications_;
    int publishedThisPass_ = 0, publishedLastPass_ = 0;
    ShortcutTable shortcuts_;

public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

}  // namespace morvo::ui
