#pragma once
// The light appearance's own tooltips for the ribbon's tools: a layer laid
// over the whole window content that draws the host's tip as a card below
// its control, the card (picture, title with its key cap, what the tool does,
// what it needs and what comes next) and the key cap.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/look/TooltipHost.h"

namespace morvo {

struct TooltipLayer {
    static constexpr double kCardWidth = 280;
    static constexpr double kEdgeMargin = 8;
    static constexpr double kGap = 6;

    std::shared_ptr<TooltipHost> host;

    // Where the card of a control at `anchor` goes, from the top-left corner
    // of a layer whose frame is `layer` (both in window points): below the
    // control, kept 8 points inside the layer's sides (the right one wins
    // when the layer is too narrow), never flipped above it.
    static gfx::Point cardOrigin(gfx::Rect anchor, gfx::Rect layer);
    // Takes no pointer events.
    ui::View view() const;
};

struct TooltipCard {
    std::string title;
    MorvoTheme::Palette palette;

    // The glossary's extra of `title` when it is a key ("E"), shown through
    // the platform's key names; none when the title has no key.
    static std::optional<std::string> keyOf(const std::string& title);
    // `text` with its first character in upper case, the rest unchanged.
    static std::string capitalisedFirst(std::string text);
    ui::View view() const;
};

struct KeyCap {
    std::string key;
    MorvoTheme::Palette palette;
    ui::View view() const;
};

// `content` with a tooltip host of its own in the environment and the
// tooltip layer over it: the window content makes one per window.
ui::View withTooltips(ui::View content);

}  // namespace morvo
