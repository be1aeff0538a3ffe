#pragma once
// Each window's overlay host: layers above the content, built and drawn in
// the same pass and hit-tested before it, and a modal layer that dims and
// blocks what lies below (Escape closes the top modal panel). Menus, the
// in-window menu bar, sheets and alerts live here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::ui {

class Window;
struct MenuState;

class OverlayHost {
public:
    explicit OverlayHost(Window& window);
    ~OverlayHost();
    OverlayHost(const OverlayHost&) = delete;
    OverlayHost& operator=(const OverlayHost&) = delete;

    struct Layer {
        std::string id;
        // Built on every update, offered the whole window.
        std::function<View()> build;
        // Dims and blocks the layers and content below; Escape closes it.
        bool modal = false;
        // Keys reach the layers (top first) before the focused view; true
        // when the layer used the key.
        std::function<bool(const KeyEvent&)> keyDown = nullptr;
        // Whether typed text is the layer's now (an open menu's letters pick
        // rows) rather than the focused field's.
        std::function<bool()> takesTyping = nullptr;
        std::function<void()> onClose = nullptr;  // after it was removed
    };
    // Puts the layer on top (replacing one of the same id).
    void push(Layer layer);
    // False when no layer has that id.
    bool remove(const std::string& id);
    bool contains(const std::string& id) const;
    bool empty() const { return layers_.empty(); }
    std::vector<std::string> layerIds() const;

    // A panel on the modal layer, centred over a dimmed window.
    void presentModal(const std::string& id, std::function<View()> panel, std::function<void()> onClose = nullptr);
    bool closeTopModal();
    bool hasModal() const;

    // For the window: the content with the layers above it (the content keeps
    // its identity), and the keys the layers take first.
    View wrap(View content);
    bool keyDown(const KeyEvent& e);
    // Whether a layer takes the keyboard (typed text then reaches no view).
    bool takesKeys() const;

    Window& window() { return window_; }
    // The menus shown in this window (see Menu.h).
    MenuState& menus() { return *menus_; }

    // Help tags follow the pointer (see HelpTag.h).
    void pointerMoved(Point p);
    void pointerLeft();
    struct HelpTagState;
    HelpTagState& helpTag();

private:
    Window& window_;
    std::vector<Layer> layers_;
    std::unique_ptr<MenuState> menus_;
    std::shared_ptr<HelpTagState> helpTag_;
};

}  // namespace morvo::ui
