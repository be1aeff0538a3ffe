#include "sheets/model/Hatching.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvo {
namespace {

bool positiveFinite(double value) { return std::isfinite(value) && value > 0; }

bool finitePolygon(const HatchPolygon& polygon) {
    return std::all_of(polygon.begin(), polygon.end(),
                       [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

struct Box {
    Vec2 min, max;
};

Box bounds(const HatchPolygon& polygon) {
    Box box{polygon.front(), polygon.front()};
    for (Vec2 p : polygon) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

double frac(double v) { return v - std::floor(v); }

// Whether a loop of `count` + 1 steps stays within the cap; false for NaN too.
bool withinCap(double count) { return count >= 0 && count < double(kMaxHatchSteps); }

}  // namespace

std::vector<HatchSegment> hatchLines(const std::vector<HatchPolygon>& polygons, double spacing, double angleDegrees) {
    std::vector<HatchSegment> out;
    if (polygons.empty() || !std::isfinite(spacing) || !(spacing > 0.05) || !std::isfinite(angleDegrees)) return out;
    if (!std::all_of(polygons.begin(), polygons.end(), finitePolygon)) return out;
    const double theta = angleDegrees * std::numbers::pi / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    std::vector<HatchPolygon> turned;
    turned.reserve(polygons.size());
    double minY = INFINITY, maxY = -INFINITY;
    for (const auto& polygon : polygons) {
        auto& loop = turned.emplace_back();
        loop.reserve(polygon.size());
        for (Vec2 p : polygon) {
            Vec2 q{c * p.x - s * p.y, s * p.x + c * p.y};
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
            loop.push_back(q);
        }
    }
    if (!(minY < maxY)) return out;
    const double first = spacing * std::floor(minY / spacing) + spacing / 2;
    if (!withinCap((maxY - first) / spacing)) return out;
    std::vector<double> crossings;
    for (std::int64_t k = 0;; ++k) {
        const double y = first + double(k) * spacing;
        if (!(y < maxY)) break;
        crossings.clear();
        for (const auto& loop : turned) {
            for (size_t i = 0; i < loop.size(); ++i) {
                const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
                if ((y < a.y) == (y < b.y)) continue;
                crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double x0 = crossings[i], x1 = crossings[i + 1];
            if (!(x1 - x0 > 0.05)) continue;
            out.push_back({{c * x0 + s * y, -s * x0 + c * y}, {c * x1 + s * y, -s * x1 + c * y}});
        }
    }
    return out;
}

namespace materialHatch {

bool inside(const HatchPolygon& polygon, Vec2 q) {
    bool odd = false;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Vec2 a = polygon[k];
        const Vec2 b = polygon[k == 0 ? polygon.size() - 1 : k - 1];
        if ((q.y < a.y) != (q.y < b.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) odd = !odd;
    }
    return odd;
}

std::vector<HatchSegment> stipple(const HatchPolygon& polygon, double cell, bool withTriangles) {
    std::vector<HatchSegment> out;
    if (polygon.empty() || !positiveFinite(cell) || !finitePolygon(polygon)) return out;
    const Box box = bounds(polygon);
    const double width = box.max.x - box.min.x, height = box.max.y - box.min.y;
    const double nxWide = std::max(1.0, width / cell), nyWide = std::max(1.0, height / cell);
    if (!withinCap((nxWide + 1) * (nyWide + 1))) return out;
    const auto nx = std::int64_t(nxWide), ny = std::int64_t(nyWide);
    for (std::int64_t i = 0; i <= nx; ++i) {
        for (std::int64_t j = 0; j <= ny; ++j) {
            const double u = double(i) * 0.7548776662 + double(j) * 0.5698402909;
            const Vec2 q{box.min.x + (frac(u + 0.6180339887) * 0.8 + double(i)) * cell,
                         box.min.y + (frac(u + 1.2360679774) * 0.8 + double(j)) * cell};
            if (!inside(polygon, q)) continue;
            const double d = cell * (frac(u + 1.8541019661) * 0.1 + 0.07);
            if (withTriangles && (7 * i + 3 * j) % 5 == 0) {
                const Vec2 a{q.x - d, q.y - 0.6 * d}, b{q.x + d, q.y - 0.6 * d}, c{q.x, q.y + d};
                out.push_back({a, b});
                out.push_back({b, c});
                out.push_back({c, a});
            } else {
                out.push_back({{q.x - d / 2, q.y}, {q.x + d / 2, q.y}});
            }
        }
    }
    return out;
}

std::vector<HatchSegment> insulationWaves(const HatchPolygon& polygon, double pitch) {
    std::vector<HatchSegment> out;
    if (polygon.empty() || !positiveFinite(pitch) || !finitePolygon(polygon)) return out;
    const Box box = bounds(polygon);
    const double width = box.max.x - box.min.x, height = box.max.y - box.min.y;
    const double rowsWide = std::max(1.0, height / pitch);
    if (!withinCap(rowsWide)) return out;
    const auto rows = std::int64_t(rowsWide);
    const double rowPitch = height / double(rows);
    if (!(rowPitch > 0)) return out;
    const double wavelength = 1.15 * rowPitch;
    const double stepsWide = std::max(6.0, width / wavelength * 8);
    if (!withinCap(double(rows) * (stepsWide + 1))) return out;
    const auto steps = std::int64_t(stepsWide);
    const double amplitude = 0.4 * rowPitch;
    for (std::int64_t i = 0; i < rows; ++i) {
        Vec2 previous{};
        for (std::int64_t j = 0; j <= steps; ++j) {
            const double t = box.min.x + width * (double(j) / double(steps));
            const double phi = (t - box.min.x) / wavelength * 2 * std::numbers::pi;
            const Vec2 point{t, box.min.y + rowPitch * (double(i) + 0.5) + amplitude * std::sin(phi) +
                                    amplitude * std::sin(2 * phi) * 0.22};
            if (j > 0 && inside(polygon, {(previous.x + point.x) / 2, (previous.y + point.y) / 2}))
                out.push_back({previous, point});
            previous = point;
        }
    }
    return out;
}

std::vector<HatchSegment> courses(const HatchPolygon& polygon, double courseHeight, double unitLength) {
    std::vector<HatchSegment> out;
    if (polygon.empty() || !positiveFinite(courseHeight) || !positiveFinite(unitLength) || !finitePolygon(polygon))
        return out;
    const Box box = bounds(polygon);
    const double courseCount = (box.max.y - box.min.y) / courseHeight;
    const double unitCount = (box.max.x - box.min.x) / unitLength;
    if (!withinCap(courseCount) || !withinCap(unitCount) || !withinCap((courseCount + 1) * (unitCount + 2)))
        return out;
    out = hatchLines({polygon}, courseHeight, 0);
    // Counted loops: far from the origin a step can be lost to rounding, and
    // a loop waiting for the sum to pass the edge would never end.
    const auto courseLimit = std::int64_t(courseCount) + 2;
    const auto unitLimit = std::int64_t(unitCount) + 2;
    double g = box.min.y;
    for (std::int64_t j = 0; j < courseLimit && g < box.max.y; ++j, g += courseHeight) {
        double x = box.min.x;
        if (j % 2 == 0) {
            if (!(box.max.x > box.min.x)) continue;
        } else {
            x = box.min.x + unitLength / 2;
            if (!(x < box.max.x)) continue;
        }
        const double top = std::min(box.max.y, g + courseHeight);
        const double middle = (g + top) / 2;
        for (std::int64_t unit = 0; unit < unitLimit; ++unit, x += unitLength) {
            if (inside(polygon, {x, middle})) out.push_back({{x, g}, {x, top}});
            if (!(x + unitLength < box.max.x)) break;
        }
    }
    return out;
}

std::vector<HatchSegment> segments(const HatchPolygon& polygon, MaterialHatch material, double scale) {
    if (polygon.size() < 3 || !positiveFinite(scale)) return {};
    switch (material) {
        case MaterialHatch::none: return {};
        case MaterialHatch::concrete: return stipple(polygon, 3.4 * scale, true);
        case MaterialHatch::gravel: return stipple(polygon, 2.8 * scale, false);
        case MaterialHatch::earth: {
            auto lines = hatchLines({polygon}, 1.1 * scale, 45);
            for (size_t k = 0; k < lines.size(); ++k) {
                if (k % 3 == 0) continue;
                const double keep = k % 3 == 1 ? 0.55 : 0.3;
                auto& line = lines[k];
                const Vec2 mid{(line.start.x + line.end.x) / 2, (line.start.y + line.end.y) / 2};
                const Vec2 half{(line.end.x - line.start.x) / 2, (line.end.y - line.start.y) / 2};
                line = {{mid.x - keep * half.x, mid.y - keep * half.y}, {mid.x + keep * half.x, mid.y + keep * half.y}};
            }
            return lines;
        }
        case MaterialHatch::insulation: return insulationWaves(polygon, 2.4 * scale);
        case MaterialHatch::brick: return courses(polygon, 1.9 * scale, 4.4 * scale);
        case MaterialHatch::block: return courses(polygon, 3.6 * scale, 7.2 * scale);
        case MaterialHatch::steel: return hatchLines({polygon}, 0.9 * scale, 45);
        case MaterialHatch::timber: {
            auto lines = hatchLines({polygon}, 2.2 * scale, 8);
            auto more = hatchLines({polygon}, 6.5 * scale, 11);
            lines.insert(lines.end(), more.begin(), more.end());
            return lines;
        }
    }
    return {};
}

}  // namespace materialHatch
}  // namespace morvo
