#include "start/cards/CardStyles.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/anim/Animation.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/ImageView.h"
#include "platform/ui/layout/CustomLayout.h"
#include "platform/ui/layout/Scroll.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

namespace {

using ui::View;

// One subview as wide as offered and as tall as that width over the ratio.
class AspectLayout final : public ui::CustomLayout<int> {
public:
    explicit AspectLayout(double ratio) : ratio_(ratio) {}
    int makeCache(const ui::LayoutSubviews&) override { return 0; }
    ui::Size sizeThatFits(ui::ProposedSize p, const ui::LayoutSubviews& subviews, int&) override {
        double w = p.width.value_or(subviews.empty() ? 0 : subviews[0].sizeThatFits({}).width);
        return {w, w / ratio_};
    }
    void placeSubviews(ui::Rect bounds, ui::ProposedSize, const ui::LayoutSubviews& subviews, int&) override {
        for (const auto& s : subviews) s.place(bounds.origin(), {bounds.width, bounds.height});
    }

private:
    double ratio_;
};

View picture(const std::shared_ptr<const gfx::Image>& image, View backdrop, ui::Color placeholder) {
    View face = image ? ui::Image(image, {.resizable = true, .mode = ui::ContentMode::fill, .decorative = true})
                      : ui::Symbol("cube", placeholder).font(26, gfx::FontWeight::light).testId("cube");
    return ui::ZStack({std::move(backdrop), face.frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity})});
}

gfx::Path roundedPath(ui::Rect r, double radius) { return gfx::Path::roundedRect(r, radius, true); }

// The dark card's face is all but transparent under its text, so its own
// silhouette would cast almost no shadow there: the card's rounded rectangle
// casts it instead, kept outside that rectangle. Colour, offset and
// blur animate like any shadow's.
class CardShadowNode final : public ui::Node {
public:
    CardShadowNode(double radius, ui::Color color, ui::Point offset, double blur)
        : radius_(radius), color_(color), offset_(offset), blur_(blur) {}
    const char* kind() const override { return "CardShadow"; }
    void resolve(ui::ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (!window) return;
        auto transaction = env->get(ui::transactionKey);
        color_ = window->animator().present(identity + ".shadowColor", color_, transaction);
        offset_ = window->animator().present(identity + ".shadowOffset", offset_, transaction);
        blur_ = window->animator().present(identity + ".shadowRadius", blur_, transaction);
    }
    ui::Size sizeThatFits(ui::ProposedSize p) override { return {p.width.value_or(0), p.height.value_or(0)}; }
    void draw(gfx::Canvas& c) override {
        if (color_.alpha <= 0 || frame.width <= 0 || frame.height <= 0) return;
        // In a layer of its own, so erasing the card's rectangle leaves what lies beneath.
        gfx::Path shape = roundedPath(frame, radius_);
        c.beginLayer(1);
        c.beginShadowed();
        c.fill(shape, ui::Color{0, 0, 0, 1});
        c.endShadowed(color_, offset_, std::max(0.0, blur_));
        c.erase(shape);
        c.endLayer();
    }

private:
    double radius_;
    ui::Color color_;
    ui::Point offset_;
    double blur_;
};

// The card's button: its label is clicked within the rounded rectangle, and
// the pointer over it sets `hovering` under the quick ease-out.
View cardButton(ui::BuildContext& bc, const std::function<void()>& action, View face, double radius,
                const std::string& title) {
    auto hovering = bc.state<bool>("hovering", false);
    ui::Window* window = bc.window();
    return ui::Button(action ? action : [] {},
                      face.contentShape([radius](ui::Rect r) { return roundedPath(r, radius); }))
        .onHover([hovering, window](bool inside) {
            if (hovering.get() == inside) return;
            ui::withAnimation(window, ui::Animation::easeOut(0.15), [&] { hovering.set(inside); });
        })
        .accessibilityLabel(title);
}

}  // namespace

