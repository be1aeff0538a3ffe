#include "platform/ui/controls/Stepper.h"

#include <algorithm>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::ui {

namespace {

gfx::Path arrowPath(Rect r, bool up) {
    double w = 5, h = 3;
    double cx = r.midX(), cy = r.midY();
    gfx::Path p;
    p.moveTo({cx - w / 2, up ? cy + h / 2 : cy - h / 2});
    p.lineTo({cx, up ? cy - h / 2 : cy + h / 2});
    p.lineTo({cx + w / 2, up ? cy + h / 2 : cy - h / 2});
    return p;
}

}  // namespace

View Stepper(Binding<std::int64_t> value, std::int64_t lower, std::int64_t upper, std::int64_t step) {
    return Component([=](BuildContext& bc) -> View {
        const SystemInks& inks = systemInks(bc.env().get(colorSchemeKey));
        std::int64_t v = value.get();
        auto half = [&](bool up) {
            bool enabled = up ? v < upper : v > lower;
            auto act = [=] {
                std::int64_t now = value.get();
                // Saturating, so a step near the ends of the range never overflows.
                std::int64_t next =
                    up ? (now > upper - step ? upper : now + step) : (now < lower + step ? lower : now - step);
                value.set(std::clamp(next, lower, upper));
            };
            gfx::StrokeStyle s;
            s.width = 1.2;
            s.cap = gfx::LineCap::round;
            s.join = gfx::LineJoin::round;
            View face = Stroke(customShape([up](Rect r) { return arrowPath(r, up); }),
                               enabled ? inks.secondary : inks.quaternary, s)
                            .frame(13, 11);
            return Button(act, face).disabled(!enabled).accessibilityLabel(up ? "Increment" : "Decrement");
        };
        return VStack({half(true), half(false)}, 0)
            .background(Fill(shapes::roundedRect(4), inks.controlFill))
            .overlay(StrokeBorder(shapes::roundedRect(4), inks.controlBorder, 1).allowsHitTesting(false));
    });
}

}  // namespace morvo::ui
