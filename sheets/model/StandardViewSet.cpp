#include "sheets/model/StandardViewSet.h"

#include <algorithm>

namespace morvo::StandardViewSet {

double innerMargin(PaperSize paper) {
    switch (paper) {
        case PaperSize::ansiA:
        case PaperSize::archA:
        case PaperSize::a4:
            return 0;
        default:
            return 6;
    }
}

PageRect drawableArea(const Sheet& sheet, PaperSize paper) {
    Sheet onPaper = sheet;
    onPaper.size = paper;
    const PageRect frame = onPaper.borderRect();
    const double g = innerMargin(paper);
    return {{frame.min.x + g, frame.min.y + g + kTitleAllowance}, {frame.max.x - g, frame.max.y - g}};
}

std::optional<StandardViewSetLayout> fit(const Sheet& sheet, const StandardViewExtents& e) {
    const double c1 = std::max(e.front.width, e.top.width);
    const double c2 = std::max(e.right.width, e.isometric.width);
    const double r1 = std::max(e.front.height, e.right.height);
    const double r2 = std::max(e.top.height, e.isometric.height);

    std::optional<PaperSize> paper = sheet.size;
    for (int tried = 0; paper && tried < kPapersTried; ++tried, paper = nextLarger(*paper)) {
        const PageRect area = drawableArea(sheet, *paper);
        const double w = area.max.x - area.min.x;
        const double h = area.max.y - area.min.y;
        for (double s : kScales) {
            const double n = s * (c1 + c2);
            const double o = s * (r1 + r2);
            // A tight sheet gets the narrower gap; a scale that fails with
            // the wide one is not tried again with the narrow one.
            const double gap = w + h < n + o ? 15 : 25;
            if (!(n + gap <= w && o + gap <= h)) continue;

            const double x0 = (area.min.x + area.max.x) / 2 - (n + gap) / 2;
            const double y0 = (area.min.y + area.max.y) / 2 - (o + gap) / 2;
            StandardViewSetLayout layout;
            layout.scale = s;
            layout.paper = *paper;
            layout.front = {x0 + s * c1 / 2, y0 + s * r1 / 2};
            layout.top = {x0 + s * c1 / 2, y0 + s * r1 + gap + s * r2 / 2};
            layout.right = {x0 + s * c1 + gap + s * c2 / 2, y0 + s * r1 / 2};
            layout.isometric = {x0 + s * c1 + gap + s * c2 / 2, y0 + s * r1 + gap + s * r2 / 2};
            layout.blockMin = {x0, y0};
            layout.blockMax = {x0 + n + gap, y0 + o + gap};
            layout.areaMin = area.min;
            layout.areaMax = area.max;
            return layout;
        }
    }
    return std::nullopt;
}

}  // namespace morvo::StandardViewSet
