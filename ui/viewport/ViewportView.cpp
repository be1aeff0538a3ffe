#include "ui/viewport/ViewportView.h"

#include "model/document/DocumentServices.h"
#include "platform/gl/GLDevice.h"
#include "platform/ui/draw/ViewportHost.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/present/Menu.h"
#include "ui/fields/ViewportFocus.h"
#include "ui/viewport/DocumentRendererAdapter.h"

#include <algorithm>
#include <any>

namespace morvo {

namespace {

// The renderer's picture for the window: drawn on the window's device where
// the window composes there, else kept as the last picture for the window to
// draw itself. After each frame the view publishes its state.
class RendererContent final : public ui::ViewportContent {
public:
    explicit RendererContent(InteractiveViewport& view) : view_(view) {}

    bool drawOnDevice(const ui::ViewportArea& area, std::string* error) override {
        // The window's context is current now; the renderer may draw on a
        // context of its own, so the window's is taken first and made
        // current again for the copy.
        std::string why;
        auto window = GLDevice::adoptCurrent(nullptr, &why);
        if (!window) {
            if (error) *error = why;
            return false;
        }
        auto picture = render(area.width, area.height);
        if (!picture) {
            if (error) *error = kNoPicture;
            return false;
        }
        if (!window->makeCurrent()) {
            if (error) *error = kNoPicture;
            return false;
        }
        const int bottom = area.drawableHeight - area.y - area.height;
        return window->drawPixels(area.x, bottom, area.width, area.height, *picture);
    }

    std::shared_ptr<const gfx::Image> lastPicture() const override {
        const Float2 size = view_.drawableSize();
        auto bytes = const_cast<RendererContent*>(this)->render(static_cast<int>(size.x), static_cast<int>(size.y));
        if (!bytes) return nullptr;
        std::vector<std::uint8_t> bottomUp(bytes->size());
        const std::size_t row = static_cast<std::size_t>(size.x) * 4;
        const int height = static_cast<int>(size.y);
        for (int r = 0; r < height; ++r)
            std::copy_n(bytes->begin() + std::ptrdiff_t(r * row), row,
                        bottomUp.begin() + std::ptrdiff_t((height - 1 - r) * row));
        auto image = gfx::Image::fromReadback(bottomUp, static_cast<int>(size.x), height, view_.backingScale());
        return image ? std::make_shared<const gfx::Image>(std::move(*image)) : nullptr;
    }

private:
    static constexpr const char* kNoPicture = "The viewport's picture could not be drawn.";

    // One frame as RGBA bytes, top row first; then the view's state goes to
    // the document.
    std::optional<std::vector<std::uint8_t>> render(int width, int height) {
        const auto renderer = view_.renderer.lock();
        if (!renderer) return std::nullopt;
        if (view_.document)
            if (auto adapter = std::dynamic_pointer_cast<DocumentRendererAdapter>(view_.document->rendererPointer()))
                adapter->push();
        auto picture = renderer->renderImage(width, height);
        if (renderer->onFrame) renderer->onFrame();
        if (!picture) return std::nullopt;
        return rgbaPixels(*picture);
    }

    InteractiveViewport& view_;
};

// What lives as long as the hosted view is shown.
struct HostedViewport {
    InteractiveViewport view;
    std::shared_ptr<RendererContent> content = std::make_shared<RendererContent>(view);
    std::shared_ptr<Document> focusDocument;  // whose focus call this view filled
    Float2 lastPointer;                        // window points, for per-event drag deltas
    ui::Point origin;                          // the view's top left in window points
    NavigationModifiers modifiers;
    bool focused = false;
    bool wasFocused = false;  // at the last pass, so only a new focus is claimed

    bool dismantled = false;  // shown again later, it is made afresh

    void dismantle() {
        dismantled = true;
        view.showHiddenPointer();
        if (focusDocument) focusDocument->services().window.focusViewport = nullptr;
        focusDocument.reset();
        view.renderer.reset();
        view.document.reset();
    }
};

NavigationModifiers modifiersOf(const ui::Modifiers& m) { return {m.shift, m.alt, m.ctrl}; }

bool operator!=(const NavigationModifiers& a, const NavigationModifiers& b) {
    return a.shift != b.shift || a.option != b.option || a.command != b.command;
}

class ViewportViewNode final : public ui::Node {
public:
    ViewportViewNode(std::shared_ptr<ViewportRenderer> renderer, std::shared_ptr<Document> document)
        : renderer_(std::move(renderer)), document_(std::move(document)) {}

