// The scroll view, the grids (eager and lazy), the lazy stack and
// ViewThatFits.

#include "platform/ui/layout/Scroll.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <map>

#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/Window.h"

namespace morvo::ui {

namespace {

// The window rectangle a scroll view shows of the content it is placing, so
// lazy containers inside build only the rows in sight.
std::vector<Rect>& visibleRegions() {
    static thread_local std::vector<Rect> regions;
    return regions;
}

// Containers whose rows are not all built answer where a row of an id sits.
class RowLocator {
public:
    virtual ~RowLocator() = default;
    virtual std::optional<Rect> frameOfRow(const std::string& id) const = 0;
};

std::optional<Rect> locate(const Node& n, const std::string& id) {
    if (n.explicitId == id) return n.frame;
    if (auto* rows = dynamic_cast<const RowLocator*>(&n))
        if (auto r = rows->frameOfRow(id)) return r;
    for (const auto& c : n.children)
        if (auto r = locate(*c, id)) return r;
    return std::nullopt;
}

struct ScrollState {
    double offset = 0;
    std::string target;  // the scroll target last brought into view
};

class ScrollNode final : public SingleChildNode {
public:
    ScrollNode(std::shared_ptr<Node> c, ScrollViewOptions o) : SingleChildNode(std::move(c)), options_(std::move(o)) {}
    const char* kind() const override { return "ScrollView"; }

    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (window) slot_ = window->stateSlot(identity + ".scroll", [] { return std::any(ScrollState{}); });
    }

    Size sizeThatFits(ProposedSize p) override {
        Size content = child().sizeThatFits({p.width, std::nullopt});
        return {p.width.value_or(content.width), p.height.value_or(content.height)};
    }

    void place(Rect f) override {
        frame = f;
        contentHeight_ = child().sizeThatFits({f.width, std::nullopt}).height;
        offset_ = std::clamp(state().offset, 0.0, maxOffset());
        visibleRegions().push_back(f);
        child().place({f.x, f.y - offset_, f.width, contentHeight_});
        visibleRegions().pop_back();
        bringTargetIntoView();
    }

    void draw(gfx::Canvas& c) override {
        c.save();
        c.clip(gfx::Path::rect(frame));
        child().draw(c);
        c.restore();
        if (!options_.showsIndicators || contentHeight_ <= frame.height || frame.height <= 0) return;
        // A thin capsule along the trailing edge, as long as the share shown.
        double track = frame.height - 2 * kIndicatorInset;
        double length = std::max(kIndicatorMinimum, track * frame.height / contentHeight_);
        double y = frame.y + kIndicatorInset + (track - length) * (offset_ / maxOffset());
        Rect knob{frame.maxX() - kIndicatorInset - kIndicatorWidth, y, kIndicatorWidth, length};
        c.fill(gfx::Path::roundedRect(knob, kIndicatorWidth / 2), Color{128, 128, 128, 0.6});
    }

    Node* hitTest(Point p) override {
        // Content scrolled out of sight takes no pointer.
        if (!hitTesting || !frame.contains(p)) return nullptr;
        return child().hitTest(p);
    }

    bool handleEvent(const InputEvent& e) override {
        if (e.kind != InputEvent::Kind::scroll || !frame.contains(e.location) || !slot_) return false;
        double by = e.precise ? e.delta.y : e.delta.y * kWheelStep;
        // A wheel turned away from the user moves the content down.
        double next = std::clamp(offset_ - by, 0.0, maxOffset());
        if (next == offset_) return false;
        offset_ = next;
        std::any_cast<ScrollState>(&slot_->value)->offset = next;
        return true;
    }

private:
    static constexpr double kIndicatorWidth = 6, kIndicatorInset = 2, kIndicatorMinimum = 20;

    ScrollState state() const {
        if (!slot_) return {};
        return *std::any_cast<ScrollState>(&slot_->value);
    }
    double maxOffset() const { return std::max(0.0, contentHeight_ - frame.height); }

    // A new target is brought into view by the least movement; it is written
    // after the layout pass, which then lays out again.
    void bringTargetIntoView() {
        if (!slot_ || !window || options_.scrollTarget == state().target) return;
        auto at = locate(child(), options_.scrollTarget);
        double offset = offset_;
        if (at) {
            double top = at->y - (frame.y - offset_);
            if (top < offset)
                offset = top;
            else if (top + at->height > offset + frame.height)
                offset = top + at->height - frame.height;
            offset = std::clamp(offset, 0.0, maxOffset());
        }
        auto slot = slot_;
        auto target = options_.scrollTarget;
        Window* w = window;
        window->publishAfterLayout(identity + ".scrollTarget", [slot, target, offset, w] {
            auto* s = std::any_cast<ScrollState>(&slot->value);
            if (s->target == target && s->offset == offset) return;
            *s = {offset, target};
            w->setNeedsUpdate();
        });
    }

