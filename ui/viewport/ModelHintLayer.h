#pragma once
// The empty viewport's hint: how to start a part, or why the printing and
// manufacturing workspaces are still empty. In the light appearance a card
// with an illustration, in the dark one a translucent bubble; nothing once
// the document has a solid, a floor plan or a running guide. It takes no
// pointer events, so the viewport under it stays usable.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

class Document;

struct ModelHintLayer {
    // The illustration a light card shows.
    enum class Art { sketchSolve, printerLayers, milling };
    struct LightCard {
        std::string title;
        std::string detail;
        Art art = Art::sketchSolve;
        friend bool operator==(const LightCard&, const LightCard&) = default;
    };

    std::shared_ptr<Document> document;

    // The appearance comes from the environment.
    ui::View view() const;

    // The card for an empty printing, manufacturing or modelling workspace;
    // none once there is a plan, a board, a solid or a guide.
    static std::optional<LightCard> lightCard(const Document& document);
};

// Makes the illustration views; the guides subsystem sets it. While it is
// empty the card keeps the illustration's place, drawn empty at its size.
using HintArtMaker = std::function<ui::View(ModelHintLayer::Art, const MorvoTheme::Palette&)>;
HintArtMaker& hintArtMaker();

// The light card: the illustration on a raised 340 × 190 plate, the title
// and the detail centred under it, on the glass panel, 368 points wide.
struct LightEmptyCard {
    std::string title;
    std::string detail;
    ui::View art;
    const MorvoTheme::Palette* palette = &MorvoTheme::Palette::light();

    ui::View view() const;
};

}  // namespace morvo
