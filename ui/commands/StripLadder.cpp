#include "ui/commands/StripLadder.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/core/Window.h"

namespace morvo {

using ui::LayoutSubviews;
using ui::ProposedSize;
using ui::Rect;
using ui::Size;

StripLadder::Choice StripLadder::choose(const std::vector<double>& widths, bool allowsIcons, double available,
                                        double moreWidth) {
    size_t n = widths.size();
    auto fits = [&](double w) { return w <= available; };
    if (n < 2) return {0, true};
    if (fits(widths[0])) return {0, true};
    if (allowsIcons && fits(widths[1])) return {1, true};
    int groups = int(n) - 2;
    if (groups == 0) return {available >= 0 ? 0 : 1, false};
    if (fits(std::accumulate(widths.begin() + 2, widths.end(), 0.0))) return {groups, false};
    // As many as fit beside the More button; the first group always shows.
    double total = 0;
    int shown = groups;
    for (int i = 0; i < groups; ++i) {
        total += widths[size_t(i) + 2];
        if (total > available - moreWidth) {
            shown = i;
            break;
        }
    }
    return {std::max(shown, 1), false};
}

StripFit StripLadder::fitFor(Choice c, int groups) {
    if (c.whole) return {groups, false};
    return {c.k, c.k < groups};
}

StripLadder::Cache StripLadder::makeCache(const LayoutSubviews& subviews) {
    Cache cache;
    for (const auto& s : subviews) {
        Size size = s.sizeThatFits({});
        cache.widths.push_back(size.width);
        cache.heights.push_back(size.height);
    }
    return cache;
}

Size StripLadder::sizeThatFits(ProposedSize proposal, const LayoutSubviews&, Cache& cache) {
    double available = proposal.width.value_or(
        cache.widths.empty() ? 0 : *std::max_element(cache.widths.begin(), cache.widths.end()));
    Choice c = choose(cache.widths, allowsIcons, available, moreWidth);
    double width = 0, height = 0;
    if (c.whole) {
        if (size_t(c.k) < cache.widths.size()) {
            width = cache.widths[size_t(c.k)];
            height = cache.heights[size_t(c.k)];
        }
    } else {
        for (size_t i = 2; i < size_t(c.k) + 2 && i < cache.widths.size(); ++i) {
            width += cache.widths[i];
            height = std::max(height, cache.heights[i]);
        }
    }
    return {std::min(available, width), proposal.height.value_or(height)};
}

void StripLadder::placeSubviews(Rect bounds, ProposedSize proposal, const LayoutSubviews& subviews, Cache& cache) {
    double available = proposal.width.value_or(bounds.width);
    Choice c = choose(cache.widths, allowsIcons, available, moreWidth);
    int groups = std::max(0, int(subviews.size()) - 2);
    StripFit next = fitFor(c, groups);
    // Layout never writes the strip's state: the fit goes out after the pass,
    // and only when it changed.
    if (fit && !(fit.get() == next) && window)
        window->publishAfterLayout(identity + ".fit", [binding = fit, next] { binding.set(next); });
    double x = bounds.minX();
    for (size_t i = 0; i < subviews.size(); ++i) {
        bool visible = c.whole ? i == size_t(c.k) : i >= 2 && i < size_t(c.k) + 2;
        if (visible && i < cache.widths.size()) {
            subviews[i].place({x, bounds.minY()}, {cache.widths[i], bounds.height});
            x += cache.widths[i];
        } else {
            subviews[i].place({bounds.minX() - 100000, bounds.minY()}, {0.0, 0.0});
        }
    }
}

}  // namespace morvo
