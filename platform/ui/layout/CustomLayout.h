#pragma once
// The custom layout protocol: a container whose own code measures and places
// its subviews. It answers four requests: make and update a cache (where it
// measures), the size it takes for a proposal, and the placement of every
// subview within its bounds. Subviews placed outside the bounds are clipped.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::ui {

// One subview as the layout sees it: measured with any proposal (none asks
// for its ideal size) and placed by its top-leading corner with a proposal.
class LayoutSubview {
public:
    explicit LayoutSubview(Node* node) : node_(node) {}
    Size sizeThatFits(ProposedSize proposal) const { return node_->sizeThatFits(proposal); }
    // The subview takes the size it answers to `proposal`, its top-leading
    // corner at `at`.
    void place(Point at, ProposedSize proposal) const;
    Node& node() const { return *node_; }

private:
    Node* node_;
};
using LayoutSubviews = std::vector<LayoutSubview>;

class AnyLayout {
public:
    virtual ~AnyLayout() = default;
    // The window and identity of the container being laid out (set before
    // every request), so a layout can queue what it decided for after the
    // pass (Window::publishAfterLayout); none outside a window.
    Window* window = nullptr;
    std::string identity;

    virtual std::any makeAnyCache(const LayoutSubviews& subviews) = 0;
    virtual void updateAnyCache(std::any& cache, const LayoutSubviews& subviews) = 0;
    virtual Size sizeThatFitsAny(ProposedSize proposal, const LayoutSubviews& subviews, std::any& cache) = 0;
    virtual void placeSubviewsAny(Rect bounds, ProposedSize proposal, const LayoutSubviews& subviews,
                                  std::any& cache) = 0;
};

// A layout with a cache of its own type. The cache is made once, kept for as
// long as the container is shown, and updated on every update pass (the
// subviews are rebuilt then); sizing and placing only read it.
template <class Cache>
class CustomLayout : public AnyLayout {
public:
    virtual Cache makeCache(const LayoutSubviews& subviews) = 0;
    virtual void updateCache(Cache& cache, const LayoutSubviews& subviews) { cache = makeCache(subviews); }
    virtual Size sizeThatFits(ProposedSize proposal, const LayoutSubviews& subviews, Cache& cache) = 0;
    virtual void placeSubviews(Rect bounds, ProposedSize proposal, const LayoutSubviews& subviews, Cache& cache) = 0;

    std::any makeAnyCache(const LayoutSubviews& s) final { return makeCache(s); }
    void updateAnyCache(std::any& c, const LayoutSubviews& s) final { updateCache(*std::any_cast<Cache>(&c), s); }
    Size sizeThatFitsAny(ProposedSize p, const LayoutSubviews& s, std::any& c) final {
        return sizeThatFits(p, s, *std::any_cast<Cache>(&c));
    }
    void placeSubviewsAny(Rect b, ProposedSize p, const LayoutSubviews& s, std::any& c) final {
        placeSubviews(b, p, s, *std::any_cast<Cache>(&c));
    }
};

// The subviews laid out by `layout`. Each subview has its own identity and
// state, so the same content may be given several times.
View LayoutContainer(std::shared_ptr<AnyLayout> layout, std::vector<View> subviews);

}  // namespace morvo::ui
