#include "platform/ui/draw/ViewportHost.h"

#include "platform/ui/draw/ImageView.h"

namespace morvo::ui {

void ViewportContent::setNeedsRedraw() {
    ++generation_;
    if (onNeedsRedraw) onNeedsRedraw();
}

namespace {

class ViewportHostNode final : public Node {
public:
    explicit ViewportHostNode(std::shared_ptr<ViewportContent> content) : content_(std::move(content)) {}
    const char* kind() const override { return "ViewportHost"; }
    Size sizeThatFits(ProposedSize p) override { return {p.width.value_or(10), p.height.value_or(10)}; }
    void draw(gfx::Canvas& c) override {
        if (!content_ || frame.width <= 0 || frame.height <= 0) return;
        const auto& collector = env ? env->get(viewportCollectorKey) : nullptr;
        if (collector && collector->punchHoles) {
            // The device draws the picture under the layer: what was drawn
            // behind the host is cleared so that it shows through.
            Rect r = c.snapped(frame);
            c.erase(r);
            collector->placements.push_back({content_, c.deviceRect(r)});
            return;
        }
        if (collector) collector->placements.push_back({content_, c.deviceRect(c.snapped(frame))});
        auto picture = content_->lastPicture();
        if (!picture) return;
        Size size{picture->width() / picture->scale(), picture->height() / picture->scale()};
        c.drawImage(*picture, placedImageRect(size, frame, ContentMode::fill), frame);
    }

private:
    std::shared_ptr<ViewportContent> content_;
};

}  // namespace

View ViewportHost(std::shared_ptr<ViewportContent> content) {
    return View(std::make_shared<ViewportHostNode>(std::move(content)));
}

}  // namespace morvo::ui
