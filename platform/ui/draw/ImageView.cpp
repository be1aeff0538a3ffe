#include "platform/ui/draw/ImageView.h"

#include <algorithm>

namespace morvo::ui {

Rect placedImageRect(Size size, Rect frame, ContentMode mode) {
    if (size.width <= 0 || size.height <= 0) return {frame.midX(), frame.midY(), 0, 0};
    double kx = frame.width / size.width, ky = frame.height / size.height;
    double k = mode == ContentMode::fill ? std::max(kx, ky) : std::min(kx, ky);
    double w = size.width * k, h = size.height * k;
    return {frame.midX() - w / 2, frame.midY() - h / 2, w, h};
}

namespace {

class ImageNode final : public Node {
public:
    ImageNode(std::shared_ptr<const gfx::Image> image, ImageOptions options)
        : image_(std::move(image)), options_(std::move(options)) {
        accessibilityLabel = options_.decorative ? std::string() : options_.label;
    }
    const char* kind() const override { return "Image"; }
    Size sizeThatFits(ProposedSize p) override {
        Size own = natural();
        if (!options_.resizable) return own;
        return {p.width.value_or(own.width), p.height.value_or(own.height)};
    }
    void draw(gfx::Canvas& c) override {
        if (!image_ || frame.width <= 0 || frame.height <= 0) return;
        Rect dest = options_.resizable ? placedImageRect(natural(), frame, options_.mode)
                                       : Rect{frame.x, frame.y, natural().width, natural().height};
        c.drawImage(*image_, dest, frame, options_.interpolation);
    }

private:
    Size natural() const {
        if (!image_) return {0, 0};
        return {image_->width() / image_->scale(), image_->height() / image_->scale()};
    }
    std::shared_ptr<const gfx::Image> image_;
    ImageOptions options_;
};

}  // namespace

View Image(std::shared_ptr<const gfx::Image> image, ImageOptions options) {
    return View(std::make_shared<ImageNode>(std::move(image), std::move(options)));
}

}  // namespace morvo::ui