    // The drawing is the host's child, made for this pass's content.
    void resolveChild(ui::ResolveContext& ctx) {
        children = {ui::ViewportHost(hosted_->content).shared()};
        ui::ResolveContext sub{ctx.env, ctx.path + "/0", ctx.window};
        children[0]->resolve(sub);
    }

    const char* kind() const override { return kViewportViewKind; }

    void resolve(ui::ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!ctx.window) {
            hosted_ = std::make_shared<HostedViewport>();
            make(nullptr);
        } else {
            bool made = false;
            auto slot = ctx.window->stateSlot(identity + ".viewport", [&made] {
                made = true;
                return std::any(std::make_shared<HostedViewport>());
            });
            hosted_ = std::any_cast<std::shared_ptr<HostedViewport>>(slot->value);
            if (made || hosted_->dismantled) {
                hosted_->dismantled = false;
                make(ctx.window);
            }
            // Held strongly: the view's state may be dropped before the
            // window tells of the view's going.
            ui::LifecycleHooks hooks;
            hooks.onDisappear = [hosted = hosted_] { hosted->dismantle(); };
            ctx.window->registerHooks(identity, std::move(hooks));
            if (hosted_->focused && !hosted_->wasFocused) ctx.window->claimFocus(identity);
            hosted_->wasFocused = hosted_->focused;
        }
        update(ctx);
        resolveChild(ctx);
    }

    ui::Size sizeThatFits(ui::ProposedSize p) override { return {p.width.value_or(10), p.height.value_or(10)}; }
    void place(ui::Rect f) override {
        frame = f;
        hosted_->view.boundsSize = {f.width, f.height};
        hosted_->origin = {f.x, f.y};
        for (auto& child : children) child->place(f);
    }

    InteractiveViewport* interactive() const { return hosted_ ? &hosted_->view : nullptr; }

    bool isInteractive() const override { return true; }
    bool acceptsFocus() const override { return true; }
    bool isFocused() const override { return hosted_ && hosted_->focused; }
    void takeFocus() override { setFocused(true); }
    void resignFocus() override { setFocused(false); }

    // A key tells of a change of the modifiers held, then goes to the
    // viewport's keyboard commands; one they leave goes on up.
    bool keyDown(const ui::KeyEvent& e) override {
        noteModifiers(modifiersOf(e.modifiers));
        return hosted_->view.keyDown(e);
    }

    bool handleEvent(const ui::InputEvent& e) override {
        HostedViewport& h = *hosted_;
        InteractiveViewport& view = h.view;
        const NavigationModifiers modifiers = modifiersOf(e.modifiers);
        noteModifiers(modifiers);
        ViewportEvent event;
        event.location = {static_cast<float>(e.location.x - frame.x), static_cast<float>(e.location.y - frame.y)};
        event.modifiers = modifiers;
        event.precise = e.precise;
        event.magnification = e.magnification;
        const Float2 pointer{static_cast<float>(e.location.x), static_cast<float>(e.location.y)};
        // Only a press and a release can change what the window shows
        // around the viewport; the rest redraw the viewport alone, so they
        // ask for no update of the window's views.
        bool windowChanges = false;
        using Kind = ui::InputEvent::Kind;
        switch (e.kind) {
            case Kind::down:
                h.lastPointer = pointer;
                if (e.button == ui::PointerButton::left) view.mouseDown(event);
                if (e.button == ui::PointerButton::right) view.rightMouseDown(event);
                windowChanges = true;
                break;
            case Kind::drag:
                event.delta = {pointer.x - h.lastPointer.x, pointer.y - h.lastPointer.y};
                h.lastPointer = pointer;
                if (e.button == ui::PointerButton::left)
                    view.mouseDragged(event);
                else
                    view.otherMouseDragged(event);
                break;
            case Kind::up:
                if (e.button == ui::PointerButton::left) view.mouseUp(event);
                windowChanges = true;
                break;
            case Kind::move:
            case Kind::enter:
                view.mouseMoved(event);
                break;
            case Kind::exit:
                view.mouseExited(event, frame.contains(e.location));
                break;
            case Kind::scroll:
                event.delta = {static_cast<float>(e.delta.x), static_cast<float>(e.delta.y)};
                view.scrollWheel(event);
                break;
            case Kind::magnify:
                view.magnify(event);
                break;
            default:
                return false;
        }
        pointerStyle = view.pointerStyle();
        return windowChanges;
    }

private:
    void noteModifiers(NavigationModifiers modifiers) {
        if (!(modifiers != hosted_->modifiers)) return;
        hosted_->modifiers = modifiers;
        hosted_->view.flagsChanged(modifiers);
    }

