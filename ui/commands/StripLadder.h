#pragma once
// The layout at the heart of the command strip. It gets the same row of
// groups three ways (subview 0 the whole row at full density, subview 1 the
// whole row at the compact density, then each group on its own), measures
// each at its ideal size, and climbs down until something fits the width:
// the full row, the compact row, or as many single groups as fit (at least
// one) with room kept for the More button. Only the chosen subviews are
// placed in the strip; the rest are parked far outside it.

#include <climits>
#include <vector>

#include "platform/ui/core/State.h"
#include "platform/ui/layout/CustomLayout.h"

namespace morvo {

// How many groups the strip shows, and whether others wait behind More.
struct StripFit {
    int count = INT_MAX;
    bool overflowing = false;
    friend bool operator==(const StripFit&, const StripFit&) = default;
};

struct StripLadderCache {
    std::vector<double> widths, heights;  // one per subview, at its ideal size
};

class StripLadder final : public ui::CustomLayout<StripLadderCache> {
public:
    using Cache = StripLadderCache;
    // k is the whole-row subview to show (0 or 1) when whole, else the number
    // of single groups shown, counted from the first.
    struct Choice {
        int k = 0;
        bool whole = true;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    StripLadder(double moreWidth, bool allowsIcons, ui::Binding<StripFit> fit)
        : moreWidth(moreWidth), allowsIcons(allowsIcons), fit(std::move(fit)) {}

    double moreWidth;
    bool allowsIcons;
    ui::Binding<StripFit> fit;

    static Choice choose(const std::vector<double>& widths, bool allowsIcons, double available, double moreWidth);
    // The fit a choice stands for, with `groups` groups in the strip.
    static StripFit fitFor(Choice choice, int groups);

    Cache makeCache(const ui::LayoutSubviews& subviews) override;
    ui::Size sizeThatFits(ui::ProposedSize proposal, const ui::LayoutSubviews& subviews, Cache& cache) override;
    void placeSubviews(ui::Rect bounds, ui::ProposedSize proposal, const ui::LayoutSubviews& subviews,
                       Cache& cache) override;
};

}  // namespace morvo
