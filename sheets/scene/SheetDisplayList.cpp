#include "sheets/scene/SheetDisplayList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

#include "model/part/NotAvailable.h"
#include "platform/gfx/text/Graphemes.h"

namespace morvo {

namespace {

constexpr double kStep = std::numbers::pi / 12;  // 15 degrees per segment
// A sweep of many turns (damaged file data) would ask for millions of points.
constexpr double kMostSegments = 4096;
// Cell indices beyond this are not made: floor(v / cell) must fit in 64 bits.
constexpr double kLargestCellIndex = 4.0e18;

// The segment count of a sweep: the larger of `least` and the whole steps.
std::int64_t segments(double sweep, std::int64_t least) {
    const double raw = sweep / kStep;
    if (!std::isfinite(raw)) return least;
    return std::max<std::int64_t>(least, static_cast<std::int64_t>(std::min(raw, kMostSegments)));
}

double segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    double t = 0;
    if (dd > 1e-18) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / dd, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool finite(const HitBox& box) {
    return std::isfinite(box.low.x) && std::isfinite(box.low.y) && std::isfinite(box.high.x) &&
           std::isfinite(box.high.y);
}

// The cell range of [low, high] along one axis, when its indices fit.
std::optional<std::pair<std::int64_t, std::int64_t>> cellRange(double low, double high) {
    const double a = std::floor(low / SheetDisplayList::cell), b = std::floor(high / SheetDisplayList::cell);
    if (!(std::fabs(a) < kLargestCellIndex && std::fabs(b) < kLargestCellIndex)) return std::nullopt;
    return std::pair{static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)};
}

// How many cells a range pair covers, in doubles so that it cannot overflow.
double cellCount(std::pair<std::int64_t, std::int64_t> x, std::pair<std::int64_t, std::int64_t> y) {
    return (static_cast<double>(x.second) - static_cast<double>(x.first) + 1) *
           (static_cast<double>(y.second) - static_cast<double>(y.first) + 1);
}

}  // namespace

ScenePath ScenePath::rectangle(Vec2 min, Vec2 max) {
    return polyline({min, {max.x, min.y}, max, {min.x, max.y}}, true);
}

std::vector<Vec2> ScenePath::flattened() const {
    std::vector<Vec2> points;
    if (const auto* line = std::get_if<Line>(&value)) return {line->from, line->to};
    if (const auto* arc = std::get_if<Arc>(&value)) {
        const std::int64_t n = segments(arc->end - arc->start, 4);
        for (std::int64_t i = 0; i <= n; ++i) {
            const double t = arc->start + (arc->end - arc->start) * static_cast<double>(i) / static_cast<double>(n);
            points.push_back({arc->centre.x + arc->radius * std::cos(t), arc->centre.y + arc->radius * std::sin(t)});
        }
        return points;
    }
    if (const auto* circle = std::get_if<Circle>(&value)) {
        for (int i = 0; i < 24; ++i) {
            const double t = i / 24.0 * 2 * std::numbers::pi;
            points.push_back(
                {circle->centre.x + circle->radius * std::cos(t), circle->centre.y + circle->radius * std::sin(t)});
        }
        return points;
    }
    if (const auto* e = std::get_if<Ellipse>(&value)) {
        const std::int64_t n = segments(e->end - e->start, 6);
        const Vec2 minorAxis{-e->axis.y, e->axis.x};
        for (std::int64_t i = 0; i <= n; ++i) {
            const double t = e->start + (e->end - e->start) * static_cast<double>(i) / static_cast<double>(n);
            const double c = e->major * std::cos(t), s = e->minor * std::sin(t);
            points.push_back({e->centre.x + e->axis.x * c + minorAxis.x * s, e->centre.y + e->axis.y * c + minorAxis.y * s});
        }
        return points;
    }
    return std::get<Polyline>(value).points;
}

double ScenePath::distance(Vec2 p) const {
    std::vector<Vec2> chain = flattened();
    if (const auto* polyline = std::get_if<Polyline>(&value); polyline && polyline->closed && chain.size() >= 2)
        chain.push_back(chain.front());
    if (chain.empty()) return std::numeric_limits<double>::infinity();
    if (chain.size() == 1) return std::hypot(p.x - chain[0].x, p.y - chain[0].y);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < chain.size(); ++i) best = std::min(best, segmentDistance(p, chain[i - 1], chain[i]));
    return best;
}

std::vector<HitBox> SceneItem::hitBoxes() const {
    std::vector<HitBox> boxes;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& path : paths) {
        const auto points = path.flattened();
        if (points.empty()) continue;
        HitBox box{points.front(), points.front()};
        for (const auto& p : points) {
            box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
            box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
            // min and max would drop a NaN; keep it, so such a box is never indexed.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) box = {{nan, nan}, {nan, nan}};
        }
        boxes.push_back(box);
    }
    for (const auto& run : texts) {
        const double w = run.height * static_cast<double>(graphemeCount(run.text)) * 0.62;
        double left = run.at.x - w / 2;
        if (run.anchor == TextAnchor::left) left = run.at.x;
        if (run.anchor == TextAnchor::right) left = run.at.x - w;
        boxes.push_back({{left, run.at.y - run.height / 2}, {left + w, run.at.y + run.height / 2}});
    }
    return boxes;
}

