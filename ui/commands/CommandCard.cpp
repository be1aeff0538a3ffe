#include "ui/commands/CommandCard.h"

#include <string_view>

#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Popover.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/GlassPanel.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;

void CommandCardHost::show(std::string id, std::function<View()> content, std::function<void()> dismiss) {
    if (card_ && card_->id != id && card_->dismiss) {
        auto replaced = card_->dismiss;
        replaced();
    }
    card_ = Card{std::move(id), std::move(content), std::move(dismiss)};
    changed_.notify();
}

void CommandCardHost::dismiss(const std::string& id) {
    if (!card_ || card_->id != id) return;
    card_.reset();
    changed_.notify();
}

void CommandCardHost::closeCurrent() {
    if (card_ && card_->dismiss) {
        auto dismiss = card_->dismiss;
        dismiss();
    }
    bool had = card_.has_value();
    card_.reset();
    if (had) changed_.notify();
}

std::string commandPanelId(std::string_view file, int line) {
    // This file's own path tells where the source tree starts, however the
    // compiler was handed the paths.
    static const std::string root = [] {
        std::string_view self = __FILE__;
        constexpr std::string_view tail = "ui/commands/CommandCard.cpp";
        return self.size() >= tail.size() && self.ends_with(tail)
                   ? std::string(self.substr(0, self.size() - tail.size()))
                   : std::string();
    }();
    if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
    return std::string(file) + ":" + std::to_string(line);
}

View commandPanel(View control, Binding<bool> isPresented, std::function<View()> panel, std::optional<std::string> id,
                  const char* file, int line) {
    std::string panelId = id ? *id : commandPanelId(file, line);
    return Component([control, isPresented, panel, panelId](BuildContext& bc) -> View {
        Appearance appearance = MorvoTheme::appearance(bc.env());
        std::shared_ptr<CommandCardHost> host = bc.env().get(CommandCardHostKey);
        if (appearance != Appearance::light || !host)
            return popover(control, isPresented, panel, {.arrowEdge = ArrowEdge::automatic});

        auto follow = [host, isPresented, panel, panelId](bool presented) {
            if (presented)
                host->show(panelId, panel, [isPresented] { isPresented.set(false); });
            else
                host->dismiss(panelId);
        };
        bool presented = isPresented.get();
        return control.onChange<bool>(presented, [follow](const bool&, const bool& now) { follow(now); })
            .onAppear([follow, isPresented] {
                if (isPresented.get()) follow(true);
            });
    });
}

namespace {

// Escape anywhere in the card closes it: the key reaches this node from the
// focused view inside it.
class CardKeys final : public SingleChildNode {
public:
    CardKeys(std::shared_ptr<Node> child, std::weak_ptr<CommandCardHost> host)
        : SingleChildNode(std::move(child)), host_(std::move(host)) {}
    const char* kind() const override { return "CommandCard"; }
    bool keyDown(const KeyEvent& e) override {
        if (e.key != Key::escape || e.modifiers.any()) return false;
        if (auto host = host_.lock()) host->closeCurrent();
        return true;
    }

private:
    std::weak_ptr<CommandCardHost> host_;
};

View closeButton(const std::shared_ptr<CommandCardHost>& host, const MorvoTheme::Palette& p) {
    View face = Symbol("xmark").font(10, FontWeight::semibold).foreground(p.fg3).frame(24, 24).contentShape([](Rect r) {
        return gfx::Path::rect(r);
    });
    std::weak_ptr<CommandCardHost> weak = host;
    return Button(
               [weak] {
                   if (auto h = weak.lock()) h->closeCurrent();
               },
               face)
        .help(kCardCloseLabel)
        .accessibilityLabel(kCardCloseLabel)
        .padding(8);
}

}  // namespace

View CommandCardSlot(std::shared_ptr<CommandCardHost> host) {
    return Component([host](BuildContext& bc) -> View {
        if (!host) return EmptyView();
        bc.observe(host->changed());
        const std::optional<CommandCardHost::Card>& card = host->card();
        std::string id = card ? card->id : std::string();
        std::vector<View> shown;
        if (card) {
            const MorvoTheme::Palette& p = MorvoTheme::palette(MorvoTheme::appearance(bc.env()));
            View content = card->content ? card->content() : EmptyView();
            // A press on the card's own surface gives it the keys, so Escape finds it.
            View focusable = EventCatcher([](const InputEvent&) { return false; });
            View framed = content.environment(buttonStyleKey, MorvoSecondaryButtonStyle())
                              .background(focusable)
                              .overlay(closeButton(host, p), Alignment{HAlign::trailing, VAlign::top});
            View surfaced = GlassPanel(framed, shapes::roundedRect(14), true);
            View keyed(std::make_shared<CardKeys>(surfaced.shared(), host));
            shown.push_back(keyed.testId("command card")
                                .id(card->id)
                                .transition(Transition::move(Edge::trailing).combined(Transition::opacity())));
        }
        return ZStack(std::move(shown), Alignment::trailing()).animation(Animation::standard(), id);
    });
}

}  // namespace morvo
