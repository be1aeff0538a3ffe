#include "ui/commands/ChromeSurface.h"

#include "platform/ui/draw/Draw.h"

namespace morvo {

ui::View chromeSurface(ui::View view, MorvoTheme::Appearance appearance) {
    const MorvoTheme::Palette& p = MorvoTheme::palette(appearance);
    if (appearance == MorvoTheme::Appearance::light) return view.background(ui::ColorFill(p.panel));
    return view.background(ui::ZStack({ui::ColorFill(p.background), ui::ColorFill(p.glass)}));
}

}  // namespace morvo
