#include "platform/ui/draw/Draw.h"

#include <cmath>
#include <numbers>

#include "platform/ui/core/Window.h"
#include "platform/ui/symbols/Symbols.h"

namespace morvo::ui {

namespace {

constexpr double kFitSlack = 0.01;
// Inter's capital height, in ems.
constexpr double kCapHeight = 0.727;

class TextNode final : public Node {
public:
    TextNode(std::string text, TextOptions o) : text_(std::move(text)), o_(o) {}
    const char* kind() const override { return "Text"; }

    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        style_ = {env->get(fontKey), o_.tracking, o_.truncation, o_.monospacedDigits};
        natural_.reset();
    }
    Size sizeThatFits(ProposedSize p) override {
        Size n = natural();
        // A hair narrower (rounding in the stacks) still fits.
        if (!p.width || *p.width >= n.width - kFitSlack) return n;
        Size fitted = gfx::TextLayout(text_, fittedStyle(*p.width)).size();
        return {std::max(0.0, std::min(*p.width, fitted.width)), n.height};
    }
    void draw(gfx::Canvas& c) override {
        Size n = natural();
        gfx::TextStyle style = style_;
        std::optional<double> width;
        if (frame.width < n.width - kFitSlack) {
            style = fittedStyle(frame.width);
            width = std::max(0.0, frame.width);
        }
        gfx::TextLayout layout(text_, style, width);
        double y = frame.y + (frame.height - layout.size().height) / 2;
        c.drawText(layout, {frame.x, y}, o_.color.value_or(env->get(foregroundKey)));
    }
    const std::string& text() const { return text_; }
    double firstBaseline() {
        gfx::TextStyle style = frame.width < natural().width - kFitSlack ? fittedStyle(frame.width) : style_;
        gfx::TextLayout layout(text_, style);
        return frame.y + (frame.height - layout.size().height) / 2 + layout.baseline();
    }
    gfx::FontSpec drawnFont() {
        return frame.width < natural().width - kFitSlack ? fittedStyle(frame.width).font : style_.font;
    }
    Color ink() const { return o_.color.value_or(env ? env->get(foregroundKey) : Color{}); }

private:
    // The style that fits `width`: tightened letters first, then a smaller
    // font down to the minimum scale; what still does not fit is shortened.
    gfx::TextStyle fittedStyle(double width) const {
        gfx::TextStyle style = style_;
        auto widthOf = [&](const gfx::TextStyle& s) { return gfx::TextLayout(text_, s).size().width; };
        double w = natural_ ? natural_->width : widthOf(style);
        if (w <= width + kFitSlack) return style;
        if (o_.allowsTightening) {
            style.tracking -= 0.05 * style.font.size;
            w = widthOf(style);
            if (w <= width) return style;
        }
        if (o_.minimumScaleFactor < 1 && w > 0) {
            double factor = std::max(o_.minimumScaleFactor, width / w);
            style.font.size = style_.font.size * factor;
            style.tracking *= factor;
        }
        return style;
    }
    Size natural() {
        if (!natural_) natural_ = gfx::TextLayout(text_, style_).size();
        return *natural_;
    }
    std::string text_;
    TextOptions o_;
    gfx::TextStyle style_;
    std::optional<Size> natural_;
};

// Runs of several fonts and colours; wraps at word boundaries when offered
// less than its natural width.
class RichTextNode final : public Node {
public:
    explicit RichTextNode(gfx::AttributedText text) : text_(std::move(text)) {}
    const char* kind() const override { return "RichText"; }
    Size sizeThatFits(ProposedSize p) override {
        Size n = gfx::TextLayout(text_).size();
        if (!p.width || *p.width >= n.width - kFitSlack) return n;
        return gfx::TextLayout(text_, *p.width).size();
    }
    void draw(gfx::Canvas& c) override {
        Size n = gfx::TextLayout(text_).size();
        std::optional<double> wrap;
        if (frame.width < n.width - kFitSlack) wrap = frame.width;
        gfx::TextLayout layout(text_, wrap);
        c.drawText(layout, {frame.x, frame.y + (frame.height - layout.size().height) / 2}, env->get(foregroundKey));
    }
    std::optional<double> firstBaseline() const {
        Size n = gfx::TextLayout(text_).size();
        std::optional<double> wrap;
        if (frame.width < n.width - kFitSlack) wrap = frame.width;
        gfx::TextLayout layout(text_, wrap);
        return frame.y + (frame.height - layout.size().height) / 2 + layout.baseline();
    }
    const gfx::AttributedText& text() const { return text_; }

private:
    gfx::AttributedText text_;
};

class SymbolNode final : public Node {
public:
    SymbolNode(std::string name, std::optional<Color> color) : name_(std::move(name)), color_(color) {}
    const char* kind() const override { return "Symbol"; }
    Size sizeThatFits(ProposedSize) override {
        double s = symbolBoxSize(env->get(fontKey).size);
        return {s, s};
    }
    const std::string& name() const { return name_; }
    Color ink() const { return color_.value_or(env ? env->get(foregroundKey) : Color{}); }
    void draw(gfx::Canvas& c) override {
        drawSymbol(c, name_, frame, color_.value_or(env->get(foregroundKey)), env->get(fontKey).weight);
    }

private:
    std::string name_;
    std::optional<Color> color_;
};

class ShapeNode final : public Node {
public:
    enum class Mode { fill, stroke, strokeBorder };
    ShapeNode(ShapeFn shape, std::optional<Color> color, Mode mode, gfx::StrokeStyle style)
        : shape_(std::move(shape)), color_(color), mode_(mode), style_(std::move(style)) {}
    const char* kind() const override { return "Shape"; }
    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        shown_ = color_.value_or(env->get(foregroundKey));
        if (window) shown_ = window->animator().present(identity + ".color", shown_, env->get(transactionKey));
    }
    Size sizeThatFits(ProposedSize p) override { return {p.width.value_or(10), p.height.value_or(10)}; }
    void draw(gfx::Canvas& c) override {
        Color color = shown_;
        // Straight-edged rectangles land on whole device pixels; curves stay put.
        Rect r = shape_.axisAligned ? c.snapped(frame) : frame;
        gfx::Path path = shape_.path(r);
        switch (mode_) {
        case Mode::fill:
            c.fill(path, color);
            break;
        case Mode::stroke:
            c.stroke(path, color, style_);
            break;
        case Mode::strokeBorder:
            c.strokeInside(path, color, style_);
            break;
        }
    }

private:
    ShapeFn shape_;
    std::optional<Color> color_;
    Color shown_;
    Mode mode_;
    gfx::StrokeStyle style_;
};

}  // namespace

