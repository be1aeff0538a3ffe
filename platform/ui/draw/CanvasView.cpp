#include "platform/ui/draw/CanvasView.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/ui/core/Window.h"

namespace morvo::ui {

void CanvasContext::save() {
    c_.save();
    open_.push_back(false);
}

// Each close must match the innermost open save or layer; any other is
// ignored, so the canvas's own state is never undone from inside.
void CanvasContext::restore() {
    if (open_.empty() || open_.back()) return;
    c_.restore();
    open_.pop_back();
}

void CanvasContext::beginLayer(double opacity) {
    c_.beginLayer(opacity);
    open_.push_back(true);
}

void CanvasContext::endLayer() {
    if (open_.empty() || !open_.back()) return;
    c_.endLayer();
    open_.pop_back();
}

void CanvasContext::drawText(const gfx::TextLayout& layout, Point at, UnitPoint anchor, Color color) {
    Size s = layout.size();
    c_.drawText(layout, {at.x - anchor.x * s.width, at.y - anchor.y * s.height}, color);
}

void CanvasContext::unwind(bool keep) {
    for (; !open_.empty(); open_.pop_back()) {
        if (!open_.back())
            c_.restore();
        else if (keep)
            c_.endLayer();
        else
            c_.discardLayer();
    }
}

namespace {

class CanvasNode final : public Node {
public:
    explicit CanvasNode(CanvasDraw draw) : draw_(std::move(draw)) {}
    const char* kind() const override { return "Canvas"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (ctx.window) reported_ = ctx.window->stateSlot(identity + ".reported", [] { return std::any(false); });
    }
    Size sizeThatFits(ProposedSize p) override {
        auto room = [](std::optional<double> v) { return v && std::isfinite(*v) ? std::max(0.0, *v) : 0.0; };
        return {room(p.width), room(p.height)};
    }
    void draw(gfx::Canvas& c) override {
        if (!draw_ || frame.isEmpty()) return;
        c.save();
        c.clip(gfx::Path::rect(frame));
        c.translate(frame.x, frame.y);
        // Drawn into a layer of its own, so a function that fails halfway
        // leaves nothing behind.
        c.beginLayer(1);
        CanvasContext context(c, frame.size());
        bool drawn = true;
        std::string why;
        try {
            draw_(context, frame.size());
        } catch (const std::exception& e) {
            drawn = false;
            why = e.what();
        } catch (...) {
            drawn = false;
            why = "an unknown error";
        }
        context.unwind(drawn);
        if (drawn)
            c.endLayer();
        else
            c.discardLayer();
        c.restore();
        if (!drawn) report(why);
    }

private:
    void report(const std::string& why) {
        bool* told = reported_ ? std::any_cast<bool>(&reported_->value) : &toldHere_;
        if (*told) return;
        *told = true;
        std::printf("A canvas could not be drawn and was left empty: %s\n", why.c_str());
        std::fflush(stdout);
    }
    CanvasDraw draw_;
    std::shared_ptr<StateSlot> reported_;
    bool toldHere_ = false;
};

}  // namespace

View Canvas(CanvasDraw draw) { return View(std::make_shared<CanvasNode>(std::move(draw))); }

}  // namespace morvo::ui
