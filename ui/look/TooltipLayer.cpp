#include "ui/look/TooltipLayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Geometry.h"
#include "ui/look/ToolIllustration.h"
#include "ui/ribbon/RibbonHelp.h"

namespace morvo {

using ui::View;

namespace {

constexpr double kIllustrationHeight = 84;
constexpr double kCardPadding = 12;
constexpr double kCardRadius = 10;
constexpr double kKeyCapRadius = 4;
constexpr ui::Alignment kTopLeading{ui::HAlign::leading, ui::VAlign::top};

View inFont(View view, const gfx::FontSpec& f) { return view.font(f.size, f.weight, f.family); }

std::string upperCased(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

gfx::FontSpec keyCapFont() { return MorvoTheme::font(10.5, gfx::FontWeight::medium, MorvoTheme::Design::monospaced); }

// The key cap's width as laid out, so the header can push it to the card's
// trailing edge while the row still aligns the two on their baselines.
double keyCapWidth(const std::string& key) {
    return gfx::TextLayout(key, gfx::TextStyle{keyCapFont()}).size().width + 12;
}

// "Needs need" / "Then step": the label in semibold, the rest in regular.
View flowLine(const char* label, const std::string& text, const MorvoTheme::Palette& palette) {
    gfx::AttributedText line;
    line.runs.push_back({std::string(label) + " ", MorvoTheme::font(11.5, gfx::FontWeight::semibold), palette.fg1});
    line.runs.push_back({ui::platformKeyText(text), MorvoTheme::font(11.5), palette.fg3});
    return ui::RichText(std::move(line)).accessibilityLabel(std::string(label) + " " + ui::platformKeyText(text));
}

std::string tipKey(const std::optional<TooltipHost::Tip>& tip) {
    if (!tip) return "none";
    char rect[96];
    std::snprintf(rect, sizeof rect, "%.2f %.2f %.2f %.2f", tip->anchor.x, tip->anchor.y, tip->anchor.width,
                  tip->anchor.height);
    return tip->title + "@" + rect;
}

}  // namespace

gfx::Point TooltipLayer::cardOrigin(gfx::Rect anchor, gfx::Rect layer) {
    double x = std::max(anchor.minX() - layer.minX(), kEdgeMargin);
    // Applied last, so a layer too narrow for the card keeps its right margin.
    x = std::min(x, layer.width - kCardWidth - kEdgeMargin);
    return {x, anchor.maxY() - layer.minY() + kGap};
}

View TooltipLayer::view() const {
    std::shared_ptr<TooltipHost> host = this->host;
    View layer = ui::GeometryReader([host](const ui::GeometryProxy& geometry) {
        return ui::Component([host, geometry](ui::BuildContext& bc) {
            std::optional<TooltipHost::Tip> tip;
            if (host) {
                bc.observeProperty(host->tip);
                tip = host->tip.get();
            }
            std::vector<View> cards;
            if (tip) {
                gfx::Point at = cardOrigin(tip->anchor, geometry.frame);
                // Identified by title: another control's tip replaces the card
                // rather than morphing it.
                cards.push_back(TooltipCard{tip->title, MorvoTheme::Palette::light()}
                                    .view()
                                    .frame(kCardWidth, std::nullopt)
                                    .fixedSize(false, true)
                                    .offset(at.x, at.y)
                                    .transition(ui::Transition::opacity())
                                    .id("tip " + tip->title));
            }
            return ui::ZStack(std::move(cards), kTopLeading)
                .frame({.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = kTopLeading})
                .animation(ui::Animation::standardQuick(), tipKey(tip));
        });
    });
    return layer.allowsHitTesting(false);
}

std::optional<std::string> TooltipCard::keyOf(const std::string& title) {
    const auto& glossary = RibbonHelp::glossary();
    auto it = glossary.find(title);
    if (it == glossary.end() || !it->second.extra) return std::nullopt;
    // The extra of a few entries names what the tool acts on; only a key gets a cap.
    const std::string& extra = *it->second.extra;
    if (extra.empty() || extra.find(' ') != std::string::npos) return std::nullopt;
    return ui::platformKeyText(extra);
}

std::string TooltipCard::capitalisedFirst(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

View TooltipCard::view() const {
    const MorvoTheme::Palette& p = palette;
    std::vector<View> column;

    View titleText = inFont(ui::Text(title, {.color = p.fg1}), MorvoTheme::font(13, gfx::FontWeight::semibold));
    std::optional<std::string> key = keyOf(title);
    if (key) {
        double room = TooltipLayer::kCardWidth - 2 * kCardPadding - 8 - keyCapWidth(*key);
        column.push_back(ui::BaselineHStack({titleText.frame({.minWidth = room, .alignment = ui::Alignment::leading()}),
                                             KeyCap{*key, MorvoTheme::Palette::light()}.view()},
                                            8));
    } else {
        column.push_back(titleText);
    }

    const auto& glossary = RibbonHelp::glossary();
    if (auto it = glossary.find(title); it != glossary.end()) {
        std::string text = capitalisedFirst(ui::platformKeyText(it->second.does));
        gfx::AttributedText does;
        does.runs.push_back({text, MorvoTheme::font(12), p.fg2});
        column.push_back(ui::RichText(std::move(does)).accessibilityLabel(text));
    }
    const auto& details = RibbonHelp::details();
    if (auto it = details.find(title); it != details.end()) {
        if (it->second.needs) column.push_back(flowLine("Needs", *it->second.needs, p));
        if (it->second.then) column.push_back(flowLine("Then", *it->second.then, p));
    }

    std::vector<View> rows;
    if (std::optional<View> picture = toolIllustration(upperCased(title)))
        rows.push_back(picture->frame({.maxWidth = ui::infinity})
                           .frame(std::nullopt, kIllustrationHeight)
                           .background(ui::ColorFill(p.panelRaised))
                           .testId("Tooltip illustration"));
    rows.push_back(ui::VStack(std::move(column), 6, ui::HAlign::leading)
                       .padding(kCardPadding)
                       .frame({.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));

    ui::ShapeFn shape = ui::shapes::roundedRect(kCardRadius, true);
    return ui::VStack(std::move(rows), 0, ui::HAlign::leading)
        .background(ui::ColorFill(p.panel))
        .clipShape(shape.path)
        .overlay(ui::StrokeBorder(shape, p.glassBorder, 1))
        .shadow(MorvoTheme::Ink{0, 0, 0, 0.06}, {0, 1}, 1)
        .shadow(MorvoTheme::Ink{0, 0, 0, 0.1}, {0, 6}, 12)
        .testId("Tooltip card");
}

View KeyCap::view() const {
    const MorvoTheme::Palette& p = palette;
    ui::ShapeFn shape = ui::shapes::roundedRect(kKeyCapRadius, true);
    // The bar along the bottom edge makes it read as a key, not a badge.
    View face = ui::ZStack({ui::Fill(shape, p.panel), ui::StrokeBorder(shape, p.lineStrong, 1),
                            ui::ColorFill(p.lineStrong).frame(std::nullopt, 1).padding(gfx::Insets::horizontal(3))},
                           ui::Alignment::bottom());
    return inFont(ui::Text(key, {.color = p.fg2}), keyCapFont())
        .padding(gfx::Insets::horizontal(6))
        .padding(gfx::Insets::vertical(1))
        .background(face)
        .accessibilityElement()
        .accessibilityLabel("Key " + key);
}

View withTooltips(View content) {
    return ui::Component([content](ui::BuildContext& bc) {
        // Made once per window, kept in a holder so making it asks for no second pass.
        auto slot = bc.state("tooltipHost", std::make_shared<std::shared_ptr<TooltipHost>>());
        std::shared_ptr<TooltipHost>& host = *slot.get();
        if (!host) host = TooltipHost::make(bc.window());
        return content.environment(TooltipHostKey, host).overlay(TooltipLayer{host}.view(), kTopLeading);
    });
}

}  // namespace morvo
