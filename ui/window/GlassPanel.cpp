#include "ui/window/GlassPanel.h"

#include "platform/ui/core/State.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;

namespace {

View outline(const ShapeFn& shape, Color ink) {
    gfx::StrokeStyle hairline;
    hairline.width = 1;
    return Stroke(shape, ink, hairline).allowsHitTesting(false);
}

}  // namespace

View GlassPanel(View content, ShapeFn shape, bool isDefaultCard) {
    return Component([content, shape, isDefaultCard](BuildContext& bc) -> View {
        Appearance appearance = MorvoTheme::appearance(bc.env());
        const MorvoTheme::Palette& p = MorvoTheme::palette(appearance);
        if (appearance == Appearance::dark)
            return content.background(ZStack({Fill(shape, p.glass), Fill(shape, p.background)}))
                .overlay(outline(shape, p.glassBorder));
        ShapeFn card = isDefaultCard ? shapes::roundedRect(10) : shape;
        View raised = content.background(Fill(card, p.glassRaised)).overlay(outline(card, p.glassBorder));
        return MorvoTheme::shaded(MorvoTheme::shaded(raised, p.shadowNear), p.shadowFar);
    });
}

}  // namespace morvo
