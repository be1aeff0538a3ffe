#include "ui/viewport/ModelHintLayer.h"

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "ui/window/GlassPanel.h"

namespace morvo {
namespace {

constexpr double kArtWidth = 340, kArtHeight = 190, kCardPadding = 14;

ui::View centredLines(const std::string& text, double size, gfx::FontWeight weight, gfx::Color colour, double width) {
    ui::WrapOptions options;
    options.font = MorvoTheme::font(size, weight);
    options.width = width;
    options.centred = true;
    options.color = colour;
    options.lineSpacing = 2;
    return ui::WrappedText(text, options);
}

// The dark bubble: the title over the body, white at 0.78 on black at 0.42,
// as wide as its longest line; only the body's own line breaks start lines.
ui::View hintBubble(const std::string& title, const std::string& body) {
    const gfx::Color ink{255, 255, 255, 0.78};
    std::vector<ui::View> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = body.find('\n', start);
        lines.push_back(
            ui::Text(body.substr(start, end - start), {.color = ink}).font(11, gfx::FontWeight::regular, "Inter"));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return ui::VStack({ui::Text(title, {.color = ink}).font(15, gfx::FontWeight::semibold, "Inter"),
                       ui::VStack(std::move(lines), 2, ui::HAlign::center)},
                      5, ui::HAlign::center)
        .padding(gfx::Insets{12, 18, 12, 18})
        .background(ui::Fill(ui::shapes::roundedRect(8, true), gfx::Color{0, 0, 0, 0.42}));
}

ui::View filling(ui::View content) {
    return content
        .frame(ui::View::Flex{std::nullopt, std::nullopt, gfx::infinity, std::nullopt, std::nullopt, gfx::infinity})
        .allowsHitTesting(false);
}

}  // namespace

HintArtMaker& hintArtMaker() {
    static HintArtMaker maker;
    return maker;
}

std::optional<ModelHintLayer::LightCard> ModelHintLayer::lightCard(const Document& document) {
    if (document.hasPlan() || document.hasBoard() || document.shape() || document.view.guide.get()) return std::nullopt;
    switch (document.mode()) {
    case Document::Mode::printing:
        return LightCard{"Nothing to print yet",
                         "Model a part first \u2014 sketch a closed shape and Extrude it.\n"
                         "It arrives here ready to stand on the bed.",
                         Art::printerLayers};
    case Document::Mode::manufacture:
        return LightCard{"Nothing to cut yet",
                         "Model a part first. Then set up the stock here and add the\n"
                         "operations that cut it.",
                         Art::milling};
    case Document::Mode::modeling:
        if (auto hint = document.emptyViewportHint()) return LightCard{hint->first, hint->second, Art::sketchSolve};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

ui::View LightEmptyCard::view() const {
    const MorvoTheme::Palette& inks = palette ? *palette : MorvoTheme::Palette::light();
    const ui::ShapeFn plate = ui::shapes::roundedRect(8, true);
    ui::View column = ui::VStack(
        {art.frame(kArtWidth, kArtHeight).background(ui::Fill(plate, inks.panelRaised)).clipShape(plate.path),
         ui::Text(title, {.color = inks.fg1})
             .font(15, gfx::FontWeight::semibold, "Inter")
             .padding(gfx::Insets{4, 0, 0, 0}),
         centredLines(detail, 12, gfx::FontWeight::regular, inks.fg3, kArtWidth).fixedSize(false, true)},
        10, ui::HAlign::center);
    return GlassPanel(column.frame(kArtWidth, std::nullopt)
                          .padding(gfx::Insets{kCardPadding, kCardPadding, kCardPadding + 6, kCardPadding}),
                      ui::shapes::roundedRect(14, true), true)
        .testId("hint-card");
}

ui::View ModelHintLayer::view() const {
    auto document = this->document;
    return ui::Component([document](ui::BuildContext& bc) -> ui::View {
        if (!document) return ui::EmptyView();
        bc.observeWith(&document->mode(),
                       [document](std::function<void()> tell) { return document->observeMode(std::move(tell)); });
        bc.observeWith(&document->shape(),
                       [document](std::function<void()> tell) { return document->observeShape(std::move(tell)); });
        bc.observeProperty(document->view.guide);
        bc.observeProperty(document->plan);
        bc.observeProperty(document->board);
        bc.observeProperty(document->part().features);

        if (MorvoTheme::appearance(bc.env()) == MorvoTheme::Appearance::light) {
            if (auto card = lightCard(*document)) {
                const MorvoTheme::Palette& light = MorvoTheme::Palette::light();
                const HintArtMaker& maker = hintArtMaker();
                ui::View art = maker ? maker(card->art, light) : ui::EmptyView();
                return filling(LightEmptyCard{card->title, card->detail, art, &light}.view());
            }
        }
        if (auto hint = document->emptyViewportHint()) return filling(hintBubble(hint->first, hint->second));
        return ui::EmptyView();
    });
}

}  // namespace morvo
