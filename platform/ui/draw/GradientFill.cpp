// Shapes filled with a linear or radial gradient over their frames.

#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::ui {

namespace {
class GradientShapeNode final : public Node {
public:
    GradientShapeNode(ShapeFn shape, gfx::Gradient gradient) : shape_(std::move(shape)), gradient_(std::move(gradient)) {}
    const char* kind() const override { return "Shape"; }
    Size sizeThatFits(ProposedSize p) override { return {p.width.value_or(10), p.height.value_or(10)}; }
    void draw(gfx::Canvas& c) override {
        Rect r = shape_.axisAligned ? c.snapped(frame) : frame;
        c.fill(shape_.path(r), gradient_, frame);
    }

private:
    ShapeFn shape_;
    gfx::Gradient gradient_;
};
}  // namespace

View Fill(ShapeFn shape, gfx::Gradient gradient) {
    return View(std::make_shared<GradientShapeNode>(std::move(shape), std::move(gradient)));
}

}  // namespace morvo::ui