    ScrollViewOptions options_;
    std::shared_ptr<StateSlot> slot_;
    double contentHeight_ = 0, offset_ = 0;
};

}  // namespace

GridTrack gridTrack(const GridColumns& c, double width) {
    width = std::max(0.0, width);
    double spacing = std::max(0.0, c.spacing);
    GridTrack t;
    if (c.kind == GridColumns::Kind::flexible) {
        t.columns = std::max(1, c.count);
        t.columnWidth = std::max(c.minimum, (width - spacing * (t.columns - 1)) / t.columns);
        return t;
    }
    double minimum = std::max(1.0, c.minimum);
    // Narrower than one minimum column: one column at the width there is.
    t.columns = std::max(1, int(std::floor((width + spacing) / (minimum + spacing) + 1e-9)));
    t.columnWidth = std::max(0.0, (width - spacing * (t.columns - 1)) / t.columns);
    if (c.maximum) t.columnWidth = std::min(t.columnWidth, *c.maximum);
    double used = t.columnWidth * t.columns + spacing * (t.columns - 1);
    t.leading = std::max(0.0, (width - used) / 2);
    return t;
}

namespace {

// Rows of cells, all built (a grid of views) or built on demand for the rows
// in sight (a lazy grid, and a lazy stack as a grid of one column).
class GridNode final : public Node, public RowLocator {
public:
    // Eager: the cells are the children.
    GridNode(GridColumns columns, double rowSpacing) : columns_(columns), rowSpacing_(rowSpacing) {}
    // Lazy.
    GridNode(GridColumns columns, double rowSpacing, LazyRows rows, bool stack, HAlign align)
        : columns_(columns), rowSpacing_(rowSpacing), rows_(std::move(rows)), lazy_(true), stack_(stack),
          align_(align) {}
    const char* kind() const override { return !lazy_ ? "Grid" : stack_ ? "LazyVStack" : "LazyVGrid"; }

    void resolve(ResolveContext& ctx) override {
        Node::resolve(ctx);
        if (lazy_) {
            ctx_ = ctx;
            built_.clear();
            children.clear();
        }
    }

    Size sizeThatFits(ProposedSize p) override {
        GridTrack t = track(p.width);
        size_t rows = rowCount(t);
        double height = 0;
        if (lazy_) {
            double pitch = estimatedRowHeight(t) + rowSpacing_;
            height = rows ? pitch * double(rows) - rowSpacing_ : 0;
        } else {
            for (size_t r = 0; r < rows; ++r) height += rowHeight(r, t);
            if (rows > 1) height += rowSpacing_ * double(rows - 1);
        }
        return {width(t, p.width), height};
    }

    void place(Rect f) override {
        frame = f;
        GridTrack t = track(f.width);
        size_t rows = rowCount(t);
        size_t first = 0, last = rows;  // the rows built, [first, last)
        double y = f.y;
        if (lazy_ && rows) {
            double pitch = estimatedRowHeight(t) + rowSpacing_;
            Rect seen = visibleRegions().empty() && window ? Rect::fromSize(window->size())
                        : visibleRegions().empty()         ? f
                                                           : visibleRegions().back();
            // Half a view of rows above and below, built ahead of scrolling.
            double margin = seen.height / 2;
            double top = seen.y - margin - f.y, bottom = seen.maxY() + margin - f.y;
            first = size_t(std::clamp(std::floor(top / pitch), 0.0, double(rows)));
            last = size_t(std::clamp(std::ceil(bottom / pitch), double(first), double(rows)));
            y = f.y + pitch * double(first);
            children.clear();
        }
        for (size_t r = first; r < last; ++r) {
            double h = rowHeight(r, t);
            for (size_t i = r * size_t(t.columns); i < std::min(cellCount(), (r + 1) * size_t(t.columns)); ++i) {
                Node& n = cell(i);
                if (lazy_) children.push_back(built_[i]);
                size_t col = i % size_t(t.columns);
                Rect slot{f.x + t.leading + double(col) * (t.columnWidth + columns_.spacing), y, t.columnWidth, h};
                Size s = n.sizeThatFits({t.columnWidth, h});
                Alignment a{stack_ ? align_ : HAlign::center, VAlign::center};
                n.place(aligned(s, slot, a));
            }
            y += h + rowSpacing_;
        }
        placedPitch_ = lazy_ && rows ? estimatedRowHeight(t) + rowSpacing_ : 0;
        placedColumns_ = t.columns;
    }

