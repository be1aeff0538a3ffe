#pragma once
// Where the four classic views of a part go on a sheet: Front with Top above
// it and Right beside it, Isometric in the free corner, third-angle, at the
// largest listed scale whose 2 × 2 block fits the drawable area, on the
// sheet's paper or the next larger ones of its family. Pure arithmetic on
// the sizes of the four projections; the document lays the views out.
#include <array>
#include <optional>

#include "platform/geometry/Vec2.h"
#include "sheets/model/Paper.h"
#include "sheets/model/SheetSet.h"

namespace morvo {

// Width and height of one projection, model millimetres.
struct ViewExtent {
    double width = 0;
    double height = 0;
    bool operator==(const ViewExtent&) const = default;
};

// The projections of the part from front, top, right and isometric.
struct StandardViewExtents {
    ViewExtent front, top, right, isometric;
    bool operator==(const StandardViewExtents&) const = default;
};

// What a successful layout used, sheet millimetres.
struct StandardViewSetLayout {
    double scale = 1;
    PaperSize paper = PaperSize::ansiB;
    Vec2 front, top, right, isometric;  // view centres
    Vec2 blockMin, blockMax;            // the 2 × 2 block, gaps included
    Vec2 areaMin, areaMax;              // the drawable area fitted into
    bool operator==(const StandardViewSetLayout&) const = default;
};

namespace StandardViewSet {

// Tried in this order; the first that fits wins.
inline constexpr std::array<double, 12> kScales{10, 5, 4, 2, 1, 0.5, 0.25, 0.2, 0.1, 0.05, 0.02, 0.01};
// The sheet's own paper and at most five larger ones.
inline constexpr int kPapersTried = 6;
// Room kept above the border's bottom edge for the title block.
inline constexpr double kTitleAllowance = 41 + 18 + 4;
// The deflection the four views are projected at.
inline constexpr double kDeflection = 0.05;

// Space kept inside the border: none on the smallest papers.
double innerMargin(PaperSize paper);

// The area the block must fit on the sheet printed on `paper`, in the
// sheet's own orientation.
PageRect drawableArea(const Sheet& sheet, PaperSize paper);

// The layout on the sheet's paper or a larger one; none when the part fits
// on none of the papers tried even at the smallest scale.
std::optional<StandardViewSetLayout> fit(const Sheet& sheet, const StandardViewExtents& extents);

}  // namespace StandardViewSet

}  // namespace morvo
