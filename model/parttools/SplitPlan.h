#pragma once
// Splitting a part that is larger than the printer's bed: where the seams go,
// and where alignment pins fit across them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

inline constexpr const char* kAlreadyFitsBed = "It already fits the bed";
inline constexpr const char* kBedTooSmallToSplit = "The bed is too small to split for";

// Kept free on each bed axis when pieces are sized.
inline constexpr double kBedMargin = 5;

using Corner = std::array<double, 3>;

struct SplitCut {
    int axis = 0;  // 0 x, 1 y, 2 z
    double position = 0;
    bool operator==(const SplitCut&) const = default;
};

struct SplitPlan {
    std::optional<std::vector<SplitCut>> cuts;  // none when refused
    int columns = 0;
    int rows = 0;
    int levels = 0;                      // 1 when not stacked, 0 when refused
    std::optional<std::string> message;  // exactly when refused
};

// Equal pieces across x and y when the bed is tall enough, else slabs
// stacked along z when the footprint fits; x seams first, then y, ascending.
SplitPlan splitPlan(const Corner& min, const Corner& max, const Corner& bed);

// Up to two pin positions across the seam, as far apart as the section
// allows, each with a wall of 2 mm around a hole of the radius.
std::vector<Corner> dowelPoints(const MKShape& shape, const SplitCut& cut, double holeRadius, const Corner& min,
                                const Corner& max);
std::vector<Corner> dowelPointsAcrossZ(const MKShape& shape, double position, double holeRadius, const Corner& min,
                                       const Corner& max);
// Whether a pin of radius r fits at the point, 0.5 either side of the seam.
bool dowelFitsAt(const MKShape& shape, int axis, const Corner& point, double r);

// The first named face whose centre lies strictly between low + 0.5 and high − 0.5 in z.
std::optional<std::string> faceNameBetweenHeights(const MKShape& shape, double low, double high);

}  // namespace morvo
