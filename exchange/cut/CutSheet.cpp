#include "exchange/cut/CutSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/text/NumberText.h"

namespace morvo {

CutSheet CutSheet::layout(const std::vector<std::pair<std::string, CutProfile>>& profiles,
                          std::optional<double> sheetWidth, double gap, double kerf) {
    CutSheet sheet;
    sheet.gap = gap;
    sheet.kerf = kerf;
    std::vector<Part> parts;
    for (const auto& [name, profile] : profiles) {
        const auto box = profile.bounds();
        if (!box) continue;
        const auto [lower, upper] = *box;
        parts.push_back({name, profile.translated({-lower.u, -lower.v}), {}, {upper.u - lower.u, upper.v - lower.v}});
    }
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        if (a.size.v != b.size.v) return a.size.v > b.size.v;
        return a.size.u > b.size.u;
    });
    double area = 0, widest = 0;
    for (const Part& part : parts) {
        area += (gap + part.size.u) * (gap + part.size.v);
        widest = std::max(widest, part.size.u);
    }
    const double limit = std::max(sheetWidth.value_or(std::sqrt(area) * 1.15), widest) + 1e-9;

    double x = 0, y = 0, rowHeight = 0;
    for (Part& part : parts) {
        if (x + part.size.u > limit && x > 0) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        part.origin = {x, y};
        part.profile = part.profile.translated(part.origin);
        rowHeight = std::max(rowHeight, part.size.v);
        x += part.size.u + gap;
    }
    sheet.parts = std::move(parts);
    return sheet;
}

MKPoint2 CutSheet::extent() const {
    MKPoint2 far;
    for (const Part& part : parts) {
        far.u = std::max(far.u, part.origin.u + part.size.u);
        far.v = std::max(far.v, part.origin.v + part.size.v);
    }
    return far;
}

std::vector<ProfileLoop> CutSheet::allLoops() const {
    std::vector<ProfileLoop> loops;
    for (const Part& part : parts) loops.insert(loops.end(), part.profile.loops.begin(), part.profile.loops.end());
    return loops;
}

std::string CutSheet::svgText() const {
    std::vector<CutProfile::Group> groups;
    for (const Part& part : parts) groups.push_back({part.name, part.profile.loops});
    return CutProfile::svgTextOfGroups(
        groups, cformat("Morvo.Co cut sheet, %d parts, kerf %.4f mm, units mm", static_cast<int>(parts.size()), kerf),
        {0, 0}, extent());
}

}  // namespace morvo