std::optional<HitBox> SceneItem::bounds() const {
    const auto boxes = hitBoxes();
    if (boxes.empty()) return std::nullopt;
    HitBox all = boxes.front();
    for (const auto& box : boxes) {
        if (!finite(box)) return HitBox{box.low, box.high};
        all.low = {std::min(all.low.x, box.low.x), std::min(all.low.y, box.low.y)};
        all.high = {std::max(all.high.x, box.high.x), std::max(all.high.y, box.high.y)};
    }
    return all;
}

std::int64_t SheetDisplayList::cellKey(std::int64_t ix, std::int64_t iy) {
    // Wrapping products: unsigned arithmetic is defined modulo 2^64.
    const auto x = static_cast<std::uint64_t>(ix) * 73856093ULL;
    const auto y = static_cast<std::uint64_t>(iy) * 19349663ULL;
    return static_cast<std::int64_t>(x ^ y);
}

void SheetDisplayList::append(SceneItem item) {
    const auto n = static_cast<std::int64_t>(items.size());
    const auto box = item.bounds();
    items.push_back(std::move(item));
    if (!box || !finite(*box)) return;
    const auto xs = cellRange(box->low.x, box->high.x), ys = cellRange(box->low.y, box->high.y);
    if (!xs || !ys || cellCount(*xs, *ys) > maxIndexedCells) {
        overflow.push_back(n);
        return;
    }
    for (std::int64_t ix = xs->first; ix <= xs->second; ++ix)
        for (std::int64_t iy = ys->first; iy <= ys->second; ++iy) buckets[cellKey(ix, iy)].push_back(n);
}

std::vector<SceneItem> SheetDisplayList::itemsOwned(const SceneOwner& owner) const {
    std::vector<SceneItem> owned;
    for (const auto& item : items)
        if (item.owner == owner) owned.push_back(item);
    return owned;
}

std::vector<SceneItem> SheetDisplayList::itemsAt(Vec2 p, double r) const {
    std::vector<SceneItem> found;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !(r >= 0) || !std::isfinite(r)) return found;

    struct Candidate {
        double d;
        std::int64_t index;
    };
    std::vector<Candidate> candidates;
    std::unordered_set<std::int64_t> seen;
    auto judge = [&](std::int64_t index) {
        if (!seen.insert(index).second) return;
        const SceneItem& item = items[static_cast<std::size_t>(index)];
        if (item.pen == PenClass::screenOnly) return;
        double d = std::numeric_limits<double>::infinity();
        for (const auto& path : item.paths) d = std::min(d, path.distance(p));
        if (!item.texts.empty()) {
            if (const auto u = item.bounds()) {
                const bool inside = p.x >= u->low.x - r && p.x <= u->high.x + r && p.y >= u->low.y - r &&
                                    p.y <= u->high.y + r;
                if (inside && d > 0) d = 0;
            }
        }
        if (d <= r) candidates.push_back({d, index});
    };

    const auto xs = cellRange(p.x - r, p.x + r), ys = cellRange(p.y - r, p.y + r);
    if (!xs || !ys || cellCount(*xs, *ys) > maxIndexedCells) {
        // A tolerance wider than the index is worth: judge every indexed item once.
        for (const auto& [key, bucket] : buckets)
            for (std::int64_t index : bucket) judge(index);
    } else {
        for (std::int64_t ix = xs->first; ix <= xs->second; ++ix)
            for (std::int64_t iy = ys->first; iy <= ys->second; ++iy) {
                const auto bucket = buckets.find(cellKey(ix, iy));
                if (bucket == buckets.end()) continue;
                for (std::int64_t index : bucket->second) judge(index);
            }
    }
    for (std::int64_t index : overflow) judge(index);

    // Insertion sort: the distance tolerance makes the order no strict weak
    // ordering, which std::sort may not be given; pick lists are short.
    auto before = [this](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.d - b.d) > 1e-9) return a.d < b.d;
        const int za = items[static_cast<std::size_t>(a.index)].z, zb = items[static_cast<std::size_t>(b.index)].z;
        if (za != zb) return za > zb;
        return a.index > b.index;
    };
    for (std::size_t i = 1; i < candidates.size(); ++i)
        for (std::size_t j = i; j > 0 && before(candidates[j], candidates[j - 1]); --j)
            std::swap(candidates[j], candidates[j - 1]);
    for (const auto& c : candidates) found.push_back(items[static_cast<std::size_t>(c.index)]);
    return found;
}

void SheetDisplayList::noteNotDrawn(const std::string& name) {
    if (std::find(notDrawn.begin(), notDrawn.end(), name) == notDrawn.end()) notDrawn.push_back(name);
}

std::optional<std::string> SheetDisplayList::notDrawnSentence() const {
    if (notDrawn.empty()) return std::nullopt;
    std::string names;
    for (std::size_t i = 0; i < notDrawn.size(); ++i) {
        if (i > 0) names += i + 1 == notDrawn.size() ? " and " : ", ";
        names += notDrawn[i];
    }
    if (!names.empty() && names[0] >= 'a' && names[0] <= 'z') names[0] = static_cast<char>(names[0] - 'a' + 'A');
    return notAvailableAre(names);
}

}  // namespace morvo
