#include "ui/tree/FeatureRow.h"

#include <any>

#include "model/document/Document.h"
#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/look/MorvoInk.h"
#include "ui/tree/BrowserText.h"
#include "ui/tree/FeatureMenu.h"
#include "ui/window/TimelineBar.h"

namespace morvo {

using namespace ui;

void BrowserState::cancelDwell() {
    if (cardDwell) cardDwell->cancel();
    cardDwell.reset();
}

void featureRowHover(Document& document, const std::shared_ptr<BrowserState>& state, const Feature& feature,
                     bool entered) {
    const int id = feature.id;
    if (isCamKind(feature.kind)) {
        if (entered)
            document.setHoveredOperation(id);
        else if (document.hoveredOperation() == id)
            document.setHoveredOperation(std::nullopt);
    }
    state->cancelDwell();
    if (entered) {
        std::weak_ptr<BrowserState> weak = state;
        state->cardDwell = runAfter(kCardDwell, [weak, id] {
            auto s = weak.lock();
            if (!s) return;
            s->cardDwell.reset();
            s->cardFeature = id;
            s->changed();
        });
    } else if (state->cardFeature == id) {
        state->cardFeature.reset();
        state->changed();
    }
}

namespace {
void closeCard(BrowserState& state) {
    state.cancelDwell();
    state.cardFeature.reset();
}
}  // namespace

void featureRowClick(Document& document, BrowserState& state, const Feature& feature) {
    using K = Feature::Kind;
    closeCard(state);
    const int id = feature.id;
    auto& selected = document.selection.selectedOperation;
    if (isCamKind(feature.kind)) {
        selected.set(selected.get() == id ? std::nullopt : std::optional<int>(id));
        return;
    }
    auto request = [&](ObservedProperty<std::optional<int>>& property) {
        selected.set(std::nullopt);
        property.set(id);
    };
    switch (feature.kind) {
    case K::sketch:
        if (auto sketch = document.sketchWithId(feature.sketchId)) {
            document.beginSketchEditing(sketch, false);
            return;
        }
        break;  // its sketch is gone: the feature's face, as for any other kind
    case K::shell:
        selected.set(std::nullopt);
        document.showShellParameters(id);
        return;
    case K::pattern:
        request(document.tools.patternToEdit);
        return;
    case K::lattice:
        request(document.tools.latticeToEdit);
        return;
    case K::mirrorBody:
        request(document.tools.mirrorBodyToEdit);
        return;
    case K::splitBody:
        request(document.tools.splitBodyToEdit);
        return;
    case K::gear:
        request(document.tools.gearToEdit);
        return;
    case K::moveBody:
        document.editMoveBody(id);
        return;
    default:
        break;
    }
    selected.set(std::nullopt);
    document.selectFaceNamed(id, false);
}

void featureRowDoubleClick(Document& document, BrowserState& state, const Feature& feature) {
    closeCard(state);
    if (isCamKind(feature.kind)) document.selection.selectedOperation.set(feature.id);
}

bool operationRowKey(Document& document, const KeyEvent& key) {
    const auto selected = document.selection.selectedOperation.get();
    switch (key.key) {
    case Key::up:
        return document.selectAdjacentOperation(-1);
    case Key::down:
        return document.selectAdjacentOperation(+1);
    case Key::returnKey:
    case Key::keypadEnter:
        if (!selected || !document.machining.toolpaths.get().contains(*selected)) return false;
        document.messages.noteMessage.set(simulateThrough(document, *selected));
        return true;
    // On Linux the key marked Delete may arrive as either.
    case Key::backspace:
    case Key::deleteForward:
        if (!selected) return false;
        document.deleteFeature(*selected);
        document.selection.selectedOperation.set(std::nullopt);
        return true;
    case Key::character:
        if (key.character != U' ' || key.modifiers.any() || !selected) return false;
        document.toggleSuppressed(*selected);
        return true;
    default:
        return false;
    }
}

ui::View featureRowContent(const std::shared_ptr<Document>& document, int depth, const Feature& feature, bool active,
                           bool expanded, const FeatureRowLook& look) {
    const MorvoTheme::Palette& palette =
        look.appearance == MorvoTheme::Appearance::dark ? MorvoTheme::Palette::dark() : MorvoTheme::Palette::light();
    const Color tertiary = MorvoInk{MorvoInk::Role::tertiary}.resolve(look.appearance);
    std::vector<View> parts;
    if (depth >= 1) parts.push_back(EmptyView().frame(depth * 12.0, 0));
    parts.push_back(Symbol(std::string(feature.symbolName()), active ? look.accent.base : palette.fg2)
                        .font(13)
                        .frame(16, std::nullopt));

    std::vector<View> lines;
    lines.push_back(Text(feature.displayName(document->sketchPlaneLabel(feature.sketchId)))
                        .font(12, active ? FontWeight::medium : FontWeight::regular)
                        .testId("row title"));
    if (expanded) {
        if (feature.kind == Feature::Kind::camSetup)
            if (auto stock = stockLine(*document))
                lines.push_back(Text(*stock, {.color = tertiary}).font(9).testId("stock line"));
        if (auto job = jobLine(*document, feature))
            lines.push_back(Text(*job, {.color = tertiary}).font(9).testId("job line"));
    }
    parts.push_back(VStack(std::move(lines), 1, HAlign::leading));

    if (auto warning = rowWarning(*document, feature.id)) {
        const Color ink =
            MorvoInk{warning->red ? MorvoInk::Role::danger : MorvoInk::Role::warning}.resolve(look.appearance);
        parts.push_back(Symbol("exclamationmark.triangle.fill", ink)
                            .font(9)
                            .help(warning->message)
                            .accessibilityLabel("Warning: " + warning->message));
    }
    parts.push_back(Spacer(0));

    const bool suppressed = feature.suppressed;
    std::weak_ptr<Document> weak = document;
    const int id = feature.id;
    parts.push_back(Button(
                        [weak, id] {
                            if (auto d = weak.lock()) d->toggleSuppressed(id);
                        },
                        Symbol(suppressed ? "eye.slash" : "eye", palette.fg4).font(11).opacity(suppressed ? 0.5 : 1))
                        .help(suppressed ? "Unsuppress" : "Suppress")
                        .accessibilityLabel(suppressed ? "Unsuppress" : "Suppress"));
    return HStack(std::move(parts), 8);
}

namespace {

// Presses that no control inside takes land here and go on to the tap
// gesture it wraps; the secondary press opens the menu; with a key handler
// the row holds the focus, drawn without a ring.
class InteractiveRowNode final : public Node {
public:
    InteractiveRowNode(std::shared_ptr<Node> clicks, std::function<Menu()> menu,
                       std::function<bool(const KeyEvent&)> onKey)
        : menu_(std::move(menu)), onKey_(std::move(onKey)) {
        children.push_back(std::move(clicks));
    }
    const char* kind() const override { return "FeatureRow"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (ctx.window) focus_ = ctx.window->stateSlot(identity + ".focus", [] { return std::any(false); });
    }
    Size sizeThatFits(ProposedSize p) override { return children[0]->sizeThatFits(p); }
    bool isInteractive() const override { return true; }
    Node* hitTest(Point p) override {
        if (!hitTesting || !acceptsPointer(*this, p)) return nullptr;
        Node* inner = children[0]->hitTest(p);
        return inner && inner != children[0].get() ? inner : this;
    }
    bool acceptsFocus() const override { return bool(onKey_); }
    bool isFocused() const override { return onKey_ && focus_ && std::any_cast<bool>(focus_->value); }
    void takeFocus() override { setFocus(true); }
    void resignFocus() override { setFocus(false); }
    bool keyDown(const KeyEvent& k) override { return onKey_ && onKey_(k); }
    bool handleEvent(const InputEvent& e) override {
        if (e.kind == InputEvent::Kind::contextRequest) {
            if (!menu_ || !window) return false;
            Menu items = menu_();
            if (items.empty()) return false;
            showContextMenu(*window, std::move(items), e.location);
            return true;
        }
        return children[0]->handleEvent(e);
    }

private:
    void setFocus(bool on) {
        if (!onKey_ || !focus_ || std::any_cast<bool>(focus_->value) == on) return;
        focus_->value = on;
        if (window) window->setNeedsUpdate();
    }
    std::function<Menu()> menu_;
    std::function<bool(const KeyEvent&)> onKey_;
    std::shared_ptr<StateSlot> focus_;
};

}  // namespace

ui::View interactiveRow(ui::View clicks, std::function<ui::Menu()> menu,
                        std::function<bool(const ui::KeyEvent&)> onKey) {
    return View(std::make_shared<InteractiveRowNode>(clicks.shared(), std::move(menu), std::move(onKey)));
}

}  // namespace morvo