View PartCard::view() const {
    auto card = *this;
    return ui::Component([card](ui::BuildContext& bc) {
        bool hovered = bc.state<bool>("hovering", false).get();
        auto& env = bc.env();
        View area = ui::LayoutContainer(std::make_shared<AspectLayout>(kPartCardAspect),
                                        {picture(card.image, ui::ColorFill(ui::Color{19, 20, 26, 1}),
                                                 MorvoInk{MorvoInk::Role::quaternary}.resolve(env))})
                        .clipped()
                        .testId("picture");
        View text = ui::VStack({ui::Text(card.title).font(12, gfx::FontWeight::semibold),
                                ui::Text(card.detail, {.color = MorvoInk{MorvoInk::Role::tertiary}.resolve(env)})
                                    .font(10)},
                               2, ui::HAlign::leading)
                        .padding({9, 12, 9, 12})
                        .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment::leading()})
                        .background(ui::ColorFill({255, 255, 255, 0.035}));
        View face = ui::VStack({area, text}, 0, ui::HAlign::leading)
                        .clipShape([](ui::Rect r) { return roundedPath(r, kPartCardRadius); })
                        .overlay(ui::StrokeBorder(ui::shapes::roundedRect(kPartCardRadius),
                                                  ui::Color{255, 255, 255, hovered ? 0.22 : 0.08}, 1))
                        .background(View(std::make_shared<CardShadowNode>(
                            kPartCardRadius, ui::Color{0, 0, 0, hovered ? 0.5 : 0.25}, ui::Point{0, 4},
                            hovered ? 14 : 6)))
                        .scaleEffect(hovered ? 1.02 : 1);
        return cardButton(bc, card.action, face, kPartCardRadius, card.title);
    });
}

View LightPartCard::view() const {
    auto card = *this;
    return ui::Component([card](ui::BuildContext& bc) {
        bool hovered = bc.state<bool>("hovering", false).get();
        const auto& p = MorvoTheme::Palette::light();
        auto backdrop = ui::GradientFill(gfx::Gradient::linear({{0, p.panel}, {1, p.panelRaised}}));
        View area = picture(card.image, backdrop, p.fg4)
                        .frame({.maxWidth = gfx::infinity})
                        .frame(std::nullopt, kLightPartCardPictureHeight)
                        .clipped()
                        .testId("picture")
                        .overlay(ui::ColorFill(p.line).frame(std::nullopt, 1), ui::Alignment::bottom());
        View text = ui::VStack({ui::Text(card.title, {.color = p.fg1}).font(13, gfx::FontWeight::medium),
                                ui::Text(card.detail, {.color = p.fg3}).font(11.5)},
                               3, ui::HAlign::leading)
                        .padding({10, 12, 12, 12})
                        .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment::leading()});
        ui::Color shadow = p.shadowFar.ink;
        shadow.alpha = hovered ? std::min(1.0, shadow.alpha * 1.6) : 0;
        View face = ui::VStack({area, text}, 0, ui::HAlign::leading)
                        .background(ui::ColorFill(p.panel))
                        .clipShape([](ui::Rect r) { return roundedPath(r, kLightPartCardRadius); })
                        .overlay(ui::StrokeBorder(ui::shapes::roundedRect(kLightPartCardRadius),
                                                  hovered ? p.lineStrong : p.glassBorder, 1))
                        .shadow(shadow, {0, 6}, 12);
        return cardButton(bc, card.action, face, kLightPartCardRadius, card.title);
    });
}

View HoverLift(View view) {
    return ui::Component([view](ui::BuildContext& bc) {
        auto up = bc.state<bool>("up", false);
        bool on = up.get();
        return view.offset(0, on ? -3 : 0)
            .shadow({0, 0, 0, on ? 0.1 : 0}, {0, on ? 8.0 : 0.0}, on ? 14 : 0)
            .animation(ui::Animation::standard(), on ? "up" : "down")
            // The whole frame counts, so the gaps between what it holds do too.
            .onContinuousHover([up](std::optional<ui::Point> at) {
                if (up.get() != at.has_value()) up.set(at.has_value());
            });
    });
}

View RailLabelStyle::body(View icon, View title) const {
    if (rail) return icon;
    return ui::HStack({std::move(icon), std::move(title)}, 6, ui::VAlign::center);
}

View ScrollViewIfLive(View content) {
    if (ui::RunFlags::current().uiProof)
        // Takes the room offered and hangs the content from its top edge.
        return content.fixedSize(false, true).frame({.maxWidth = gfx::infinity,
                                                     .minHeight = 0,
                                                     .maxHeight = gfx::infinity,
                                                     .alignment = ui::Alignment::top()});
    return ui::ScrollView(std::move(content), {.showsIndicators = true});
}

}  // namespace morvo