View Text(std::string text, TextOptions o) { return View(std::make_shared<TextNode>(std::move(text), o)); }
View Symbol(std::string name, std::optional<Color> color) {
    return View(std::make_shared<SymbolNode>(std::move(name), color));
}

View RichText(gfx::AttributedText text) { return View(std::make_shared<RichTextNode>(std::move(text))); }

std::string textOf(const Node& node) {
    if (auto* r = dynamic_cast<const RichTextNode*>(&node)) return r->text().plainText();
    auto* t = dynamic_cast<const TextNode*>(&node);
    return t ? t->text() : std::string();
}

std::optional<double> firstTextBaseline(const Node& node) {
    if (auto* t = dynamic_cast<const TextNode*>(&node)) return const_cast<TextNode*>(t)->firstBaseline();
    if (auto* r = dynamic_cast<const RichTextNode*>(&node)) return r->firstBaseline();
    // A symbol's centre sits at the middle of the capitals of text in its font.
    if (dynamic_cast<const SymbolNode*>(&node) && node.env)
        return node.frame.midY() + kCapHeight / 2 * node.env->get(fontKey).size;
    for (const auto& c : node.children)
        if (auto b = firstTextBaseline(*c)) return b;
    return std::nullopt;
}

std::optional<gfx::FontSpec> drawnFontOf(const Node& node) {
    if (auto* t = dynamic_cast<const TextNode*>(&node)) return const_cast<TextNode*>(t)->drawnFont();
    if (dynamic_cast<const SymbolNode*>(&node) && node.env) return node.env->get(fontKey);
    return std::nullopt;
}

std::optional<Color> drawnInkOf(const Node& node) {
    if (auto* t = dynamic_cast<const TextNode*>(&node)) return t->ink();
    if (auto* s = dynamic_cast<const SymbolNode*>(&node)) return s->ink();
    return std::nullopt;
}

std::string symbolNameOf(const Node& node) {
    auto* s = dynamic_cast<const SymbolNode*>(&node);
    return s ? s->name() : std::string();
}

namespace shapes {
ShapeFn rectangle() {
    return {[](Rect r) { return gfx::Path::rect(r); }, true};
}
ShapeFn roundedRect(double radius, bool continuous) {
    return customShape([radius, continuous](Rect r) { return gfx::Path::roundedRect(r, radius, continuous); });
}
ShapeFn capsule() {
    return customShape([](Rect r) { return gfx::Path::capsule(r); });
}
ShapeFn circle() {
    return customShape([](Rect r) { return gfx::Path::circle(r.center(), std::min(r.width, r.height) / 2); });
}
ShapeFn polygon(std::vector<Point> corners) {
    return customShape([corners = std::move(corners)](Rect r) {
        gfx::Path p;
        for (size_t i = 0; i < corners.size(); ++i) {
            Point at{r.x + corners[i].x, r.y + corners[i].y};
            if (i == 0)
                p.moveTo(at);
            else
                p.lineTo(at);
        }
        if (!corners.empty()) p.close();
        return p;
    });
}
}  // namespace shapes

View Fill(ShapeFn shape, std::optional<Color> color) {
    return View(std::make_shared<ShapeNode>(std::move(shape), color, ShapeNode::Mode::fill, gfx::StrokeStyle{}));
}
View Stroke(ShapeFn shape, std::optional<Color> color, gfx::StrokeStyle style) {
    return View(std::make_shared<ShapeNode>(std::move(shape), color, ShapeNode::Mode::stroke, std::move(style)));
}
View StrokeBorder(ShapeFn shape, std::optional<Color> color, double width) {
    gfx::StrokeStyle style;
    style.width = width;
    return StrokeBorder(std::move(shape), color, std::move(style));
}
View StrokeBorder(ShapeFn shape, std::optional<Color> color, gfx::StrokeStyle style) {
    return View(std::make_shared<ShapeNode>(std::move(shape), color, ShapeNode::Mode::strokeBorder, std::move(style)));
}

}  // namespace morvo::ui