    std::optional<Rect> frameOfRow(const std::string& id) const override {
        if (!lazy_ || !rows_.id || placedPitch_ <= 0) return std::nullopt;
        for (size_t i = 0; i < rows_.count; ++i)
            if (rows_.id(i) == id) {
                size_t r = i / size_t(placedColumns_);
                return Rect{frame.x, frame.y + placedPitch_ * double(r), frame.width, placedPitch_ - rowSpacing_};
            }
        return std::nullopt;
    }

private:
    GridTrack track(std::optional<double> width) {
        if (stack_) return {1, width.value_or(idealCellWidth()), 0};
        if (width) return gridTrack(columns_, *width);
        // Offered no width: columns at the widest cell's ideal width.
        double w = std::max(columns_.minimum, idealCellWidth());
        if (columns_.maximum) w = std::min(w, *columns_.maximum);
        return {columns_.kind == GridColumns::Kind::flexible ? std::max(1, columns_.count) : 1, w, 0};
    }
    double width(const GridTrack& t, std::optional<double> proposed) const {
        if (proposed) return *proposed;
        return t.columnWidth * t.columns + columns_.spacing * (t.columns - 1);
    }
    double idealCellWidth() {
        double w = 0;
        if (lazy_) return cellCount() ? cell(0).sizeThatFits({}).width : 0;
        for (auto& c : children) w = std::max(w, c->sizeThatFits({}).width);
        return w;
    }
    size_t cellCount() const { return lazy_ ? rows_.count : children.size(); }
    size_t rowCount(const GridTrack& t) const { return (cellCount() + size_t(t.columns) - 1) / size_t(t.columns); }
    double rowHeight(size_t r, const GridTrack& t) {
        double h = 0;
        for (size_t i = r * size_t(t.columns); i < std::min(cellCount(), (r + 1) * size_t(t.columns)); ++i)
            h = std::max(h, cell(i).sizeThatFits({t.columnWidth, std::nullopt}).height);
        return h;
    }
    // Rows never built are taken as tall as the first.
    double estimatedRowHeight(const GridTrack& t) { return rowHeight(0, t); }

    Node& cell(size_t i) {
        if (!lazy_) return *children[i];
        auto& n = built_[i];
        if (!n) {
            n = rows_.row ? rows_.row(i).shared() : View().shared();
            std::string id = rows_.id ? rows_.id(i) : std::to_string(i);
            n->explicitId = id;
            ResolveContext sub{ctx_.env, ctx_.path + "/#" + id, ctx_.window};
            n->resolve(sub);
        }
        return *n;
    }

    GridColumns columns_;
    double rowSpacing_;
    LazyRows rows_;
    bool lazy_ = false, stack_ = false;
    HAlign align_ = HAlign::center;
    ResolveContext ctx_;
    std::map<size_t, std::shared_ptr<Node>> built_;
    double placedPitch_ = 0;
    int placedColumns_ = 1;
};

class FitsNode final : public Node {
public:
    explicit FitsNode(std::vector<std::shared_ptr<Node>> all) : all_(std::move(all)) { children = all_; }
    const char* kind() const override { return "ViewThatFits"; }
    Size sizeThatFits(ProposedSize p) override { return choose(p).sizeThatFits(p); }
    void place(Rect f) override {
        frame = f;
        choose({f.width, f.height}).place(f);
    }

private:
    // Only the chosen child is drawn, hit and reported.
    Node& choose(ProposedSize p) {
        if (all_.empty()) return *empty_;
        size_t pick = all_.size() - 1;
        for (size_t i = 0; i < all_.size(); ++i)
            if (!p.height || all_[i]->sizeThatFits({p.width, std::nullopt}).height <= *p.height + 1e-9) {
                pick = i;
                break;
            }
        children = {all_[pick]};
        return *all_[pick];
    }
    std::shared_ptr<Node> empty_ = View().shared();
    std::vector<std::shared_ptr<Node>> all_;
};

}  // namespace

View ScrollView(View content, ScrollViewOptions options) {
    return View(std::make_shared<ScrollNode>(content.shared(), std::move(options)));
}

View Grid(GridColumns columns, double rowSpacing, std::vector<View> cells) {
    auto n = std::make_shared<GridNode>(columns, rowSpacing);
    for (auto& c : cells) n->children.push_back(c.shared());
    return View(n);
}

View LazyVStack(LazyRows rows, double spacing, HAlign alignment) {
    return View(std::make_shared<GridNode>(GridColumns::flexible(1, 0, 0), spacing, std::move(rows), true, alignment));
}

View LazyVGrid(GridColumns columns, double rowSpacing, LazyRows cells) {
    return View(std::make_shared<GridNode>(columns, rowSpacing, std::move(cells), false, HAlign::center));
}

View ViewThatFits(std::vector<View> children) {
    std::vector<std::shared_ptr<Node>> all;
    for (auto& c : children) all.push_back(c.shared());
    return View(std::make_shared<FitsNode>(std::move(all)));
}

}  // namespace morvo::ui