    void setFocused(bool focused) {
        if (!hosted_ || hosted_->focused == focused) return;
        hosted_->focused = focused;
        if (window) window->setNeedsUpdate();
    }

    // The first showing: the renderer's callbacks point at this view and the
    // document can give the keyboard back to it.
    void make(ui::Window* window) {
        InteractiveViewport& view = hosted_->view;
        view.renderer = renderer_;
        view.document = document_;
        std::weak_ptr<HostedViewport> weak = hosted_;
        std::weak_ptr<ui::Window*> handle = window ? window->handle() : std::weak_ptr<ui::Window*>();
        const std::string id = identity;
        if (renderer_) {
            renderer_->onFrame = [weak] {
                if (auto h = weak.lock()) h->view.publishViewState();
            };
            renderer_->redraw = [weak] {
                if (auto h = weak.lock()) h->content->setNeedsRedraw();
            };
        }
        view.onRedraw = [weak] {
            if (auto h = weak.lock()) h->content->setNeedsRedraw();
        };
        view.onHidePointer = [handle] {
            if (auto w = handle.lock()) (*w)->hidePointer();
        };
        view.onShowPointer = [handle] {
            if (auto w = handle.lock()) (*w)->showPointer();
        };
        view.onTakeKeyboardFocus = [handle, id] {
            auto w = handle.lock();
            if (!w) return;
            ui::Window& window = **w;
            ui::Node* node = window.findByIdentity(id);
            if (!node || node->isFocused()) return;
            if (!window.makeFocused(node)) {
                window.clearFocus();
                window.makeFocused(node);
            }
        };
        view.onBeep = [] { ui::beep(); };
        view.onShowContextMenu = [handle, weak](ui::Menu menu, Float2 at) {
            auto w = handle.lock();
            auto h = weak.lock();
            if (!w || !h) return;
            ui::showContextMenu(**w, std::move(menu), {h->origin.x + at.x, h->origin.y + at.y});
        };
        if (document_ && window) {
            hosted_->focusDocument = document_;
            document_->services().window.focusViewport = [handle](Document&) { focusViewport(handle); };
        }
    }

    // Every pass: the current document, the window's scale, and a pointer
    // hidden for the sketch shown again once the sketch is left.
    void update(ui::ResolveContext& ctx) {
        InteractiveViewport& view = hosted_->view;
        view.document = document_;
        view.windowScale = ctx.window ? std::optional<double>(env->get(ui::displayScaleKey)) : std::nullopt;
        if (view.pointerHidden && (!document_ || document_->mode() != Document::Mode::sketching))
            view.showHiddenPointer();
        pointerStyle = view.pointerStyle();
        hosted_->content->setNeedsRedraw();
    }

    std::shared_ptr<ViewportRenderer> renderer_;
    std::shared_ptr<Document> document_;
    std::shared_ptr<HostedViewport> hosted_;
};

}  // namespace

ui::View ViewportView(std::shared_ptr<ViewportRenderer> renderer, std::shared_ptr<Document> document) {
    return ui::View(std::make_shared<ViewportViewNode>(std::move(renderer), std::move(document)));
}

InteractiveViewport* interactiveViewportOf(ui::Node* node) {
    auto* hosted = dynamic_cast<ViewportViewNode*>(node);
    return hosted ? hosted->interactive() : nullptr;
}

}  // namespace morvo
